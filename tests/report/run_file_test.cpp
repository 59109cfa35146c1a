// A report run reads one patient file, the one named when it starts, from its
// first page to its last, and fails as a whole when that file fails: two
// patient files A and B that share record ids and differ in password, a host
// that names B during the run, and files that cannot be read before and
// during the run. The document is read as its reader reads it, from its PDF.
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "common/installation_config.h"
#include "fixtures/damaged_table.h"
#include "platform/jet/sqlite_connection.h"
#include "platform/printer/printer.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::testing::PatientDb;

// One week, every day, the whole day: "<type>0103202407032024000023591234567".
QString entry(int type) {
  return QStringLiteral("%1").arg(type, 3, 10, QLatin1Char('0')) + "0103202407032024000023591234567";
}

// Statistics, standard day (hidden analysis chart), glucose diary grid,
// protocol, weight (hidden lab and nutrition charts), week, day charts.
QString everyKindOfPage() {
  QString definition;
  for (const int type : {16, 12, 9, 15, 25, 20, 10}) definition += entry(type) + "|";
  return definition;
}

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RunFileTest : public ShippedPackReportTest {
 protected:
  void SetUp() override {
    ShippedPackReportTest::SetUp();
    // A: Erika Muster (the fixture's patient), limits 60/180, readings of 120
    // and one of 250 each day, a meal and a weight.
    writeLimits();
    for (int day = 1; day <= 7; ++day) {
      const QString date = QStringLiteral("3/%1/2024").arg(day);
      db.glucose(date, "07:30", 120).glucose(date, "12:00", 250);
    }
    db.meal("3/2/2024", "12:00", 4);
    db.dayInfo("3/3/2024", 71.5);
    // B: Bert Beta with the same record ids, another password, other limits
    // and other readings.
    b.row("patdat", {{"pat_id", 1}, {"name", "Beta"}, {"firstname", "Bert"}, {"gender", 2}});
    b.row("patdat_setup",
          {{"pat_id", 1}, {"BGHyper", 300}, {"BGHypo", 40}, {"BGTargetMax", 200}, {"BGTargetMin", 90}});
    for (int day = 1; day <= 7; ++day) b.glucose(QStringLiteral("3/%1/2024").arg(day), "09:00", 333);
    b.meal("3/2/2024", "12:00", 9);
    b.dayInfo("3/3/2024", 99.5);
    report->setShowDateOfPrint(QString());
    report->setSaveReport(true);
    report->setSaveFileName(dir.filePath("report.vp"));
  }
  void TearDown() override {
    zevaro::jet::dropUnusedConnections();
    ShippedPackReportTest::TearDown();
  }

  // Runs the definition; `during` runs in the host's progress handler after
  // the first entry. Checks what a failed run leaves: no document, nothing
  // saved, no OutputReady.
  bool run(const QString& definition, const std::function<void()>& during = {}) {
    QFile::remove(dir.filePath("report.vp"));
    report->setReportDef(definition);
    int entries = 0;
    const auto connection = QObject::connect(report.get(), &Report::progress, [&](short&, short&) {
      if (++entries == 1 && during) during();
    });
    QSignalSpy ready(report.get(), &Report::OutputReady);
    const bool done = report->CreateReport();
    QObject::disconnect(connection);
    EXPECT_EQ(ready.size(), done ? 1 : 0);
    EXPECT_EQ(QFile::exists(dir.filePath("report.vp")), done) << "saved only when done";
    if (!done) {
      EXPECT_EQ(report->vsp().pageCount(), 0) << "no page of a part passes for the report";
    }
    return done;
  }

  QTemporaryDir dir;
  PatientDb b{QStringLiteral("kennwort-b")};
};

