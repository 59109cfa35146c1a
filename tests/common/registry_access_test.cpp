/*
 * Checks how the registry helpers read, create and write values, using RegistryStore directly to
 * plant raw values or to inspect what was written. The fixture points an environment variable at a
 * new temporary folder and creates the base key before each test body, so tests share no keys.
 * Failure cases use keys with an empty part, such as "\bad".
 */
#include "common/registry_access.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "common/library_state.h"

using namespace zevaro::common;
using zevaro::registry::RegistryStore;
using zevaro::registry::RegistryValue;
using zevaro::registry::ValueType;

namespace {

class RegistryAccessTest : public ::testing::Test {
 protected:
  // The folder must be in place before the first key is made: creation reports true only for a new
  // key, which holds in an empty folder.
  void SetUp() override {
    previous_ = qgetenv("ZEVARO4_REGISTRY_DIR");
    qputenv("ZEVARO4_REGISTRY_DIR", dir_.path().toUtf8());
    ASSERT_TRUE(RegCreateKey(HKEY_CURRENT_USER, key_, ""));
  }
  // Runs before the members are destroyed, so the variable no longer names the folder when dir_
  // deletes it.
  void TearDown() override { qputenv("ZEVARO4_REGISTRY_DIR", previous_); }

  void store(const QString& name, const RegistryValue& value) {
    ASSERT_TRUE(RegistryStore::setValue(HKEY_CURRENT_USER, key_, name, value));
  }

  QTemporaryDir dir_;
  QByteArray previous_;
  const QString key_ = "SOFTWARE\\Norbrix\\ZEVARO";
};

}  // namespace

TEST_F(RegistryAccessTest, ReadValueKeepsTheDefaultUnlessATextIsFound) {
  store("blanks", {ValueType::String, QString("  ")});
  store("number", {ValueType::Number, 600u});
  // All 32 bits set read back as signed: 4294967295 - 4294967296 = -1.
  store("negative", {ValueType::Number, 0xffffffffu});
  store("binary", {ValueType::Binary, QByteArray("\x01\x02")});
  store("list", {ValueType::MultiString, QStringList{"a", "b"}});
  store("padded", {ValueType::String, QString("  07:30\n")});
  store("expand", {ValueType::ExpandString, QString("%HOME%\\x")});
  store("empty", {ValueType::String, QString()});
  // Built from a QChar because a literal would end at its first zero character.
  store("nul", {ValueType::String, QString(QChar(0)) + "x"});
  // The result tells whether the value exists, not whether it gave a text: "binary" returns true
  // and leaves the default. "negative" is found as "NEGATIVE", so names ignore case.
  struct Case {
    QString key, name;
    bool result;
    QString value;
  } cases[] = {
      {key_, "blanks", true, "default"},
      {key_, "number", true, "600"},
      {key_, "NEGATIVE", true, "-1"},
      {key_, "binary", true, "default"},
      {key_, "list", true, "default"},
      {key_, "padded", true, "07:30"},
      {key_, "expand", true, "%HOME%\\x"},
      {key_, "empty", true, "default"},
      {key_, "nul", true, "default"},
      {key_, "missing", false, "default"},
      {key_ + "\\Missing", "number", false, "default"},
      {"\\Profiles", "number", false, "default"},
  };
  for (const auto& c : cases) {
    // Set anew for each case, so that a text from the case before cannot pass for this one's.
    QVariant value = "default";
    EXPECT_EQ(RegReadValue(HKEY_CURRENT_USER, c.key, c.name, value), c.result) << c.name.toStdString();
    EXPECT_EQ(value.toString(), c.value) << c.name.toStdString();
  }
}

TEST_F(RegistryAccessTest, CreateKeyTellsWhetherTheKeyIsNew) {
  EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, key_, "string"));
  EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, key_));
  // One call creates both missing levels, Profiles and Default.
  EXPECT_TRUE(RegCreateKey(HKEY_CURRENT_USER, key_ + "\\Profiles\\Default", "string"));
  // False covers an existing key and a refused one alike; RegKeyExists tells them apart.
  EXPECT_FALSE(RegCreateKey(HKEY_CURRENT_USER, "\\bad", "string"));
  EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, "\\bad"));
}

TEST_F(RegistryAccessTest, WriteStringStoresTexts) {
  const QString key = key_ + "\\Profiles\\Default\\User Configuration\\StdDay";
  struct Case {
    QVariant written;
    QString stored;
  } cases[] = {
      {"07:30", "07:30"}, {"", " "}, {600, "600"}, {2.5, "2,5"}, {true, "True"},
  };
  for (const auto& c : cases) {
    // The key is created by the first write.
    ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, key, "Value", c.written));
    const auto stored = RegistryStore::queryValue(HKEY_CURRENT_USER, key, "value");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, ValueType::String);
    EXPECT_EQ(stored->data.toString(), c.stored);
  }
  // An empty text reads back as nothing found: the default stays.
  ASSERT_TRUE(RegWriteString(HKEY_CURRENT_USER, key, "Value", ""));
  QVariant value = "default";
  EXPECT_TRUE(RegReadValue(HKEY_CURRENT_USER, key, "Value", value));
  EXPECT_EQ(value.toString(), "default");

  // The key text is a\\b, whose middle part is empty.
  EXPECT_FALSE(RegWriteString(HKEY_CURRENT_USER, "a\\\\b", "Value", "x"));
}

TEST_F(RegistryAccessTest, EmptyRootFindsNothing) {
  // With no root the key below becomes "\modules\Meter", which starts with an empty part.
  library().sRegRoot.clear();
  QVariant value = "default";
  EXPECT_FALSE(RegReadValue(HKEY_LOCAL_MACHINE, library().sRegRoot + "\\modules\\Meter", "Desc", value));
  EXPECT_EQ(value.toString(), "default");
}

TEST(RegistryAccess, Vtrim) {
  EXPECT_EQ(vtrim(" x\r\n"), "x");
  // The text is cut at its first zero character, so nothing is left.
  EXPECT_EQ(vtrim(QString(QChar(0)) + "x"), "");
  EXPECT_EQ(library().sErrorLocation, "registry!vtrim");
}
