#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/ini/profile_file.h"

using namespace zevaro::ini;

namespace {

class IniProfileTest : public ::testing::Test {
 protected:
  QString write(const QByteArray& content) {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path_;
  }
  QByteArray content() const {
    QFile file(path_);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
  }

  QTemporaryDir dir_;
  QString path_ = dir_.filePath("import.ini");
};

}  // namespace

TEST_F(IniProfileTest, ReadsWithTheProfileRules) {
  write(
      "; device names\r\n"
      "[BG]\r\n"
      "  25 = Meter Plus  \r\n"
      "26=\"  quoted  \"\r\n"
      "27='single'\r\n"
      "28=\"unbalanced\r\n"
      "25=second of the same key\r\n"
      "empty=\r\n"
      "[ bp ]\r\n"
      "9=Monitor\r\n"
      "[BG]\r\n"
      "30=in a second BG section\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"BG", "25", "Meter Plus"},
      {"bg", "25", "Meter Plus"},
      {"BG", "26", "  quoted  "},
      {"BG", "27", "single"},
      {"BG", "28", "\"unbalanced"},
      {"BG", "empty", ""},
      {"BP", "9", "Monitor"},
      {"BG", "9", "default"},
      {"BG", "30", "default"},
      {"missing", "25", "default"},
      {"BG", "; device names", "default"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(readProfileString(c.section, c.key, "default", path_), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(readProfileString("BG", "25", "", path_, 5), "Meter");
  EXPECT_EQ(readProfileString("BG", "25", "", dir_.filePath("missing.ini")), "");
  EXPECT_EQ(profileKeys("bg", path_), (QStringList{"25", "26", "27", "28", "25", "empty"}));
  EXPECT_EQ(profileSections(path_), (QStringList{"BG", "bp", "BG"}));
}

TEST_F(IniProfileTest, ReadsLatin1Files) {
  write("[STATUS]\nStatus=Ger\xe4t fehlt\n");
  EXPECT_EQ(readProfileString("status", "STATUS", "", path_), QString("Ger\u00e4t fehlt"));
}

TEST_F(IniProfileTest, WritingCreatesFileSectionAndKey) {
  ASSERT_TRUE(writeProfileString("STATUS", QString("Status"), QString("OK"), path_));
  ASSERT_TRUE(writeProfileString("PATIENT", QString("Name"), QString("M\u00fcller"), path_));
  ASSERT_TRUE(writeProfileString("status", QString("Extra"), QString("1"), path_));
  ASSERT_TRUE(writeProfileString("STATUS", QString("STATUS"), QString("Fehler"), path_));
  EXPECT_EQ(content(),
            QByteArray("[STATUS]\r\nStatus=Fehler\r\nExtra=1\r\n[PATIENT]\r\nName=M\xc3\xbcller\r\n"));
}

TEST_F(IniProfileTest, NewKeyGoesAfterTheLastLineOfItsSection) {
  write("[A]\nx=1\n\n[B]\ny=2\n");
  ASSERT_TRUE(writeProfileString("A", QString("z"), QString("3"), path_));
  // The file keeps its own line ends.
  EXPECT_EQ(content(), QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n"));
}

TEST_F(IniProfileTest, RemovesKeysAndSections) {
  write("[A]\nx=1\ny=2\n[B]\nz=3\n");
  ASSERT_TRUE(writeProfileString("A", QString("X"), std::nullopt, path_));
  EXPECT_EQ(content(), QByteArray("[A]\ny=2\n[B]\nz=3\n"));
  ASSERT_TRUE(writeProfileString("a", std::nullopt, std::nullopt, path_));
  EXPECT_EQ(content(), QByteArray("[B]\nz=3\n"));
}

TEST_F(IniProfileTest, BackslashesInThePathSeparateFolders) {
  write("[BG]\n25=Meter\n");
  QString windowsStyle = path_;
  windowsStyle.replace('/', '\\');
  EXPECT_EQ(readProfileString("BG", "25", "", windowsStyle), "Meter");
  ASSERT_TRUE(writeProfileString("BG", QString("26"), QString("Other"), dir_.path() + "\\import.ini"));
  EXPECT_EQ(readProfileString("BG", "26", "", path_), "Other");
}
