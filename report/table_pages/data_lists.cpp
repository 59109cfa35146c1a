// The glucose and blood-pressure data lists.
#include "report/table_pages/data_lists.h"

#include <algorithm>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/sql_diary.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/jet/jet_errors.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"
#include "report/table_pages/list_pages.h"
#include "report/table_pages/value_marks.h"

namespace zevaro::report {

namespace {

using list_pages::rowsLeft;

const QString kGlucoseFormat = QStringLiteral("<_25mm|_20mm|^15mm|^15mm|40mm|55mm;");
const QString kPressureFormat = QStringLiteral("<_25mm|_20mm|^15mm|^15mm|^15mm|^15mm|40mm|25mm;");
constexpr quint32 kHeadingShade = 0xE0E0E0;
constexpr quint32 kHeaderShade = 0xC0C0C0;
constexpr quint32 kWhite = 0xFFFFFF;

QString text(int number, const QStringList& inserts = {}) {
  return common::loadres(number, inserts).value_or(QString());
}

QString shortDate(const QVariant& day) {
  return automation::oleFormat(day, QStringLiteral("Short Date"));
}

// A stored number as a plain number when above 0, else the empty text.
QString positive(const QVariant& stored) {
  const auto number = automation::cLng(stored);
  return number && number.value() > 0 ? QString::number(number.value()) : QString();
}

}  // namespace

void print_datalist(Report& report, common::ReportParams& params, qint16 listKind) {
  printer::Printer& vsp = report.vsp();
  const bool pressure = listKind == 1;
  list_pages::printListHeader(report, params, 3110, pressure);

  const QString format = pressure ? kPressureFormat : kGlucoseFormat;
  const QString headings =
      pressure ? text(3112) : text(3111, {common::cvUnit(-1, report.bgUnit(), true, common::kStoredUnit)});
  const auto printHeadings = [&] {
    pages::setArial(vsp, 9, true);
    vsp.AddTable(format, headings, QString(), kHeadingShade);
    pages::setArial(vsp, 9, false);
  };
  printHeadings();

  // Rows that would not fit begin the next page here, under the page header
  // and the column headings repeated there; the row after them names its day.
  // The repeated headings take the place of a separator row. A page the
  // printing surface began within a row (a row taller than a page) has its
  // column headings already; the next row names its day there too.
  const auto beginsPage = [&](double needed) {
    if (vsp.currentY() + needed > vsp.PageHeight() - vsp.marginBottom()) {
      vsp.NewPage();
      list_pages::printListHeader(report, params, 3110, pressure);
      printHeadings();
      report.PageStarted = false;
      return true;
    }
    if (!report.PageStarted) return false;
    report.PageStarted = false;
    return true;
  };
  // The room a row needs below the position: the whole row, or the first
  // line of a row taller than a page, which goes on line by line.
  const auto runsOver = [&](const QString& row) {
    return vsp.tableBodyHeight(format, row) >
           vsp.PageHeight() - vsp.marginBottom() - vsp.marginTop() - vsp.tableBodyHeight(format, headings);
  };
  const auto height = [&](const QString& row) {
    return vsp.tableBodyHeight(format, runsOver(row) ? QStringLiteral("|") : row);
  };
  const auto addRow = [&](const QString& row, quint32 shade) {
    vsp.AddTable(format, headings, row, kHeaderShade, shade, true);
  };

  // The rows are read through a connection of the list's own: the host may
  // redraw its charts in the events that each row lets run.
  database::OwnConnection connection(report.patientFile().path);
  database::RecordsetSlot& rs = connection.recordset();
  // The weekday list and the value condition enter the query in their
  // validated forms only.
  const QString sql = pressure
                          ? database::SQL_Pressure(0, params.datefrom, params.DateUntil, params.TimeFrom,
                                                   params.TimeUntil, params.Criteria, params.Days)
                          : database::SQL_Glucose(0, params.datefrom, params.DateUntil, params.TimeFrom,
                                                  params.TimeUntil, params.Criteria, params.Days, QString());
  connection.open(sql);

  std::optional<double> lastDay;
  report.PageStarted = false;
  while (rowsLeft(rs)) {
    const QVariant vdate = rs->Fields("vdate");
    const double day = automation::cDbl(vdate).valueOr(0);
    QString cells = u'|' + automation::oleFormat(rs->Fields("vtime"), QStringLiteral("Short Time"));
    if (pressure) {
      for (const char* field : {"BPSys", "BPDia", "BPPulse"}) cells += u'|' + positive(rs->Fields(field));
    } else {
      cells += u'|' + value_marks::bg_mark(report, rs->Fields("value"));
    }
    const QVariant comment = rs->Fields("comment");
    cells += u'|' + pages::cellText(vsp, report.eventName(rs->Fields("event"))) + u'|' +
             (comment.isNull() ? QString() : pages::cellTextKeepingLines(vsp, comment.toString()));
    const QString date = u'|' + shortDate(vdate);
    if (!lastDay || *lastDay != day) {
      // A day row stands on the page of its first entry: both begin the next
      // page when they would not fit together (an entry taller than a page
      // goes on below its day row).
      const QString dayRow =
          automation::oleFormat(vdate, QStringLiteral("dddd")) + QStringLiteral(", |") + shortDate(vdate);
      const double dayHeight = height(dayRow) + height(date + cells);
      // The separator between two days is a row of empty cells (an empty
      // body would add no row at all).
      const QString separator = QStringLiteral("|");
      if (lastDay && !beginsPage(height(separator) + dayHeight)) addRow(separator, kWhite);
      if (!lastDay) beginsPage(dayHeight);
      lastDay = day;
      addRow(dayRow, kHeadingShade);
      report.PageStarted = false;
    }
    // A row that goes on over pages names its day too, so that the pages
    // it runs onto do.
    const bool named = beginsPage(height(date + cells)) || runsOver(date + cells);
    addRow((named ? date : QStringLiteral("|")) + cells, kWhite);
    if (!rs->MoveNext()) break;
  }
  automation::errorState().clear();
}

}  // namespace zevaro::report
