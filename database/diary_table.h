#pragma once

#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/automation/ole_date.h"

namespace zevaro::database {

using automation::OleDate;

// One time of one day with the values of every entry kind side by side, as
// the printed day diary shows it. Ids tell which entry filled a column.
struct DiaryRow {
  int32_t lGlucoseID = 0;
  int32_t lBasalID = 0;
  int32_t lBolusID = 0;
  int32_t lMixedID = 0;
  int32_t lRapidID = 0;
  int32_t lIntakeID = 0;
  int32_t lPressureID = 0;
  int32_t lSportID = 0;
  int32_t lMedID1 = 0;
  int32_t lMedID2 = 0;
  int32_t lMedID3 = 0;
  OleDate vTime = 0;
  int16_t iGlucose = 0;
  float sBolus = 0;
  float sBasal = 0;
  float sRapid = 0;
  float sMixed = 0;
  int16_t iMixedShare = 0;  // bolus part of a mixed entry, percent
  float sIntake = 0;
  int16_t iSport = 0;
  int16_t iBPSys = 0;
  int16_t iBPDia = 0;
  float sMed1 = 0;
  float sMed2 = 0;
  float sMed3 = 0;
  int16_t iEvent = 0;
  QString strComment;
  int16_t bUsed = 0;  // -1 for a filled line
  QString strBasalDesc;
  QString strBolusDesc;
  QString strRapidDesc;
  QString strMixedDesc;
  QString strMedDesc1;
  QString strMedDesc2;
  QString strMedDesc3;

  bool operator==(const DiaryRow&) const = default;
};

// The eleven column switches of the diary, in the callers' order.
struct DiaryColumns {
  bool glucose = false;
  bool bolus = false;
  bool basal = false;
  bool mixed = false;
  bool rapid = false;
  bool sport = false;
  bool meal = false;
  bool pressure = false;
  bool med1 = false;
  bool med2 = false;
  bool med3 = false;
};

// Builds the lines of one day, one per time of day, into rows (which then
// holds exactly the filled lines); the doses of the pump log stand in them as
// every statistic of the day counts them. Returns the index of the last line, -1 when
// the day has no line or cannot be read.
int16_t GetBGDiary(const QString& DatabaseName, OleDate day, std::vector<DiaryRow>& rows,
                   const DiaryColumns& columns);

namespace diary_table {

// A joined row of the diary query, read by column name; an empty cell is an
// invalid or null value.
class JoinedRow {
 public:
  virtual ~JoinedRow() = default;
  virtual QVariant field(const QString& name) const = 0;
};

// A walk over the joined rows of one day.
class JoinedRows : public JoinedRow {
 public:
  virtual bool atEnd() const = 0;
  virtual void moveNext() = 0;
};

// The entries a line has taken so far, by table: the join repeats an entry
// in several rows, and each entry adds its amount to the line once.
struct LineEntries {
  std::set<int32_t> insulin, intakes, sport, medication;
  double mixedBolus = 0;  // bolus part of the line's mixed entries
  double mixedTotal = 0;  // their units
};

// Sorts the values of one joined row into the line (the meaning of
// determineInsulin). Amounts of entries new to the line add to its columns:
// two entries of one kind at one time show their sum; of two readings the
// line shows the last.
void determineInsulin(const JoinedRow& row, DiaryRow& line);
void determineInsulin(const JoinedRow& row, DiaryRow& line, LineEntries& entries);

// One dose of the pump log (its table has no ids): the units of its group
// (type 1 basal, types 2 and 3 bolus) and its name.
struct PumpDose {
  OleDate time = 0;
  double bolus = 0;
  double basal = 0;
  QString name;
};

// Merges the joined rows into lines, applying the column filter. The pump
// log's doses of the day (in ascending time) add their units to the bolus
// or basal column of the line of their time, or stand in lines of their own
// at times without entries; the filter judges a line with them.
std::vector<DiaryRow> buildLines(JoinedRows& rows, const DiaryColumns& columns,
                                 const std::vector<PumpDose>& pump = {});

// The pump log's doses of one day (a date literal), in ascending time:
// columns vtime, amount, type and desc.
QString pumpDosesSql(const QString& day);

// The query texts of one day (a date literal): the distinct times of the day,
// as stored under the name union_vDate_vTime, and the rows of every table
// joined to the times read from timesSource.
QString timesOfDaySql(const QString& day);
QString joinedRowsSql(const QString& day, const QString& timesSource);
// The times of the day as a subquery in place of the stored query, for a file
// that cannot be written.
QString inlineTimesSource(const QString& day);

}  // namespace diary_table

}  // namespace zevaro::database
