/*
 * Checks the conversion and display of measured values: cvUnit with its unit codes, the pair mmol
 * and mgr, and small number helpers. The expected texts hold only under the German default locale.
 * mmol and mgr are also run one after the other, since a typed mmol/l value is stored as whole
 * mg/dl and has to show again as typed.
 */
#include "common/units.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <cmath>

#include "platform/automation/automation_error.h"

using namespace zevaro::common;

// The tests run in the German locale: the decimal separator is the comma.

TEST(Units, GlucoseTexts) {
  // 126 mg/dl are about 6.99 mmol/l and show as 7,0. A -1 or a text that is no number leaves just
  // the unit, or nothing when no unit text is wanted. Zero does so in mmol/l only; in mg/dl it
  // shows as 0. An unknown unit code gives an empty text.
  struct Case {
    QVariant value;
    int unit;
    bool withText;
    int source;
    QString expected;
  } cases[] = {
      {126, kMgDl, true, kStoredUnit, "126 mg/dl"},
      {126, kMmolL, true, kStoredUnit, "7,0 mmol/l"},
      {0, kMmolL, true, kStoredUnit, "mmol/l"},
      {0, kMgDl, true, kStoredUnit, "0 mg/dl"},
      {-1, kMgDl, true, kStoredUnit, "mg/dl"},
      {-1, kMmolL, false, kStoredUnit, ""},
      {5.5, kMgDl, false, 1, "99"},
      {5.5, kMmolL, false, 1, "5,5"},
      {126.5, kMgDl, false, kStoredUnit, "127"},
      {"126", kMgDl, false, kStoredUnit, "126"},
      {"abc", kMgDl, true, kStoredUnit, "mg/dl"},
      {126, 7, true, kStoredUnit, ""},
      {126, -2, false, kStoredUnit, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(
        cvUnit(c.value, static_cast<std::int16_t>(c.unit), c.withText, static_cast<std::int16_t>(c.source)),
        c.expected)
        << c.value.toString().toStdString() << " unit " << c.unit;
}

// 16.65 lies just under the half as a double and must still show 16,7. A source that cannot become
// the wanted unit, such as code 3 (mg/l) for kg, leaves the unit alone, as -1 does.
TEST(Units, OtherUnits) {
  struct Case {
    QVariant value;
    int unit;
    int source;
    QString expected;
  } cases[] = {
      {6.45, kPercent, kStoredUnit, "6,5 %"},
      {16.65, kPercent, kStoredUnit, "16,7 %"},
      {12.25, kMgL, kStoredUnit, "12,25 mg/l"},
      {72.34, kKg, kStoredUnit, "72,3 kg"},
      {72340, kKg, kGram, "72,3 kg"},
      {100, kKg, kLbs, "45,4 kg"},
      {72, kKg, 3, "kg"},
      {-1, kKg, kStoredUnit, "kg"},
      {160.5, kLbs, kStoredUnit, "160,5 lbs"},
      {1.5, kGram, kKg, "1500 g"},
      {250, kGram, kStoredUnit, "250 g"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(cvUnit(c.value, static_cast<std::int16_t>(c.unit), true, static_cast<std::int16_t>(c.source)),
              c.expected)
        << c.value.toString().toStdString() << " unit " << c.unit;
}

// An entry's amount shows as stored: one decimal at least, and every
// further decimal the stored single holds.
TEST(Units, AmountsAsStored) {
  // The sum of the two singles is not exactly 3.4 as a double; brought back to a single it shows
  // as 3,4. Negative amounts show as numbers.
  const struct {
    double value;
    const char* expected;
  } cases[] = {
      {0.25, "0,25"},
      {1.25, "1,25"},
      {4, "4,0"},
      {0, "0,0"},
      {12.5, "12,5"},
      {0.05, "0,05"},
      {double(0.1f), "0,1"},
      {double(2.3f) + double(1.1f), "3,4"},
      {0.125, "0,125"},
      {-3, "-3,0"},
      {123456.5, "123456,5"},
  };
  for (const auto& c : cases) EXPECT_EQ(amountText(c.value), QString::fromLatin1(c.expected)) << c.value;
}

TEST(Units, MmolAndMgr) {
  const std::pair<int, QString> mmolCases[] = {
      {100, "5,6"},  // 5.55 exactly: a half rounds up
      {101, "5,6"},
      {71, "3,9"},  // 3.9405: one rounding, never up twice to 4.0
      {120, "6,7"},
      {90, "5,0"},
      {70, "3,9"},
      {40, "2,2"},
      {300, "16,7"},
      {600, "33,3"},
      {80, "4,4"},
      // No 16-bit step: large values convert too.
      {5904, "327,7"},
      {30000, "1665,0"},
  };
  for (const auto& [mgdl, text] : mmolCases) EXPECT_EQ(mmol(mgdl), text) << mgdl;
  // Every reading a grid takes, against the rule in whole numbers: the
  // nearest tenth of mg/dl x 0.0555, halves up.
  for (int mgdl = 1; mgdl <= 1000; ++mgdl) {
    // Tenths in whole numbers, so the expected value carries no floating-point error: 100 gives
    // 55500 + 500, cut to 56, so 5,6; 71 gives 39905, cut to 39, so 3,9.
    const long tenths = (mgdl * 555L + 500) / 1000;
    const QString expected = QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
    EXPECT_EQ(mmol(mgdl), expected) << mgdl;
  }
  const std::pair<QVariant, QString> mgrCases[] = {
      {5.5, "99"},   {3.9, "70"},    {10.0, "180"}, {11.1, "200"},
      {33.3, "600"}, {0, "0"},       {6.1, "110"},  // 109.8976: the nearest whole mg/dl, not the cut 109
      {5.7, "103"},  {"6,1", "110"}, {"abc", ""},
  };
  for (const auto& [mmoll, text] : mgrCases) EXPECT_EQ(mgr(mmoll), text) << mmoll.toString().toStdString();
  // Every tenth of mmol/l typed and stored shows again as typed: the pair
  // gives each tenth back, far beyond what a grid takes.
  for (int tenths = 1; tenths <= 1500; ++tenths) {
    // One tenth of mmol/l is about 1.8 mg/dl, so neighbouring tenths get different whole numbers:
    // 6,1 is stored as 110, which is 6.105 and shows as 6,1.
    const QString typed = QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
    EXPECT_EQ(mmol(mgr(typed)), typed) << typed.toStdString();
  }
}

// 109 mg/dl are 6.0495 mmol/l and show as 6,0, but converting 6,0 back gives 108. Recognising the
// shown text as unchanged lets a caller keep the stored 109. 100 and 101 both show 5,6, so that
// text matches either.
TEST(Units, ShownMmolTextIsTheStoredValueWhateverTheDecimalSign) {
  struct Case {
    QString typed;
    QVariant mgdl;
    bool same;
  } cases[] = {
      {"6,0", 109, true},
      {"6.0", 109, true},
      {" 6.0 ", 109, true},
      {"6,1", 109, false},
      {"", 109, false},
      {"5,6", 101, true},
      {"5.6", 100, true},
      {"5,6", QVariant(), false},
      // The shown number written otherwise is the shown number.
      {"6", 109, true},
      {"06,0", 109, true},
      {"6.00", 109, true},
      {"6,05", 109, false},
      {"abc", 109, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(showsStoredMmol(c.typed, c.mgdl), c.same)
        << c.typed.toStdString() << " " << c.mgdl.toString().toStdString();
}

TEST(Units, SmallHelpers) {
  const QString units[] = {"mg/dl", "mmol/l", "%", "mg/l", "kg", "g", "lbs"};
  for (int code = 0; code < 7; ++code) EXPECT_EQ(GetUnit(static_cast<std::int16_t>(code)), units[code]);
  EXPECT_EQ(GetUnit(7), "");
  EXPECT_EQ(GetUnit(-1), "");

  EXPECT_DOUBLE_EQ(mm2twp(10), 567);
  EXPECT_DOUBLE_EQ(*Log10(1000), 3);
  EXPECT_FALSE(Log10(0));
  EXPECT_FALSE(Log10(-5));
  // NaN fails any comparison with zero, so a test for zero or less alone would let it through.
  EXPECT_FALSE(Log10(std::nan("")));

  EXPECT_EQ(iMax({3, 9, 2}), 9);
  EXPECT_EQ(iMax({-3, -9}), 0);
  EXPECT_EQ(iMax({}), 0);
  // The result is the index of the first smallest entry, and the last entry does not take part: in
  // {4, 2, 7, 0} it is 1, for the 2. With nothing below 32767 it is 0.
  EXPECT_EQ(iMinArray({5, 3, 3, 1}), 1);
  EXPECT_EQ(iMinArray({4, 2, 7, 0}), 1);
  EXPECT_EQ(iMinArray({32767, 32767, 0}), 0);
  EXPECT_EQ(iMinArray({}), 0);
}

TEST(Units, ReplaceDecimal) {
  // Dots and commas alike become the decimal sign of the locale; grouping is not recognised.
  EXPECT_EQ(replacedecimal("1.234,5"), "1,234,5");
  EXPECT_EQ(replacedecimal(2.5), "2,5");
  EXPECT_EQ(replacedecimal("7"), "7");
  EXPECT_THROW(replacedecimal(QVariant::fromValue(nullptr)), zevaro::automation::AutomationError);
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  EXPECT_EQ(replacedecimal("1.234,5"), "1.234.5");
  // The default locale belongs to the whole process, and the other tests need the comma.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}
