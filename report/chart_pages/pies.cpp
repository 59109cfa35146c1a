// The printed pie chart with its legend, the statistics page's tables and
// pies, the time-zone pies and the note under them.
#include "report/chart_pages/pies.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/units.h"
#include "database/period_stats.h"
#include "database/pressure_measured.h"
#include "drawing/pie.h"
#include "drawing/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/page_builders.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

// On entry x and y are the top left corner of the area, on return the centre of the pie. Callers
// that still need the corner pass copies. The height alone sets the diameter; the width only
// places the centre.
void printPie(Report& report, printer::Printer& vsp, double& x, double& y, double w, double h,
              const PieData& pie, bool legend, const QString& caption) {
  Q_UNUSED(report);
  // With a legend the pie moves left to make room: x = 105, w = 70 and h = 30 put the centre at
  // 128.3 and the radius at 15, so the legend begins at 143 mm.
  const double cx = x + (legend ? w / 3 : w / 2);
  const double cy = y + h / 2;
  const double r = h / 2;
  x = cx;
  y = cy;
  vsp.setBrushStyle(0);
  vsp.setPenWidth(1);
  // Shares in double precision: no value is too large for its sector.
  double total = 0;
  for (const double value : pie.values) total += value;
  // Nothing to divide by: neither pie nor legend is printed and the left margin stays untouched,
  // but the centre has already been handed back. Written as a negation, the test also catches a
  // total that is not a number.
  if (!(total > 0)) return;
  const auto colorOf = [&](qsizetype i) { return i < pie.colors.size() ? pie.colors[i] : 0u; };
  // Draws all sectors once around the given centre, either in their shade or as the coloured face.
  const auto pass = [&](double centreY, bool face) {
    float end = 0;
    for (qsizetype i = 0; i < pie.values.size(); ++i) {
      double share = pie.values[i] / total;
      // A single slice filling the whole turn would start and end at the same angle. At 0.999 the
      // two stay apart, at the cost of a gap of about 0.36 degrees.
      if (share == 1) share = 0.999;
      const float angle = float(share * 2 * std::numbers::pi);
      // The first slice is centred on the angle pi/2, so a share of one half runs from 0 to pi.
      // Each later slice starts where the one before it ended.
      float start = i == 0 ? float(std::numbers::pi / 2 - angle / 2) : end;
      end = start + angle;
      // An empty slice is skipped only after its end is set, because the next slice starts from
      // that value.
      if (!(share > 0)) continue;
      drawing::Adjust_Radians(start);
      drawing::Adjust_Radians(end);
      const quint32 shade = quint32(drawing::ShadeColor(qint32(colorOf(i))));
      vsp.setBrushColor(face ? colorOf(i) : shade);
      vsp.setPenColor(face ? colorOf(i) : shade);
      vsp.DrawCircle(mmText(cx), mmText(centreY), mmText(r), start, end);
      if (face) {
        // The second drawing repeats the sector with a darker pen, which sets neighbouring slices
        // of the face apart.
        vsp.setPenColor(shade);
        vsp.DrawCircle(mmText(cx), mmText(centreY), mmText(r), start, end);
      }
    }
  };
  // The shaded pie goes first and 1 mm lower; the face then covers all but its lower edge, which
  // remains as the rim. In the other order the shade would hide the face.
  pass(cy + 1, false);
  pass(cy, true);
  // The pen colour is reset so that later drawing does not take the shade of the last slice.
  vsp.setPenColor(0);
  vsp.setBrushStyle(1);
  if (legend) {
    setArial(vsp, 7, false);
    // The legend table starts at the left margin, which is therefore moved to the right edge of
    // the pie.
    vsp.setMarginLeft(mmText(cx + r));
    vsp.setCurrentY(mmText(cy - h / 2));
    vsp.setTableBorder(0);
    vsp.StartTable();
    const QString format = QStringLiteral("+5mm|+40mm;");
    if (!caption.isEmpty()) setArial(vsp, 8, true);
    // The caption row is added even when the caption is empty, since the symbols below count on
    // it: slice 0 belongs to row 2.
    vsp.AddTable(format, QString(), caption);
    setArial(vsp, 7, false);
    vsp.setTableCell(17, 1, 1, 2);
    for (qsizetype a = 0; a < pie.values.size(); ++a) {
      const QString label = a < pie.labels.size() ? cellText(vsp, pie.labels[a]) : QString();
      // The leading separator leaves the first cell empty for the colour symbol. The label has
      // gone through cellText, so it cannot split its row.
      vsp.AddTable(format, QString(), QLatin1Char('|') + label, QVariant(), QVariant(), true);
      vsp.setTableCell(29, int(a + 2), 1, squareSymbol(colorOf(a), 0));
    }
    vsp.EndTable();
  }
  // The margin goes to a fixed 20 mm, not back to the caller's value, so a caller printing a table
  // next has to set its own again.
  vsp.setMarginLeft(QStringLiteral("20mm"));
}