TEST_F(RunFileTest, AFileNamedDuringTheRunCountsFromTheNextRun) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  const QString definition = everyKindOfPage();
  ASSERT_TRUE(run(definition)) << report->status().toStdString();
  const QString ofA = pdfText();
  ASSERT_TRUE(ofA.contains("Muster")) << ofA.toStdString();
  ASSERT_FALSE(ofA.contains("333"));
  const QByteArray fileB = bytesOf(b.path());

  // The host switches to patient B while the run prints A.
  ASSERT_TRUE(run(definition, [&] {
    report->setDBPW(b.password());
    report->setDatabaseName(b.path());
    report->setPatientID(1);
  })) << report->status().toStdString();
  const QString switched = pdfText();
  EXPECT_FALSE(switched.contains("Beta"));
  EXPECT_FALSE(switched.contains("333")) << "none of B's readings";
  EXPECT_EQ(switched, ofA) << "the document of A alone, page for page";
  EXPECT_EQ(report->bgHyper(), 180) << "A's limits";
  EXPECT_EQ(bytesOf(b.path()), fileB);
  // What the host wrote stays written, and the next run prints B.
  EXPECT_EQ(report->DatabaseName(), b.path());
  EXPECT_EQ(report->DBPW(), b.password());
  ASSERT_TRUE(run(definition)) << report->status().toStdString();
  const QString ofB = pdfText();
  EXPECT_TRUE(ofB.contains("Beta")) << ofB.toStdString();
  EXPECT_TRUE(ofB.contains("333"));
  EXPECT_FALSE(ofB.contains("Muster"));
  EXPECT_EQ(report->bgHyper(), 300);
}

// The host names a file for its controls: path, password, patient and the
// common database beside it.
void nameFile(Report& control, const PatientDb& file) {
  control.setDBPW(file.password());
  control.setDatabaseName(file.path());
  control.setPatientID(1);
  control.setCommonDatabaseName(file.path());
}

// The patient's family name another report control of the host reads from
// the file with the password; empty when the file does not open with it.
QString patientOf(const QString& path, const QString& password) {
  Report other;
  other.setDBPW(password);
  other.setDatabaseName(path);
  other.setPatientID(1);
  return other.ReportPatient.name;
}

// Whatever the event the host writes in (the entries' progress, the status
// the run clears, a page started, a timer of its own that the run's waiting
// lets run, the document being ready), the run prints the file of its start
// alone and the next run the file written. Meanwhile another control of the
// host reads the file named with its own password, and the run's file only
// with the run's password if the host names that. The runs alternate between
// A and B, so that each direction is run back to back.
TEST_F(RunFileTest, WhatTheHostWritesInAnyEventOfARunCountsFromTheNextRun) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is missing";
  // Statistics and standard day (its hidden analysis chart lets events run).
  const QString definition = entry(16) + "|" + entry(12) + "|";
  const QByteArray fileB = bytesOf(b.path());
  ASSERT_TRUE(run(definition)) << report->status().toStdString();
  const QString ofA = pdfText();
  nameFile(*report, b);
  ASSERT_TRUE(run(definition)) << report->status().toStdString();
  const QString ofB = pdfText();
  ASSERT_TRUE(ofB.contains("Beta") && ofB.contains("333")) << ofB.toStdString();
  ASSERT_FALSE(ofB.contains("Muster"));

  const PatientDb* printing = &b;
  bool written = false;
  const auto write = [&] {
    if (written) return;
    written = true;
    const PatientDb& other = printing == &db ? b : db;
    EXPECT_EQ(patientOf(other.path(), other.password()), printing == &db ? "Beta" : "Muster");
    EXPECT_EQ(patientOf(printing->path(), "not-the-password-1"), QString())
        << "the run's password opens its file for the run alone";
    nameFile(*report, other);
  };
  using Connect = std::function<QMetaObject::Connection()>;
  const struct {
    const char* event;
    Connect connect;
  } events[] = {
      {"progress of the first entry",
       [&] { return QObject::connect(report.get(), &Report::progress, write); }},
      {"progress of the last entry",
       [&] {
         return QObject::connect(report.get(), &Report::progress, [&](short& done, short& total) {
           if (done > total) write();
         });
       }},
      {"status cleared at the start",
       [&] {
         report->setstatus("vorher");
         return QObject::connect(report.get(), &Report::StatusChanged, write);
       }},
      // The printing surface's page events are the host's turn too.
      {"second page started",
       [&] {
         return QObject::connect(&report->vsp(), &zevaro::printer::Printer::NewPageEvent,
                                 [&, pages = 0]() mutable {
                                   if (++pages == 2) write();
                                 });
       }},
      {"host's timer",
       [&] {
         QTimer::singleShot(0, report.get(), [&] {
           if (report->running()) write();
         });
         return QMetaObject::Connection();
       }},
      {"document ready", [&] { return QObject::connect(report.get(), &Report::OutputReady, write); }},
  };
  for (const auto& e : events) {
    SCOPED_TRACE(e.event);
    written = false;
    const QMetaObject::Connection connection = e.connect();
    const bool done = run(definition);
    QObject::disconnect(connection);
    EXPECT_TRUE(done) << report->status().toStdString();
    EXPECT_TRUE(written);
    EXPECT_EQ(pdfText(), printing == &db ? ofA : ofB) << "the file of the run's start alone";
    printing = printing == &db ? &b : &db;
  }
  ASSERT_TRUE(run(definition)) << report->status().toStdString();
  EXPECT_EQ(pdfText(), printing == &db ? ofA : ofB) << "the file written during the last run";
  EXPECT_EQ(bytesOf(b.path()), fileB);
}

