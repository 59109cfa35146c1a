// The chart page sections of the report run: standard-day, overview,
// histogram, day, month, week and weekday pages, and their registration.
#include <QDate>
#include <algorithm>
#include <cmath>

#include "common/units.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/page_builders.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

namespace {

const QString kFourLines = QStringLiteral("\r\n\r\n\r\n\r\n");

// The day page's gaps: between the pressure chart's legend and the doctor
// visits, and above the statistics blocks; and the least height of its
// pressure chart.
constexpr double kVisitsGap = 2;
constexpr double kStatisticsGap = 3;
constexpr double kLeastPressureHeight = 40;

void header(Report& report, int title, const ReportParams& params, const QStringList& inserts = {}) {
  if (const auto text = common::loadres(title, inserts)) report.print_page_header(*text, params);
}

double fullWidth(const Report& report) {
  return report.iPageWidth + 10.0;
}

QString shortDate(automation::OleDate day) {
  return automation::oleFormat(day, QStringLiteral("Short Date"));
}

QString weekdayName(automation::OleDate day) {
  return automation::oleFormat(day, QStringLiteral("dddd"));
}

// A filled square of 2 x 2 mm at (25 mm, top) and a text at 30 mm.
void legendSquare(printer::Printer& vsp, double top, quint32 color, const std::optional<QString>& label) {
  vsp.setBrushStyle(0);
  vsp.setBrushColor(color);
  vsp.DrawRectangle(QStringLiteral("25mm"), mmText(top), QStringLiteral("27mm"), mmText(top + 2));
  if (label) {
    vsp.setCurrentX(QStringLiteral("30mm"));
    vsp.setCurrentY(mmText(top));
    vsp.setText(*label);
  }
}

void textAt(printer::Printer& vsp, double x, double y, const std::optional<QString>& line) {
  if (!line) return;
  vsp.setCurrentX(mmText(x));
  vsp.setCurrentY(mmText(y));
  vsp.setText(*line);
}

}  // namespace

void print_std_day(Report& report, ReportParams& params, qint16 layout) {
  // The widths follow the page the header has measured.
  static constexpr int kTitles[] = {3067, 3061, 3062, 3063};
  if (layout < 0 || layout > 3) return;
  header(report, kTitles[layout], params);
  const double W = fullWidth(report);
  const double half = (W - 20) / 2;
  double y = 35;
  switch (layout) {
    case 0: {
      print_bg_stdday_chart(report, 15, y, half, 70, params, true, false, false);
      double y2 = 35;
      print_ig_stdday_chart(report, 150, y2, half, 70, params, true, false);
      break;
    }
    case 1:
      print_bg_stdday_chart(report, 15, y, W, 70, params, true, false, false);
      break;
    case 2:
      print_ig_stdday_chart(report, 15, y, W, 70, params, true, false);
      break;
    default:
      print_bp_stdday_chart(report, 15, y, W, 70, params, true, false);
      report.vsp().setText(kFourLines);
      print_bp_statistics(report, params);
      return;
  }
  report.vsp().setText(kFourLines);
  print_hourly_stats(report, params);
}

void print_overview(Report& report, ReportParams& params) {
  header(report, 3061, params);
  double y = 35;
  print_bg_stdday_chart(report, 5, y, fullWidth(report), 120, params, true, false, true);
  report.vsp().setText(kFourLines);
  database::PeriodStats scratch;
  qint16 size = 12;
  print_statistics_block(report, 20, 175, 0, params, scratch, false, size);
}

void print_histogram(Report& report, ReportParams& params, qint16 layout) {
  double y = 35, y2 = 35;
  switch (layout) {
    case 0:
      header(report, 3125, params);
      print_bg_histogram_chart(report, 15, y, 130, 70, params, false);
      print_bg_hypohyper_chart(report, 150, y2, 130, 70, params, false);
      break;
    case 1:
      header(report, 3126, params);
      print_bg_histogram_chart(report, 20, y, 250, 70, params, false);
      break;
    case 2:
      header(report, 3127, params);
      print_bg_hypohyper_chart(report, 15, y, 280, 70, params, false);
      break;
    default:
      return;
  }
  report.vsp().setCurrentY(6700);
  print_hourly_stats(report, params);
}

