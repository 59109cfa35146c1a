// The protocol and pump tables of the report pages, and to_single.
#include "report/table_services.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLocale>
#include <cmath>
#include <functional>
#include <limits>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/registry_access.h"
#include "common/text_routines.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/protocol.h"
#include "database/sql_protocol.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/protocol_table.h"
#include "report/report_control.h"

namespace zevaro::report {

namespace {

using pages::cellText;
using pages::cellTextKeepingLines;
using pages::mmText;
using pages::setArial;

// Prints the title at (x, y) in arial 10 bold and moves y below it; the table
// then starts there at the page margin.
void printTitle(printer::Printer& vsp, double x, double& y, const std::optional<QString>& title) {
  setArial(vsp, 10, true);
  if (title) {
    vsp.setCurrentX(mmText(x));
    vsp.setCurrentY(mmText(y));
    vsp.setText(*title);
  }
  y += pages::titleHeightMm(vsp) + 2;
  vsp.setCurrentY(mmText(y));
  vsp.setMarginLeft(QStringLiteral("20mm"));
}

// Cells of a table row without bold, and the row marked.
void formatRow(printer::Printer& vsp, int row, int firstColumn, int lastColumn, bool mark) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    if (column < 1) continue;
    vsp.setTableCell(19, row, column, 0);
    vsp.setTableCell(25, row, column, false);
  }
  if (mark) vsp.setTableCell(8, row, true);
}

// The name of an entry's event, in the report's file; empty for an entry
// stored without one.
QString eventName(const Report& report, const common::EventCode& code) {
  return code ? report.eventName(QVariant(*code)) : QString();
}

// Lets the host's window repaint between rows; user input waits until the
// run is over, so that nothing the user does can change the report under it.
// Host code: a host that destroys the report meanwhile ends the operation
// under way there.
void letPendingEventsRun() {
  // The host's code opens files with the passwords it names, not the run's.
  const database::HostTurn host;
  automation::hostCode([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });
}

// The rows db_GetProtocol counts after the last entry (an empty heading and
// an empty line) are not part of the protocol.
qint32 printedRows(const std::vector<database::ProtocolRow>& rows, qint32 count) {
  qint32 n = std::min<qint32>(count, qint32(rows.size()));
  auto closing = [](const database::ProtocolRow& row) {
    return row.id == 0 && row.sTime.isEmpty() && row.sEntry.isEmpty() && row.comment.isEmpty() &&
           row.event == 0 && (row.iKind == -1 || row.iKind == 0);
  };
  while (n > 0 && closing(rows[size_t(n - 1)])) --n;
  return n;
}

}  // namespace

float to_single(const QVariant& value) {
  if (!value.isValid()) return 0;
  if (value.isNull()) return 0;
  bool ok = false;
  const double number =
      value.typeId() == QMetaType::QString ? QLocale().toDouble(value.toString(), &ok) : value.toDouble(&ok);
  if (!ok || !std::isfinite(number) || std::abs(number) > std::numeric_limits<float>::max()) return 0;
  return float(number);
}

