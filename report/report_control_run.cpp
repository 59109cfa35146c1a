// The report control's side of its runs: the state its reads answer from
// during a run, the host's writes kept to the run's end, CreateReport, and
// what the run (report_run.h) and the page header (page_header.h) ask of it.
#include <QScopeGuard>
#include <utility>

#include "common/event_codes.h"
#include "common/library_state.h"
#include "common/parameter_text.h"
#include "database/entry_file.h"
#include "database/event_names.h"
#include "database/patient_reads.h"
#include "database/patient_settings.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"
#include "platform/ui/ui_service.h"
#include "report/page_builders.h"
#include "report/page_header.h"
#include "report/report_control.h"
#include "report/report_definition.h"
#include "report/report_run.h"

namespace zevaro::report {

namespace {

// The hourglass pointer while the run works, put back however it ends.
class BusyPointer {
 public:
  BusyPointer() { ui::ui().setBusyPointer(nullptr, true); }
  ~BusyPointer() { ui::ui().setBusyPointer(nullptr, false); }
};

}  // namespace

std::optional<qint32> Report::patientOfReport() const {
  if (running()) return run_.patient;
  if (const auto number = automation::cLng(PatientID_)) return number.value();
  return std::nullopt;
}

qint32 Report::patientNumber() const {
  return patientOfReport().value_or(0);
}

database::EntryFile Report::patientFile() const {
  if (running()) return run_.file;
  return database::EntryFile::named(DatabaseName_);
}

const database::PatientSettings& Report::patientSettings() const {
  return running() ? run_.settings : database::udtPatientSettings();
}

QString Report::eventName(const QVariant& code) const {
  if (running()) return common::GetEvent(code, run_.eventNames);
  return common::GetEvent(code, DatabaseName_);
}

bool Report::refusedDuringRun() {
  if (!running()) return false;
  // The run's own status of the moment: what the run said last before this
  // refusal, not before an earlier one (the run may have said more since).
  if (status_ != QLatin1String("Es wird bereits ein Bericht erstellt.")) statusBeforeRefusal_ = status_;
  setstatus(QStringLiteral("Es wird bereits ein Bericht erstellt."));
  return true;
}

ReportParams Report::currentParams() const {
  ReportParams params;
  params.PatientID = patientNumber();
  params.datefrom = datefrom_;
  params.DateUntil = DateUntil_;
  params.TimeFrom = TimeFrom_;
  params.TimeUntil = TimeUntil_;
  params.Days = Days_;
  params.bgUnit = bgUnit_;
  return params;
}

void Report::pumpEvents() {
  letHostEventsRun();
}

bool Report::hostTurnOfRun() const {
  return running() && runLibrary_ && !runLibrary_->current();
}

bool Report::deferredToRunEnd(const char* property, std::function<void()> write) {
  if (!hostTurnOfRun()) {
    // A run's own writes (of a run the host starts meanwhile) are no host's.
    if (doingHostWrites_ && !running()) writtenWhileDoing_.insert(QByteArray(property));
    return false;
  }
  // The host's last write of a property counts.
  std::erase_if(hostWrites_,
                [property](const HostWrite& kept) { return qstrcmp(kept.property, property) == 0; });
  hostWrites_.push_back({property, std::move(write)});
  return true;
}

void Report::doHostWrites() {
  // A run the host starts in the notice of a kept write does its kept writes
  // inside these: what the host writes until these end (before that run, and
  // kept by it) stays newer than what these keep.
  const bool outer = std::exchange(doingHostWrites_, true);
  if (!outer) writtenWhileDoing_.clear();
  const auto done = qScopeGuard([report = QPointer<Report>(this), outer] {
    if (report) report->doingHostWrites_ = outer;
  });
  for (const HostWrite& kept : std::exchange(hostWrites_, {})) {
    // A value the host wrote in its answer to an earlier kept write's notice
    // is newer than the one kept during the run.
    if (writtenWhileDoing_.contains(QByteArray(kept.property))) continue;
    // A value whose conversion failed was refused to the host where it was
    // written; taken now as it is outside a run, its failure is not raised
    // again here, after the run, nor does it keep the writes after it.
    try {
      kept.write();
    } catch (const automation::AutomationError&) {
    }
  }
}

bool Report::CreateReport() {
  bool done = false;
  // The call is one operation of the report, and the run inside it one that
  // also holds the report's printing surface: a host that destroys either in
  // any of the run's host turns (its events, its notices, the surface's page
  // events, the events it lets run) ends the run there, and a report that
  // went ends the call as well, touching nothing of it.
  automation::runOperation(this, [&] {
    // A second run would reset the document under the first. The text is the
    // control's own: no number of the language component stands for it. It
    // answers the second caller; when the first run ends, its own status
    // takes the place of this one.
    if (refusedDuringRun()) return;
    running_ = true;
    documentEnded_ = false;
    statusBeforeRefusal_.reset();
    {
      // The language, the registry root and the registry values the pages
      // read are those of the run's start, whatever the host writes meanwhile
      // on this or any other control. Held here, not by the control: the
      // host may destroy the control during the run.
      const common::HeldLibraryState heldState;
      // The run's own change notices and signals are the host's turns too: a
      // language or a property the host writes there counts from the run's end.
      const database::HostTurns hostTurns;
      runLibrary_ = &heldState;
      const BusyPointer busy;
      automation::runOperation(this, {vsp_}, [&] {
        done = runReport();
        if (!done) return;
        // The document is ended and saved: the host's orders to it in
        // OutputReady (print it, abandon it) are the host's to give, as after
        // the run. A run the host ended before is never reported ready.
        documentEnded_ = true;
        const database::HostTurn host;
        automation::emitToHost(this, &Report::OutputReady);
      });
      runLibrary_ = nullptr;
    }
    running_ = false;
    // What the host wrote during the run counts from now on.
    doHostWrites();
    if (statusBeforeRefusal_) {
      // Nothing of the run said anything after the last refusal: the status
      // is the one the run had before it.
      if (status_ == QLatin1String("Es wird bereits ein Bericht erstellt.")) setstatus(*statusBeforeRefusal_);
      statusBeforeRefusal_.reset();
    }
  });
  return done;
}

void Report::printMissingPage(const QString& title, const ReportParams& params) {
  // A report type whose page is not available prints its page header, so the
  // page says what it stands for.
  print_page_header(title, params);
}

// What the run asks of the report, answered from its members at the moment
// the run asks.
class Report::RunAnswers final : public RunControl {
 public:
  explicit RunAnswers(Report& report) : report_(report) {}

