/*
 * Loads the named windows of the day into a list that the caller has sized beforehand. The fixed
 * windows are filled first, from the registry or the patient settings, then the user windows from
 * the registry, with names taken from the language texts. Registry times are "hhmm" texts that
 * pass through one parser and become fractions of a day. A text that does not parse leaves the
 * time already in the window, so the order of the steps decides which value remains.
 */
#include "database/time_slots.h"

#include "common/language_text.h"
#include "common/library_state.h"
#include "common/registry_access.h"
#include "common/trace_log.h"
#include "database/patient_settings.h"

namespace zevaro::database {

namespace time_slots {

namespace {

// Blanks around the digits are dropped, so " 6" gives 6, while a sign or a letter gives nothing.
std::optional<int> twoDigitNumber(const QString& part) {
  const QString digits = part.trimmed();
  if (digits.isEmpty()) return std::nullopt;
  for (const QChar c : digits)
    if (!c.isDigit()) return std::nullopt;
  return digits.toInt();
}

}  // namespace

// "0859" with 59 seconds gives (28800 + 3540 + 59) / 86400, about 0.37499. Characters between the
// two ends are not looked at, so "08:59" gives the same; "600" is refused because its hour reads
// as 60.
std::optional<OleDate> parseTimeText(const QString& text, int seconds) {
  const auto hour = twoDigitNumber(text.left(2));
  const auto minute = twoDigitNumber(text.right(2));
  if (!hour || !minute || *hour > 23 || *minute > 59) return std::nullopt;
  return (*hour * 3600.0 + *minute * 60.0 + seconds) / 86400.0;
}

QString fixedWindowName(int index) {
  // Event names: text 800 + the event code of the window.
  constexpr int kTexts[] = {802, 803, 804, 805, 818, 819, 816, 817, 807};
  // A null string means that there is no name; GetTimeZones tests for it and then keeps the
  // description the window has.
  if (index < 0 || index > 8) return QString();
  const auto name = common::loadres(kTexts[index]);
  if (!name) return QString();
  if (index == 4 || index == 5) return *name + " (" + common::loadres(806).value_or(QString()) + ")";
  return *name;
}

}  // namespace time_slots

namespace {

using common::HKEY_CURRENT_USER;

struct RegistryWindow {
  const char* fromValue;
  const char* fromDefault;
  const char* untilValue;
  const char* untilDefault;
};

// The fixed windows' values are spelled with a capital I in their end values.
constexpr RegistryWindow kFixedWindows[] = {
    {"FixTimeFrom1", "0600", "FIxTimeUntil1", "0859"}, {"FixTimeFrom2", "0900", "FIxTimeUntil2", "1129"},
    {"FixTimeFrom3", "1130", "FIxTimeUntil3", "1159"}, {"FixTimeFrom4", "1200", "FIxTimeUntil4", "1359"},
    {"FixTimeFrom5", "1400", "FIxTimeUntil5", "1459"}, {"FixTimeFrom6", "1500", "FIxTimeUntil6", "1659"},
    {"FixTimeFrom7", "1700", "FIxTimeUntil7", "1829"}, {"FixTimeFrom8", "1830", "FIxTimeUntil8", "2159"},
    {"FixTimeFrom9", "2200", "FIxTimeUntil9", "0559"},
};
constexpr RegistryWindow kUserWindows[] = {
    {"TimeFrom1", "0600", "TimeUntil1", "1059"},
    {"TimeFrom2", "1100", "TimeUntil2", "1659"},
    {"TimeFrom3", "1700", "TimeUntil3", "2159"},
    {"TimeFrom4", "2200", "TimeUntil4", "0559"},
};

// Reads a time value over its default; with writeBack the resulting text is
// stored again so that the registry always holds it.
void readTime(const QString& root, const char* valueName, const char* defaultText, int seconds,
              bool writeBack, OleDate& field) {
  QVariant value = QString::fromLatin1(defaultText);
  common::RegReadValue(HKEY_CURRENT_USER, root, valueName, value);
  // The text is stored before it is parsed, so one that parseTimeText refuses is written back too,
  // while the field keeps its value.
  if (writeBack) common::RegWriteString(HKEY_CURRENT_USER, root, valueName, value);
  if (const auto time = time_slots::parseTimeText(value.toString(), seconds)) field = *time;
}

}  // namespace

void GetTimeZones(const QString& DatabaseName, std::vector<TimeSlot>& windows, bool fixedFromRegistry,
                  qint32 PatientID) {
  common::enterProcedure("sql!GetTimeZones");
  const QString root = common::library().sRegRoot;
  const auto window = [&](int index) -> TimeSlot* {
    return index < static_cast<int>(windows.size()) ? &windows[static_cast<std::size_t>(index)] : nullptr;
  };

  if (fixedFromRegistry) {
    for (int i = 0; i < 9; ++i) {
      TimeSlot* slot = window(i);
      if (!slot) continue;
      readTime(root, kFixedWindows[i].fromValue, kFixedWindows[i].fromDefault, 0, false, slot->From);
      // The 59 seconds make the end inclusive: "0859" ends at 08:59:59, one second before the next
      // window starts at 09:00:00.
      readTime(root, kFixedWindows[i].untilValue, kFixedWindows[i].untilDefault, 59, false, slot->Until);
      if (const QString name = time_slots::fixedWindowName(i); !name.isNull()) slot->Desc = name;
    }
  } else {
    PatientSettings settings;
    db_GetSettings(DatabaseName, PatientID, settings);
    // Index 9 is already the first user window. Its times from the settings are starting values,
    // which the registry loop below replaces when its texts parse.
    for (int i = 0; i <= 9; ++i) {
      TimeSlot* slot = window(i);
      if (!slot) continue;
      slot->From = settings.TimeSlots[static_cast<std::size_t>(i)].From;
      slot->Until = settings.TimeSlots[static_cast<std::size_t>(i)].Until;
      if (i < 9)
        if (const QString name = time_slots::fixedWindowName(i); !name.isNull()) slot->Desc = name;
    }
  }

  for (int n = 1; n <= 4; ++n) {
    const RegistryWindow& values = kUserWindows[n - 1];
    // The times are written back whether or not a window exists to take them.
    OleDate from = 0, until = 0;
    TimeSlot* slot = window(8 + n);
    // The present times go in first, so that they stand when a text does not parse.
    if (slot) from = slot->From, until = slot->Until;
    readTime(root, values.fromValue, values.fromDefault, 0, true, from);
    readTime(root, values.untilValue, values.untilDefault, 59, true, until);
    if (slot) slot->From = from, slot->Until = until;
  }
  for (int n = 1; n <= 4; ++n) {
    TimeSlot* slot = window(8 + n);
    if (!slot) continue;
    // The language text is the default name, and a stored name takes its place. Unlike the times,
    // it is not written back.
    QVariant name = common::loadres(5400 + n).value_or(QString());
    common::RegReadValue(HKEY_CURRENT_USER, root, "TimeSlotDesc" + QString::number(n), name);
    slot->Desc = name.toString();
  }
}

}  // namespace zevaro::database
