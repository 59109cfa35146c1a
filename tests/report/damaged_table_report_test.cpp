// A report over a patient file that opens but whose glucose table cannot be
// read (damaged in the middle, or missing): every section that reads the
// table fails the run, which says what could not be read; nothing of it is
// printed, saved or reported ready as the patient's report.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "common/language_text.h"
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

class DamagedTableReportTest : public ShippedPackReportTest {
 protected:
  void SetUp() override {
    ShippedPackReportTest::SetUp();
    writeLimits();
    const zevaro::testing::PageRange pages = zevaro::testing::fillGlucose(db, 600, "3/1/2024", 7);
    db.pressure("3/2/2024", "08:00", 130, 85, 70);
    damaged = dir.filePath("damaged.pxd");
    zevaro::testing::writeDamagedCopy(db.path(), pages, damaged);
    ASSERT_TRUE(QFile::copy(db.path(), dir.filePath("missing.pxd")));
    missing = dir.filePath("missing.pxd");
    dropGlucose(missing);
    report->setShowDateOfPrint(QString());
    report->setSaveReport(true);
    report->setSaveFileName(dir.filePath("report.vp"));
  }
  void TearDown() override {
    zevaro::jet::dropUnusedConnections();
    ShippedPackReportTest::TearDown();
  }

  static void dropGlucose(const QString& path) { dropTable(path, "glucose"); }
  static void dropTable(const QString& path, const QString& table) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &handle, SQLITE_OPEN_READWRITE, nullptr),
              SQLITE_OK);
    sqlite3_key(handle, PatientDb::kPassword, int(qstrlen(PatientDb::kPassword)));
    EXPECT_EQ(sqlite3_exec(handle, ("DROP TABLE " + table).toUtf8().constData(), nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
  }

  // Runs the definition on the file as patient 1; true when the run succeeded.
  bool run(const QString& path, const QString& definition) {
    QFile::remove(dir.filePath("report.vp"));
    report->setDatabaseName(path);
    report->setPatientID(1);
    report->setReportDef(definition);
    return report->CreateReport();
  }

  // The circles printed on all pages.
  int circles() const {
    int count = 0;
    for (int page = 0; page < report->vsp().pageCount(); ++page)
      for (const PageOp& op : report->vsp().pageOps(page)) count += op.kind == PageOp::Kind::Circle ? 1 : 0;
    return count;
  }

  QTemporaryDir dir;
  QString damaged;
  QString missing;
};

TEST_F(DamagedTableReportTest, EverySectionThatReadsGlucoseFailsTheRun) {
  // Statistics, protocol, data list, list analysis, glucose diary grid,
  // compact table, daily diary, standard day, overview, time-zone analysis,
  // histogram, diabetes pass, month statistics, week.
  const int types[] = {16, 15, 40, 42, 9, 17, 37, 12, 5, 26, 44, 35, 11, 20};
  QSignalSpy ready(report.get(), &Report::OutputReady);
  for (const int type : types) {
    ASSERT_TRUE(run(db.path(), entry(type) + "|")) << type << ": " << report->status().toStdString();
    ASSERT_GT(report->vsp().pageCount(), 0) << type;
    ASSERT_TRUE(QFile::exists(dir.filePath("report.vp"))) << type;
    const int readyBefore = ready.size();
    for (const QString& path : {damaged, missing}) {
      const std::string what = std::to_string(type) + " on " + path.toStdString();
      EXPECT_FALSE(run(path, entry(type) + "|")) << what;
      EXPECT_TRUE(report->status().startsWith("Die Daten können nicht gelesen werden: " + path))
          << what << ": " << report->status().toStdString();
      EXPECT_EQ(report->vsp().pageCount(), 0) << what << ": no page of a part passes for the report";
      EXPECT_FALSE(QFile::exists(dir.filePath("report.vp"))) << what << ": nothing is saved";
    }
    EXPECT_EQ(ready.size(), readyBefore) << type;
  }
}

TEST_F(DamagedTableReportTest, DiaryGridOnTheHostsObjectPrintsNothingOfAPart) {
  zevaro::printer::Printer host;
  const QVariant target = QVariant::fromValue<QObject*>(&host);
  const QVariant first = PatientDb::date("3/1/2024"), last = PatientDb::date("3/7/2024");
  report->setDatabaseName(db.path());
  report->CreateRTFReport(target, first, last, 0.0, 0.0, "", "", "");
  ASSERT_GT(host.table().bodyRowCount(), 0);
  ASSERT_EQ(report->status(), "");
  for (const QString& path : {damaged, missing}) {
    zevaro::printer::Printer other;
    report->setDatabaseName(path);
    report->CreateRTFReport(QVariant::fromValue<QObject*>(&other), first, last, 0.0, 0.0, "", "", "");
    EXPECT_TRUE(report->status().startsWith("Die Daten können nicht gelesen werden: " + path))
        << report->status().toStdString();
    EXPECT_LE(other.table().bodyRowCount(), 0) << path.toStdString() << ": no grid of a part";
  }
}

