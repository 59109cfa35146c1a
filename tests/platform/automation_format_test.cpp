#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include "platform/automation/ole_format.h"

using namespace zevaro::automation;

namespace {

class LocaleGuard {
 public:
  explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
  ~LocaleGuard() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

struct Case {
  QVariant value;
  const char* mask;
  const char* out;
};

void expectAll(std::initializer_list<Case> cases) {
  for (const auto& c : cases) {
    EXPECT_EQ(oleFormat(c.value, QString::fromUtf8(c.mask)), QString::fromUtf8(c.out))
        << c.value.toString().toStdString() << " with " << c.mask;
  }
}

const QDateTime kMorning(QDate(2004, 3, 7), QTime(7, 5, 9));  // a Sunday

}  // namespace

TEST(AutomationFormat, NumberMasksRoundHalvesAwayFromZeroOnTheDecimalValue) {
  expectAll({
      {16.65, "0.0", "16,7"},  // the double is 16.6499999...; the decimal value rounds up
      {16.64, "0.0", "16,6"},
      {1.25, "0.0", "1,3"},
      {-1.25, "0.0", "-1,3"},
      {0.05, "0.0", "0,1"},
      {2.5, "0", "3"},
      {3.5, "0", "4"},
      {-2.5, "0", "-3"},
      {1234.5, "0", "1235"},
      {0.4, "0", "0"},
      {9.96, "0.0", "10,0"},
      {180 * 0.0555, "0.0", "10,0"},
      {5, "00", "05"},
      {5.5, "00", "06"},
      {123, "00", "123"},
      {0, "00", "00"},
      {5, "00.0", "05,0"},
      {12.345, "00.0", "12,3"},
      {7, "000", "007"},
      {42, "000000", "000042"},
      {0.5, "##0.0", "0,5"},
      {1234.56, "##0.0", "1234,6"},
      {5, "##0", "5"},
      {1234567, "#,##0", "1.234.567"},
      {0.256, "0%", "26%"},
      {90, "00h", "90h"},
      {5, "00\\h", "05h"},
      {5, "0\" min\"", "5 min"},
      {30, "00 min", "30 min"},
      {1, "00h", "01h"},
      {"16,65", "0.0", "16,7"},  // a text that reads as a number
      {"abc", "0.0", "abc"},     // one that does not comes back as it is
      {true, "0", "-1"},
      {-0.04, "0.0", "-0,0"},  // the sign stays when a negative value rounds to zero
  });
  LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
  expectAll({{16.65, "0.0", "16.7"}, {1234567, "#,##0", "1,234,567"}});
}

// Whole doubles in masks of zeros (the labels of chart axes) are written as
// the same numbers held as integers, in every length of mask, sign and size.
TEST(AutomationFormat, WholeDoublesInMasksOfZerosMatchTheSameIntegers) {
  for (const char* mask : {"0", "00", "000", "0000"}) {
    for (int n : {0, 5, -5, 9, 10, 99, 100, -100, 123, 2026, 99999, 999999, -999999, 1000000, 12345678}) {
      EXPECT_EQ(oleFormat(double(n), QString::fromLatin1(mask)), oleFormat(n, QString::fromLatin1(mask)))
          << n << " with " << mask;
    }
  }
  expectAll({
      {-0.0, "00", "00"},
      {-5.0, "00", "-05"},
      {1e6, "00", "1000000"},
      {0.5, "00", "01"},
      {-0.5, "00", "-01"},
      {5.0, "00\\0", "050"},
  });
}

// Every half tenth from 0,05 to 9,95 shows rounded up to the next tenth,
// whether it is held as a double, as a single (4,95 is 4,9499998... in
// binary) or is a mean of doses worked out in binary.
TEST(AutomationFormat, HalfTenthsRoundUpHeldAsDoubleSingleOrMean) {
  for (int n = 1; n < 200; n += 2) {
    const double half = n / 20.0;
    const QString expected = QLocale().toString((n + 1) / 20.0, 'f', 1);
    const double doses[] = {half - 0.1, half, half + 0.1};
    const QVariant held[] = {half, float(half), (doses[0] + doses[1] + doses[2]) / 3, float(n) / 20.0f};
    for (const QVariant& value : held)
      EXPECT_EQ(oleFormat(value, QStringLiteral("0.0")), expected) << n << " " << value.typeName();
  }
}

TEST(AutomationFormat, DateMasksFollowTheLocale) {
  expectAll({
      {kMorning, "hh", "07"},
      {kMorning, "h", "7"},
      {kMorning, "hh:mm", "07:05"},
      {kMorning, "hh:nn:ss", "07:05:09"},
      {kMorning, "dd/mm", "07.03"},  // "/" is the locale's date separator
      {kMorning, "d/m/yyyy", "7.3.2004"},
      {kMorning, "yyyy\\/mm\\/dd", "2004/03/07"},  // escaped: a plain "/"
      {kMorning, "\\#m\\/d\\/yyyy\\#", "#3/7/2004#"},
      {kMorning, "\\#hh:mm\\#", "#07:05#"},
      {kMorning, "mmm yy", "Mär 04"},
      {QDate(2004, 12, 1), "mmm yy", "Dez 04"},
      {kMorning, "mmmm yyyy", "März 2004"},
      {kMorning, "ddd", "So"},
      {kMorning, "dddd", "Sonntag"},
      {kMorning, "dddd\\,\\ ", "Sonntag, "},
      {kMorning, "dd.mm.yyyy", "07.03.2004"},
      {kMorning, "\\(dd\\.\\ mm\\.\\ yyyy\\)", "(07. 03. 2004)"},
      {kMorning, "q", "1"},
      {QDate(2004, 10, 1), "q", "4"},
      {kMorning, "yyyy/", "2004."},
      {kMorning, "yyyyddmmhhnnss", "20040703070509"},
      {kMorning, "Short Date", "07.03.2004"},
      {kMorning, "short date", "07.03.2004"},
      {kMorning, "SHort Date", "07.03.2004"},
      {kMorning, "Short Time", "07:05"},
      {kMorning, "Long Time", "07:05:09"},
      {kMorning, "General Date", "07.03.2004 07:05:09"},
      {"07.03.2004", "mmm yy", "Mär 04"},  // a text that reads as a date
  });
}

TEST(AutomationFormat, NumbersAsDatesForDateMasks) {
  // Day k of the date scale whose day 1 is Sunday 31 December 1899.
  const char* weekdays[] = {"So", "Mo", "Di", "Mi", "Do", "Fr", "Sa"};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(oleFormat(k + 1, QStringLiteral("ddd")), QString::fromUtf8(weekdays[k])) << k;
  }
  // A time of day as a fraction; hours wrap after 23.
  EXPECT_EQ(oleFormat(23.0 / 24.0, QStringLiteral("hh")), "23");
  EXPECT_EQ(oleFormat(1.0 + 1.0 / 24.0, QStringLiteral("hh")), "01");
}

TEST(AutomationFormat, EnglishSeparatorsAndNames) {
  LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
  expectAll({
      {kMorning, "dd/mm", "07/03"},
      {kMorning, "mmm yy", "Mar 04"},
      {kMorning, "ddd", "Sun"},
      {kMorning, "Short Date", "3/7/2004"},
      {kMorning, "Short Time", "07:05"},
  });
}
