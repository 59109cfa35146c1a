// The glucose chart printed into a box of a page, and its statistics.
#include <QSignalSpy>

#include "chart_fixture.h"
#include "drawing/grid_params.h"

namespace chart_test {
namespace {

using Kind = PageOp::Kind;

class PrintTest : public ChartTest {
 protected:
  // Prints into a box 20 mm from the left and 50 mm from the top, 180 mm wide and 80 mm high. The
  // document has to be started before the chart draws on it.
  void print(bool noGrid = false) {
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 50, 180, 80, noGrid);
  }
  // A circle carries its radius in x2. The radius tells the series apart: 30 for meter readings,
  // 10 for sensor readings.
  QList<PageOp> circles(double radius) {
    QList<PageOp> out;
    for (const PageOp& op : pageOps(vsp, Kind::Circle))
      if (op.x2 == radius) out.append(op);
    return out;
  }
  zevaro::printer::Printer vsp;
};

TEST_F(PrintTest, BoxTitlesAndTheSurfaceLeftBehind) {
  set(chart.get(), "AxisY2", true);
  print();
  const auto& box = chart->gridParams().box;
  // Millimetres become twips at 56.7 each: 20 * 56.7 = 1134 and 180 * 56.7 = 10206.
  EXPECT_FLOAT_EQ(box.left, 1134);
  EXPECT_FLOAT_EQ(box.top, 2835);
  EXPECT_FLOAT_EQ(box.width, 10206);
  EXPECT_FLOAT_EQ(box.height, 4536);
  EXPECT_EQ(chart->gridParams().AxisTitleLeft, "Blutzucker (mg/dl)");
  EXPECT_EQ(chart->gridParams().AxisTitleRight, "BE / Insulin (IE)");
  // Printing works on the same grid parameters as the screen and leaves the chart not ready, with
  // a factor of 0. A refresh is needed before the screen values can be used again, as further
  // down.
  EXPECT_EQ(chart->gridParams().yfactor, 0);
  EXPECT_FALSE(chart->chartReady());
  EXPECT_EQ(vsp.AbortCaption(), "Drucken abbrechen");
  EXPECT_EQ(vsp.PenColor(), 0u);
  EXPECT_EQ(vsp.BrushColor(), 0u);

  // With no bars shown the right title stays off on paper (the screen keeps it).
  for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowIntakes"}) set(chart.get(), name, false);
  print();
  EXPECT_EQ(chart->gridParams().AxisTitleRight, QString());
  chart->RefreshData();
  EXPECT_EQ(chart->gridParams().AxisTitleRight, "BE / Insulin (IE)");
}

TEST_F(PrintTest, NoGridIsHandedOnToThePrintedGrid) {
  print(false);
  const auto withGrid = pageOps(vsp, Kind::Line).size();
  zevaro::printer::Printer bare;
  bare.StartDoc();
  chart->PrintGraph(&bare, 20, 50, 180, 80, true);
  EXPECT_LT(pageOps(bare, Kind::Line).size(), withGrid);
  // The report passes it by name.
  zevaro::printer::Printer named;
  named.StartDoc();
  // The printer travels as a QObject pointer in a variant, and NoGrid is matched by name after the
  // positional arguments. Equal line counts show that the False arrived.
  const auto result = zevaro::automation::callByName(chart.get(), "PrintGraph",
                                                     {QVariant::fromValue<QObject*>(&named), 20, 50, 180, 80},
                                                     {{"NoGrid", false}});
  EXPECT_TRUE(result.ok());
  EXPECT_EQ(pageOps(named, Kind::Line).size(), withGrid);
}

TEST_F(PrintTest, ReadingsPrintAsDiscsClampedToTheBox) {
  db.glucose("3/2/2004", "08:00", 400).glucose("3/2/2004", "12:00", 100).glucose("3/2/2004", "12:05", 0);
  db.glucose("3/2/2004", "13:00", 90).glucose("3/3/2004", "08:00", 120, 255);
  set(chart.get(), "ShowGlucoseCont", true);
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 150);
  print();
  const auto meter = circles(30);
  ASSERT_EQ(meter.size(), 3);                   // the reading of 0 has no disc
  EXPECT_EQ(meter[0].brushColor, 0x000000FFu);  // hyper, from the value read
  // The disc of 400 is held at the scale top of 150, while its colour above still comes from the
  // value read.
  EXPECT_DOUBLE_EQ(meter[0].y1, zevaro::drawing::tyValue(150));
  EXPECT_DOUBLE_EQ(meter[0].x1, zevaro::drawing::tx(minuteOf(2, 8, 0)));
  EXPECT_EQ(meter[1].brushColor, 0x0000FFFFu);
  EXPECT_EQ(meter[1].penColor, 0u);
  EXPECT_EQ(circles(10).size(), 1);

  // Limit lines: once per glucose series, so twice here.
  int hyperLines = 0;
  // The default limit of 170 lies above the top of 150, so the line is expected on the upper edge
  // of the box.
  for (const PageOp& op : pageOps(vsp, Kind::Line))
    if (op.penColor == 0x000000FFu && op.y1 == op.y2 && op.y1 == zevaro::drawing::tyValue(150)) ++hyperLines;
  EXPECT_EQ(hyperLines, 2);
  // The join towards the reading of 0 is not printed; the one from it is.
  int joins = 0;
  for (const PageOp& op : pageOps(vsp, Kind::Line))
    if (op.penColor == 0 && op.x1 >= zevaro::drawing::tx(minuteOf(2, 8, 0)) &&
        op.x2 <= zevaro::drawing::tx(minuteOf(3, 8, 0)) && op.x1 != op.x2)
      ++joins;
  EXPECT_EQ(joins, 2);
}

