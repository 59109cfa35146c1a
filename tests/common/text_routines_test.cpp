/*
 * Checks the shared helpers for texts, paths, combo boxes, typed times, row arrays and bit fields.
 * Most tests run a table of inputs through one helper and print the input that failed. Helpers
 * that edit their argument get a fresh copy per case. Results also land in the combo box, the
 * message service and the library() state, which CheckTimeTest saves and restores and the plain
 * tests leave as the helpers wrote it.
 */
#include "common/text_routines.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "common/language_text.h"
#include "common/library_state.h"
#include "platform/language/language_dll.h"
#include "platform/ui/scripted_ui_service.h"

using namespace zevaro::common;
using zevaro::automation::OleDate;
using zevaro::automation::toOleTime;

// Six backslashes, replaced in pairs by one, lose one per step, so five steps leave a single
// backslash: the result of a step is searched again. A replacement that itself contains the search
// text is passed over instead. An empty search text counts 0.
TEST(TextRoutines, ReplaceCountsAndAlwaysEnds) {
  struct Case {
    QString text, search, replacement, expected;
    int count;
  } cases[] = {
      {"L120", "L", "", "120", 1},
      {"Lab", "l", "X", "Xab", 1},  // letters without regard to case
      {"abc", "A", "a", "abc", 0},  // search and replacement equal but for case
      {"C:\\\\\\dir", "\\\\", "\\", "C:\\dir", 2},
      {"a\\\\\\\\\\\\b", "\\\\", "\\", "a\\b", 5},
      {"x.y.z", ".", ",", "x,y,z", 2},
      // Would never end if the search started at the beginning again.
      {"a-b-c", "-", "--", "a--b--c", 2},
      {"aA", "a", "Xa", "XaXa", 2},
      {"text", "", "x", "text", 0},
      {"", "a", "b", "", 0},
  };
  for (auto& c : cases) {
    QString text = c.text;
    EXPECT_EQ(replace(text, c.search, c.replacement), c.count) << c.text.toStdString();
    EXPECT_EQ(text, c.expected) << c.text.toStdString();
  }
  EXPECT_EQ(library().sErrorLocation, "bravix!replace");
}

// The count ends at the largest signed 16-bit number, so 7233 of the 40000 letters stay as they
// were.
TEST(TextRoutines, ReplaceStopsAtTheLargestCount) {
  QString text(40000, u'a');
  EXPECT_EQ(replace(text, "a", "b"), 32767);
  EXPECT_EQ(text.count(u'b'), 32767);
}

// Runs of backslashes shrink to one, but a text that begins with a backslash ends up with exactly
// two there, as a server path has: four shrink to two and a single one grows to two.
TEST(TextRoutines, RemoveSlashes) {
  struct Case {
    QString path, expected;
  } cases[] = {
      {"C:\\\\daten\\\\\\x.mdb", "C:\\daten\\x.mdb"},
      {"\\\\server\\share\\\\x", "\\\\server\\share\\x"},
      {"\\\\\\\\server\\x", "\\\\server\\x"},
      {"\\x", "\\\\x"},
      {"plain", "plain"},
  };
  for (auto& c : cases) {
    QString path = c.path;
    RemoveSlashes(path);
    EXPECT_EQ(path, c.expected) << c.path.toStdString();
  }
}

// Everything from the first zero character on is dropped. Of the control characters in the table
// 19 is stripped and 25 stays, as does the no-break space.
TEST(TextRoutines, Trim) {
  struct Case {
    QString text, expected;
  } cases[] = {
      {"abc\r\n", "abc"},
      {"   ", ""},
      {QString(QChar(25)) + "x" + QChar(25), QString(QChar(25)) + "x" + QChar(25)},
      {QString(QChar(19)) + " x \t", "x"},
      {QString(QChar(0)), ""},
      {QString(QChar(0)) + "abc", ""},
      {QString("abc") + QChar(0) + " ", "abc"},
      {"", ""},
      {"\u00a0x", "\u00a0x"},
  };
  for (auto& c : cases) EXPECT_EQ(trim(c.text), c.expected) << c.text.toStdString();
}

// Returned is the index of the last part; -1 stands for an empty text, which leaves the list as it
// was. A separator at the very end adds no empty part, one in front does.
TEST(TextRoutines, Split) {
  struct Case {
    QString text;
    QStringList before, after;
    int last;
  } cases[] = {
      {"a|b|", {}, {"a", "b"}, 1},
      {"a||b", {}, {"a", "", "b"}, 2},
      {"whole", {"x", "y"}, {"whole"}, 0},
      {"", {"kept", "as is"}, {"kept", "as is"}, -1},
      {"|a", {"1", "2", "3", "4"}, {"", "a"}, 1},
  };
  for (auto& c : cases) {
    QStringList parts = c.before;
    EXPECT_EQ(Split(c.text, parts, "|"), c.last) << c.text.toStdString();
    EXPECT_EQ(parts, c.after) << c.text.toStdString();
  }
}

