// The registry as programs share it: what one program writes, under the root
// key or a named one, of the current user or the machine, is what the next
// program reads, with programs writing in turn or at once and through a
// program killed in the middle of its writes. The other program is this test
// program run again as a child for one step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "platform/registry/registry_store.h"

using namespace zevaro::registry;

namespace {

Hive hiveNamed(const QString& name) {
  return name == QLatin1String("machine") ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

// The step of a child: "read" prints the value, "write" sets it, "writes"
// sets the numbers from 1 on, one write after another, until it is killed.
void childStep() {
  const QString step = qEnvironmentVariable("ZEVARO4_TEST_REGISTRY_STEP");
  const Hive hive = hiveNamed(qEnvironmentVariable("ZEVARO4_TEST_REGISTRY_HIVE"));
  const QString key = qEnvironmentVariable("ZEVARO4_TEST_REGISTRY_KEY");
  if (step == QLatin1String("read")) {
    const auto value = RegistryStore::queryValue(hive, key, QStringLiteral("A"));
    std::printf("value=%s\n", value ? qPrintable(value->data.toString()) : "(none)");
    return;
  }
  if (step == QLatin1String("hold")) {
    // Holds the lock of the hives' folder, as a program that hangs in its
    // write would, until it is killed.
    const int folder = ::open(qgetenv("ZEVARO4_REGISTRY_DIR").constData(), O_RDONLY | O_DIRECTORY);
    if (folder < 0 || ::flock(folder, LOCK_EX) != 0) return;
    std::printf("holding\n");
    std::fflush(stdout);
    for (;;) ::pause();
  }
  if (!key.isEmpty()) RegistryStore::createKey(hive, key);
  if (step == QLatin1String("names")) {
    // Values of names of its own, one write after another.
    const QString prefix = qEnvironmentVariable("ZEVARO4_TEST_REGISTRY_VALUE");
    int written = 0;
    for (int n = 1; n <= 80; ++n)
      written += RegistryStore::setValue(hive, key, prefix + QString::number(n), {ValueType::Number, n});
    std::printf("written=%d\n", written);
    return;
  }
  if (step == QLatin1String("write")) {
    const QString value = qEnvironmentVariable("ZEVARO4_TEST_REGISTRY_VALUE");
    std::printf("written=%d\n",
                int(RegistryStore::setValue(hive, key, QStringLiteral("A"), {ValueType::String, value})));
    return;
  }
  for (int n = 1;; ++n) {
    RegistryStore::setValue(hive, key, QStringLiteral("A"), {ValueType::String, QString::number(n)});
    if (n > 1) continue;
    // The parent kills the program from its first write on.
    std::printf("writing\n");
    std::fflush(stdout);
  }
}

}  // namespace

// Run only as the child of the tests below.
TEST(RegistryChild, DISABLED_Step) {
  childStep();
}

namespace {

class RegistryProcessesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", dir_.path().toUtf8());
  }
  void TearDown() override { qputenv("ZEVARO4_REGISTRY_DIR", previous_); }

  // Starts this program as a child for one step.
  void start(QProcess& child, const QString& step, const QString& hive, const QString& key,
             const QString& value = {}) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ZEVARO4_REGISTRY_DIR", dir_.path());
    env.insert("ZEVARO4_TEST_REGISTRY_STEP", step);
    env.insert("ZEVARO4_TEST_REGISTRY_HIVE", hive);
    env.insert("ZEVARO4_TEST_REGISTRY_KEY", key);
    env.insert("ZEVARO4_TEST_REGISTRY_VALUE", value);
    env.insert("QT_QPA_PLATFORM", "offscreen");
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=RegistryChild.DISABLED_Step"});
  }
  // The output line of a child's step that starts with `what`.
  QString runChild(const QString& step, const QString& hive, const QString& key, const QString& value = {}) {
    QProcess child;
    start(child, step, hive, key, value);
    if (!child.waitForFinished(60000) || child.exitCode() != 0) return QStringLiteral("child failed");
    for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n'))
      if (line.startsWith("value=") || line.startsWith("written=")) return line;
    return QStringLiteral("no answer");
  }

  QStringList setAside() const {
    return QDir(dir_.path()).entryList({"*.damaged-*"}, QDir::Files | QDir::Hidden);
  }
  // How many times the hive file names the key.
  int keysInFile(Hive hive, const QString& key) const {
    QFile file(RegistryStore::hiveFile(hive));
    if (!file.open(QIODevice::ReadOnly)) return -1;
    int count = 0;
    for (const QJsonValue& entry : QJsonDocument::fromJson(file.readAll()).object().value("keys").toArray())
      count += entry.toObject().value("path").toString().compare(key, Qt::CaseInsensitive) == 0;
    return count;
  }

  QTemporaryDir dir_;
  QByteArray previous_;
};

