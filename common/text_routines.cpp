/*
 * Collects small helpers for texts, paths, times, drop-down lists, row records and flag bits. They
 * keep no state of their own and work on the arguments given, though many first report their name
 * as trace or error location, and MatchList and CheckTime also act on widgets. Some build on
 * others: RemoveSlashes relies on replace, and MatchList trims its text through trim. Input that
 * cannot be used is answered with a plain result such as -1, false or an empty text.
 */
#include "common/text_routines.h"

#include <QComboBox>
#include <QRegularExpression>
#include <QTime>
#include <QWidget>
#include <algorithm>
#include <limits>

#include "common/language_text.h"
#include "common/trace_log.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/ui/ui_service.h"

namespace zevaro::common {

namespace {

// Counts and indexes come back as 16-bit numbers, so the loops stop where that type ends.
constexpr int kMaxCount = std::numeric_limits<std::int16_t>::max();

bool isRemovable(QChar c) {
  return c.unicode() < 20 || c == u' ';
}

bool isDigits(const QString& text) {
  return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A whole number written with a sign where needed and at least two digits.
QString twoDigits(int value) {
  const QString digits = QString::number(std::abs(value)).rightJustified(2, u'0');
  return value < 0 ? u'-' + digits : digits;
}

// Resets the rows to their defaults but keeps their number, so indexes into the list stay valid.
template <typename Row>
void eraseRows(std::vector<Row>& rows, const char* location) {
  enterProcedure(QString::fromLatin1(location));
  std::fill(rows.begin(), rows.end(), Row{});
}

}  // namespace

// Replaces until no occurrence is left, also those that a replacement has just formed, and ignores
// case. Turning two backslashes into one makes a run of four shrink to one, with a count of 3.
std::int16_t replace(QString& text, const QString& search, const QString& replacement) {
  setErrorLocation(QStringLiteral("bravix!replace"));
  if (search.isEmpty() || search.compare(replacement, Qt::CaseInsensitive) == 0) return 0;
  // A replacement that holds the search text would be found again for ever;
  // then the search goes on after what was inserted.
  const bool reappears = replacement.contains(search, Qt::CaseInsensitive);
  int count = 0;
  qsizetype at = text.indexOf(search, 0, Qt::CaseInsensitive);
  while (at >= 0 && count < kMaxCount) {
    text.replace(at, search.size(), replacement);
    ++count;
    // Nothing before the replaced place has changed, so a new occurrence can
    // start no earlier than where it overlaps the replacement.
    const qsizetype from =
        reappears ? at + replacement.size() : std::max<qsizetype>(0, at - search.size() + 1);
    at = text.indexOf(search, from, Qt::CaseInsensitive);
  }
  return static_cast<std::int16_t>(count);
}

void RemoveSlashes(QString& path) {
  setErrorLocation(QStringLiteral("code!RemoveSlashes"));
  replace(path, QStringLiteral("\\\\"), QStringLiteral("\\"));
  // The collapsing leaves one backslash at the front of a network path; the second is put back
  // here, so "\\server\x" keeps its prefix.
  if (path.startsWith(u'\\')) path.prepend(u'\\');
}

QString trim(const QString& text) {
  setErrorLocation(QStringLiteral("code!trim"));
  return trimText(text);
}

QString trimText(const QString& text) {
  // A zero character at the front makes the whole text empty, although the same character at the
  // end is merely trimmed.
  if (text.isEmpty() || text.front().unicode() == 0) return {};
  qsizetype end = text.size();
  while (end > 0 && isRemovable(text[end - 1])) --end;
  qsizetype start = 0;
  while (start < end && isRemovable(text[start])) ++start;
  return text.mid(start, end - start);
}

// Returns the index of the last part, not the number of parts: "a|b" gives 1, "a|" gives 0 because
// nothing follows the separator. An empty text gives -1 and leaves the list as the caller passed
// it. Only the first character of the separator counts.
std::int16_t Split(const QString& text, QStringList& parts, const QString& separator) {
  enterProcedure(QStringLiteral("code! Split"));
  const QString sep = separator.left(1);
  QStringView rest(text);
  qsizetype index = -1;
  while (!rest.isEmpty() && index < kMaxCount) {
    const qsizetype at = sep.isEmpty() ? -1 : rest.indexOf(sep);
    ++index;
    parts.resize(index + 1);
    if (at < 0) {
      parts[index] = rest.toString();
      break;
    }
    parts[index] = rest.left(at).toString();
    rest = rest.mid(at + 1);
  }
  return static_cast<std::int16_t>(index);
}

QString ExtractFromPath(const QString& path, std::int16_t part) {
  enterProcedure(QStringLiteral("code!ExtractFromPath"));
  const qsizetype lastSlash = path.lastIndexOf(u'\\');
  switch (part) {
    case 0: {
      QString drive = path.left(2);
      if (drive.size() < 2 || drive[1] != u'\\') drive += u'\\';
      return drive;
    }
    case 1:
      return path.left(lastSlash + 1);
    case 2:
      return path.mid(lastSlash + 1);
    case 3: {
      // The path up to the first backslash from the fourth character on, then
      // one "..\" for every backslash beyond the second.
      const qsizetype cut = path.indexOf(u'\\', 3);
      if (cut < 0) return path;
      const qsizetype beyond = std::max<qsizetype>(0, path.count(u'\\') - 2);
      // "C:\a\b\c.txt" has three backslashes, one beyond the second, and gives "C:\a\..\".
      return path.left(cut + 1) + QStringLiteral("..\\").repeated(beyond);
    }
    default:
      return {};
  }
}

std::int16_t MatchList(QComboBox* combo, const QString& text, bool byItemData) {
  enterProcedure(QStringLiteral("code!MatchList"));
  if (!combo) return -1;
  // The selection is cleared first, so a failed search leaves none; handlers of index changes can
  // see -1 before the match.
  combo->setCurrentIndex(-1);
  const QString wanted = trim(text);
  const std::int32_t number = automation::cLng(wanted).valueOr(0);
  int result = -1;
  if (!wanted.isEmpty()) {
    for (int i = 0; i < combo->count(); ++i) {
      const bool matches = byItemData ? combo->itemData(i).toInt() == number : combo->itemText(i) == wanted;
      if (matches) {
        result = i;
        combo->setCurrentIndex(i);
        break;
      }
    }
  }
  if (result == -1 && combo->isEditable()) combo->setEditText(wanted);
  return static_cast<std::int16_t>(result);
}

bool CheckTime(const QString& typed, automation::OleDate& time, QWidget* input, bool quiet) {
  enterProcedure(QStringLiteral("code!CheckTime"));
  std::optional<QTime> read;
  // The start values of -1 fail the range test below, so a text that fits neither form is refused.
  int hours = -1;
  int minutes = -1;
  // One separator between one or two digits on each side: hours and minutes
  // as written ("1:23" is 01:23, "12.3" 12:03).
  const QStringList parts = typed.split(QRegularExpression(QStringLiteral("[.:/]")));
  if (parts.size() == 2 && isDigits(parts[0]) && isDigits(parts[1]) && !parts[0].isEmpty() &&
      parts[0].size() <= 2 && !parts[1].isEmpty() && parts[1].size() <= 2) {
    hours = parts[0].toInt();
    minutes = parts[1].toInt();
  } else {
    QString copy = typed;
    copy.remove(u'.').remove(u':').remove(u'/');
    // Digits alone: up to two are whole hours, three an hour digit and two
    // minute digits ("930" is 09:30), four hhmm.
    if (isDigits(copy) && copy.size() <= 4) {
      const int hourDigits =
          copy.size() <= 2 ? static_cast<int>(copy.size()) : static_cast<int>(copy.size()) - 2;
      hours = copy.left(hourDigits).toInt();
      // With one or two digits nothing is left for the minutes, and toInt makes that 0: "12:"
      // loses its separator and reads as 12:00.
      minutes = copy.mid(hourDigits).toInt();
    }
  }
  if (hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60) read = QTime(hours, minutes);
  if (read) {
    time = automation::toOleTime(*read);
    return true;
  }
  if (!quiet) {
    const QString example = automation::LocaleConventions::current().shortTime(QTime(21, 0));
    if (const auto message = loadres(658, {example}))
      ui::messageBox(*message, ui::MessageButtons::Ok, ui::MessageIcon::Critical);
  }
  // Runs in quiet mode as well; time still holds the caller's value.
  if (input) input->setFocus();
  return false;
}

QString Minutes2Hour(std::int16_t minutes) {
  enterProcedure(QStringLiteral("code!Minutes2Hour"));
  const int hours = minutes / 60;
  // Division truncates towards zero, so both parts carry the sign: 125 gives "02h 05 min" and -90
  // gives "-01h -30 min".
  const int rest = minutes - 60 * hours;
  return twoDigits(hours) + QStringLiteral("h ") + twoDigits(rest) + QStringLiteral(" min");
}

void EraseArrayBG(std::vector<GlucoseRow>& rows) {
  eraseRows(rows, "code!EraseArrayBG");
}
void EraseArrayBP(std::vector<PressureRow>& rows) {
  eraseRows(rows, "code!EraseArrayBP");
}
void EraseArrayIG(std::vector<InsulinRow>& rows) {
  eraseRows(rows, "code!EraseArrayIG");
}
void EraseArrayMZ(std::vector<IntakeRow>& rows) {
  eraseRows(rows, "code!EraseArrayMZ");
}
void EraseArrayMed(std::vector<MedicationRow>& rows) {
  eraseRows(rows, "code!EraseArrayMed");
}
void EraseArrayMZI(std::vector<NutrientRow>& rows) {
  eraseRows(rows, "code!EraseArrayMZI");
}

bool BitSet(const QVariant& value, std::int16_t bit) {
  setErrorLocation(QStringLiteral("code!BitSet"));
  if (bit < 0 || bit > 31) return false;
  const auto word = automation::cLng(value);
  if (!word.ok()) return false;
  // The unsigned form lets bit 31, the sign bit, be tested like the others; the value 5 has bits 0
  // and 2 set.
  return (static_cast<std::uint32_t>(word.value()) & (std::uint32_t{1} << bit)) != 0;
}

std::int16_t SetBit(bool bit0, bool bit1, bool bit2, bool bit3, bool bit4, bool bit5, bool bit6, bool bit7,
                    bool bit8) {
  enterProcedure(QStringLiteral("code!SetBit"));
  const bool bits[] = {bit0, bit1, bit2, bit3, bit4, bit5, bit6, bit7, bit8};
  std::int16_t result = 0;
  // bit0 and bit3 together give 1 + 8 = 9; all nine give 511, which fits the 16-bit result.
  for (int k = 0; k < 9; ++k)
    if (bits[k]) result = static_cast<std::int16_t>(result | (1 << k));
  return result;
}

// Only adds a bit and never clears one. Bit 31 turns the flag negative: 0 becomes -2147483648.
void SetFlagBit(std::int32_t& flag, std::uint8_t bit) {
  if (bit > 31) return;
  flag = static_cast<std::int32_t>(static_cast<std::uint32_t>(flag) | (std::uint32_t{1} << bit));
}

}  // namespace zevaro::common
