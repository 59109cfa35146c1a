// Two programs storing glucose readings into one patient file at the same
// time, each through the same writer of the library (the edit dialog, the
// grid's save, the quick entry's save, the batch and the single-entry
// writer), one reading per call: every reading of both is in the file once,
// read back past the library, and neither program was refused or showed a
// box. The other programs are this test program run again as children.
#include <QProcess>
#include <QSet>

#include "database/record_writers.h"
#include "dialog_fixture.h"
#include "platform/automation/ole_date.h"

namespace dialogs_test {
namespace {

using namespace zevaro;
using zevaro::testing::PatientDb;

constexpr int kReadings = 150;
constexpr const char* kDay = "3/7/2004";

const char* const kWriters[] = {"edit dialog", "grid", "quick entry", "batch writer", "single-entry writer"};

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
class TwoProgramsChild : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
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

TEST_F(TwoProgramsChild, DISABLED_Writes) {
  const QString writer = qEnvironmentVariable("ZEVARO4_TEST_WRITER");
  const int program = qEnvironmentVariableIntValue("ZEVARO4_TEST_PROGRAM");
  std::printf("ready\n");
  std::fflush(stdout);
  char word[8] = {};
  if (!std::fgets(word, sizeof word, stdin)) return;
  int stored = 0;
  for (int n = 0; n < kReadings; ++n) stored += store(writer, program, n);
  std::printf("stored=%d boxes=%d\n", stored, int(user->messages().size()));
  for (const QString& text : messages()) std::printf("box: %s\n", qPrintable(text));
  std::fflush(stdout);
}

TEST(TwoPrograms, EveryReadingOfTwoProgramsWritingAtOnceIsStoredOnce) {
  for (const char* writer : kWriters) {
    SCOPED_TRACE(writer);
    PatientDb file;
    file.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}, {"gender", 1}});
    QProcess programs[2];
    for (int program = 0; program < 2; ++program) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert("ZEVARO4_TEST_SHARED_FILE", file.path());
      env.insert("ZEVARO4_TEST_WRITER", QString::fromLatin1(writer));
      env.insert("ZEVARO4_TEST_PROGRAM", QString::number(program));
      env.insert("QT_QPA_PLATFORM", "offscreen");
      programs[program].setProcessEnvironment(env);
      programs[program].start(
          QCoreApplication::applicationFilePath(),
          {"--gtest_also_run_disabled_tests", "--gtest_filter=TwoProgramsChild.DISABLED_Writes"});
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
