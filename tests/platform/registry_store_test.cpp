#include "platform/registry/registry_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace zevaro::registry;

namespace {

// Points the registry at a fresh folder for each test.
class RegistryStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", dir_.path().toUtf8());
  }
  void TearDown() override { qputenv("ZEVARO4_REGISTRY_DIR", previous_); }

  QStringList filesInFolder() const { return QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden); }
  void writeHiveFile(const QByteArray& content) {
    QFile file(RegistryStore::hiveFile(HKEY_CURRENT_USER));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QTemporaryDir dir_;
  QByteArray previous_;
};

RegistryValue text(const QString& value) {
  return {ValueType::String, value};
}

}  // namespace

TEST_F(RegistryStoreTest, CreatingAKeyCreatesTheKeysAboveIt) {
  EXPECT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "SOFTWARE\\Norbrix\\Tool\\Profiles"),
            RegistryStore::CreateResult::Created);
  EXPECT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "software\\NORBRIX\\tool\\profiles"),
            RegistryStore::CreateResult::Existed);
  for (const char* path : {"SOFTWARE", "software\\norbrix", "SOFTWARE\\Norbrix\\Tool\\", ""})
    EXPECT_TRUE(RegistryStore::keyExists(HKEY_CURRENT_USER, path)) << path;
  EXPECT_FALSE(RegistryStore::keyExists(HKEY_CURRENT_USER, "SOFTWARE\\Other"));
  // The hives are apart.
  EXPECT_FALSE(RegistryStore::keyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Norbrix"));
}

TEST_F(RegistryStoreTest, PathsThatNameNoKey) {
  ASSERT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "SOFTWARE\\Norbrix"),
            RegistryStore::CreateResult::Created);
  const QString tooLong = "SOFTWARE\\" + QString(256, u'x');
  for (const QString& path :
       {QString("\\SOFTWARE\\Norbrix"), QString("SOFTWARE\\\\Norbrix"), QString("\\"), tooLong}) {
    EXPECT_FALSE(RegistryStore::keyExists(HKEY_CURRENT_USER, path)) << path.toStdString();
    EXPECT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, path), RegistryStore::CreateResult::Failed);
    EXPECT_FALSE(RegistryStore::setValue(HKEY_CURRENT_USER, path, "v", text("x")));
  }
}

TEST_F(RegistryStoreTest, KeyNamesNeverReachTheFileSystem) {
  const QStringList roots = {"..\\..\\..\\tmp\\escape", "/etc/passwd", "..", "a/../../b", "C:\\Windows"};
  for (const QString& root : roots) {
    EXPECT_NE(RegistryStore::createKey(HKEY_CURRENT_USER, root), RegistryStore::CreateResult::Failed)
        << root.toStdString();
    EXPECT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, root, "path", text("value")));
    EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, root, "PATH")->data.toString(), "value");
  }
  EXPECT_EQ(filesInFolder(), QStringList{"current_user.reg"});
  EXPECT_FALSE(QFile::exists(dir_.path() + "/../tmp/escape"));
}

TEST_F(RegistryStoreTest, ValuesKeepTheirTypeInTheFile) {
  const QString key = "SOFTWARE\\Norbrix\\Values";
  ASSERT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, key), RegistryStore::CreateResult::Created);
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
  ASSERT_TRUE(QFile::copy(RegistryStore::hiveFile(HKEY_CURRENT_USER), copyDir.filePath("current_user.reg")));
  qputenv("ZEVARO4_REGISTRY_DIR", copyDir.path().toUtf8());
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, key, "v0")->data.toString(), "neu");
  for (std::size_t i = 1; i < std::size(values); ++i) {
    const auto read = RegistryStore::queryValue(HKEY_CURRENT_USER, key, QString("v%1").arg(i));
    ASSERT_TRUE(read) << i;
    EXPECT_EQ(read->type, values[i].type) << i;
    EXPECT_EQ(read->data, values[i].data) << i;
  }
  EXPECT_FALSE(RegistryStore::queryValue(HKEY_CURRENT_USER, key, "missing"));
  EXPECT_FALSE(RegistryStore::queryValue(HKEY_CURRENT_USER, key + "\\Sub", "v0"));
}

TEST_F(RegistryStoreTest, ValueOnAMissingKeyIsRefused) {
  EXPECT_FALSE(RegistryStore::setValue(HKEY_CURRENT_USER, "SOFTWARE\\Missing", "v", text("x")));
  // The root key always exists.
  EXPECT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, "", "top", text("x")));
  EXPECT_EQ(RegistryStore::queryValue(HKEY_CURRENT_USER, "", "TOP")->data.toString(), "x");
}

TEST_F(RegistryStoreTest, DamagedFileReadsAsEmptyAndIsKeptAside) {
  const QByteArray damaged[] = {
      "not json at all",
      R"({"format":"zevaro4 registry hive","version":1,"keys":[{"path":"\\bad","values":[]}]})",
      R"({"format":"something else","version":1,"keys":[]})",
      R"({"format":"zevaro4 registry hive","version":1,"keys":[{"path":"A","values":[{"name":"n","type":4,"data":"x"}]}]})",
  };
  for (const QByteArray& content : damaged) {
    for (const QString& file : filesInFolder()) QFile::remove(dir_.filePath(file));
    writeHiveFile(content);
    EXPECT_FALSE(RegistryStore::keyExists(HKEY_CURRENT_USER, "A")) << content.toStdString();
    EXPECT_FALSE(RegistryStore::queryValue(HKEY_CURRENT_USER, "A", "n"));

    ASSERT_EQ(RegistryStore::createKey(HKEY_CURRENT_USER, "New"), RegistryStore::CreateResult::Created);
    EXPECT_TRUE(RegistryStore::keyExists(HKEY_CURRENT_USER, "New"));
    const QStringList aside = QDir(dir_.path()).entryList({"current_user.reg.damaged-*"}, QDir::Files);
    ASSERT_EQ(aside.size(), 1);
    QFile kept(dir_.filePath(aside.front()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), content);
  }
}
