#pragma once

#include <QString>
#include <optional>

#include "platform/automation/ole_conversions.h"

namespace zevaro::jet {

// Conversions between texts and numbers or dates as the original engine makes
// them: in the user's locale (QLocale's default), with a decimal point also
// accepted, and grouping separators refused.
std::optional<double> textToNumber(const QString& text);

// A stored text as it was written: UTF-8 decoded with a leading byte-order
// mark kept as the character it is (a plain decoding drops it).
QString storedText(const char* utf8, qsizetype size);

// A number as a text: whole numbers without decimals, others with up to 15
// significant digits and the locale's decimal separator (CStr).
QString numberToText(double value);

// A date and/or time text (the locale's short forms, d.M.yyyy, ISO, m/d/yyyy,
// hh:mm[:ss]) as an OLE date.
std::optional<double> textToOleDate(const QString& text);

// Rounds halves to the even neighbour, as the engine's conversions do.
using automation::roundHalfEven;

// A name as an identifier of SQLite ("a""b" for a"b).
QString quoteIdentifier(const QString& name);

}  // namespace zevaro::jet
