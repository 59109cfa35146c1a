// Two programs storing glucose readings into one patient file at the same
// time, one reading per call: a writer of the library (the edit dialog, the
// grid's save, the quick entry's save, the batch and the single-entry
// writer) in each, or in one of them, with the other a program that holds
// each of its writes for a while (see pairsOfPrograms). Every reading of both is in the file once,
// read back past the library, and no program was refused or showed a box.
// The programs are this test program run again as children.
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QSet>
#include <QThread>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "database/record_writers.h"
#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_date.h"
#include "platform/jet/engine_limits.h"
#include "platform/jet/sqlite_connection.h"

namespace dialogs_test {
namespace {

using namespace zevaro;
using zevaro::testing::PatientDb;

constexpr int kReadings = 150;
constexpr const char* kDay = "3/7/2004";

const char* const kWriters[] = {"edit dialog", "grid", "quick entry", "batch writer", "single-entry writer"};
// The other program that holds each of its writes for a while.
constexpr const char* kSlowWriter = "slow writer";

// The reading `n` of the program `program` (0 or 1): its minute of the day
// and a value no other reading has.
int minuteOf(int n) {
  return n;
}
int valueOf(int program, int n) {
  return 40 + program * 200 + n;
}

common::GlucoseRow readingOf(int program, int n) {
  common::GlucoseRow row;
  row.vdate = PatientDb::date(QString::fromLatin1(kDay));
  row.vtime = automation::toOleTime(QTime(0, 0).addSecs(minuteOf(n) * 60));
  row.value = std::int16_t(valueOf(program, n));
  return row;
}

// A child's part: waits for the parent's word on its input, then stores its
// readings one call after another and says how many calls stored one and how
// many boxes it showed.
class GlucoseWriters : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // A child writes into the parent's file; the tests here into their own.
    if (qEnvironmentVariableIsSet("ZEVARO4_TEST_SHARED_FILE"))
      caller.DatabaseName = qEnvironmentVariable("ZEVARO4_TEST_SHARED_FILE");
  }

  bool store(const QString& writer, int program, int n) {
    const QString path = caller.DatabaseName;
    std::vector<common::GlucoseRow> rows{readingOf(program, n)};
    if (writer == QLatin1String("edit dialog")) {
      Opening entry;
      entry.kind = common::kEntryGlucose;
      entry.addNew = true;
      entry.day = QString::fromLatin1(kDay);
      return open(entry,
                  [&](QDialog& dialog) {
                    type(child<QLineEdit>(dialog, "txtTime"),
                         QTime(0, 0).addSecs(minuteOf(n) * 60).toString(QStringLiteral("hhmm")));
                    type(child<QLineEdit>(dialog, "txtValue"), QString::number(valueOf(program, n)));
                    clickOk(dialog);
                  })
          .changed;
    }
    if (writer == QLatin1String("grid") || writer == QLatin1String("quick entry"))
      return database::db_SaveGlucoseRows(path, writer == QLatin1String("grid") ? 1 : 0, rows, 1, {},
                                          nullptr) == 1;
    if (writer == QLatin1String("batch writer"))
      return database::db_WriteGlucose(path, 1, rows, nullptr, nullptr, -1, -1) == 1;
    return database::db_WriteGlucoseEntry(path, rows[0], nullptr, true);
  }
};

