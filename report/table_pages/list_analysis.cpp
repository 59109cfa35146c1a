// The list-analysis page of glucose and blood pressure.
#include "report/table_pages/list_analysis.h"

#include <QDate>

#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/pressure_measured.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/jet/jet_errors.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/page_builders.h"
#include "report/report_control.h"
#include "report/table_pages/list_pages.h"
#include "report/table_pages/value_marks.h"

namespace zevaro::report::list_analysis {

namespace {

using list_pages::rowsLeft;

using automation::OleDate;
using automation::oleToDate;
using automation::toOleDate;

const QString kBgFormat = QStringLiteral("^_25mm|^30mm|>30mm|>30mm|>30mm|>25mm;");
const QString kBpFormat = QStringLiteral("^_23mm|^22mm|>15mm|>15mm|>15mm|>15mm|5mm|>15mm|>15mm|>15mm|>15mm");
const QString kGroupFormat = QStringLiteral("45mm|^60mm|5mm|^60mm");
constexpr quint32 kHeadingShade = 0xE0E0E0;
constexpr quint32 kGroupShade = 0xC0C0C0;
constexpr quint32 kWhite = 0xFFFFFF;

QString shortDate(const QDate& day) {
  return automation::oleFormat(toOleDate(day), QStringLiteral("Short Date"));
}

Interval span(const QDate& first, const QDate& last, const QString& label) {
  return {toOleDate(first), toOleDate(last), label};
}

QString text(int number, const QStringList& inserts = {}) {
  return common::loadres(number, inserts).value_or(QString());
}

// What every query counts: the range's days, the time window, for glucose
// the value condition, and the weekdays; each condition from its parsed form.
QString conditions(const common::ReportParams& params, OleDate first, OleDate last, bool bloodPressure) {
  QString where = database::fragments::period(first, last) + QStringLiteral(" AND ") +
                  database::fragments::timeWindow(params.TimeFrom, params.TimeUntil);
  if (!bloodPressure) where += database::valueClause(params.Criteria);
  return where + database::weekdayClause(params.Days);
}

// The averages and deviations come unrounded; the row rounds them.
QString aggregates(bool bloodPressure) {
  if (!bloodPressure)
    return QStringLiteral(
        "count(value) AS inBG, Min(value) AS iMin, Max(value) AS iMax, AVG(value) AS iAVG, "
        "StDev(value) AS iSD FROM glucose");
  // Each pressure counts only where it was measured; the count is that of the
  // readings with a measured systolic or diastolic pressure, the readings
  // whose means stand beside it (0/80 is one, 0/0 with a pulse none).
  const QString sys = database::measuredPressure("BPSYS");
  const QString dia = database::measuredPressure("BPDIA");
  return QStringLiteral(
             "count(%3) AS inBP, Min(%1) AS iSYSMin, Max(%1) AS iSYSMax, AVG(%1) AS iSYSAVG, "
             "StDev(%1) AS iSYSSD, Min(%2) AS iDIAMin, Max(%2) AS iDIAMax, AVG(%2) AS iDIAAVG, "
             "StDev(%2) AS iDIASD FROM pressure")
      .arg(sys, dia, database::pressureReading());
}

// A figure of the row to a whole number, halves to even; 0 when empty.
double whole(const database::RecordsetSlot& rs, const char* field) {
  return automation::roundHalfEven(automation::cDbl(rs->Fields(field)).valueOr(0.0));
}

QString rowText(Report& report, const database::RecordsetSlot& rs, const QString& label, bool bloodPressure) {
  QStringList cells{label};
  if (!bloodPressure) {
    cells << QString::number(automation::cLng(rs->Fields("inBG")).valueOr(0));
    for (const char* field : {"iMin", "iAVG", "iMax"})
      cells << value_marks::bg_mark(report, whole(rs, field));
    cells << common::cvUnit(whole(rs, "iSD"), report.bgUnit(), false, common::kStoredUnit);
    return cells.join(u'|');
  }
  cells << QString::number(automation::cLng(rs->Fields("inBP")).valueOr(0));
  for (const char* field : {"iSYSMin", "iSYSAVG", "iSYSMax"})
    cells << value_marks::bp_mark(report, whole(rs, field), 0);
  cells << QString::number(whole(rs, "iSYSSD")) << QString();
  for (const char* field : {"iDIAMin", "iDIAAVG", "iDIAMax"})
    cells << value_marks::bp_mark(report, whole(rs, field), 1);
  cells << QString::number(whole(rs, "iDIASD"));
  return cells.join(u'|');
}

}  // namespace

QList<Interval> intervals(qint16 statInterval, OleDate firstDay, OleDate lastDay, bool bloodPressure) {
  QList<Interval> out;
  const QDate f = oleToDate(firstDay), l = oleToDate(lastDay);
  if (!f.isValid() || !l.isValid() || l < f) return out;
  const QDate firstMonth(f.year(), f.month(), 1);
  switch (statInterval) {
    case 1:
      for (QDate day = f; day <= l; day = day.addDays(7))
        out << span(day, day.addDays(6),
                    bloodPressure ? shortDate(day) + " - " + shortDate(day.addDays(6))
                                  : u' ' + shortDate(day) + " - " + shortDate(day.addDays(6)) + u' ');
      break;
    case 2:
      for (QDate month = firstMonth; month <= l; month = month.addMonths(1))
        out << span(month, month.addMonths(1).addDays(-1),
                    u' ' + automation::oleFormat(toOleDate(month), QStringLiteral("mmm yyyy")) + u' ');
      break;
    case 3:
      for (QDate quarter(f.year(), (f.month() - 1) / 3 * 3 + 1, 1); quarter <= l;
           quarter = quarter.addMonths(3))
        out << span(quarter, quarter.addMonths(3).addDays(-1),
                    u' ' + text(4760, {QString::number((quarter.month() - 1) / 3 + 1)}) +
                        QString::number(quarter.year()) + u' ');
      break;
    case 4:
      // From the half-year that holds the first day to the one that holds the last.
      for (QDate half(f.year(), f.month() <= 6 ? 1 : 7, 1); half <= l; half = half.addMonths(6))
        out << span(half, half.addMonths(6).addDays(-1),
                    u' ' + shortDate(half) + " - " + shortDate(half.addMonths(6).addDays(-1)) + u' ');
      break;
    case 5:
      for (int year = f.year(); year <= l.year(); ++year)
        out << span(QDate(year, 1, 1), QDate(year, 12, 31), u' ' + QString::number(year) + u' ');
      break;
    default:
      break;
  }
  return out;
}

void print_list_analysis(Report& report, common::ReportParams& params, qint16 listKind) {
  printer::Printer& vsp = report.vsp();
  const bool bloodPressure = listKind == 1;
  list_pages::printListHeader(report, params, 3113, bloodPressure);

  const QString format = bloodPressure ? kBpFormat : kBgFormat;
  const QString headings = text(bloodPressure ? 3115 : 3114);
  const QString group = u'|' + text(3803) + QStringLiteral("||") + text(3804);
  const auto setArial = [&](bool bold) { pages::setArial(vsp, 9, bold); };
  // The heading rows: the group heading (blood pressure) above the column
  // headings, on the first page and again on every page the table runs onto.
  const auto printHeadings = [&](const QVariant& groupBodyShade) {
    setArial(true);
    if (bloodPressure) vsp.AddTable(kGroupFormat, group, QString(), kGroupShade, groupBodyShade, false);
    vsp.AddTable(format, headings, QString(), kHeadingShade);
    setArial(false);
  };
  printHeadings(QVariant());

  const auto addRow = [&](const QString& row) {
    // A row that would not fit begins the next page here, under the page
    // header and the heading rows repeated there.
    if (vsp.currentY() + vsp.tableBodyHeight(format, row) > vsp.PageHeight() - vsp.marginBottom()) {
      vsp.NewPage();
      list_pages::printListHeader(report, params, 3113, bloodPressure);
      printHeadings(kWhite);
    }
    report.PageStarted = false;
    vsp.AddTable(format, headings, row, kGroupShade, kWhite, true);
  };

  // A connection of the page's own: the host may redraw its charts in the
  // events that each row lets run.
  database::OwnConnection connection(report.patientFile().path);
  const database::DatabaseSlot& db = connection.database();
  database::RecordsetSlot& rs = connection.recordset();
  const qint16 interval = report.StatInterval();
  if (db && interval == 0) {
    connection.open(QStringLiteral("SELECT vdate, ") + aggregates(bloodPressure) + QStringLiteral(" WHERE ") +
                    conditions(params, params.datefrom, params.DateUntil, bloodPressure) +
                    QStringLiteral(" GROUP BY vdate ORDER BY vdate"));
    while (rowsLeft(rs)) {
      addRow(rowText(report, rs, automation::oleFormat(rs->Fields("vdate"), QStringLiteral("Short Date")),
                     bloodPressure));
      if (!rs->MoveNext()) break;
    }
  } else if (db) {
    for (const Interval& part : intervals(interval, params.datefrom, params.DateUntil, bloodPressure)) {
      // A refused query adds no row (its failure fails the run): never the
      // row of the interval before it.
      connection.open(QStringLiteral("SELECT ") + aggregates(bloodPressure) + QStringLiteral(" WHERE ") +
                      conditions(params, part.first, part.last, bloodPressure));
      if (rs && rs->isOpen() && !rs->isEOF()) addRow(rowText(report, rs, part.label, bloodPressure));
      automation::errorState().clear();
      if (report.CancelPreview()) break;
    }
  }
}

namespace {

[[maybe_unused]] const bool registered = [] {
  registerPageBuilder(QStringLiteral("print_list_analysis"),
                      [](Report& report, common::ReportParams& params, qint16& mode, bool) {
                        print_list_analysis(report, params, mode);
                      });
  return true;
}();

}  // namespace

}  // namespace zevaro::report::list_analysis