void print_protocol_table(Report& report, double x, double& y, qint16& kindMask,
                          const common::ReportParams& params) {
  // The page's own switches: the report's Show... properties and their saved
  // state stay as the host set them.
  ProtocolSwitches switches;
  switches.load(report.ParameterProt());
  const bool multiLine = switches.multiLine;
  kindMask = switches.kindMask();
  const qint16 sensorMask = switches.sensorMask();
  std::vector<database::ProtocolRow> rows(1);
  // Every dose the report counts is listed: the insulin lines hold the pump
  // log's doses too.
  const qint32 count = database::db_GetProtocol(
      report.patientFile().path, report.bgUnit(), params.datefrom, params.DateUntil, params.TimeFrom,
      params.TimeUntil, rows, params.Days, kindMask | database::kProtocolPumpLog, sensorMask);
  automation::errorState().clear();
  if (count <= 0) return;
  printer::Printer& vsp = report.vsp();
  const bool grouped = std::floor(params.DateUntil) - std::floor(params.datefrom) >= 1;
  printTitle(vsp, x, y, common::loadres(grouped ? 124 : 1054));
  const QString header = pages::text(1055);
  const qint32 n = printedRows(rows, count);
  if (n <= 0) return;
  if (!grouped) {
    const QString format = QStringLiteral("^40mm|^50mm|80mm");
    vsp.setTableBorder(7);
    vsp.StartTable();
    vsp.AddTable(format, header, QString(), 0xC0C0C0);
    for (qint32 i = 0; i < n; ++i) {
      const database::ProtocolRow& row = rows[size_t(i)];
      QString entry = row.sEntry, comment = row.comment, time = row.sTime;
      if (!multiLine) {
        entry.replace(QLatin1Char('\r'), QStringLiteral(": "));
        comment.replace(QLatin1Char('\r'), QLatin1Char(' '));
        time.replace(QLatin1Char('\r'), QLatin1Char(' '));
      }
      if (!multiLine) {
        entry.remove(QLatin1Char('\n'));
        comment.remove(QLatin1Char('\n'));
      }
      QString first = cellText(vsp, time);
      if (const QString name = cellText(vsp, eventName(report, row.event)); !name.isEmpty())
        first += QStringLiteral("\r\n") + name;
      const QString entryCell = multiLine ? cellTextKeepingLines(vsp, entry) : cellText(vsp, entry);
      vsp.AddTable(
          format, header,
          first + QLatin1Char('|') + entryCell + QLatin1Char('|') + cellTextKeepingLines(vsp, comment),
          0xC0C0C0, 0xFFFFFF, true);
      formatRow(vsp, i, 1, 4, true);
      letPendingEventsRun();
    }
    formatRow(vsp, n, 0, 5, false);
    vsp.EndTable();
    return;
  }
  const QString format = QStringLiteral("^45mm|^55mm|70mm");
  int r = 0;
  bool open = false;
  for (qint32 i = 0; i < n; ++i) {
    const database::ProtocolRow& row = rows[size_t(i)];
    if (row.iKind == -1) {
      if (open) {
        formatRow(vsp, r, 0, 5, false);
        vsp.EndTable();
        vsp.setText(QStringLiteral("\r\n"));
      }
      r = 0;
      // Near the footer a day begins the next page.
      if (vsp.currentY() > vsp.PageHeight() - vsp.marginBottom() - 3000)
        vsp.NewPage();
      else
        vsp.setText(QStringLiteral("\r\n"));
      vsp.setTableBorder(7);
      vsp.StartTable();
      setArial(vsp, 12, true);
      vsp.AddTable(QStringLiteral("<170mm"), cellText(vsp, row.sEntry), QString(), 0xC0C0C0);
      // The day heads its table: it stands on the page of the day's first
      // entry and again on each page the day runs onto.
      vsp.HoldTableAsHeading();
      vsp.EndTable();
      vsp.setFontsize(10);
      vsp.setTableBorder(7);
      vsp.StartTable();
      vsp.AddTable(format, header, QString());
      open = true;
    } else {
      QString entry = row.sEntry;
      entry.replace(QLatin1Char('\r'), QLatin1Char(' '));
      entry.remove(QLatin1Char('\n'));
      const QString body = cellText(vsp, row.sTime) + QStringLiteral(" \r\n") +
                           cellText(vsp, eventName(report, row.event)) + QLatin1Char('|') +
                           cellText(vsp, entry) + QLatin1Char('|') + cellTextKeepingLines(vsp, row.comment);
      vsp.AddTable(format, header, body, 0xE4E4E4, 0xFFFFFF, true);
    }
    formatRow(vsp, r, 1, 4, true);
    ++r;
    letPendingEventsRun();
  }
  if (open) {
    formatRow(vsp, r - 1, 0, 5, false);
    vsp.EndTable();
  }
}

void print_pump_table(Report& report, double x, double& y) {
  const QString sql = database::SQL_Events(report.datefrom(), report.DateUntil(), report.TimeFrom(),
                                           report.TimeUntil(), QStringLiteral("0"), 0);
  database::EngineSlot engine;
  database::DatabaseSlot database;
  database::RecordsetSlot rows;
  database::db_init(engine, database, report.patientFile().path, true, false);
  if (database) database::db_OpenRecordset(database, rows, sql, 2);
  if (automation::errorState().number() != 0) rows.reset();
  automation::errorState().clear();
  printer::Printer& vsp = report.vsp();
  const auto date = [](automation::OleDate day) {
    return automation::oleFormat(day, QStringLiteral("Short Date"));
  };
  printTitle(vsp, x, y, common::loadres(5181, {date(report.datefrom()), date(report.DateUntil())}));
  const QString format = QStringLiteral("^20mm|^20mm|60mm|70mm");
  const QString header = pages::text(5186);
  vsp.setTableBorder(7);
  vsp.StartTable();
  vsp.AddTable(format, header, QString(), 0xC0C0C0);
  int i = 0;
  while (rows && !rows->isEOF()) {
    const QString body =
        automation::oleFormat(rows->Fields("vdate"), QStringLiteral("Short Date")) + QLatin1Char('|') +
        automation::oleFormat(rows->Fields("vtime"), QStringLiteral("Short Time")) + QLatin1Char('|') +
        cellText(vsp, eventName(report, qint16(rows->Fields("event").toInt()))) + QLatin1Char('|') +
        cellTextKeepingLines(vsp, rows->Fields("comment").toString());
    vsp.AddTable(format, header, body, 0xC0C0C0, 0xFFFFFF, true);
    formatRow(vsp, i, 1, 4, true);
    ++i;
    if (!rows->MoveNext()) break;
  }
  formatRow(vsp, i, 0, 5, false);
  vsp.EndTable();
  database::db_cleanup(engine, database, rows);
  automation::errorState().clear();
}

}  // namespace zevaro::report
