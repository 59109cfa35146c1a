// The diabetes pass: one folded sheet with the quarter's targets, values and
// examinations.
#include "report/diabetes_pass_page.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

#include "common/language_text.h"
#include "common/units.h"
#include "database/patient_reads.h"
#include "drawing/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/page_builders.h"
#include "report/page_header.h"
#include "report/report_control.h"

namespace zevaro::report {

namespace {

using database::DiabetesPassSummary;
using database::HealthPassTargets;

// Put ahead of a cell's text, it leaves the cell's first line empty, so the text starts on the
// second; printValue counts on this when it writes over a cell.
constexpr QChar kCR = QChar(13);
constexpr int kPaperA4 = 9;
constexpr int kPaperLetter = 1;
// The frame's bottom line (mm), the room kept between the value rows, the
// footnotes and that line, and the footnotes' spacing: 2 mm, and no closer
// than that share of a line where the rows reach far down.
constexpr double kFrameBottom = 266;
constexpr double kFootnoteGap = 0.25;
constexpr double kFootnoteStep = 2;
constexpr double kMinFootnoteStep = 0.7;

// A number written out in general form with the locale's decimal separator.
QString numberText(double value) {
  // Seven significant digits hold any 16-bit number in full, so such a value never turns to
  // exponent form.
  return QLocale().toString(value, 'g', 7);
}
QString format0(double value) {
  return automation::oleFormat(value, QStringLiteral("0"));
}
QString format1(double value) {
  return automation::oleFormat(value, QStringLiteral("0.0"));
}
// Value and unit name come from the same converter: the flag is false here, while unitText passes
// true with -1 in place of a value.
QString glucoseText(double value, qint16 unit) {
  return common::cvUnit(value, unit, false, common::kStoredUnit);
}
QString unitText(qint16 unit) {
  return common::cvUnit(-1, unit, true, common::kStoredUnit);
}
// Blue marks a value that meets its target, red one that does not.
quint32 colourOf(bool blue) {
  return blue ? kPassBlue : kPassRed;
}
// For text joined to other text, where a missing entry may simply be blank; the headings test the
// optional themselves and are left out.
QString text(int number) {
  return common::loadres(number).value_or(QString());
}

}  // namespace

// Whole-number division groups the months by three: March gives 2 / 3 + 1 = 1, November 10 / 3 + 1
// = 4.
PassQuarter passQuarter(automation::OleDate day) {
  const QDate date = automation::oleToDate(day);
  return {qint16((date.month() - 1) / 3 + 1), qint16(date.year())};
}

// The row order is the order on paper: print() walks this one list for the target, caption and
// value columns, which share no other key. Targets have two cells; values have two, or three where
// a footnote mark follows.
QList<PassRow> diabetesPassRows(const DiabetesPassSummary& s, const HealthPassTargets& t, qint16 unit) {
  const QString cr(kCR);
  const QString units = unitText(unit);
  // A target that is not set prints "-", a value that was not measured prints nothing. Both
  // helpers receive text already formatted, so the formatting runs even when its result is
  // dropped.
  auto targetOr = [](bool set, const QString& value) { return set ? value : QStringLiteral("-"); };
  auto valueIf = [](bool set, const QString& value) { return set ? value : QString(); };
  QList<PassRow> rows;

  PassRow weight;
  weight.caption = common::loadres(4724);
  weight.target = cr + targetOr(t.iWeight > 0, numberText(t.iWeight)) + " |" + cr + "kg";
  weight.value = cr + valueIf(s.sWeightLast > 0, format1(s.sWeightLast)) + "|" + cr + "kg";
  // The weight must be below the target: against 80, a weight of 79.5 is blue and 80 is red.
  if (t.iWeight >= 0) weight.colour = colourOf(s.sWeightLast < t.iWeight);
  rows << weight;

  PassRow pressure;
  pressure.caption = common::loadres(4729);
  // Targets of 130 and 80 give "<130/80 " in the first cell. The unit cell has its own leading
  // return, which keeps it level with the number.
  pressure.target = cr + "<" + targetOr(t.iPressureSys >= 1, numberText(t.iPressureSys)) + "/" +
                    targetOr(t.iPressureDia >= 1, numberText(t.iPressureDia)) + " |" + cr + "mmHg";
  // A mean that no reading measured is "-", as a target that is not set; a
  // quarter without either mean leaves the value empty.
  const bool sysMeasured = s.iPassSysAvg > 0;
  const bool diaMeasured = s.iPassDiaAvg > 0;
  // With a systolic mean of 128 and no diastolic one the cell reads "128 / -". The footnote mark
  // in the third cell has no leading return and so stands a line higher than the value.
  pressure.value =
      cr +
      valueIf(sysMeasured || diaMeasured, targetOr(sysMeasured, numberText(s.iPassSysAvg)) + " / " +
                                              targetOr(diaMeasured, numberText(s.iPassDiaAvg))) +
      "|" + cr + "mmHg|1)";
  if (t.iPressureDia >= 0 || t.iPressureSys >= 0) {
    // Each average is held only against a target that is set: a missing
    // diastolic target does not make a good systolic average red.
    const bool diaOk = t.iPressureDia < 0 || s.iPassDiaAvg <= t.iPressureDia;
    const bool sysOk = t.iPressureSys < 0 || s.iPassSysAvg <= t.iPressureSys;
    // One colour covers both averages, so one miss is enough for red: 128 / 85 against 130 / 80 is
    // red, 130 / 80 itself is blue.
    pressure.colour = colourOf(diaOk && sysOk);
  }
  rows << pressure;

  PassRow fasting;
  fasting.caption = common::loadres(4732);
  fasting.target =
      cr + targetOr(t.iGlucoseMax_sober >= 1, glucoseText(t.iGlucoseMax_sober, unit)) + " |" + cr + units;
  fasting.value =
      cr + valueIf(s.iGlucoseFasting > 0, glucoseText(s.iGlucoseFasting, unit)) + "|" + cr + units + "|2)";
  // The comparison uses the figures as they are stored; the unit changes only the printed text.
  // Both limits belong to the range: with 80 to 110, a value of 110 is blue.
  if (t.iGlucoseMax_sober >= 0)
    fasting.colour =
        colourOf(t.iGlucoseMin_sober <= s.iGlucoseFasting && s.iGlucoseFasting <= t.iGlucoseMax_sober);
  rows << fasting;

  PassRow glucose;
  glucose.caption = common::loadres(4705);
  glucose.target = cr + targetOr(t.iGlucoseMax >= 1, glucoseText(t.iGlucoseMax, unit)) + " |" + cr + units;
  glucose.value = cr + valueIf(s.iGlucosePP > 0, glucoseText(s.iGlucosePP, unit)) + "|" + cr + units + "|3)";
  // Here the limits lie outside the range, unlike the fasting row: with a maximum of 160, a value
  // of 160 is red.
  if (t.iGlucoseMax >= 0)
    glucose.colour = colourOf(t.iGlucoseMin < s.iGlucosePP && s.iGlucosePP < t.iGlucoseMax);
  rows << glucose;

  // This row sets no colour, so printValue leaves it in the surface's own text colour. The " / "
  // stays even when one of the two values is missing.
  PassRow longTerm;
  longTerm.caption = common::loadres(4731);
  longTerm.target = cr + targetOr(t.dHba > 0, format1(t.dHba)) + " / " +
                    targetOr(t.dHbac > 0, format1(t.dHbac)) + "|" + cr + "%";
  longTerm.value = cr + valueIf(s.sHbA1 > 0, format1(s.sHbA1)) + " / " +
                   valueIf(s.sHbA1c > 0, format1(s.sHbA1c)) + "|" + cr + "%";
  rows << longTerm;

  PassRow hypos;
  hypos.caption = common::loadres(4708);
  hypos.target = cr + targetOr(t.iHypos >= 1, numberText(t.iHypos)) + " |";
  // No event at all is a result too, so 0 is printed and not left out as a missing measurement
  // would be. The final "|" leaves the second cell empty.
  hypos.value = cr + " " + format0(s.nHypos) + "|";
  if (t.iHypos >= 0) hypos.colour = colourOf(s.nHypos <= t.iHypos);
  rows << hypos;

  // The language text goes into a cell: the table separators of the page
  // (the surface's defaults, which the page keeps) become ",".
  QString perDay = text(1431);
  perDay.replace(QLatin1Char('|'), QLatin1Char(',')).replace(QLatin1Char(';'), QLatin1Char(','));
  PassRow glucosePerDay;
  glucosePerDay.caption = common::loadres(4770);
  glucosePerDay.target = cr + targetOr(t.nBGMeasures >= 1, numberText(t.nBGMeasures)) + " |" + cr + perDay;
  glucosePerDay.value = cr + " " + valueIf(s.sGlucosePerDay > 0, format1(s.sGlucosePerDay)) + "|";
  // A count of measurements is good when it reaches the target: 3.5 a day against 4 is red, 4 is
  // blue.
  if (t.nBGMeasures >= 0) glucosePerDay.colour = colourOf(s.sGlucosePerDay >= t.nBGMeasures);
  rows << glucosePerDay;

  PassRow pressurePerDay;
  pressurePerDay.caption = common::loadres(4771);
  pressurePerDay.target = cr + targetOr(t.nBPMeasures >= 1, numberText(t.nBPMeasures)) + " |" + cr + perDay;
  pressurePerDay.value = cr + " " + valueIf(s.sPassBPPerDay > 0, format1(s.sPassBPPerDay)) + "|";
  if (t.nBPMeasures >= 0) pressurePerDay.colour = colourOf(s.sPassBPPerDay >= t.nBPMeasures);
  rows << pressurePerDay;

  // A laboratory value held below an upper limit: "<" and the limit as target.
  auto belowLimit = [&](int caption, int16_t limit, int16_t value, const QString& unitName,
                        const QString& lead) {
    // With a limit of 200 the target reads "<200"; a value of 199 is blue and 200 is red. The lead
    // text goes before the value and is printed even when the value is missing.
    PassRow row;
    row.caption = common::loadres(caption);
    row.target = cr + targetOr(limit >= 1, "<" + numberText(limit)) + " |" + cr + unitName;
    row.value = cr + lead + valueIf(value > 0, numberText(value)) + "|" + cr + unitName;
    if (limit >= 0) row.colour = colourOf(value < limit);
    return row;
  };
  rows << belowLimit(4730, t.iAlbuminury, s.iAlbu, QStringLiteral("mg/l"), QStringLiteral(" "));
  rows << belowLimit(4728, t.iCholesterol, s.iChol, QStringLiteral("mg/dl"), QString());
  PassRow lipids;
  lipids.caption = common::loadres(4714);
  // Tells printValue that the text before and after " / " may differ in colour; the separator must
  // therefore stay exactly as written below.
  lipids.twoParts = true;
  lipids.target = cr + targetOr(t.ihdl >= 1, ">" + numberText(t.ihdl)) + " / " +
                  targetOr(t.ildl >= 1, "<" + numberText(t.ildl)) + " |";
  lipids.value =
      cr + valueIf(s.iHDL > 0, numberText(s.iHDL)) + " / " + valueIf(s.iLDL > 0, numberText(s.iLDL)) + "|";
  // The two parts are judged in opposite directions: 55 against a minimum of 40 is blue, while 130
  // against a maximum of 100 is red. A part whose target is negative keeps the normal colour.
  if (t.ihdl >= 0) lipids.colour = colourOf(s.iHDL > t.ihdl);
  if (t.ildl >= 0) lipids.secondColour = colourOf(s.iLDL < t.ildl);
  rows << lipids;

  rows << belowLimit(4716, t.iTriglycerids, s.iTri, QStringLiteral("mg/dl"), QString());

  PassRow creatinine;
  creatinine.caption = common::loadres(4717);
  creatinine.target = cr + targetOr(t.iCreatinin > 0, "<" + format1(t.iCreatinin)) + " |" + cr + "mg/dl";
  creatinine.value = cr + valueIf(s.sCreatinin > 0, format1(s.sCreatinin)) + "|" + cr + "mg/dl";
  rows << creatinine;
  return rows;
}

namespace {

// Draws one pass on the report's surface. It holds only references, so the report must outlive it;
// the position, font and margins it works with are the surface's own state, which makes the order
// of the calls matter.
class PassPrinter {
 public:
  PassPrinter(Report& report) : report_(report), vsp_(report.vsp()) {}

