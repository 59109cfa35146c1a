#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "fixtures/unreadable_file.h"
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

TEST_F(IniProfileTest, WritingKeepsEveryByteOfTheOtherLines) {
  // A new section goes to the end: what was there stays byte for byte.
  struct Case {
    const char* name;
    QByteArray bytes;
    const char* lineEnd;
  } cases[] = {
      {"unfinished character at the end", QByteArray("[A]\nname=M\xc3"), "\n"},
      {"byte-order mark", QByteArray("\xef\xbb\xbf[A]\r\nx=1\r\n"), "\r\n"},
      {"mixed line ends", QByteArray("[A]\r\nx=1\ny=2\r\n"), "\r\n"},
      {"no line end at the end", QByteArray("[A]\r\nx=1"), "\r\n"},
      {"Latin-1", QByteArray("[A]\nname=Ger\xe4t\n"), "\n"},
      {"lone carriage return", QByteArray("[A]\nx=a\rb\n"), "\n"},
  };
  for (const auto& c : cases) {
    write(c.bytes);
    ASSERT_TRUE(writeProfileString("N", QString("k"), QString("v"), path_)) << c.name;
    QByteArray expected = c.bytes;
    if (!expected.endsWith('\n')) expected += c.lineEnd;
    expected += QByteArray("[N]") + c.lineEnd + "k=v" + c.lineEnd;
    EXPECT_EQ(content(), expected) << c.name;
  }
  // A changed line keeps its place and the others their bytes.
  write("\xef\xbb\xbf[A]\r\nx=1\ny=2\r\n");
  ASSERT_TRUE(writeProfileString("A", QString("x"), QString("3"), path_));
  EXPECT_EQ(content(), QByteArray("\xef\xbb\xbf[A]\r\nx=3\ny=2\r\n"));
}

TEST_F(IniProfileTest, NamesAndValuesThatWouldNotReadBackAreRefused) {
  const QByteArray original("[A]\nx=1\n");
  struct Case {
    const char* section;
    QString key;
    QString value;
  } cases[] = {
      {"A", "x", "1\n[B]\ny=2"},
      {"A", "x", "1\r\nz=3"},
      {"A", "x=y", "1"},
      {"A]B", "x", "1"},
      {"A\nB", "x", "1"},
      {"A", "[B]", "1"},
      {"A", ";x", "1"},
      {"A", " ", "1"},
      {"A", "x", "\u20ac"},  // the Latin-1 file below cannot hold it
      // Blanks around a name: the reader takes the names without them.
      {" A", "x", "1"},
      {"A ", "x", "1"},
      {"B\t", "x", "1"},
      {"A", " x", "1"},
      {"A", "x ", "1"},
      {"B", "\ty", "1"},
  };
  for (const auto& c : cases) {
    write(original + "name=Ger\xe4t\n");
    EXPECT_FALSE(writeProfileString(c.section, c.key, c.value, path_)) << c.section << c.key.toStdString();
    EXPECT_EQ(content(), original + "name=Ger\xe4t\n") << c.section << c.key.toStdString();
    // Nor is a key or a section of such a name removed.
    const bool blankSection = QString(c.section) != QString(c.section).trimmed();
    if (blankSection || c.key != c.key.trimmed()) {
      EXPECT_FALSE(writeProfileString(c.section, c.key, std::nullopt, path_)) << c.section;
    }
    if (blankSection) {
      EXPECT_FALSE(writeProfileString(c.section, std::nullopt, std::nullopt, path_)) << c.section;
    }
    EXPECT_EQ(content(), original + "name=Ger\xe4t\n") << c.section << c.key.toStdString();
  }
  // Written without the blanks, the name reads back and a second write
  // changes the same line.
  write(original);
  ASSERT_TRUE(writeProfileString("B", QString("x"), QString("1"), path_));
  ASSERT_TRUE(writeProfileString("b", QString("X"), QString("2"), path_));
  EXPECT_EQ(readProfileString("B", "x", "", path_), "2");
  EXPECT_EQ(content(), original + "[B]\nx=2\n");
  // A UTF-8 file takes the euro sign.
  write(original);
  ASSERT_TRUE(writeProfileString("A", QString("x"), QString("\u20ac"), path_));
  EXPECT_EQ(readProfileString("A", "x", "", path_), QString("\u20ac"));
}