namespace {

// The numbers of a published array argument; an unreadable element counts 0.
template <typename T>
QList<T> listOf(const QVariant& value, qsizetype count, T (*convert)(const QVariant&)) {
  // The result has exactly count entries: surplus items are dropped and absent ones filled with a
  // default, which keeps values, labels and colours the same length.
  QList<T> out;
  const QVariantList items = value.toList();
  for (qsizetype i = 0; i < count; ++i) out.append(i < items.size() ? convert(items[i]) : T{});
  return out;
}

double numberOf(const QVariant& v) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  // One infinite or undefined number would spoil the total and with it every share, so it counts
  // as 0.
  return ok && std::isfinite(d) ? d : 0;
}
QString textOf(const QVariant& v) {
  return v.toString();
}
quint32 colorOf(const QVariant& v) {
  // Reading a wide signed number first lets a negative colour keep its bit pattern: -1 becomes
  // 0xFFFFFFFF.
  return quint32(v.toLongLong());
}

// The published pie method: the arrays from index 0 to Ndata (none when
// Ndata is below 0: then only the centre and the pen and brush are set).
[[maybe_unused]] const bool pieRegistered = [] {
  registerPiePrinter([](Report& report, PieArguments& a) {
    auto* vsp = qobject_cast<printer::Printer*>(a.vsp);
    if (!vsp) return;
    // The count is the highest index, not a number of items: 3 gives four slices and -1 gives
    // none.
    const qsizetype n = std::max<qsizetype>(qsizetype(a.count) + 1, 0);
    PieData pie{listOf<double>(a.values, n, numberOf), listOf<QString>(a.descriptions, n, textOf),
                listOf<quint32>(a.colors, n, colorOf)};
    // printPie works on doubles while the arguments take floats, so the centre is carried in
    // copies and written back afterwards.
    double x = a.x, y = a.y;
    printPie(report, *vsp, x, y, a.width, a.height, pie, a.legend.toBool(), a.caption.toString());
    a.x = float(x);
    a.y = float(y);
    automation::errorState().clear();
  });
  return true;
}();

constexpr quint32 kHeadingShade = 0xE0E0E0;

// A table of the statistics page: a title row and one row per figure.
void statisticsTable(printer::Printer& vsp, int title, const QStringList& rows) {
  const QString format = QStringLiteral("+45mm|+25mm;");
  vsp.setTableBorder(4);
  setArial(vsp, 9, true);
  if (const auto heading = common::loadres(title)) vsp.AddTable(format, *heading, QString(), kHeadingShade);
  setArial(vsp, 8, false);
  for (const QString& row : rows) vsp.AddTable(format, QString(), row);
}

// A row of a language text with one insert; absent when the text is missing.
void addRow(QStringList& rows, int number, const QString& insert, const QString& suffix = QString()) {
  // The suffix lands behind the whole row text, and so in its last cell, next to the figure.
  if (const auto row = common::loadres(number, {insert})) rows << *row + suffix;
}

QString plain(double value) {
  return plainNumber(value);
}

database::PeriodStats periodStats(Report& report, const ReportParams& params) {
  database::PeriodStats stats;
  // Period and times of day come from params, but patient, value condition and weekdays come from
  // the report itself; changing those in params has no effect on these figures.
  database::db_GetStats(report.patientFile().path, qint16(report.patientNumber()), params.datefrom,
                        params.DateUntil, params.TimeFrom, params.TimeUntil, report.Criteria(), report.Days(),
                        stats, QString(), report.patientSettings());
  return stats;
}

// The slices are the units (and bread units) given, unrounded: rounded first,
// small totals would take shares not theirs or vanish from the pie.
PieData insulinPie(Report& report, const database::PeriodStats& s) {
  // Values, labels and colours are matched by position, so a slice added or moved in one list has
  // to be changed in all three.
  return {
      {s.sBolusTotal, s.sRapidTotal, s.sBasalTotal, s.sBUTotal},
      {text(3016, {plain(s.sBolusTotal)}), text(3017, {plain(s.sRapidTotal)}),
       text(3018, {plain(s.sBasalTotal)}), text(3019, {plain(s.sBUTotal)})},
      {report.colorInsulin1(), report.colorInsulinRapid(), report.colorInsulin2(), report.colorIntakes()}};
}

}  // namespace