// A file opened with the installation's password (the host names none) is
// read with it to the end of the run, whatever password the host names
// during the run.
TEST_F(RunFileTest, AFileOfTheInstallationsPasswordIsReadWithItToTheEnd) {
  PatientDb installed(zevaro::common::configuredDefaultPassword());
  installed.row("patdat", {{"pat_id", 1}, {"name", "Delta"}, {"firstname", "Dora"}, {"gender", 1}});
  installed.glucose("3/4/2024", "08:00", 144);
  report->setDBPW(QString());
  report->setDatabaseName(installed.path());
  const QString definition = entry(16) + "|" + entry(9) + "|";
  ASSERT_TRUE(run(definition, [&] { nameFile(*report, b); })) << report->status().toStdString();
  EXPECT_EQ(report->status(), QString());
  const QStringList printed = allTexts();
  EXPECT_TRUE(printed.join('\n').contains("Delta")) << printed.join('\n').toStdString();
}

TEST_F(RunFileTest, AFileThatCannotBeReadFailsTheRunAndIsNamed) {
  const QString definition = entry(16) + "|" + entry(12) + "|" + entry(9) + "|";
  const zevaro::testing::PageRange pages = zevaro::testing::fillGlucose(db, 600, "3/1/2024", 7);
  const QString damaged = dir.filePath("damaged.pxd");
  zevaro::testing::writeDamagedCopy(db.path(), pages, damaged);
  const QString foreign = dir.filePath("foreign.pxd");
  {
    QFile file(foreign);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(4096, 'x'));
  }
  const QString cannotOpen = "Die Datenbank kann nicht geöffnet werden: ";
  const QString cannotRead = "Die Daten können nicht gelesen werden: ";
  const struct {
    const char* name;
    QString file;
    QString password;
    QString status;
  } before[] = {
      {"no file", "", PatientDb::kPassword, cannotOpen + "keine Datei angegeben"},
      {"missing file", dir.filePath("missing.pxd"), PatientDb::kPassword,
       cannotOpen + dir.filePath("missing.pxd")},
      {"wrong password", db.path(), "not-the-password-1", cannotOpen + db.path()},
      {"foreign file", foreign, PatientDb::kPassword, cannotOpen + foreign},
      {"damaged table", damaged, PatientDb::kPassword, cannotRead + damaged},
  };
  for (const auto& c : before) {
    SCOPED_TRACE(c.name);
    report->setDBPW(c.password);
    report->setDatabaseName(c.file);
    EXPECT_FALSE(run(definition));
    EXPECT_TRUE(report->status().startsWith(c.status)) << report->status().toStdString();
  }
  report->setDBPW(db.password());
  report->setDatabaseName(db.path());
  ASSERT_TRUE(run(definition)) << report->status().toStdString();

  // The same ways, from the host's progress handler during the run: the file
  // itself failing fails this run; a name or password written counts from
  // the next run, which fails on it.
  const auto during = zevaro::testing::readFailureCases(
      db, [&](const QString& path) { report->setDatabaseName(path); }, QStringLiteral("glucose"));
  for (const auto& c : during) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    const bool fileFails = name == "file gone" || name == "missing table";
    EXPECT_EQ(run(definition, c.fail), !fileFails);
    if (fileFails) {
      EXPECT_TRUE(report->status().startsWith(cannotRead + db.path())) << report->status().toStdString();
    } else {
      EXPECT_EQ(report->status(), QString());
      EXPECT_FALSE(run(definition));
      EXPECT_TRUE(report->status().startsWith(cannotOpen)) << report->status().toStdString();
    }
    if (c.mend) c.mend();
  }

  // A sound file without any entry is a report of no readings.
  PatientDb empty;
  report->setDatabaseName(empty.path());
  EXPECT_TRUE(run(definition)) << report->status().toStdString();
  EXPECT_EQ(report->status(), QString());
}

