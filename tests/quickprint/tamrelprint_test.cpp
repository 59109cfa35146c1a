// The quick print program run as a process: switches, lookups, the report
// files, the PDF and the result file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QPointer>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <iostream>

#include "database/schema.h"
#include "fixtures/damaged_table.h"
#include "fixtures/patient_db.h"
#include "fixtures/special_files.h"
#include "fixtures/unreadable_file.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/registry/registry_store.h"
#include "quickprint/main_window.h"
#include "quickprint/quick_print.h"
#include "sample_patient.h"

namespace {

using zevaro::testing::PatientDb;

// What one run of the program left behind. The exit code stays -1 when the program did not end in
// time, which sets a hanging run apart from one that reported a failure.
struct Outcome {
  int exitCode = -1;
  QString result;  // the result file, empty when none was written
  QString output;
};

// Gives each test a folder of its own with a patient file, a configuration holding that file's
// password and a report file. Tests put together a list of switches, pass it to run(), which
// starts the real program in an environment confined to that folder, and then judge the exit code,
// the result file and the PDF. Because the first occurrence of a switch counts, a test can
// override a shared argument list by putting its own switches in front.
class TamrelprintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    // Both readings lie in the week before 31.12.2026 that the shared arguments ask for, hence the
    // GLUCOSE=2 expected in several tests.
    db.glucose("12/29/2026", "07:30", 120).glucose("12/29/2026", "12:00", 95);
    // The birthday is a count of days from 30.12.1899: 24000 is 15.09.1965, the date that
    // writeIndex enters for the same patient.
    db.row("patdat", {{"pat_id", 1}, {"name", "Müller"}, {"firstname", "Anna"}, {"birthday", 24000.0}});
    // The installation's password is the one of the fixture database.
    QFile conf(dir.filePath("zevaro4.conf"));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write(QByteArray("[database]\ndefault_password=") + PatientDb::kPassword + "\n");
    conf.close();
    // Two entries that print one page each, which is why the PDF of this file has two pages.
    writeReportFile(dir.filePath("berichte.rpt"), "Wochenbericht", {16, 12});
    resultFile = dir.filePath("result.txt");
  }

  // The arguments that print the week report, from 31.12.2026 back, into
  // `pdf`; the patient is named by the caller's arguments.
  QStringList printArguments(const QString& pdf) const {
    return {"/nocfg=1",
            "/LANGDLL=de",
            "/reportfile=" + dir.filePath("berichte.rpt"),
            "/startdate=31122026",
            "/pdf=" + pdf,
            "/file=" + resultFile};
  }

  // The arguments of the report action on the patient file at `database`,
  // with the week report from 31.12.2026 back.
  QStringList reportArguments(const QString& database) const {
    // Has no /pdf switch, since this action writes patient, period and figures into the result
    // file instead of printing.
    return {"/nocfg=1",
            "/LANGDLL=de",
            "/db=" + database,
            "/action=report",
            "/reportfile=" + dir.filePath("berichte.rpt"),
            "/startdate=31122026",
            "/file=" + resultFile};
  }

  // Writes a report file with one section for each type, each covering whole days of the same
  // period. The sections must be numbered from 1 without a gap, up to the count in Entries.
  static void writeReportFile(const QString& path, const QString& description, const QList<int>& types) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    QString text =
        "[REPORT INFO]\nDescription=" + description + "\nEntries=" + QString::number(types.size()) + "\n";
    for (int i = 0; i < types.size(); ++i)
      text += QStringLiteral("[Report%1]\nType=%2\nDateRange=1\nTimeFrom=0000\nTimeUntil=2359\n")
                  .arg(i + 1)
                  .arg(types[i]);
    file.write(text.toUtf8());
  }

  // An index with two patients of one name and the sample's file for patient 1.
  void writeIndex(const QString& folder) {
    // Makes an index and one patient file in `folder`, which must exist already. Run without a
    // configuration, the program looks for index.mdb in its working folder, so tests pass the
    // folder they will start it in.
    ASSERT_TRUE(zevaro::database::createPatientIndexDatabase(folder + "/index.mdb"));
    auto engine = zevaro::jet::DBEngine::create("DAO.DBEngine.36");
    auto index = engine->OpenDatabase(folder + "/index.mdb", false, false, "MS Access;");
    ASSERT_TRUE(index);
    ASSERT_TRUE(index->Execute(
        "INSERT INTO [INDEX] (ID, Name, FirstName, dateofbirth) VALUES (1, 'Müller', 'Anna', #9/15/1965#)"));
    // Patients 2 and 3 share both names, so a lookup by these names cannot decide between them.
    ASSERT_TRUE(index->Execute("INSERT INTO [INDEX] (ID, Name, FirstName) VALUES (2, 'Schmidt', 'Jan')"));
    ASSERT_TRUE(index->Execute("INSERT INTO [INDEX] (ID, Name, FirstName) VALUES (3, 'Schmidt', 'Jan')"));
    // Closed before any run, so that the program opens a finished file from its own process.
    index->Close();
    // The file name carries the patient's number in six digits: ID 1 gives ZV4_000001.pxd.
    ASSERT_TRUE(QFile::copy(db.path(), folder + "/ZV4_000001.pxd"));
  }

  Outcome run(QStringList arguments, const QString& workingFolder = QString(),
              const QString& locale = QString()) {
    // Starts the program and waits for its end. The test's own environment is the base, then each
    // place the program reads from or writes to is pointed into the fixture's folder, so neither
    // the user's settings nor earlier tests reach it.
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // LC_ALL overrides the other locale variables, so it alone decides the system's date format
    // for the program.
    if (!locale.isEmpty()) env.insert("LC_ALL", locale);
    env.insert("ZEVARO4_CONFIG", dir.filePath("zevaro4.conf"));
    // No configuration of the user's own.
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    // The test's own packs first (packs that give no text), then the shipped ones.
    env.insert("ZEVARO4_LANG_PATH", dir.filePath("lang") + ":" ZEVARO4_SOURCE_DIR "/lang");
    // Tests that prepare a registry in their own process must use this same folder, or the program
    // will not see what they wrote.
    env.insert("ZEVARO4_REGISTRY_DIR", dir.filePath("registry"));
    env.insert("XDG_DATA_HOME", dir.filePath("data"));
    env.insert("XDG_STATE_HOME", dir.filePath("state"));
    // A temporary folder of its own: tests run side by side, each looking
    // at what its program leaves behind.
    QDir().mkpath(dir.filePath("tmp"));
    env.insert("TMPDIR", dir.filePath("tmp"));
    // Without a display and a chosen Qt platform the program has to manage on a machine without a
    // screen.
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    // Applied last, so a test can replace what the lines above set, such as the configuration or
    // the language folders.
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingFolder.isEmpty() ? dir.path() : workingFolder);
    // Standard error is merged in, because that is where the program reports a result file it
    // cannot write.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(TAMRELPRINT_PATH, arguments);
    Outcome outcome;
    // A run that waits in a dialog would end here after two minutes and give exit code -1.
    if (!process.waitForFinished(120000)) return outcome;
    outcome.exitCode = process.exitCode();
    outcome.output = QString::fromUtf8(process.readAll());
    // A missing file leaves the result empty. The text is decoded as UTF-8, so tests with a file
    // in another encoding read its bytes themselves.
    QFile result(resultFile);
    if (result.open(QIODevice::ReadOnly)) outcome.result = QString::fromUtf8(result.readAll());
    return outcome;
  }

  static QString pdfText(const QString& pdf) {
    QProcess text;
    // -layout keeps the columns of the page, on which the patterns with several blanks rely; "-"
    // sends the text to standard output. If the tool cannot run, the text is empty and the
    // expectations on it fail.
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
  }
  static int pdfPages(const QString& pdf) {
    QProcess info;
    info.start("pdfinfo", {pdf});
    info.waitForFinished(30000);
    // Takes the number from the line that starts with "Pages:"; -1 means that there was no such
    // line, as for a file that is no PDF.
    for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split('\n'))
      if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
    return -1;
  }

  QTemporaryDir dir;
  PatientDb db;
  // Can be changed, because run() reads the result from here: a test that names another file to
  // the program has to set this as well.
  QString resultFile;
  // Variables the next runs get besides the fixture's.
  QHash<QString, QString> environment;
};

TEST_F(TamrelprintTest, WritesThePdfOfTheReportFile) {
  // The blank in the folder name goes through as part of one argument, since QProcess hands over
  // each argument as it is.
  QDir().mkpath(dir.filePath("mit Leerzeichen"));
  const QString pdf = dir.filePath("mit Leerzeichen/Bericht.pdf");
  const Outcome outcome =
      run({"/nocfg=1", "/LANGDLL=de", "/db=" + db.path(), "/reportfile=" + dir.filePath("berichte.rpt"),
           "/startdate=31122026", "/pdf=" + pdf, "/file=" + resultFile});
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
  EXPECT_TRUE(outcome.result.contains("[STATUS]\r\nStatus=OK")) << outcome.result.toStdString();
  ASSERT_TRUE(QFile::exists(pdf)) << "a path with a blank";
  // The two entries of the report file give one page each.
  EXPECT_EQ(pdfPages(pdf), 2);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("Anna Müller")) << text.toStdString();
  EXPECT_TRUE(text.contains("Statistik"));
  EXPECT_TRUE(text.contains("Blutzucker Standardtag"));
  EXPECT_TRUE(text.contains("Seite 1"));
  EXPECT_TRUE(text.contains("Seite 2"));
  // run() gives the program its own TMPDIR, so any file found here was left by this run.
  EXPECT_TRUE(QDir(dir.filePath("tmp")).entryList(QDir::Files).isEmpty()) << "the document file is gone";
}

