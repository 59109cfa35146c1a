// The shipped German pack holds every text the code asks for by a literal
// number, and is well formed.
#include "fixtures/shipped_texts.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

namespace {

// Each folder is searched with its subfolders; a new source folder is checked only once it is
// listed.
const QStringList kSourceFolders = {"platform", "common", "database", "drawing", "charts",
                                    "dialogs",  "grids",  "report",   "diary",   "quickprint"};

TEST(ShippedTexts, EveryLiteralNumberAskedForIsInThePack) {
  // Takes 600 from loadres(600) but nothing from loadres(600 + i), where the number is only a
  // base. The word boundary after the digits keeps the match from falling back to 60.
  static const QRegularExpression call(QStringLiteral(
      R"(\b(?:loadres|LoadResString|languageText|setStatusFromLanguage)\(\s*(\d+)\b(?!\s*[-+*/]))"));
  int calls = 0;
  for (const QString& folder : kSourceFolders) {
    QDirIterator it(QStringLiteral(ZEVARO4_SOURCE_DIR "/") + folder, {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      QFile file(it.next());
      ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
      const QString source = QString::fromUtf8(file.readAll());
      for (auto match = call.globalMatch(source); match.hasNext();) {
        const int number = match.next().captured(1).toInt();
        ++calls;
        EXPECT_TRUE(zevaro::test::shippedTextNumbers().contains(number))
            << "text " << number << " asked for in " << file.fileName().toStdString();
      }
    }
  }
  // Fails if the pattern or the folders stop matching; without it the test would pass having
  // checked nothing.
  EXPECT_GT(calls, 20);
}

TEST(ShippedTexts, NumbersAscendOnceEach) {
  QFile file(QStringLiteral(ZEVARO4_SOURCE_DIR "/lang/de.lng"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // Lets 0 be the first number.
  int previous = -1;
  int lineNumber = 0;
  for (const QByteArray& line : file.readAll().split('\n')) {
    // Counted before blank and comment lines are skipped, to match the file's own numbering.
    ++lineNumber;
    const QByteArray trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith('#') || trimmed.startsWith(';')) continue;
    const qsizetype equals = trimmed.indexOf('=');
    // Refuses both a missing sign (-1) and an empty number (0).
    ASSERT_GT(equals, 0) << "line " << lineNumber;
    bool ok = false;
    const int number = trimmed.left(equals).toInt(&ok);
    ASSERT_TRUE(ok) << "line " << lineNumber;
    // Strictly greater, so a second 12 after 12 fails too.
    EXPECT_GT(number, previous) << "line " << lineNumber << " breaks the ascending order";
    previous = number;
  }
}

}  // namespace