TEST_F(RunFileTest, ASecondRunRefusedDuringARunLeavesTheFirstRunsStatus) {
  const QString definition = entry(16) + "|" + entry(16) + "|";
  ASSERT_TRUE(run(definition)) << report->status().toStdString();
  const int pages = report->vsp().pageCount();
  bool refused = false;
  const auto second = [&] {
    refused = !report->CreateReport();
    EXPECT_EQ(report->status(), "Es wird bereits ein Bericht erstellt.") << "the second caller hears why";
  };
  ASSERT_TRUE(run(definition, second));
  EXPECT_TRUE(refused);
  EXPECT_EQ(report->status(), QString());
  // A header document would start a document under the run's as well.
  ASSERT_TRUE(run(definition, [&] {
    report->DrawHeader("Kopf", 1);
    EXPECT_EQ(report->status(), "Es wird bereits ein Bericht erstellt.");
  }));
  EXPECT_EQ(report->vsp().pageCount(), pages) << "every page of the run";
  EXPECT_EQ(report->status(), QString());

  // A run that fails after the refusal keeps its own failure.
  const auto secondThenGone = [&] {
    second();
    ASSERT_TRUE(QFile::rename(db.path(), db.path() + ".gone"));
  };
  EXPECT_FALSE(run(definition, secondThenGone));
  EXPECT_TRUE(report->status().startsWith("Die Daten können nicht gelesen werden: " + db.path()))
      << report->status().toStdString();
  ASSERT_TRUE(QFile::rename(db.path() + ".gone", db.path()));
}

TEST_F(RunFileTest, DiaryGridOfAFileThatDoesNotOpenIsNoGridAndSaysWhy) {
  const QVariant first = PatientDb::date("3/1/2024"), last = PatientDb::date("3/7/2024");
  const struct {
    const char* name;
    QString file;
    QString password;
    QString named;
  } cases[] = {
      {"no file", "", PatientDb::kPassword, "keine Datei angegeben"},
      {"missing file", dir.filePath("missing.pxd"), PatientDb::kPassword, dir.filePath("missing.pxd")},
      {"wrong password", db.path(), "not-the-password-1", db.path()},
  };
  for (const bool compact : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (compact ? ", compact" : ""));
      zevaro::printer::Printer host;
      const QVariant target = QVariant::fromValue<QObject*>(&host);
      report->setstatus("");
      report->setDBPW(c.password);
      report->setDatabaseName(c.file);
      if (compact)
        report->CreateRTFReport_Compact(target, first, last, 0.0, 0.0, "", "", "");
      else
        report->CreateRTFReport(target, first, last, 0.0, 0.0, "", "", "");
      EXPECT_TRUE(report->status().startsWith("Die Datenbank kann nicht geöffnet werden: " + c.named))
          << report->status().toStdString();
      EXPECT_LE(host.table().bodyRowCount(), 0) << "no grid";
    }
  }
  // The file that opens gives its grid.
  zevaro::printer::Printer host;
  report->setstatus("");
  report->setDBPW(db.password());
  report->setDatabaseName(db.path());
  report->CreateRTFReport(QVariant::fromValue<QObject*>(&host), first, last, 0.0, 0.0, "", "", "");
  EXPECT_EQ(report->status(), QString());
  EXPECT_GT(host.table().bodyRowCount(), 0);
}

}  // namespace
}  // namespace report_test