  printer::Printer& surface() override { return *report_.vsp_; }
  RunState& state() override { return report_.run_; }
  QString databaseName() const override { return report_.DatabaseName_; }
  QVariant patientId() const override { return report_.PatientID_; }
  ReportParams currentParams() const override { return report_.currentParams(); }
  QString reportDefinition() const override { return report_.ReportDef_; }
  qint16 reportType() const override { return report_.ReportType_; }
  QString dateOfPrintFormat() const override { return report_.ShowDateOfPrint_; }
  bool saveReport() const override { return report_.SaveReport_; }
  QString saveFileName() const override { return report_.SaveFileName_; }
  QString status() const override { return report_.status_; }
  void setStatus(const QString& text) override { report_.setstatus(text); }
  bool cancelRequested() const override { return report_.CancelPreview_; }
  void setCancelRequested(bool cancel) override { report_.setCancelPreview(cancel); }
  OleDate firstDay() const override { return report_.datefrom_; }
  void setFirstDay(OleDate day) override { report_.setdatefrom(day); }
  RunState::Limits loadLimits() override {
    report_.load_bg_limits();
    return {report_.bgHyper_, report_.bgHypo_, report_.bgTargetmin_, report_.bgTargetmax_};
  }
  void setReportPatient(qint32 patient) override { report_.ReportPatient.lPatientID = patient; }
  void applyQualityMode() override { report_.SetQualityMode(report_.QualityMode_); }
  QSet<const QObject*> chartsThatFailed() const override { return report_.hiddenChartsThatFailed(); }
  void processEntry(const QString& entry) override { report_.ProcessReport(entry); }
  void resetForEntry() override { report_.reset_for_entry(); }
  void takeListInterval(qint16 reportType) override {
    const QString value = common::ParseParameter(
        QStringLiteral("StatInterval"), reportType == 42 ? report_.ParameterBG_ : report_.ParameterBP_);
    // The entry's own interval, else the host's: never one an earlier
    // list analysis read from its parameter text.
    report_.StatInterval_ = readWholeNumber(value).value_or(report_.hostStatInterval_);
  }
  void buildPage(const PageBuilder& builder, ReportParams& params, qint16& mode, bool flag) override {
    builder(report_, params, mode, flag);
  }
  void printMissingPage(const QString& title, const ReportParams& params) override {
    report_.printMissingPage(title, params);
  }
  void reportProgress(short processed, short total) override {
    const database::HostTurn host;
    automation::emitToHost(&report_, &Report::progress, processed, total);
  }

 private:
  Report& report_;
};

bool Report::runReport() {
  RunAnswers answers(*this);
  return runReportEntries(answers);
}

void Report::ProcessReport(const QString& sRep) {
  // Each write raises its notice: one operation, which a host that destroys
  // the report in a notice ends there.
  automation::runOperation(this, [&] {
    const ReportEntry entry = parseReportEntry(sRep);
    if (entry.type) setReportType(*entry.type);
    if (!entry.hasPeriod()) return;
    setdatefrom(entry.firstDay);
    setDateUntil(entry.lastDay);
    setTimeFrom(entry.timeFrom);
    setTimeUntil(entry.timeUntil);
    setDays(entry.days);
  });
}

void Report::print_text_at_mm(const QVariant& x, const QVariant& y, const QString& text) {
  printTextAtMm(*vsp_, x, y, text);
}

void Report::print_page_header(const QString& title, const ReportParams& params) {
  database::db_GetPatient(patientFile().path, ReportPatient);
  const PageHeaderFrame frame = printPageHeader(*vsp_, ReportPatient, title, params);
  iPageWidth = frame.pageWidth;
  iPageHeight = frame.pageHeight;
  markPageRule(frame.tableTop);
  automation::errorState().clear();
  resetPageMargins(*vsp_);
  automation::errorState().clear();
}

void Report::DrawHeader(const QString& sTitle, short iPaperFormat) {
  // One operation of the report on its surface: a host that destroys the
  // report (or the surface) while the new document or the header's table
  // lets window messages run ends the header there.
  automation::runOperation(this, {vsp_}, [&] {
    // The header's document would replace the run's under it, as a second
    // run would: refused alike, and the run's own status follows it.
    if (refusedDuringRun()) return;
    ReportParams params;
    params.PatientID = automation::cInt(PatientID_).valueOr(0);
    params.datefrom = datefrom_;
    params.DateUntil = DateUntil_;
    params.TimeFrom = TimeFrom_;
    params.TimeUntil = TimeUntil_;
    params.Days = Days_;
    printHeaderDocument(*vsp_, DatabaseName_, sTitle, iPaperFormat,
                        [&] { print_page_header(sTitle, params); });
  });
}

}  // namespace zevaro::report
