// The doctor visits of one day on the day page: a heading and a table of
// time, kind of doctor and remark.
#include "database/connection.h"
#include "database/patient_reads.h"
#include "database/sql_diary.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/chart_pages/visit_counts.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

namespace {

const QString kFormat = QStringLiteral("19mm|60mm|90mm");

// The table lines of the day's visits (time, kind of doctor, remark); none
// when the day has no visit or they cannot be read.
QStringList visitLines(Report& report, const ReportParams& params) {
  database::PatientRecord patient;
  const qint16 gender = database::db_GetPatient(report.patientFile().path, patient) == 0 ? patient.gender : 0;
  database::EngineSlot engine;
  database::DatabaseSlot database;
  database::RecordsetSlot rows;
  QStringList lines;
  const auto cleanup = [&] {
    database::db_cleanup(engine, database, rows);
    automation::errorState().clear();
  };
  if (database::db_init(engine, database, report.patientFile().path, true, false) != 0) {
    cleanup();
    return lines;
  }
  database::db_OpenRecordset(database, rows,
                             database::SQL_Doctor(0, params.DateUntil, params.DateUntil, 0, QString()), 2);
  if (!rows || automation::errorState().number() != 0 || rows->isEOF()) {
    cleanup();
    return lines;
  }
  printer::Printer& vsp = report.vsp();
  while (!rows->isEOF()) {
    const QString time = automation::oleFormat(rows->Fields("vtime"), QStringLiteral("Short Time"));
    const qint64 type = rows->Fields("typ").toLongLong();
    lines.append(time + QLatin1Char('|') + doctorTypeName(type, gender) + QLatin1Char('|') +
                 cellText(vsp, rows->Fields("mmemo").toString()));
    if (!rows->MoveNext()) break;
  }
  cleanup();
  return lines;
}

// The heading above the table, millimetres.
constexpr double kHeading = 7;

}  // namespace

double doctor_block_height(Report& report, const ReportParams& params) {
  const QStringList lines = visitLines(report, params);
  if (lines.isEmpty()) return 0;
  printer::Printer& vsp = report.vsp();
  const printer::PageState state = vsp.pageState();
  setArial(vsp, 9, false);
  const QString rows = vsp.TableSep().mid(1, 1);
  const double table = vsp.tableBodyHeight(kFormat, text(1058) + rows + lines.join(rows));
  vsp.setPageState(state);
  return kHeading + table / kTwipsPerMm;
}

void print_doctor_block(Report& report, double& x, double& y, const ReportParams& params) {
  // Read every visit first: the heading says whether there is one or several.
  const QStringList lines = visitLines(report, params);
  if (lines.isEmpty()) return;
  printer::Printer& vsp = report.vsp();

  // The heading stays with the table's heading row and first visit: when the
  // three would not fit above the foot of the page, they begin the next page
  // (a first visit taller than a page goes on from the heading).
  const QString& format = kFormat;
  const QString header = text(1058);
  setArial(vsp, 9, false);
  const double foot = vsp.PageHeight() - vsp.marginBottom();
  const double below =
      std::min(vsp.tableBodyHeight(format, header + vsp.TableSep().mid(1, 1) + lines.first()),
               foot - vsp.marginTop() - kHeading * kTwipsPerMm);
  if ((y + kHeading) * kTwipsPerMm + below > foot && y * kTwipsPerMm > vsp.marginTop()) {
    vsp.NewPage();
    y = vsp.marginTop() / kTwipsPerMm;
  }
  setArial(vsp, 10, true);
  if (const auto heading = common::loadres(lines.size() > 1 ? 1057 : 1056)) {
    vsp.setCurrentX(mmText(x));
    vsp.setCurrentY(mmText(y));
    vsp.setText(*heading);
  }
  setArial(vsp, 9, false);
  x += 5;
  y += kHeading;
  vsp.setCurrentY(mmText(y));
  vsp.StartTable();
  vsp.AddTable(format, header, QString(), 0xC0C0C0);
  int row = 1;
  for (const QString& line : lines) {
    vsp.AddTable(format, header, line, 0xC0C0C0, 0xFFFFFF, true);
    for (int column = 1; column <= 3; ++column) {
      vsp.setTableCell(19, row, column, 0);
      vsp.setTableCell(25, row, column, false);
    }
    vsp.setTableCell(8, row, true);
    ++row;
  }
  vsp.EndTable();
}

}  // namespace zevaro::report::pages