void print_day_charts(Report& report, ReportParams& params) {
  printer::Printer& vsp = report.vsp();
  // The day is laid out on the paper its page began on (the host's A4 or
  // Letter): a paper size set now would reach the next page only, and the
  // page's blocks would be measured for paper they are not printed on.
  if (vsp.inDocument() && vsp.pageCount() > 0) {
    const printer::Page& page = vsp.document().pages.last();
    vsp.setPaperSize(page.paperSize);
    vsp.setOrientation(page.orientation);
  } else {
    vsp.setPaperSize(printer::kPaperA4);
    vsp.setOrientation(printer::kPortrait);
  }
  params.DateUntil = params.datefrom;
  header(report, 1091, params, {weekdayName(params.datefrom), shortDate(params.datefrom)});
  double top = 25;
  // Rapid boluses marked apart only where the report shows them apart.
  print_bg_chart(report, 15, top, 180, 70, true, true, report.ShowInsulinRapid(), true, params, true, false);
  print_24h_table(report, params);
  // The pressure chart stands below the 24-hour tables, however tall their
  // rows have grown (a figure with its count wraps in the narrow hour column).
  top = std::max(top + 120, vsp.currentY() / kTwipsPerMm + 5);
  // One page a day: the pressure chart is as tall as the room above the foot
  // leaves it, up to its 70 mm, once the doctor visits and the statistics
  // below it are measured. The 24-hour tables are taller on a day whose cells
  // are narrow (their font stays large) and by a row with the rapid boluses.
  const double foot = (vsp.PageHeight() - vsp.marginBottom()) / kTwipsPerMm;
  const double visits = doctor_block_height(report, params);
  const double below = (visits > 0 ? kVisitsGap + visits + kStatisticsGap : kStatisticsGap + 1) +
                       statistics_row_height(report, 15, 0, 3, params);
  const double frame = bp_chart_frame(report, 15, false, false, false, false, true, false);
  // Positions fall on whole millimetres: one of slack.
  const double pressureHeight =
      std::clamp(std::floor(foot - top - frame - below - 1), kLeastPressureHeight, 70.0);
  print_bp_chart(report, 15, top, 180, pressureHeight, false, false, false, false, params, true, false);
  const double pressureBottom = vsp.currentY() / kTwipsPerMm;
  double doctorX = 15;
  top = pressureBottom + kVisitsGap;
  const double doctorTop = top;
  print_doctor_block(report, doctorX, top, params);
  // The blocks stand below what the doctor block printed or, without visits,
  // below the last line of the pressure chart's legend.
  const double above =
      top != doctorTop ? vsp.currentY() / kTwipsPerMm + kStatisticsGap : pressureBottom + kStatisticsGap + 1;
  top += 20;
  // The four blocks side by side in the narrow form, together on one page.
  print_statistics_row(report, 15, top, 0, 3, params, above);
}

void print_month_charts(Report& report, ReportParams& params) {
  const QDate last = automation::oleToDate(params.DateUntil);
  const QDate first(last.year(), last.month(), 1);
  params.datefrom = automation::toOleDate(first);
  params.DateUntil = automation::toOleDate(first.addMonths(1).addDays(-1));
  QObject* analysis = report.hiddenControl(QStringLiteral("bgDayChart"));
  common::setup_control(analysis, params);
  header(report, 1092, params);
  double top = 25;
  print_bg_chart(report, 20, top, 180, 60, false, false, false, false, params, false, false);
  printer::Printer& vsp = report.vsp();
  setArial(vsp, 10, true);
  // The heading names the chart below it: hypo- and hyperglycaemia per hour.
  textAt(vsp, 20, 95, common::loadres(7104));
  if (analysis) automation::setByName(analysis, QStringLiteral("graphtype"), QVariant::fromValue<short>(9));
  print_graph(report, params, analysis, 20, 100, 170, 40, false);
  // The chart prints a legend line of its own under its time axis; the page's
  // legend and everything below it move down as far as needed to stand under
  // that line instead of on it.
  const double shift = std::max(0.0, vsp.currentY() / kTwipsPerMm + 4 - 145);
  // The month's counts below and above the limits, counted as the statistics
  // block below counts them, so that both state the same figures.
  database::PeriodStats month;
  database::db_GetStats(report.patientFile().path, qint16(params.PatientID), params.datefrom,
                        params.DateUntil, params.TimeFrom, params.TimeUntil, params.Criteria, params.Days,
                        month, QString(), report.patientSettings());
  const uchar unit = report.bgUnit();
  const auto countLine = [&](double top, qint32 count) {
    if (const auto label = common::loadres(1095)) textAt(vsp, 140, top, *label + QString::number(count));
  };
  legendSquare(vsp, 145 + shift, report.colorBGHypo(),
               common::loadres(1094, {common::cvUnit(report.bgHypo(), unit, true, common::kStoredUnit)}));
  countLine(145 + shift, month.nBGHypo);
  legendSquare(vsp, 148 + shift, report.colorBGHyper(),
               common::loadres(1096, {common::cvUnit(report.bgHyper(), unit, true, common::kStoredUnit)}));
  countLine(148 + shift, month.nBGHyper);
  vsp.setBrushStyle(1);
  setArial(vsp, 10, true);
  if (analysis) {
    // The hourly chart draws both insulins and the meals, the rapid insulin
    // as the report shows it.
    for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowIntakes"})
      automation::setByName(analysis, QString::fromLatin1(name), true);
    automation::setByName(analysis, QStringLiteral("ShowInsulinRapid"), report.ShowInsulinRapid());
    automation::setByName(analysis, QStringLiteral("graphtype"), QVariant::fromValue<short>(10));
  }
  print_graph(report, params, analysis, 20, 150 + shift, 170, 40, false);
  // One line for each series the chart drew, in the order of its bars.
  const struct {
    const char* shown;
    quint32 color;
    int label;
  } series[] = {{"ShowInsulin1", report.colorInsulin1(), 1097},
                {"ShowInsulin2", report.colorInsulin2(), 1098},
                {"ShowInsulinRapid", report.colorInsulinRapid(), 5862},
                {"ShowIntakes", report.colorIntakes(), 1099}};
  double legendTop = 195 + shift;
  for (const auto& entry : series) {
    if (!analysis) break;
    const auto drawn = automation::getByName(analysis, QString::fromLatin1(entry.shown));
    if (!drawn.ok() || !drawn.value().toBool()) continue;
    legendSquare(vsp, legendTop, entry.color, common::loadres(entry.label));
    legendTop += 3;
  }
  vsp.setBrushStyle(1);
  database::PeriodStats scratch;
  qint16 size = 0;
  print_statistics_block(report, 20, 208 + shift, 0, params, scratch, false, size);
}