// Another program's writes, past the library, on one connection: each
// takes the file for writing, stores its reading and keeps the file for some
// milliseconds before it commits. The number of readings stored.
int storeSlowly(const QString& path, int program) {
  sqlite3* plain = nullptr;
  int stored = 0;
  const QByteArray password = PatientDb::kPassword;
  if (sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READWRITE, nullptr) ==
          SQLITE_OK &&
      sqlite3_key(plain, password.constData(), int(password.size())) == SQLITE_OK) {
    sqlite3_busy_timeout(plain, 5000);
    for (int n = 0; n < kReadings; ++n) {
      const common::GlucoseRow row = readingOf(program, n);
      const QByteArray insert =
          QStringLiteral("INSERT INTO glucose (pat_id, vdate, vtime, value) VALUES (1, %1, %2, %3)")
              .arg(row.vdate, 0, 'g', 17)
              .arg(row.vtime, 0, 'g', 17)
              .arg(row.value)
              .toUtf8();
      bool ok = sqlite3_exec(plain, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK &&
                sqlite3_exec(plain, insert.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
      QThread::msleep(8);
      ok = sqlite3_exec(plain, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
      stored += ok;
    }
  }
  sqlite3_close(plain);
  return stored;
}

TEST_F(GlucoseWriters, DISABLED_Writes) {
  const QString writer = qEnvironmentVariable("ZEVARO4_TEST_WRITER");
  const int program = qEnvironmentVariableIntValue("ZEVARO4_TEST_PROGRAM");
  std::printf("ready\n");
  std::fflush(stdout);
  char word[8] = {};
  if (!std::fgets(word, sizeof word, stdin)) return;
  int stored = 0;
  if (writer == QLatin1String(kSlowWriter)) {
    stored = storeSlowly(caller.DatabaseName, program);
  } else {
    for (int n = 0; n < kReadings; ++n) stored += store(writer, program, n);
  }
  std::printf("stored=%d boxes=%d\n", stored, int(user->messages().size()));
  for (const QString& text : messages()) std::printf("box: %s\n", qPrintable(text));
  std::fflush(stdout);
}

// Another program holds the file for writing for longer than a write waits:
// every writer gives up after its wait and says so (the dialog, the batch and
// the single-entry writers with a box, the saves of the grids and the quick
// entry to their caller), and stores nothing; once the other program is done
// the same reading is stored.
TEST_F(GlucoseWriters, AWriterBesideAProgramThatHoldsTheFileGivesUpAfterItsWaitAndStoresNothing) {
  jet::EngineLimits briefly = jet::engineLimits();
  const jet::EngineLimits usual = briefly;
  briefly.busyMilliseconds = 200;
  jet::setEngineLimits(briefly);
  for (const char* writer : kWriters) {
    SCOPED_TRACE(writer);
    execute(QStringLiteral("DELETE FROM glucose"));
    // The writer's connection is opened anew, with the shorter wait.
    jet::dropUnusedConnections();
    freshUser();
    sqlite3* other = nullptr;
    ASSERT_EQ(
        sqlite3_open_v2(QFile::encodeName(db.path()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr),
        SQLITE_OK);
    const QByteArray password = db.password().toUtf8();
    ASSERT_EQ(sqlite3_key(other, password.constData(), int(password.size())), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other,
                           "BEGIN IMMEDIATE; INSERT INTO glucose (pat_id, vdate, vtime, value) VALUES (1, "
                           "38053, 0.9, 333)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(store(QLatin1String(writer), 0, 7));
    EXPECT_LT(waited.elapsed(), 20000);
    const bool tellsItself = QByteArray(writer) != "grid" && QByteArray(writer) != "quick entry";
    EXPECT_EQ(messages().size(), tellsItself ? 1 : 0) << messages().join(u'|').toStdString();
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_EQ(db.plainRows(QStringLiteral("SELECT value FROM glucose")), (QList<QStringList>{{"333"}}));
    freshUser();
    EXPECT_TRUE(store(QLatin1String(writer), 0, 7));
    EXPECT_EQ(db.plainRows(QStringLiteral("SELECT value FROM glucose ORDER BY value")),
              (QList<QStringList>{{QString::number(valueOf(0, 7))}, {"333"}}));
  }
  jet::setEngineLimits(usual);
  jet::dropUnusedConnections();
}

// The pairs of programs: in the suite each writer once, beside another writer
// or the slow one; with ZEVARO4_TWO_PROGRAMS_ALL set, each writer beside
// itself and beside the slow one.
std::vector<std::pair<const char*, const char*>> pairsOfPrograms() {
  if (!qEnvironmentVariableIsSet("ZEVARO4_TWO_PROGRAMS_ALL"))
    return {{kWriters[0], kWriters[1]}, {kWriters[2], kWriters[3]}, {kWriters[4], kSlowWriter}};
  std::vector<std::pair<const char*, const char*>> pairs;
  for (const char* writer : kWriters)
    for (const char* other : {writer, kSlowWriter}) pairs.emplace_back(writer, other);
  return pairs;
}

TEST(TwoPrograms, EveryReadingOfTwoProgramsWritingAtOnceIsStoredOnce) {
  for (const auto& [writer, other] : pairsOfPrograms()) {
    SCOPED_TRACE(std::string(writer) + " and " + other);
    PatientDb file;
    file.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}, {"gender", 1}});
    QProcess programs[2];
    for (int program = 0; program < 2; ++program) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("ZEVARO4_TEST_SHARED_FILE", file.path());
      env.insert("ZEVARO4_TEST_WRITER", QString::fromLatin1(program == 0 ? writer : other));
      env.insert("ZEVARO4_TEST_PROGRAM", QString::number(program));
      env.insert("QT_QPA_PLATFORM", "offscreen");
      programs[program].setProcessEnvironment(env);
      programs[program].start(
          QCoreApplication::applicationFilePath(),
          {"--gtest_also_run_disabled_tests", "--gtest_filter=GlucoseWriters.DISABLED_Writes"});
    }
    // Both set up before either writes.
    QByteArray output[2];
    for (int program = 0; program < 2; ++program) {
      while (!output[program].contains("ready\n") && programs[program].waitForReadyRead(120000))
        output[program] += programs[program].readAllStandardOutput();
      ASSERT_TRUE(output[program].contains("ready\n")) << output[program].toStdString();
    }
    for (QProcess& program : programs) program.write("go\n");
    for (int program = 0; program < 2; ++program) {
      ASSERT_TRUE(programs[program].waitForFinished(300000));
      output[program] += programs[program].readAllStandardOutput();
      EXPECT_TRUE(
          output[program].contains(QByteArray("stored=") + QByteArray::number(kReadings) + " boxes=0\n"))
          << "program " << program << ": " << output[program].toStdString();
    }
    // Read back past the library: each reading once.
    QList<int> values;
    for (const QStringList& row : file.plainRows(QStringLiteral("SELECT value FROM glucose")))
      values << row.value(0).toInt();
    EXPECT_EQ(values.size(), 2 * kReadings);
    QSet<int> expected;
    for (int program = 0; program < 2; ++program)
      for (int n = 0; n < kReadings; ++n) expected.insert(valueOf(program, n));
    EXPECT_EQ(QSet<int>(values.begin(), values.end()), expected);
  }
}

}  // namespace
}  // namespace dialogs_test
