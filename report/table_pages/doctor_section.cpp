// The doctor-visit page: one row per visit of the entry's period.
#include "common/language_text.h"
#include "database/connection.h"
#include "database/sql_diary.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"
#include "report/table_pages/record_sections.h"

namespace zevaro::report::record_sections {

namespace {

using pages::setArial;
const QString kFormat = QStringLiteral("<20mm|^15mm|40mm|80mm|^15mm;");
constexpr quint32 kHeadingShade = 0xE0E0E0;

}  // namespace

QString cellText(const QString& stored, const QString& separators) {
  QString out = stored;
  for (const QChar separator : separators) out.replace(separator, QLatin1Char(','));
  return out;
}

QString doctorTypeText(qint16 typ, qint16 gender) {
  const int number = typ == 5 ? (gender != 0 ? 6051 : 6055) : 6046 + typ;
  return common::loadres(number).value_or(QString());
}

void print_doctor(Report& report, common::ReportParams& params, qint16 typeFilter) {
  printer::Printer& vsp = report.vsp();
  const auto insert = common::loadres(3091);
  const QString title = insert ? common::loadres(3090, {*insert}).value_or(QString()) : QString();
  report.print_page_header(title, params);
  vsp.setText(QStringLiteral("\r\n\r\n\r\n"));

  // The column headings, in bold, stand again above the visits on every page
  // the visits run onto.
  vsp.setTableBorder(7);
  setArial(vsp, 9, true);
  vsp.StartTable();
  if (const auto headings = common::loadres(5893)) vsp.AddTable(kFormat, *headings, QString(), kHeadingShade);
  vsp.setTableCell(25, 0, true);
  vsp.EndTable();
  setArial(vsp, 9, false);

  database::PatientRecord patient;
  // An unreadable record counts as gender 0.
  if (database::db_GetPatient(report.patientFile().path, patient) != 0) patient.gender = 0;

  // A connection of the page's own: the host may redraw its charts in the
  // events that each visit lets run.
  database::OwnConnection connection(report.patientFile().path);
  database::RecordsetSlot& rs = connection.recordset();
  connection.open(database::SQL_Doctor(0, params.datefrom, params.DateUntil, 0, QString::number(typeFilter)));
  const QString separators = vsp.TableSep();
  while (rs && rs->isOpen() && !rs->isEOF()) {
    const QString date = automation::oleFormat(rs->Fields("vdate"), QStringLiteral("Short date"));
    const QString time = automation::oleFormat(rs->Fields("vtime"), QStringLiteral("Short Time"));
    const qint16 typ = automation::cInt(rs->Fields("typ")).valueOr(0);
    const QVariant memo = rs->Fields("mmemo");
    const QString remark = memo.isNull() ? QString() : cellText(memo.toString(), separators);
    const bool ok = rs->Fields("bIsOk").toBool();
    const QString mark = ok ? common::loadres(4774).value_or(QString()) : QString();
    vsp.AddTable(
        kFormat, QString(),
        date + u'|' + time + u'|' + doctorTypeText(typ, patient.gender) + u'|' + remark + u'|' + mark,
        QVariant(), QVariant(), true);
    if (!rs->MoveNext()) break;
  }
}

}  // namespace zevaro::report::record_sections
