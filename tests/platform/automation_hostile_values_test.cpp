// The platform's value functions (Format with number, date and named masks,
// the conversions CBool to CDate and CStr, and the OLE date conversions) with
// seeded hostile values: NaN, infinities, 1e300, integer limits, dates beyond
// the calendar, broken UTF-8, byte-order marks. Each gives a value or an
// error number, never a crash or undefined behaviour, and a value it gives
// lies within its type's range.
#include <gtest/gtest.h>

#include <QDate>
#include <QRandomGenerator>
#include <climits>
#include <cmath>
#include <limits>

#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/ole_format.h"

using namespace zevaro::automation;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QVariant hostileValue(QRandomGenerator& random) {
  static const QVariant values[] = {
      QVariant(kNaN),
      QVariant(kInf),
      QVariant(-kInf),
      QVariant(1e300),
      QVariant(-1e300),
      QVariant(std::numeric_limits<double>::max()),
      QVariant(std::numeric_limits<double>::denorm_min()),
      QVariant(INT_MIN),
      QVariant(INT_MAX),
      QVariant(qint64(LLONG_MIN)),
      QVariant(qint64(LLONG_MAX)),
      QVariant(quint64(ULLONG_MAX)),
      QVariant(short(-32768)),
      QVariant(32767.5),
      QVariant(-32768.5),
      QVariant(2147483647.5),
      QVariant(2958465.999999),
      QVariant(2958466.0),
      QVariant(-657434.0),
      QVariant(-657435.0),
      QVariant(float(3.4e38f)),
      QVariant(QStringLiteral("nan")),
      QVariant(QStringLiteral("-inf")),
      QVariant(QStringLiteral("1e999")),
      QVariant(QStringLiteral("31.02.2004")),
      QVariant(QStringLiteral("29.2.2003 25:61")),
      QVariant(QStringLiteral("1.1.10000")),
      QVariant(QStringLiteral("\ufeff7,5")),
      QVariant(QString::fromUtf8("\xc3\x28\xff\xfe")),
      QVariant(QString(3, QChar(0xD800))),
      QVariant(QByteArray("\xff\xfe\x00", 3)),
      QVariant(QDate(1, 1, 1)),
      QVariant(QDate()),
      QVariant(QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999))),
      QVariant(true),
      QVariant(QString()),
      QVariant::fromValue(nullptr),
      QVariant(),
  };
  return values[random.bounded(int(std::size(values)))];
}

QString hostileMask(QRandomGenerator& random) {
  static const char* const masks[] = {
      "",
      "0",
      "0.00",
      "#,##0.0",
      "0%",
      "0.00E+00",
      "dd.mm.yyyy",
      "hh:nn:ss",
      "dddd, d. mmmm",
      "Short Date",
      "Long Date",
      "General Date",
      "\\0\"x\"yyyy",
      "ww q y",
      "%%%%",
      "0000000000000000000000000000000000000000.0000000000000000000000000000"};
  return QString::fromUtf8(masks[random.bounded(int(std::size(masks)))]);
}

TEST(AutomationHostileValues, SeededValuesGiveAValueInRangeOrAnError) {
  QRandomGenerator random(20261217);
  int converted = 0;
  int refused = 0;
  auto count = [&](bool ok) { ok ? ++converted : ++refused; };
  for (int round = 0; round < 3000; ++round) {
    const QVariant value = hostileValue(random);
    const std::string where = "round " + std::to_string(round) + " " + value.toString().toStdString();
    (void)oleFormat(value, hostileMask(random));
    const auto whole = cInt(value);
    count(whole.ok());
    const auto wide = cLng(value);
    count(wide.ok());
    count(cByte(value).ok());
    count(cBool(value).ok());
    count(cStr(value).ok());
    count(cOleColor(value).ok());
    const auto single = cSng(value);
    const auto number = cDbl(value);
    if (number) {
      // A finite number beyond a single's range overflows instead of turning infinite.
      if (single && std::isfinite(number.value())) {
        EXPECT_TRUE(std::isfinite(single.value())) << where;
      }
      // A number converts to a whole number exactly when its rounding fits.
      const double rounded = roundHalfEven(number.value());
      if (value.typeId() == QMetaType::Double) {
        EXPECT_EQ(wide.ok(), std::isfinite(rounded) && rounded >= INT_MIN && rounded <= INT_MAX) << where;
      }
      (void)toOleTime(oleToTime(number.value()));
      (void)oleToDateTime(number.value());
    }
    const auto date = cDate(value);
    count(date.ok());
    if (date) {
      EXPECT_TRUE(isOleDateInRange(date.value())) << where;
      EXPECT_TRUE(oleToDate(date.value()).isValid()) << where;
    }
  }
  EXPECT_GT(converted, 3000);
  EXPECT_GT(refused, 3000);
}

}  // namespace
