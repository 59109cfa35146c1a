#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "database/connection.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// The patient's master data (table patdat). lPatientID is the caller's own
// patient id, kept by the read.
struct PatientRecord {
  QString number;
  int32_t lPatientID = 0;
  QString name;
  QString firstname;
  QString street;
  QString zip;
  QString city;
  QString phone;
  QString fax;
  int16_t gender = 0;
  OleDate birthday = 0;
  int16_t typ = 0;
  int16_t height = 0;
  QString email;
  QString insurance;
  QString insurancenumber;
  int16_t DiabetesSince = 0;
  int16_t OADSince = 0;
  int16_t InsulinSince = 0;
  int16_t CPeptid = 0;

  bool operator==(const PatientRecord&) const = default;
};

// The definition of one laboratory parameter. A range end of -1 means no bound.
struct LabDefinition {
  QString field;
  QString LongDesc;
  QString BDTKEY;
  int16_t unit = 0;
  int16_t displayunit = 0;
  float rangefrom = 0;
  float rangeuntil = 0;
  float CriticalThreshold = 0;
  bool Display = false;
  QString comments;
  int16_t type = 0;
  int32_t icnt = 0;

  bool operator==(const LabDefinition&) const = default;
};

// An insulin the patient can pick: the percentages of a dose counted as bolus
// and as basal insulin, and whether it is rapid-acting.
struct PreferredInsulin {
  QString desc;
  int16_t bolusie = 0;
  int16_t basalie = 0;
  bool rapid = false;
  QString manufacturer;

  bool operator==(const PreferredInsulin&) const = default;
};

// Reads the patient's master record; every field the row does not give is
// emptied, lPatientID is kept. Returns 0, or the number of the last failed step.
int16_t db_GetPatient(const QString& DatabaseName, PatientRecord& patient);

// Reads the definition of one laboratory parameter: by type from labdefs, by
// name from labdefs (tableSwitch given), or by name (and laboratory number)
// from LABORDEFINITIONEN of the common database. With an empty DatabaseName
// the database in the slot is already open; otherwise it is opened here.
void db_GetLabDefinition(DatabaseSlot& database, const QString& name, LabDefinition& definition,
                         int32_t laborNumber, int16_t type, const QString& tableSwitch,
                         const QString& DatabaseName);

// Reads the selectable insulins ordered for the lists (all: every insulin).
// The path is normalised in place. Returns the last index, -1 when none.
int16_t db_GetPreferredInsulin(QString& DatabaseName, std::vector<PreferredInsulin>& list, bool all);

// Reads the names of the three default oral antidiabetics; an empty name gets
// its built-in language text. The path is normalised in place.
void db_GetDefaultOAD(QString& DatabaseName, QString& name1, QString& name2, QString& name3);

// The stock comments, in the engine's order.
QStringList db_ReadComments(const QString& DatabaseName);

// Fills a list control (anything with clear() and addItem(QString)) with the
// stock comments.
template <typename ListControl>
void db_FillComments(const QString& DatabaseName, ListControl& list) {
  list.clear();
  for (const QString& comment : db_ReadComments(DatabaseName)) list.addItem(comment);
}

// Reads the names of the patient's own events: index k names event 30 + k.
// False when the file or its list could not be read (the names are then empty).
// Read-only, the file is opened for reading alone (an operation that never
// writes, and whose every failed open counts).
bool db_GetCustomEvents(const QString& DatabaseName, QStringList& names, bool readOnly = false);

}  // namespace zevaro::database
