/*
 * Checks the wording of the chart's tool tips and the arithmetic of zooming with the mouse. The
 * tool tip tests share one data point and a small language table placed in the library state, and
 * each sets the point's value before it asks for a text. The zoom tests need neither: they pass
 * plot positions in minutes, 1440 to a day, and compare the days that come back.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include "charts/bgchart/bg_tooltips.h"
#include "charts/framework/zoom.h"
#include "common/device_descriptions.h"
#include "common/library_state.h"
#include "common/units.h"
#include "platform/automation/ole_date.h"
#include "platform/language/language_dll.h"

using namespace zevaro::charts;
using zevaro::automation::toOleDate;
using zevaro::automation::toOleTime;

namespace {

class BgChartToolTips : public ::testing::Test {
 protected:
  void SetUp() override {
    // The whole state is copied before the language object is swapped, so TearDown can put it back
    // for tests that run later in the same process.
    saved_ = zevaro::common::library();
    zevaro::common::library().objLanguage =
        std::make_shared<zevaro::language::LanguageDLL>(QHash<int, QString>{
            {860, "Kontrolllösung"},
            {861, "Vollblut"},
            {866, "Plasma"},
            {1033, "IE"},
            {1034, "BE"},
            {1042, "Dosis "},
            {5682, " Dauer "},
        });
    point.date = toOleDate(QDate(2004, 3, 7));
    // The 40 seconds must not show up: the tips read 07:05, cut to the minute and not rounded to
    // 07:06.
    point.time = toOleTime(QTime(7, 5, 40));
  }
  void TearDown() override { zevaro::common::library() = saved_; }

  DataPoint point;
  zevaro::common::LibraryState saved_;
};

TEST_F(BgChartToolTips, GlucoseReadingInEitherUnit) {
  point.value = 180;
  const QString meter = zevaro::common::GetImportDesc(0, 3, true);
  EXPECT_EQ(glucoseToolTip(point, 1, 3, 6, 0), " 07.03.2004  07:05 180 mg/dl  (Vollblut)\r\n" + meter);
  EXPECT_EQ(glucoseToolTip(point, 1, 3, 6, 1), " 07.03.2004  07:05 10,0 mmol/l  (Vollblut)\r\n" + meter);
  // One day: no date. No import: no second line.
  EXPECT_EQ(glucoseToolTip(point, 0, 0, 0, 0), "  07:05 180 mg/dl ");
  EXPECT_EQ(glucoseToolTip(point, 2, 0, 0, 0), "  07:05 180 mg/dl  (Plasma)");
  EXPECT_EQ(glucoseToolTip(point, 3, 0, 0, 0), "  07:05 180 mg/dl  (Kontrolllösung)");
  // Units other than mmol/l show mg/dl values, and say so.
  EXPECT_EQ(glucoseToolTip(point, 0, 0, 0, 2), "  07:05 180 mg/dl ");
}

TEST_F(BgChartToolTips, GlucoseValueInTheChartUnit) {
  // 180 mg/dl gives 10,0 with the decimal kept, and the separator is a comma.
  EXPECT_EQ(FormatGlucoseMgdl(180, 1), "10,0");
  EXPECT_EQ(FormatGlucoseMgdl(71, 1), "3,9");
  EXPECT_EQ(FormatGlucoseMgdl(100, 1), "5,6");
  // The tool tip shows a reading in mmol/l as the grids, the dialogs and the
  // report do.
  for (int mgdl = 1; mgdl <= 1000; ++mgdl)
    EXPECT_EQ(FormatGlucoseMgdl(mgdl, 1), zevaro::common::mmol(mgdl)) << mgdl;
  EXPECT_EQ(FormatGlucoseMgdl(99.5, 0), "100");
  // Text that is no number gives an empty string, not 0.
  EXPECT_EQ(FormatGlucoseMgdl(QStringLiteral("abc"), 0), "");
}

TEST_F(BgChartToolTips, InsulinMealSportAndMedication) {
  point.value = 6;
  point.desc = QStringLiteral("Morgens [RAPID]");
  EXPECT_EQ(insulinToolTip(point, 3), " 07.03.2004 07:05  6,0 IE Morgens [RAPID]");
  point.value = 3.5;
  // The description set above stays in the point, but a meal's tip does not print it.
  EXPECT_EQ(mealToolTip(point, 0), " 07:05 3,5 BE");
  // Amounts as stored, not to a tenth.
  point.value = 1.25;
  EXPECT_EQ(mealToolTip(point, 0), " 07:05 1,25 BE");
  point.value = 0.05;
  EXPECT_EQ(insulinToolTip(point, 0), " 07:05  0,05 IE Morgens [RAPID]");
  point.value = 95;
  // A sport value is in minutes: 95 is one hour and 35 minutes.
  EXPECT_EQ(sportToolTip(point, 2), " 07.03.2004  07:05 Dauer 01h 35 min");
  point.value = 0.5;
  point.desc = QStringLiteral("Metformin");
  EXPECT_EQ(medicationToolTip(point, 0), "  07:05 Dosis 0,5 Metformin");
}

TEST_F(BgChartToolTips, MissingLanguageTextsAreLeftOut) {
  zevaro::common::library().objLanguage.reset();
  point.value = 120;
  // Type 1 would add "(Vollblut)"; without a language object the bracket goes too, while the unit
  // stays.
  EXPECT_EQ(glucoseToolTip(point, 1, 0, 0, 0), "  07:05 120 mg/dl ");
}

TEST(BgChartZoom, StartsOnlyInsideThePlot) {
  // The plot is half open: minute 0 belongs to it, minute 4320 of three days does not.
  EXPECT_TRUE(zoomStartsAt(0, 1440 * 3));
  EXPECT_TRUE(zoomStartsAt(1440 * 3 - 0.5, 1440 * 3));
  EXPECT_FALSE(zoomStartsAt(-1, 1440 * 3));
  EXPECT_FALSE(zoomStartsAt(1440 * 3, 1440 * 3));
}

TEST(BgChartZoom, PeriodOfTheRectangle) {
  const double march1 = toOleDate(QDate(2004, 3, 1));
  const qint32 tenDays = 10 * 1440;
  struct Case {
    double left, release;
    int fromDay, untilDay;  // of March
  } cases[] = {
      {1440, 4 * 1440 + 700, 2, 5},        // 2 to 5 March
      {1440, 1440 + 30, 2, 2},             // inside one day column
      {4 * 1440, 1440 + 30, 2, 2},         // dragged left: the release day alone
      {1440, 25 * 1440, 2, 10},            // released past the plot: its last day
      {1440, -300, 1, 1},                  // released left of the plot: its first day
      {1440 - 0.4, 1440 * 2 - 0.6, 2, 2},  // minutes are rounded
  };
  for (const Case& c : cases) {
    // Both ends become whole days: release 6460 lies in day 4 counted from 0, so 5 March. In the
    // last case 1439.6 rounds to 1440 and starts 2 March, while 2879.4 rounds to 2879 and still
    // ends there.
    const ChartPeriod period = zoomedPeriod(march1, c.left, c.release, tenDays);
    EXPECT_EQ(period.from, toOleDate(QDate(2004, 3, c.fromDay))) << c.left << " " << c.release;
    EXPECT_EQ(period.until, toOleDate(QDate(2004, 3, c.untilDay))) << c.left << " " << c.release;
  }
}

TEST(BgChartZoom, HistoryIsAStack) {
  ZoomHistory history;
  ChartPeriod period;
  EXPECT_FALSE(history.pop(period));
  history.push({1, 10});
  history.push({2, 5});
  // Looking at the newest period does not remove it; the next pop returns the same one.
  EXPECT_EQ(history.newest(), (ChartPeriod{2, 5}));
  ASSERT_TRUE(history.pop(period));
  EXPECT_EQ(period, (ChartPeriod{2, 5}));
  ASSERT_TRUE(history.pop(period));
  EXPECT_EQ(period, (ChartPeriod{1, 10}));
  EXPECT_TRUE(history.empty());
}

}  // namespace