  void font(double size, bool bold, bool italic = false) {
    drawing::objSetFont(&vsp_, QStringLiteral("arial"), size, bold, italic);
  }
  void at(double x, double y, const QString& value) { report_.print_text_at_mm(x, y, value); }
  void line(double x1, double y1, double x2, double y2) { vsp_.DrawLine(mm(x1), mm(y1), mm(x2), mm(y2)); }
  // The three columns are printed one after another but must read as one table, so each starts at
  // the same height and font size. The margin places the table, as tables are not positioned by x.
  void startColumn(double left, int border) {
    vsp_.setCurrentY(mm(165));
    font(8, false);
    vsp_.setMarginLeft(mm(left));
    vsp_.setTableBorder(border);
  }

  void print(const common::ReportParams& params);

 private:
  void printValue(const PassRow& row);

  Report& report_;
  printer::Printer& vsp_;
};

// Prints the row as a table of its own, passing the cells as the header, which makes them row 0
// for the colour call. A row with two colours is printed with an empty first cell, and its parts
// are then written over it.
void PassPrinter::printValue(const PassRow& row) {
  static const QString format = QStringLiteral("^18mm|>12mm|>6mm");
  const double top = vsp_.currentY();
  QString header = row.value;
  const bool split = row.twoParts && (row.colour || row.secondColour);
  QString first, second;
  if (split) {
    // Two parts of one cell in their own colours: the cell keeps its room and
    // the parts are written over it.
    const QStringList cells = header.split(QLatin1Char('|'));
    // From a return followed by "55 / 130", dropping the first character leaves "55 / 130", which
    // splits into "55" and "130". The return alone goes back into the cell so that the row keeps
    // its height.
    const QString shown = cells.value(0).mid(1);
    first = shown.section(QStringLiteral(" / "), 0, 0);
    second = shown.section(QStringLiteral(" / "), 1);
    QStringList blank = cells;
    blank[0] = QString(kCR);
    header = blank.join(QLatin1Char('|'));
  }
  vsp_.StartTable();
  vsp_.AddTable(format, header, QString());
  if (row.colour && !split) vsp_.setTableCell(21, 0, 1, row.colour.value());
  vsp_.EndTable();
  if (!split) return;
  const double lineHeight = std::round(vsp_.TextHeight(QStringLiteral("X")));
  const double left = vsp_.marginLeft();
  // The width of the first column in twips, about 1020; it must follow the 18mm in the format
  // above, or the parts are no longer centred.
  const double width = 18 * 1440 / 25.4;
  const QString separator = QStringLiteral(" / ");
  const double total = vsp_.TextWidth(first) + vsp_.TextWidth(separator) + vsp_.TextWidth(second);
  const double bottom = vsp_.currentY();
  const quint32 normal = vsp_.TextColor();
  double x = left + (width - total) / 2;
  // One line below the top, because the leading return of the cell takes up the first line.
  const double y = top + 25 + lineHeight;
  // Each part moves x on by its own width, so the three calls must come in reading order.
  auto put = [&](const QString& part, std::optional<quint32> colour) {
    vsp_.setTextColor(colour.value_or(normal));
    vsp_.setCurrentX(x);
    vsp_.setCurrentY(y);
    vsp_.setText(part);
    x += vsp_.TextWidth(part);
  };
  put(first, row.colour);
  put(separator, std::nullopt);
  put(second, row.secondColour);
  vsp_.setTextColor(normal);
  // Writing the parts moved the position; the next row has to start below this table.
  vsp_.setCurrentY(bottom);
}

void PassPrinter::print(const common::ReportParams& params) {
  // Sheet set-up.
  if (vsp_.PaperSize() != kPaperA4 && vsp_.PaperSize() != kPaperLetter) vsp_.setPaperSize(kPaperA4);
  vsp_.setMarginLeft(QStringLiteral("0mm"));
  vsp_.setMarginRight(QStringLiteral("0mm"));
  report_.iPageWidth = pageMeasure(vsp_.PageWidth());
  report_.iPageHeight = pageMeasure(vsp_.PageHeight());

  // Only the entry's first day counts: its quarter and year select all the data, however long the
  // period is.
  const PassQuarter q = passQuarter(params.datefrom);
  DiabetesPassSummary summary;
  HealthPassTargets targets;
  // The two reads take quarter and year in opposite order, and both are 16-bit numbers, so a swap
  // would compile unnoticed.
  database::db_GetDiabetesPass(report_.patientFile().path, q.quarter, q.year, summary, true);
  database::db_GetHealthPassSettings(report_.patientFile().path, q.year, q.quarter, targets, false);
  database::db_GetPatient(report_.patientFile().path, report_.ReportPatient);
  const database::PatientRecord& patient = report_.ReportPatient;
  const qint16 unit = qint16(report_.bgUnit());

  vsp_.setPenWidth(1);
  // The cover, upside down in the upper half.
  vsp_.setTextAngle(1800);
  font(20, true, true);
  if (const auto title = common::loadres(4761)) at(95, 124, *title);
  font(18, true, false);
  if (const auto quarterText = common::loadres(4760))
    at(95, 109, QString::number(q.quarter) + *quarterText + QString::number(q.year));
  line(95, 114, 25, 114);
  line(95, 24, 25, 24);
  const std::pair<int, QString> cover[] = {
      {195, patient.firstname + ' ' + patient.name},
      {193, patient.street},
      {191, patient.zip + ' ' + patient.city},
      {1409, patient.phone},
  };
  // The text is turned by 180 degrees, so later lines need a smaller y (94, 86, 78, 70) and a
  // value stands at a smaller x than its caption.
  double y = 94;
  for (const auto& [caption, value] : cover) {
    font(10, true);
    if (const auto captionText = common::loadres(caption)) at(95, y, *captionText);
    font(10, false);
    at(75, y, value);
    y -= 8;
  }
  vsp_.setTextAngle(0);

  const QList<PassRow> rows = diabetesPassRows(summary, targets, unit);

  // Targets.
  font(10, true);
  if (const auto year = common::loadres(245)) at(19, 144, *year + ':');
  font(14, true);
  at(19, 148, QString::number(q.year));
  font(10, true);
  if (const auto heading = common::loadres(4703)) at(19, 156, *heading);
  startColumn(19, 3);
  const QString targetFormat = QStringLiteral("^18mm|>15mm");
  // The first row opens the table; the others pass true as last argument to be appended to it.
  for (int i = 0; i < rows.size(); ++i) {
    if (i == 0)
      vsp_.AddTable(targetFormat, rows[i].target, QString());
    else
      vsp_.AddTable(targetFormat, QString(), rows[i].target, QVariant(), QVariant(), true);
  }

  // Captions.
  font(10, true);
  if (const auto heading = common::loadres(3096)) at(55, 144, *heading);
  font(14, true);
  if (const auto heading = common::loadres(4760, {QString::number(q.quarter)})) at(55, 148, *heading);
  font(10, true);
  if (const auto heading = common::loadres(4769)) at(55, 156, *heading);
  startColumn(55, 0);
  for (int i = 0; i < rows.size(); ++i) {
    // A row whose caption the language component lacks is left out.
    if (!rows[i].caption) continue;
    // A separator inside the translated caption would split the cell, so cellText replaces it. The
    // return puts the caption level with the target and value.
    const QString body = QString(kCR) + pages::cellText(vsp_, *rows[i].caption);
    if (i + 1 < rows.size())
      vsp_.AddTable(QStringLiteral("<50mm"), QString(), body, QVariant(), QVariant(), true);
    else
      vsp_.AddTable(QStringLiteral("<50mm"), QString(), body);
  }
  vsp_.setPenWidth(0);
  vsp_.setBrushColor(15000804);
  vsp_.setPenWidth(1);

  // Values.
  font(10, true);
  at(110, 144, QStringLiteral("___________"));
  font(14, true);
  if (const auto heading = common::loadres(4723)) at(110, 148, *heading);
  font(6, true);
  if (const auto heading =
          common::loadres(5892, {QDate::currentDate().toString(QStringLiteral("(dd. MM. yyyy)"))}))
    at(110, 156, *heading);
  startColumn(110, 3);
  for (const PassRow& row : rows) printValue(row);

  // Footnotes: at their place below the values, or right under the value
  // column where its rows reach further down; the three lines end inside the
  // frame, closer together when the rows leave them less room.
  font(6, false);
  constexpr double kTwipsPerMm = 1440 / 25.4;
  const double valuesEnd = vsp_.currentY() / kTwipsPerMm + kFootnoteGap;
  const double notes = std::max(253.0, valuesEnd);
  const double lineHeight = vsp_.TextHeight(QStringLiteral("X")) / kTwipsPerMm;
  // With a line height of 2.5 mm and notes at 253, the room is 10.25 and the step stays 2. With
  // notes at 259.5 the room is 3.75, and half of it, 1.875, becomes the step, still above the
  // minimum of 1.75.
  const double room = kFrameBottom - kFootnoteGap - lineHeight - notes;
  const double step = std::max(kMinFootnoteStep * lineHeight, std::min(room / 2, kFootnoteStep));
  report_.print_text_at_mm(110, notes,
                           "1) " + common::loadres(4772, {numberText(summary.nPassBP)}).value_or(QString()));
  report_.print_text_at_mm(
      110, notes + step,
      "2) " + (summary.bFastingFromDiary ? common::loadres(4738, {numberText(summary.nGlucoseFasting)})
                                         : common::loadres(4782))
                  .value_or(QString()));
  report_.print_text_at_mm(
      110, notes + 2 * step,
      "3) " + (summary.bPPFromDiary ? common::loadres(4739, {numberText(summary.nGlucose)})
                                    : common::loadres(4782))
                  .value_or(QString()));

  // Examinations.
  vsp_.setMarginLeft(QStringLiteral("20mm"));
  font(14, true);
  if (const auto heading = common::loadres(4737)) at(150, 148, *heading);
  y = 156;
  struct Visit {
    int caption;
    qint16 count;
    qint16 normal;
    automation::OleDate last;
  };
  const Visit visits[] = {
      {4750, summary.nVisits1, summary.bVisitOk1, summary.dtVisit1},
      {4756, summary.nVisits7, summary.bVisitOk7, summary.dtVisit7},
      {4751, summary.nVisits2, summary.bVisitOk2, summary.dtVisit2},
      {4753, summary.nVisits3, summary.bVisitOk3, summary.dtVisit3},
      {4752, summary.nVisits4, summary.bVisitOk4, summary.dtVisit4},
  };
  for (const Visit& visit : visits) {
    // A type without visits takes no space, so the next moves up. All five end at 231, which puts
    // the two day counts below at 237 and 245, inside the frame.
    if (visit.count <= 0) continue;
    QString dateLine =
        common::loadres(4758, {automation::oleFormat(visit.last, QStringLiteral("Short Date"))})
            .value_or(QString());
    if (visit.normal) dateLine += ", " + text(4736);
    font(10, true);
    if (const auto caption = common::loadres(visit.caption)) at(150, y, *caption);
    font(8, false);
    at(185, y, format0(visit.count));
    const quint32 normal = vsp_.TextColor();
    // Without a normal result the date line turns red; the colour is put back before the next
    // caption.
    if (!visit.normal) vsp_.setTextColor(kPassRed);
    at(150, y + 5, dateLine);
    vsp_.setTextColor(normal);
    y += 15;
  }
  y += 6;
  font(10, true);
  if (const auto caption = common::loadres(4707)) at(150, y, *caption);
  font(8, false);
  // A negative count is printed as 0.
  at(185, y, format0(std::max<qint16>(summary.nIllnessDays, 0)));
  y += 8;
  font(10, true);
  if (const auto caption = common::loadres(4725)) at(150, y, *caption);
  font(8, false);
  at(185, y, format0(std::max<qint16>(summary.nHospitalDays, 0)));

  // The frame: outlines only, over nothing.
  vsp_.setPenWidth(1);
  const int brushStyle = vsp_.BrushStyle();
  vsp_.setBrushStyle(printer::kBrushTransparent);
  // The two boxes share the edge at 140, and the line at 105 halves them, midway between 15 and
  // 195.
  vsp_.DrawRectangle(mm(15), mm(14), mm(195), mm(140));
  vsp_.DrawRectangle(mm(15), mm(140), mm(195), mm(kFrameBottom));
  line(105, 14, 105, kFrameBottom);
  vsp_.setBrushStyle(brushStyle);
  vsp_.setMarginLeft(QStringLiteral("20mm"));
  vsp_.setMarginRight(QStringLiteral("20mm"));
  automation::errorState().clear();
}

// Initialising this constant performs the registration before the page can be looked up by name;
// its value carries no information. The lambda drops the mode and flag, which this page does not
// use.
const bool registered = [] {
  registerPageBuilder(QStringLiteral("print_diabetes_pass"),
                      [](Report& report, common::ReportParams& params, qint16&, bool) {
                        print_diabetes_pass(report, params);
                      });
  return true;
}();

}  // namespace

void print_diabetes_pass(Report& report, const common::ReportParams& params) {
  PassPrinter(report).print(params);
}

}  // namespace zevaro::report
