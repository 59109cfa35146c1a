#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <vector>

#include "common/row_records.h"
#include "platform/automation/ole_date.h"

class QComboBox;
class QWidget;

namespace zevaro::common {

// Replaces every occurrence of search (letters compared without regard to
// case) by replacement and returns the count. The search starts again at the
// beginning after each replacement, so an occurrence that a replacement forms
// with its neighbours is replaced too ("\\\\" by "\\" turns any run of
// backslashes into one). It always ends: an empty search text, or one equal to
// the replacement, changes nothing; when the replacement itself holds the
// search text the search goes on after the inserted text; and the count, a
// 16-bit number, stops at 32767.
std::int16_t replace(QString& text, const QString& search, const QString& replacement);

// Turns every run of backslashes into one; a path that began with a backslash
// begins with exactly two (a network path).
void RemoveSlashes(QString& path);

// Removes characters of code below 20 and blanks at the end, then at the
// start. An empty text, or one beginning with the character of code 0, gives
// the empty text.
QString trim(const QString& text);
// The same rule without recording a location.
QString trimText(const QString& text);

// Splits the text at a one-character separator into the array, which is
// resized to exactly the elements found (kept as it was for an empty text).
// Returns the index of the last element, -1 for an empty text. A trailing
// separator adds no empty element.
std::int16_t Split(const QString& text, QStringList& parts, const QString& separator);

// Parts of a path: 0 the drive (first two characters, with a backslash added
// unless the second is one), 1 the folder with its trailing backslash, 2 the
// file name, 3 a shortened display form; any other code the empty text.
QString ExtractFromPath(const QString& path, std::int16_t part);

// Selects the combo's entry whose item data (byItemData) or text equals the
// trimmed text; returns its index, or -1 after putting the text into the
// combo's edit field.
std::int16_t MatchList(QComboBox* combo, const QString& text, bool byItemData);

// Reads a time typed into a grid cell or text box. Hours and minutes split
// by one ".", ":" or "/" are read as written ("1:23" is 01:23, "7.5" 07:05).
// Otherwise the separators are dropped and what is left must be digits: up to
// two (whole hours; empty is 00:00), three (one hour digit and two minute
// digits: "930" is 09:30) or four (hh and mm). Hours run from 0 to 23 and
// minutes from 0 to 59. On success the time of day goes to time and the
// result is true. Otherwise, unless quiet, language text 658 (with 21:00 in
// the short time format) is shown as a critical message; the input control
// gets the focus back and time is left unchanged.
bool CheckTime(const QString& typed, automation::OleDate& time, QWidget* input, bool quiet);

// "01h 30 min" for 90 minutes.
QString Minutes2Hour(std::int16_t minutes);

// Set every element of a row list to the empty record; the list keeps its size.
void EraseArrayBG(std::vector<GlucoseRow>& rows);
void EraseArrayBP(std::vector<PressureRow>& rows);
void EraseArrayIG(std::vector<InsulinRow>& rows);
void EraseArrayMZ(std::vector<IntakeRow>& rows);
void EraseArrayMed(std::vector<MedicationRow>& rows);
void EraseArrayMZI(std::vector<NutrientRow>& rows);

// Whether bit n of the value (taken as a 32-bit number) is set. Bit 31 is the
// sign bit; a negative bit number, one above 31 or a value that is not a
// number gives false.
bool BitSet(const QVariant& value, std::int16_t bit);

// The 16-bit number with bit k set for every true argument k (0 to 8).
std::int16_t SetBit(bool bit0, bool bit1, bool bit2, bool bit3, bool bit4, bool bit5, bool bit6, bool bit7,
                    bool bit8);

// Sets bit n (0 to 31, 31 the sign bit) of the flag word; other numbers leave it.
void SetFlagBit(std::int32_t& flag, std::uint8_t bit);

}  // namespace zevaro::common
