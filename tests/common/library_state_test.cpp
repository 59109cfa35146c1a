/*
 * Checks where the library's settings come from: the default password from a configuration file,
 * the order in which such files are looked up, the password a grid starts with or loads, and the
 * language component. The fixture restores the shared library state after each test. Environment
 * variables lie outside that state, so the tests that set them put them back themselves, and the
 * password test also reloads the configuration after each change.
 */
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
  // Only the shape is checked, six lower-case letters from start to end, so the test does not
  // repeat the configured value.
  EXPECT_TRUE(QRegularExpression("^[a-z]{6}$").match(configuredDefaultPassword()).hasMatch());
}

TEST_F(LibraryStateTest, ConfigFileFromTheEnvironmentWins) {
  QTemporaryDir dir;
  const QString file = dir.filePath("other.conf");
  QFile out(file);
  ASSERT_TRUE(out.open(QIODevice::WriteOnly));
  // The blanks around the value are dropped, but the comma, semicolon and hash inside it must
  // survive.
  out.write("; test settings\n[Database]\nDefault_Password = qw,er;tz# \n");
  // Closing writes out buffered data; without it the reload below could read an incomplete file.
  out.close();
  const QByteArray before = qgetenv("ZEVARO4_CONFIG");
  qputenv("ZEVARO4_CONFIG", file.toUtf8());
  reloadInstallationConfig();
  // The value is taken as it stands: no list, no comment inside a value.
  EXPECT_EQ(configuredDefaultPassword(), "qw,er;tz#");
  qputenv("ZEVARO4_CONFIG", before);
  // Restoring the variable is not enough: without this reload, later tests would still see the
  // password from the temporary file.
  reloadInstallationConfig();
  EXPECT_NE(configuredDefaultPassword(), "qw,er;tz#");
}

// The configuration is looked up as the user's, then the system's (the etc
// folder of the installed prefix, /etc for a /usr installation), then the
// package's defaults in the share folder; the file of ZEVARO4_CONFIG first.
TEST_F(LibraryStateTest, ConfigurationOfTheUserThenTheSystemThenThePackage) {
  const QByteArray config = qgetenv("ZEVARO4_CONFIG"), home = qgetenv("XDG_CONFIG_HOME");
  // None of these paths has to exist, since the test compares only the list of candidates and
  // opens no file.
  qputenv("ZEVARO4_CONFIG", "/given/zevaro4.conf");
  qputenv("XDG_CONFIG_HOME", "/home/someone/.config");
  const QString user = "/home/someone/.config/zevaro4/zevaro4.conf";
  // The system file follows from the share folder: /opt/zevaro4/share/zevaro4 leads to
  // /opt/zevaro4/etc, but below a usr folder etc lies beside usr, so /tmp/root/usr/share/zevaro4
  // leads to /tmp/root/etc.
  const struct {
    const char* what;
    QString share;
    QString system;
  } prefixes[] = {
      {"a Debian package", "/usr/share/zevaro4", "/etc/zevaro4/zevaro4.conf"},
      {"a prefix of its own", "/opt/zevaro4/share/zevaro4", "/opt/zevaro4/etc/zevaro4/zevaro4.conf"},
      {"a package unpacked elsewhere", "/tmp/root/usr/share/zevaro4", "/tmp/root/etc/zevaro4/zevaro4.conf"},
  };
  for (const auto& prefix : prefixes) {
    SCOPED_TRACE(prefix.what);
    const QStringList files = configurationFiles({prefix.share});
    const QString package = prefix.share + "/zevaro4.conf";
    ASSERT_TRUE(files.contains(prefix.system)) << files.join(' ').toStdString();
    ASSERT_TRUE(files.contains(package));
    EXPECT_EQ(files.indexOf("/given/zevaro4.conf"), 0);
    EXPECT_EQ(files.indexOf(user), 1);
    EXPECT_EQ(files.indexOf(prefix.system), 2);
    EXPECT_LT(files.indexOf("/etc/zevaro4/zevaro4.conf"), files.indexOf(package));
    EXPECT_EQ(files.last(), package) << "the package's defaults last";
    // For the Debian prefix the system file is this same path and must not be listed twice. The
    // count also rules out an absent entry, whose index of -1 would pass the less-than check
    // above.
    EXPECT_EQ(files.count("/etc/zevaro4/zevaro4.conf"), 1);
  }
  qputenv("ZEVARO4_CONFIG", config);
  qputenv("XDG_CONFIG_HOME", home);
}

TEST_F(LibraryStateTest, NewGridSetsThePlaceholderOnlyWithoutAPassword) {
  library().sDBPassword.clear();
  setGridPasswordPlaceholder();
  EXPECT_EQ(library().sDBPassword, "0");

  library().sDBPassword = "hostpw";
  setGridPasswordPlaceholder();
  EXPECT_EQ(library().sDBPassword, "hostpw");
}

// A saved password replaces the current one unless it is "0" or empty. With nothing usable saved,
// "hostpw" stays, and an empty password becomes the placeholder "0".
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
    // A null pointer stands for a grid with no saved password, which is distinct from a saved
    // empty string.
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
  // Without a component loadres returns no value at all, so callers have to test the result before
  // using it.
  EXPECT_FALSE(loadres(658).has_value());

  createLanguageComponent("");
  EXPECT_FALSE(library().objLanguage);
}
