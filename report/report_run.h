#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "common/parameter_text.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/patient_settings.h"
#include "platform/automation/ole_date.h"
#include "platform/printer/page_document.h"
#include "report/page_builders.h"

namespace zevaro::printer {
class Printer;
}

namespace zevaro::report {

// Status texts of a refused run or write. The texts are the control's own:
// no number of the language component stands for them.
QString invalidPatientText(const QVariant& value);
// A run without a language component (the pack named last is not installed).
QString languageMissingText();
// The status of a run refused for an entry whose day is none of the calendar:
// the entry's number among the definition's entries and its text.
QString entryDayNotOfCalendarText(qint32 number, const QString& entry);
QString unreadableDatabaseText(const QString& path, const QString& reason);
// Opens the patient file at `path` read-only into the slots; when it does not
// open (none named, missing, a wrong password, no database), the status text
// that says so.
std::optional<QString> openPatientFile(const QString& path, database::EngineSlot& engine,
                                       database::DatabaseSlot& database);
// A file that opened but whose data could not all be read: the section of the
// report and the tables, where known, and the engine's reason.
QString unreadableDataText(const QString& path, const QString& section, const QString& tables,
                           const QString& reason);

// What a run reads once at its start and prints from to its end, whatever
// the host writes meanwhile. While the run is in progress the control answers
// the reads of its pages from it.
struct RunState {
  // The file and patient the run reads.
  database::EntryFile file;
  qint32 patient = 0;
  // The patient's settings and the file's own event names.
  database::PatientSettings settings;
  QStringList eventNames;
  // The period and unit of the entry the run prints: its start's, then each
  // entry's own period as the entry names it.
  common::ReportParams entry;
  // The glucose limits taken from the patient's settings at the start.
  struct Limits {
    short hyper = 0;
    QVariant hypo, targetMin, targetMax;
  } limits;
  // The page state each entry of the run starts from.
  printer::PageState entryPageState;
};

// What a run asks of the control it runs for, each at the moment the run
// needs it: the control's values of the moment, its steps between entries
// and the host's events it raises.
class RunControl {
 public:
  virtual ~RunControl() = default;

  // The printing surface the run composes its document on.
  virtual printer::Printer& surface() = 0;
  // Where the run keeps what it read at its start.
  virtual RunState& state() = 0;

  virtual QString databaseName() const = 0;
  virtual QVariant patientId() const = 0;
  // The period, weekdays and unit the control holds now.
  virtual common::ReportParams currentParams() const = 0;
  virtual QString reportDefinition() const = 0;
  virtual qint16 reportType() const = 0;
  virtual QString dateOfPrintFormat() const = 0;
  virtual bool saveReport() const = 0;
  virtual QString saveFileName() const = 0;

  virtual QString status() const = 0;
  virtual void setStatus(const QString& text) = 0;
  virtual bool cancelRequested() const = 0;
  virtual void setCancelRequested(bool cancel) = 0;
  // The first day of the period, and its write (with the write's notice).
  virtual automation::OleDate firstDay() const = 0;
  virtual void setFirstDay(automation::OleDate day) = 0;

  // Reads the patient's glucose limits into the control and gives them.
  virtual RunState::Limits loadLimits() = 0;
  // The patient the page headers name.
  virtual void setReportPatient(qint32 patient) = 0;
  // Sets the surface's quality presets of the control's quality mode.
  virtual void applyQualityMode() = 0;
  // The hidden charts that could not read all they last drew.
  virtual QSet<const QObject*> chartsThatFailed() const = 0;

  // Takes one entry of the definition (its report type and period).
  virtual void processEntry(const QString& entry) = 0;
  // Before each entry: the hidden charts and the page state made anew.
  virtual void resetForEntry() = 0;
  // The interval of a list analysis entry (report type 42 or 43).
  virtual void takeListInterval(qint16 reportType) = 0;
  // Prints one page of an entry with its builder, or the page header of a
  // page that is not available.
  virtual void buildPage(const PageBuilder& builder, common::ReportParams& params, qint16& mode,
                         bool flag) = 0;
  virtual void printMissingPage(const QString& title, const common::ReportParams& params) = 0;
  // Raises the progress event: the host's turn.
  virtual void reportProgress(short processed, short total) = 0;
};

// The page state every entry of a run starts from: the printing surface's
// own settings with page margins of 20 mm all round, on the given paper.
printer::PageState entryPageState(int paperSize);

// The run of CreateReport over the entries of the control's report
// definition: reads the patient file, composes the document on the surface
// and ends and saves it. False when the run was refused, cancelled or failed
// (the status says why, where there is something to say); the document is
// then abandoned.
bool runReportEntries(RunControl& control);

// Lets pending window messages run during a run or a page's print: host
// code, whose own code opens files with the passwords it names.
void letHostEventsRun();

}  // namespace zevaro::report
