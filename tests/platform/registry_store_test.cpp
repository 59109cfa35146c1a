/*
 * Exercises a registry kept as one JSON file per hive in the folder that ZEVARO4_REGISTRY_DIR
 * names. The fixture gives each test an empty temporary folder, so a test begins without a hive
 * file. Some tests build their keys through createKey and setValue; others put a hive file there
 * by hand and watch how it is read, then how the first write treats it. The tests change the
 * folder or the file between two calls and expect the next call to see the change, so a store that
 * remembered a hive across calls would fail them.
 */
#include "platform/registry/registry_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

using namespace zevaro::registry;

namespace {

// Points the registry at a fresh folder for each test.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be read before the next line overwrites it; TearDown puts it back for whatever runs
    // later in the same process.
    previous_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", dir_.path().toUtf8());
  }
  void TearDown() override { qputenv("ZEVARO4_REGISTRY_DIR", previous_); }

  // Hidden files are listed too, so a leftover whose name starts with a dot would also be counted.
  QStringList filesInFolder() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }
  // Puts raw bytes where the store looks for the hive. The file is closed when the function
  // returns, so the next store call sees all of it. ASSERT_TRUE leaves only this helper, not the
  // calling test.
  void writeHiveFile(const QByteArray& content) {
    QFile file(RegistryStore::hiveFile(HKEY_CURRENT_USER));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QTemporaryDir dir_;
  QByteArray previous_;
};

// A message handler is a plain function pointer and cannot capture anything, so the messages it
// collects go through this static list.
QStringList& warnings() {
  static QStringList messages;
  return messages;
}

RegistryValue text(const QString& value) {
  return {ValueType::String, value};
}

}  // namespace

TEST_F(RegistryStoreTest, CreatingAKeyCreatesTheKeysAboveIt) {
  // One call makes four levels. The second call spells the same path in other letter case and gets
  // Existed, so paths are matched without regard to case.
  EXPECT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "SOFTWARE\\Norbrix\\Tool\\Profiles"),
            RegistryStore::CreateResult::Created);
  EXPECT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "software\\NORBRIX\\tool\\profiles"),
            RegistryStore::CreateResult::Existed);
  // Covers two levels above the key, one path ending in a backslash, which is accepted, and the
  // empty path, which names the root of the hive.
  for (const char* path : {"SOFTWARE", "software\\norbrix", "SOFTWARE\\Norbrix\\Tool\\", ""})
    EXPECT_TRUE(RegistryStore::keyExists(HKEY_CURRENT_USER, path)) << path;
  EXPECT_FALSE(RegistryStore::keyExists(HKEY_CURRENT_USER, "SOFTWARE\\Other"));
  // The hives are apart.
  EXPECT_FALSE(RegistryStore::keyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Norbrix"));
}

TEST_F(RegistryStoreTest, PathsThatNameNoKey) {
  // The well-spelled key exists first, so the refusals below come from the spelling of the path
  // and not from a missing key.
  ASSERT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "SOFTWARE\\Norbrix"),
            RegistryStore::CreateResult::Created);
  // 256 characters are one more than the 255 that the Windows registry allows for a key name.
  const QString tooLong = "SOFTWARE\\" + QString(256, u'x');
  for (const QString& path :
       {QString("\\SOFTWARE\\Norbrix"), QString("SOFTWARE\\\\Norbrix"), QString("\\"), tooLong}) {
    EXPECT_FALSE(RegistryStore::keyExists(HKEY_CURRENT_USER, path)) << path.toStdString();
    EXPECT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, path), RegistryStore::CreateResult::Failed);
    EXPECT_FALSE(RegistryStore::setValue(HKEY_CURRENT_USER, path, "v", text("x")));
  }
}

TEST_F(RegistryStoreTest, KeyNamesNeverReachTheFileSystem) {
  // Used as file paths these would leave the folder or name places elsewhere; as registry keys
  // they are ordinary names that must be created, written and read back.
  const QStringList roots = {"..\\..\\..\\tmp\\escape", "/etc/passwd", "..", "a/../../b", "C:\\Windows"};
  for (const QString& root : roots) {
    EXPECT_NE(RegistryStore::createKey(HKEY_CURRENT_USER, root), RegistryStore::CreateResult::Failed)
        << root.toStdString();
    EXPECT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, root, "path", text("value")));
    EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, root, "PATH")->data.toString(), "value");
  }
  // All five keys ended up inside the one hive file, and no temporary file stayed beside it.
  EXPECT_EQ(filesInFolder(), QStringList{"current_user.reg"});
  EXPECT_FALSE(QFile::exists(dir_.path() + "/../tmp/escape"));
}

