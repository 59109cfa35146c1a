#include "common/library_state.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/installation_config.h"
#include "common/language_text.h"

using namespace zevaro::common;

namespace {

// Leaves the library-wide settings as each test found them.
class LibraryStateTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = library(); }
  void TearDown() override { library() = saved_; }

 private:
  LibraryState saved_;
};

}  // namespace

TEST_F(LibraryStateTest, DefaultPasswordIsASettingOfTheInstallation) {
  const InstallationConfig& config = installationConfig();
  EXPECT_TRUE(config.file.endsWith("config/zevaro4.conf")) << config.file.toStdString();
  EXPECT_TRUE(QRegularExpression("^[a-z]{6}$").match(configuredDefaultPassword()).hasMatch());
}

TEST_F(LibraryStateTest, ConfigFileFromTheEnvironmentWins) {
  QTemporaryDir dir;
  const QString file = dir.filePath("other.conf");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  out.write("; test settings\n[Database]\nDefault_Password = qw,er;tz# \n");
  out.close();
  const QByteArray before = qgetenv("ZEVARO4_CONFIG");
  qputenv("ZEVARO4_CONFIG", file.toUtf8());
  reloadInstallationConfig();
  // The value is taken as it stands: no list, no comment inside a value.
  EXPECT_EQ(configuredDefaultPassword(), "qw,er;tz#");
  qputenv("ZEVARO4_CONFIG", before);
  reloadInstallationConfig();
  EXPECT_NE(configuredDefaultPassword(), "qw,er;tz#");
}

TEST_F(LibraryStateTest, NewGridSetsThePlaceholderOnlyWithoutAPassword) {
  library().sDBPassword.clear();
  setGridPasswordPlaceholder();
  EXPECT_EQ(library().sDBPassword, "0");

  library().sDBPassword = "hostpw";
  setGridPasswordPlaceholder();
  EXPECT_EQ(library().sDBPassword, "hostpw");
}

TEST_F(LibraryStateTest, LoadingAGridTakesASavedPassword) {
  struct Case {
    QString before;
    std::optional<QString> saved;
    QString after;
  } cases[] = {
      {"", std::nullopt, "0"},
      {"hostpw", std::nullopt, "hostpw"},
      {"", QString("saved1"), "saved1"},
      {"hostpw", QString("saved1"), "saved1"},
      {"hostpw", QString("0"), "hostpw"},
      {"", QString(""), "0"},
  };
  for (const auto& c : cases) {
    library().sDBPassword = c.before;
    loadGridPassword(c.saved ? &*c.saved : nullptr);
    EXPECT_EQ(library().sDBPassword, c.after) << c.before.toStdString();
  }
}

TEST_F(LibraryStateTest, LanguageComponentIsReplacedOnEveryWrite) {
  createLanguageComponent("de");
  ASSERT_TRUE(library().objLanguage);
  EXPECT_TRUE(loadres(658, {"21:00"}).has_value());

  // A name that names no pack releases the component made before.
  createLanguageComponent("no_such_pack");
  EXPECT_FALSE(library().objLanguage);
  EXPECT_FALSE(loadres(658).has_value());

  createLanguageComponent("");
  EXPECT_FALSE(library().objLanguage);
}
