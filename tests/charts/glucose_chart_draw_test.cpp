// The screen pipeline of the glucose chart: scale, grid, glucose series,
// insulin and meal bars, limit lines and the off-screen picture.
#include <QSignalSpy>
#include <QTemporaryDir>

#include "chart_fixture.h"
#include "charts/framework/chart_line.h"

namespace chart_test {
namespace {

using zevaro::canvas::kDrawDot;
using zevaro::canvas::kDrawSolid;
using Kind = DrawOp::Kind;

// The tests never set the series colours, so these constants must equal the colours a new chart
// starts with. They serve as filters on the recorded drawing operations: if a default changes, the
// counts below drop to zero although the series is still drawn.
constexpr quint32 kTarget = 0x0000FFFF;
constexpr quint32 kHypo = 0x00FFFF00;
constexpr quint32 kHyper = 0x000000FF;
constexpr quint32 kBolus = 0x0000FF00;
constexpr quint32 kBasal = 0x00FFFFFF;
constexpr quint32 kMeal = 0x00FF0000;
// Equals 0x00E4E4E4, a light grey. The thin lines that divide insulin and meal bars into units are
// found by it.
constexpr quint32 kSeparator = 15000804;
constexpr quint32 kSensorJoin = 0x00FF0202;

TEST(GlucoseChartScale, AutomaticAndFixedTopsOnScreenAndPaper) {
  struct Case {
    int highest;  // 0: no reading
    bool automatic;
    short fixed;
    int screen;
    int paper;
  };
  // The automatic tops fit one rule: add 10 to the highest reading, round up to the next ten, and
  // keep at least 50 on screen and 250 on paper. So 190 gives 200 and 191 gives 210; 295 gives 310
  // on both. A positive fixed top is taken as it is, 133 here, even on paper. A fixed top of 0 or
  // below falls to the two minimums, not to the automatic 130 that a reading of 120 would give.
  const Case cases[] = {
      {183, true, 300, 200, 250}, {190, true, 300, 200, 250}, {191, true, 300, 210, 250},
      {40, true, 300, 50, 250},   {290, true, 300, 300, 300}, {295, true, 300, 310, 310},
      {245, true, 300, 260, 260}, {0, true, 300, 50, 250},    {120, false, 133, 133, 133},
      {120, false, 0, 50, 250},   {120, false, -5, 50, 250},
  };
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  for (const Case& c : cases) {
    PatientDb db;
    // The later reading has half the value, so the top can be right only if it comes from the
    // highest reading and not from the last one. With 0 no row is written at all, which covers the
    // empty table.
    if (c.highest) db.glucose("3/2/2004", "08:00", c.highest).glucose("3/3/2004", "09:00", c.highest / 2);
    // The chart is given just the path; the password is held in library-wide state and has to be
    // in place before the refresh reads the database.
    zevaro::common::library().sDBPassword = db.password();
    auto chart = newChart();
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/7/2004"));
    set(chart.get(), "bgAutoScale", c.automatic);
    set(chart.get(), "bgscalemax", c.fixed);
    chart->RefreshData();
    EXPECT_EQ(chart->scaleMaxBG(), c.screen) << c.highest << " " << c.fixed;
    EXPECT_EQ(chart->gridParams().scalemax, c.screen);
    // The computed top is kept apart from the property: a host reads back what it wrote, even -5.
    EXPECT_EQ(get(chart.get(), "bgscalemax").toInt(), c.fixed);
    zevaro::printer::Printer vsp;
    // Printing computes the scale anew on the same chart object and leaves the paper value behind,
    // so the screen values have to be checked before this call.
    chart->PrintGraph(&vsp, 20, 50, 180, 80);
    EXPECT_EQ(chart->scaleMaxBG(), c.paper) << c.highest << " " << c.fixed;
  }
}

// A reading of 183 sets the top to 200. The April period has no reading, yet the top stays at 200;
// a new chart without readings would show 50, as in the scale table above.
TEST_F(ChartTest, LaterPeriodWithoutReadingsKeepsTheScale) {
  db.glucose("3/2/2004", "08:00", 183);
  set(chart.get(), "bgAutoScale", true);
  redraw();
  EXPECT_EQ(chart->scaleMaxBG(), 200);
  set(chart.get(), "datefrom", PatientDb::date("4/1/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("4/14/2004"));
  redraw();
  EXPECT_EQ(chart->scaleMaxBG(), 200);
}

// The 77 is a marker that no real period here produces: a refresh that went ahead would overwrite
// nDays with the length of the period. Its survival, together with the empty recording, shows that
// the refresh stops before it computes or draws anything, and that the earlier scale and ready
// state are kept.
TEST_F(ChartTest, EmptyDatabaseNameLeavesEverything) {
  db.glucose("3/2/2004", "08:00", 120);
  redraw();
  ASSERT_TRUE(chart->chartReady());
  const qint32 scale = chart->scaleMaxBG();
  set(chart.get(), "DatabaseName", QString());
  set(chart.get(), "nDays", 77);
  redraw();
  EXPECT_TRUE(chart->graph().recorded().isEmpty());
  EXPECT_EQ(get(chart.get(), "nDays").toInt(), 77);
  EXPECT_EQ(chart->scaleMaxBG(), scale);
  EXPECT_TRUE(chart->chartReady());
}

TEST_F(ChartTest, GridTitlesAndFrameFollowTheProperties) {
  struct Case {
    int unit;
    QString title;
  };
  // Only 1 selects mmol/l. The values 2 and 3 are drawn as mg/dl and reach the grid as unit 0,
  // while the property still returns the number that was written.
  const Case cases[] = {{0, "Blutzucker (mg/dl)"},
                        {1, "Blutzucker (mmol/l)"},
                        {2, "Blutzucker (mg/dl)"},
                        {3, "Blutzucker (mg/dl)"}};
  for (const Case& c : cases) {
    set(chart.get(), "bgUnit", c.unit);
    redraw();
    EXPECT_EQ(get(chart.get(), "bgUnit").toInt(), c.unit);
    EXPECT_EQ(chart->gridParams().AxisTitleLeft, c.title) << c.unit;
    EXPECT_EQ(chart->gridParams().unit, c.unit == 1 ? 1 : 0);
  }
  // The horizontal axis counts minutes and includes both end days, so the fixture's period is 14 *
  // 1440 = 20160 wide. nDays is the difference of the two dates and therefore one less, 13. A
  // period of a single day gives 1440 and 0.
  EXPECT_EQ(chart->gridParams().xextent, 14 * 1440);
  EXPECT_EQ(get(chart.get(), "nDays").toInt(), 13);
  EXPECT_EQ(chart->gridParams().AxisTitleRight, "BE / Insulin (IE)");  // AxisY2 is 2 in a new chart
  set(chart.get(), "AxisY2", false);
  set(chart.get(), "datefrom", PatientDb::date("3/5/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("3/5/2004"));
  redraw();
  EXPECT_EQ(chart->gridParams().AxisTitleRight, QString());
  EXPECT_EQ(chart->gridParams().xextent, 1440);
  EXPECT_EQ(get(chart.get(), "nDays").toInt(), 0);
}

// Both limits belong to the target range: 49 is hypo, 50 and 170 are target, 171 is hyper.
TEST_F(ChartTest, ReadingsTakeTheirClassColour) {
  db.glucose("3/2/2004", "08:00", 49).glucose("3/2/2004", "12:00", 50).glucose("3/2/2004", "16:00", 170);
  db.glucose("3/2/2004", "20:00", 171);
  redraw();
  QList<DrawOp> boxes;
  // Other parts of the chart are filled boxes too, so glucose marks are picked by their width of
  // 20 minutes, 10 on either side of the reading.
  for (const DrawOp& op : ops(chart->graph(), Kind::FilledBox))
    if (op.x2 - op.x1 == 20) boxes.append(op);
  QList<quint32> colours;
  for (const DrawOp& op : boxes) colours.append(op.color);
  EXPECT_EQ(colours, (QList<quint32>{kHypo, kTarget, kTarget, kHyper}));
  const double yf = chart->gridParams().yfactor;
  const DrawOp& first = boxes.first();
  EXPECT_DOUBLE_EQ(first.x1, minuteOf(2, 8, 0) - 10);
  EXPECT_DOUBLE_EQ(first.y1, 49 * yf - 1);
  const auto circles = ops(chart->graph(), Kind::Circle);
  ASSERT_EQ(circles.size(), 4);
  EXPECT_DOUBLE_EQ(circles[3].x1, minuteOf(2, 20, 0));
  // For a circle, x2 carries the radius and not a second corner.
  EXPECT_DOUBLE_EQ(circles[3].x2, 30);
  EXPECT_EQ(circles[3].color, kHyper);
}

TEST_F(ChartTest, MeterJoinsAreDottedOverLongGapsAndSensorJoinsAlwaysDrawn) {
  // The gaps lie on either side of the limit: 08:00 to 10:00 is 120 minutes and stays solid, 10:00
  // to 12:01 is 121 minutes and turns dotted. The two rows with 255 are sensor readings, which get
  // a join in a colour of their own.
  db.glucose("3/2/2004", "08:00", 100).glucose("3/2/2004", "10:00", 110).glucose("3/2/2004", "12:01", 120);
  db.glucose("3/3/2004", "08:00", 100, 255).glucose("3/3/2004", "08:05", 105, 255);
  set(chart.get(), "ShowGlucoseCont", true);
  redraw();
  const auto joins = ops(chart->graph(), Kind::Line, 0);  // colorBGLine black
  QList<int> styles;
  for (const DrawOp& op : joins)
    if (op.x1 >= minuteOf(2, 8, 0) && op.x2 <= minuteOf(2, 12, 1)) styles.append(op.drawStyle);
  EXPECT_EQ(styles, (QList<int>{kDrawSolid, kDrawDot}));
  EXPECT_EQ(ops(chart->graph(), Kind::Line, kSensorJoin).size(), 1);
  // Sensor readings have no marks.
  EXPECT_EQ(ops(chart->graph(), Kind::Circle).size(), 3);

  set(chart.get(), "ConnectBG", false);
  redraw();
  int meterJoins = 0;
  // Black lines need not be joins, so the time window alone is not enough to count them. The three
  // readings rise from 100 to 120, which makes a join slope; the test on y1 and y2 leaves
  // horizontal lines out. ConnectBG governs the meter joins and has no effect on the sensor join.
  for (const DrawOp& op : ops(chart->graph(), Kind::Line, 0))
    if (op.x1 >= minuteOf(2, 8, 0) && op.x2 <= minuteOf(2, 12, 1) && op.y1 != op.y2) ++meterJoins;
  EXPECT_EQ(meterJoins, 0);
  EXPECT_EQ(ops(chart->graph(), Kind::Line, kSensorJoin).size(), 1);
}

TEST_F(ChartTest, ChartTypesTwoAndThreeDrawNoGlucose) {
  db.glucose("3/2/2004", "08:00", 100).insulin("3/2/2004", "08:00", 4, 0);
  for (int type : {0, 1, 2, 3}) {
    set(chart.get(), "ChartTypeBG", type);
    redraw();
    EXPECT_EQ(ops(chart->graph(), Kind::Circle).size(), type < 2 ? 1 : 0) << type;
    EXPECT_EQ(ops(chart->graph(), Kind::FilledBox, kBolus).size(), 1) << type;
  }
}

TEST_F(ChartTest, ReadingAboveAFixedScaleMarksTheTopEdge) {
  db.glucose("3/2/2004", "08:00", 400);
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 150);
  redraw();
  // On a scale that ends at 150, a value of 400 would lie far above the plot. It is drawn as a
  // point on the upper edge instead, at y 200, and keeps its hyper colour.
  const auto points = ops(chart->graph(), Kind::Point, kHyper);
  ASSERT_EQ(points.size(), 1);
  EXPECT_DOUBLE_EQ(points[0].x1, minuteOf(2, 8, 0));
  EXPECT_NEAR(points[0].y1, 200, 1e-4);
}

// Entries 3 minutes apart merge, entries 5 minutes apart do not. The merged bar stands at the
// later time, 08:03, shifted by 5 minutes. One unit is 5 high: 2 basal units fill 0 to 10, and the
// 6 + 4 bolus units stand on top from 10 to 60.
TEST_F(ChartTest, CloseInsulinEntriesMakeOneBarFromTheirSums) {
  db.insulin("3/2/2004", "08:00", 6, 2).insulin("3/2/2004", "08:03", 4, 0);
  db.insulin("3/2/2004", "12:00", 1, 0).insulin("3/2/2004", "12:05", 1, 0);
  redraw();
  const auto basal = ops(chart->graph(), Kind::FilledBox, kBasal);
  ASSERT_EQ(basal.size(), 1);
  EXPECT_DOUBLE_EQ(basal[0].x1, minuteOf(2, 8, 3) + 5);
  EXPECT_DOUBLE_EQ(basal[0].y2, 10);
  const auto bolus = ops(chart->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(bolus.size(), 3);
  EXPECT_DOUBLE_EQ(bolus[0].x1, minuteOf(2, 8, 3) + 5);
  EXPECT_DOUBLE_EQ(bolus[0].y1, 10);
  EXPECT_DOUBLE_EQ(bolus[0].y2, 60);
  EXPECT_DOUBLE_EQ(bolus[1].x1, minuteOf(2, 12, 0) + 5);
  EXPECT_DOUBLE_EQ(bolus[2].x1, minuteOf(2, 12, 5) + 5);
  // Nothing is painted over in the plot's colour.
  EXPECT_TRUE(ops(chart->graph(), Kind::FilledBox, 0x00C0C0C0).size() <= 1);
  // Separators at every unit of the merged bar: 12 units.
  int separators = 0;
  // The two single-unit bars at noon have separators as well, so the left edge selects those of
  // the merged bar.
  for (const DrawOp& op : ops(chart->graph(), Kind::Line, kSeparator))
    if (op.x1 == minuteOf(2, 8, 3) + 5) ++separators;
  EXPECT_EQ(separators, 12);
}

TEST_F(ChartTest, InsulinSeriesCapsRapidOutlineAndFlip) {
  db.insulin("3/2/2004", "08:00", 50, 3, true);
  struct Case {
    bool bolus;
    bool basal;
    int bolusBars;
    int basalBars;
  };
  for (const Case c :
       {Case{true, true, 1, 1}, Case{true, false, 1, 0}, Case{false, true, 0, 1}, Case{false, false, 0, 0}}) {
    set(chart.get(), "ShowInsulin1", c.bolus);
    set(chart.get(), "ShowInsulin2", c.basal);
    redraw();
    EXPECT_EQ(ops(chart->graph(), Kind::FilledBox, kBolus).size(), c.bolusBars);
    EXPECT_EQ(ops(chart->graph(), Kind::FilledBox, kBasal).size(), c.basalBars);
  }
  set(chart.get(), "ShowInsulin1", true);
  set(chart.get(), "ShowInsulin2", true);
  redraw();
  const auto bolus = ops(chart->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(bolus.size(), 1);
  // The entry has 50 bolus units, but the bar stops at 40 * 5 = 200. The height is compared
  // instead of y2 because the bolus part stands on the basal part.
  EXPECT_DOUBLE_EQ(bolus[0].y2 - bolus[0].y1, 200);  // 40 units at most
  EXPECT_EQ(ops(chart->graph(), Kind::Box, 0x00FF00FF).size(), 2);

  set(chart.get(), "FlipInsulin", true);
  set(chart.get(), "ShowInsulinRapid", false);
  redraw();
  const auto hanging = ops(chart->graph(), Kind::FilledBox, kBasal);
  ASSERT_EQ(hanging.size(), 1);
  // Flipped bars hang from the upper edge: 3 basal units reach from 200 down to 200 - 15 = 185.
  EXPECT_DOUBLE_EQ(hanging[0].y1, 200);
  EXPECT_DOUBLE_EQ(hanging[0].y2, 185);
  EXPECT_TRUE(ops(chart->graph(), Kind::Box, 0x00FF00FF).isEmpty());
}

TEST_F(ChartTest, DailyInsulinBarsFillTheirDay) {
  db.insulin("3/2/2004", "08:00", 6, 2).insulin("3/2/2004", "20:00", 4, 1).insulin("3/3/2004", "08:00", 2, 0);
  db.meal("3/2/2004", "08:00", 4);
  set(chart.get(), "IGBUAvg", true);
  redraw();
  // In this mode the entries are summed by day, giving one bar for each of the two days. March 2
  // has 2 + 1 basal and 6 + 4 bolus units, 13 in all, so its top is 13 * 5 = 65. The bar runs from
  // midnight to midnight, shifted by 15 minutes, and the meal is not drawn.
  const auto bolus = ops(chart->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(bolus.size(), 2);
  EXPECT_DOUBLE_EQ(bolus[0].x1, minuteOf(2, 0, 0) + 15);
  EXPECT_DOUBLE_EQ(bolus[0].x2, minuteOf(3, 0, 0) + 15);
  EXPECT_DOUBLE_EQ(bolus[0].y2, 65);  // 3 basal and 10 bolus units
  EXPECT_TRUE(ops(chart->graph(), Kind::FilledBox, kMeal).isEmpty());
}

// A PatientID that does not read as a number selects no rows; its text does not act as a condition
// of the query. With 0 the entry is drawn again, which shows that the empty result came from the
// PatientID.
TEST_F(ChartTest, PatientThatIsNoNumberMatchesNoInsulin) {
  db.insulin("3/2/2004", "08:00", 6, 2);
  set(chart.get(), "PatientID", QStringLiteral("1 OR 1=1"));
  redraw();
  EXPECT_TRUE(ops(chart->graph(), Kind::FilledBox, kBolus).isEmpty());
  set(chart.get(), "PatientID", 0);
  redraw();
  EXPECT_EQ(ops(chart->graph(), Kind::FilledBox, kBolus).size(), 1);
}

TEST_F(ChartTest, MealBarsWithSeparatorsOnShortPeriods) {
  db.meal("3/2/2004", "12:30", 3.5).meal("3/2/2004", "12:33", 1);
  redraw();
  const auto bars = ops(chart->graph(), Kind::FilledBox, kMeal);
  // Meals are not merged like insulin: two entries 3 minutes apart keep their own bars, each
  // starting exactly at its time.
  ASSERT_EQ(bars.size(), 2);
  EXPECT_DOUBLE_EQ(bars[0].x1, minuteOf(2, 12, 30));
  EXPECT_DOUBLE_EQ(bars[0].x2, minuteOf(2, 12, 40));
  EXPECT_DOUBLE_EQ(bars[0].y2, 17.5);
  QList<double> heights;
  for (const DrawOp& op : ops(chart->graph(), Kind::Line, kSeparator)) heights.append(op.y1);
  // A line is drawn at each whole unit: 3.5 units give 5, 10 and 15, and the bar of 1 unit gives
  // 5. Over the 21 days set next the lines are left out, while the bars remain.
  EXPECT_EQ(heights, (QList<double>{5, 10, 15, 5}));

  set(chart.get(), "DateUntil", PatientDb::date("3/21/2004"));
  redraw();
  EXPECT_EQ(ops(chart->graph(), Kind::FilledBox, kMeal).size(), 2);
  EXPECT_TRUE(ops(chart->graph(), Kind::Line, kSeparator).isEmpty());
}

TEST_F(ChartTest, LimitLinesArePlacedAtTheLimits) {
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 200);
  set(chart.get(), "ShowGlucoseHypoLine", true);
  // The property write itself shows the line, before any redraw. isVisibleTo asks relative to the
  // chart, so it works although the chart window was never shown.
  EXPECT_TRUE(chart->lineHypo()->isVisibleTo(chart.get()));
  redraw();
  // With a top of 200 one mg/dl is one plot unit, so the default limits 50 and 170 can be compared
  // with y directly.
  EXPECT_DOUBLE_EQ(chart->lineHypo()->y1(), 50);
  EXPECT_DOUBLE_EQ(chart->lineHyper()->y1(), 170);
  EXPECT_DOUBLE_EQ(chart->lineHyper()->x2(), 14 * 1440);
  EXPECT_EQ(chart->lineHypo()->color(), 0x00C0C000u);  // shaded colorBGHypo
  set(chart.get(), "ShowGlucoseHypoLine", false);
  EXPECT_FALSE(chart->lineHypo()->isVisibleTo(chart.get()));
}

TEST_F(ChartTest, StatusTextsEndEmpty) {
  db.glucose("3/2/2004", "08:00", 100);
  // The last text must be empty, or a host that mirrors the signal would go on showing the drawing
  // message after the work is done.
  QSignalSpy spy(chart.get(), &GlucoseChart::StatusChanged);
  redraw();
  ASSERT_GE(spy.size(), 2);
  EXPECT_EQ(spy.first().first().toString(), "Blutzuckerwerte werden gezeichnet ...");
  EXPECT_EQ(spy.last().first().toString(), QString());
  EXPECT_FALSE(ui.busy(chart.get()));
}

TEST_F(ChartTest, OffScreenDrawingLeavesTheVisibleChart) {
  db.glucose("3/2/2004", "08:00", 100);
  set(chart.get(), "BackColorGraph", 0x00E0E0E0u);
  redraw();
  const double hyperY = chart->lineHyper()->y1();
  const QImage screen = chart->graph().image();
  set(chart.get(), "bgHyper", 150);
  // Attached after the write of bgHyper, which raises the signal itself. From here on the
  // off-screen pass must raise none.
  QSignalSpy marks(chart.get(), &GlucoseChart::propertyChanged);
  // The argument 1 sends the drawing to the printout surface. The changed limit must not move the
  // visible line, and the screen image must stay identical to the copy taken before.
  redraw(1);
  EXPECT_TRUE(marks.isEmpty());
  EXPECT_TRUE(chart->graph().recorded().isEmpty());
  EXPECT_EQ(chart->graph().image(), screen);
  EXPECT_DOUBLE_EQ(chart->lineHyper()->y1(), hyperY);
  EXPECT_EQ(get(chart.get(), "BackColorGraph").toUInt(), 0x00E0E0E0u);
  EXPECT_EQ(ops(chart->printout(), Kind::Circle).size(), 1);
  EXPECT_EQ(chart->Picture(), chart->printout().image());

  QTemporaryDir dir;
  EXPECT_TRUE(chart->SavePic(dir.filePath("chart.bmp")));
  QImage saved(dir.filePath("chart.bmp"));
  EXPECT_EQ(saved.size(), chart->printout().image().size());
  EXPECT_FALSE(chart->SavePic(dir.filePath("missing/chart.bmp")));
}

}  // namespace
}  // namespace chart_test

namespace chart_test {
namespace {

TEST_F(ChartTest, WithoutDatabaseOrLanguageTheGridStillDraws) {
  db.glucose("3/2/2004", "08:00", 183);
  set(chart.get(), "bgAutoScale", true);
  redraw();
  ASSERT_EQ(chart->gridParams().AxisTitleLeft, "Blutzucker (mg/dl)");

  // A language component that cannot be found: the titles keep their texts.
  set(chart.get(), "LanguageDLL", "no-such-language");
  set(chart.get(), "bgUnit", 1);
  // Without a language component the titles are not replaced, so the left title still says mg/dl
  // although the unit is now mmol/l.
  redraw();
  EXPECT_EQ(chart->gridParams().AxisTitleLeft, "Blutzucker (mg/dl)");
  set(chart.get(), "LanguageDLL", "de");

  // A file that is not there: the previous scale, the grid, no series.
  set(chart.get(), "DatabaseName", db.folder() + "/missing.mdb");
  // Unlike an empty DatabaseName, which draws nothing, a path that cannot be opened still gives a
  // grid, at the top of 200 left from the reading of 183.
  redraw();
  EXPECT_EQ(chart->scaleMaxBG(), 200);
  EXPECT_FALSE(ops(chart->graph(), Kind::Text).isEmpty());
  EXPECT_TRUE(ops(chart->graph(), Kind::Circle).isEmpty());
  EXPECT_TRUE(chart->chartReady());
  EXPECT_FALSE(ui.busy(chart.get()));
}

}  // namespace
}  // namespace chart_test
