// The protocol table of a report entry and the event table of the pump report.
#include "report/protocol_table.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <cmath>
#include <vector>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/registry_access.h"
#include "common/text_routines.h"
#include "database/protocol.h"
#include "database/reader_session.h"
#include "database/sql_protocol.h"
#include "drawing/print_grid.h"
#include "drawing/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/page_builders.h"
#include "report/page_cells.h"
#include "report/page_header.h"
#include "report/report_control.h"

namespace zevaro::report {

namespace {

constexpr quint32 kHeaderShade = 0xC0C0C0;
constexpr quint32 kDayHeaderShade = 0xE4E4E4;
constexpr quint32 kBodyShade = 0xFFFFFF;
constexpr int kRowCount = 1;
constexpr int kRowFlag = 8;
constexpr int kAlignment = 19;
constexpr int kBold = 25;
const QString kCrLf = QStringLiteral("\r\n");

// The text of a number; empty when the language component lacks it.
QString text(int number, const QStringList& inserts = {}) {
  return common::loadres(number, inserts).value_or(QString());
}

QString shortDate(automation::OleDate day) {
  return automation::oleFormat(day, QStringLiteral("Short Date"));
}

// Sets the font the tables print in: arial 10 bold.
void tableFont(printer::Printer& vsp) {
  drawing::objSetFont(&vsp, QStringLiteral("arial"), 10, true, false);
}

// The title of a table at (left, top) mm; top comes back below it, where the
// table begins at the left margin of 20 mm.
void printTitle(printer::Printer& vsp, const QVariant& left, QVariant& top, const QString& title) {
  drawing::PrintText(vsp, mm(left), mm(top), title);
  const double advance = vsp.TextHeight(QStringLiteral("XXX")) / 56.7 + 2;
  top = automation::cDbl(top).valueOr(0) + advance;
  vsp.setCurrentY(mm(top));
  vsp.setMarginLeft(QStringLiteral("20mm"));
}

// The row formatting after a row: plain texts in the row's cells.
void plainRow(printer::Printer& vsp, int row, int firstColumn, int lastColumn) {
  for (int column = firstColumn; column <= lastColumn; ++column) {
    vsp.setTableCell(kAlignment, row, column, 0);
    vsp.setTableCell(kBold, row, column, false);
  }
}

// Lets the host's window repaint between rows; user input waits until the
// run is over, so that nothing the user does can change the report under it.
// False when the report went away meanwhile.
bool letPendingEventsRun(const QPointer<Report>& report) {
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return !report.isNull();
}

// Puts the lines of a text on one line, joined by `joint`; line breaks are
// stored as CR, CR LF or LF.
void joinLines(QString& text, const QString& joint) {
  text.replace(QStringLiteral("\r\n"), joint);
  text.replace(QChar(13), joint);
  text.replace(QChar(10), joint);
}

// The rows db_GetProtocol counts after the last entry (an empty heading and
// an empty line) are not part of the protocol.
int printedRows(const std::vector<database::ProtocolRow>& rows, int count) {
  int n = std::min<int>(count, int(rows.size()));
  auto closing = [](const database::ProtocolRow& row) {
    return row.id == 0 && row.sTime.isEmpty() && row.sEntry.isEmpty() && row.comment.isEmpty() &&
           row.event == 0 && (row.iKind == -1 || row.iKind == 0);
  };
  while (n > 0 && closing(rows[size_t(n - 1)])) --n;
  return n;
}

}  // namespace

void ProtocolSwitches::load(const QString& parameterProt) {
  const QString key =
      common::library().sRegRoot + QStringLiteral("\\Profiles\\Default\\User Configuration\\Analysis");
  struct Setting {
    const char* value;
    bool* target;
  };
  const Setting settings[] = {
      {"Prot_ShowGlucose", &ShowGlucose},
      {"Prot_ShowGlucoseCont", &ShowGlucoseCont},
      {"Prot_ShowBP", &ShowPressure},
      {"Prot_ShowInsulin1", &ShowInsulin1},
      {"Prot_ShowInsulin2", &ShowInsulin2},
      {"Prot_ShowInsulinRapid", &ShowInsulinRapid},
      {"Prot_ShowIntakes", &ShowIntakes},
      {"Prot_ShowActivities", &ShowActivities},
      {"Prot_ShowMedications", &ShowMedicalData},
      {"Prot_ShowDoc", &ShowDoctor},
      {"Prot_MultiLine", &multiLine},
  };
  for (const Setting& setting : settings) {
    QVariant value = true;
    common::RegReadValue(common::HKEY_CURRENT_USER, key, QString::fromLatin1(setting.value), value);
    const auto flag = automation::cBool(value);
    if (flag) *setting.target = flag.value();
  }
  if (!parameterProt.isEmpty()) common::ParameterToControl(parameterProt, this);
  automation::errorState().clear();
}

qint16 ProtocolSwitches::kindMask() const {
  return common::SetBit(ShowGlucose, ShowInsulin1, ShowInsulin2, ShowInsulinRapid, ShowIntakes,
                        ShowActivities, ShowDoctor, ShowPressure, ShowMedicalData);
}

qint16 ProtocolSwitches::sensorMask() const {
  return common::SetBit(ShowGlucoseCont, true, true, true, true, true, true, true, true);
}

void print_protocol_table(Report& report, const QVariant& left, QVariant& top, qint16& kindMask,
                          const common::ReportParams& params) {
  QPointer<Report> alive(&report);
  ProtocolSwitches switches;
  switches.load(report.ParameterProt());
  kindMask = switches.kindMask();

  std::vector<database::ProtocolRow> rows(1);
  const int count = database::db_GetProtocol(report.DatabaseName(), report.bgUnit(), params.datefrom,
                                             params.DateUntil, params.TimeFrom, params.TimeUntil, rows,
                                             params.Days, kindMask, switches.sensorMask());
  const int n = printedRows(rows, count);
  if (n <= 0) return;

  printer::Printer& vsp = report.vsp();
  tableFont(vsp);
  const bool severalDays = std::floor(params.DateUntil) >= std::floor(params.datefrom) + 1;
  printTitle(vsp, left, top, text(severalDays ? 124 : 1054));
  const QString heading = text(1055);

  if (!severalDays) {
    const QString format = QStringLiteral("^40mm|^50mm|80mm");
    vsp.setTableBorder(7);
    vsp.StartTable();
    vsp.setTableCell(kRowCount, n + 1);
    vsp.AddTable(format, heading, QString(), kHeaderShade);
    for (int i = 0; i < n; ++i) {
      const database::ProtocolRow& row = rows[size_t(i)];
      QString entry = row.sEntry;
      QString comment = row.comment;
      QString time = row.sTime;
      if (!switches.multiLine) {
        joinLines(entry, QStringLiteral(": "));
        joinLines(comment, QStringLiteral(" "));
        joinLines(time, QStringLiteral(" "));
      }
      QString first = time;
      const QString event = common::GetEvent(row.event);
      if (!event.isEmpty()) first += kCrLf + event;
      const QString body = cellText(vsp, first) + '|' + cellText(vsp, entry) + '|' + cellText(vsp, comment);
      vsp.AddTable(format, heading, body, kHeaderShade, kBodyShade, true);
      plainRow(vsp, i, 1, 4);
      vsp.setTableCell(kRowFlag, i, true);
      if (!letPendingEventsRun(alive)) return;
    }
    plainRow(vsp, n, 0, 5);
    vsp.EndTable();
    automation::errorState().clear();
    return;
  }

  const QString format = QStringLiteral("^45mm|^55mm|70mm");
  int r = 0;
  for (int i = 0; i < n; ++i) {
    const database::ProtocolRow& row = rows[size_t(i)];
    if (row.iKind == -1) {
      if (i > 0) {
        plainRow(vsp, r, 0, 5);
        vsp.EndTable();
        vsp.setText(kCrLf);
      }
      r = 0;
      if (vsp.currentY() > vsp.PageHeight() - 3000)
        vsp.NewPage();
      else
        vsp.setText(kCrLf);
      vsp.setTableBorder(7);
      vsp.StartTable();
      drawing::objSetFont(&vsp, QStringLiteral("arial"), 12, true);
      vsp.AddTable(QStringLiteral("<170mm"), cellText(vsp, row.sEntry), QString(), kHeaderShade);
      vsp.EndTable();
      drawing::objSetFont(&vsp, std::nullopt, 10);
      vsp.setTableBorder(7);
      vsp.StartTable();
      vsp.AddTable(format, heading, QString(), QString());
    } else {
      QString entry = row.sEntry;
      joinLines(entry, QStringLiteral(" "));
      const QString body =
          cellText(vsp, row.sTime + QStringLiteral(" ") + kCrLf + common::GetEvent(row.event)) + '|' +
          cellText(vsp, entry) + '|' + cellText(vsp, row.comment);
      vsp.AddTable(format, heading, body, kDayHeaderShade, kBodyShade, true);
    }
    plainRow(vsp, r, 1, 4);
    vsp.setTableCell(kRowFlag, r, true);
    ++r;
    if (!letPendingEventsRun(alive)) return;
  }
  plainRow(vsp, r, 0, 5);
  vsp.EndTable();
  automation::errorState().clear();
}

void print_pump_table(Report& report, const QVariant& left, QVariant& top) {
  const QString sql = database::SQL_Events(0, report.datefrom(), report.DateUntil(), report.TimeFrom(),
                                           report.TimeUntil(), QString(), QStringLiteral("0"), 0);
  struct Event {
    QVariant date, time, event, comment;
  };
  QList<Event> events;
  {
    database::ReaderSession session(report.DatabaseName(), true);
    if (session.isOpen()) {
      database::ReaderQuery query = session.open(sql, database::RecordsetType::Dynaset);
      if (query.isOpen() && query.moveFirst()) {
        for (; !query.atEnd(); query.moveNext())
          events.append({query.field(QStringLiteral("vdate")), query.field(QStringLiteral("vtime")),
                         query.field(QStringLiteral("event")), query.field(QStringLiteral("comment"))});
      }
    }
  }
  printer::Printer& vsp = report.vsp();
  tableFont(vsp);
  printTitle(vsp, left, top, text(5181, {shortDate(report.datefrom()), shortDate(report.DateUntil())}));
  const QString format = QStringLiteral("^20mm|^20mm|60mm|70mm");
  const QString heading = text(5186);
  const int n = int(events.size());
  vsp.setTableBorder(7);
  vsp.StartTable();
  vsp.setTableCell(kRowCount, n + 1);
  vsp.AddTable(format, heading, QString(), kHeaderShade);
  for (int i = 0; i < n; ++i) {
    const Event& e = events[i];
    const QString body = automation::oleFormat(e.date, QStringLiteral("Short Date")) + '|' +
                         automation::oleFormat(e.time, QStringLiteral("Short Time")) + '|' +
                         cellText(vsp, common::GetEvent(automation::cInt(e.event).valueOr(0))) + '|' +
                         cellText(vsp, automation::cStr(e.comment).valueOr(QString()));
    vsp.AddTable(format, heading, body, kHeaderShade, kBodyShade, true);
    plainRow(vsp, i, 1, 4);
    vsp.setTableCell(kRowFlag, i, true);
  }
  plainRow(vsp, n, 0, 5);
  vsp.EndTable();
  automation::errorState().clear();
}

namespace {

QString periodTitle(int number, const common::ReportParams& params) {
  return text(number, {shortDate(params.datefrom), shortDate(params.DateUntil)});
}

const bool registered = [] {
  registerPageBuilder(QStringLiteral("print_protocol"),
                      [](Report& report, common::ReportParams& params, qint16&, bool) {
                        report.print_page_header(periodTitle(1108, params), params);
                        QVariant top = 25;
                        qint16 mask = 0;
                        print_protocol_table(report, 20, top, mask, params);
                      });
  registerPageBuilder(QStringLiteral("print_pump_report"),
                      [](Report& report, common::ReportParams& params, qint16&, bool) {
                        report.print_page_header(periodTitle(1117, params), params);
                        QVariant top = 25;
                        print_pump_table(report, 20, top);
                      });
  return true;
}();

}  // namespace

}  // namespace zevaro::report
