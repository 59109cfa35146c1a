// The compact, weight, statistics, time-zone and empty pages of the report
// run, and the nutrition block of the weight page.
#include <algorithm>
#include <cmath>

#include "common/units.h"
#include "database/time_slots.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/chart_pages/pies.h"
#include "report/page_builders.h"
#include "report/report_control.h"
#include "report/table_services.h"

namespace zevaro::report::pages {

namespace {

QString shortDate(automation::OleDate day) {
  return automation::oleFormat(day, QStringLiteral("Short Date"));
}

// The heading is printed only when the language text exists; without it the page goes on with no
// header at all.
void periodHeader(Report& report, int title, const ReportParams& params) {
  if (const auto text = common::loadres(title, {shortDate(params.datefrom), shortDate(params.DateUntil)}))
    report.print_page_header(*text, params);
}

// The note of an entry limited to some weekdays: their names, Sunday first.
std::optional<QString> weekdayNote(const ReportParams& params) {
  // Days holds the chosen weekdays as digits, 1 for Sunday to 7 for Saturday. Empty and "0" both
  // mean no limit, so there is no note.
  const QString days = params.Days.trimmed();
  if (days.isEmpty() || days == QLatin1String("0")) return std::nullopt;
  QStringList names;
  // The digit itself serves as a date: day 1 of the OLE calendar is Sunday, 31 December 1899, so
  // formatting 1 to 7 gives the weekday names in the user's language. "17" gives Sunday and
  // Saturday.
  for (int d = 1; d <= 7; ++d)
    if (days.contains(QString::number(d))) names << automation::oleFormat(double(d), QStringLiteral("dddd"));
  return common::loadres(5891, {QStringLiteral("\r\n") + names.join(QStringLiteral(", "))});
}

}  // namespace

// Works through the hidden control by late binding: set it up for the entry, blank its figures,
// refresh, then read them back by name. Without the control the table still prints, with "-" in
// its figure cells and zeros for the pie. With a title, y is moved down for the caller too; with
// noTitle it stays.
void print_nutrition_pies(Report& report, double x, double& y, const ReportParams& params, bool noTitle) {
  QObject* nutrition = report.hiddenControl(QStringLiteral("NutritionAnalysis1"));
  printer::Printer& vsp = report.vsp();
  common::setup_control(nutrition, params);
  if (!noTitle) {
    setArial(vsp, 10, true);
    if (const auto title = common::loadres(3088)) {
      vsp.setCurrentX(mmText(x));
      vsp.setCurrentY(mmText(y));
      vsp.setText(*title);
    }
    y += titleHeightMm(vsp) + 2;
  }
  const char* const members[] = {"nBU",    "nCarbs",    "nProt",    "nFat",    "nChol",    "nKCal",
                                 "nMaxBU", "nMaxCarbs", "nMaxProt", "nMaxFat", "nMaxChol", "nMaxKCal"};
  // Figures of an earlier refresh (another entry or patient) never reach the
  // page: a refresh that computes nothing leaves "-" in every cell.
  if (nutrition)
    for (const char* member : members) automation::setByName(nutrition, QString::fromLatin1(member), -1.0f);
  if (nutrition) automation::callByName(nutrition, QStringLiteral("RefreshData"));
  // -1 stands for no figure, whether the control is absent, the read fails or the value is not a
  // number. It matches the -1 written before the refresh, so the table needs only one test.
  const auto value = [&](const char* member) -> double {
    if (!nutrition) return -1;
    const auto read = automation::getByName(nutrition, QString::fromLatin1(member));
    bool ok = false;
    const double v = read.ok() ? read.value().toDouble(&ok) : -1;
    return ok ? v : -1;
  };
  // Only negative values become "-"; a true 0 is a figure and prints as "0" or "0.0".
  const auto shown = [](double v, const char* format) {
    return v < 0 ? QStringLiteral("-") : automation::oleFormat(v, QString::fromLatin1(format));
  };
  setArial(vsp, 10, false);
  vsp.setCurrentY(mmText(y));
  // The table has its own left edge, independent of x. Its columns add up to 125 mm, so it ends at
  // 175 mm, clear of the pie at x + 180 (195 mm for the weight page's x of 15).
  vsp.setMarginLeft(QStringLiteral("50mm"));
  vsp.setTableBorder(0);
  vsp.StartTable();
  vsp.setTableBorder(7);
  const QString format = QStringLiteral("+5mm|+60mm|^30mm|^30mm;");
  vsp.AddTable(format, QString(),
               QLatin1Char('|') + text(5816) + QLatin1Char('|') + text(5814) + QLatin1Char('|') + text(5815),
               QVariant(), 0xE4E4E4);
  struct Row {
    int label;
    const char* total;
    const char* maximum;
    const char* format;
    quint32 color;
    bool swatch;
  };
  const Row rows[] = {
      {5817, "nBU", "nMaxBU", "0.0", 0, false},
      {5818, "nKCal", "nMaxKCal", "0", 0, false},
      {1242, "nCarbs", "nMaxCarbs", "0.0", report.colorCarbs(), true},
      {5820, "nProt", "nMaxProt", "0.0", report.colorProtein(), true},
      {5821, "nFat", "nMaxFat", "0.0", report.colorFat(), true},
      {5822, "nChol", "nMaxChol", "0.0", report.colorChol(), true},
  };
  // Table rows count from 1 and the heading is row 1. The counter goes up after each added row and
  // before the swatch is set, so nBU is row 2, nKCal row 3 and the first swatch falls in row 4,
  // nCarbs.
  int row = 1;
  for (const Row& r : rows) {
    vsp.AddTable(format, QString(),
                 QLatin1Char('|') + text(r.label) + QLatin1Char('|') + shown(value(r.total), r.format) +
                     QLatin1Char('|') + shown(value(r.maximum), r.format),
                 QVariant(), QVariant(), true);
    ++row;
    if (r.swatch) vsp.setTableCell(29, row, 1, squareSymbol(r.color, r.color));
  }
  vsp.EndTable();
  // The pie of carbohydrates, protein and fat, the shares of the grams as
  // given; no amount is too large for it.
  const auto amount = [&](const char* member) {
    // A missing figure (-1), an infinity or a NaN becomes 0, because PieData takes only values of
    // 0 or more.
    const double grams = value(member);
    return std::isfinite(grams) ? std::max(0.0, grams) : 0.0;
  };
  const PieData pie{{amount("nCarbs"), amount("nProt"), amount("nFat")},
                    {text(317), text(323), text(325)},
                    {report.colorCarbs(), report.colorProtein(), report.colorFat()}};
  // Copies, because printPie turns the position it is given into the centre of the pie; the
  // caller's y must stay at the top of the table.
  double px = x + 180, py = y;
  printPie(report, vsp, px, py, 40, 20, pie, true, QStringLiteral("Nährwerte"));
  vsp.setMarginLeft(QStringLiteral("20mm"));
  automation::errorState().clear();
}

// The layout, 0 to 4, picks both the title text (3080 to 3084) and the charts. Any other value
// draws no chart but still goes on to the statistics row.
void print_compact(Report& report, ReportParams& params, qint16 layout) {
  if (const auto title = common::loadres(3080 + layout)) report.print_page_header(*title, params);
  const double W = report.iPageWidth + 10.0;
  // Half charts stand at fixed left edges, 15 and 150 mm. With an iPageWidth of 260, W is 270 and
  // half is 125, so the left one ends at 140 and leaves a gap of 10 mm. A change of width or of
  // either edge must keep that gap.
  const double half = (W - 20) / 2;
  // Charts are 25 mm lower when the 24-hour table has to fit under them.
  const double H = report.Print24hTable() ? 70 : 95;
  QObject* insulin = report.hiddenControl(QStringLiteral("IGGraph"));
  // Has to run before print_ig_chart, so that no chart type or scaling from an earlier use of the
  // control remains.
  const auto dailySums = [&] {
    if (!insulin) return;
    automation::setByName(insulin, QStringLiteral("ChartTypeIG"), QVariant::fromValue<short>(0));
    automation::setByName(insulin, QStringLiteral("igAutoScale"), true);
  };
  double y = 35, y2 = 35;
  // Rapid boluses are marked apart, and named in the legends, only where the
  // report shows them apart; otherwise the charts draw them as boluses.
  const bool rapid = report.ShowInsulinRapid();
  // The lowest point the charts' legends reached, so that the 24-hour table
  // never stands on a legend of three rows.
  double legendBottom = 0;
  // Called between the two charts of a pair and again after the switch, since the second chart
  // moves the cursor. If the left legend ends at 7000 twips and the right one at 6200, 7000 is
  // kept.
  const auto below = [&] { legendBottom = std::max(legendBottom, report.vsp().currentY()); };
  switch (layout) {
    case 0:
      print_bg_chart(report, 15, y, half, H, true, true, rapid, true, params, true, false);
      below();
      print_bp_chart(report, 150, y2, half, H, false, false, false, false, params, true, false);
      break;
    case 1:
      print_bg_chart(report, 15, y, W, H, true, true, rapid, true, params, true, false);
      break;
    case 2:
      dailySums();
      print_ig_chart(report, 15, y, W, H, params, true, false);
      break;
    case 3:
      print_bp_chart(report, 15, y, W, H, true, true, rapid, true, params, true, false);
      break;
    case 4:
      dailySums();
      print_bg_chart(report, 15, y, half, H, true, true, rapid, true, params, true, false);
      below();
      print_ig_chart(report, 150, y2, half, H, params, true, false);
      break;
    default:
      break;
  }
  below();
  printer::Printer& vsp = report.vsp();
  if (report.Print24hTable()) {
    // Four lines under 6500 twips; where a legend of three rows reaches below
    // that, two lines under the legend, so that the table and the statistics
    // row under it still fit on the page.
    vsp.setCurrentY(std::max(6500.0, legendBottom));
    vsp.setText(legendBottom > 6500 ? QStringLiteral("\r\n\r\n") : QStringLiteral("\r\n\r\n\r\n\r\n"));
    print_24h_table(report, params);
  }
  // The blocks stand below the 24-hour table however tall its rows have grown.
  const double above = report.Print24hTable() ? vsp.currentY() / kTwipsPerMm : legendBottom / kTwipsPerMm;
  const double top = std::max(155.0, report.Print24hTable() ? above + 4 : 0.0);
  // Layout 3 starts at kind 1 and so leaves out the glucose block. Kinds without data take no
  // width in the row.
  print_statistics_row(report, 20, top, layout == 3 ? 1 : 0, 6, params, above + 2);
}

void print_weight(Report& report, ReportParams& params) {
  if (const auto title = common::loadres(
          3087,
          {automation::oleFormat(params.datefrom, QStringLiteral("dddd")), shortDate(params.DateUntil)}))
    report.print_page_header(*title, params);
  double y = 35;
  print_lab_chart(report, 15, y, report.iPageWidth + 10.0, 90, true, params, false);
  // The chart ends at 125 mm, which leaves 25 mm for what stands under it. A variable is needed
  // because the nutrition block moves its y.
  double ny = 150;
  print_nutrition_pies(report, 15, ny, params, false);
}

void print_statistics(Report& report, ReportParams& params) {
  periodHeader(report, 125, params);
  double x = 15, y = 30;
  print_statistics_pies(report, x, y, params);
  if (const auto note = weekdayNote(params)) print_pie_summary(report, *note, 0);
}

void print_timezone_analysis(Report& report, ReportParams& params) {
  if (const auto title = common::loadres(1116)) report.print_page_header(*title, params);
  // The loop reads entries 9 to 12, so the list needs all 13 places.
  std::vector<database::TimeSlot> windows(13);
  database::GetTimeZones(report.patientFile().path, windows, true);
  const double tops[] = {30, 80, 130, 180};
  for (int i = 0; i < 4; ++i) {
    const database::TimeSlot& slot = windows[size_t(9 + i)];
    // Only the time of day is kept: 1.25 becomes 0.25, which is 06:00. The slot's times replace
    // the entry's own in params, and those of the last slot are still there after the loop.
    params.TimeFrom = slot.From - std::floor(slot.From);
    params.TimeUntil = slot.Until - std::floor(slot.Until);
    double x = 20, y = tops[i];
    print_timezone_pies(report, x, y, params, slot.Desc);
  }
  printer::Printer& vsp = report.vsp();
  vsp.setCurrentY(QStringLiteral("230mm"));
  vsp.setCurrentX(QStringLiteral("20mm"));
  const auto hypo = common::loadres(188);
  const auto hyper = common::loadres(187);
  const uchar unit = report.bgUnit();
  // The line needs both labels; if either text is missing, neither limit is printed. The limits
  // are converted from the stored unit to the report's.
  if (hypo && hyper)
    vsp.setText(*hypo + QLatin1Char(' ') + common::cvUnit(report.bgHypo(), unit, true, common::kStoredUnit) +
                QStringLiteral("       ") + *hyper + QLatin1Char(' ') +
                common::cvUnit(report.bgHyper(), unit, true, common::kStoredUnit));
  if (const auto note = weekdayNote(params)) {
    vsp.setCurrentY(QStringLiteral("240mm"));
    print_pie_summary(report, *note, 0);
  }
}

void print_protocol(Report& report, ReportParams& params) {
  periodHeader(report, 1108, params);
  double y = 25;
  qint16 mask = 0;
  print_protocol_table(report, 20, y, mask, params);
}

void print_pump_report(Report& report, ReportParams& params) {
  periodHeader(report, 1117, params);
  double y = 25;
  print_pump_table(report, 20, y);
}

void registerSummaryPages() {
  // Wraps a section so that checkSelection runs before it. The section is captured by value
  // because the registered builder is called long after add has returned.
  const auto add = [](const char* name, auto section) {
    registerPageBuilder(QString::fromLatin1(name),
                        [section](Report& report, ReportParams& params, qint16& mode, bool flag) {
                          checkSelection(report, params);
                          section(report, params, mode, flag);
                        });
  };
  // Only this page uses the mode, as its layout number; the others ignore both mode and flag.
  add("print_compact", [](Report& r, ReportParams& p, qint16& m, bool) { print_compact(r, p, m); });
  add("print_weight", [](Report& r, ReportParams& p, qint16&, bool) { print_weight(r, p); });
  add("print_statistics", [](Report& r, ReportParams& p, qint16&, bool) { print_statistics(r, p); });
  add("print_timezone_analysis",
      [](Report& r, ReportParams& p, qint16&, bool) { print_timezone_analysis(r, p); });
  add("print_protocol", [](Report& r, ReportParams& p, qint16&, bool) { print_protocol(r, p); });
  add("print_pump_report", [](Report& r, ReportParams& p, qint16&, bool) { print_pump_report(r, p); });
  // Types 50 and 51 keep the page the run started, empty.
  add("print_treatment_profile", [](Report&, ReportParams&, qint16&, bool) {});
}

}  // namespace zevaro::report::pages
