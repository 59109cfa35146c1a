// The insulin graph's drawing: the scale from the daily sums, the stacked
// insulin bars and the bread-unit marks on the screen picture.
#include <QSignalSpy>

#include "iggraph_fixture.h"

namespace iggraph_test {
namespace {

using Kind = DrawOp::Kind;

// Colour values carry blue in the high byte and red in the low one, so 0x00FF0000 is blue, not
// red. The tests pick bars and marks out of the recorded drawing by these values, so they must
// match the colours a new graph draws with.
constexpr quint32 kBolus = 0x0000FF00;
constexpr quint32 kBasal = 0x00FFFFFF;
constexpr quint32 kRapid = 0x00FF00FF;
constexpr quint32 kMeals = 0x00FF0000;

// Neither drawing nor refreshing may record an operation, raise a status or report the graph ready
// while the name is empty.
TEST_F(IGGraphTest, WithoutADatabaseNameNothingHappens) {
  set(graph.get(), "DatabaseName", "");
  QSignalSpy status(graph.get(), &InsulinGraph::StatusChanged);
  redraw();
  graph->RefreshData();
  EXPECT_TRUE(graph->graph().recorded().isEmpty());
  EXPECT_TRUE(status.isEmpty());
  EXPECT_FALSE(graph->GraphReady());
}

// Each case builds its own patient and graph, so no scale carries over from the case before.
TEST(IGGraphScale, FollowsTheDailySumsOrTheFixedMaximum) {
  struct Case {
    double bolus;  // the day total of 1 March; 0: no entry
    bool autoScale;
    QVariant fixed;
    int expected;
  };
  // With auto scale, 37 and 40 give 50 while 41 already needs 60, and a period without entries
  // gets 50. A fixed maximum counts only if positive: 0, empty and -5 fall back to 50. The text
  // "abc" leaves 37, the day's 27 units plus 10.
  const Case cases[] = {
      {37, true, 0, 50},      {40, true, 0, 50},  {41, true, 0, 60},           {0, true, 0, 50},
      {27, false, 120, 120},  {27, false, 0, 50}, {27, false, QVariant(), 50}, {27, false, -5, 50},
      {27, false, "abc", 37},
  };
  for (const Case& c : cases) {
    PatientDb db;
    // Ten of the units are basal, so the scale must rest on bolus and basal together. The 3 units
    // of the next day must not be added: 40 + 3 would exceed the 40 that still fits a scale of 50.
    if (c.bolus > 0) db.insulin("3/1/2004", "08:00", c.bolus - 10, 10).insulin("3/2/2004", "08:00", 3, 0);
    // This test runs without the fixture class, so it hands over the password itself, before the
    // graph is given the database name.
    zevaro::common::library().sDBPassword = db.password();
    auto graph = newGraph();
    graph->resize(400, 300);
    set(graph.get(), "DatabaseName", db.path());
    set(graph.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(graph.get(), "DateUntil", PatientDb::date("3/7/2004"));
    set(graph.get(), "igAutoScale", c.autoScale);
    set(graph.get(), "igScaleMax", c.fixed);
    graph->draw(0);
    EXPECT_EQ(graph->gridParams().scalemax, c.expected) << c.bolus << " " << c.fixed.toString().toStdString();
    EXPECT_TRUE(graph->GraphReady());
  }
}

TEST_F(IGGraphTest, DayBarsStackBasalBolusAndHatchedRapidBolus) {
  db.insulin("3/1/2004", "08:00", 6, 10)
      .insulin("3/1/2004", "22:00", 0, 4, true)  // basal with the rapid mark joins the basal
      .insulin("3/3/2004", "12:00", 5, 0, true);
  set(graph.get(), "igScaleMax", 50);  // 4 chart units a unit
  set(graph.get(), "ShowIntakes", false);
  redraw();
  const auto& pic = graph->graph();
  // The basal of 1 March is 10 + 4 = 14 units, one box of height 14 * 4 = 56 from 02:00 to 22:00.
  // The bolus of 6 units stands on it, from 56 to 56 + 24 = 80.
  const auto basal = ops(pic, Kind::FilledBox, kBasal);
  ASSERT_EQ(basal.size(), 1);
  EXPECT_DOUBLE_EQ(basal[0].x1, 120);
  EXPECT_DOUBLE_EQ(basal[0].x2, 1320);
  EXPECT_DOUBLE_EQ(basal[0].y1, 0);
  EXPECT_DOUBLE_EQ(basal[0].y2, 56);
  const auto bolus = ops(pic, Kind::FilledBox, kBolus);
  ASSERT_EQ(bolus.size(), 2);
  EXPECT_DOUBLE_EQ(bolus[0].y1, 56);
  EXPECT_DOUBLE_EQ(bolus[0].y2, 80);
  // The rapid bolus of 3 March: bolus ground from the axis, then the hatch.
  EXPECT_DOUBLE_EQ(bolus[1].x1, minuteOf(3, 2, 0));
  EXPECT_DOUBLE_EQ(bolus[1].y1, 0);
  EXPECT_DOUBLE_EQ(bolus[1].y2, 20);
  const auto hatch = ops(pic, Kind::Box, kRapid);
  ASSERT_EQ(hatch.size(), 1);
  EXPECT_EQ(hatch[0].fillStyle, zevaro::canvas::kFillDiagonalCross);
  EXPECT_EQ(hatch[0].fillColor, kRapid);
  EXPECT_DOUBLE_EQ(hatch[0].y2, 20);
  // The hatch changes the picture's fill style, which must be transparent again after the drawing.
  EXPECT_EQ(pic.FillStyle(), zevaro::canvas::kFillTransparent);

  // Without basal the bolus stands on the axis; without bolus the rapid
  // segment keeps its bolus-coloured ground.
  set(graph.get(), "ShowInsulin2", false);
  redraw();
  EXPECT_TRUE(ops(graph->graph(), Kind::FilledBox, kBasal).isEmpty());
  EXPECT_DOUBLE_EQ(ops(graph->graph(), Kind::FilledBox, kBolus)[0].y1, 0);
  set(graph.get(), "ShowInsulin1", false);
  redraw();
  const auto ground = ops(graph->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(ground.size(), 1);
  EXPECT_DOUBLE_EQ(ground[0].x1, minuteOf(3, 2, 0));
  EXPECT_DOUBLE_EQ(ground[0].y1, 0);
  EXPECT_EQ(ops(graph->graph(), Kind::Box, kRapid).size(), 1);
}

TEST_F(IGGraphTest, AverageBarsShowOnlyTheBolusOfEntriesWithoutTheRapidMark) {
  db.insulin("3/1/2004", "08:00", 6, 10)
      .insulin("3/1/2004", "12:00", 4, 0)
      .insulin("3/2/2004", "12:00", 5, 0, true);
  set(graph.get(), "igScaleMax", 50);
  set(graph.get(), "ChartTypeIG", 1);
  redraw();
  const auto bolus = ops(graph->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(bolus.size(), 1);
  // The 6 + 4 = 10 bolus units of 1 March give 10 * 4 = 40. Had the 5 rapid units of 2 March
  // counted as a second day, the mean would be 7.5 and the bar 30 high.
  EXPECT_DOUBLE_EQ(bolus[0].y2, 40);
  EXPECT_TRUE(ops(graph->graph(), Kind::FilledBox, kBasal).isEmpty());
  EXPECT_TRUE(ops(graph->graph(), Kind::FilledBox, kMeals).isEmpty());
}

TEST_F(IGGraphTest, BreadUnitMarksAreJoinedUnlessASumIsZero) {
  db.meal("3/1/2004", "08:00", 1.5).meal("3/1/2004", "12:00", 2.5).meal("3/2/2004", "12:00", 6);
  // A stored meal of 0 differs from a day without meals: 4 March gets a mark, 3 March gets none,
  // which makes four marks in all.
  db.meal("3/4/2004", "12:00", 0).meal("3/5/2004", "12:00", 3);
  set(graph.get(), "igScaleMax", 20);  // 10 chart units a bread unit
  redraw();
  const auto marks = ops(graph->graph(), Kind::FilledBox, kMeals);
  ASSERT_EQ(marks.size(), 4);
  // A mark spans ten minutes either side of noon and is 2 chart units high, its lower edge at the
  // day's sum: 1.5 + 2.5 = 4 bread units, times 10, is 40.
  EXPECT_DOUBLE_EQ(marks[0].x1, minuteOf(1, 11, 50));
  EXPECT_DOUBLE_EQ(marks[0].y1, 40);
  EXPECT_DOUBLE_EQ(marks[0].x2, minuteOf(1, 12, 10));
  EXPECT_DOUBLE_EQ(marks[0].y2, 42);
  EXPECT_DOUBLE_EQ(marks[1].y1, 60);
  EXPECT_DOUBLE_EQ(marks[2].y1, 0);  // the zero day still has its mark on the axis
  EXPECT_EQ(marks[0].drawWidth, 2);
  const auto lines = ops(graph->graph(), Kind::Line, kMeals);
  // Only 1 and 2 March are joined. The zero sum of 4 March breaks the line on both sides, so 5
  // March stands alone.
  ASSERT_EQ(lines.size(), 1);
  EXPECT_DOUBLE_EQ(lines[0].x1, minuteOf(1, 11, 50));
  EXPECT_DOUBLE_EQ(lines[0].y2, 60);
  // The marks are drawn with width 2, and the picture must be back at 1 afterwards.
  EXPECT_EQ(graph->graph().DrawWidth(), 1);
}

TEST_F(IGGraphTest, MinMaxAverageChartShowsTheDailySumsAsOnPaper) {
  db.insulin("3/1/2004", "08:00", 6, 10).insulin("3/1/2004", "12:00", 4, 0);
  set(graph.get(), "igScaleMax", 50);
  set(graph.get(), "ShowIntakes", false);
  redraw();
  // Taken before the chart type changes, because the next redraw clears the recorded operations.
  const auto sums = ops(graph->graph(), Kind::FilledBox, kBolus);
  set(graph.get(), "ChartTypeIG", 2);
  redraw();
  const auto shown = ops(graph->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(shown.size(), 1);
  ASSERT_EQ(sums.size(), 1);
  EXPECT_DOUBLE_EQ(shown[0].y2, sums[0].y2);
  EXPECT_EQ(ops(graph->graph(), Kind::FilledBox, kBasal).size(), 1);
}

TEST_F(IGGraphTest, ChartTypesOutsideTheBarsDrawNoBars) {
  db.insulin("3/1/2004", "08:00", 6, 10).meal("3/1/2004", "08:00", 4);
  QSignalSpy status(graph.get(), &InsulinGraph::StatusChanged);
  // Numbers outside the bar types and text that is no number draw neither bars nor meal marks, yet
  // the graph still counts as ready.
  for (const QVariant& type : {QVariant(6), QVariant(-1), QVariant(5), QVariant("x")}) {
    set(graph.get(), "ChartTypeIG", type);
    redraw();
    EXPECT_TRUE(ops(graph->graph(), Kind::FilledBox, kBolus).isEmpty()) << type.toString().toStdString();
    EXPECT_TRUE(ops(graph->graph(), Kind::FilledBox, kMeals).isEmpty());
    EXPECT_TRUE(graph->GraphReady());
  }
  ASSERT_FALSE(status.isEmpty());
  // An unsuitable chart type is no error for the user: the last status text is empty.
  EXPECT_EQ(status.last().first().toString(), "");
  set(graph.get(), "ChartTypeIG", QVariant());
  redraw();
  // An empty value, unlike the text "x", draws the daily bars.
  EXPECT_EQ(ops(graph->graph(), Kind::FilledBox, kBolus).size(), 1);
}

TEST_F(IGGraphTest, OffScreenDrawingLeavesTheScreenAndTheHostColour) {
  db.insulin("3/1/2004", "08:00", 6, 10);
  QSignalSpy marks(graph.get(), &InsulinGraph::propertyChanged);
  redraw(1);
  // Mode 1 records on the printout alone; the screen picture stays as redraw cleared it.
  EXPECT_TRUE(graph->graph().recorded().isEmpty());
  EXPECT_EQ(ops(graph->printout(), Kind::FilledBox, kBolus).size(), 1);
  // The background reads as the host's grey after the drawing, although property changes were
  // signalled on the way.
  EXPECT_EQ(get(graph.get(), "BackColorGraph").toUInt(), 0xC0C0C0u);
  EXPECT_FALSE(marks.isEmpty());
  // The result is false even though the file is written, so a caller can't read it as a failure.
  EXPECT_FALSE(graph->SavePic(db.folder() + "/chart.bmp"));
  EXPECT_TRUE(QFile::exists(db.folder() + "/chart.bmp"));
}

}  // namespace
}  // namespace iggraph_test
