/*
 * Runs values of many types through the conversion functions and checks the value or the error
 * number that comes back. The tests walk tables of cases, and a case that fails puts the input's
 * type and text in the message. They need de_DE as the default locale when they start, since texts
 * such as "16,7" and "Wahr" are read by its rules. That default is shared by the whole process, so
 * a test that needs English switches it inside a block and puts it back before going on.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>
#include <limits>

#include "platform/automation/ole_conversions.h"

using namespace zevaro::automation;

namespace {

// Switches the default locale for one test and back.
class LocaleGuard {
 public:
  // The member saved_ is built before this body runs, so it already holds the old default when the
  // new one is set.
  explicit LocaleGuard(const QLocale& locale) { QLocale::setDefault(locale); }
  // Runs at the end of the block even when an ASSERT leaves the test early, so later tests find
  // their locale again.
  ~LocaleGuard() { QLocale::setDefault(saved_); }

 private:
  QLocale saved_;
};

// A variant that holds a null pointer, as distinct from an empty QVariant(): the empty one
// converts to False, 0 or "", while this one gives kInvalidUseOfNull.
const QVariant kNull = QVariant::fromValue(nullptr);

// The type name goes first so that the number 0 and the text "0" can be told apart in a failure
// message.
std::string show(const QVariant& v) {
  return (QString::fromLatin1(v.typeName()) + u' ' + v.toString()).toStdString();
}

}  // namespace

// A number is True unless it is exactly zero, with no rounding first: 0.1 is True although it
// would round to 0. Texts may be a truth word in mixed case with outer spaces, or a number in the
// locale's form. The date 30 December 1899 is day 0 of the scale and so False.
TEST(AutomationConversions, BooleanFromValues) {
  struct Case {
    QVariant in;
    bool out;
  } cases[] = {
      {QVariant(), false}, {true, true},       {0, false},
      {-1, true},          {2, true},          {0.0, false},
      {0.1, true},         {"True", true},     {"true", true},
      {"TRUE", true},      {" False ", false}, {"fALSE", false},
      {"0", false},        {"1", true},        {"-1", true},
      {"0,5", true},       {"0,0", false},     {QDate(1899, 12, 30), false},
      {"Wahr", true},      {"FALSCH", false},
  };
  for (const auto& c : cases) {
    const auto result = cBool(c.in);
    // ASSERT ends the test here, so value() is not asked of a failed result.
    ASSERT_TRUE(result.ok()) << show(c.in);
    EXPECT_EQ(result.value(), c.out) << show(c.in);
  }
  EXPECT_EQ(cBool("yes").error(), AutomationError::kTypeMismatch);
  {
    // The words of another language are not taken.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(cBool("Wahr").error(), AutomationError::kTypeMismatch);
    QLocale::setDefault(saved);
  }
  // An empty text is a type mismatch, unlike the empty variant in the first case, which is False.
  EXPECT_EQ(cBool("").error(), AutomationError::kTypeMismatch);
  EXPECT_EQ(cBool(kNull).error(), AutomationError::kInvalidUseOfNull);
}

// Rounding comes before the range check. 32767.5 goes to the even 32768 and overflows, while
// -32768.5 goes to the even -32768 and still fits.
TEST(AutomationConversions, WholeNumbersRoundHalvesToEvenAndRefuseOverflow) {
  struct Case {
    QVariant in;
    // Zero stands for success; for other numbers the out column is not compared.
    long error;
    int out;
  } cases[] = {
      {0.5, 0, 0},
      {1.5, 0, 2},
      {2.5, 0, 2},
      {3.5, 0, 4},
      {-0.5, 0, 0},
      {-1.5, 0, -2},
      {-2.5, 0, -2},
      {2.4999, 0, 2},
      {2.5001, 0, 3},
      {"2,5", 0, 2},
      {"3,5", 0, 4},
      {" 17 ", 0, 17},
      {"1.234", 0, 1234},  // group separator of de_DE
      {true, 0, -1},
      {false, 0, 0},
      {QVariant(), 0, 0},
      {32767, 0, 32767},
      {-32768, 0, -32768},
      {32767.4, 0, 32767},
      {32767.5, AutomationError::kOverflow, 0},
      {-32768.5, 0, -32768},
      {-32769, AutomationError::kOverflow, 0},
      {40000, AutomationError::kOverflow, 0},
      {"40000", AutomationError::kOverflow, 0},
      {"abc", AutomationError::kTypeMismatch, 0},
      {"", AutomationError::kTypeMismatch, 0},
      {"16.7", AutomationError::kTypeMismatch, 0},  // "." groups thousands in de_DE
      {kNull, AutomationError::kInvalidUseOfNull, 0},
  };
  for (const auto& c : cases) {
    const auto result = cInt(c.in);
    EXPECT_EQ(result.error(), c.error) << show(c.in);
    if (c.error == 0) {
      EXPECT_EQ(result.value(), c.out) << show(c.in);
    }
  }
}

TEST(AutomationConversions, RangesOfByteAndLong) {
  EXPECT_EQ(cByte(255).value(), 255);
  // 255.5 rounds to the even 256, one past the range, while 254.5 below rounds down to 254 and
  // -0.5 to 0.
  EXPECT_EQ(cByte(255.5).error(), AutomationError::kOverflow);
  EXPECT_EQ(cByte(254.5).value(), 254);
  EXPECT_EQ(cByte(-1).error(), AutomationError::kOverflow);
  EXPECT_EQ(cByte(-0.5).value(), 0);
  EXPECT_EQ(cLng(40000).value(), 40000);
  EXPECT_EQ(cLng(2147483647.0).value(), 2147483647);
  EXPECT_EQ(cLng(2147483647.5).error(), AutomationError::kOverflow);
  // The low 32 bits of this number are all zero, so a plain narrowing would give 0 instead of the
  // overflow.
  EXPECT_EQ(cLng(QVariant::fromValue<qint64>(1LL << 40)).error(), AutomationError::kOverflow);
  EXPECT_EQ(cLng("-2.147.483.648").value(), std::numeric_limits<std::int32_t>::min());
}

// The stored numbers of a query (int, 64-bit and double values) convert to
// whole numbers and dates exactly as the same number held in another form:
// the same value or the same error, across the ranges' edges.
TEST(AutomationConversions, StoredNumbersConvertAsOtherFormsOfTheirNumber) {
  // Checks agreement only: the pair must give equal values or equal errors in five conversions,
  // without stating which. The expected results themselves are pinned by the other tests.
  const auto same = [](const QVariant& stored, const QVariant& other) {
    const std::string where = show(stored) + " / " + show(other);
    // Generic because the conversions return results of different value types.
    const auto check = [&](const auto& a, const auto& b) {
      EXPECT_EQ(a.error(), b.error()) << where;
      // NaN stays NaN.
      if (a.ok() && b.ok()) {
        EXPECT_TRUE(a.value() == b.value() || (a.value() != a.value() && b.value() != b.value())) << where;
      }
    };
    check(cByte(stored), cByte(other));
    check(cInt(stored), cInt(other));
    check(cLng(stored), cLng(other));
    check(cDate(stored), cDate(other));
    check(cDbl(stored), cDbl(other));
  };
  // The numbers come in pairs around the edges of each range: 255 and 256 for a byte, 32767 and
  // 32768 for a 16-bit number, -657435 and -657434 as well as 2958465 and 2958466 for dates.
  const qint64 wholes[] = {std::numeric_limits<qint64>::min(),
                           -2147483649LL,
                           std::numeric_limits<std::int32_t>::min(),
                           -657435,
                           -657434,
                           -32769,
                           -32768,
                           -1,
                           0,
                           1,
                           255,
                           256,
                           32767,
                           32768,
                           38053,
                           2958465,
                           2958466,
                           std::numeric_limits<std::int32_t>::max(),
                           2147483648LL,
                           std::numeric_limits<qint64>::max()};
  for (const qint64 n : wholes) {
    // long is a form the conversions sort like any other value.
    same(QVariant::fromValue<qint64>(n), QVariant::fromValue<long>(long(n)));
    // The int form is added only where the number fits, since a cut-off value would compare two
    // different numbers.
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
      same(QVariant(int(n)), QVariant::fromValue<long>(long(n)));
  }
  // Decimal numbers a float holds exactly, so that both forms hold the same value.
  const float decimals[] = {0.0f,
                            0.5f,
                            -0.5f,
                            2.5f,
                            -2.5f,
                            3.5f,
                            255.5f,
                            254.5f,
                            32767.5f,
                            -32768.5f,
                            38053.75f,
                            -657434.0f,
                            -657434.5f,
                            2958465.5f,
                            2958466.0f,
                            2147483648.0f,
                            -2147483648.0f,
                            1e20f,
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
  for (const float d : decimals) same(QVariant(double(d)), QVariant(d));
}

TEST(AutomationConversions, NumbersFromLocaleTexts) {
  EXPECT_DOUBLE_EQ(cDbl("16,7").value(), 16.7);
  EXPECT_DOUBLE_EQ(cDbl("-0,25").value(), -0.25);
  EXPECT_DOUBLE_EQ(cDbl("1.000,5").value(), 1000.5);
  // A date counts as its day number from 30 December 1899, and 7 March 2004 is day 38053.
  EXPECT_DOUBLE_EQ(cDbl(QDate(2004, 3, 7)).value(), 38053);
  EXPECT_DOUBLE_EQ(cDbl(true).value(), -1);
  // The whole text must read as a number; a leading number with a unit behind it is refused.
  EXPECT_EQ(cDbl("16,7 mg").error(), AutomationError::kTypeMismatch);
  EXPECT_FLOAT_EQ(cSng("16,7").value(), 16.7f);
  // Finite as a double but above a single's largest value of about 3.4e38, so it must not turn
  // into infinity.
  EXPECT_EQ(cSng(1e39).error(), AutomationError::kOverflow);
  {
    // The two separators swap roles here: "16.7" is refused under de_DE and is a plain decimal in
    // English.
    LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_DOUBLE_EQ(cDbl("16.7").value(), 16.7);
    EXPECT_DOUBLE_EQ(cDbl("1,000.5").value(), 1000.5);
    EXPECT_EQ(cInt("2.5").value(), 2);
  }
}

// A single is written to its own precision: widened to a double, 16.7f would be 16.7000007... .
// Exponents start at 1E+15 and at 1E-05, while 0.0001 is still written out. A time shows its
// seconds even when they are zero.
TEST(AutomationConversions, TextsOfValues) {
  struct Case {
    QVariant in;
    QString out;
  } cases[] = {
      {QVariant(), ""},
      {true, "True"},
      {false, "False"},
      {42, "42"},
      {-7, "-7"},
      {16.7, "16,7"},
      {0.1 + 0.2, "0,3"},  // 15 significant digits
      {1.0 / 3.0, "0,333333333333333"},
      {QVariant::fromValue(16.7f), "16,7"},
      {1e15, "1E+15"},
      {0.00001, "1E-05"},
      {0.0001, "0,0001"},
      {"as is", "as is"},
      {QDate(2004, 3, 7), "07.03.2004"},
      {QDateTime(QDate(2004, 3, 7), QTime(7, 30, 15)), "07.03.2004 07:30:15"},
      {QTime(7, 30), "07:30:00"},
  };
  for (const auto& c : cases) {
    const auto result = cStr(c.in);
    ASSERT_TRUE(result.ok()) << show(c.in);
    EXPECT_EQ(result.value(), c.out) << show(c.in);
  }
  EXPECT_EQ(cStr(kNull).error(), AutomationError::kInvalidUseOfNull);
}

TEST(AutomationConversions, DatesFromLocaleTexts) {
  // Works out the expected day number with midnight as the default time. The literal 38053 in the
  // table and further down ties the scale to a fixed number.
  const auto at = [](QDate d, QTime t = QTime(0, 0)) { return toOleDateTime(d, t); };
  struct Case {
    QString in;
    double out;
  } cases[] = {
      {"7.3.2004", at(QDate(2004, 3, 7))},
      {"07.03.04", at(QDate(2004, 3, 7))},
      {"07.03.29", at(QDate(2029, 3, 7))},
      {"07.03.30", at(QDate(1930, 3, 7))},
      {"2004/03/07", at(QDate(2004, 3, 7))},
      {"2004-03-07", at(QDate(2004, 3, 7))},
      {"2004/03/07 07:30", at(QDate(2004, 3, 7), QTime(7, 30))},
      {"7.3.2004 07:30:15", at(QDate(2004, 3, 7), QTime(7, 30, 15))},
      {"07:30", at(QDate(1899, 12, 30), QTime(7, 30))},
      {"23:59:59", at(QDate(1899, 12, 30), QTime(23, 59, 59))},
      {"3.2004", at(QDate(2004, 3, 1))},
      {"38053", 38053},
  };
  // Two-digit years up to 29 fall in the 2000s and 30 in the 1900s. A time alone belongs to day 0,
  // a month with a year means its first day, and a bare number is taken as a day number.
  for (const auto& c : cases) {
    const auto result = cDate(c.in);
    ASSERT_TRUE(result.ok()) << c.in.toStdString();
    EXPECT_DOUBLE_EQ(result.value(), c.out) << c.in.toStdString();
  }
  for (const char* bad : {"31.2.2004", "24:00", "12:60", "x", "", "1.2.3.4"}) {
    EXPECT_EQ(cDate(QString::fromLatin1(bad)).error(), AutomationError::kTypeMismatch) << bad;
  }
  // The last day of the range is 2958465, so a number can overflow where an unreadable text is a
  // type mismatch.
  EXPECT_EQ(cDate(3e6).error(), AutomationError::kOverflow);
  EXPECT_DOUBLE_EQ(cDate(QDate(2004, 3, 7)).value(), 38053);
  {
    LocaleGuard english(QLocale(QLocale::English, QLocale::UnitedStates));
    // The month comes first in this locale; read day first, the same text would be 3 July.
    EXPECT_DOUBLE_EQ(cDate("3/7/2004").value(), at(QDate(2004, 3, 7)));
    EXPECT_DOUBLE_EQ(cDate("3/7/2004 7:30 PM").value(), at(QDate(2004, 3, 7), QTime(19, 30)));
  }
}

// A colour may come as an unsigned number or as the signed one with the same 32 bits: -2147483633
// + 4294967296 = 2147483663, which is 0x8000000F. The two overflow cases lie one below the signed
// range and one above the unsigned range. A QColor puts red in the lowest byte, so (1, 2, 3)
// becomes 0x00030201.
TEST(AutomationConversions, ColoursInBothFormsOfTheirNumber) {
  struct Case {
    QVariant in;
    long error;
    std::uint32_t out;
  } cases[] = {
      {0x00C0C0C0, 0, 0x00C0C0C0},
      {QVariant::fromValue(0x8000000Fu), 0, 0x8000000F},
      {-2147483633, 0, 0x8000000F},
      {"-2147483643", 0, 0x80000005},
      {QColor(1, 2, 3), 0, 0x00030201},
      {-2147483649.0, AutomationError::kOverflow, 0},
      {4294967296.0, AutomationError::kOverflow, 0},
      {"red", AutomationError::kTypeMismatch, 0},
  };
  for (const auto& c : cases) {
    const auto result = cOleColor(c.in);
    EXPECT_EQ(result.error(), c.error) << show(c.in);
    // Compared for failures too, so a refused colour has to carry the value 0.
    EXPECT_EQ(result.value(), c.out) << show(c.in);
  }
}

TEST(AutomationConversions, ThrowingFormForPlainAccessors) {
  EXPECT_EQ(cInt("12").orThrow(), 12);
  try {
    cInt(70000).orThrow();
    // Reached only when orThrow() returns; 70000 is past the 16-bit range and has to leave through
    // the catch.
    FAIL() << "no error";
  } catch (const AutomationError& error) {
    EXPECT_EQ(error.number(), AutomationError::kOverflow);
    EXPECT_EQ(error.description(), "Overflow");
  }
}
