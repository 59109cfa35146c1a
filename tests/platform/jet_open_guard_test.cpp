// A patient file's path that names a named pipe or a device by the time the
// database library opens it (put in the file's place after the engine
// checked the path) is refused as a file that cannot be opened, at once: no
// open and no read waits for a writer of the pipe. The file put back opens,
// and its writes (with their journal) go through.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include "fixtures/fork_child.h"
#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/guarded_open.h"
#include "platform/jet/recordset.h"
#include "platform/jet/sqlite_connection.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

std::shared_ptr<jet::Database> openFile(const PatientDb& file) {
  return jet::DBEngine::create("DAO.DBEngine.36")
      ->OpenDatabase(file.path(), false, false, QStringLiteral("MS Access;pwd=") + file.password());
}

// Runs `open` in a child process, which ends with the error number of the
// open (0 when it opened); -1 when it has not ended after a minute (it waits
// for good) and was killed.
int inChild(const std::function<long()>& open) {
  const pid_t child = zevaro::testing::forkChild();
  if (child == 0) {
    const long number = open();
    ::_exit(int(number % 256));
  }
  QElapsedTimer clock;
  clock.start();
  int status = 0;
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (clock.elapsed() > 60000) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      return -1;
    }
    QThread::msleep(10);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(JetOpenGuard, APipeOrADevicePutInThePlaceOfTheFileAtTheOpenIsRefusedAtOnce) {
  PatientDb fixture;
  fixture.glucose("3/7/2004", "07:30", 120);
  const QString aside = fixture.path() + QStringLiteral(".aside");
  const QByteArray path = QFile::encodeName(fixture.path());
  struct Swap {
    const char* what;
    std::function<bool()> putInPlace;
  };
  const Swap swaps[] = {
      {"a named pipe", [&] { return ::mkfifo(path.constData(), 0600) == 0; }},
      {"a device", [&] { return ::symlink("/dev/zero", path.constData()) == 0; }},
  };
  for (const Swap& swap : swaps) {
    SCOPED_TRACE(swap.what);
    // The file is opened anew, not taken from the connections kept.
    jet::dropUnusedConnections();
    bool swapped = false;
    jet::setEngineOpenHook([&](const char* opened) {
      if (swapped || !opened || QFile::encodeName(fixture.path()) != opened) return;
      swapped = QFile::rename(fixture.path(), aside) && swap.putInPlace();
    });
    const int number = inChild([&] {
      automation::errorState().clear();
      return openFile(fixture) ? 0L : automation::errorState().number();
    });
    jet::setEngineOpenHook(nullptr);
    // Refused as a file that cannot be opened (3051 % 256), not opened, and
    // the child did not wait.
    EXPECT_EQ(number, 3051 % 256);
    // The child swapped the file; the file is put back here.
    ::unlink(path.constData());
    ASSERT_TRUE(QFile::rename(aside, fixture.path()));
  }
  // The file opens again, and a write with its journal goes through.
  jet::dropUnusedConnections();
  auto db = openFile(fixture);
  ASSERT_TRUE(db) << automation::errorState().description().toStdString();
  ASSERT_TRUE(db->BeginTrans());
  ASSERT_TRUE(db->Execute("UPDATE glucose SET value = 121"));
  ASSERT_TRUE(db->CommitTrans());
  EXPECT_EQ(fixture.plainRows("SELECT value FROM glucose").value(0).value(0), "121");
}

}  // namespace