TEST_F(RegistryStoreTest, ValuesKeepTheirTypeInTheFile) {
  const QString key = "SOFTWARE\\Norbrix\\Values";
  ASSERT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, key), RegistryStore::CreateResult::Created);
  // The samples sit at edges: 4294967295 is the largest unsigned 32-bit number and would turn
  // negative in a signed one, and the byte 0xff is not valid UTF-8, so binary data cannot be
  // stored as plain text.
  const RegistryValue values[] = {
      {ValueType::String, QString("Zeit: 07:30 \u00e4")},
      {ValueType::ExpandString, QString("%HOME%\\x")},
      {ValueType::Number, 4294967295u},
      {ValueType::Binary, QByteArray("\x01\x02\xff", 3)},
      {ValueType::MultiString, QStringList{"a", "b"}},
  };
  for (std::size_t i = 0; i < std::size(values); ++i)
    ASSERT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, key, QString("v%1").arg(i), values[i]));
  // Replacing a value matches its name without regard to case.
  ASSERT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, key, "V0", text("neu")));

  // A second folder with a copy of the file reads the same (no cached state).
  QTemporaryDir copyDir;
  // Only the file is carried over, so whatever is read from the copy must have been in it.
  ASSERT_TRUE(QFile::copy(RegistryStore::hiveFile(HKEY_CURRENT_USER), copyDir.filePath("current_user.reg")));
  qputenv("ZEVARO4_REGISTRY_DIR", copyDir.path().toUtf8());
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, key, "v0")->data.toString(), "neu");
  // Starts at 1 because v0 was replaced by "neu" above and no longer equals its sample.
  for (std::size_t i = 1; i < std::size(values); ++i) {
    const auto read = RegistryStore::queryValue(HKEY_CURRENT_USER, key, QString("v%1").arg(i));
    ASSERT_TRUE(read) << i;
    // The type is compared on its own because String and ExpandString both hold a QString, so
    // equal data would not reveal a mix-up.
    EXPECT_EQ(read->type, values[i].type) << i;
    EXPECT_EQ(read->data, values[i].data) << i;
  }
  EXPECT_FALSE(RegistryStore::queryValue(HKEY_CURRENT_USER, key, "missing"));
  // A key that does not exist gives no value, even when the key above it holds one of that name.
  EXPECT_FALSE(RegistryStore::queryValue(HKEY_CURRENT_USER, key + "\\Sub", "v0"));
}

TEST_F(RegistryStoreTest, ValueOnAMissingKeyIsRefused) {
  // Unlike createKey, setValue makes no missing keys.
  EXPECT_FALSE(RegistryStore::setValue(HKEY_CURRENT_USER, "SOFTWARE\\Missing", "v", text("x")));
  // The root key always exists.
  EXPECT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, "", "top", text("x")));
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, "", "TOP")->data.toString(), "x");
}

TEST_F(RegistryStoreTest, DamagedFileReadsAsEmptyAndIsKeptAside) {
  // In turn: no JSON, a key path that begins with a backslash, a foreign format name, and a value
  // whose data does not go with its type. One bad entry makes the whole file count as damaged.
  const QByteArray damaged[] = {
      "not json at all",
      R"({"format":"zevaro4 registry hive","version":1,"keys":[{"path":"\\bad","values":[]}]})",
      R"({"format":"something else","version":1,"keys":[]})",
      R"({"format":"zevaro4 registry hive","version":1,"keys":[{"path":"A","values":[{"name":"n","type":4,"data":"x"}]}]})",
  };
  for (const QByteArray& content : damaged) {
    // Clears the file kept aside in the round before, so that exactly one is expected below.
    for (const QString& file : filesInFolder()) QFile::remove(dir_.filePath(file));
    writeHiveFile(content);
    EXPECT_FALSE(RegistryStore::keyExists(HKEY_CURRENT_USER, "A")) << content.toStdString();
    EXPECT_FALSE(RegistryStore::queryValue(HKEY_CURRENT_USER, "A", "n"));

    // Emptied after the reads, so the single message counted below belongs to the writes.
    warnings().clear();
    const QtMessageHandler before = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& message) { warnings() << message; });
    // The first write has to save the damaged file under another name before it puts a new hive in
    // its place.
    ASSERT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "New"), RegistryStore::CreateResult::Created);
    EXPECT_TRUE(RegistryStore::keyExists(HKEY_CURRENT_USER, "New"));
    // Once: the file written anew is sound.
    ASSERT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, "New", "n", text("x")));
    qInstallMessageHandler(before);
    const QStringList aside = QDir(dir_.path()).entryList({"current_user.reg.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir_.filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), content);
    ASSERT_EQ(warnings().size(), 1) << "a message names the file and where it is kept";
    EXPECT_TRUE(warnings().front().contains(RegistryStore::hiveFile(HKEY_CURRENT_USER)));
    EXPECT_TRUE(warnings().front().contains(aside.front()));
  }
}

