/*
 * Turns cell input into numbers, times and event codes, and supplies message texts with a built-in
 * fallback. Unreadable numbers come back as nullopt for the caller to refuse, while an unknown
 * event name keeps the current code. The time functions work on whole minutes of the day and
 * ignore the date part. No state is kept between calls.
 */
#include "grids/therapy_edits.h"

#include <QComboBox>
#include <QTime>
#include <cmath>
#include <limits>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/event_names.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

namespace zevaro::grids {

namespace {

constexpr double kMinutesPerDay = 24.0 * 60.0;

// Minutes since midnight of the time of day of an OLE date.
double minuteOfDay(OleDate value) {
  // A negative OLE date still counts its time forwards, hence the absolute value: -1.25 gives
  // 0.25, which is minute 360 or 06:00.
  const double fraction = std::abs(value - std::trunc(value));
  // Rounding can reach 1440, as for 23:59:40; the remainder turns that into 0, so the result stays
  // within 0 to 1439.
  return std::fmod(std::round(fraction * kMinutesPerDay), kMinutesPerDay);
}

}  // namespace

std::optional<double> typedNumber(const QVariant& typed) {
  QString text;
  try {
    text = common::replacedecimal(typed).trimmed();
  } catch (const automation::AutomationError&) {
    return std::nullopt;
  }
  if (text.isEmpty()) return 0.0;
  const auto number = automation::cDbl(text);
  if (!number.ok() || !std::isfinite(number.value())) return std::nullopt;
  return number.value();
}

std::optional<std::int16_t> typedMinutes(const QString& typed) {
  const std::optional<double> number = typedNumber(typed);
  if (!number) return std::nullopt;
  // Rounding comes before the range check, so 32767.4 is accepted as 32767 but 32767.5 becomes
  // 32768 and is refused; -2.5 gives 2.
  const double whole = std::abs(automation::roundHalfEven(*number));
  if (whole > std::numeric_limits<std::int16_t>::max()) return std::nullopt;
  return static_cast<std::int16_t>(whole);
}

OleDate timeAfter(OleDate start, int minutes) {
  // fmod keeps the sign, so negative minutes need the correction below: 00:10 with -30 gives -20,
  // then 1420, which is 23:40.
  double minute = std::fmod(minuteOfDay(start) + minutes, kMinutesPerDay);
  if (minute < 0) minute += kMinutesPerDay;
  return automation::toOleTime(QTime(0, 0).addSecs(static_cast<int>(minute) * 60));
}

std::int16_t minutesFromTo(OleDate start, OleDate end) {
  // Equal times give 0, not a full day; the largest result is 1439, which fits the 16-bit return
  // type.
  double minutes = minuteOfDay(end) - minuteOfDay(start);
  if (minutes < 0) minutes += kMinutesPerDay;
  return static_cast<std::int16_t>(minutes);
}

common::EventCode eventCodeOfText(const QComboBox* events, const QVariant& value,
                                  const common::EventCode& current, const QString& rowsFile) {
  const QString text = common::trim(automation::cStr(value).valueOr(QString()));
  // Checked before the list, so an unchanged cell keeps its code even when another entry has the
  // same name.
  if (text == common::trim(common::eventText(current, rowsFile))) return current;
  for (int i = 0; i < events->count(); ++i) {
    if (common::trim(events->itemText(i)) != text) continue;
    // An entry whose data is no integer is passed over and the search goes on to later entries of
    // that name.
    if (const auto code = automation::cInt(events->itemData(i)); code.ok()) return code.value();
  }
  return current;
}

std::int16_t eventCodeOfText(const QComboBox* events, const QVariant& value, std::int16_t current,
                             const QString& rowsFile) {
  return eventCodeOfText(events, value, common::EventCode(current), rowsFile).value_or(current);
}

QString shortTime(OleDate time) {
  return automation::oleFormat(time, QStringLiteral("Short Time"));
}

QString textOr(int number, const QString& builtIn, const QStringList& inserts) {
  // An empty language text counts as missing.
  if (const std::optional<QString> text = common::loadres(number, inserts); text && !text->isEmpty())
    return *text;
  QString text = builtIn;
  for (int i = 0; i < inserts.size() && i < 3; ++i)
    text.replace(QStringLiteral("%") + QString::number(i + 1), inserts[i]);
  return text;
}

QString numberRefusedText() {
  return textOr(9611, QStringLiteral("Bitte geben Sie eine Zahl ein, z. B. %1."),
                {automation::oleFormat(2.5, QStringLiteral("0.0"))});
}

}  // namespace zevaro::grids