// The names of the patient's own events are read from the run's file at its
// start: a table of names with damaged pages fails the run, whatever the
// sections read.
TEST_F(DamagedTableReportTest, OwnEventNamesThatCannotBeReadFailTheRun) {
  zevaro::testing::PageRange pages;
  pages.first = int(QFile(db.path()).size() / 1024);
  db.execute(
      QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2999) "
                     "INSERT INTO customevents (evno, Event) SELECT i, 'Ereignis ' || i || "
                     "' des Patienten, eigens benannt, mit einem langen Namen, der viel Platz braucht' "
                     "FROM n"));
  pages.end = int(QFile(db.path()).size() / 1024);
  const QString names = dir.filePath("names.pxd");
  zevaro::testing::writeDamagedCopy(db.path(), pages, names);
  QSignalSpy ready(report.get(), &Report::OutputReady);
  for (const int type : {32, 40}) {
    ASSERT_TRUE(run(db.path(), entry(type) + "|")) << type << ": " << report->status().toStdString();
    EXPECT_FALSE(run(names, entry(type) + "|")) << type;
    EXPECT_TRUE(report->status().startsWith("Die Daten können nicht gelesen werden: " + names))
        << report->status().toStdString();
    EXPECT_EQ(report->vsp().pageCount(), 0) << type;
  }
  EXPECT_EQ(ready.size(), 2);
}

TEST_F(DamagedTableReportTest, SectionsOfOtherTablesFailWhenTheirTableIsMissing) {
  const struct {
    int type;
    const char* table;
  } cases[] = {
      {30, "patdat_doctor"}, {31, "labdefs"}, {32, "memos"},   {25, "day_info"},
      {16, "pressure"},      {16, "intakes"}, {15, "insulin"}, {32, "customevents"},
  };
  for (const auto& c : cases) {
    const QString path = dir.filePath(QStringLiteral("without-%1.pxd").arg(c.table));
    ASSERT_TRUE(QFile::copy(db.path(), path));
    dropTable(path, c.table);
    ASSERT_TRUE(run(db.path(), entry(c.type) + "|")) << c.type;
    EXPECT_FALSE(run(path, entry(c.type) + "|")) << c.type << " without " << c.table;
    EXPECT_TRUE(report->status().contains(QStringLiteral("no such table: %1").arg(c.table)))
        << report->status().toStdString();
    EXPECT_EQ(report->vsp().pageCount(), 0) << c.type << " without " << c.table;
  }
}

// A weight column holding a text (a foreign or imported file) is no read
// that fails: the weight page prints the weights that are numbers and says
// on the chart that the others could not be read.
TEST_F(DamagedTableReportTest, AWeightThatIsNoNumberIsSaidOnTheWeightPage) {
  db.dayInfo("3/2/2024", 70).dayInfo("3/4/2024", 75).dayInfo("3/6/2024", 72);
  ASSERT_TRUE(run(db.path(), entry(25) + "|")) << report->status().toStdString();
  const int dots = circles();
  EXPECT_FALSE(allTexts().contains(zevaro::common::entriesNotRead()));

  db.execute(QStringLiteral("UPDATE day_info SET iWeight = '80,5' WHERE iWeight = 75"));
  ASSERT_TRUE(run(db.path(), entry(25) + "|")) << report->status().toStdString();
  EXPECT_EQ(report->status(), "");
  EXPECT_TRUE(allTexts().contains(zevaro::common::entriesNotRead()));
  EXPECT_LT(circles(), dots);
}

TEST_F(DamagedTableReportTest, StatusNamesTheSectionAndTheTable) {
  EXPECT_FALSE(run(missing, entry(16) + "|"));
  EXPECT_EQ(report->status().toStdString(), ("Die Daten können nicht gelesen werden: " + missing +
                                             ", Abschnitt Statistik (no such table: glucose)")
                                                .toStdString());
  EXPECT_FALSE(run(damaged, entry(40) + "|"));
  EXPECT_TRUE(report->status().contains("Tabelle glucose")) << report->status().toStdString();

  // A section of other tables prints; the run fails at the first one that
  // reads the damaged table, and the pages before it go with it.
  ASSERT_TRUE(run(damaged, entry(30) + "|"));
  EXPECT_FALSE(run(damaged, entry(30) + "|" + entry(16) + "|"));
  EXPECT_EQ(report->vsp().pageCount(), 0);

  // The next run that reads everything clears the status.
  ASSERT_TRUE(run(db.path(), entry(16) + "|"));
  EXPECT_EQ(report->status(), "");
}

}  // namespace
}  // namespace report_test
