// The window of the quick print program: start-up, automatic run and dialog.
#include "quickprint/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryFile>
#include <cstdio>

#include "common/installation_config.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/parameter_text.h"
#include "common/registry_access.h"
#include "common/trace_log.h"
#include "database/connection.h"
#include "database/patient_reads.h"
#include "database/patient_settings.h"
#include "database/reader_session.h"
#include "database/sql_diary.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/ini/profile_file.h"
#include "platform/jet/jet_errors.h"
#include "platform/printer/page_document.h"
#include "platform/printer/printer.h"
#include "platform/ui/ui_service.h"
#include "report/report_control.h"
#include "report/report_types.h"

namespace zevaro::quickprint {

namespace {

// The result of a print whose report was destroyed during its run.
QString reportClosedDuringRun() {
  return QStringLiteral("Bericht nicht erstellt: Bericht während der Erstellung geschlossen");
}

constexpr int kTwipsPerPixel = 15;
// The exit code of a run whose result file could not be written.
constexpr int kExitResultFileNotWritten = 2;
// The status of a run whose outcome the result file could not take.
const QString kResultNotWritten = QStringLiteral("Ergebnisdatei nicht geschrieben");

QRect twips(int left, int top, int width, int height) {
  return QRect(left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel);
}

void trace(const QString& text) {
  common::WriteTrace(text);
}

// A true/false value of a report file: a number (0 false) or the words.
std::optional<bool> truthValue(const QString& text) {
  const auto value = automation::cBool(QVariant(text.trimmed()));
  if (!value) return std::nullopt;
  return value.value();
}

// The user's display settings, applied to the report control.
void applyDisplaySettings(report::Report& report) {
  const QString key = userSettingsKey();
  const auto read = [&](const char* name, const QVariant& defaultValue) {
    QVariant value = defaultValue;
    QVariant found = QString();
    common::RegReadValue(common::HKEY_LOCAL_MACHINE, key, QString::fromLatin1(name), found);
    common::RegReadValue(common::HKEY_CURRENT_USER, key, QString::fromLatin1(name), found);
    if (!found.toString().isEmpty()) value = found;
    return value;
  };
  const auto number = [&](const char* name, const QVariant& defaultValue, const char* property) {
    const QVariant value = read(name, defaultValue);
    if (!value.isValid() || value.toString().isEmpty()) return;
    const auto converted = automation::cLng(value);
    if (converted) report.setProperty(property, QVariant::fromValue(converted.value()));
  };
  const auto flag = [&](const char* name, const QVariant& defaultValue, const char* property) {
    const QVariant value = read(name, defaultValue);
    if (!value.isValid() || value.toString().isEmpty()) return;
    if (const auto converted = truthValue(value.toString())) report.setProperty(property, *converted);
  };
  number("bGUnit", QVariant(), "bgUnit");
  flag("bGAutoScale", QVariant(), "bgAutoScale");
  flag("BPShowTargetArea", true, "bpShowTargetArea");
  flag("BGShowTargetArea", true, "bgShowTargetArea");
  number("bGScaleMax", 250, "bgscalemax");
  number("BPScaleMax", 200, "bpScaleMax");
  number("colorBGHypo", 16776960, "colorBGHypo");
  number("colorBGHyper", 255, "colorBGHyper");
  number("colorInsulin1", 65280, "colorInsulin1");
  number("colorInsulin2", 16777215, "colorInsulin2");
  number("colorInsulinRapid", 16711935, "colorInsulinRapid");
  number("colorIntakes", 16711680, "colorIntakes");
  number("colorBPSys", 16744448, "colorBPSys");
  number("colorBPDia", 255, "colorBPDia");
  number("colorPulse", 65280, "colorPulse");
  number("colorChol", 8421631, "colorChol");
  number("colorCarbs", 16711680, "colorCarbs");
  number("colorFat", 16711935, "colorFat");
  number("colorProtein", 8454143, "colorProtein");
  number("colorWeight", 65535, "colorLine");
  number("colorBGTargetArea", 8421504, "colorBGTarget");
  const QString printer = read("Printer", QString()).toString().trimmed();
  if (!printer.isEmpty()) report.setDevice(printer);
}

}  // namespace

MainWindow::MainWindow(QuickPrintRequest request, QWidget* parent)
    : QWidget(parent), request_(std::move(request)) {
  setWindowTitle(QStringLiteral("ZEVARO PRO - Schnelldruckmodul"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
  setFixedSize(3705 / kTwipsPerPixel, 3000 / kTwipsPerPixel);
  Label1 = new QLabel(QStringLiteral("Patient"), this);
  Label1->setGeometry(twips(120, 240, 615, 255));
  cbPatlist = new QComboBox(this);
  cbPatlist->setGeometry(twips(120, 480, 3495, 315));
  Label2 = new QLabel(QStringLiteral("Bericht"), this);
  Label2->setGeometry(twips(120, 1080, 615, 255));
  cbReports = new QComboBox(this);
  cbReports->setGeometry(twips(120, 1440, 3495, 315));
  cmdCancel = new QPushButton(QStringLiteral("&Abbruch"), this);
  cmdCancel->setGeometry(twips(120, 2160, 1455, 375));
  cmdPrint = new QPushButton(QStringLiteral("&Drucken..."), this);
  cmdPrint->setGeometry(twips(2160, 2160, 1455, 375));
  Status = new QLabel(this);
  Status->setGeometry(twips(480, 2640, 1335, 255));
  Frame1 = new QFrame(this);
  Frame1->setFrameShape(QFrame::Box);
  Frame1->setGeometry(twips(120, 0, 3495, 1935));
  auto* wait = new QLabel(QStringLiteral("Bitte warten..."), Frame1);
  wait->setGeometry(twips(840, 360, 1695, 375));
  lblStat = new QLabel(Frame1);
  lblStat->setWordWrap(true);
  lblStat->setGeometry(twips(240, 840, 3135, 975));
  report_ = new report::Report(Frame1);
  report_->setGeometry(twips(2040, 1320, 495, 495));
  report_->hide();
  connect(cmdCancel, &QPushButton::clicked, this, [this] { close(); });
  connect(cmdPrint, &QPushButton::clicked, this, &MainWindow::printChosen);
}

MainWindow::~MainWindow() = default;

QString MainWindow::statusText() const {
  return Status->text();
}

void MainWindow::setStatusText(const QString& text) {
  if (Status->text() == text) return;
  Status->setText(text);
  trace(QStringLiteral("STATUS|") + text);
  emit statusChanged(text);
}

QString MainWindow::missingReportText() const {
  return QStringLiteral("Berichtsdatei \"") + request_.reportDescription +
         QStringLiteral("\" kann nicht gefunden werden");
}

int MainWindow::finish(const QString& status) {
  // An automatic run leaves its outcome in the result file. When that file
  // cannot be written the caller would find nothing, or an old file: the
  // outcome goes to standard error and the run fails.
  trace(QStringLiteral("Status=") + status);
  // An earlier run's status, patient or figures that could not be removed
  // would stand in the file as this run's outcome: the file says it was not
  // written, if it can, and the run fails as below.
  if (!resultCleared_) WriteStatus(resultFile_, kResultNotWritten);
  if (!resultCleared_ || !WriteStatus(resultFile_, status)) {
    const QString message = QStringLiteral("Ergebnisdatei kann nicht geschrieben werden: ") + resultFile_ +
                            QStringLiteral(" (Status: ") + status + QStringLiteral(")");
    trace(message);
    std::fputs(qPrintable(message + QLatin1Char('\n')), stderr);
    return kExitResultFileNotWritten;
  }
  return status == QStringLiteral("OK") ? 0 : 1;
}

std::optional<int> MainWindow::start() {
  const bool automatic = isAutomatic(request_);
  // Nothing an earlier run wrote stays in the result file (its status, the
  // report action's patient, figures and status line), whatever this run's
  // action and however it ends; the rest of what the caller keeps there stays
  // as it is.
  resultFile_ =
      request_.resultFile.isEmpty() ? stateFolder() + QStringLiteral("result.txt") : request_.resultFile;
  if (!request_.log.isEmpty()) {
    common::library().bTraceOn = true;
    common::WriteTrace(QStringLiteral("init"));
  }
  // A result file that is no text of keys (the patient file, by a slip) is
  // left as it is: the run says so on standard error and does nothing.
  const std::optional<QString> refused = refusedResultFile(resultFile_);
  if (refused) {
    trace(*refused);
    std::fputs(qPrintable(*refused + QLatin1Char('\n')), stderr);
    if (automatic) return kExitResultFileNotWritten;
  }
  QDir().mkpath(QFileInfo(resultFile_).absolutePath());
  if (!refused)
    resultCleared_ = ClearResult(
        resultFile_, {QStringLiteral("STATUS"), QStringLiteral("PATIENT"), QStringLiteral("DATA")}, true);
  // An unattended run never waits and never takes a switch it cannot read
  // as not given: it fails with the first one.
  if (automatic && !request_.unreadable.isEmpty())
    return finish(unreadableSwitchText(request_.unreadable.first()));
  common::library().sRegRoot = registryRoot();

  QString language = request_.languageDll;
  if (language.isEmpty()) {
    QVariant value = QString();
    common::RegReadValue(common::HKEY_LOCAL_MACHINE, registryRoot(), QStringLiteral("LanguageDLL"), value);
    common::RegReadValue(common::HKEY_CURRENT_USER, registryRoot(), QStringLiteral("LanguageDLL"), value);
    language = value.toString().trimmed();
  }
  trace(QStringLiteral("Languagedll=") + language);
  language_ = language;
  if (!language.isEmpty()) common::createLanguageComponent(language);
  if (language.isEmpty() || !common::library().objLanguage) {
    const QString text =
        QStringLiteral("Language file could not be found !\nPlease install ZEVARO5 PRO again !");
    trace(language.isEmpty() ? QStringLiteral("Languagedll not found")
                             : QStringLiteral("Languagedll not registered"));
    if (automatic) return finish(QStringLiteral("Sprachdatei nicht gefunden"));
    QApplication::beep();
    show();
    QMessageBox::critical(this, windowTitle(), text);
    return std::nullopt;
  }
  if (automatic) setFixedHeight(2370 / kTwipsPerPixel);  // the waiting panel only
  show();
  setStatusText(QStringLiteral("Bitte warten"));

  if (request_.noConfig.isEmpty()) {
    trace(QStringLiteral("Read Config"));
    config_ = ReadConfiguration();
    configured_ = true;
    if (!FileExists(config_.indexDatabase)) {
      setStatusText(QStringLiteral("Indexdatei nicht gefunden !"));
      if (automatic) return finish(QStringLiteral("Indexdatei nicht gefunden !"));
      return 1;
    }
    if (report_) applyDisplaySettings(*report_);
    reportFolder_ = ReadReportFolder(config_);
  } else {
    reportFolder_ = QDir::currentPath() + QLatin1Char('/');
  }
  trace(QStringLiteral("db=") + request_.databaseFile + QStringLiteral(" from=") +
        QString::number(request_.fromDate) + QStringLiteral(" until=") + QString::number(request_.untilDate) +
        QStringLiteral(" pdf=") + request_.pdfFile);
  if (request_.reportFile.isEmpty())
    request_.reportFile = FindReportFile(reportFolder_, request_.reportDescription);
  trace(QStringLiteral("report=") + request_.reportDescription + QStringLiteral(" reportfile=") +
        request_.reportFile + QStringLiteral(" file=") + resultFile_);
  request_.indexDatabase =
      (configured_ ? config_.patientDataFolder : QString()) + QStringLiteral("index.mdb");
  if (automatic) return automaticRun();
  dialogMode();
  return std::nullopt;
}

QString MainWindow::patientDatabase(const QString& id, const QString& name, const QString& firstName,
                                    OleDate birthDate) {
  bool opened = false;
  const QList<IndexPatient> index = ReadIndex(request_.indexDatabase, &opened);
  if (!opened) {
    // An index that cannot be read says nothing of the patient: the caller
    // hears of the index, not of a patient that is not there.
    lookupFailure_ = QStringLiteral("Patientenindex kann nicht gelesen werden: ") + request_.indexDatabase;
    setStatusText(lookupFailure_);
    return {};
  }
  const QList<IndexPatient> found = MatchPatients(index, id, name, firstName, birthDate);
  if (found.size() > 1) setStatusText(QStringLiteral("Patient nicht eindeutig !"));
  if (found.size() != 1) return {};
  return PatientDatabaseFile(configured_ ? config_.patientDataFolder : QString(), found.first().id);
}

std::optional<int> MainWindow::automaticRun() {
  const QString database =
      !request_.databaseFile.isEmpty()
          ? request_.databaseFile
          : patientDatabase(request_.patientId, request_.name, request_.firstName, request_.birthDate);
  if (database.isEmpty() && !lookupFailure_.isEmpty()) return finish(lookupFailure_);
  if (database.isEmpty()) {
    setStatusText(QStringLiteral("Kein Patient gefunden"));
    trace(QStringLiteral("No patient"));
    return finish(QStringLiteral("Kein Patient vorhanden"));
  }
  const QString action = request_.action.toUpper();
  if (action != QStringLiteral("PRINT") && !action.isEmpty() && action != QStringLiteral("REPORT")) {
    trace(QStringLiteral("unknown action ") + request_.action);
    return 1;  // nothing is run, no result file
  }
  if (request_.reportFile.isEmpty() || !QFileInfo(request_.reportFile).isFile()) {
    if (action != QStringLiteral("REPORT")) trace(QStringLiteral("No report"));
    setStatusText(missingReportText());
    return finish(missingReportText());
  }
  // A report file that is there but cannot be read says nothing of the
  // report: read as a file without entries, the report action would count
  // today alone.
  bool readable = false;
  readTextFile(request_.reportFile, &readable);
  if (!readable) {
    setStatusText(reportFileNotReadText(request_.reportFile));
    return finish(reportFileNotReadText(request_.reportFile));
  }
  if (action == QStringLiteral("REPORT")) return finish(DoReport(database, request_.reportFile));
  return finish(DoPrint(database, request_.reportFile, request_.pdfFile));
}

void MainWindow::dialogMode() {
  setFixedHeight(3000 / kTwipsPerPixel);
  Frame1->hide();
  for (const IndexPatient& patient : ReadIndex(request_.indexDatabase))
    cbPatlist->addItem(PatientListEntry(patient), patient.id);
  if (request_.arguments.filter(QStringLiteral("/reportfile="), Qt::CaseInsensitive).isEmpty())
    for (const ReportFileEntry& entry : ListReportFiles(reportFolder_)) cbReports->addItem(entry.description);
  show();
}

void MainWindow::printChosen() {
  if (cbPatlist->currentIndex() < 0) return;
  const QString id = QString::number(cbPatlist->currentData().toInt());
  const QString database = patientDatabase(id, {}, {}, 0);
  const QString file = request_.reportFile.isEmpty() || !cbReports->currentText().isEmpty()
                           ? FindReportFile(reportFolder_, cbReports->currentText())
                           : request_.reportFile;
  const QString status = DoPrint(database, file, QString());
  if (status != QStringLiteral("OK")) QMessageBox::warning(this, windowTitle(), status);
}

QString MainWindow::DoPrint(const QString& databasePath, const QString& reportFile, const QString& pdfFile) {
  ui::ui().setBusyPointer(nullptr, true);
  // The window may go in the events the print lets run (its host deletes
  // it, or closes it when it deletes itself on close): its buttons are put
  // back only while it is there, the busy pointer always.
  struct Restore {
    QPointer<MainWindow> window;
    ~Restore() {
      if (window) {
        window->Frame1->setVisible(window->isVisible() && window->cbPatlist->count() == 0);
        window->cmdCancel->setEnabled(true);
        window->cmdPrint->setEnabled(true);
      }
      ui::ui().setBusyPointer(nullptr, false);
    }
  } restore{this};
  if (report_.isNull()) return reportClosedDuringRun();
  // One operation of the window handed its report: a report destroyed in any
  // host code of the print (its window closed in the events the run lets
  // through, a notice) ends the print there, which is then no print.
  QString status = reportClosedDuringRun();
  automation::runOperation(this, {report_.data()},
                           [&] { status = printReport(databasePath, reportFile, pdfFile); });
  if (restore.window.isNull()) return reportClosedDuringRun();
  if (status != QStringLiteral("OK")) return status;
  setStatusText(QStringLiteral("OK"));
  ui::letEventsRun();
  return QStringLiteral("OK");
}

QString MainWindow::printReport(const QString& databasePath, const QString& reportFile,
                                const QString& pdfFile) {
  // The password of the installation's setting, never one of the command line.
  const QString password = common::configuredDefaultPassword();
  report_->setDBPW(password);
  report_->setDatabaseName(databasePath);
  // The installation's lookup database is its common database of laboratory
  // definitions; without one the laboratory page takes the patient's own.
  report_->setCommonDatabaseName(configured_ && FileExists(config_.lookupDatabase) ? config_.lookupDatabase
                                                                                   : QString());
  report_->setLanguageDLL(language_);
  QString definitionFailure;
  const QString definition = GetReportDef(reportFile, request_.startDate, request_.fromDate,
                                          request_.untilDate, QDate::currentDate(), &definitionFailure);
  report_->setPreview(true);
  Frame1->show();
  cmdCancel->setEnabled(false);
  cmdPrint->setEnabled(false);
  report_->setREGROOT(registryRoot());
  report_->setReportDef(definition);

  // The database must open: a report of a file that does not is no report.
  {
    database::ReaderSession session(databasePath, true);
    if (!session.isOpen()) {
      automation::errorState().clear();
      return QStringLiteral("Patientendatenbank kann nicht geöffnet werden: ") + databasePath;
    }
  }
  if (!definitionFailure.isEmpty()) return definitionFailure;
  if (definition.isEmpty()) return QStringLiteral("Berichtsdatei enthält keine Einträge: ") + reportFile;
  // Entries of types the report does not print (their types lost, as in a
  // file cut short, or unknown) give a document of empty pages.
  bool printable = false;
  for (const QString& entry : definition.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    const report::ReportTypeRow* row = report::reportTypeRow(qint16(entry.left(3).toInt()));
    printable = printable || (row && row->builder);
  }
  if (!printable)
    return QStringLiteral("Berichtsdatei enthält keinen Bericht, der gedruckt wird: ") + reportFile;

  database::PatientRecord patient;
  database::db_GetPatient(databasePath, patient);
  database::PatientSettings settings;
  database::db_GetSettings(databasePath, 0, settings);
  report_->setbgAutoScale(false);
  const auto scaleMax = automation::cInt(QVariant(GetIni("SETUP", "ShowMAX", "500", reportFile)));
  if (scaleMax) report_->setbgscalemax(scaleMax.value());
  report_->setbgHyper(settings.BGHyper);
  report_->setbgHypo(QVariant::fromValue<qint16>(settings.BGHypo));
  report_->setbgTargetmin(QVariant::fromValue<qint16>(settings.BGTargetMin));
  report_->setbgTargetmax(QVariant::fromValue<qint16>(settings.BGTargetMax));
  report_->setbpSysTargetFrom(settings.BPTargetSysMin);
  report_->setbpSysTargetUntil(settings.BPTargetSysMax);
  report_->setbpDiaTargetFrom(settings.BPTargetDiaMin);
  report_->setbpDiaTargetUntil(settings.BPTargetDiaMax);
  const auto flagText = [&](const char* key, const char* defaultValue) {
    const auto value = truthValue(GetIni("SETUP", key, defaultValue, reportFile));
    return QString::number(value ? (*value ? -1 : 0) : 0);
  };
  const auto startTime = automation::cInt(QVariant(GetIni("SETUP", "StartTime", "0", reportFile)));
  QString parameters =
      QStringLiteral("|Show24hmode=") + flagText("24h", "-1") + QStringLiteral("|ConnectBG=") +
      flagText("Connect", "-1") + QStringLiteral("|ShowGlucoseAVGLine=") + flagText("AVG", "0") +
      QStringLiteral("|StartTime=") + (startTime ? QString::number(startTime.value()) : QString());
  // "Sensor" switches the sensor readings on or off on every glucose chart of
  // the report; without it each chart keeps its own setting.
  if (!GetIni("SETUP", "Sensor", "", reportFile).isEmpty())
    parameters += QStringLiteral("|ShowGlucoseCont=") + flagText("Sensor", "0");
  report_->setParameterBG(parameters);
  lblStat->setText(QStringLiteral("Bericht für ") + patient.name + QStringLiteral(" wird gedruckt..."));

  QTemporaryFile document(QDir::tempPath() + QStringLiteral("/tamrelprint-XXXXXX.vp"));
  const bool toPdf = !pdfFile.isEmpty();
  if (toPdf) {
    if (!document.open()) return QStringLiteral("Temporäre Datei kann nicht angelegt werden");
    document.close();
    report_->setSaveReport(true);
    report_->setSaveFileName(document.fileName());
  } else {
    report_->setSaveReport(false);
  }
  const bool created = report_->CreateReport();
  if (!created) return QStringLiteral("Bericht nicht erstellt: ") + report_->status();
  if (toPdf) {
    lblStat->setText(QStringLiteral("PDF-Datei wird erzeugt..."));
    QDir().mkpath(QFileInfo(pdfFile).absolutePath());
    QString error;
    if (!printer::convertToPdf(document.fileName(), pdfFile, &error))
      return QStringLiteral("PDF-Datei nicht geschrieben: ") + error;
  } else {
    automation::errorState().clear();
    try {
      report_->setAction(printer::Printer::kActionPrint);
    } catch (const automation::AutomationError&) {
      // The printer's refusal stays in the error state, read below.
    }
    if (automation::errorState().number() != 0) {
      const QString reason = automation::errorState().description();
      automation::errorState().clear();
      return QStringLiteral("Druck nicht angenommen: ") + reason;
    }
  }
  return QStringLiteral("OK");
}

QString MainWindow::DoReport(const QString& databasePath, const QString& reportFile) {
  const QDate today = QDate::currentDate();
  OleDate first = automation::toOleDate(today), last = first;
  common::library().sDBPassword = common::configuredDefaultPassword();
  QString definitionFailure;
  const QString definition = GetReportDef(reportFile, request_.startDate, request_.fromDate,
                                          request_.untilDate, today, &definitionFailure);
  if (!definitionFailure.isEmpty()) return definitionFailure;
  // A file without entries (an empty file, "Entries=0") counts today alone.
  for (const QString& entry : definition.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
    const auto day = readDdmmyyyy(entry.mid(3, 8));
    if (!day) continue;
    first = automation::toOleDate(*day);
    if (first > last) last = first;
  }
  database::PatientRecord patient;
  const int patientRead = database::db_GetPatient(databasePath, patient);
  // The readings of a file that does not open or cannot be read are unknown:
  // the caller gets the failure alone, no "NEIN", no empty names, no count.
  long readings = 0;
  {
    database::ReaderSession session(databasePath, true);
    if (!session.isOpen()) {
      automation::errorState().clear();
      return QStringLiteral("Patientendatenbank kann nicht geöffnet werden: ") + databasePath;
    }
    database::ReaderQuery query =
        session.open(database::SQL_Glucose(0, first, last, 0, automation::toOleTime(QTime(23, 59, 59)),
                                           QString(), QString(), QString()),
                     database::RecordsetType::Dynaset);
    if (query.isOpen()) readings = query.countRows().value_or(0);
    // The patient's names are read as well as the readings: empty names
    // stand only for a file without a patient row (a new file).
    if (!query.isOpen() || query.failed() || session.damage() != 0 ||
        (patientRead != 0 && patientRead != jet::error::kNoCurrentRecord)) {
      automation::errorState().clear();
      return QStringLiteral("Patientendatenbank kann nicht gelesen werden: ") + databasePath;
    }
  }
  automation::errorState().clear();
  if (request_.statusOnly) {
    if (!WriteStatusLine(resultFile_, readings > 0 ? QStringLiteral("JA") : QStringLiteral("NEIN")))
      return kResultNotWritten;
    return QStringLiteral("OK");
  }
  // Dates with four-digit years: the period may lie in any century.
  const QString shortDate = QStringLiteral("Short Date");
  const struct {
    const char* section;
    const char* key;
    QString value;
  } values[] = {
      {"PATIENT", "NAME", patient.name},
      {"PATIENT", "FIRST NAME", patient.firstname},
      {"DATA", "RANGE FROM", automation::oleFormat(first, shortDate)},
      {"DATA", "RANGE UNTIL", automation::oleFormat(last, shortDate)},
      {"DATA", "GLUCOSE", QString::number(readings)},
  };
  for (const auto& [section, key, value] : values) {
    if (ini::writeProfileString(QString::fromLatin1(section), QString::fromLatin1(key), value, resultFile_))
      continue;
    // A value the file refuses (a letter its one-byte encoding lacks) is not
    // left out of a result reported as read: the run fails, and none of the
    // patient and figures it wrote stays beside the failure.
    ClearResult(resultFile_, {QStringLiteral("PATIENT"), QStringLiteral("DATA")}, false);
    return kResultNotWritten + QStringLiteral(": ") + QString::fromLatin1(key);
  }
  return QStringLiteral("OK");
}

}  // namespace zevaro::quickprint
