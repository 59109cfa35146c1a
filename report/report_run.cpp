// CreateReport's run over the entries of the report definition. The run asks
// the control it runs for what it needs (RunControl) and never reaches into it.
#include "report/report_run.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <utility>

#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "database/connection.h"
#include "database/data_range.h"
#include "database/entry_file.h"
#include "database/patient_reads.h"
#include "database/patient_settings.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/jet/jet_errors.h"
#include "platform/printer/page_units.h"
#include "platform/printer/printer.h"
#include "platform/ui/ui_service.h"
#include "report/page_builders.h"
#include "report/page_header.h"
#include "report/report_definition.h"
#include "report/report_types.h"

namespace zevaro::report {

namespace {

using common::ReportParams;
using printer::Printer;

constexpr qint32 kOrientation = 9;
constexpr qint32 kPaperSize = 13;
constexpr qint32 kStartDoc = 65;
constexpr qint32 kNewPage = 68;
constexpr qint32 kAction = 72;
constexpr qint32 kPageCount = 90;
constexpr qint32 kFooter = 95;
constexpr qint32 kSaveDoc = 123;
constexpr qint32 kAbortCaption = 148;
constexpr qint32 kAbortTexts[] = {149, 150, 151};
constexpr qint32 kAbortWindow = 152;
constexpr qint32 kStartTag = 189;
constexpr qint32 kEndTag = 190;

class Surface {
 public:
  explicit Surface(Printer& vsp) : vsp_(vsp) {}
  void set(qint32 id, const QVariant& value) {
    automation::setById(&vsp_, Printer::dispatchTable(), id, value);
  }
  QVariant get(qint32 id) { return automation::getById(&vsp_, Printer::dispatchTable(), id).value(); }
  void call(qint32 id, const QVariantList& args = {}) {
    automation::callById(&vsp_, Printer::dispatchTable(), id, args);
  }
  automation::CallResult callResult(qint32 id, const QVariantList& args = {}) {
    return automation::callById(&vsp_, Printer::dispatchTable(), id, args);
  }