// Part 0 is the root, 1 the folder with its closing backslash, 2 the file name and 3 a short form
// with the first folder only. Part 3 returns a path without folders unchanged, and an unknown part
// gives an empty text.
TEST(TextRoutines, ExtractFromPath) {
  const QString path = "C:\\Programme\\Norbrix\\import.ini";
  struct Case {
    QString path;
    int part;
    QString expected;
  } cases[] = {
      {path, 0, "C:\\"},       {path, 1, "C:\\Programme\\Norbrix\\"},
      {path, 2, "import.ini"}, {path, 3, "C:\\Programme\\..\\"},
      {path, 4, ""},           {"\\\\server\\share\\x.mdb", 0, "\\\\"},
      {"name.mdb", 1, ""},     {"name.mdb", 2, "name.mdb"},
      {"C:\\x", 3, "C:\\x"},
  };
  for (auto& c : cases)
    EXPECT_EQ(ExtractFromPath(c.path, static_cast<std::int16_t>(c.part)), c.expected)
        << c.path.toStdString() << " " << c.part;
}

// Texts are trimmed and compared with case, so "mittag " selects index 2, not 1. By item data the
// text is read as a number: "abc" counts as 0 and selects the first item, while an empty text
// selects none.
TEST(TextRoutines, MatchList) {
  QComboBox combo;
  combo.setEditable(true);
  combo.addItem("Frühstück", 0);
  combo.addItem("Mittag", 12);
  combo.addItem("mittag", 13);
  struct Case {
    QString text;
    bool byItemData;
    int expected;
  } cases[] = {
      {"mittag ", false, 2}, {"Mittag", false, 1},  {"13", true, 2},      {"abc", true, 0},
      {"", true, -1},        {"MITTAG", false, -1}, {" 12\r\n", true, 1},
  };
  for (auto& c : cases) {
    EXPECT_EQ(MatchList(&combo, c.text, c.byItemData), c.expected) << c.text.toStdString();
    EXPECT_EQ(combo.currentIndex(), c.expected);
  }
  MatchList(&combo, " Abend ", false);
  EXPECT_EQ(combo.currentText(), "Abend");
}

namespace {

class CheckTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saved before the language component is created, so TearDown brings back the state from
    // before the test.
    saved_ = library();
    createLanguageComponent("de");
  }
  void TearDown() override { library() = saved_; }

  zevaro::ui::ScriptedUiService ui_;
  LibraryState saved_;
};

}  // namespace

// A single separator parts hour and minute, so "12.3" is 12:03. With several, the digits are
// joined and the last two are the minutes: "1/2:3.0" reads as 1230, so 12:30.
TEST_F(CheckTimeTest, ReadsTypedTimes) {
  struct Case {
    QString typed;
    int hour, minute;
  } cases[] = {
      {"7", 7, 0},       {"07.30", 7, 30}, {"", 0, 0},          {"123", 1, 23}, {"1030", 10, 30},
      {"23:59", 23, 59}, {"0", 0, 0},      {"1/2:3.0", 12, 30}, {"00", 0, 0},   {"1:23", 1, 23},
      {"930", 9, 30},    {"9:30", 9, 30},  {"12.3", 12, 3},     {"0:05", 0, 5}, {"1:2:3", 1, 23},
  };
  for (auto& c : cases) {
    // -1 is none of the expected times, so success without a written result would show even for
    // midnight, which is 0.
    OleDate time = -1;
    EXPECT_TRUE(CheckTime(c.typed, time, nullptr, false)) << c.typed.toStdString();
    EXPECT_DOUBLE_EQ(time, toOleTime(QTime(c.hour, c.minute))) << c.typed.toStdString();
  }
  EXPECT_TRUE(ui_.messages().isEmpty());
}

// The last entry is a digit outside ASCII, which a general Unicode digit test would accept. A
// refusal leaves the caller's time as it was.
TEST_F(CheckTimeTest, RefusesWhatIsNoTime) {
  const QStringList refused = {"24",   "960",  "12345", "1:60", "24:00", ":30", "-130",
                               "12-5", "1260", "7a",    " 7",   "1 30",  "+7",  "٣"};
  for (const QString& typed : refused) {
    OleDate time = 0.25;
    EXPECT_FALSE(CheckTime(typed, time, nullptr, true)) << typed.toStdString();
    EXPECT_DOUBLE_EQ(time, 0.25);
  }
  EXPECT_TRUE(ui_.messages().isEmpty());  // quiet
}