// Only the heading and the glucose block follow the y passed in; the insulin block stands at 100
// mm and the meal and pressure tables at 150 mm. A start too far down would run into them. On
// return y is 100 and x is unchanged.
void print_statistics_pies(Report& report, double& x, double& y, const ReportParams& params) {
  const database::PeriodStats s = periodStats(report, params);
  // Whole days between the two dates, so a single day gives 0. The rows counting days with data
  // are then left out, as they could say nothing more.
  const qint64 span = qint64(std::floor(params.DateUntil) - std::floor(params.datefrom));
  printer::Printer& vsp = report.vsp();
  setArial(vsp, 10, true);
  if (const auto heading = common::loadres(1067)) {
    vsp.setCurrentX(mmText(x));
    vsp.setCurrentY(mmText(y));
    vsp.setText(*heading);
  }
  setArial(vsp, 9, false);
  y += 7;
  const auto percent = [&](qint32 count) {
    // Without readings there is no share to state and nothing to divide by, so the suffix stays
    // empty. Otherwise 30 of 120 readings give " (25 %)".
    if (s.nBG <= 0) return QString();
    return QStringLiteral(" (") + automation::oleFormat(count / (s.nBG / 100.0), QStringLiteral("0")) +
           QStringLiteral(" %)");
  };
  const QString inRange = percent(s.nBGNormal), below = percent(s.nBGHypo), above = percent(s.nBGHyper);
  const uchar unit = report.bgUnit();
  const auto glucose = [&](int value) { return common::cvUnit(value, unit, true, common::kStoredUnit); };

  vsp.setMarginLeft(QStringLiteral("30mm"));
  y += 5;
  vsp.setCurrentY(mmText(y));
  QStringList rows;
  addRow(rows, 1069, plain(s.nBG));
  addRow(rows, 1072, glucose(s.iBGAvg));
  addRow(rows, 1119, plain(s.nBGNormal), inRange);
  addRow(rows, 1120, plain(s.nBGHypo), below);
  addRow(rows, 1121, plain(s.nBGHyper), above);
  if (span > 0) addRow(rows, 1070, plain(s.nBGDays));
  addRow(rows, 1071, oneDecimal(s.sBGPerDay));
  rows << QStringLiteral("M(80):|") + plain(s.iMValue80) << QStringLiteral("M(120):|") + plain(s.iMValue120);
  addRow(rows, 1073, glucose(s.iBGSD));
  statisticsTable(vsp, 1007, rows);

  // The glucose classes as counts: their shares need no 16-bit range.
  const PieData classes{{double(s.nBGNormal), double(s.nBGHyper), double(s.nBGHypo)},
                        {text(1013) + inRange, text(1011) + above, text(1012) + below},
                        {report.colorBGTarget(), report.colorBGHyper(), report.colorBGHypo()}};
  // Copies, because printPie turns its position arguments into the centre.
  double px = 105, py = y;
  printPie(report, vsp, px, py, 70, 30, classes, true, text(3073));

  // printPie has left the margin at 20 mm, so it is set again before the next table.
  vsp.setMarginLeft(QStringLiteral("30mm"));
  y = 100;
  vsp.setCurrentY(mmText(y));
  rows.clear();
  addRow(rows, 3015, plain(s.sBolusTotal + s.sBasalTotal + s.sRapidTotal));
  addRow(rows, 1076, plain(s.sBolusTotal));
  if (span > 0) addRow(rows, 1077, plain(s.nBolusDays));
  addRow(rows, 1079, oneDecimal(s.sBolusPerDay));
  addRow(rows, 1075, plain(s.sBasalTotal));
  if (span > 0) addRow(rows, 1078, plain(s.nBasalDays));
  addRow(rows, 1080, oneDecimal(s.sBasalPerDay));
  addRow(rows, 3012, plain(s.sRapidTotal));
  if (span > 0) addRow(rows, 3013, plain(s.nRapidDays));
  addRow(rows, 3014, oneDecimal(s.sRapidPerDay));
  statisticsTable(vsp, 1062, rows);
  px = 105, py = 100;
  printPie(report, vsp, px, py, 70, 30, insulinPie(report, s), true, text(1061));

  vsp.setCurrentY(QStringLiteral("150mm"));
  vsp.setMarginLeft(QStringLiteral("30mm"));
  rows.clear();
  addRow(rows, 1082, plain(s.sBUTotal));
  // Days with meals and insulin per bread unit follow the day span like the
  // other tables; the ratio needs bread units to divide by.
  if (span > 0) {
    addRow(rows, 1083, plain(s.nBUDays));
    // The ratio counts bolus and rapid insulin but no basal: 40 and 8 units over 16 bread units
    // give 3.0:1.
    if (s.sBUTotal > 0)
      addRow(rows, 1118,
             oneDecimal((double(s.sBolusTotal) + s.sRapidTotal) / s.sBUTotal) + QStringLiteral(":1"));
  }
  addRow(rows, 1084, oneDecimal(s.sBUPerDay));
  statisticsTable(vsp, 1081, rows);

  // The pressure table stands beside the meal table: that one starts at 30 mm and is 70 mm wide,
  // so it ends at 100 mm, 10 mm before this margin.
  vsp.setMarginLeft(QStringLiteral("110mm"));
  vsp.setCurrentY(QStringLiteral("150mm"));
  rows.clear();
  addRow(rows, 3005, plain(s.nBP));
  if (span > 0) addRow(rows, 3009, plain(s.nBPDays));
  addRow(rows, 3010, oneDecimal(s.sBPPerDay));
  // A mean of values never measured is no figure: its row is left out.
  for (const auto& [label, mean] : pressureMeans(s))
    if (database::pressureMeasured(mean)) addRow(rows, label, plain(mean));
  statisticsTable(vsp, 3004, rows);
  vsp.setMarginLeft(QStringLiteral("20mm"));
}