// A file that is there but cannot be read is not rewritten by any write (a
// key set, a key or a section removed): the lines it holds would be lost.
// Its readers find nothing in it; a file that is not there is made.
TEST_F(IniProfileTest, AFileThatCannotBeReadIsNotRewritten) {
  const QByteArray original("[CALLER]\nkeep=1\n[STATUS]\nStatus=OK\n");
  struct Case {
    const char* what;
    std::optional<QString> key;
    std::optional<QString> value;
  };
  const Case cases[] = {
      {"a key set", QString("Status"), QString("Fehler")},
      {"a key removed", QString("Status"), std::nullopt},
      {"a section removed", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write(original);
    {
      const zevaro::testing::WriteOnlyFile writeOnly(path_);
      ASSERT_TRUE(writeOnly.unreadable());
      EXPECT_FALSE(writeProfileString("STATUS", c.key, c.value, path_));
      EXPECT_EQ(readProfileString("CALLER", "keep", "none", path_), "none");
    }
    EXPECT_EQ(content(), original);
  }
  const QString missing = dir_.filePath("new.ini");
  EXPECT_TRUE(writeProfileString("STATUS", QString("Status"), QString("OK"), missing));
  EXPECT_EQ(readProfileString("STATUS", "Status", "", missing), "OK");
  // A link to a file not yet there names that file: it is made, the link
  // stays.
  const QString link = dir_.filePath("link.ini"), target = dir_.filePath("target.ini");
  ASSERT_TRUE(QFile::link(target, link));
  EXPECT_TRUE(writeProfileString("STATUS", QString("Status"), QString("OK"), link));
  EXPECT_EQ(readProfileString("STATUS", "Status", "", target), "OK");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// Seeded files of good and broken lines, written with seeded names and
// values: a write either is refused with the file unchanged, or appends its
// section with every earlier byte kept and reads back as written.
TEST_F(IniProfileTest, SeededFilesKeepTheirBytes) {
  const QByteArray pieces[] = {"[A]",
                               "x=1",
                               "\xef\xbb\xbf",
                               "\xc3",
                               "\xe4",
                               "\r",
                               "\n",
                               "\r\n",
                               "; note",
                               "name=M\xc3\xbc",
                               "\xe2\x82",
                               "=",
                               "[",
                               "]",
                               "  k = v ",
                               "\"q\"",
                               "\xff\xfe",
                               "[B]\n",
                               "z=\xf0\x9f",
                               QByteArray("\0", 1)};
  const QString texts[] = {"a", "b c", "\u00e4", "\u20ac", "=", "]", "[", ";", "\n", "\r", "x\ny", "1", "k"};
  // In memory where the system has it: thousands of files are written.
  QTemporaryDir memory(
      QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/zevaro4-ini-XXXXXX") : QString());
  path_ = memory.filePath("fuzz.ini");
  QRandomGenerator random(32);
  int refused = 0;
  int written = 0;
  for (int round = 0; round < 3000; ++round) {
    QByteArray bytes;
    for (int n = random.bounded(12); n > 0; --n) bytes += pieces[random.bounded(int(std::size(pieces)))];
    write(bytes);
    const QString section = QStringLiteral("S%1").arg(round) + texts[random.bounded(int(std::size(texts)))];
    const QString key = QStringLiteral("k") + texts[random.bounded(int(std::size(texts)))];
    const QString value = QStringLiteral("v") + texts[random.bounded(int(std::size(texts)))];
    if (!writeProfileString(section, key, value, path_)) {
      EXPECT_EQ(content(), bytes) << round;
      ++refused;
      continue;
    }
    ++written;
    EXPECT_TRUE(content().startsWith(bytes)) << round;
    EXPECT_EQ(readProfileString(section, key, "<none>", path_), value) << round;
  }
  EXPECT_GT(refused, 100);
  EXPECT_GT(written, 500);
}
