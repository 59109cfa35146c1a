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

// Writes a sample installation into folder, as the quick print program finds
// it: the patient index (patients/index.mdb) with the sample patient, number 1,
// and his file (patients/ZV4_000001.pxd), the common database of laboratory
// definitions (defs.mdb, encrypted with the password) and the registry values
// of the installation (program folder, language pack) and of the user's
// default profile (colours of the printed report). The registry is the one
// of ZEVARO4_REGISTRY_DIR. Returns false when something cannot be written.
bool writeSampleInstallation(const QString& folder, const QString& password,
                             const QDate& lastDay = QDate(2026, 12, 31));

}  // namespace zevaro::tools
