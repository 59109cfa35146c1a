/*
 * Checks the trace log through the files it leaves in a temporary folder. enterProcedure and
 * WriteTrace take the trace switch, the password and the current file name from the shared
 * library() state, and folder, product and version from the trace module, so the fixture sets both
 * before a test and puts them back after it. Reading back goes through library().sTraceFile, which
 * the log itself fills in.
 */
#include "common/trace_log.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/installation_config.h"
#include "common/library_state.h"

using namespace zevaro::common;

namespace {

// Traces into a folder of the test's own with a fixed module description.
class TraceLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedState_ = library();
    savedModule_ = traceModule();
    library().bTraceOn = true;
    // An empty name makes the first written line choose a new file in the module's folder.
    library().sTraceFile.clear();
    setTraceModule({dir_.path(), "tamrelprint", "Quick print", "tamrelprint", 4, 2, 17});
  }
  void TearDown() override {
    library() = savedState_;
    setTraceModule(savedModule_);
  }

  QStringList logFiles(const QString& folder) const { return QDir(folder).entryList({"*.log"}, QDir::Files); }
  QStringList lines() const {
    QFile file(library().sTraceFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.endsWith("\r\n"));
    // With the closing line end cut off, the split yields no empty last entry, so the list size is
    // the number of lines.
    text.chop(2);
    return text.split("\r\n");
  }

  QTemporaryDir dir_;
  LibraryState savedState_;
  TraceModule savedModule_;
};

}  // namespace

// Procedures still record their location while tracing is off; only the file is missing.
// WriteTrace does not touch that location, so it stays after the "init" call.
TEST_F(TraceLogTest, NothingIsWrittenWhileTracingIsOff) {
  library().bTraceOn = false;
  for (int i = 0; i < 5; ++i) enterProcedure("code!cvUnit");
  WriteTrace("init");
  EXPECT_TRUE(logFiles(dir_.path()).isEmpty());
  EXPECT_EQ(library().sErrorLocation, "code!cvUnit");
}

TEST_F(TraceLogTest, FileIsNamedAfterTheProductAndTheFirstLine) {
  enterProcedure("sql!db_init");
  const QStringList files = logFiles(dir_.path());
  ASSERT_EQ(files.size(), 1);
  EXPECT_TRUE(QRegularExpression(R"(^tamrelprint _\d{14}\.log$)").match(files.front()).hasMatch())
      << files.front().toStdString();
  EXPECT_EQ(library().sTraceFile, dir_.filePath(files.front()));
  // No header without "init"; "Init" is an ordinary line.
  WriteTrace("Init");
  const QStringList written = lines();
  ASSERT_EQ(written.size(), 2);
  EXPECT_TRUE(QRegularExpression(R"(^\d\d:\d\d:\d\d\tStart:sql!db_init$)").match(written[0]).hasMatch());
  EXPECT_TRUE(written[1].endsWith("\tInit"));
}

// An "init" line throws away what the file held and puts six header lines before itself: 7 lines,
// with "Read Config" gone. The next line is appended to the same file, which makes 8.
TEST_F(TraceLogTest, InitStartsTheFileAgainWithItsHeader) {
  WriteTrace("Read Config");
  WriteTrace("init");
  const QStringList header = lines();
  ASSERT_EQ(header.size(), 7);
  EXPECT_EQ(header[0], "APPLICATION LOG (Quick print)");
  EXPECT_EQ(header[1], QString(46, '-'));
  EXPECT_EQ(header[2], "Software:ZEVARO PRO");
  EXPECT_EQ(header[3], "Version:4.2.17");
  EXPECT_EQ(header[4], "Path:" + dir_.path());
  EXPECT_EQ(header[5], header[1]);
  EXPECT_TRUE(
      QRegularExpression(R"(^Init:\d\d\.\d\d\.\d{2,4} \d\d:\d\d:\d\d\tinit$)").match(header[6]).hasMatch())
      << header[6].toStdString();
  WriteTrace("Languagedll not found");
  EXPECT_EQ(lines().size(), 8);
  EXPECT_EQ(logFiles(dir_.path()).size(), 1);
}

TEST_F(TraceLogTest, SoftwareNameFollowsTheExecutable) {
  setTraceModule({dir_.path(), "zevaro4", "Controls", "zevaro4", 4, 0, 0});
  WriteTrace("init");
  EXPECT_EQ(lines()[2], "Software:ZEVARO 4");
}

TEST_F(TraceLogTest, PasswordsNeverReachTheLog) {
  library().sDBPassword = "Geheim42";
  const QString fallback = configuredDefaultPassword();
  // An empty text is contained in any text, so without a configured default the check further down
  // could not hold.
  ASSERT_FALSE(fallback.isEmpty());
  WriteTrace("open with Geheim42");
  WriteTrace("connect MS Access;pwd=" + fallback);
  // This password is neither the current nor the default one; it is masked because it follows
  // PWD=, up to the semicolon.
  WriteTrace("connect MS Access;PWD=other;x");
  const QString all = lines().join("\n");
  EXPECT_FALSE(all.contains("Geheim42"));
  EXPECT_FALSE(all.contains(fallback));
  EXPECT_FALSE(all.contains("other"));
  EXPECT_TRUE(all.contains("PWD=********;x"));
}

TEST_F(TraceLogTest, UnwritableProgramFolderFallsBackToTheStateFolder) {
  // A folder below a plain file can never be written, whoever runs the test.
  QFile plain(dir_.filePath("plain"));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  setTraceModule({dir_.filePath("plain/bin"), "tamrelprint", "Quick print", "tamrelprint", 4, 2, 17});
  QTemporaryDir state;
  const QByteArray previous = qgetenv("XDG_STATE_HOME");
  // Set before the first line is written, because the fallback folder is looked up then.
  qputenv("XDG_STATE_HOME", state.path().toUtf8());
  WriteTrace("line");
  qputenv("XDG_STATE_HOME", previous);
  EXPECT_EQ(logFiles(state.filePath("zevaro4")).size(), 1);
  EXPECT_TRUE(library().sTraceFile.startsWith(state.filePath("zevaro4")));
}
