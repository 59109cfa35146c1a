// Rounding rules of the statistics and the pure parts of the period and
// hourly statistics, checked against figures worked out by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "database/hourly_stats.h"
#include "database/period_stats.h"
#include "database/stat_figures.h"

namespace zevaro::database {
namespace {

// Just the exact halves go to the even neighbour: 12.5 falls to 12 while 13.5 rises to 14. The
// value 12.4999 is no tie and takes the nearer 12. The halves in the table are exact in binary, so
// the tie is really reached.
TEST(StatFigures, NearestTakesHalvesToEven) {
  const struct {
    double value;
    double expected;
  } cases[] = {{12.5, 12}, {13.5, 14}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {66.6667, 67}, {12.4999, 12}};
  for (const auto& c : cases) EXPECT_EQ(nearestEven(c.value), c.expected) << c.value;
}

TEST(StatFigures, FigureThatDoesNotFitIsNotStored) {
  // Starts at 7 so that a refused store can be told from one that wrote 0 or a clipped limit.
  int16_t field = 7;
  // The limit applies to the rounded figure: 32767.6 would become 32768, one past the int16_t
  // maximum, while 32767.4 below becomes 32767 and is stored.
  EXPECT_FALSE(storeNearest(field, 32767.6));
  EXPECT_EQ(field, 7);
  EXPECT_FALSE(storeNearest(field, -32769.0));
  EXPECT_FALSE(storeNearest(field, std::nan("")));
  EXPECT_FALSE(storeNearest(field, 1.0 / 0.0));
  EXPECT_EQ(field, 7);
  EXPECT_TRUE(storeNearest(field, 32767.4));
  EXPECT_EQ(field, 32767);
  int32_t wide = 0;
  // The limit follows the type of the field: 40000 is too large for int16_t but fits int32_t.
  EXPECT_TRUE(storeNearest(wide, 40000.0));
  EXPECT_EQ(wide, 40000);
  float single = 1;
  // 1e300 is far above the largest float, about 3.4e38, so the field keeps its 1.
  EXPECT_FALSE(storeSingle(single, 1e300));
  EXPECT_EQ(single, 1);
}

TEST(StatFigures, DecimalRoundingTakesHalvesAwayFromZero) {
  const struct {
    double value;
    double expected;
  } cases[] = {{2.25, 2.3},      {10.25, 10.3},    {5.15, 5.2},       {16.65, 16.7},  {1.15, 1.2},
               {-2.25, -2.3},    {0.04, 0.0},      {0.05, 0.1},       {9.95, 10.0},   {99.96, 100},
               {1234.5, 1234.5}, {0.1 + 0.2, 0.3}, {2.05 + 0.2, 2.3}, {5.149999, 5.1}};
  // Halves are judged on the decimal digits. The double for 1.15 lies slightly below 1.15, so
  // rounding the binary value would give 1.1, not the expected 1.2. Tenths have no exact binary
  // form in general, so the comparison allows a few units in the last place.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(roundHalfAwayDecimal(c.value, 1), c.expected) << c.value;
  // Singles are judged on the digits a single shows: 0.35f lies just below 0.35.
  EXPECT_FLOAT_EQ(roundHalfAwayDecimal(0.35f, 1), 0.4f);
  // Halving a float is exact, so the quotient is the float nearest 5.15. It shows as 5.15 and goes
  // up to 5.2.
  EXPECT_FLOAT_EQ(roundHalfAwayDecimal(10.3f / 2, 1), 5.2f);
}

TEST(StatFigures, CellNumbers) {
  EXPECT_EQ(cellNumber(QVariant()), std::nullopt);
  EXPECT_EQ(cellNumber(QVariant::fromValue(nullptr)), std::nullopt);
  // The whole text has to be a number. This one starts with 120 and the next one ends with it, yet
  // neither yields a partial figure.
  EXPECT_EQ(cellNumber(QVariant(QString("120/80  P:70"))), std::nullopt);
  EXPECT_EQ(cellNumber(QVariant(QString("P+120"))), std::nullopt);
  EXPECT_EQ(cellNumber(QVariant(QString("6.5"))), 6.5);
  EXPECT_EQ(cellNumber(QVariant(QString("6,5"))), 6.5);  // the test locale is German
  EXPECT_EQ(cellNumber(QVariant(12)), 12.0);
}

TEST(PeriodStatsSteps, MValuesOfSingleReadings) {
  // A reading of exactly 80 adds nothing to S80; with one reading the range is 0.
  period_stats::MValueSums sums;
  sums.add(80);
  EXPECT_EQ(sums.s80, 0);
  // Starting at -1 shows that the 0 expected in m80 was stored and not left over.
  int16_t m80 = -1, m120 = -1;
  storeNearest(m80, *period_stats::mValue(sums.s80, 1, 0));
  storeNearest(m120, *period_stats::mValue(sums.s120, 1, 0));
  EXPECT_EQ(m80, 0);
  EXPECT_EQ(m120, 5);  // |10 log10(80/120)|^3 = 5.46

  // Zero and negative readings have no logarithm. A reading of 1 has one and would add about 6890
  // to S80, yet it is left out as well.
  period_stats::MValueSums ignored;
  ignored.add(1);
  ignored.add(0);
  ignored.add(-5);
  EXPECT_EQ(ignored.s80, 0);
  EXPECT_EQ(ignored.s120, 0);
  // Without readings there is no mean to take, so the result is empty even though a range of 10 is
  // given.
  EXPECT_EQ(period_stats::mValue(0, 0, 10), std::nullopt);
}

TEST(PeriodStatsSteps, MValueOfThreeReadings) {
  // 70, 100, 250: S80 = 0.1950 + 0.9101 + 121.1772 = 122.2823; W = 180.
  period_stats::MValueSums sums;
  for (double v : {70.0, 100.0, 250.0}) sums.add(v);
  EXPECT_NEAR(sums.s80, 122.2823, 1e-3);
  int16_t m80 = 0;
  // The sum is divided by the count and the range by 20: 122.2823 / 3 + 180 / 20 = 49.761, stored
  // as 50.
  storeNearest(m80, *period_stats::mValue(sums.s80, 3, 180));
  EXPECT_EQ(m80, 50);  // 40.761 + 9
}

TEST(PeriodStatsSteps, SharesOfTheGlucoseCounts) {
  PeriodStats stats;
  stats.nBG = 3;
  stats.nBGTarget = 2;
  stats.nBGHypo = 0;
  stats.nBGHyper = 1;
  // Fills the normal count and the four percentages from the counts set above. Of 3 readings, 0
  // low and 1 high leave 2 normal; 1/3 is 33.3 and gives 33, 2/3 is 66.7 and gives 67.
  period_stats::fillGlucoseShares(stats);
  EXPECT_EQ(stats.nBGNormal, 2);
  EXPECT_EQ(stats.pBGHypo, 0);
  EXPECT_EQ(stats.pBGHyper, 33);
  EXPECT_EQ(stats.pBGNormal, 67);
  EXPECT_EQ(stats.pBGTarget, 67);

  PeriodStats empty;
  period_stats::fillGlucoseShares(empty);
  // With no readings there is nothing to divide by, and the record stays equal to a fresh one.
  EXPECT_EQ(empty, PeriodStats{});
}

TEST(PeriodStatsSteps, PeriodDays) {
  EXPECT_EQ(period_stats::periodDays(38000, 38000), 1);
  // Both end days count: 38029 - 38000 + 1 = 30.
  EXPECT_EQ(period_stats::periodDays(38000, 38029), 30);
  // The time of day is dropped before counting. The two moments are half a day apart but fall on
  // days 38000 and 38001, which makes 2.
  EXPECT_EQ(period_stats::periodDays(38000.75, 38001.25), 2);
}

TEST(HourlyStatsSteps, ProfileOfThreeReadings) {
  // 07:10 100 and 07:40 140 in hour 7, 19:05 200 in hour 19.
  using hourly_stats::HourRow;
  // A row holds hour, count, average, maximum and minimum in that order. The shares come from the
  // summed counts: 2 of 3 gives 67 and 1 of 3 gives 33.
  const HourlyStats stats = hourly_stats::compute(
      {HourRow{7.0, 2.0, 120.0, 140.0, 100.0}, HourRow{19.0, 1.0, 200.0, 200.0, 200.0}});
  EXPECT_EQ(stats.nTotal, 3);
  EXPECT_EQ(stats.nHourCount[7], 2);
  EXPECT_EQ(stats.pHourShare[7], 67);
  EXPECT_EQ(stats.lHourMax[7], 140);
  EXPECT_EQ(stats.lHourMin[7], 100);
  EXPECT_EQ(stats.iHourAvg[7], 120);
  EXPECT_EQ(stats.nHourCount[19], 1);
  EXPECT_EQ(stats.pHourShare[19], 33);
  // Index 24 is valid too, since the arrays cover hours 0 to 24. Hours without a row stay at 0.
  for (int h : {0, 6, 8, 18, 20, 23, 24}) {
    EXPECT_EQ(stats.nHourCount[h], 0) << h;
    EXPECT_EQ(stats.pHourShare[h], 0) << h;
    EXPECT_EQ(stats.iHourAvg[h], 0) << h;
  }
}

TEST(HourlyStatsSteps, SharesRoundHalvesToEven) {
  // 1 of 8 readings is 12.5 percent -> 12; 3 of 8 is 37.5 -> 38.
  using hourly_stats::HourRow;
  const HourlyStats stats = hourly_stats::compute(
      {HourRow{1.0, 1.0, {}, {}, {}}, HourRow{2.0, 3.0, {}, {}, {}}, HourRow{3.0, 4.0, {}, {}, {}}});
  EXPECT_EQ(stats.pHourShare[1], 12);
  EXPECT_EQ(stats.pHourShare[2], 38);
  EXPECT_EQ(stats.pHourShare[3], 50);
}

TEST(HourlyStatsSteps, RowsWithoutCountsOrWithBadHours) {
  using hourly_stats::HourRow;
  // Rows of a per-hour average query: only the averages are filled.
  const HourlyStats averages =
      hourly_stats::compute({HourRow{5.0, {}, 101.6, {}, {}}, HourRow{6.0, {}, 99.5, {}, {}}});
  // Missing counts leave the total at 0, so the shares stay 0 and no division by the total may
  // take place.
  EXPECT_EQ(averages.nTotal, 0);
  EXPECT_EQ(averages.iHourAvg[5], 102);
  EXPECT_EQ(averages.iHourAvg[6], 100);
  EXPECT_EQ(averages.nHourCount[5], 0);
  EXPECT_EQ(averages.pHourShare[5], 0);
  // An hour outside 0..24 or an empty hour is skipped, but its count still adds to the total.
  const HourlyStats skipped =
      hourly_stats::compute({HourRow{25.0, 2.0, 1.0, 1.0, 1.0}, HourRow{{}, 1.0, 1.0, 1.0, 1.0},
                             HourRow{-1.0, 1.0, 1.0, 1.0, 1.0}, HourRow{4.0, 4.0, 90.0, 95.0, 85.0}});
  // The total is 2 + 1 + 1 + 4 = 8, so the 4 readings of hour 4 are 50 percent and not 100.
  EXPECT_EQ(skipped.nTotal, 8);
  EXPECT_EQ(skipped.nHourCount[4], 4);
  EXPECT_EQ(skipped.pHourShare[4], 50);
  EXPECT_EQ(hourly_stats::compute({}), HourlyStats{});
}

}  // namespace
}  // namespace zevaro::database