TEST_F(TamrelprintTest, FailuresAreSaidInTheResultFile) {
  // One way to fail: the switches that cause it and a part of the status that must name it. The
  // language, /nocfg and the result file are added in the loop.
  struct Case {
    const char* what;
    QStringList arguments;
    const char* status;
  };
  const QString report = "/reportfile=" + dir.filePath("berichte.rpt");
  const QString pdf = "/pdf=" + dir.filePath("x.pdf");
  // The database, report and PDF are sound wherever the case is not about them, so just one thing
  // is wrong in each run. The report file without entries is the configuration file: readable
  // text, but with none of the sections a report needs.
  const QList<Case> cases = {
      {"missing database",
       {"/db=" + dir.filePath("fehlt.pxd"), report, pdf},
       "Patientendatenbank kann nicht"},
      {"missing report file",
       {"/db=" + db.path(), "/reportfile=" + dir.filePath("fehlt.rpt"), pdf},
       "Berichtsdatei \"TAMREL\" kann nicht gefunden werden"},
      {"no report of that description",
       {"/db=" + db.path(), "/Report=Monatsbericht", pdf},
       "Berichtsdatei \"Monatsbericht\" kann nicht gefunden werden"},
      {"report file without entries",
       {"/db=" + db.path(), "/reportfile=" + dir.filePath("zevaro4.conf"), pdf},
       "Berichtsdatei enthält keine Einträge"},
      {"language pack missing",
       {"/LANGDLL=xx", "/db=" + db.path(), report, pdf},
       "Sprachdatei nicht gefunden"},
      {"empty language pack",
       {"/LANGDLL=leer", "/db=" + db.path(), report, pdf},
       "Sprachdatei nicht gefunden"},
      {"binary language pack",
       {"/LANGDLL=binaer", "/db=" + db.path(), report, pdf},
       "Sprachdatei nicht gefunden"},
      // An unattended run never takes a value it cannot read as not given,
      // and never waits in the dialog for it.
      {"a patient number with an open quote",
       {"/id=\"", report, pdf},
       "Wert von /id= kann nicht gelesen werden: \""},
      {"a database with an open quote",
       {"/db=\"" + db.path(), report, pdf},
       "Wert von /db= kann nicht gelesen werden: \""},
      {"a birth date that is none",
       {"/name=Müller", "/geb=31.02.1965", report, pdf},
       "Wert von /geb= kann nicht gelesen werden: 31.02.1965"},
      {"a birth date alone that is none",
       {"/geb=kein Datum", report, pdf},
       "Wert von /geb= kann nicht gelesen"},
      {"a from date that is none",
       {"/db=" + db.path(), report, pdf, "/from=1.13.2026"},
       "Wert von /from= kann nicht gelesen werden: 1.13.2026"},
      {"an until date with an open quote",
       {"/db=" + db.path(), report, pdf, "/until=\"31.12.2026"},
       "Wert von /until= kann nicht gelesen werden: \"31.12.2026"},
      {"a start date that is none",
       {"/db=" + db.path(), report, pdf, "/startdate=31022026"},
       "Wert von /startdate= kann nicht gelesen werden: 31022026"},
      {"a PDF file with an open quote",
       {"/db=" + db.path(), report, "/pdf=\"" + dir.filePath("x.pdf")},
       "Wert von /pdf= kann nicht gelesen werden: "},
      {"a status-only switch that is no number",
       {"/db=" + db.path(), report, "/action=REPORT", "/statusonly=ja"},
       "Wert von /statusonly= kann nicht gelesen werden: ja"},
  };
  // This folder comes first in the language path, so the two packs are found there and refused for
  // their content, not for being missing.
  QDir().mkpath(dir.filePath("lang"));
  // The length is given because the bytes contain zeros, at which a plain C string would end. The
  // content also holds a "=", so looking for a key and value sign alone would not unmask it.
  for (const auto& [name, content] :
       {std::pair{"leer", QByteArray()}, std::pair{"binaer", QByteArray("\x7f"
                                                                        "ELF\x02\x01\x00\x00\xff=\xfe",
                                                                        12)}}) {
    QFile pack(dir.filePath(QStringLiteral("lang/%1.lng").arg(QLatin1String(name))));
    ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
    pack.write(content);
  }
  QList<Case> all = cases;
  // Printing without any printer is refused, not reported done (only where
  // the machine has no printer that a test could print on).
  if (QPrinterInfo::availablePrinterNames().isEmpty())
    all.append({"no printer", {"/db=" + db.path(), report, "/startdate=31122026"}, "Druck nicht angenommen"});
  for (const Case& c : all) {
    // Removed before each run, so a PDF found afterwards can only come from that run.
    QFile::remove(dir.filePath("x.pdf"));
    QStringList arguments = c.arguments;
    // The expected texts are German. Cases about the language name a pack of their own, and the
    // first occurrence of a switch counts.
    if (!arguments.join(' ').contains("/LANGDLL=")) arguments << "/LANGDLL=de";
    arguments << "/nocfg=1"
              << "/file=" + resultFile;
    const Outcome outcome = run(arguments);
    // Exactly 1 is required: -1 would mean that the program was still waiting, for instance in its
    // dialog, when the time ran out.
    EXPECT_EQ(outcome.exitCode, 1) << c.what << ": " << outcome.output.toStdString();
    EXPECT_TRUE(outcome.result.contains(QString::fromUtf8(c.status)))
        << c.what << ": " << outcome.result.toStdString();
    EXPECT_FALSE(outcome.result.contains("Status=OK")) << c.what;
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf"))) << c.what;
  }
}

TEST_F(TamrelprintTest, FileWhoseGlucoseTableCannotBeReadPrintsNoReport) {
  // The week before the start date, damaged in the middle.
  const zevaro::testing::PageRange pages = zevaro::testing::fillGlucose(db, 600, "12/24/2026", 7);
  const QString damaged = dir.filePath("damaged.pxd");
  // The damage hits the pages that hold the readings, so the file can still be opened and the
  // failure comes only when the table is read.
  zevaro::testing::writeDamagedCopy(db.path(), pages, damaged);
  const QString pdf = dir.filePath("x.pdf");
  const QStringList common = printArguments(pdf);
  // The undamaged file is printed first with the same arguments, which proves that the failure
  // below is due to the damage alone.
  Outcome outcome = run(QStringList{"/db=" + db.path()} + common);
  ASSERT_EQ(outcome.exitCode, 0) << outcome.result.toStdString();
  // Without this the PDF of the sound run would still be there for the last check.
  QFile::remove(pdf);
  outcome = run(QStringList{"/db=" + damaged} + common);
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_TRUE(
      outcome.result.contains("Bericht nicht erstellt: Die Daten können nicht gelesen werden: " + damaged))
      << outcome.result.toStdString();
  EXPECT_FALSE(outcome.result.contains("Status=OK"));
  EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(TamrelprintTest, PatientLookupInTheIndex) {
  writeIndex(dir.path());
  const QString pdf = dir.filePath("p.pdf");
  const QStringList common = printArguments(pdf);
  // The index holds "Müller" and "Anna". Both are given in other letter case, and Ü must match ü,
  // which a comparison limited to ASCII would miss.
  Outcome outcome = run(QStringList{"/name=MÜLLER", "/vorname=anna"} + common);
  EXPECT_TRUE(outcome.result.contains("Status=OK"))
      << "non-ASCII names fold: " << outcome.result.toStdString();
  // The name on the page comes from the patient file that the index entry led to.
  EXPECT_TRUE(pdfText(pdf).contains("Anna Müller"));

  outcome = run(QStringList{"/id=1"} + common);
  EXPECT_TRUE(outcome.result.contains("Status=OK"));

  // A birth date of this century in the system's short date format, its year
  // with two digits.
  {
    auto engine = zevaro::jet::DBEngine::create("DAO.DBEngine.36");
    auto index = engine->OpenDatabase(dir.filePath("index.mdb"), false, false, "MS Access;");
    ASSERT_TRUE(index);
    // A date between # signs has the month first, so this is 12 May 2005, the day that
    // /geb=12.05.05 gives in German order.
    ASSERT_TRUE(index->Execute(
        "INSERT INTO [INDEX] (ID, Name, FirstName, dateofbirth) VALUES (4, 'Klein', 'Lena', #5/12/2005#)"));
    index->Close();
    ASSERT_TRUE(QFile::copy(db.path(), dir.filePath("ZV4_000004.pxd")));
  }
  // Family name and birth date are enough for an unattended run. The two-digit year 05 reads as
  // 2005, since such years lie in 1930 to 2029.
  outcome = run(QStringList{"/name=Klein", "/geb=12.05.05"} + common, QString(), "de_DE.UTF-8");
  EXPECT_TRUE(outcome.result.contains("Status=OK")) << outcome.result.toStdString();

  // An unknown number, two patients who fit equally well, and a number followed by a letter: none
  // picks a patient, and an ambiguous name must not fall to the first match.
  for (const QStringList& who :
       {QStringList{"/id=99"}, QStringList{"/name=Schmidt", "/vorname=Jan"}, QStringList{"/id=1x"}}) {
    outcome = run(who + common);
    EXPECT_TRUE(outcome.result.contains("Status=Kein Patient vorhanden")) << who.join(' ').toStdString();
  }
  // A family name alone is no patient: the dialog would open; not run here.
}

TEST_F(TamrelprintTest, ResultFileOfAnEarlierRunGoesFirstAndUnknownActionsRunNothing) {
  // Left over from a run that succeeded. A caller who found it after a failed run would take that
  // run for done.
  QFile old(resultFile);
  ASSERT_TRUE(old.open(QIODevice::WriteOnly));
  old.write("[STATUS]\r\nStatus=OK\r\n");
  old.close();
  const Outcome outcome =
      run({"/nocfg=1", "/LANGDLL=de", "/db=" + db.path(), "/action=LOESCHEN", "/file=" + resultFile});
  // The old status was all the file held, and the unknown action writes none of its own, so the
  // file itself is gone.
  EXPECT_FALSE(QFile::exists(resultFile)) << "no earlier Status=OK left for the caller";
  EXPECT_NE(outcome.exitCode, 0);
}

TEST_F(TamrelprintTest, ReportActionWritesPatientPeriodAndReadings) {
  // The type of the entries does not matter here; the action takes the periods from the report
  // file and counts the readings within them.
  const QStringList common = reportArguments(db.path());
  Outcome outcome = run(common);
  EXPECT_TRUE(outcome.result.contains("[PATIENT]")) << outcome.result.toStdString();
  EXPECT_TRUE(outcome.result.contains("NAME=Müller"));
  EXPECT_TRUE(outcome.result.contains("GLUCOSE=2"));
  EXPECT_TRUE(outcome.result.contains("Status=OK"));
  EXPECT_TRUE(outcome.result.contains("RANGE FROM=")) << "the first day of the last entry";
  outcome = run(common + QStringList{"/statusonly=1"});
  // JA as the first line says that the period holds readings; the status section still follows.
  EXPECT_TRUE(outcome.result.startsWith("JA")) << outcome.result.toStdString();
  EXPECT_TRUE(outcome.result.contains("Status=OK"));
  // The switches in front win over those in `common`: the start date becomes 01.01.2020, a week
  // without readings, hence NEIN.
  outcome = run(QStringList{"/statusonly=1", "/startdate=01012020"} + common);  // the first occurrence counts
  EXPECT_TRUE(outcome.result.startsWith("NEIN"))
      << outcome.result.toStdString() << outcome.output.toStdString();
}

TEST_F(TamrelprintTest, ReportActionDatesHaveFourDigitYearsAndAQuotedPathKeepsItsBlanks) {
  // A database in a folder with a blank, named in double quotes inside one
  // argument, as a caller quotes a path.
  QDir().mkpath(dir.filePath("mit Leerzeichen"));
  const QString copy = dir.filePath("mit Leerzeichen/Patient 1.pxd");
  ASSERT_TRUE(QFile::copy(db.path(), copy));
  QFile report(dir.filePath("heute.rpt"));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly));
  // DateRange=0 is the start date alone, so the first and the last day of the period are the same.
  report.write("[REPORT INFO]\nDescription=Heute\nEntries=1\n[Report1]\nType=16\nDateRange=0\n");
  report.close();
  const Outcome outcome =
      run({"/nocfg=1", "/LANGDLL=de", "/db=\"" + copy + "\"", "/action=REPORT",
           "/reportfile=" + dir.filePath("heute.rpt"), "/startdate=15032099", "/file=" + resultFile},
          QString(), "de_DE.UTF-8");  // a short date format with two-digit years
  EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
  EXPECT_TRUE(outcome.result.contains("NAME=Müller")) << outcome.result.toStdString();
  // With a two-digit year the date would be written 15.03.99, which reads back as 1999; four
  // digits keep 2099.
  EXPECT_TRUE(outcome.result.contains("RANGE FROM=15.03.2099\r\n")) << outcome.result.toStdString();
  EXPECT_TRUE(outcome.result.contains("RANGE UNTIL=15.03.2099\r\n"));
  EXPECT_TRUE(outcome.result.contains("Status=OK"));
  // A from date written in that short format, its year with two digits.
  const Outcome from = run({"/nocfg=1", "/LANGDLL=de", "/db=" + db.path(), "/action=REPORT",
                            "/reportfile=" + dir.filePath("heute.rpt"), "/startdate=31122026",
                            "/from=01.12.26", "/file=" + resultFile},
                           QString(), "de_DE.UTF-8");
  EXPECT_EQ(from.exitCode, 0) << from.output.toStdString();
  EXPECT_TRUE(from.result.contains("RANGE FROM=01.12.2026\r\n")) << from.result.toStdString();
}

