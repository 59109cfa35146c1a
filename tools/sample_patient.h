#pragma once

#include <QDate>
#include <QString>

namespace zevaro::tools {

// Writes a realistic patient database: a year of diary entries up to and
// including lastDay (glucose readings from a meter and a sensor, blood
// pressure, insulin with pump entries, meals with their food items, sport,
// medication, doctor visits, laboratory values, day information, events,
// memos), the patient's master data, settings and time slots, reference
// tables and day templates. The same arguments give the same file.
// Returns false (error state set) when the file cannot be written.
bool writeSamplePatient(const QString& path, const QString& password,
                        const QDate& lastDay = QDate(2026, 12, 31));

}  // namespace zevaro::tools