namespace {

bool listsWeekday(const QString& days, int weekday) {
  const QString list = days.trimmed();
  if (list.isEmpty() || list == QLatin1String("0")) return true;
  for (const QString& part : list.split(QLatin1Char(',')))
    if (part.trimmed() == QString::number(weekday)) return true;
  return false;
}

void rowLabel(printer::Printer& vsp, double top, double size, const QString& label) {
  vsp.setCurrentY(mmText(top));
  vsp.setCurrentX(QStringLiteral("15mm"));
  vsp.setFontname(QStringLiteral("arial"));
  vsp.setFontsize(size);
  vsp.setFontBold(true);
  vsp.setText(label);
}

}  // namespace

void print_week(Report& report, ReportParams& params, qint16 layout, bool insulin) {
  const qint64 n = qint64(std::floor(params.DateUntil) - std::floor(params.datefrom));
  QObject* course = report.hiddenControl(QStringLiteral("bgChart"));
  if (course)
    for (const char* name :
         {"ShowInsulin1", "ShowInsulin2", "ShowInsulinRapid", "ShowIntakes", "ShowActivities", "AxisY2"})
      automation::setByName(course, QString::fromLatin1(name), insulin);
  // The header names the days of its page: seven, or those left at the
  // period's end.
  const automation::OleDate lastDay = std::floor(params.DateUntil);
  ReportParams page = params;
  page.DateUntil = std::min(page.datefrom + 6, lastDay);
  std::optional<QString> title;
  if (layout == 0) title = common::loadres(3064, {text(3073)});
  if (layout == 2) title = common::loadres(3066);
  if (insulin) title = common::loadres(3064, {text(3074)});
  if (title) report.print_page_header(*title, page);
  printer::Printer& vsp = report.vsp();
  int row = 0;
  for (qint64 i = 0; i <= n; ++i) {
    const automation::OleDate day = std::floor(params.datefrom) + double(i);
    page.datefrom = page.DateUntil = day;
    const double top = 30 + 32.0 * row;
    if (const auto status = common::loadres(1422)) report.setstatus(*status + shortDate(day));
    const bool legend = row == 6 || i == n;
    const QString dayLabel = weekdayName(day) + QStringLiteral(", ") + shortDate(day);
    if (layout == 0) {
      const int weekday = automation::oleToDate(day).dayOfWeek() % 7 + 1;
      if (listsWeekday(params.Days, weekday)) {
        database::PeriodStats scratch;
        qint16 size = 0;
        print_statistics_block(report, 150, top + 6, 0, page, scratch, true, size);
        if (!report.PrintOnlyDaysWithData() || scratch.nBG > 0) {
          std::optional<QString> label = dayLabel;
          if (!insulin) {
            label = common::loadres(1086);
            if (label) *label += QStringLiteral(" (") + dayLabel + QStringLiteral(")");
          }
          if (label) rowLabel(vsp, top, 9, *label);
          // The week rows print without a glucose parameter text; the
          // report's own ParameterBG stays as the host set it.
          double chartTop = top + 2;
          print_bg_chart(report, 15, chartTop, 120, 25, insulin, insulin, insulin, insulin, page, legend,
                         true, QString());
          ++row;
        }
      }
    } else if (layout == 2) {
      database::PeriodStats dayStats;
      database::db_GetStats(report.patientFile().path, qint16(page.PatientID), day, day, page.TimeFrom,
                            page.TimeUntil, page.Criteria, QString(), dayStats, QString(),
                            report.patientSettings());
      if (!report.PrintOnlyDaysWithData() || dayStats.nBP > 0) {
        if (const auto pressure = common::loadres(1043))
          rowLabel(vsp, top, 9, *pressure + QStringLiteral(" (") + dayLabel + QStringLiteral(")"));
        double chartTop = top + 2;
        print_bp_chart(report, 15, chartTop, 120, 25, insulin, insulin, insulin, insulin, page, legend, true);
        database::PeriodStats scratch;
        qint16 size = 0;
        ReportParams allDays = page;
        allDays.Days.clear();
        print_statistics_block(report, 150, top + 6, 1, allDays, scratch, true, size);
        ++row;
      }
    }
    if (row > 6 || i == n) {
      row = 0;
      page.datefrom = day + 1;
      page.DateUntil = std::min(day + 7, lastDay);
      if (i < n) {
        vsp.NewPage();
        if (title) report.print_page_header(*title, page);
      }
    }
    Report::pumpEvents();
    if (report.CancelPreview()) return;
  }
}

