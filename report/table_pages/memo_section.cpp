// The memo page: every memo of the patient, a heading row with its day and
// time and the memo text over the full width.
#include "common/language_text.h"
#include "database/connection.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"
#include "report/table_pages/record_sections.h"

namespace zevaro::report::record_sections {

namespace {

// The formats end without a row separator: they are read with the memo
// separators in force. Columns by "|", rows by a line feed: a ";" in a memo stays in its row and a
// line feed starts the next one.
const QString kMemoSeparators = QStringLiteral("|\n");
const QString kUsualSeparators = QStringLiteral("|;");

// Put back however the section ends: also when the host ends the run while
// the section prints, then only while the surface is there.
class MemoSeparators {
 public:
  explicit MemoSeparators(printer::Printer& vsp) : vsp_(&vsp) { vsp.setTableSep(kMemoSeparators); }
  ~MemoSeparators() {
    if (vsp_) vsp_->setTableSep(kUsualSeparators);
  }
  MemoSeparators(const MemoSeparators&) = delete;
  MemoSeparators& operator=(const MemoSeparators&) = delete;

 private:
  QPointer<printer::Printer> vsp_;
};

// The memo's lines, each line break a row separator, a "|" made ",".
QString memoBody(const QString& stored) {
  QString text = stored;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return cellText(text, QStringLiteral("|"));
}

}  // namespace

void print_memos(Report& report, common::ReportParams& params) {
  printer::Printer& vsp = report.vsp();
  database::PatientRecord patient;
  if (database::db_GetPatient(report.patientFile().path, patient) != 0) patient = database::PatientRecord{};
  vsp.setTextAlign(0);
  report.print_page_header(common::loadres(3400, {patient.name, patient.firstname}).value_or(QString()),
                           params);
  vsp.setText(QStringLiteral("\r\n\r\n\r\n"));

  MemoSeparators separators(vsp);
  // A connection of the page's own: the host may redraw its charts in the
  // events that each memo lets run.
  database::OwnConnection connection(report.patientFile().path);
  database::RecordsetSlot& rs = connection.recordset();
  connection.open(QStringLiteral("select * FROM memos order by vdate ") +
                  (report.SortOrder() == 0 ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
  while (rs && rs->isOpen() && !rs->isEOF()) {
    vsp.setTableBorder(7);
    const auto heading =
        common::loadres(3423, {automation::oleFormat(rs->Fields("vdate"), QStringLiteral("Short Date")),
                               automation::oleFormat(rs->Fields("vtime"), QStringLiteral("Short Time"))});
    vsp.setFontname(QStringLiteral("arial"));
    vsp.setFontsize(9);
    vsp.setFontBold(true);
    vsp.setFontItalic(false);
    if (heading) {
      // The memo's date heads its text: on the page of its first line and
      // again on each page the text runs onto.
      vsp.HoldTableAsHeading();
      vsp.AddTable(QStringLiteral("<_50mm|_50mm|70mm"), cellText(*heading, kMemoSeparators), QString(),
                   0xE0E0E0);
    }
    vsp.setFontsize(8);
    vsp.setFontBold(false);
    vsp.setTableBorder(0);
    const QVariant memo = rs->Fields("mmemo");
    vsp.AddTable(QStringLiteral("<_170mm"), QStringLiteral(" "),
                 memo.isNull() ? QString() : memoBody(memo.toString()), QVariant(), QVariant(), false);
    vsp.AddTable(QStringLiteral("<_170mm"), QStringLiteral("\r\n\r\n"), QString());
    if (!rs->MoveNext()) break;
  }
}

}  // namespace zevaro::report::record_sections