TEST_F(RegistryStoreTest, KeysThatDifferOnlyInCaseAreMergedNotDropped) {
  // The value "a" occurs under both spellings with different data, "b" only under the second.
  // Merging keeps "first" for "a", so "other" has no place in the merged key and survives only in
  // the file kept aside.
  const QByteArray content =
      R"({"format":"zevaro4 registry hive","version":1,"keys":[)"
      R"({"path":"Tool","values":[{"name":"a","type":1,"data":"first"}]},)"
      R"({"path":"TOOL","values":[{"name":"b","type":1,"data":"second"},{"name":"A","type":1,"data":"other"}]}]})";
  writeHiveFile(content);
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, "tool", "a")->data, "first");
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, "tool", "b")->data, "second");
  // A write keeps both keys' values and the file as it was, aside.
  ASSERT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, "Tool", "c", text("third")));
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, "tool", "a")->data, "first");
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, "tool", "b")->data, "second");
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, "tool", "c")->data, "third");
  const QStringList aside = QDir(dir_.path()).entryList({"current_user.reg.damaged-*"}, QDir::Files);
  ASSERT_EQ(aside.size(), 1);
  QFile kept(dir_.filePath(aside.front()));
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), content);
  // The next write has nothing more to keep aside.
  ASSERT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, "Tool", "d", text("fourth")));
  // Still one: the first write left a hive with a single spelling of the key, which reads as
  // sound.
  EXPECT_EQ(QDir(dir_.path()).entryList({"current_user.reg.damaged-*"}, QDir::Files).size(), 1);
}

// Seeded hives whose keys come in several spellings, with hostile texts:
// after a write every value of the file is still there, by its name.
TEST_F(RegistryStoreTest, SeededHivesLoseNoValue) {
  // Seven spellings of three keys once case is folded: tool, tool\sub and ärger. The last pair
  // needs folding beyond ASCII.
  const QString spellings[] = {"Tool", "TOOL", "tool", "Tool\\Sub", "TOOL\\sub", "\u00c4rger", "\u00e4RGER"};
  // Texts that escaping or decoding could change or drop: empty, a byte order mark, a NUL
  // character, a line break, a backslash and quotes.
  const QString texts[] = {"", "x", "\u20ac", "\ufeffbom", QString(1, QChar(0)), "a\nb", "\\", "\"q\""};
  // In memory where the system has it: a thousand hives are written.
  QTemporaryDir memory(
      QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zevaro4-reg-XXXXXX") : QString());
  qputenv("ZEVARO4_REGISTRY_DIR", memory.path().toUtf8());
  // A fixed seed gives the same hives in each run, so a failing round can be repeated.
  QRandomGenerator random(2026);
  // Each hive with a key in two spellings is kept aside with a warning.
  const QtMessageHandler before =
      qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  // Restores the handler also when an ASSERT leaves the test early.
  const auto restore = qScopeGuard([&] { qInstallMessageHandler(before); });
  for (int round = 0; round < 1000; ++round) {
    for (const QString& file : QDir(memory.path()).entryList(QDir::Files | QDir::Hidden))
      QFile::remove(QDir(memory.path()).filePath(file));
    QJsonArray keys;
    QList<std::tuple<QString, QString, QString>> expected;  // key, value name, data
    QSet<QString> names;
    // The upper bound is exclusive: one to four keys, and below none to two values for each.
    for (int k = random.bounded(1, 5); k > 0; --k) {
      const QString path = spellings[random.bounded(int(std::size(spellings)))];
      QJsonArray values;
      for (int v = random.bounded(3); v > 0; --v) {
        const QString name = QStringLiteral("n%1").arg(random.bounded(1000));
        const QString data = texts[random.bounded(int(std::size(texts)))];
        values.append(QJsonObject{{"name", name}, {"type", 1}, {"data", data}});
        // The first value of a name (in the key's folded path) is the one read.
        if (!names.contains(path.toCaseFolded() + "|" + name)) expected.append({path, name, data});
        // If Tool holds n5 = "x" and a later TOOL holds n5 = "\", both give the entry "tool|n5",
        // so only "x" is expected.
        names.insert(path.toCaseFolded() + "|" + name);
      }
      keys.append(QJsonObject{{"path", path}, {"class", ""}, {"values", values}});
    }
    writeHiveFile(
        QJsonDocument(QJsonObject{{"format", "zevaro4 registry hive"}, {"version", 1}, {"keys", keys}})
            .toJson());
    // "Other" is none of the spellings, so the key is new in each round and the store must read,
    // merge and rewrite the whole hive. The lookups below therefore test the rewritten file.
    ASSERT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "Other"), RegistryStore::CreateResult::Created);
    for (const auto& [path, name, data] : expected) {
      const auto value = RegistryStore::queryValue(HKEY_CURRENT_USER, path, name);
      ASSERT_TRUE(value) << round << " " << path.toStdString() << " " << name.toStdString();
      EXPECT_EQ(value->data.toString(), data) << round;
    }
  }
}
