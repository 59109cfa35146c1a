// Day records and the nutrient sums of a period's meals, read from small
// patient databases.
#include <gtest/gtest.h>

#include <QDate>

#include "database/day_info.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::ReaderDb;

// A day counts as recorded only if its row holds something: a memo of blanks or a weight of 0
// gives false, while a single set flag or a weight of 0.1 gives true.
TEST(DayInfoReader, WhatADayRecordHolds) {
  ReaderDb db;
  db.row("day_info", {{"vdate", day(2024, 3, 1)}, {"memo", "   "}});
  db.row("day_info", {{"vdate", day(2024, 3, 2)}, {"bPumpNeedleChanged", true}});
  db.row("day_info", {{"vdate", day(2024, 3, 3)}, {"iWeight", 0.0}});
  db.row("day_info", {{"vdate", day(2024, 3, 4)},
                      {"iWeight", 0.1},
                      {"dBodyFat", 22.5},
                      {"memo", " Arzt \r\n"},
                      {"bIllness", true}});
  const struct {
    int dayOfMonth;
    bool expected;
  } cases[] = {{1, false}, {2, true}, {3, false}, {4, true}, {5, false}};
  for (const auto& c : cases) {
    DayInfo info;
    // Left over on purpose, so that day 5, which has no row, shows that the reader resets the
    // whole record and not just the fields it finds.
    info.memo = "stale";
    EXPECT_EQ(db_GetDayInfo(db.path(), day(2024, 3, c.dayOfMonth), day(2024, 3, c.dayOfMonth), "", "", info),
              c.expected)
        << c.dayOfMonth;
    if (c.dayOfMonth == 5) {
      EXPECT_EQ(info, DayInfo{});
    }
  }
  DayInfo fourth;
  db_GetDayInfo(db.path(), day(2024, 3, 4), day(2024, 3, 4), "", "", fourth);
  EXPECT_FLOAT_EQ(fourth.iWeight, 0.1f);
  EXPECT_FLOAT_EQ(fourth.dBodyFat, 22.5f);
  // Blanks and the line break are trimmed at both ends, which is also why the blank memo of day 1
  // counts as nothing.
  EXPECT_EQ(fourth.memo, "Arzt");
  EXPECT_TRUE(fourth.bIllness);
  EXPECT_FALSE(fourth.bHospital);
  // The row has a date, but the reader leaves this field at its default.
  EXPECT_EQ(fourth.vdate, 0);
  // Of a period only the earliest day record is read.
  DayInfo period;
  EXPECT_TRUE(db_GetDayInfo(db.path(), day(2024, 3, 2), day(2024, 3, 4), "", "", period));
  EXPECT_TRUE(period.bPumpNeedleChanged);
  EXPECT_FALSE(period.bIllness);
  // A database that can't be opened gives false and also clears what the previous call left in the
  // record.
  EXPECT_FALSE(db_GetDayInfo("/nonexistent/patient.mdb", day(2024, 3, 4), day(2024, 3, 4), "", "", period));
  EXPECT_EQ(period, DayInfo{});
}