const struct {
  const char* hive;
  const char* key;
} kKeys[] = {
    {"user", ""},
    {"user", "Software\\Zevaro"},
    {"machine", ""},
    {"machine", "Software\\Zevaro"},
};

}  // namespace

// Keys x writes (this program alone, or this program and another in turn) x
// another program reading: it reads the value written last, the file names
// the key once, and nothing is set aside.
TEST_F(RegistryProcessesTest, TheNextProgramReadsTheValueWrittenLast) {
  // Who writes the values 1, 2, 3: this program ('p') or a child ('c').
  for (const char* writers : {"ppp", "pcp", "cpc"}) {
    for (const auto& [hiveName, key] : kKeys) {
      SCOPED_TRACE(std::string(hiveName) + " \"" + key + "\" written by " + writers);
      for (const QString& file : QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden))
        QFile::remove(dir_.filePath(file));
      const Hive hive = hiveNamed(hiveName);
      if (*key) {
        ASSERT_NE(RegistryStore::createKey(hive, key), RegistryStore::CreateResult::Failed);
      }
      for (int n = 1; n <= 3; ++n) {
        const QString value = QString::number(n);
        if (writers[n - 1] == 'p') {
          ASSERT_TRUE(RegistryStore::setValue(hive, key, "A", {ValueType::String, value}));
        } else {
          ASSERT_EQ(runChild("write", hiveName, key, value), "written=1");
        }
        // This program reads what it or the other wrote.
        const auto read = RegistryStore::queryValue(hive, key, "a");
        ASSERT_TRUE(read);
        EXPECT_EQ(read->data.toString(), value);
      }
      EXPECT_EQ(runChild("read", hiveName, key), "value=3");
      EXPECT_EQ(keysInFile(hive, key), 1);
      EXPECT_EQ(setAside(), QStringList());
    }
  }
}

// Two programs writing values at the same time, each under names of its
// own: every value of both is read afterwards, none lost to a write that
// replaced the hive with what it had read before the other's.
TEST_F(RegistryProcessesTest, TwoProgramsWritingAtOnceLoseNoValue) {
  for (const auto& [hiveName, key] : {kKeys[0], kKeys[1]}) {
    SCOPED_TRACE(std::string(hiveName) + " \"" + key + "\"");
    QProcess first, second;
    start(first, "names", hiveName, key, "P");
    start(second, "names", hiveName, key, "Q");
    for (QProcess* child : {&first, &second}) {
      ASSERT_TRUE(child->waitForFinished(120000));
      EXPECT_TRUE(child->readAllStandardOutput().contains("written=80"));
    }
    int lost = 0;
    for (const char* prefix : {"P", "Q"})
      for (int n = 1; n <= 80; ++n)
        lost += !RegistryStore::queryValue(hiveNamed(hiveName), key, prefix + QString::number(n));
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(setAside(), QStringList());
  }
}

// A hive that earlier writes of root values left with a root key for each
// write is sound: it reads as the value written last, is not set aside, and
// the next write stores one root key with every value of the copies.
TEST_F(RegistryProcessesTest, AHiveWithTheRootKeyWrittenOverAndOverIsSound) {
  QJsonArray keys;
  keys.append(QJsonObject{{"path", ""},
                          {"class", ""},
                          {"values", QJsonArray{QJsonObject{{"name", "A"}, {"type", 1}, {"data", "1"}},
                                                QJsonObject{{"name", "B"}, {"type", 1}, {"data", "b"}}}}});
  keys.append(QJsonObject{{"path", "Software"}, {"class", ""}, {"values", QJsonArray{}}});
  for (const char* value : {"2", "3"})
    keys.append(
        QJsonObject{{"path", ""},
                    {"class", ""},
                    {"values", QJsonArray{QJsonObject{{"name", "a"}, {"type", 1}, {"data", value}}}}});
  QFile file(RegistryStore::hiveFile(HKEY_CURRENT_USER));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(QJsonDocument(QJsonObject{{"format", "zevaro4 registry hive"}, {"version", 1}, {"keys", keys}})
                 .toJson());
  file.close();
  EXPECT_EQ(runChild("read", "user", ""), "value=3");
  ASSERT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, "", "C", {ValueType::String, "c"}));
  EXPECT_EQ(setAside(), QStringList());
  EXPECT_EQ(keysInFile(HKEY_CURRENT_USER, ""), 1);
  EXPECT_EQ(runChild("read", "user", ""), "value=3");
  for (const auto& [name, data] : {std::pair{"B", "b"}, std::pair{"C", "c"}})
    EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, "", name)->data.toString(), data);
}

