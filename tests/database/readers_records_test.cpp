// The records the readers fill: their cleared states and the small rules
// that belong to them.
#include <gtest/gtest.h>

#include "database/day_info.h"
#include "database/diabetes_pass.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {
namespace {

// Each filled record sets a single field, so each true result shows that this field alone is
// enough. The memo counts only by its text: three blanks are as good as an empty one.
TEST(DayInfoRecord, WhatCountsAsInformation) {
  EXPECT_FALSE(DayInfo{}.hasInformation());
  DayInfo blanks;
  blanks.memo = "   ";
  EXPECT_FALSE(blanks.hasInformation());
  DayInfo needle;
  needle.bPumpNeedleChanged = true;
  EXPECT_TRUE(needle.hasInformation());
  DayInfo light;
  light.iWeight = 0.1f;
  EXPECT_TRUE(light.hasInformation());
  DayInfo fat;
  fat.dBodyFat = 21;
  EXPECT_TRUE(fat.hasInformation());
  DayInfo note;
  note.memo = "Kontrolle";
  EXPECT_TRUE(note.hasInformation());
}

TEST(DiabetesPassQuarter, SpansOfQuarters) {
  using automation::toOleDate;
  // The last day belongs to the span, and days counts both ends: April to June is 30 + 31 + 30 =
  // 91. The first quarter appears for 2024 and 2023 because February 29 makes the difference
  // between 91 and 90.
  const struct {
    int quarter, year;
    QDate first, last;
    int days;
  } cases[] = {{2, 2024, {2024, 4, 1}, {2024, 6, 30}, 91},
               {1, 2024, {2024, 1, 1}, {2024, 3, 31}, 91},
               {1, 2023, {2023, 1, 1}, {2023, 3, 31}, 90},
               {3, 2023, {2023, 7, 1}, {2023, 9, 30}, 92},
               {4, 2023, {2023, 10, 1}, {2023, 12, 31}, 92}};
  for (const auto& c : cases) {
    const auto span = diabetes_pass::quarterSpan(c.quarter, c.year);
    EXPECT_EQ(span.first, toOleDate(c.first)) << c.quarter << "/" << c.year;
    EXPECT_EQ(span.last, toOleDate(c.last)) << c.quarter << "/" << c.year;
    EXPECT_EQ(span.days, c.days) << c.quarter << "/" << c.year;
  }
}

}  // namespace
}  // namespace zevaro::database