TEST_F(PrintTest, BarsPrintThroughTheBoxWithShadedOutlines) {
  db.insulin("3/2/2004", "08:00", 6, 2).insulin("3/2/2004", "08:03", 4, 0).meal("3/2/2004", "12:30", 3.5);
  print();
  QList<PageOp> bolus, basal, meals;
  for (const PageOp& op : pageOps(vsp, Kind::Rectangle)) {
    if (op.brushColor == 0x0000FF00u && op.brushStyle == 0) bolus.append(op);
    // White rectangles can have other uses on the page, so the basal bar is also recognised by its
    // outline, the fill with each FF lowered to C0.
    if (op.brushColor == 0x00FFFFFFu && op.brushStyle == 0 && op.penColor == 0x00C0C0C0u) basal.append(op);
    if (op.brushColor == 0x00FF0000u) meals.append(op);
  }
  ASSERT_EQ(bolus.size(), 1);
  ASSERT_EQ(basal.size(), 1);
  ASSERT_EQ(meals.size(), 1);
  EXPECT_EQ(bolus[0].penColor, 0x0000C000u);
  EXPECT_EQ(meals[0].penColor, 0x00C00000u);
  EXPECT_DOUBLE_EQ(bolus[0].x1, zevaro::drawing::tx(minuteOf(2, 8, 3) + 5));
  // Page coordinates grow downwards, so the smaller y is the top of the bar, whichever corner was
  // given first. The merged entry has 2 + 10 units of 5, hence 60.
  EXPECT_DOUBLE_EQ(std::min(bolus[0].y1, bolus[0].y2), zevaro::drawing::tyValue(60));
  EXPECT_DOUBLE_EQ(std::min(meals[0].y1, meals[0].y2), zevaro::drawing::tyValue(17.5));
}

TEST_F(PrintTest, ThePrintDoesNotLetEventsRun) {
  db.glucose("3/2/2004", "08:00", 100).glucose("3/2/2004", "09:00", 110);
  print();
  // If waiting events ran during the print, a handler could change the chart between two page
  // operations.
  EXPECT_EQ(ui.pendingEventRuns(), 0);
  EXPECT_FALSE(ui.busy(chart.get()));
}

TEST_F(ChartTest, StatisticsOfThePeriod) {
  db.glucose("3/2/2004", "08:00", 49).glucose("3/2/2004", "22:00", 50).glucose("3/6/2004", "10:00", 170);
  db.glucose("3/7/2004", "10:00", 171, 255)
      .glucose("3/8/2004", "10:00", 200)
      .glucose("3/20/2004", "10:00", 300);
  set(chart.get(), "TimeFrom", "06:00");
  set(chart.get(), "TimeUntil", "12:00");
  set(chart.get(), "Days", "2");
  // The times and Days do not narrow the figures: the reading at 22:00 is counted. Only the one of
  // 20 March falls out, by its date. The mean is (49 + 50 + 170 + 171 + 200) / 5 = 128.
  chart->GetStats();
  EXPECT_EQ(get(chart.get(), "nBGHypo").toInt(), 1);
  EXPECT_EQ(get(chart.get(), "nBGTarget").toInt(), 2);
  EXPECT_EQ(get(chart.get(), "nBGHyper").toInt(), 2);
  EXPECT_EQ(get(chart.get(), "nBG").toInt(), 5);
  EXPECT_NEAR(get(chart.get(), "BGAVG").toDouble(), 128, 1e-9);

  set(chart.get(), "Criteria", "> 100");
  chart->GetStats();
  // Criteria filters the total, leaving 170, 171 and 200, but not the class counts: the target
  // class still includes the 50.
  EXPECT_EQ(get(chart.get(), "nBG").toInt(), 3);
  EXPECT_EQ(get(chart.get(), "nBGTarget").toInt(), 2);

  set(chart.get(), "Criteria", "> 100; DELETE FROM glucose");
  chart->GetStats();
  // The query that cannot run publishes no figures (none of an earlier run);
  // the class counts are still stored.
  EXPECT_TRUE(get(chart.get(), "nBG").isNull());
  EXPECT_TRUE(get(chart.get(), "BGAVG").isNull());
  EXPECT_EQ(get(chart.get(), "nBGTarget").toInt(), 2);

  set(chart.get(), "Criteria", QString());
  set(chart.get(), "datefrom", PatientDb::date("4/1/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("4/30/2004"));
  chart->GetStats();
  EXPECT_EQ(get(chart.get(), "nBG").toInt(), 0);
  EXPECT_EQ(get(chart.get(), "nBGHypo").toInt(), 0);
  // With no readings the counts are 0, but a mean and a deviation do not exist, so they are null
  // and not 0.
  EXPECT_TRUE(get(chart.get(), "BGAVG").isNull());
  EXPECT_TRUE(get(chart.get(), "sd").isNull());
}

}  // namespace
}  // namespace chart_test