// A program killed at any moment of its writes leaves the hive it replaced
// or the one it wrote: the next program reads one of the values written, and
// its write sets nothing aside.
TEST_F(RegistryProcessesTest, AProgramKilledDuringItsWritesLeavesTheOldHiveOrTheNew) {
  QRandomGenerator random(80);
  for (const auto& [hiveName, key] : kKeys) {
    const Hive hive = hiveNamed(hiveName);
    for (int round = 0; round < 5; ++round) {
      SCOPED_TRACE(std::string(hiveName) + " \"" + key + "\" round " + std::to_string(round));
      QProcess child;
      start(child, "writes", hiveName, key);
      // Its first write done (the test framework's own lines come before).
      QByteArray output;
      while (!output.contains("writing\n") && child.waitForReadyRead(60000))
        output += child.readAllStandardOutput();
      ASSERT_TRUE(output.contains("writing\n"));
      QThread::msleep(random.bounded(5, 60));
      ::kill(pid_t(child.processId()), SIGKILL);
      ASSERT_TRUE(child.waitForFinished(60000));
      const auto read = RegistryStore::queryValue(hive, key, "A");
      ASSERT_TRUE(read) << "the hive reads";
      bool number = false;
      EXPECT_GT(read->data.toString().toInt(&number), 0);
      EXPECT_TRUE(number) << read->data.toString().toStdString();
      ASSERT_TRUE(RegistryStore::setValue(hive, key, "B", {ValueType::String, "after"}));
      EXPECT_EQ(setAside(), QStringList());
      EXPECT_EQ(runChild("read", hiveName, key), "value=" + read->data.toString());
    }
  }
}

// Another program that holds the lock of the hives' folder and does not let
// go (it hangs in its write): a write waits for it for a bounded time, then
// fails and leaves the hive as it was; once that program is gone, the write
// goes through.
TEST_F(RegistryProcessesTest, AWriteWaitsForAHeldLockForABoundedTimeAndLeavesTheHive) {
  for (const auto& [hiveName, key] : kKeys) {
    SCOPED_TRACE(std::string(hiveName) + " \"" + key + "\"");
    const Hive hive = hiveNamed(hiveName);
    if (*key) {
      ASSERT_NE(RegistryStore::createKey(hive, key), RegistryStore::CreateResult::Failed);
    }
    ASSERT_TRUE(RegistryStore::setValue(hive, key, "A", {ValueType::String, "before"}));
    QFile file(RegistryStore::hiveFile(hive));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QProcess holder;
    start(holder, "hold", hiveName, key);
    QByteArray output;
    while (!output.contains("holding\n") && holder.waitForReadyRead(60000))
      output += holder.readAllStandardOutput();
    ASSERT_TRUE(output.contains("holding\n"));
    RegistryStore::setLockWait(300);
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(RegistryStore::setValue(hive, key, "A", {ValueType::String, "while held"}));
    EXPECT_EQ(
        RegistryStore::createKey(hive, *key ? QString::fromLatin1(key) + "\\Sub" : QStringLiteral("Sub")),
        RegistryStore::CreateResult::Failed);
    EXPECT_GE(waited.elapsed(), 2 * 300);
    EXPECT_LT(waited.elapsed(), 30000);
    RegistryStore::setLockWait(5000);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before) << "the hive was written while another program held its lock";
    file.close();
    EXPECT_EQ(RegistryStore::queryValue(hive, key, "A")->data.toString(), "before");

    ::kill(pid_t(holder.processId()), SIGKILL);
    ASSERT_TRUE(holder.waitForFinished(60000));
    ASSERT_TRUE(RegistryStore::setValue(hive, key, "A", {ValueType::String, "after"}));
    EXPECT_EQ(runChild("read", hiveName, key), "value=after");
    EXPECT_EQ(setAside(), QStringList());
  }
}