 private:
  Printer& vsp_;
};

// The text of a title or caption: none when the language component lacks it.
std::optional<QString> titleText(const ReportTitle& title) {
  switch (title.kind) {
    case ReportTitle::Kind::None:
      return std::nullopt;
    case ReportTitle::Kind::Fixed:
      return QString::fromUtf8(title.text);
    case ReportTitle::Kind::Language:
      return common::loadres(title.number);
    case ReportTitle::Kind::LanguageWithInsert: {
      const auto insert = common::loadres(title.insert);
      if (!insert) return std::nullopt;
      return common::loadres(title.number, {*insert});
    }
  }
  return std::nullopt;
}

}  // namespace

QString invalidPatientText(const QVariant& value) {
  return QStringLiteral("Ungültige Patientennummer: ") + value.toString();
}

QString languageMissingText() {
  return QStringLiteral("Sprachdatei nicht gefunden");
}

QString entryDayNotOfCalendarText(qint32 number, const QString& entry) {
  return QStringLiteral("Eintrag %1 der Berichtsdefinition nennt einen Tag, den es nicht gibt: ")
             .arg(number) +
         entry;
}

QString unreadableDatabaseText(const QString& path, const QString& reason) {
  QString text = QStringLiteral("Die Datenbank kann nicht geöffnet werden: ") +
                 (path.isEmpty() ? QStringLiteral("keine Datei angegeben") : path);
  if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + QLatin1Char(')');
  return text;
}

std::optional<QString> openPatientFile(const QString& path, database::EngineSlot& engine,
                                       database::DatabaseSlot& database) {
  automation::errorState().clear();
  if (database::db_init(engine, database, path, true, false) == 0) return std::nullopt;
  const QString text = unreadableDatabaseText(path, automation::errorState().description());
  automation::errorState().clear();
  return text;
}

QString unreadableDataText(const QString& path, const QString& section, const QString& tables,
                           const QString& reason) {
  QString text = QStringLiteral("Die Daten können nicht gelesen werden: ") + path;
  if (!section.isEmpty()) text += QStringLiteral(", Abschnitt ") + section;
  if (!tables.isEmpty()) text += QStringLiteral(", Tabelle ") + tables;
  if (!reason.isEmpty()) text += QStringLiteral(" (") + reason + QLatin1Char(')');
  return text;
}

printer::PageState entryPageState(int paperSize) {
  printer::PageState state;
  state.paperSize = paperSize;
  state.marginLeft = state.marginTop = state.marginRight = state.marginBottom =
      20 * printer::kTwipsPerMillimetre;
  return state;
}

namespace {

// The elements of a report definition: as split_text cuts them, except that
// an empty entry between two "|" is kept as an empty element instead of ending
// the split, so the entries after it are read one by one.
QStringList reportElements(const QString& definition) {
  QStringList elements = split_text(definition, QStringLiteral("|"), -1, 0);
  if (elements.last().contains(QLatin1Char('|'))) {
    const QString rest = elements.takeLast();
    elements.append(rest.split(QLatin1Char('|')));
  }
  return elements;
}

// An event argument of 16 bits: larger counts stay at the largest value.
short eventCount(qint64 value) {
  return short(std::clamp<qint64>(value, -32768, 32767));
}

// The footer of an entry's pages: the file, the date of print, the title and
// the page count.
QString footerText(Surface& vsp, const QString& path, const QString& title, bool removeAmpersands,
                   const QString& dateOfPrint) {
  const auto pageCount = automation::cInt(vsp.get(kPageCount)).valueOr(0);
  const auto text =
      common::loadres(1050, {databaseFileName(path) + dateOfPrint, title, QString::number(pageCount)});
  if (!text) return {};
  QString footer = *text;
  if (removeAmpersands) common::replace(footer, QStringLiteral("&"), QString());
  return footer;
}

}  // namespace

void letHostEventsRun() {
  // The host's code opens files with the passwords it names, not the run's.
  const database::HostTurn host;
  ui::letEventsRun();
}

bool runReportEntries(RunControl& control) {
  Printer* const printing = &control.surface();
  RunState& run = control.state();
  Surface vsp(*printing);
  control.setCancelRequested(false);
  // A run that cannot read its patient fails as a whole: an empty document
  // must not pass for the patient's report. Nothing of an earlier document
  // stays either.
  const auto refuse = [&](const QString& why) {
    vsp.set(kAction, Printer::kActionAbandon);
    automation::errorState().clear();
    control.setStatus(why);
    return false;
  };
  // The run reads the file named now, with the password of now, and the
  // patient of now, to its end: every page, statistics block and hidden chart
  // takes them from the run (patientFile, patientNumber). A name, password or
  // patient the host writes during the run (in an event the run lets
  // through) counts from the next run. The host's own code in those events
  // opens files with the passwords it names (database::HostTurn).
  run.file = database::EntryFile::named(control.databaseName());
  run.entry = control.currentParams();
  const database::HeldFile held(run.file);
  const QVariant patientId = control.patientId();
  const auto number = automation::cLng(patientId);
  if (!number) return refuse(invalidPatientText(patientId));
  // Every heading, caption and label is a text of the language component:
  // without one (the pack named last, by this control or another, is not
  // installed) the report would print without them.
  if (!common::library().objLanguage) return refuse(languageMissingText());
  run.patient = number.value();
  const QString file = run.file.path;
  const qint32 patient = run.patient;
  automation::errorState().clear();
  // The run reads through connections of its own: the library-wide slots
  // are opened, closed and moved by every chart the host redraws in the
  // events the run lets through.
  database::EngineSlot engine;
  database::DatabaseSlot database;
  database::RecordsetSlot noRows;
  const auto closeFile = qScopeGuard([&] {
    if (database) database::db_cleanup(engine, database, noRows);
  });
  // A file that does not open (none named, missing, a wrong password, no
  // database) gives no report: pages without its data would pass for it.
  if (const auto failure = openPatientFile(file, engine, database)) return refuse(*failure);
  // Every read of the patient's file from here on must succeed: an open that
  // fails (the file moved away or its share lost during the run), a query
  // that is refused or ends at a damaged page would print as fewer figures
  // (none, or the rows before the damage) and pass for the patient's report.
  // The engine records each failed read of the file, and the hidden charts
  // say whether they read all they last drew (a chart that says so since the
  // last look drew for this run); the run looks after every step and fails as
  // a whole, naming what could not be read.
  const quint64 readFailuresAtStart = jet::readFailuresOf(file).count;
  QSet<const QObject*> chartsFailed = control.chartsThatFailed();
  const auto readFailed = [&](const QString& section) -> std::optional<QString> {
    // The failed reads of the host's own controls in the events the run lets
    // through are theirs, not the run's.
    const jet::ReadFailure failures = jet::readFailuresOf(file);
    if (failures.count - held.hostReadFailures() != readFailuresAtStart)
      return unreadableDataText(file, section, failures.tables, failures.description);
    const QSet<const QObject*> failed = control.chartsThatFailed();
    const bool newly = !(failed - chartsFailed).isEmpty();
    chartsFailed = failed;
    if (newly) return unreadableDataText(file, section, QString(), QString());
    return std::nullopt;
  };
  // A status left by an earlier run is no longer true.
  if (!control.status().isEmpty()) control.setStatus(QString());
  for (const char* table : {"glucose", "pressure", "insulin"}) {
    if (control.firstDay() != 0) break;
    qint32 count = 0;
    OleDate first = 0, last = 0;
    database::db_GetPatientDataRange(database, qint16(std::clamp(patient, -32768, 32767)),
                                     QString::fromLatin1(table), count, first, last);
    control.setFirstDay(first);
    run.entry.datefrom = control.firstDay();
  }
  // The shared settings are read afresh for this patient: nothing of an
  // earlier patient of the same file stays in them. The run keeps its own
  // copy: every limit, target and count it prints comes from that copy,
  // whatever any settings reader of the host writes into the shared ones
  // in the events the run lets through.
  database::udtPatientSettings() = database::PatientSettings{};
  database::db_GetSettings(file, patient, database::udtPatientSettings());
  run.settings = database::udtPatientSettings();
  run.limits = control.loadLimits();
  // The file's own event names, read once from the run's file with the
  // run's password: the names the host's controls keep of the file of the
  // moment are not the run's. A table of names that cannot be read fails
  // the run as any other read of it does.
  run.eventNames.clear();
  database::db_GetCustomEvents(file, run.eventNames, true);
  automation::errorState().clear();
  if (const auto failure = readFailed(QString())) return refuse(*failure);
  database::db_cleanup(engine, database, noRows);
  database.reset();
  engine.reset();
  control.setReportPatient(patient);

  const int abortTextNumbers[] = {901, 1051, 1052};
  for (int i = 0; i < 3; ++i) {
    if (const auto text = common::loadres(abortTextNumbers[i])) vsp.set(kAbortTexts[i], *text);
  }
  if (const auto caption = titleText(abortCaption(control.reportType()))) vsp.set(kAbortCaption, *caption);
  vsp.set(kAbortWindow, true);
  control.applyQualityMode();
  vsp.set(kAction, Printer::kActionAbandon);
  const int paper = vsp.get(kPaperSize).toInt();
  if (paper != printer::kPaperA4 && paper != printer::kPaperLetter) vsp.set(kPaperSize, printer::kPaperA4);
  // A page builder may set the paper size its page needs (the day pages take
  // A4): the run puts back the host's paper size when it ends, so the next
  // run starts from it and not from what this one's last entry left.
  // Put back also when the host ends the run: then only while the surface
  // is there (it goes with the report).
  const int hostPaper = printing->PaperSize();
  const QPointer<Printer> surface(printing);
  const auto restorePaper = qScopeGuard([&surface, hostPaper] {
    if (surface) surface->setPaperSize(hostPaper);
  });
  // Every page of the document gets the same frame: the page rules are drawn
  // at the margins every page header sets. Every entry starts from this page
  // state, the first as any later one.
  run.entryPageState = entryPageState(printing->PaperSize());
  printing->setPageState(run.entryPageState);
  const QStringList elements = reportElements(control.reportDefinition());
  // An entry whose day names none of the calendar (a field written a digit
  // short moves every later one) would print another period than the one
  // written, or, carried over into the years, one of centuries: the run
  // refuses it, naming it.
  for (qsizetype index = 0, number = 0; index < elements.size(); ++index) {
    if (elements[index].isEmpty()) continue;
    ++number;
    if (parseReportEntry(elements[index]).dayNotOfCalendar)
      return refuse(entryDayNotOfCalendarText(qint32(number), elements[index]));
  }
  vsp.call(kStartDoc);
  automation::errorState().clear();

  // A cancel seen between two day pages or by a page itself ends the run: the
  // document is discarded, nothing is saved or reported ready.
  const auto cancelled = [&] {
    if (!control.cancelRequested() && !printing->abortRequested()) return false;
    vsp.set(kAction, Printer::kActionAbandon);
    control.setCancelRequested(false);
    return true;
  };
  const qint64 highest = elements.size() - 1;
  for (qint64 index = 0; index <= highest; ++index) {
    const QString& element = elements[index];
    if (!element.isEmpty()) {
      control.processEntry(element);
      // The entry's own period, else the one the run printed last: never one
      // the host wrote during the run.
      if (parseReportEntry(element).hasPeriod()) {
        const quint8 unit = run.entry.bgUnit;
        run.entry = control.currentParams();
        run.entry.bgUnit = unit;
      }
      ReportParams params = run.entry;
      vsp.set(kFooter, QString());
      QString dateOfPrint = control.dateOfPrintFormat();
      common::replace(
          dateOfPrint, QStringLiteral("%d"),
          automation::oleFormat(automation::toOleDate(QDate::currentDate()), QStringLiteral("Short date")));
      common::replace(
          dateOfPrint, QStringLiteral("%t"),
          automation::oleFormat(automation::toOleTime(QTime::currentTime()), QStringLiteral("Short Time")));
      if (!dateOfPrint.isEmpty()) dateOfPrint = common::loadres(5892, {dateOfPrint}).value_or(QString());

      const ReportTypeRow* row = reportTypeRow(control.reportType());
      if (row) {
        // Every entry, with a page builder or without, starts from the same
        // charts and page state as any other.
        control.resetForEntry();
        vsp.set(kOrientation, row->orientation);
        const std::optional<QString> title = titleText(row->title);
        const auto writeTag = [&] {
          vsp.call(kStartTag, {QStringLiteral("%PDFHeader|1|") + *title});
          vsp.call(kEndTag);
        };
        // The first element starts the document anew, which drops every tag
        // written before: a tag due before that start follows it instead.
        bool started = false, tagDue = false;
        // A footer set while the page before is still empty (an entry
        // without a page builder) would stand on that page too: a footer due
        // before this entry's first page is set once that page has begun,
        // worded as before it (the page count it names).
        std::optional<QString> footerDue;
        for (const char step : std::string_view(row->steps)) {
          if (step == 'F') {
            const QString footer =
                footerText(vsp, run.file.path, title.value_or(QString()), row->type != 10, dateOfPrint);
            if (index > 0 && !started)
              footerDue = footer;
            else
              vsp.set(kFooter, footer);
          } else if (step == 'P') {
            vsp.call(index == 0 ? kStartDoc : kNewPage);
            started = true;
            if (footerDue) vsp.set(kFooter, *std::exchange(footerDue, std::nullopt));
            if (tagDue) writeTag();
          } else if (step == 'T' && title) {
            tagDue = index == 0 && !started;
            if (!tagDue) writeTag();
          }
        }
        if (row->type == 42 || row->type == 43) control.takeListInterval(row->type);
        const PageBuilder builder =
            row->builder ? pageBuilder(QString::fromLatin1(row->builder)) : PageBuilder();
        // Pages that print no header of their own stay without one.
        const bool headed = row->builder && row->type != 35 && row->type != 50 && row->type != 51;
        const auto buildPage = [&](ReportParams& pageParams) {
          qint16 mode = row->mode;
          if (builder)
            control.buildPage(builder, pageParams, mode, row->flag);
          else if (headed)
            control.printMissingPage(title.value_or(QString()), pageParams);
        };
        if (row->type == 10) {
          // One page of day charts for each day of the period, counted in 32
          // bits: a period ending before it begins prints no day.
          const qint64 days = qint64(
              automation::roundHalfEven(std::clamp(run.entry.DateUntil - run.entry.datefrom, -1e7, 1e7)));
          for (qint64 j = 0; j <= days; ++j) {
            params.datefrom = params.DateUntil = run.entry.datefrom + double(j);
            buildPage(params);
            if (const auto failure = readFailed(title.value_or(QString()))) return refuse(*failure);
            if (days > 0 && j < days) {
              // Each day's page starts from the page state its first day found.
              printing->setPageState(run.entryPageState);
              vsp.set(kOrientation, row->orientation);
              vsp.call(kNewPage);
            }
            letHostEventsRun();
            if (cancelled()) return false;
          }
        } else {
          buildPage(params);
          if (const auto failure = readFailed(title.value_or(QString()))) return refuse(*failure);
          if (cancelled()) return false;
        }
      }
    }
    vsp.call(kEndTag);
    automation::errorState().clear();
    short processed = eventCount(index + 1);
    short total = eventCount(highest);
    control.reportProgress(processed, total);
  }

  vsp.set(kAction, Printer::kActionEndDoc);
  const QString saveFileName = control.saveFileName();
  if (control.saveReport() && !saveFileName.isEmpty()) {
    automation::errorState().clear();
    const automation::CallResult saved = vsp.callResult(kSaveDoc, {saveFileName, true});
    if (!saved.ok() || !saved.value().toBool()) {
      // A document that was not saved is not reported ready.
      const QString reason = automation::errorState().description();
      automation::errorState().clear();
      control.setStatus(common::loadres(5894, {reason}).value_or(reason));
      return false;
    }
  }
  automation::errorState().clear();
  return true;
}

}  // namespace zevaro::report
