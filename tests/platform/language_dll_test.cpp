/*
 * Checks how a language pack is found by name, refused, read and asked for texts, through the
 * create function of LanguageDLL. The fixture puts a temporary folder at the front of the search
 * path in the environment, so a test writes its pack there first and creates the component
 * afterwards. A refused name gives a null component and leaves its number in the shared error
 * state.
 */
#include "platform/language/language_dll.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "fixtures/shipped_texts.h"
#include "platform/automation/error_state.h"

using namespace zevaro::language;
using zevaro::automation::errorState;

namespace {

// A folder of packs of the test's own, searched before the shipped ones.
class LanguageDllTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = qgetenv("ZEVARO4_LANG_PATH");
    // The old path stays behind the colon, so the shipped German pack is still found.
    qputenv("ZEVARO4_LANG_PATH", dir_.path().toUtf8() + ":" + previous_);
  }
  void TearDown() override { qputenv("ZEVARO4_LANG_PATH", previous_); }

  void writePack(const QString& name, const QByteArray& content) {
    // Opening with WriteOnly empties an existing file, so a test can write the same name again;
    // the file is closed on return, before a pack is created from it.
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }

  QTemporaryDir dir_;
  QByteArray previous_;
};

}  // namespace

TEST_F(LanguageDllTest, ShippedGermanPackIsFound) {
  // The spelling of the name doesn't matter: "DE" and "De" also lead to de.lng.
  for (const char* name : {"de", "DE", "De"}) {
    const auto component = LanguageDLL::create(name);
    ASSERT_TRUE(component) << name;
    EXPECT_TRUE(component->file().endsWith("lang/de.lng"));
    EXPECT_TRUE(component->loadres(658, "21:00").contains("21:00"));
  }
}

TEST_F(LanguageDllTest, NamesThatAreNoPackAreNotRegistered) {
  writePack("test.lng", "1=x\n");
  for (const QString& name :
       {QString(""), QString("missing"), QString("../lang/de"), QString("/etc/passwd"),
        QString(dir_.filePath("test")), QString(".."), QString("de/../de"), QString("test.lng/..")}) {
    // Cleared on each pass, or the number left by the name before would satisfy the check.
    errorState().clear();
    EXPECT_FALSE(LanguageDLL::create(name)) << name.toStdString();
    EXPECT_EQ(errorState().number(), LanguageDLL::kNotRegistered);
  }
  EXPECT_TRUE(LanguageDLL::create("test"));
}

// A file of the pack's name that gives no text is refused as a missing pack
// is: taken, every caption and heading would print empty.
TEST_F(LanguageDllTest, PackWithoutTextIsNotRegistered) {
  // The length is given because the first byte is zero: without it the array would end there and
  // repeat the empty case.
  const QByteArray binary("\x00\x01\xff\xfe\x89PNG\r\n\x1a\n\x00\x00=\x7f", 16);
  for (const QByteArray& content :
       {QByteArray(), QByteArray("\r\n\n"), QByteArray("# only a comment\n"), binary,
        QByteArray("[Texts]\nTitle=Bericht\nPage=Seite\n"), QByteArray("100\tBericht\n254\tSeite\n")}) {
    writePack("test.lng", content);
    errorState().clear();
    EXPECT_FALSE(LanguageDLL::create("test")) << content.toHex().toStdString();
    EXPECT_EQ(errorState().number(), LanguageDLL::kNotRegistered);
  }
  writePack("test.lng", "# one text\n254=Seite\n");
  EXPECT_TRUE(LanguageDLL::create("test"));
}

TEST_F(LanguageDllTest, TextsWithInsertions) {
  const zevaro::test::MissingTextsAllowed unknownNumbersOnPurpose;
  writePack("test.lng",
            "# comment\r\n"
            "; another comment\r\n"
            "1=Eintrag vom %1 um %2 (%3)\r\n"
            "2=Zeile 1\\nZeile 2\\tTab \\\\ C:\\Daten\r\n"
            "3=erste\r\n"
            "3=zweite\r\n"
            "4= mit Leerzeichen \r\n"
            "5=100 %\r\n"
            "5000=Datensatz ist gesperrt\r\n");
  const auto pack = LanguageDLL::create("test");
  ASSERT_TRUE(pack);
  // Missing insertions print empty and surplus ones are dropped. Inserted text isn't expanded
  // again: "%2" put in for %1 stays "%2", while "x" fills the pack's own %2. Of two lines numbered
  // 3 the first counts, and \D, being no escape, keeps its backslash.
  struct Case {
    int number;
    QStringList inserts;
    QString expected;
  } cases[] = {
      {1, {"7.3.2004", "07:30", "Pumpe"}, "Eintrag vom 7.3.2004 um 07:30 (Pumpe)"},
      {1, {"7.3.2004"}, "Eintrag vom 7.3.2004 um  ()"},
      {1, {"%2", "x", "y"}, "Eintrag vom %2 um x (y)"},
      {2, {}, "Zeile 1\nZeile 2\tTab \\ C:\\Daten"},
      {3, {}, "erste"},
      {4, {}, " mit Leerzeichen "},
      {5, {"x"}, "100 %"},
      {5000, {"extra"}, "Datensatz ist gesperrt"},
      {6, {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(pack->text(c.number, c.inserts), c.expected) << c.number;
}

TEST_F(LanguageDllTest, LoadresIsReachedByName) {
  LanguageDLL pack({{658, "Uhrzeit %1 %2 %3"}});
  QString result;
  // The call by name succeeds only if the argument types match the method's, hence QVariant for
  // each insertion.
  ASSERT_TRUE(QMetaObject::invokeMethod(&pack, "loadres", Q_RETURN_ARG(QString, result), Q_ARG(int, 658),
                                        Q_ARG(QVariant, "a"), Q_ARG(QVariant, 2.5), Q_ARG(QVariant, "c")));
  // Numbers are written in the user's locale.
  EXPECT_EQ(result, "Uhrzeit a 2,5 c");
}