TEST(NutrientSums, FoodItemsOfThePeriodsMeals) {
  ReaderDb db;
  // The arguments after the name are bread units, carbohydrates and kcal; each item belongs to the
  // meal added just before it.
  db.meal("3/4/2024", "08:00", 4).mealItem("Brot", 3, 36, 250).mealItem("Butter", 1, 0, 75);
  // Taken before the next meal is added, as the id is needed below to leave breakfast out.
  const qint64 breakfast = db.lastId();
  db.meal("3/4/2024", "12:30", 5).mealItem("Nudeln", 5, 60, 400);
  db.meal("3/5/2024", "12:30", 2.5);  // no food items
  db.meal("3/4/2024", "23:30", 1).mealItem("Apfel", 1, 12, 50);

  NutrientRow sums;
  sums.lID = 9;
  sums.desc = "Tag";
  db_GetIntakeInfo(db.path(), day(2024, 3, 4), day(2024, 3, 4), at(0, 0), at(23, 59, 59), "", "", sums, -1);
  EXPECT_EQ(sums.lID, 9);
  EXPECT_EQ(sums.desc, "Tag");
  // 3 + 1 + 5 + 1 from the items of 4 March; the meal of 5 March is outside the period.
  EXPECT_FLOAT_EQ(sums.be, 10);
  EXPECT_FLOAT_EQ(sums.kh, 108);
  EXPECT_FLOAT_EQ(sums.kcal, 775);
  EXPECT_FLOAT_EQ(sums.fett, 0);

  db_GetIntakeInfo(db.path(), day(2024, 3, 4), day(2024, 3, 4), at(0, 0), at(23, 59, 59), "", "", sums,
                   static_cast<int32_t>(breakfast));
  // The last argument leaves out the meal with that id: 10 less breakfast's 3 + 1. Both -1 and 0
  // leave none out.
  EXPECT_FLOAT_EQ(sums.be, 6);
  db_GetIntakeInfo(db.path(), day(2024, 3, 4), day(2024, 3, 4), at(0, 0), at(23, 59, 59), "", "0", sums, 0);
  EXPECT_FLOAT_EQ(sums.be, 10);
  // A window over midnight and a weekday list (3/4/2024 is a Monday, 2).
  db_GetIntakeInfo(db.path(), day(2024, 3, 4), day(2024, 3, 4), at(22, 0), at(9, 0), "", "2", sums, -1);
  // Breakfast's 4 and the apple's 1; the noodles at 12:30 fall outside 22:00 to 09:00.
  EXPECT_FLOAT_EQ(sums.be, 5);
  db_GetIntakeInfo(db.path(), day(2024, 3, 4), day(2024, 3, 4), at(0, 0), at(23, 59), "", "3", sums, -1);
  EXPECT_FLOAT_EQ(sums.be, 0);
  db_GetIntakeInfo(db.path(), day(2024, 3, 4), day(2024, 3, 4), at(0, 0), at(23, 59), "", "2;7", sums, -1);
  EXPECT_FLOAT_EQ(sums.be, 0);
  // Meals without food items give no sums; their bread units are in the meals themselves.
  db_GetIntakeInfo(db.path(), day(2024, 3, 5), day(2024, 3, 5), at(0, 0), at(23, 59), "", "", sums, -1);
  EXPECT_FLOAT_EQ(sums.be, 0);
  db_GetIntakeInfo2(db.path(), day(2024, 3, 5), day(2024, 3, 5), at(0, 0), at(23, 59), "", "", sums);
  NutrientRow expected;
  expected.be = 2.5f;
  // The whole row is compared, so the id and text that db_GetIntakeInfo kept are reset here.
  EXPECT_EQ(sums, expected);
}

TEST(NutrientSums, BreadUnitsOfTheMealsThemselves) {
  ReaderDb db;
  db.meal("3/4/2024", "08:00", 4).meal("3/4/2024", "12:00", 0).meal("3/4/2024", "15:00", -1);
  db.meal("3/5/2024", "08:00", 3.5);
  NutrientRow sums;
  sums.kh = 12;
  sums.desc = "alt";
  db_GetIntakeInfo2(db.path(), day(2024, 3, 4), day(2024, 3, 5), at(0, 0), at(23, 59), "", "", sums);
  NutrientRow expected;
  // 4 + 3.5: the meal of -1 is not subtracted, which would give 6.5.
  expected.be = 7.5f;
  EXPECT_EQ(sums, expected);
  db_GetIntakeInfo2("/nonexistent/patient.mdb", day(2024, 3, 4), day(2024, 3, 5), at(0, 0), at(23, 59), "",
                    "", sums);
  EXPECT_EQ(sums, NutrientRow{});
}

}  // namespace
}  // namespace zevaro::database