void print_std_weekdays(Report& report, ReportParams& params, qint16 layout) {
  header(report, 3070 + layout, params);
  QObject* analysis = report.hiddenControl(QStringLiteral("bgDayChart"));
  if (analysis)
    for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowInsulinRapid", "ShowIntakes"})
      automation::setByName(analysis, QString::fromLatin1(name), false);
  if (QObject* course = report.hiddenControl(QStringLiteral("bgChart"))) {
    automation::setByName(course, QStringLiteral("ShowActivities"), false);
    automation::setByName(course, QStringLiteral("AxisY2"), false);
  }
  ReportParams page = params;
  printer::Printer& vsp = report.vsp();
  // Rows stand 31 mm apart, or further where a weekday's statistics block
  // (ten rows over a longer period) is taller: the block starts at its row's
  // top and the next row below its last line, so that no block covers the
  // one above it.
  double top = 25;
  for (int d = 1; d <= 7; ++d) {
    const QString name = weekdayName(d);
    report.setstatus(QStringLiteral("Drucke ") + name);
    page.Days = QString::number(d);
    if (layout != 0) continue;
    database::PeriodStats scratch;
    qint16 size = 0;
    const bool printed = print_statistics_block(report, 150, top, 0, page, scratch, true, size) == -1;
    const double blockBottom = printed ? vsp.currentY() / kTwipsPerMm + 0.5 : 0.0;
    if (report.PrintOnlyDaysWithData() && scratch.nBG <= 0) continue;
    if (const auto glucose = common::loadres(4243))
      rowLabel(vsp, top + 2, 8, *glucose + QStringLiteral(" (") + name + QStringLiteral(")"));
    double chartTop = top + 4;
    print_bg_stdday_chart(report, 15, chartTop, 120, (report.iPageHeight - 110) / 7.0, page, false, true,
                          false);
    top = std::max(top + 31, blockBottom);
  }
  print_legend(report, 50, report.iPageHeight - 5, 1);
}

// The builders of these pages in the report's registry. A page whose entry
// has an invalid weekday list or value condition still prints (its queries
// match no row) and the report's status says why.
void registerChartPages() {
  const auto add = [](const char* name, auto section) {
    registerPageBuilder(QString::fromLatin1(name),
                        [section](Report& report, ReportParams& params, qint16& mode, bool flag) {
                          checkSelection(report, params);
                          section(report, params, mode, flag);
                        });
  };
  add("print_std_day", [](Report& r, ReportParams& p, qint16& m, bool) { print_std_day(r, p, m); });
  add("print_overview", [](Report& r, ReportParams& p, qint16&, bool) { print_overview(r, p); });
  add("print_histogram", [](Report& r, ReportParams& p, qint16& m, bool) { print_histogram(r, p, m); });
  add("print_day_charts", [](Report& r, ReportParams& p, qint16&, bool) { print_day_charts(r, p); });
  add("print_month_charts", [](Report& r, ReportParams& p, qint16&, bool) { print_month_charts(r, p); });
  add("print_week", [](Report& r, ReportParams& p, qint16& m, bool f) { print_week(r, p, m, f); });
  add("print_std_weekdays", [](Report& r, ReportParams& p, qint16& m, bool) { print_std_weekdays(r, p, m); });
  registerSummaryPages();
}

namespace {

[[maybe_unused]] const bool registered = (registerChartPages(), true);

}  // namespace

}  // namespace zevaro::report::pages
