#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "database/time_slots.h"

namespace zevaro::database {

// The patient's targets and limits (glucose in mg/dl, pressure in mmHg), the
// daily nutrient maxima and the thirteen windows of the day: 0..7 around the
// meals, 8 bedtime, 9..12 the user's own windows.
struct PatientSettings {
  int16_t BGTargetMax = 0;
  int16_t BGTargetMin = 0;
  int16_t BPTargetSysMax = 0;
  int16_t BPTargetSysMin = 0;
  int16_t BPTargetDiaMax = 0;
  int16_t BPTargetDiaMin = 0;
  int16_t BGHyper = 0;
  int16_t BGHypo = 0;
  int32_t TargetWeight = 0;
  double BUPerDayMax = 0;
  int16_t KHPerDayMax = 0;
  double KCalPerDayMax = 0;
  int16_t FatPerDayMax = 0;
  double CholPerDayMax = 0;
  int16_t ProtPerDayMax = 0;
  std::array<TimeSlot, 13> TimeSlots{};

  bool operator==(const PatientSettings&) const = default;
};

// The one settings record the library shares (the report fills it; the period
// statistics and the laboratory definitions read it).
PatientSettings& udtPatientSettings();

// Whether the shared record may stand for the file at `path`: it was last
// filled from that file, or from none (it holds only what a host wrote).
bool sharedSettingsMayStandFor(const QString& path);

// Reads the patient's settings row into settings; fields the read does not set
// keep their values. When settings is the shared record and the database
// differs from the one it was last filled from, it is cleared first so that one
// patient's limits never show for another. True when the patient's row was
// read; false when the file has none for the patient or cannot be read.
bool db_GetSettings(const QString& DatabaseName, qint32 PatientID, PatientSettings& settings);

}  // namespace zevaro::database