// The heading prints at the x passed in, after which x is fixed at 40 for the pies. On return y
// has moved by only the 7 mm of the heading, so the height of the pies is not included.
void print_timezone_pies(Report& report, double& x, double& y, const ReportParams& params,
                         const QString& slotDesc) {
  const database::PeriodStats s = periodStats(report, params);
  printer::Printer& vsp = report.vsp();
  const QString from = automation::oleFormat(params.TimeFrom, QStringLiteral("Short Time"));
  const QString until = automation::oleFormat(params.TimeUntil, QStringLiteral("Short Time"));
  // A named slot carries its times directly behind the name, as in "Name(06:00-10:00)"; the
  // language text serves only slots without a name, and if it is missing no heading is printed.
  const std::optional<QString> heading =
      slotDesc.isEmpty() ? common::loadres(5400, {from, until})
                         : std::optional<QString>(slotDesc + QLatin1Char('(') + from + QLatin1Char('-') +
                                                  until + QLatin1Char(')'));
  setArial(vsp, 10, true);
  if (heading) {
    vsp.setCurrentX(mmText(x));
    vsp.setCurrentY(mmText(y));
    // Line breaks in the slot's name would carry the heading down into the pies, so they become
    // spaces.
    vsp.setText(cellText(vsp, *heading));
  }
  setArial(vsp, 9, false);
  y += 7;
  x = 40;
  const PieData classes{
      {double(s.nBGNormal), double(s.nBGHyper), double(s.nBGHypo)},
      {text(3020, {plain(s.nBGNormal), plain(s.pBGNormal)}),
       text(3021, {plain(s.nBGHyper), plain(s.pBGHyper)}), text(3022, {plain(s.nBGHypo), plain(s.pBGHypo)})},
      {report.colorBGTarget(), report.colorBGHyper(), report.colorBGHypo()}};
  double px = 40, py = y;
  printPie(report, vsp, px, py, 40, 30, classes, true, text(3073));
  // The first pie's legend starts at 68 mm and is 45 mm wide, ending at 113 mm; 80 mm further on,
  // the second pie's left edge is at about 118 mm and clears it.
  px = x + 80, py = y;
  printPie(report, vsp, px, py, 40, 30, insulinPie(report, s), true, text(1061));
  vsp.setMarginLeft(QStringLiteral("20mm"));
}

void print_pie_summary(Report& report, const QString& note, int iconIndex) {
  printer::Printer& vsp = report.vsp();
  vsp.setText(QStringLiteral("\r\n\r\n\r\n"));
  vsp.setMarginLeft(QStringLiteral("55mm"));
  vsp.setTableBorder(4);
  vsp.StartTable();
  // The first cell holds just a line break and is kept for the icon; the note goes into the
  // second.
  vsp.AddTable(QStringLiteral("^20mm|<80mm"), QString(), QStringLiteral("\r\n|") + note, QVariant(), 0xFFFFFF,
               true);
  vsp.setTableCell(14, 0, 2, false);
  vsp.setTableCell(25, 1, 2, false);
  vsp.setTableCell(23, 1, 2, QStringLiteral("arial"));
  vsp.setTableCell(24, 1, 2, 8);
  vsp.setTableCell(19, 1, 2, 6);
  const QImage& icon = report.msgIcon();
  // The icon appears only for index 0 and only if the report has a picture; otherwise the note
  // prints beside an empty cell.
  if (iconIndex == 0 && !icon.isNull()) {
    vsp.setTableCell(29, 1, 1, icon);
    vsp.setTableCell(30, 0, 1, 7);
    vsp.setTableCell(7, 480 * 1.2);
  }
  vsp.EndTable();
  automation::errorState().clear();
}

}  // namespace zevaro::report::pages