// The report action writes every value or fails: a caller's result file in a
// one-byte encoding takes the names it can hold, and a name with a letter it
// lacks fails the run, leaving no patient or figures beside the failure and
// the caller's content as it was; a UTF-8 file takes every name.
TEST_F(TamrelprintTest, ReportActionWritesEveryNameOrFails) {
  // The same caller's text in two encodings: ü is the single byte FC in Latin-1 and the two bytes
  // C3 BC in UTF-8. The program has to tell from these bytes which encoding the file is in.
  const QByteArray latin1 = "[AUFTRAG]\r\nKunde=M\xFCller\r\n";
  const QByteArray utf8 = "[AUFTRAG]\r\nKunde=M\xC3\xBCller\r\n";
  // Ł has no place in Latin-1 but does in UTF-8, so the same name must fail in the one file and be
  // written in the other. Müller and Jürgen fit into both.
  const struct {
    const char* what;
    QByteArray before;
    QString firstName;
    bool written;
  } cases[] = {
      {"a one-byte file, a name it holds", latin1, QStringLiteral("Jürgen"), true},
      {"a one-byte file, a name with a letter it lacks", latin1, QStringLiteral("Łukasz"), false},
      {"a UTF-8 file", utf8, QStringLiteral("Łukasz"), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PatientDb patient;
    patient.glucose("12/29/2026", "07:30", 120)
        .row("patdat", {{"pat_id", 1}, {"name", "Müller"}, {"firstname", c.firstName}});
    {
      QFile file(resultFile);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(c.before);
    }
    // The outcome's text is decoded as UTF-8 and would garble the Latin-1 file, so the bytes are
    // read again below.
    const Outcome outcome = run(reportArguments(patient.path()));
    QFile file(resultFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Decodes with the encoding the file had before the run, which the program must have kept.
    const QString text = c.before == latin1 ? QString::fromLatin1(bytes) : QString::fromUtf8(bytes);
    EXPECT_TRUE(bytes.startsWith(c.before)) << text.toStdString();
    if (c.written) {
      EXPECT_EQ(outcome.exitCode, 0) << outcome.output.toStdString();
      EXPECT_TRUE(text.contains("NAME=Müller\r\nFIRST NAME=" + c.firstName + "\r\n")) << text.toStdString();
      EXPECT_TRUE(text.endsWith("[STATUS]\r\nStatus=OK\r\n"));
    } else {
      EXPECT_EQ(outcome.exitCode, 1) << outcome.output.toStdString();
      // The whole file is compared. NAME=Müller could have been written, but it must not remain
      // beside the failure; the status names the key whose value did not fit.
      EXPECT_EQ(text, QString::fromLatin1(c.before) +
                          "[STATUS]\r\nStatus=Ergebnisdatei nicht geschrieben: FIRST NAME\r\n");
    }
  }
}

TEST_F(TamrelprintTest, ReportActionOnADatabaseThatDoesNotOpenWritesTheFailureOnly) {
  const QString missing = dir.filePath("fehlt.pxd");
  // With /statusonly the failure must look the same: a NEIN in front would claim that the file was
  // read and held no readings.
  for (const QStringList& extra : {QStringList{}, QStringList{"/statusonly=1"}}) {
    const Outcome outcome =
        run(QStringList{"/nocfg=1", "/LANGDLL=de", "/db=" + missing, "/action=REPORT",
                        "/reportfile=" + dir.filePath("berichte.rpt"), "/file=" + resultFile} +
            extra);
    EXPECT_NE(outcome.exitCode, 0);
    // Compares the complete text, so an empty patient or data section beside the status would
    // fail.
    EXPECT_EQ(outcome.result,
              "[STATUS]\r\nStatus=Patientendatenbank kann nicht geöffnet werden: " + missing + "\r\n")
        << extra.join(' ').toStdString();
  }
}

// The patient's names are read as well as the readings: a patient table
// that cannot be read is a failure, an empty one (a new file) is not.
TEST_F(TamrelprintTest, ReportActionOnAPatientThatCannotBeReadWritesTheFailureOnly) {
  // Has readings but no patient table, so the figures alone could be counted; the run still has to
  // fail.
  PatientDb withoutTable;
  withoutTable.glucose("12/29/2026", "07:30", 120);
  withoutTable.execute("DROP TABLE patdat");
  // The patient table is there without a row, as in a file just created.
  PatientDb newFile;
  newFile.glucose("12/29/2026", "07:30", 120);
  Outcome outcome = run(reportArguments(withoutTable.path()));
  EXPECT_NE(outcome.exitCode, 0);
  EXPECT_EQ(outcome.result, "[STATUS]\r\nStatus=Patientendatenbank kann nicht gelesen werden: " +
                                withoutTable.path() + "\r\n");
  outcome = run(reportArguments(newFile.path()));
  EXPECT_EQ(outcome.exitCode, 0) << outcome.result.toStdString();
  // Empty names are written as empty values, so the caller finds the same keys as for any other
  // patient.
  EXPECT_TRUE(outcome.result.contains("[PATIENT]\r\nNAME=\r\nFIRST NAME=\r\n"))
      << outcome.result.toStdString();
  EXPECT_TRUE(outcome.result.contains("GLUCOSE=1"));
  EXPECT_TRUE(outcome.result.contains("Status=OK"));
}

TEST_F(TamrelprintTest, AnIndexThatCannotBeReadIsSaidNotTakenForNoPatient) {
  // Without configuration the index is "index.mdb" in the working folder.
  const QString index = dir.filePath("index.mdb");
  // First there is no index at all, then one that is no database. Both must be told apart from an
  // index that was read and does not hold the patient.
  for (const bool present : {false, true}) {
    if (present) {
      QFile garbage(index);
      ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
      garbage.write(QByteArray(4096, 'x'));
    }
    const Outcome outcome = run(QStringList{"/id=1"} + printArguments(dir.filePath("x.pdf")));
    EXPECT_NE(outcome.exitCode, 0);
    // The status "Kein Patient vorhanden" would be untrue here, since nobody could look.
    EXPECT_TRUE(outcome.result.contains("Status=Patientenindex kann nicht gelesen werden: index.mdb"))
        << (present ? "foreign index: " : "no index: ") << outcome.result.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("x.pdf")));
  }
}

