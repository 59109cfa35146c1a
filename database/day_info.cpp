/*
 * Reads the day record and the meal totals of a period from a patient's diary file, each function
 * through a session of its own. The day record is assembled in a local copy that then replaces the
 * caller's. The two intake functions differ in where they add: one lets the database total eight
 * nutrient columns of the food items joined to their meals, the other walks the meals and adds up
 * their value column itself. Both clear their amounts first and return false on a failed or
 * damaged read, so zeros with true mean that the period holds no positive amount.
 */
#include "database/day_info.h"

#include "common/text_routines.h"
#include "common/trace_log.h"
#include "database/reader_fields.h"
#include "database/reader_session.h"
#include "database/sql_criteria.h"
#include "database/sql_dayinfo.h"
#include "database/sql_diary.h"
#include "database/sql_literals.h"

namespace zevaro::database {

// A memo of blanks alone does not count, and neither does a weight or body fat of 0 or below.
bool DayInfo::hasInformation() const {
  return !memo.trimmed().isEmpty() || iWeight > 0 || dBodyFat > 0 || bHospital || bIllness || bMenstruation ||
         bPumpBatteryChanged || bPumpInsulinChanged || bPumpNeedleChanged;
}

bool db_GetDayInfo(const QString& DatabaseName, OleDate datefrom, OleDate DateUntil, const QString& criteria,
                   const QString& days, DayInfo& info) {
  common::enterProcedure("sql!db_GetDayInfo");
  // Starting from a fresh record lets columns without a value keep their defaults, and nothing of
  // an earlier day survives in info; without a row info ends up empty and the result is false.
  DayInfo read;
  {
    ReaderSession session(DatabaseName, true);
    ReaderQuery row = session.open(SQL_GetDayInfo(0, datefrom, DateUntil, criteria, days));
    if (row.isOpen() && row.moveFirst() && !row.atEnd()) {
      readInto(read.bHospital, row.field("bHospital"));
      readInto(read.bIllness, row.field("bIllness"));
      readInto(read.bMenstruation, row.field("bMenstruation"));
      readInto(read.iWeight, row.field("iWeight"));
      readInto(read.bPumpBatteryChanged, row.field("bPumpBatteryChanged"));
      readInto(read.bPumpInsulinChanged, row.field("bPumpInsulinChanged"));
      readInto(read.bPumpNeedleChanged, row.field("bPumpNeedleChanged"));
      readInto(read.dBodyFat, row.field("dBodyFat"));
      if (readInto(read.memo, row.field("memo"))) read.memo = common::trim(read.memo);
    }
  }
  info = read;
  return info.hasInformation();
}

bool db_GetIntakeInfo(const QString& DatabaseName, OleDate datefrom, OleDate DateUntil, OleDate TimeFrom,
                      OleDate TimeUntil, const QString& /*criteria*/, const QString& days, NutrientRow& sums,
                      int32_t excludeid) {
  common::enterProcedure("sql!db_GetIntakeInfo");
  // Only the eight amounts are reset, since positive() below writes a field solely when its total
  // is above 0.
  sums.be = sums.kh = sums.kcal = sums.fett = sums.chol = sums.wasser = sums.protein = sums.ballast = 0;
  ReaderSession session(DatabaseName, true);
  QString sql =
      "SELECT sum(be) as ibe, sum(kh) as ikh, sum(fett) as iFat, sum(chol) as iChol, sum(protein) as iProt, "
      "sum(wasser) as iWater, sum(ballast) as iBallast, sum(kCal) as iKcal FROM intakes, detailed_intakes "
      "WHERE "
      "(detailed_intakes.lid=intakes.id) and " +
      SQL_DateTimeCriteria(datefrom, DateUntil, TimeFrom, TimeUntil, "intakes.vdate", "intakes.vtime", "");
  // The clause is appended with AND, so it depends on the WHERE part above being there already.
  if (excludeid > 0) sql += " AND intakes.id<>" + QString::number(excludeid);
  // Weekdays 1..7 only; a list that does not pass matches no row.
  if (const auto list = normalizeWeekdays(days); !list || !list->isEmpty())
    sql += " and weekday(intakes.vdate) IN (" + list.value_or("0") + ")";
  ReaderQuery totals = session.open(sql);
  if (!totals.isOpen()) return false;
  // No row is still a success with zero sums, unless the query failed or the session met damage.
  if (!totals.moveLast()) return !totals.failed() && session.damage() == 0;
  const auto positive = [&](float& field, const char* column) {
    float value = 0;
    if (readInto(value, totals.field(column)) && value > 0) field = value;
  };
  positive(sums.be, "iBE");
  positive(sums.chol, "iChol");
  positive(sums.fett, "iFat");
  positive(sums.kh, "ikh");
  positive(sums.protein, "iProt");
  positive(sums.kcal, "iKCal");
  positive(sums.ballast, "iballast");
  positive(sums.wasser, "iwater");
  return !totals.failed() && session.damage() == 0;
}

bool db_GetIntakeInfo2(const QString& DatabaseName, OleDate datefrom, OleDate DateUntil, OleDate TimeFrom,
                       OleDate TimeUntil, const QString& criteria, const QString& days, NutrientRow& sums) {
  common::enterProcedure("sql!db_GetIntakeInfo2");
  sums = NutrientRow{};
  // Adding in double and storing once at the end keeps float rounding out of the running sum.
  double breadUnits = 0;
  {
    ReaderSession session(DatabaseName, true);
    ReaderQuery meals =
        session.open(SQL_intakes(0, datefrom, DateUntil, TimeFrom, TimeUntil, criteria, days, ""));
    if (!meals.isOpen()) return false;
    if (meals.moveFirst())
      for (; !meals.atEnd(); meals.moveNext())
        if (const auto value = cellNumber(meals.field("value")); value && *value > 0) breadUnits += *value;
    // A walk that broke off holds only part of the meals, so its sum is dropped and be stays 0.
    if (meals.failed() || session.damage() != 0) return false;
  }
  storeSingle(sums.be, breadUnits);
  return true;
}

}  // namespace zevaro::database
