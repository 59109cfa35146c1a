// Hourly statistics read from small patient databases.
#include <gtest/gtest.h>

#include <QDate>

#include "database/connection.h"
#include "database/hourly_stats.h"
#include "database/sql_statistics.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::ReaderDb;

// Reads into a fresh record with the text arguments empty, so only dates and times narrow the
// rows. The default window runs to the last second of the day.
HourlyStats bgStats(const QString& path, OleDate from, OleDate until, OleDate timeFrom = at(0, 0),
                    OleDate timeUntil = at(23, 59, 59)) {
  HourlyStats stats;
  db_GetBGStats(path, 0, from, until, timeFrom, timeUntil, "", "", stats, "");
  return stats;
}

TEST(HourlyStatistics, ReadingsByHour) {
  ReaderDb db;
  db.glucose("3/7/2024", "07:10", 100).glucose("3/7/2024", "07:40", 140).glucose("3/8/2024", "19:05", 200);
  const HourlyStats s = bgStats(db.path(), day(2024, 3, 1), day(2024, 3, 31));
  EXPECT_EQ(s.nTotal, 3);
  EXPECT_EQ(s.nHourCount[7], 2);
  // Shares are whole percentages of all readings, rounded: 2 of 3 is 66.67 and gives 67, 1 of 3
  // gives 33.
  EXPECT_EQ(s.pHourShare[7], 67);
  EXPECT_EQ(s.lHourMax[7], 140);
  EXPECT_EQ(s.lHourMin[7], 100);
  EXPECT_EQ(s.iHourAvg[7], 120);
  EXPECT_EQ(s.nHourCount[19], 1);
  EXPECT_EQ(s.pHourShare[19], 33);
  EXPECT_EQ(s.iHourAvg[19], 200);
  // Index 24 is a valid slot beyond the hours 0 to 23, and these readings leave it at zero.
  EXPECT_EQ(s.nHourCount[24], 0);
  EXPECT_EQ(s.nHourCount[8], 0);
}

// A start later than the end makes the window run across midnight. The readings at 21:59 and 06:01
// lie one minute outside either edge and must drop out.
TEST(HourlyStatistics, MidnightWindow) {
  ReaderDb db;
  db.glucose("3/7/2024", "21:59", 90).glucose("3/7/2024", "22:00", 100).glucose("3/7/2024", "23:59:30", 110);
  db.glucose("3/8/2024", "00:00", 120).glucose("3/8/2024", "06:00", 130).glucose("3/8/2024", "06:01", 140);
  const HourlyStats s = bgStats(db.path(), day(2024, 3, 7), day(2024, 3, 8), at(22, 0), at(6, 0));
  // 22:00, 23:59:30, 00:00 and 06:00 lie in the window: it keeps its last
  // minute whole.
  EXPECT_EQ(s.nTotal, 4);
  EXPECT_EQ(s.nHourCount[22], 1);
  EXPECT_EQ(s.nHourCount[23], 1);
  EXPECT_EQ(s.nHourCount[0], 1);
  EXPECT_EQ(s.nHourCount[6], 1);
  // A maximum of 130 shows that the 140 read at 06:01 was not counted in hour 6.
  EXPECT_EQ(s.lHourMax[6], 130);
  EXPECT_EQ(s.nHourCount[21], 0);
}

// One record is reused for all the reads, so figures left over from an earlier read would show.
// The ASSERT before each clearing read proves that the record was filled; otherwise the comparison
// with an empty one would prove nothing.
TEST(HourlyStatistics, AnEmptyOrFailingReadLeavesNoEarlierFigures) {
  ReaderDb db;
  db.glucose("3/7/2024", "03:15", 100);
  HourlyStats stats;
  db_GetBGStats(db.path(), 0, day(2024, 3, 7), day(2024, 3, 7), at(0, 0), at(23, 59), "", "", stats, "");
  ASSERT_EQ(stats.nHourCount[3], 1);
  db_GetBGStats(db.path(), 0, day(2024, 4, 1), day(2024, 4, 30), at(0, 0), at(23, 59), "", "", stats, "");
  EXPECT_EQ(stats, HourlyStats{});
  db_GetBGStats(db.path(), 0, day(2024, 3, 7), day(2024, 3, 7), at(0, 0), at(23, 59), "", "", stats, "");
  ASSERT_EQ(stats.nTotal, 1);
  // The database cannot be opened here, and the record must still be cleared.
  db_GetBGStats("/nonexistent/patient.mdb", 0, day(2024, 3, 7), day(2024, 3, 7), at(0, 0), at(23, 59), "", "",
                stats, "");
  EXPECT_EQ(stats, HourlyStats{});
}

// Works through the shared engine, database and recordset slots. db_GetStatsFromRS releases the
// recordset it reads, so each further read needs a new db_OpenRecordset, while the database stays
// open throughout.
TEST(HourlyStatistics, FromTheCallersRecordset) {
  ReaderDb db;
  db.glucose("3/7/2024", "07:10", 100).glucose("3/7/2024", "07:40", 141).glucose("3/7/2024", "19:05", 200);
  ASSERT_EQ(db_init(objDBEngine(), objDatabase(), db.path(), true), 0);

  // A per-hour average query has no counts or extremes: only the averages are filled.
  db_OpenRecordset(
      objDatabase(), objRecordset(),
      SQL_GlucoseValuePerHour(0, day(2024, 3, 7), day(2024, 3, 7), at(0, 0), at(23, 59), "", "", ""), 4);
  HourlyStats averages;
  db_GetStatsFromRS(averages, objRecordset());
  EXPECT_EQ(objRecordset(), nullptr);    // released
  EXPECT_EQ(averages.iHourAvg[7], 120);  // 120.5 to the even neighbour
  EXPECT_EQ(averages.iHourAvg[19], 200);
  EXPECT_EQ(averages.nTotal, 0);
  EXPECT_EQ(averages.nHourCount[7], 0);

  db_OpenRecordset(
      objDatabase(), objRecordset(),
      SQL_Glucose_HiLoAvgSD(0, day(2024, 3, 7), day(2024, 3, 7), at(0, 0), at(23, 59), "", "", ""), 4);
  HourlyStats full;
  db_GetStatsFromRS(full, objRecordset());
  EXPECT_EQ(full.nTotal, 3);
  EXPECT_EQ(full.iHourAvg[7], 120);  // cut by the query
  EXPECT_EQ(full.lHourMax[7], 141);

  // A recordset without rows gives a cleared record.
  db_OpenRecordset(
      objDatabase(), objRecordset(),
      SQL_Glucose_HiLoAvgSD(0, day(2024, 5, 1), day(2024, 5, 1), at(0, 0), at(23, 59), "", "", ""), 4);
  // The record still holds the three readings from the query before, so this read must clear it.
  db_GetStatsFromRS(full, objRecordset());
  EXPECT_EQ(full, HourlyStats{});
  // A slot that was never given a recordset is accepted as well and leaves the record clear.
  RecordsetSlot none;
  db_GetStatsFromRS(full, none);
  EXPECT_EQ(full, HourlyStats{});
  db_cleanup(objDBEngine(), objDatabase(), objRecordset());
}

}  // namespace
}  // namespace zevaro::database
