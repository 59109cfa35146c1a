#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>

#include "platform/automation/conversion.h"
#include "platform/automation/ole_date.h"

// Conversions of automation values (QVariant) with the rules of the original
// automation platform, which the controls' behaviour depends on:
// - an invalid QVariant is the Empty value: 0, "", False, day 0;
//   a QVariant holding nullptr is Null and converts to nothing (error 94);
// - True is -1 as a number, and any non-zero number is True;
// - whole-number conversions round halves to the even neighbour and fail with
//   overflow (error 6) outside their range instead of wrapping;
// - texts are read in the user's locale (QLocale()): "16,7" under de_DE;
//   a text that does not read fails with type mismatch (error 13);
// - dates are OLE dates; as numbers they are the OLE day number.
namespace zevaro::automation {

// Boolean: numbers non-zero; texts "True"/"False" in any letter case, or a
// number in the locale (non-zero = True).
Conversion<bool> cBool(const QVariant& value);
// 8-bit unsigned whole number, 0 to 255.
Conversion<std::uint8_t> cByte(const QVariant& value);
// 16-bit whole number, -32768 to 32767, halves to even.
Conversion<std::int16_t> cInt(const QVariant& value);
// 32-bit whole number, halves to even.
Conversion<std::int32_t> cLng(const QVariant& value);
Conversion<float> cSng(const QVariant& value);
Conversion<double> cDbl(const QVariant& value);
// Text: numbers with the locale's decimal separator and up to 15 (double) or
// 7 (single) significant digits, "True"/"False", dates in the locale's short
// date and long time forms.
Conversion<QString> cStr(const QVariant& value);
// Date: numbers as OLE days, texts in the locale's date order ("7.3.2004",
// "7.3.04", "2004/03/07", "07:30", "7.3.2004 07:30:15").
Conversion<OleDate> cDate(const QVariant& value);
// Colour: a 32-bit value 0x00BBGGRR, or 0x80000000 + n for system colour n,
// given as an unsigned number or in the signed 32-bit form hosts hold it in
// (-2147483633 is 0x8000000F); a QColor gives its 0x00BBGGRR value.
Conversion<std::uint32_t> cOleColor(const QVariant& value);

// Rounds to the nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4).
double roundHalfEven(double value);

}  // namespace zevaro::automation
