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

// The height a row of cells will take in the current font, twips: the most
// lines any of its cells wraps into.
double rowHeight(const printer::Printer& vsp, const QList<printer::TableColumn>& columns,
                 const QString& row) {
  const double line = vsp.TextHeight(QStringLiteral("Xg"));
  const QStringList cells = row.split(vsp.TableSep().left(1));
  qsizetype lines = 1;
  for (qsizetype c = 0; c < cells.size() && c < columns.size(); ++c) {
    const double room = std::max(1.0, columns[c].width - 100);
    qsizetype cellLines = 0;
    for (const QString& part :
         QString(cells[c]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n'))
      cellLines += 1 + qsizetype(vsp.TextWidth(part) / room);
    lines = std::max(lines, cellLines);
  }
  return lines * line * 1.2 + 60;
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

  // A row that would not fit begins the next page here, so that the column
  // headings repeated there stand above it and the row after them names its
  // day. The repeated headings take the place of a separator row.
  const QList<printer::TableColumn> columns =
      printer::parseColumnFormat(format).value_or(QList<printer::TableColumn>());
  const auto beginsPage = [&](const QString& row) {
    if (vsp.currentY() + rowHeight(vsp, columns, row) > vsp.PageHeight() - vsp.marginBottom()) vsp.NewPage();
    if (!report.PageStarted) return false;
    report.PageStarted = false;
    printHeadings();
    return true;
  };
  const auto addRow = [&](const QString& row, quint32 shade) {
    vsp.AddTable(format, headings, row, kHeaderShade, shade, true);
  };

  auto& engine = database::objDBEngine();
  auto& db = database::objDatabase();
  auto& rs = database::objRecordset();
  rs.reset();
  database::db_init(engine, db, report.DatabaseName(), true);
  // The weekday list and the value condition enter the query in their
  // validated forms only.
  const QString sql = pressure
                          ? database::SQL_Pressure(0, params.datefrom, params.DateUntil, params.TimeFrom,
                                                   params.TimeUntil, params.Criteria, params.Days)
                          : database::SQL_Glucose(0, params.datefrom, params.DateUntil, params.TimeFrom,
                                                  params.TimeUntil, params.Criteria, params.Days, QString());
  if (db) database::db_OpenRecordset(db, rs, sql, 2);
  if (rs && rs->isOpen() && !rs->isEOF()) rs->MoveFirst();

  std::optional<double> lastDay;
  report.PageStarted = false;
  while (rowsLeft(rs)) {
    const QVariant vdate = rs->Fields("vdate");
    const double day = automation::cDbl(vdate).valueOr(0);
    if (!lastDay || *lastDay != day) {
      // The separator between two days is a row of empty cells (an empty
      // body would add no row at all).
      if (lastDay && !beginsPage(QString())) addRow(QStringLiteral("|"), kWhite);
      lastDay = day;
      const QString dayRow =
          automation::oleFormat(vdate, QStringLiteral("dddd")) + QStringLiteral(", |") + shortDate(vdate);
      beginsPage(dayRow);
      addRow(dayRow, kHeadingShade);
      report.PageStarted = false;
    }
    QString cells = u'|' + automation::oleFormat(rs->Fields("vtime"), QStringLiteral("Short Time"));
    if (pressure) {
      for (const char* field : {"BPSys", "BPDia", "BPPulse"}) cells += u'|' + positive(rs->Fields(field));
    } else {
      cells += u'|' + value_marks::bg_mark(report, rs->Fields("value"));
    }
    const QVariant comment = rs->Fields("comment");
    cells += u'|' + pages::cellText(vsp, common::GetEvent(rs->Fields("event"))) + u'|' +
             (comment.isNull() ? QString() : pages::cellTextKeepingLines(vsp, comment.toString()));
    const QString date = u'|' + shortDate(vdate);
    addRow((beginsPage(date + cells) ? date : QStringLiteral("|")) + cells, kWhite);
    if (!rs->MoveNext()) break;
  }
  database::db_cleanup(engine, db, rs);
  automation::errorState().clear();
}

}  // namespace zevaro::report
