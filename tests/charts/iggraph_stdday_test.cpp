// The insulin graph's day charts: the standard day on the screen and on paper,
// the pump's basal profile, and the right axis in the units of the left.
#include "drawing/grid_params.h"
#include "fixtures/render_output.h"
#include "iggraph_fixture.h"

namespace iggraph_test {
namespace {

using Kind = DrawOp::Kind;
using zevaro::printer::PageOp;

constexpr quint32 kBolus = 0x0000FF00;
constexpr quint32 kBasal = 0x00FFFFFF;
constexpr quint32 kRapid = 0x00FF00FF;
constexpr quint32 kMeals = 0x00FF0000;

class IGGraphStdDayTest : public IGGraphTest {
 protected:
  void SetUp() override {
    IGGraphTest::SetUp();
    set(graph.get(), "ChartTypeIG", 3);
  }
  void print() {
    page = std::make_unique<zevaro::printer::Printer>();
    page->StartDoc();
    graph->PrintGraph(page.get(), 20, 50, 180, 80);
  }
  QList<PageOp> rectangles(quint32 brush) {
    QList<PageOp> out;
    for (const PageOp& op : chart_test::pageOps(*page, PageOp::Kind::Rectangle))
      if (op.brushColor == brush && std::abs(op.x2 - op.x1) < 1000) out.append(op);  // not the plot
    return out;
  }
  std::unique_ptr<zevaro::printer::Printer> page;
};

// Two days with insulin at 07:xx: per day 4 basal, 6 bolus, 2 rapid; bread
// units in hours 7 and 8 and none in 9, then again in 12.
void fillTwoDays(PatientDb& db) {
  for (const char* day : {"3/2/2004", "3/3/2004"}) {
    db.insulin(day, "07:10", 6, 4).insulin(day, "07:20", 2, 0, true);
    db.meal(day, "07:15", 4).meal(day, "08:30", 2).meal(day, "12:00", 5);
  }
}

TEST_F(IGGraphStdDayTest, HourBoxesStackBasalBolusAndHatchedRapidWithJoinedBreadUnitDots) {
  fillTwoDays(db);
  redraw();
  // Basal, bolus and rapid 12 an hour: the scale holds the whole box.
  EXPECT_EQ(graph->gridParams().scalemax, 20);
  const double yf = graph->gridParams().yfactor;
  EXPECT_FLOAT_EQ(yf, 10);
  const auto basal = ops(graph->graph(), Kind::FilledBox, kBasal);
  ASSERT_FALSE(basal.isEmpty());
  const DrawOp& box = basal.back();
  EXPECT_DOUBLE_EQ(box.x1, 7 * 60 + 10);
  EXPECT_DOUBLE_EQ(box.x2, 7 * 60 + 50);
  EXPECT_DOUBLE_EQ(box.y2, 4 * yf);
  const auto bolus = ops(graph->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(bolus.size(), 2);  // the bolus and the rapid share's ground
  EXPECT_DOUBLE_EQ(bolus[0].y1, 4 * yf);
  EXPECT_DOUBLE_EQ(bolus[0].y2, 10 * yf);
  EXPECT_DOUBLE_EQ(bolus[1].y2, 12 * yf);
  const auto hatch = ops(graph->graph(), Kind::Box, kRapid);
  ASSERT_EQ(hatch.size(), 1);
  EXPECT_EQ(hatch[0].fillStyle, zevaro::canvas::kFillDiagonalCross);

  const auto dots = ops(graph->graph(), Kind::Circle, kMeals);
  ASSERT_EQ(dots.size(), 3);
  EXPECT_DOUBLE_EQ(dots[0].x1, 7 * 60 + 30);
  EXPECT_DOUBLE_EQ(dots[0].y1, 4 * yf);
  EXPECT_EQ(dots[0].fillStyle, zevaro::canvas::kFillSolid);
  // Hours 7 and 8 joined; nothing from 8 to 12.
  const auto lines = ops(graph->graph(), Kind::Line, kMeals);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_DOUBLE_EQ(lines[0].x2, 8 * 60 + 30);
  EXPECT_EQ(lines[0].drawWidth, 2);
}

// Rounded, raised to a multiple of 10, and never below the largest value.
TEST(IGGraphStdDayScale, RoundsTheLargestHourlyValue) {
  const struct {
    double bu;  // bread units at 08:00 on the one day; 0: no entry
    int expected;
  } cases[] = {{0, 50}, {0.4, 2}, {0.6, 10}, {10.4, 20}, {10.5, 20}, {11, 20}, {20, 20}};
  for (const auto& c : cases) {
    PatientDb db;
    if (c.bu > 0) db.meal("3/1/2004", "08:00", c.bu);
    zevaro::common::library().sDBPassword = db.password();
    auto graph = newGraph();
    graph->resize(400, 300);
    set(graph.get(), "DatabaseName", db.path());
    set(graph.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(graph.get(), "DateUntil", PatientDb::date("3/1/2004"));
    set(graph.get(), "ChartTypeIG", 3);
    graph->draw(0);
    EXPECT_EQ(graph->gridParams().scalemax, c.expected) << c.bu;
    EXPECT_EQ(graph->gridParams().xextent, 1440);
  }
}

TEST_F(IGGraphStdDayTest, TheDailyWindowFillsWholeHoursAndANightWindowTheHoursOverMidnight) {
  for (const char* time : {"03:00", "06:05", "06:40", "07:00", "18:45", "20:00", "21:59", "22:00", "23:10"})
    db.insulin("3/2/2004", time, 3, 0);
  const struct {
    const char* from;
    const char* until;
    QList<int> hours;  // the hours with their 3 units (06:05 and 06:40 give 6 in hour 6)
  } cases[] = {
      {"06:30", "18:00", {6, 7, 18}},
      {"22:00", "06:00", {22, 23, 3, 6}},
      {"21:30", "00:30", {21, 22, 23}},
  };
  for (const auto& c : cases) {
    set(graph.get(), "TimeFrom", PatientDb::time(c.from));
    set(graph.get(), "TimeUntil", PatientDb::time(c.until));
    redraw();
    QList<int> filled;
    for (int h = 0; h < 24; ++h)
      if (graph->hourStats(h).sBolusPerDay > 0) filled.append(h);
    std::sort(filled.begin(), filled.end());
    QList<int> expected = c.hours;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(filled, expected) << c.from << "-" << c.until;
    // One box an hour, on the screen and on paper.
    EXPECT_EQ(ops(graph->graph(), Kind::FilledBox, kBolus).size(), expected.size()) << c.from;
    print();
    EXPECT_EQ(rectangles(kBolus).size(), expected.size()) << c.from;
  }
  EXPECT_FLOAT_EQ(graph->hourStats(23).sBolusPerDay, 3);
}

TEST_F(IGGraphStdDayTest, NoSwitchOnClearsTheChartAndPrintsNothing) {
  fillTwoDays(db);
  for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowInsulinRapid", "ShowIntakes"})
    set(graph.get(), name, false);
  redraw();
  EXPECT_TRUE(ops(graph->graph(), Kind::Line).isEmpty());
  print();
  EXPECT_TRUE(chart_test::pageOps(*page, PageOp::Kind::Line).isEmpty());
  EXPECT_TRUE(chart_test::pageOps(*page, PageOp::Kind::Rectangle).isEmpty());
}

TEST_F(IGGraphStdDayTest, OnPaperTheSameBoxesAndDotsWithRingsByRun) {
  fillTwoDays(db);
  print();
  EXPECT_EQ(graph->gridParams().scalemax, 20);
  EXPECT_EQ(graph->gridParams().xextent, 1440);
  EXPECT_FALSE(graph->GraphReady());
  using zevaro::drawing::tx;
  using zevaro::drawing::tyValue;
  const auto basal = rectangles(kBasal);
  ASSERT_EQ(basal.size(), 1);
  EXPECT_EQ(basal[0].x1, std::min(tx(430), tx(470)));
  const auto bolus = rectangles(kBolus);
  ASSERT_EQ(bolus.size(), 2);
  EXPECT_EQ(bolus[1].penColor, kRapid);
  const auto hatch = rectangles(kRapid);
  ASSERT_EQ(hatch.size(), 1);
  EXPECT_EQ(hatch[0].brushStyle, 7);
  EXPECT_EQ(std::min(hatch[0].y1, hatch[0].y2), tyValue(12));

  const auto dots = chart_test::pageOps(*page, PageOp::Kind::Circle);
  // Hour 7 black ring; hour 8 black ring, then again in the meal colour; hour 12 black.
  ASSERT_EQ(dots.size(), 4);
  EXPECT_EQ(dots[0].penColor, 0u);
  EXPECT_EQ(dots[0].x1, tx(450));
  EXPECT_EQ(dots[0].y1, tyValue(4));
  EXPECT_EQ(dots[2].penColor, kMeals);
  EXPECT_EQ(dots[3].penColor, 0u);
  int mealLines = 0;
  for (const PageOp& op : chart_test::pageOps(*page, PageOp::Kind::Line)) mealLines += op.penColor == kMeals;
  EXPECT_EQ(mealLines, 1);
  EXPECT_EQ(page->BrushStyle(), zevaro::printer::kBrushTransparent);
  EXPECT_EQ(page->PenColor(), 0u);
}

class IGGraphPumpTest : public IGGraphTest {
 protected:
  void SetUp() override {
    IGGraphTest::SetUp();
    set(graph.get(), "ChartTypeIG", 4);
  }
  // A basal rate of the profile (event 114 + number) from `from` to `until` hours.
  void rates(const char* day, int from, int until, double units, int event = 114) {
    rates(db, day, from, until, units, event);
  }
  static void rates(PatientDb& file, const char* day, int from, int until, double units, int event = 114) {
    for (int h = from; h < until; ++h)
      file.insulin(day, QStringLiteral("%1:00").arg(h, 2, 10, QChar('0')), units, 0, false, "Basalrate",
                   event);
  }
};

TEST_F(IGGraphPumpTest, TheProfileIsAStepLineWithRisersAndTheBolusesNarrowBars) {
  for (const char* day : {"3/2/2004", "3/3/2004"}) {
    rates(day, 0, 6, 1.0);
    rates(day, 6, 24, 1.5);
    db.insulin(day, "07:40", 1.2, 0, false, "Bolus", 110);
  }
  rates("3/4/2004", 0, 24, 9.0, 116);  // profile 2: not shown
  redraw();
  EXPECT_EQ(graph->gridParams().scalemax, 2);
  EXPECT_EQ(graph->gridParams().unit, zevaro::drawing::kUnitInsulin);
  EXPECT_EQ(graph->gridParams().AxisTitleLeft, "Insulin");
  const double yf = graph->gridParams().yfactor;
  const auto steps = ops(graph->graph(), Kind::FilledBox, kBasal);
  ASSERT_EQ(steps.size(), 24);
  EXPECT_DOUBLE_EQ(steps[0].y1, 1.0 * yf);
  EXPECT_DOUBLE_EQ(steps[6].x1, 360);
  EXPECT_DOUBLE_EQ(steps[6].x2, 420);
  EXPECT_DOUBLE_EQ(steps[6].y2, 1.5 * yf + 1.5);
  const auto risers = ops(graph->graph(), Kind::Line, kBasal);
  ASSERT_GE(risers.size(), 2);
  EXPECT_DOUBLE_EQ(risers[0].y1, 0);
  EXPECT_DOUBLE_EQ(risers[6].x1, 360);
  EXPECT_DOUBLE_EQ(risers[6].y1, 1.0 * yf);
  EXPECT_DOUBLE_EQ(risers[6].y2, 1.5 * yf);
  const auto boluses = ops(graph->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(boluses.size(), 1);
  EXPECT_DOUBLE_EQ(boluses[0].x1, 430);
  EXPECT_DOUBLE_EQ(boluses[0].x2, 445);
  EXPECT_NEAR(boluses[0].y2, 1.2 * yf, 1e-4);

  // 9,0 U/h all day: the scale holds the step bar above the rate.
  set(graph.get(), "PumpProfileNo", 2);
  redraw();
  EXPECT_EQ(graph->gridParams().scalemax, 10);
}

// A whole unit, never 0, never below the largest average, and high enough
// for the step bar above the highest rate: a flat profile at a whole unit
// (1,0 or 2,0 U/h all day) shows every step inside the plot, and a higher
// rate at night is not hidden above it.
TEST_F(IGGraphPumpTest, ScaleOfTheProfileRoundsToAWholeUnitAndHoldsTheSteps) {
  const struct {
    double night, day;  // the rate from 00:00 to 06:00 and from 06:00 to 24:00
    int expected;
  } cases[] = {{0, 0, 2},     {0.3, 0.3, 1}, {0.8, 0.8, 1}, {1.0, 1.0, 2}, {1.4, 1.4, 2}, {2.0, 2.0, 3},
               {2.5, 2.5, 3}, {3.5, 3.5, 4}, {4.5, 4.5, 5}, {1.0, 0.8, 2}, {10, 10, 11}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.night << " / " << c.day);
    PatientDb db;
    if (c.night > 0) rates(db, "3/2/2004", 0, 6, c.night);
    if (c.day > 0) rates(db, "3/2/2004", 6, 24, c.day);
    zevaro::common::library().sDBPassword = db.password();
    set(graph.get(), "DatabaseName", db.path());
    redraw();
    EXPECT_EQ(graph->gridParams().scalemax, c.expected);
    zevaro::test::saveRender(graph->graph().image(),
                             QStringLiteral("pump_day_%1_%2").arg(c.night).arg(c.day).replace('.', ','));
    const auto steps = ops(graph->graph(), Kind::FilledBox, kBasal);
    ASSERT_EQ(steps.size(), c.night > 0 ? 24 : 0);
    for (const DrawOp& step : steps) {
      EXPECT_GT(std::min(step.y1, step.y2), 0);
      EXPECT_LE(std::max(step.y1, step.y2), 200 + 1e-6) << "a step above the plot";
    }
  }
}

// Every chart type's scale holds the tallest bar it draws: no insulin box
// rises above the top of the plot (200) on the screen.
TEST_F(IGGraphTest, EveryChartTypesScaleHoldsItsTallestBar) {
  // 12 U rapid with 3 BE at 07:00; a pump bolus of 4,5 U over a rate of 3,5 U;
  // a day of 48 U, 8 of them rapid, in hour 9.
  db.insulin("3/2/2004", "07:00", 12, 0, true).meal("3/2/2004", "07:00", 3);
  db.insulin("3/3/2004", "08:00", 4.5, 0, false, "Bolus", 110);
  db.insulin("3/3/2004", "08:00", 3.5, 0, false, "Basalrate", 114);
  db.insulin("3/4/2004", "09:00", 30, 10).insulin("3/4/2004", "09:30", 8, 0, true);
  set(graph.get(), "igAutoScale", true);
  for (const int type : {0, 1, 2, 3, 4}) {
    set(graph.get(), "ChartTypeIG", type);
    redraw();
    const double plot = graph->gridParams().xextent;
    double top = 0;
    for (const quint32 color : {kBolus, kBasal, kRapid}) {
      for (const DrawOp& op : ops(graph->graph(), color == kRapid ? Kind::Box : Kind::FilledBox, color)) {
        if (op.x1 == 0 && op.x2 == plot) continue;  // the plot area
        // The pump's basal step, a bar 1,5 units thick above its level, too.
        top = std::max(top, std::max(op.y1, op.y2));
      }
    }
    EXPECT_GT(top, 0) << "type " << type;
    EXPECT_LE(top, 200 + 1e-6) << "type " << type << ", scale " << graph->gridParams().scalemax;
  }
}

// With rapid insulin alone shown, the page prints the rapid boxes the screen
// draws: on the bars and on the standard day.
TEST_F(IGGraphTest, RapidInsulinShownAlonePrintsItsBoxes) {
  db.insulin("3/2/2004", "07:00", 6, 4).insulin("3/2/2004", "07:20", 2, 0, true);
  for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowIntakes"}) set(graph.get(), name, false);
  set(graph.get(), "ShowInsulinRapid", true);
  for (const int type : {0, 3}) {
    set(graph.get(), "ChartTypeIG", type);
    redraw();
    const auto drawn = ops(graph->graph(), Kind::Box, kRapid);
    ASSERT_EQ(drawn.size(), 1) << type;
    auto page = std::make_unique<zevaro::printer::Printer>();
    page->StartDoc();
    graph->PrintGraph(page.get(), 20, 50, 180, 80);
    int hatched = 0;
    for (const PageOp& op : chart_test::pageOps(*page, PageOp::Kind::Rectangle))
      hatched += op.brushColor == kRapid && op.brushStyle == zevaro::printer::kBrushDiagonalCross;
    EXPECT_EQ(hatched, 1) << type;
  }
}

// The right axis of the bar charts names the units of the left one: its labels
// stand at the heights of the left labels, on the screen and on paper.
TEST_F(IGGraphTest, TheRightAxisRepeatsTheLeftAxisLabels) {
  db.insulin("3/1/2004", "08:00", 20, 10);
  set(graph.get(), "AxisY2", true);
  set(graph.get(), "igAutoScale", true);
  redraw();
  ASSERT_EQ(graph->gridParams().scalemax, 40);
  const double e = graph->gridParams().xextent;
  QStringList left, right;
  for (const DrawOp& op : ops(graph->graph(), Kind::Text)) {
    if (op.x1 == e + 10)
      right.append(op.text + "@" + QString::number(op.y1));
    else if (op.x1 < 0)
      left.append(op.text + "@" + QString::number(op.y1));
  }
  EXPECT_EQ(right, (QStringList{"10@50", "20@100", "30@150", "40@200"}));
  EXPECT_EQ(right, left);

  auto page = std::make_unique<zevaro::printer::Printer>();
  page->StartDoc();
  graph->PrintGraph(page.get(), 20, 50, 180, 80);
  QStringList printed;
  const qint32 rightX = zevaro::drawing::tx(graph->gridParams().xextent + 10);
  for (const PageOp& op : chart_test::pageOps(*page, PageOp::Kind::Text))
    if (op.x1 == rightX && op.textAngle == 0) printed.append(op.text);
  EXPECT_EQ(printed, (QStringList{"10", "20", "30", "40"}));
}

}  // namespace
}  // namespace iggraph_test
