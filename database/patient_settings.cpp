/*
 * Reads a patient's targets, limits and thirteen day windows from patdat_setup and holds the one
 * settings record the library shares. db_GetSettings fills either a caller's own record or the
 * shared one; for the shared one it also notes the source file, which sharedSettingsMayStandFor
 * later compares. A row that is found goes through readRow, and every other outcome through
 * applyNoRowDefaults.
 */
#include "database/patient_settings.h"

#include <QFileInfo>

#include "common/language_text.h"
#include "common/trace_log.h"
#include "database/reader_fields.h"
#include "database/reader_session.h"

namespace zevaro::database {

namespace {

// The column prefixes of the windows 0..8 in patdat_setup.
constexpr const char* kFixedWindowColumns[] = {"BB", "AB", "BL", "AL", "BS", "AS", "BD", "AD", "Bedtime"};

// Default times of the user windows 1..4 (hours and minutes of From and Until).
struct UserWindowDefault {
  int fromHour, fromMinute, untilHour, untilMinute;
};
// Window 4 runs past midnight, so its From (22:00) is greater than its Until (05:59).
constexpr UserWindowDefault kUserWindowDefaults[] = {
    {6, 0, 10, 59}, {11, 0, 16, 59}, {17, 0, 21, 59}, {22, 0, 5, 59}};

// Gives the time as a fraction of a day: 6:00 is 21600 / 86400 = 0.25.
OleDate timeOfDay(int hour, int minute) {
  return (hour * 3600.0 + minute * 60.0) / 86400.0;
}

QString userWindowName(int n) {
  return common::loadres(5400 + n).value_or(QString());
}

// Sets the names of the thirteen windows from the language (a missing text
// leaves the name the record held).
void setDefaultNames(PatientSettings& settings) {
  for (int i = 0; i < 9; ++i)
    if (const auto name = time_slots::fixedWindowName(i); !name.isNull()) settings.TimeSlots[i].Desc = name;
  for (int n = 1; n <= 4; ++n)
    if (const auto name = common::loadres(5400 + n)) settings.TimeSlots[8 + n].Desc = *name;
}

void applyNoRowDefaults(PatientSettings& s) {
  // Zero counts as not set, so a limit already in the record stays: BGTargetMax 180 is kept, 0
  // becomes 140. TargetWeight below is reset regardless.
  const auto orDefault = [](int16_t& field, int16_t value) {
    if (field == 0) field = value;
  };
  orDefault(s.BPTargetDiaMax, 95);
  orDefault(s.BPTargetDiaMin, 70);
  orDefault(s.BPTargetSysMax, 140);
  orDefault(s.BPTargetSysMin, 105);
  orDefault(s.BGTargetMax, 140);
  orDefault(s.BGTargetMin, 70);
  orDefault(s.BGHyper, 160);
  orDefault(s.BGHypo, 50);
  s.TargetWeight = 0;
  setDefaultNames(s);
}

void readRow(const ReaderQuery& row, PatientSettings& s) {
  readInto(s.BGTargetMax, row.field("BGTargetMax"));
  readInto(s.BGTargetMin, row.field("BGTargetMin"));
  readInto(s.BPTargetDiaMax, row.field("BPTargetDiaMax"));
  readInto(s.BPTargetDiaMin, row.field("BPTargetDiaMin"));
  readInto(s.BPTargetSysMax, row.field("BPTargetSysMax"));
  readInto(s.BPTargetSysMin, row.field("BPTargetSysMin"));
  readInto(s.BUPerDayMax, row.field("BUPerDayMax"));
  readInto(s.CholPerDayMax, row.field("CholPerDayMax"));
  readInto(s.KHPerDayMax, row.field("KHPerDayMax"));
  readInto(s.KCalPerDayMax, row.field("KCalPerDayMax"));
  readInto(s.FatPerDayMax, row.field("FatPerDayMax"));
  readInto(s.ProtPerDayMax, row.field("ProtPerDayMax"));
  readInto(s.BGHyper, row.field("BGHyper"));
  readInto(s.BGHypo, row.field("BGHypo"));
  readInto(s.TargetWeight, row.field("TargetWeight"));

  for (int i = 0; i < 9; ++i) {
    const QString prefix = kFixedWindowColumns[i];
    readInto(s.TimeSlots[i].From, row.field(prefix + "_From"));
    readInto(s.TimeSlots[i].Until, row.field(prefix + "_Until"));
    if (const auto name = time_slots::fixedWindowName(i); !name.isNull()) s.TimeSlots[i].Desc = name;
  }
  for (int n = 1; n <= 4; ++n) {
    TimeSlot& window = s.TimeSlots[8 + n];
    const QString prefix = "UZT" + QString::number(n);
    readInto(window.From, row.field(prefix + "_From"));
    readInto(window.Until, row.field(prefix + "_Until"));
    readInto(window.Desc, row.field(prefix + "_Desc"));
    // Both ends 0 count as a window not set, and its times and name are then replaced together.
    // From 0 with Until 0.25 is a window starting at midnight and is kept.
    if (window.From == 0 && window.Until == 0) {
      const UserWindowDefault& d = kUserWindowDefaults[n - 1];
      window.From = timeOfDay(d.fromHour, d.fromMinute);
      window.Until = timeOfDay(d.untilHour, d.untilMinute);
      window.Desc = userWindowName(n);
    }
  }
  // Catches windows that have times of their own but no name.
  for (int n = 1; n <= 4; ++n)
    if (s.TimeSlots[8 + n].Desc.isEmpty()) s.TimeSlots[8 + n].Desc = userWindowName(n);
}

// The database the shared record was last filled from.
QString& sharedRecordSource() {
  static QString source;
  return source;
}

// canonicalFilePath resolves links and relative parts, so two spellings of one file give one key.
// It is empty for a file that does not exist, and the absolute path serves instead.
QString sourceKey(const QString& path) {
  const QFileInfo info(path);
  const QString canonical = info.canonicalFilePath();
  return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

}  // namespace

PatientSettings& udtPatientSettings() {
  static PatientSettings shared;
  return shared;
}

bool sharedSettingsMayStandFor(const QString& path) {
  return sharedRecordSource().isNull() || sharedRecordSource() == sourceKey(path);
}

bool db_GetSettings(const QString& DatabaseName, qint32 PatientID, PatientSettings& settings) {
  common::enterProcedure("sql!db_GetSettings");
  // Compared by address: a caller's own record is not tied to a file and is not cleared here.
  if (&settings == &udtPatientSettings()) {
    // One patient's limits must never show for another.
    const QString source = sourceKey(DatabaseName);
    // A record not yet filled from a file is left alone, so values a host wrote beforehand
    // survive. The source is noted before the read, so it changes even when no row is found.
    if (!sharedRecordSource().isNull() && sharedRecordSource() != source) settings = PatientSettings{};
    sharedRecordSource() = source;
  }

  ReaderSession session(DatabaseName, true);
  QString sql = "SELECT * FROM [patdat_setup]";
  // PatientID 0 sets no condition, and the first row the query gives is taken.
  if (PatientID != 0) sql += " WHERE pat_id = " + QString::number(PatientID);
  ReaderQuery query = session.open(sql);
  if (!query.isOpen() || !query.moveFirst() || query.atEnd()) {
    applyNoRowDefaults(settings);
    return false;
  }
  readRow(query, settings);
  return true;
}

}  // namespace zevaro::database