TEST_F(CheckTimeTest, RefusalShowsTheMessageAndFocusesTheInput) {
  QWidget form;
  QLineEdit other(&form);
  QLineEdit input(&form);
  other.setFocus();
  OleDate time = 0;
  EXPECT_FALSE(CheckTime("25", time, &input, false));
  ASSERT_EQ(ui_.messages().size(), 1);
  EXPECT_EQ(ui_.messages()[0].icon, zevaro::ui::MessageIcon::Critical);
  EXPECT_EQ(ui_.messages()[0].buttons, zevaro::ui::MessageButtons::Ok);
  EXPECT_EQ(ui_.messages()[0].text, library().objLanguage->text(658, {"21:00"}));
  EXPECT_EQ(form.focusWidget(), &input);

  // Without a language component the message is skipped.
  library().objLanguage.reset();
  EXPECT_FALSE(CheckTime("25", time, &input, false));
  EXPECT_EQ(ui_.messages().size(), 1);
}

// Hours do not wrap at a day, and division towards zero leaves the sign on both parts: -90 gives
// -1 and -30.
TEST(TextRoutines, Minutes2Hour) {
  struct Case {
    int minutes;
    QString expected;
  } cases[] = {
      {90, "01h 30 min"}, {5, "00h 05 min"}, {1500, "25h 00 min"}, {0, "00h 00 min"}, {-90, "-01h -30 min"}};
  for (auto& c : cases)
    EXPECT_EQ(Minutes2Hour(static_cast<std::int16_t>(c.minutes)), c.expected) << c.minutes;
}

TEST(TextRoutines, ClearersKeepTheSize) {
  std::vector<GlucoseRow> glucose(3);
  glucose[1].value = 120;
  glucose[1].comment = "nach Sport";
  glucose[2].flag = -1;
  EraseArrayBG(glucose);
  ASSERT_EQ(glucose.size(), 3u);
  for (const auto& row : glucose) EXPECT_EQ(row, GlucoseRow{});

  std::vector<IntakeRow> meals(2);
  meals[0].kcal = 250;
  meals[1].desc = "Apfel";
  EraseArrayMZ(meals);
  EXPECT_EQ(meals, std::vector<IntakeRow>(2));

  std::vector<NutrientRow> nutrients(1);
  nutrients[0].wasser = 250;
  EraseArrayMZI(nutrients);
  EXPECT_EQ(nutrients[0], NutrientRow{});

  // An empty array is accepted, and the routine still records its name.
  std::vector<MedicationRow> none;
  EraseArrayMed(none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(library().sErrorLocation, "code!EraseArrayMed");
}

TEST(TextRoutines, Bits) {
  // The first argument is bit 0, so this is 1 + 4 + 256.
  EXPECT_EQ(SetBit(true, false, true, false, false, false, false, false, true), 261);
  EXPECT_EQ(SetBit(true, true, true, true, true, true, true, true, true), 511);
  EXPECT_EQ(SetBit(false, false, false, false, false, false, false, false, false), 0);

  // Bit 31 is the sign bit, set in -1 and clear in 0x7fffffff. Bit numbers outside 0 to 31 and
  // values that are no number give false.
  struct BitCase {
    QVariant value;
    int bit;
    bool expected;
  } bitCases[] = {
      {261, 0, true},   {261, 1, false},     {261, 8, true},         {"261", 2, true},
      {261, -1, false}, {1 << 30, 30, true}, {-1, 31, true},         {0x7fffffff, 31, false},
      {-1, 32, false},  {"abc", 0, false},   {QVariant(), 0, false}, {2.5, 1, true},  // 2.5 rounds to 2
  };
  for (auto& c : bitCases)
    EXPECT_EQ(BitSet(c.value, static_cast<std::int16_t>(c.bit)), c.expected)
        << c.value.toString().toStdString() << " bit " << c.bit;

  // Bit numbers above 31 leave the word alone; shifting a 32-bit value that far is undefined in
  // C++.
  struct FlagCase {
    std::int32_t word;
    int bit;
    std::int32_t expected;
  } flagCases[] = {
      {1, 31, static_cast<std::int32_t>(0x80000001u)},
      {1, 40, 1},
      {0, 3, 8},
      {8, 3, 8},
      {0, 30, 1 << 30},
      {5, 255, 5},
  };
  for (auto& c : flagCases) {
    std::int32_t word = c.word;
    SetFlagBit(word, static_cast<std::uint8_t>(c.bit));
    EXPECT_EQ(word, c.expected) << c.word << " bit " << c.bit;
  }
}