// The caller's result file may hold sections of its own: every run replaces
// only what it writes, and no earlier run's status or figures stay.
TEST_F(TamrelprintTest, TheResultFileKeepsTheCallersOtherContent) {
  // Replaces the whole file, as a caller would before starting the program.
  const auto write = [&](const QByteArray& text) {
    QFile file(resultFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
  };
  const QString caller = "[AUFTRAG]\r\nNummer=42\r\n";
  // The leftovers include a second [STATUS] section at the end, so replacing only the first one
  // would leave an old status behind.
  write(caller.toUtf8() +
        "[STATUS]\r\nStatus=alt\r\n[PATIENT]\r\nNAME=Alt\r\n[DATA]\r\nGLUCOSE=77\r\n[STATUS]\r\nStatus="
        "alt\r\n");
  const QStringList action = reportArguments(db.path());
  Outcome outcome = run(action);
  EXPECT_TRUE(outcome.result.startsWith(caller)) << outcome.result.toStdString();
  EXPECT_TRUE(outcome.result.contains("NAME=Müller"));
  EXPECT_TRUE(outcome.result.contains("GLUCOSE=2"));
  EXPECT_FALSE(outcome.result.contains("Alt"));
  EXPECT_FALSE(outcome.result.contains("GLUCOSE=77"));
  // Both old sections have gone and one new one stands at the end.
  EXPECT_EQ(outcome.result.count("[STATUS]"), 1);
  EXPECT_TRUE(outcome.result.endsWith("[STATUS]\r\nStatus=OK\r\n"));

  outcome = run(action + QStringList{"/statusonly=1"});
  // Here and below the whole text is compared: the status line comes first, then the caller's
  // section, then the status. The patient and figures of the run before have gone.
  EXPECT_EQ(outcome.result, "JA\r\n" + caller + "[STATUS]\r\nStatus=OK\r\n");
  outcome = run(QStringList{"/statusonly=1", "/startdate=01012020"} + action);
  // The NEIN takes the place of the JA from the run before and is not put in front of it.
  EXPECT_EQ(outcome.result, "NEIN\r\n" + caller + "[STATUS]\r\nStatus=OK\r\n");

  // A failed print run: its failure, the caller's content.
  write(caller.toUtf8() + "[STATUS]\r\nStatus=OK\r\n");
  // The old Status=OK must not outlive a run that fails before it prints.
  outcome = run({"/nocfg=1", "/LANGDLL=de", "/db=" + dir.filePath("fehlt.pxd"),
                 "/reportfile=" + dir.filePath("berichte.rpt"), "/pdf=" + dir.filePath("x.pdf"),
                 "/file=" + resultFile});
  EXPECT_TRUE(outcome.result.startsWith(caller + "[STATUS]\r\nStatus=Patientendatenbank kann nicht"))
      << outcome.result.toStdString();
  EXPECT_FALSE(outcome.result.contains("Status=OK"));
}

// A result file the run may write but not read is not rewritten: neither the
// status, nor the status line, nor the clearing of an earlier run's sections
// replaces the caller's content with the run's own; each says it failed, so
// that the run ends as for a result file that cannot be written.
TEST(ResultFileTest, AResultFileThatCannotBeReadKeepsTheCallersContent) {
  QTemporaryDir dir;
  const QString resultFile = dir.filePath("result.txt");
  const QByteArray caller = "[AUFTRAG]\r\nNummer=42\r\n[STATUS]\r\nStatus=alt\r\n";
  // The fallback text differs from the caller's content, so a file left unreadable would fail the
  // comparison instead of passing as empty.
  const auto bytes = [&] {
    QFile file(resultFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("not readable");
  };
  // Each way of changing the file has to read it first to keep the caller's part. If the read
  // fails, the only right answer is false with nothing written.
  const struct {
    const char* what;
    std::function<bool()> write;
  } writes[] = {
      {"status", [&] { return zevaro::quickprint::WriteStatus(resultFile, "OK"); }},
      {"status line", [&] { return zevaro::quickprint::WriteStatusLine(resultFile, "JA"); }},
      {"earlier sections cleared",
       [&] {
         return zevaro::quickprint::ClearResult(resultFile, {"STATUS", "PATIENT", "DATA"}, true);
       }},
  };
  for (const auto& w : writes) {
    SCOPED_TRACE(w.what);
    {
      QFile file(resultFile);
      // Written anew for each call, so damage done by one does not show up in the next.
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(caller);
    }
    {
      // Holds the file write-only while it lives. The block ends before the content is compared,
      // because that needs the file readable again.
      const zevaro::testing::WriteOnlyFile writeOnly(resultFile);
      // Makes sure that the reading really is barred in this environment; otherwise the test would
      // prove nothing.
      ASSERT_TRUE(writeOnly.unreadable());
      EXPECT_FALSE(w.write());
    }
    EXPECT_EQ(bytes(), caller);
  }
}

// A report file or result file path that names a named pipe, a device or a
// folder is refused at once (read as a file that cannot be read), and no
// write of the result puts a file in its place.
TEST(ResultFileTest, PathsThatAreNoRegularFilesAreRefused) {
  const zevaro::testing::SpecialFiles special;
  for (const QString& path : special.paths()) {
    SCOPED_TRACE(path.toStdString());
    // Starts as true, so the false below shows that the call itself reported the failure.
    bool ok = true;
    EXPECT_TRUE(zevaro::quickprint::readTextFile(path, &ok).isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_FALSE(zevaro::quickprint::FileExists(path));
    // The default comes back, just as for a file that lacks the key.
    EXPECT_EQ(zevaro::quickprint::GetIni("REPORT", "Description", "none", path), "none");
    EXPECT_FALSE(zevaro::quickprint::WriteStatus(path, "OK"));
    EXPECT_FALSE(zevaro::quickprint::WriteStatusLine(path, "JA"));
    // Checked for each path, after the writes, so a file put in place of the pipe, device or
    // folder is noticed at once.
    EXPECT_TRUE(special.unchanged());
  }
}

// A result file the run may write in a folder that takes no new file (no
// temporary file beside it) is written in place: the status, the status line
// and the clearing of an earlier run's sections, down to a file left empty.
TEST(ResultFileTest, AResultFileInAFolderThatTakesNoNewFileIsWrittenInPlace) {
  using namespace zevaro::quickprint;
  QTemporaryDir dir;
  const QString folder = dir.path();
  const QString resultFile = folder + "/result.txt";
  // Must be called while the folder is open or the file exists already, as is the case at both
  // uses.
  const auto write = [&](const QByteArray& bytes) {
    QFile file(resultFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  };
  const auto bytes = [&] {
    QFile file(resultFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("not readable");
  };
  const QByteArray caller = "[AUFTRAG]\r\nNummer=42\r\n";
  write("NEIN\r\n" + caller + "[STATUS]\r\nStatus=alt\r\n");
  {
    // While this lives the folder takes no new file, so writing a temporary file and renaming it
    // over the result cannot work.
    const zevaro::testing::ClosedFolder closed(folder);
    ASSERT_TRUE(closed.closed());
    EXPECT_TRUE(ClearResult(resultFile, {"STATUS", "PATIENT", "DATA"}, true));
    // The old status line NEIN and the status section have gone; the caller's bytes between them
    // are untouched.
    EXPECT_EQ(bytes(), caller);
    EXPECT_TRUE(WriteStatusLine(resultFile, "JA"));
    EXPECT_TRUE(WriteStatus(resultFile, "OK"));
    // The status line went to the front and the section to the end, although each call rewrote the
    // same file in place.
    EXPECT_EQ(bytes(), "JA\r\n" + caller + "[STATUS]\r\nStatus=OK\r\n");
  }
  write("[STATUS]\r\nStatus=alt\r\n");
  {
    const zevaro::testing::ClosedFolder closed(folder);
    // Removing a file needs a folder that can be written, so a result file with nothing left in it
    // is emptied here instead of being deleted.
    EXPECT_TRUE(ClearResult(resultFile, {"STATUS"}, true)) << "a file the folder keeps is left empty";
    EXPECT_EQ(bytes(), "");
    EXPECT_TRUE(WriteStatus(resultFile, "OK"));
    // An empty file takes a status without a leading blank line.
    EXPECT_EQ(bytes(), "[STATUS]\r\nStatus=OK\r\n");
  }
}

// Whatever the action and however it ends, what an earlier report action
// wrote (its status line, the patient and the figures, of another patient
// perhaps) does not stay beside this run's status; the caller's section does.
TEST_F(TamrelprintTest, NoActionLeavesAnEarlierReportActionsFiguresInTheResultFile) {
  const QByteArray caller = "[AUFTRAG]\r\nNummer=42\r\n";
  // What a report action leaves: the status line, the caller's section in the middle, then
  // patient, figures and status.
  const QByteArray earlier = "JA\r\n" + caller +
                             "[PATIENT]\r\nNAME=Alt\r\nFIRST NAME=Alt\r\n[DATA]\r\nGLUCOSE=77\r\n"
                             "[STATUS]\r\nStatus=OK\r\n";
  const QString report = "/reportfile=" + dir.filePath("berichte.rpt");
  // The runs end in different places: after a print, at the report file, at the index, and before
  // any work. Each must have cleared the old figures by then.
  const struct {
    const char* what;
    QStringList arguments;
    const char* status;  // null: no status written
  } cases[] = {
      {"print", {"/db=" + db.path(), report, "/startdate=31122026", "/pdf=" + dir.filePath("x.pdf")}, "OK"},
      {"report action without its report file",
       {"/db=" + db.path(), "/action=report", "/reportfile=" + dir.filePath("fehlt.rpt")},
       "Berichtsdatei"},
      {"report action of no patient", {"/id=9", "/action=report", report}, "Patientenindex"},
      {"unknown action", {"/db=" + db.path(), "/action=LOESCHEN"}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QFile file(resultFile);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(earlier);
    }
    const Outcome outcome = run(c.arguments + QStringList{"/nocfg=1", "/LANGDLL=de", "/file=" + resultFile});
    // The caller's section now comes first, so the old JA line in front of it has gone too.
    EXPECT_TRUE(outcome.result.startsWith(QString::fromUtf8(caller))) << outcome.result.toStdString();
    EXPECT_FALSE(outcome.result.contains("Alt"));
    EXPECT_FALSE(outcome.result.contains("GLUCOSE"));
    // The unknown action writes no status, so no section may remain; in the other cases the old OK
    // has been replaced, not joined by a second one.
    EXPECT_EQ(outcome.result.count("[STATUS]"), c.status ? 1 : 0) << outcome.result.toStdString();
    if (c.status) {
      EXPECT_TRUE(outcome.result.contains("[STATUS]\r\nStatus=" + QString::fromUtf8(c.status)));
    }
  }
}

TEST_F(TamrelprintTest, AResultFileThatCannotBeWrittenFailsTheRunOnStandardError) {
  QDir().mkpath(dir.filePath("ordner"));
  struct Case {
    const char* what;
    QString file;
  };
  // Three reasons why the file cannot be created. The last path lies in /proc, where even root
  // cannot make a folder.
  const Case cases[] = {
      {"a folder", dir.filePath("ordner")},
      {"below a plain file", dir.filePath("berichte.rpt/result.txt")},
      {"in a folder that cannot be made", "/proc/zevaro4-tamrelprint/result.txt"},
  };
  for (const Case& c : cases) {
    const Outcome outcome =
        run({"/nocfg=1", "/LANGDLL=de", "/db=" + db.path(), "/action=REPORT",
             "/reportfile=" + dir.filePath("berichte.rpt"), "/startdate=31122026", "/file=" + c.file});
    EXPECT_NE(outcome.exitCode, 0) << c.what;
    // -1 would mean that the program did not end; a run that cannot report its result must still
    // come to an end by itself.
    EXPECT_NE(outcome.exitCode, -1) << c.what << ": the program ended";
    EXPECT_TRUE(outcome.output.contains("Ergebnisdatei kann nicht geschrieben werden: " + c.file))
        << c.what << ": " << outcome.output.toStdString();
    // The report action's patient was not written either: its status says so.
    EXPECT_TRUE(outcome.output.contains("(Status: Ergebnisdatei nicht geschrieben: NAME)"))
        << c.what << ": " << outcome.output.toStdString();
  }
  // The attempts must have replaced neither the folder nor the report file that stood in the way.
  EXPECT_TRUE(QFileInfo(dir.filePath("ordner")).isDir());
  EXPECT_TRUE(QFileInfo(dir.filePath("berichte.rpt")).isFile());
}

// Every action against each file a run reads or writes, in every state it
// may be found in: the exit code and the result file tell what happened. A
// file on which every read fails, also for root, is a link to /proc/self/mem
// (it opens, its reads fail). A read-only folder binds nobody under root: the
// cell that writes into one (the result file) is left out there; the cells
// that read from one still run.
TEST_F(TamrelprintTest, EveryInputFileInEveryStateIsToldTruly) {
  // Used as an index into the list of input names below, so the two must keep the same order.
  enum class Input { Patient, Report, Index, Language, Configuration, Result };
  // Indexes the list of state names in the same way. Empty and Damaged differ only in the bytes
  // the cell supplies.
  enum class State { Missing, Folder, BelowAFile, ReadsFail, Empty, Damaged, ReadOnlyFolder };
  // One input in one state with what is expected of every action. The defaults describe the common
  // case, in which printing ends like the report action and both readings are counted, so a row
  // names only what differs.
  struct Cell {
    Input input;
    State state;
    int exitCode;  // 2: the outcome on standard error
    const char* status;
    QByteArray content = {};            // of an empty or damaged file
    const char* printStatus = nullptr;  // the print run's, where it differs
    int readings = 2;                   // the report action's count of readings
    QDate from = {};                    // the first day of its period, where it matters
  };
  // Seven bytes repeated 600 times make 4200 bytes. The length is given because the first of them
  // is a zero; "=" and "[" are among them, so a loose search for keys or sections finds something.
  const QByteArray garbage = QByteArray("\x00\xff\x13\x7f=[\x01", 7).repeated(600);
  // Announces two entries but ends within the first, so Report2 has no period and the run must
  // name it.
  const QByteArray cutShort =
      "[REPORT INFO]\nDescription=Kurz\nEntries=2\n[Report1]\nType=16\nDateRange=1\nTimeFrom=0000\n";
  // Both periods can be read but no type can: the report action has all it needs, the print has
  // nothing to draw.
  const QByteArray typesLost =
      "[REPORT INFO]\nDescription=Ohne Typ\nEntries=2\n[Report1]\nDateRange=1\n"
      "[Report2]\nDateRange=6\nTimeFrom=0600\n";
  const QByteArray noPeriod = "[REPORT INFO]\nDescription=Ohne Zeitraum\nEntries=1\n[Report1]\nType=16\n";
  const QByteArray firstPeriodUnknown =
      "[REPORT INFO]\nDescription=Unbekannt\nEntries=1\n[Report1]\nType=16\nDateRange=99\n";
  const QByteArray emptyPeriod =
      "[REPORT INFO]\nDescription=Leerer Zeitraum\nEntries=1\n[Report1]\nType=16\nDateRange=\n";
  const QByteArray periodNoNumber =
      "[REPORT INFO]\nDescription=Kein Zeitraum\nEntries=1\n[Report1]\nType=16\nDateRange=abc\n";
  const QByteArray noEntries = "[REPORT INFO]\nDescription=Ohne Eintrag\nEntries=0\n";
  QFile patientFile(db.path());
  ASSERT_TRUE(patientFile.open(QIODevice::ReadOnly));
  // A sound database serves as a result file further down: if a caller mixes up the two paths, the
  // patient's data must survive.
  const QByteArray patientBytes = patientFile.readAll();
  // Readable text, yet without sections or keys, so it is refused as a result file although it
  // could be written.
  const QByteArray letter = "Sehr geehrte Frau Doktor,\nanbei die Werte.\n";
  const char* noText = "Ergebnisdatei wird nicht geschrieben, sie ist keine Textdatei mit Schlüsseln: ";
  const char* nothingPrinted = "Berichtsdatei enthält keine Einträge: ";
  // Two different days are needed: a file without entries counts today, an entry without a period
  // counts the start date.
  const QDate today = QDate::currentDate(), startDate(2026, 12, 31);
  const char* notOpened = "Patientendatenbank kann nicht";
  // A status that ends in a colon and a blank is followed by a path, so only its beginning is
  // compared. Where a row has a second status, the print run fails with it while the report action
  // ends as the first one says.
  const QList<Cell> cells = {
      {Input::Patient, State::Missing, 1, notOpened},
      {Input::Patient, State::Folder, 1, notOpened},
      {Input::Patient, State::BelowAFile, 1, notOpened},
      {Input::Patient, State::ReadsFail, 1, notOpened},
      {Input::Patient, State::Empty, 1, notOpened},
      {Input::Patient, State::Damaged, 1, notOpened, garbage},
      {Input::Patient, State::ReadOnlyFolder, 0, "OK"},
      {Input::Report, State::Missing, 1, "Berichtsdatei \"TAMREL\" kann nicht gefunden werden"},
      {Input::Report, State::Folder, 1, "Berichtsdatei \"TAMREL\" kann nicht gefunden werden"},
      {Input::Report, State::BelowAFile, 1, "Berichtsdatei \"TAMREL\" kann nicht gefunden werden"},
      {Input::Report, State::ReadsFail, 1, "Berichtsdatei kann nicht gelesen werden: "},
      // A file without entries: the report action counts today alone; there
      // is nothing to print.
      {Input::Report, State::Empty, 0, "OK", {}, nothingPrinted, 0, today},
      {Input::Report, State::Damaged, 0, "OK", garbage, nothingPrinted, 0, today},
      {Input::Report, State::Damaged, 0, "OK", noEntries, nothingPrinted, 0, today},
      {Input::Report, State::Damaged, 1,
       "Zeitraum von Report2 der Berichtsdatei kann nicht gelesen werden: ", cutShort},
      // A first entry without a period rule: rule 0, the start date alone.
      {Input::Report, State::Damaged, 0, "OK", noPeriod, nullptr, 0, startDate},
      {Input::Report, State::Damaged, 0, "OK", emptyPeriod, nullptr, 0, startDate},
      {Input::Report, State::Damaged, 1,
       "Zeitraum von Report1 der Berichtsdatei kann nicht gelesen werden: ", periodNoNumber},
      {Input::Report, State::Damaged, 1,
       "Zeitraum von Report1 der Berichtsdatei kann nicht gelesen werden: ", firstPeriodUnknown},
      // The periods are there: the report action counts them; nothing prints.
      {Input::Report, State::Damaged, 0, "OK", typesLost,
       "Berichtsdatei enthält keinen Bericht, der gedruckt wird: "},
      {Input::Report, State::ReadOnlyFolder, 0, "OK"},
      {Input::Index, State::Missing, 1, "Patientenindex kann nicht gelesen werden: index.mdb"},
      {Input::Index, State::Folder, 1, "Patientenindex kann nicht gelesen werden: index.mdb"},
      {Input::Index, State::ReadsFail, 1, "Patientenindex kann nicht gelesen werden: index.mdb"},
      {Input::Index, State::Empty, 1, "Patientenindex kann nicht gelesen werden: index.mdb"},
      {Input::Index, State::Damaged, 1, "Patientenindex kann nicht gelesen werden: index.mdb", garbage},
      {Input::Index, State::ReadOnlyFolder, 0, "OK"},
      {Input::Language, State::Missing, 1, "Sprachdatei nicht gefunden"},
      {Input::Language, State::Folder, 1, "Sprachdatei nicht gefunden"},
      {Input::Language, State::BelowAFile, 1, "Sprachdatei nicht gefunden"},
      {Input::Language, State::ReadsFail, 1, "Sprachdatei nicht gefunden"},
      {Input::Language, State::Empty, 1, "Sprachdatei nicht gefunden"},
      {Input::Language, State::Damaged, 1, "Sprachdatei nicht gefunden", garbage},
      {Input::Language, State::ReadOnlyFolder, 0, "OK"},
      // Without the installation's settings the patient file has no password.
      {Input::Configuration, State::Missing, 1, notOpened},
      {Input::Configuration, State::Folder, 1, notOpened},
      {Input::Configuration, State::BelowAFile, 1, notOpened},
      {Input::Configuration, State::ReadsFail, 1, notOpened},
      {Input::Configuration, State::Empty, 1, notOpened},
      {Input::Configuration, State::Damaged, 1, notOpened, garbage},
      {Input::Configuration, State::ReadOnlyFolder, 0, "OK"},
      {Input::Result, State::Missing, 0, "OK"},
      {Input::Result, State::Folder, 2, "Ergebnisdatei kann nicht geschrieben werden: "},
      {Input::Result, State::BelowAFile, 2, "Ergebnisdatei kann nicht geschrieben werden: "},
      {Input::Result, State::Empty, 0, "OK"},
      // A file that is no text of keys stays as it is, the patient file too.
      {Input::Result, State::Damaged, 2, noText, garbage},
      {Input::Result, State::Damaged, 2, noText, patientBytes},
      {Input::Result, State::Damaged, 2, noText, letter},
      {Input::Result, State::ReadOnlyFolder, 0, "OK"},
  };
  // Each cell runs three times. The print has no switch of its own; its empty list is what the
  // code below recognises it by.
  const struct {
    const char* what;
    QStringList arguments;
  } actions[] = {
      {"print", {}},
      {"report action", {"/action=REPORT"}},
      {"status line", {"/action=REPORT", "/statusonly=1"}},
  };
  // Permissions do not bind root, so a read-only folder would accept the result file and the cell
  // would test nothing.
  const bool root = geteuid() == 0;
  const char* states[] = {"missing", "a folder", "below a file",         "reads fail",
                          "empty",   "damaged",  "in a read-only folder"};
  const char* inputs[] = {"patient file",  "report file",   "index",
                          "language pack", "configuration", "result file"};
  int number = 0;
  for (const Cell& cell : cells) {
    for (const auto& action : actions) {
      const QString what = QStringLiteral("%1 %2 (%3): %4")
                               .arg(inputs[int(cell.input)], states[int(cell.state)])
                               .arg(cell.content.left(40).simplified())
                               .arg(action.what);
      SCOPED_TRACE(what.toStdString());
      if (cell.input == Input::Result && cell.state == State::ReadOnlyFolder && root) {
        std::cout << "left out under root (a read-only folder takes its files): " << what.toStdString()
                  << "\n";
        continue;
      }
      // A new folder for every run, so nothing that one action writes can help or hinder the next.
      const QString folder = dir.filePath(QStringLiteral("zelle%1").arg(++number));
      ASSERT_TRUE(QDir().mkpath(folder));
      const QString pdf = folder + "/bericht.pdf";
      // Everything starts out sound; the switch below then replaces the one file that the cell is
      // about.
      QString patient = db.path(), report = dir.filePath("berichte.rpt"), language = "de";
      // Changes the fixture's member, because run() reads the result from there.
      resultFile = folder + "/ergebnis.txt";
      QString workingFolder;
      // Drops the variables of the cell before, which would otherwise still redirect the language
      // or configuration.
      environment.clear();
      // The file of the cell's input at `path`, in the cell's state; the
      // sound file is made by `sound`. Returns the path the run is given.
      const auto place = [&](QString path, const std::function<void(const QString&)>& sound) {
        // Missing does nothing, as the folder is new and holds no such file.
        switch (cell.state) {
          case State::Missing:
            break;
          case State::Folder:
            QDir().mkpath(path);
            break;
          case State::BelowAFile: {
            QFile plain(folder + "/datei");
            plain.open(QIODevice::WriteOnly);
            // The only state that changes the path: the file is looked for below "datei", which is
            // a plain file and can hold nothing.
            path = folder + "/datei/" + QFileInfo(path).fileName();
            break;
          }
          case State::ReadsFail:
            // The link opens without trouble and fails at the first read, so checking only whether
            // the file opens is not enough.
            QFile::link("/proc/self/mem", path);
            break;
          case State::Empty:
          case State::Damaged: {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write(cell.content);
            break;
          }
          case State::ReadOnlyFolder:
            // The sound file is written now, while the folder still takes files; write permission
            // is withdrawn only after the switch.
            sound(path);
            break;
        }
        return path;
      };
      const auto copyOf = [](const QString& from) {
        // Holds the path by value, because the returned function is called after copyOf has ended.
        return [from](const QString& to) { QFile::copy(from, to); };
      };
      switch (cell.input) {
        case Input::Patient:
          patient = place(folder + "/patient.pxd", copyOf(db.path()));
          break;
        case Input::Report:
          report = place(folder + "/bericht.rpt", copyOf(dir.filePath("berichte.rpt")));
          break;
        case Input::Index:
          // The index is not named by a switch: without a configuration the program looks in its
          // working folder, so that has to be the cell's folder.
          workingFolder = folder;
          // The sound state needs a real index. In the other states the patient file is put there
          // alone, so that it cannot be what is missing.
          if (cell.state == State::ReadOnlyFolder)
            writeIndex(folder);
          else
            QFile::copy(db.path(), folder + "/ZV4_000001.pxd");
          // The function is empty because writeIndex has already made the sound index. The
          // returned path is not needed, since the program finds the file by its fixed name.
          place(folder + "/index.mdb", [](const QString&) {});
          break;
        case Input::Language: {
          // A name that only the cell's folder can supply, so the shipped folder cannot step in
          // for a broken pack.
          language = "zelle";
          const QString pack = place(folder + "/zelle.lng", copyOf(ZEVARO4_SOURCE_DIR "/lang/de.lng"));
          // The cell's folder comes first. The shipped one stays in the path because the program
          // needs its German texts to report the failure.
          environment.insert("ZEVARO4_LANG_PATH", QFileInfo(pack).path() + ":" ZEVARO4_SOURCE_DIR "/lang");
          break;
        }
        case Input::Configuration:
          // run() applies these variables after its own, so this path wins over the fixture's
          // sound configuration.
          environment.insert("ZEVARO4_CONFIG",
                             place(folder + "/zevaro4.conf", copyOf(dir.filePath("zevaro4.conf"))));
          break;
        case Input::Result:
          // The path may change, as for a file below a plain file, so the member must follow it.
          // The sound file holds a caller's section whose survival is checked below.
          resultFile = place(resultFile, [](const QString& path) {
            QFile file(path);
            file.open(QIODevice::WriteOnly);
            file.write("[AUFTRAG]\r\nNummer=42\r\n");
          });
          break;
      }
      const QString held = cell.state == State::ReadOnlyFolder ? folder : QString();
      // The folder can still be entered and its files read. This must come after the cell's files
      // are in place.
      if (!held.isEmpty()) QFile::setPermissions(held, QFile::ReadOwner | QFile::ExeOwner);
      QStringList arguments = {"/nocfg=1", "/LANGDLL=" + language, "/reportfile=" + report,
                               "/startdate=31122026", "/file=" + resultFile};
      // Only the index cells look the patient up by number; the others name the file directly, so
      // that a missing index cannot disturb them.
      arguments << (cell.input == Input::Index ? "/id=1" : "/db=" + patient);
      if (action.arguments.isEmpty()) arguments << "/pdf=" + pdf;
      const Outcome outcome = run(arguments + action.arguments, workingFolder);
      // Given back at once, before any check can leave the test, so that the temporary folder can
      // be deleted.
      if (!held.isEmpty())
        QFile::setPermissions(held, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

      const bool print = action.arguments.isEmpty();
      // An empty report file, for example, gives the print run the status that there are no
      // entries, while both report actions expect OK.
      const QString status = QString::fromUtf8(print && cell.printStatus ? cell.printStatus : cell.status);
      // A print status of its own always means a failed print, hence 1 even where the cell says 0.
      const int exitCode = print && cell.printStatus ? 1 : cell.exitCode;
      EXPECT_EQ(outcome.exitCode, exitCode) << outcome.result.toStdString() << outcome.output.toStdString();
      // Exit code 2 means that the outcome could not be put into the result file, so it is looked
      // for in the program's output.
      if (exitCode == 2) {
        EXPECT_TRUE(outcome.output.contains(status)) << outcome.output.toStdString();
        EXPECT_FALSE(outcome.result.contains("Status=OK"));
        if (cell.input == Input::Result && cell.state == State::Damaged) {
          QFile left(resultFile);
          // Compared byte for byte with what was there before the run.
          EXPECT_TRUE(left.open(QIODevice::ReadOnly) && left.readAll() == cell.content) << "left as it was";
          EXPECT_FALSE(QFile::exists(pdf)) << "nothing printed for a result nobody can read";
        }
        // The checks below look into the result file, which in this case holds no word from the
        // run.
        continue;
      }
      EXPECT_TRUE(outcome.result.contains("[STATUS]\r\nStatus=" + status)) << outcome.result.toStdString();
      // Counts the key and not the section, so a second status line within one section would be
      // noticed too.
      EXPECT_EQ(outcome.result.count("Status="), 1) << outcome.result.toStdString();
      if (cell.input == Input::Result && cell.state == State::ReadOnlyFolder) {
        EXPECT_TRUE(outcome.result.contains("[AUFTRAG]\r\nNummer=42\r\n")) << "the caller's content stays";
      }
      const bool ok = exitCode == 0;
      if (print) {
        EXPECT_EQ(QFile::exists(pdf), ok);
      } else if (action.arguments.contains("/statusonly=1")) {
        // Both sides are truth values: JA must be there if the run succeeded with readings and
        // must be absent otherwise. With the next check, a failed run may show neither word.
        EXPECT_EQ(outcome.result.startsWith("JA\r\n"), ok && cell.readings > 0)
            << outcome.result.toStdString();
        EXPECT_EQ(outcome.result.startsWith("NEIN\r\n"), ok && cell.readings == 0);
      } else {
        // Also works both ways: the count is there after success and missing after a failure.
        EXPECT_EQ(outcome.result.contains(QStringLiteral("GLUCOSE=%1\r\n").arg(cell.readings)), ok)
            << outcome.result.toStdString();
        if (ok && cell.from.isValid()) {
          // The day as the program writes it, in the system's date format.
          const QLocale tests;
          // The program formats dates by the system's locale while the tests may have another
          // default, so it is switched for this one call and put back at once.
          QLocale::setDefault(QLocale::system());
          const QString from = zevaro::automation::oleFormat(zevaro::automation::toOleDate(cell.from),
                                                             QStringLiteral("Short Date"));
          QLocale::setDefault(tests);
          EXPECT_TRUE(outcome.result.contains("RANGE FROM=" + from + "\r\n")) << outcome.result.toStdString();
        }
      }
    }
  }
}

TEST_F(TamrelprintTest, ConfiguredIndexMustExist) {
  // Without /nocfg the program uses its installation, which in the fixture's empty data folder has
  // no index yet.
  const Outcome outcome = run({"/LANGDLL=de", "/id=1", "/file=" + resultFile});
  EXPECT_TRUE(outcome.result.contains("Indexdatei nicht gefunden !")) << outcome.result.toStdString();
  // The program folder is the per-user data folder; its patient folder was made.
  EXPECT_TRUE(QDir(dir.filePath("data/zevaro4/tamrelprint/patients")).exists());
  // With an index there, the patient is found.
  writeIndex(dir.filePath("data/zevaro4/tamrelprint/patients"));
  QDir().mkpath(dir.filePath("data/zevaro4/tamrelprint/reports"));
  // The run below names no report file, so this one is found by its description "TAMREL", the name
  // used when no report is given. The extension is in capitals and must be accepted as well.
  writeReportFile(dir.filePath("data/zevaro4/tamrelprint/reports/A.RPT"), "TAMREL", {16});
  const Outcome found = run({"/LANGDLL=de", "/id=1", "/startdate=31122026", "/pdf=" + dir.filePath("c.pdf"),
                             "/file=" + resultFile});
  EXPECT_TRUE(found.result.contains("Status=OK")) << found.result.toStdString() << found.output.toStdString();
  // One entry in the report file, one page.
  EXPECT_EQ(pdfPages(dir.filePath("c.pdf")), 1);
}

// The laboratory page of a configured installation takes the definitions of
// its common database (the lookup database); without configuration, those of
// the patient's file.
TEST_F(TamrelprintTest, LaboratoryDefinitionsOfTheInstallationElseOfThePatientFile) {
  // This definition of the field differs from the installation's in its description and upper
  // limit, so the printed text shows which one was taken.
  db.row("labdefs", {{"field", "dhbac"},
                     {"LongDesc", "HbA1c aus der Patientendatei"},
                     {"unit", 2},
                     {"displayunit", 2},
                     {"rangefrom", 4.0},
                     {"rangeuntil", 6.5}});
  db.row("patdat_labs", {{"vdate", PatientDb::date("12/30/2026")}, {"method", 0}, {"dhbac", 6.75}});
  // Ends with a slash, so the names below are appended directly.
  const QString program = dir.filePath("data/zevaro4/tamrelprint/");
  QDir().mkpath(program + "patients");
  writeIndex(program + "patients");
  // Protected with the password that the fixture's configuration names, since the program opens
  // the common database with its own settings.
  ASSERT_TRUE(zevaro::database::createCommonDatabase(program + "defs.mdb", PatientDb::kPassword));
  {
    // The block ends the connection before the program opens the same file.
    auto engine = zevaro::jet::DBEngine::create("DAO.DBEngine.36");
    auto common = engine->OpenDatabase(program + "defs.mdb", false, false,
                                       QString("MS Access;pwd=") + PatientDb::kPassword);
    ASSERT_TRUE(common);
    ASSERT_TRUE(common->Execute(
        "INSERT INTO LABORDEFINITIONEN (field, LongDesc, unit, displayunit, rangefrom, rangeuntil) "
        "VALUES ('dhbac', 'HbA1c der Installation', 2, 2, 4, 6)"));
    common->Close();
  }
  writeReportFile(dir.filePath("labor.rpt"), "Labor", {31});
  const QString pdf = dir.filePath("labor.pdf");
  const QStringList common = {"/LANGDLL=de", "/reportfile=" + dir.filePath("labor.rpt"),
                              "/startdate=31122026", "/pdf=" + pdf, "/file=" + resultFile};
  // Without /nocfg and with a patient number the run goes through the installation, including its
  // common database.
  Outcome outcome = run(QStringList{"/id=1"} + common);
  ASSERT_TRUE(outcome.result.contains("Status=OK")) << outcome.result.toStdString();
  QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("HbA1c der Installation")) << text.toStdString();
  // The value 6.75 is printed with one decimal as 6.8 and marked as above the upper limit. The
  // pattern takes a comma or a point, as the locale decides.
  EXPECT_TRUE(text.contains(QRegularExpression("6[,.]8 +>"))) << text.toStdString();

  // The same patient data named directly and without a configuration: now only the definitions in
  // the patient's file are left.
  outcome = run(QStringList{"/nocfg=1", "/db=" + db.path()} + common);
  ASSERT_TRUE(outcome.result.contains("Status=OK")) << outcome.result.toStdString();
  text = pdfText(pdf);
  EXPECT_TRUE(text.contains("HbA1c aus der Patientendatei")) << text.toStdString();
}

// The main job's sample installation: the program finds the patient, the
// language pack, the common database and the report colours in it.
TEST_F(TamrelprintTest, SampleInstallationPrintsTheDoctorsReport) {
  using zevaro::registry::HKEY_CURRENT_USER;
  using zevaro::registry::RegistryStore;
  const QByteArray previous = qgetenv("ZEVARO4_REGISTRY_DIR");
  // The sample installation is written by this process, which must therefore use the registry
  // folder that run() gives to the program.
  qputenv("ZEVARO4_REGISTRY_DIR", dir.filePath("registry").toUtf8());
  // The outcome is kept and checked only after the variable has been put back, so a failure cannot
  // leave it changed for later tests.
  const bool written =
      zevaro::tools::writeSampleInstallation(dir.filePath("installation"), PatientDb::kPassword);
  const auto colour = [](const char* name) {
    // A value that is missing gives 0, which is also black; the checks against 0 below therefore
    // cover both.
    const auto value = RegistryStore::queryValue(
        HKEY_CURRENT_USER, "SOFTWARE\\Norbrix\\ZEVARO5 PRO\\Profiles\\Default\\User Configuration", name);
    return value ? value->data.toUInt() : 0u;
  };
  // A set drops equal colours, so a size of 3 proves that all three differ.
  const QSet<quint32> pressure = {colour("colorBPSys"), colour("colorBPDia"), colour("colorPulse")};
  const quint32 basal = colour("colorInsulin2");
  qputenv("ZEVARO4_REGISTRY_DIR", previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(pressure.size(), 3) << "systole, diastole and pulse in colours of their own";
  EXPECT_FALSE(pressure.contains(0)) << "none black";
  EXPECT_NE(basal, 0u);
  EXPECT_NE(basal, 0xFFFFFFu) << "basal insulin visible on white paper";

  const QString pdf = dir.filePath("arztbericht.pdf");
  // No database and no language are named: the program has to find both through the registry and
  // the installation.
  const Outcome outcome =
      run({"/id=1", "/reportfile=" ZEVARO4_SOURCE_DIR "/quickprint/samples/arztbericht.rpt",
           "/startdate=31122026", "/pdf=" + pdf, "/file=" + resultFile});
  ASSERT_TRUE(outcome.result.contains("Status=OK"))
      << outcome.result.toStdString() << outcome.output.toStdString();
  const int pages = pdfPages(pdf);
  // The report file has 15 entries, each of which prints at least one page. The upper bound leaves
  // room for entries that need more.
  EXPECT_GE(pages, 15);
  EXPECT_LE(pages, 25);
  const QString text = pdfText(pdf);
  EXPECT_TRUE(text.contains("Maria Beispiel")) << text.toStdString();
  // The value 6.8 lies above the range 4.0 to 6.5 and must carry the mark for it.
  EXPECT_TRUE(text.contains(QRegularExpression("HbA1c \\(eingegeben\\) +% +4[,.]0 - 6[,.]5 +6[,.]8 +>")))
      << "the laboratory values of the quarter";
}

// The sample patient's quarter on day pages: one page a day, 91 pages for
// the 91 days, whatever each day holds (the rapid boluses in a row of their
// own, as the installation shows them).
TEST_F(TamrelprintTest, SampleQuarterPrintsOneDayPageADay) {
  // Same change of the registry folder as in the test above, put back before the result is
  // asserted.
  const QByteArray previous = qgetenv("ZEVARO4_REGISTRY_DIR");
  qputenv("ZEVARO4_REGISTRY_DIR", dir.filePath("registry").toUtf8());
  const bool written =
      zevaro::tools::writeSampleInstallation(dir.filePath("installation"), PatientDb::kPassword);
  qputenv("ZEVARO4_REGISTRY_DIR", previous);
  ASSERT_TRUE(written);
  QFile report(dir.filePath("tage.rpt"));
  ASSERT_TRUE(report.open(QIODevice::WriteOnly));
  // DateRange=6 goes back 90 days from the start date: 31.12.2026 gives 02.10.2026, which makes 91
  // days with both ends.
  report.write("[REPORT INFO]\nDescription=Tage\nEntries=1\n[Report1]\nType=10\nDateRange=6\n");
  report.close();
  const QString pdf = dir.filePath("tage.pdf");
  // The German locale fixes the names of the weekdays and the order of the dates that are looked
  // for below.
  const Outcome outcome = run({"/id=1", "/reportfile=" + dir.filePath("tage.rpt"), "/startdate=31122026",
                               "/pdf=" + pdf, "/file=" + resultFile},
                              QString(), "de_DE.UTF-8");
  ASSERT_TRUE(outcome.result.contains("Status=OK"))
      << outcome.result.toStdString() << outcome.output.toStdString();
  EXPECT_EQ(pdfPages(pdf), 91);
  const QString text = pdfText(pdf);
  // One footer for each page; a day that spilled onto a second page would raise both counts.
  EXPECT_EQ(text.count("Tagesdiagramm"), 91) << "each page's footer";
  EXPECT_TRUE(text.contains("Freitag, 02.10.2026")) << "the first day";
  EXPECT_TRUE(text.contains("Donnerstag, 31.12.2026")) << "the last day";
}

// The host's window of the print (made to delete itself on close) closed
// or deleted from a timer while DoPrint builds the report, at the first and
// later runs of pending events: the print ends, touching nothing of the
// window; the host's next window prints.
TEST_F(TamrelprintTest, TheWindowGoneWhileDoPrintRunsEndsThePrint) {
  using zevaro::quickprint::MainWindow;
  const QByteArray previousConfig = qgetenv("ZEVARO4_CONFIG");
  const QByteArray previousLanguages = qgetenv("ZEVARO4_LANG_PATH");
  // The window lives in this process, so run() is not involved and the variables have to be set
  // here.
  qputenv("ZEVARO4_CONFIG", dir.filePath("zevaro4.conf").toUtf8());
  qputenv("ZEVARO4_LANG_PATH", ZEVARO4_SOURCE_DIR "/lang");
  const QString pdf = dir.filePath("fenster.pdf");
  // Counts the rounds in which the window really disappeared during the print.
  int gone = 0;
  for (const bool closeIt : {false, true}) {
    // The number of the timer call at which the window goes. Low numbers hit the start of the
    // print, higher ones later stages.
    for (const int n : {1, 2, 5, 20}) {
      SCOPED_TRACE(std::string(closeIt ? "closed" : "deleted") + " at timer #" + std::to_string(n));
      // The window of the dialog, which waits for the user.
      QPointer<MainWindow> window(new MainWindow(
          zevaro::quickprint::readRequest({"/nocfg=1", "/LANGDLL=de", "/file=" + resultFile})));
      window->setAttribute(Qt::WA_DeleteOnClose);
      // No patient is named, so start() leaves the window waiting and the test can call DoPrint
      // itself, as a host would.
      ASSERT_FALSE(window->start());
      QTimer timer;
      int count = 0;
      QObject::connect(&timer, &QTimer::timeout, [&] {
        // The null check covers calls that come after the window has gone. The counter goes up
        // first, so each call is numbered whether it acts or not.
        if (++count != n || window.isNull()) return;
        if (closeIt)
          window->close();
        else
          delete window.data();
      });
      // An interval of 0 fires whenever events are processed, so each such pause within DoPrint
      // can be hit.
      timer.start(0);
      // The window may be destroyed while its own method runs. After each run of pending events
      // DoPrint must find that out before it uses a member again.
      const QString status = window->DoPrint(db.path(), dir.filePath("berichte.rpt"), pdf);
      timer.stop();
      // Closing only schedules the deletion. This carries it out now, so the next line sees
      // whether the window is gone.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      if (window.isNull()) {
        ++gone;
      } else {
        // The timer did not reach its number before the print ended, so the print must have
        // succeeded and the window is deleted here.
        EXPECT_EQ(status.toStdString(), "OK");
        delete window.data();
      }
    }
  }
  // Guards the test itself: if the window survived every round, nothing would have been tested.
  EXPECT_GT(gone, 0);
  MainWindow after(zevaro::quickprint::readRequest({"/nocfg=1", "/LANGDLL=de", "/file=" + resultFile}));
  ASSERT_FALSE(after.start());
  // A new window prints as usual, so the broken-off prints left nothing behind that blocks the
  // next one.
  EXPECT_EQ(after.DoPrint(db.path(), dir.filePath("berichte.rpt"), pdf).toStdString(), "OK");
  qputenv("ZEVARO4_CONFIG", previousConfig);
  qputenv("ZEVARO4_LANG_PATH", previousLanguages);
}

// Switches, one argument at a time.
TEST(SwitchTest, ValuesKeepTheirCaseAndEmptyValuesAreNotGiven) {
  using namespace zevaro::quickprint;
  // /name occurs twice in different letter case, and /statusonly has a value that is a number but
  // does not switch it on.
  const QStringList arguments = {
      "/db=",         "/pdf=/tmp/Mein Bericht.pdf", "/NAME=Müller", "/name=Zweiter", "/statusonly=0,4",
      "/action=print"};
  EXPECT_FALSE(switchValue(arguments, "/db=")) << "an empty value takes nothing of the next switch";
  EXPECT_EQ(switchValue(arguments, "/pdf=").value(), "/tmp/Mein Bericht.pdf");
  const QuickPrintRequest request = readRequest(arguments);
  EXPECT_EQ(request.name, "Müller") << "the first occurrence, its case kept";
  // The value is kept as it was written; other tests pass "report" and "REPORT", so its case
  // matters only where it is compared.
  EXPECT_EQ(request.action, "print");
  EXPECT_FALSE(request.statusOnly);
  EXPECT_FALSE(isAutomatic(request)) << "a family name alone opens the dialog";
  EXPECT_TRUE(readRequest({"/statusonly=1"}).statusOnly);
  // The birth date beside the name makes the patient definite enough to run without the dialog.
  EXPECT_TRUE(isAutomatic(readRequest({"/name=A", "/geb=15.09.1965"})));
  // A switch of the patient that does not read is meant for an unattended
  // run, which fails with it instead of waiting in the dialog.
  for (const QStringList& unread :
       {QStringList{"/name=A", "/geb=kein Datum"}, QStringList{"/id=\""}, QStringList{"/db=\"/ohne Ende"},
        QStringList{"/vorname=\"A", "/name=B"}}) {
    // A value that cannot be read still counts as given. Were it dropped, the name alone would
    // open a dialog that nobody answers.
    const QuickPrintRequest unattended = readRequest(unread);
    EXPECT_TRUE(isAutomatic(unattended)) << unread.join(' ').toStdString();
    // Just the one bad switch is listed; the readable name beside it is not.
    ASSERT_EQ(unattended.unreadable.size(), 1) << unread.join(' ').toStdString();
  }
  EXPECT_TRUE(readRequest({"/db=", "/id=\"\"", "/name=A"}).unreadable.isEmpty())
      << "empty values are not given";
}

// Dates in the system's short date format: a two-digit year is one of 1930
// to 2029, as every date of the library reads; a day the calendar lacks does
// not read.
TEST(SwitchTest, DatesOfTheShortFormatReadTwoDigitYearsFrom1930To2029) {
  using namespace zevaro::quickprint;
  // A default-constructed QLocale is the current default. It is kept so that the last line can
  // restore it.
  const QLocale previous;
  struct Case {
    const char* locale;
    const char* text;
    QDate date;  // invalid: does not read
  };
  // The pairs 29 and 30 mark both ends of the window: 2029 and 1930. 29.02.00 exists because 2000
  // was a leap year, 2/29/23 does not. Dates with a four-digit year read in the forms shown even
  // when they do not follow the locale.
  const Case cases[] = {
      {"de_DE", "01.03.24", {2024, 3, 1}},
      {"de_DE", "12.05.05", {2005, 5, 12}},
      {"de_DE", "31.12.29", {2029, 12, 31}},
      {"de_DE", "01.01.30", {1930, 1, 1}},
      {"de_DE", "15.09.65", {1965, 9, 15}},
      {"de_DE", "29.02.00", {2000, 2, 29}},
      {"de_DE", "1.3.24", {2024, 3, 1}},
      {"de_DE", "01.03.2024", {2024, 3, 1}},
      {"de_DE", "1965-09-15", {1965, 9, 15}},
      {"de_DE", "31.02.24", {}},
      {"de_DE", "01.13.24", {}},
      {"de_DE", "kein Datum", {}},
      {"en_US", "3/1/24", {2024, 3, 1}},
      {"en_US", "12/31/29", {2029, 12, 31}},
      {"en_US", "1/1/30", {1930, 1, 1}},
      {"en_US", "15.09.1965", {1965, 9, 15}},
      {"en_US", "2/29/23", {}},
  };
  for (const Case& c : cases) {
    QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
    // A text that does not read gives the date value 0, which is 30.12.1899, so that day stands
    // for "no date" here.
    EXPECT_EQ(zevaro::automation::oleToDate(readUserDate(c.text)),
              c.date.isValid() ? c.date : QDate(1899, 12, 30))
        << c.locale << " " << c.text;
  }
  QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
  // The same rules must hold for the three date switches, and none of them may be listed as
  // unreadable.
  const QuickPrintRequest request = readRequest({"/from=01.03.24", "/until=31.03.24", "/geb=12.05.05"});
  EXPECT_EQ(zevaro::automation::oleToDate(request.fromDate), QDate(2024, 3, 1));
  EXPECT_EQ(zevaro::automation::oleToDate(request.untilDate), QDate(2024, 3, 31));
  EXPECT_EQ(zevaro::automation::oleToDate(request.birthDate), QDate(2005, 5, 12));
  EXPECT_TRUE(request.unreadable.isEmpty());
  QLocale::setDefault(previous);
}

TEST(SwitchTest, AQuotedValueIsTheTextBetweenTheQuotes) {
  using namespace zevaro::quickprint;
  struct Case {
    const char* argument;
    std::optional<QString> value;
  };
  // The switch name matches in any case, and a blank after the closing quote is dropped. Empty
  // quotes and an open quote both give no value. Quotes that do not begin the value are ordinary
  // characters.
  const Case cases[] = {
      {"/db=\"/path/with blank/x.pxd\"", "/path/with blank/x.pxd"},
      {"/DB=\"C:\\Daten\\x.pxd\" ", "C:\\Daten\\x.pxd"},
      {"/db=\"\"", std::nullopt},
      {"/db=\"/ohne Ende", std::nullopt},
      {"/db=/a\"b\"", "/a\"b\""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(switchValue({QString::fromUtf8(c.argument)}, "/db="), c.value) << c.argument;
  EXPECT_EQ(readRequest({"/pdf=\"/tmp/Mein Bericht.pdf\""}).pdfFile, "/tmp/Mein Bericht.pdf");
}

// Report files read without a program.
TEST(ReportFileTest, DefinitionTextOfTheEntries) {
  using namespace zevaro::quickprint;
  QTemporaryDir dir;
  const QString file = dir.filePath("r.rpt");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The gaps are on purpose: the second entry has no type and no start time, and the third has a
  // type and a period that cannot be used and no times at all.
  out.write(
      "[report info]\nEntries=3\n[Report1]\nType=5\nDateRange=5\nTimeFrom=2200\nTimeUntil=0600\nWeekdays=17\n"
      "[Report2]\nDateRange=8\nTimeUntil=0000\nWeekdays=7\n[Report3]\nType=abc\nDateRange=99\n");
  out.close();
  // An entry reads as type, first day, last day, two times and seven weekday places. Weekdays=17
  // fills places 1 and 7: 1000007. Rule 5 gives 15.03. to 14.04.2026, a month less a day. An end
  // time of 0600 lies before 2200 and becomes 2359, as does 0000. Type, start time and period
  // carry over from the entry before where they are missing or unusable, but missing weekdays mean
  // all seven.
  EXPECT_EQ(GetReportDef(file, "15032026", 0, 0, QDate(2026, 6, 1)),
            "0051503202614042026220023591000007|"
            "0050101202615032026220023590000007|"
            "0050101202615032026220023591234567|");
  // A missing file gives an empty text, the same as a file without entries.
  EXPECT_EQ(GetReportDef(dir.filePath("none.rpt"), "", 0, 0), "");
}

// A day of an entry's period outside the years 100 to 9999 has no four-digit
// year the report reads back as the same day: such an entry is refused, named.
TEST(ReportFileTest, AnEntryWithADayOutsideTheYearsOfTheTextIsRefused) {
  using namespace zevaro::quickprint;
  using zevaro::automation::toOleDate;
  QTemporaryDir dir;
  const QString file = dir.filePath("r.rpt");
  struct Case {
    const char* what;
    int rule;
    const char* startDate;
    // 0 means that the date was not given, so the entry's own rule decides.
    OleDate from = 0, until = 0;
    const char* dates = nullptr;  // the second entry's days, nullptr: refused
    // Most failures below concern the second entry, whose rule varies. A bad start, from or until
    // date already spoils the first.
    const char* refused = "Report2";
  };
  // The first two cases lie just inside the limits. Rule 5 from 15.12.9999 would end in January
  // 10000, and 90 days back from 01.01.0100 is in year 99.
  const QList<Case> cases = {
      {"the first day of year 100", 0, "01010100", 0, 0, "0101010001010100"},
      {"the last day of year 9999", 0, "31129999", 0, 0, "3112999931129999"},
      {"a month from December 9999", 5, "15129999"},
      {"90 days back from year 100", 6, "01010100"},
      {"a start date in year 1", 0, "01010001", 0, 0, nullptr, "Report1"},
      {"a from date in year 50", 0, "31122026", toOleDate(QDate(50, 6, 1)), 0, nullptr, "Report1"},
      {"an until date past year 9999", 0, "31122026", 0, toOleDate(QDate(10000, 1, 1)), nullptr, "Report1"},
  };
  for (const Case& c : cases) {
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The first entry always uses rule 0, the start date alone, so it stays valid when only the
    // second entry's rule leads out of range.
    out.write(QStringLiteral("[REPORT INFO]\nEntries=2\n[Report1]\nType=16\nDateRange=0\n"
                             "[Report2]\nType=9\nDateRange=%1\n")
                  .arg(c.rule)
                  .toUtf8());
    out.close();
    QString failure;
    const QString text = GetReportDef(file, c.startDate, c.from, c.until, QDate(2026, 6, 1), &failure);
    if (c.dates) {
      // Takes the second entry and skips the three digits of its type; the next 16 characters are
      // its first and last day.
      EXPECT_EQ(text.section('|', 1, 1).mid(3, 16).toStdString(), c.dates) << c.what;
      EXPECT_EQ(failure.toStdString(), "") << c.what;
    } else {
      // The whole text is empty, also when the first entry was sound: a report is given complete
      // or not at all.
      EXPECT_EQ(text.toStdString(), "") << c.what;
      EXPECT_EQ(failure.toStdString(), entryOutOfRangeText(file, c.refused).toStdString()) << c.what;
    }
  }
}

// The shipped report files: the doctor's quarterly report in the order a
// diabetologist reads it, printed readably; the report with every type.
TEST(ReportFileTest, ShippedReportFiles) {
  using namespace zevaro::quickprint;
  const QString doctor = ZEVARO4_SOURCE_DIR "/quickprint/samples/arztbericht.rpt";
  QStringList types;
  for (const QString& entry : GetReportDef(doctor, "31122026", 0, 0).split('|', Qt::SkipEmptyParts)) {
    // 02.10.2026 to 31.12.2026 in the form the text uses, eight digits for each day.
    EXPECT_EQ(entry.mid(3, 16), "0210202631122026") << "the last 90 days: " << entry.toStdString();
    types << entry.left(3);
  }
  EXPECT_EQ(types.join(' '), "035 016 026 012 044 021 023 013 011 042 014 019 031 030 025");
  // Here and below the default passed in differs from the value expected, so a key missing from
  // the shipped file fails the check.
  EXPECT_EQ(GetIni("SETUP", "Connect", "-1", doctor), "0") << "readings as dots";
  EXPECT_EQ(GetIni("SETUP", "AVG", "0", doctor), "-1") << "the hourly mean line";
  EXPECT_EQ(GetIni("SETUP", "ShowMAX", "500", doctor), "350");
  EXPECT_EQ(GetIni("SETUP", "Sensor", "", doctor), "-1") << "the sensor readings it counts are drawn";
  const QString all = ZEVARO4_SOURCE_DIR "/quickprint/samples/alle-berichte.rpt";
  // Each entry ends with a "|", so the number of bars is the number of entries.
  EXPECT_EQ(GetReportDef(all, "31122026", 0, 0).count('|'), 35);
}

}  // namespace

// The dialog: without patient switches the window shows the lists.
namespace {

TEST(DialogTest, WithoutPatientSwitchesTheWindowShowsTheLists) {
  using namespace zevaro::quickprint;
  QTemporaryDir dir;
  ASSERT_TRUE(zevaro::database::createPatientIndexDatabase(dir.filePath("index.mdb")));
  auto engine = zevaro::jet::DBEngine::create("DAO.DBEngine.36");
  auto index = engine->OpenDatabase(dir.filePath("index.mdb"), false, false, "MS Access;");
  ASSERT_TRUE(index);
  ASSERT_TRUE(index->Execute(
      "INSERT INTO [INDEX] (ID, Name, FirstName, dateofbirth) VALUES (7, 'Müller', 'Anna', #9/15/1965#)"));
  // Has neither a first name nor a birth date, so the list must show the family name alone.
  ASSERT_TRUE(index->Execute("INSERT INTO [INDEX] (ID, Name) VALUES (8, 'Ohnevorname')"));
  index->Close();
  // Created out of order, with one extension in capitals and one file that is no report file, to
  // test sorting and filtering.
  for (const char* name : {"b.rpt", "a.RPT", "c.txt"}) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("[REPORT INFO]\nDescription=Bericht ") + name + "\nEntries=0\n");
  }
  const QString previous = QDir::currentPath();
  // Without a configuration the index and the report files are looked for in the working folder,
  // so it has to be set before the window starts.
  QDir::setCurrent(dir.path());
  MainWindow window(
      readRequest({"/nocfg=1", "/LANGDLL=de", "/name=Müller", "/file=" + dir.filePath("r.txt")}));
  // Attached before start(), or the signal sent during it would be missed.
  QSignalSpy status(&window, &MainWindow::statusChanged);
  // A family name alone does not make the run unattended, so the window opens although a name was
  // given.
  EXPECT_FALSE(window.start()) << "the dialog waits for the user";
  QDir::setCurrent(previous);
  EXPECT_TRUE(window.isVisible());
  const auto lists = window.findChildren<QComboBox*>();
  ASSERT_EQ(lists.size(), 2);
  ASSERT_EQ(lists[0]->count(), 2);
  EXPECT_TRUE(lists[0]->itemText(0).startsWith("Anna Müller (")) << lists[0]->itemText(0).toStdString();
  EXPECT_EQ(lists[0]->itemText(1), "Ohnevorname");
  // The entry carries the patient's number as its data, so a choice does not depend on the text
  // shown.
  EXPECT_EQ(lists[0]->itemData(0).toInt(), 7);
  EXPECT_EQ(lists[1]->count(), 2) << "the .rpt files, sorted, without regard to case";
  // "a.RPT" comes before "b.rpt" although it was created later; c.txt is not listed.
  EXPECT_EQ(lists[1]->itemText(0), "Bericht a.RPT");
  EXPECT_EQ(window.statusText(), "Bitte warten");
  EXPECT_EQ(status.size(), 1);
  EXPECT_EQ(window.findChildren<QPushButton*>().size(), 2);
}

}  // namespace
