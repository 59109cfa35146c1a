// The glucose analysis chart's distributions, weekday and insulin analyses,
// and its mouse: tool tips, the edit dialog and the context menu.
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include "analysis_mouse_fixture.h"

namespace analysis_test {
namespace {

using Kind = PageOp::Kind;

TEST_F(AnalysisTest, ThePieCountsBelowAboveAndWithinTheLimitsWithTheLimitsWithin) {
  // The readings straddle both limits: 49 falls below, 50 and 170 count as within, 171 lies above.
  // That makes 1, 1 and 2 of 4 readings, the 25, 25 and 50 % in the legend.
  db.glucose("3/2/2004", "08:00", 49).glucose("3/2/2004", "09:00", 50).glucose("3/2/2004", "10:00", 170);
  db.glucose("3/2/2004", "11:00", 171);
  set(chart.get(), "graphtype", 6);
  redraw();
  const QStringList legend = texts(chart->graph());
  // An ASSERT, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(legend.size(), 3);
  EXPECT_EQ(legend[0], "25 %  Unter Hypo-Grenze (1) ");
  EXPECT_EQ(legend[1], "25 %  Über Hyper-Grenze (1) ");
  EXPECT_EQ(legend[2], "50 %  Zwischen den Grenzen (2) ");
}

TEST_F(AnalysisTest, TheHistogramCountsClassesOfTenWithHalvesToTheEvenClass) {
  // A reading's class is its value over ten, rounded with halves to the even number: 5 gives 0, 15
  // and 25 give 2, 35 and 45 give 4, while 6 and 14 give 1. Rounding halves up would put 25 in
  // class 3 and 45 in class 5.
  for (int v : {5, 15, 25, 35, 45, 6, 14}) db.glucose("3/2/2004", "08:00", v);
  set(chart.get(), "graphtype", 7);
  redraw();
  QMap<double, double> bars;
  // Bars are keyed by their left edge, which is the class times ten. Class 3 has no readings, so a
  // solid box at 30 would make the maps differ.
  for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Box))
    if (op.fillStyle == zevaro::canvas::kFillSolid) bars[op.x1] = op.y2;
  const QMap<double, double> expected{{0, 1}, {10, 2}, {20, 2}, {40, 2}};
  EXPECT_EQ(bars, expected);
  EXPECT_EQ(chart->gridParams().scalemax, 10);
  EXPECT_EQ(chart->gridParams().xextent, 50);  // up to the highest class, 4
  // Readings of at most 5 give one class only: the axis then spans 250.
  PatientDb low;
  low.glucose("3/2/2004", "08:00", 3);
  set(chart.get(), "DatabaseName", low.path());
  redraw();
  EXPECT_EQ(chart->gridParams().xextent, 250);
}

TEST_F(AnalysisTest, WeekdayBarsStandInTheirWeekdaysColumnAtTheWeekdaysAverage) {
  // 1 March 2004 is a Monday, 3 March a Wednesday.
  db.glucose("3/1/2004", "08:00", 100).glucose("3/8/2004", "08:00", 140).glucose("3/3/2004", "08:00", 40);
  set(chart.get(), "graphtype", 8);
  redraw();
  // Monday's average, (100 + 140) / 2 = 120, is the highest of the week and sets the scale; its
  // bar then ends at 200.
  EXPECT_EQ(chart->gridParams().scalemax, 120);
  const auto monday = filledBoxes(kTarget);
  ASSERT_EQ(monday.size(), 1);
  // Each weekday column is 30 units wide and its bar starts 2 units in: Monday, column 1, spans 32
  // to 56, and Wednesday, column 3, starts at 92.
  EXPECT_DOUBLE_EQ(monday[0].x1, 32);
  EXPECT_DOUBLE_EQ(monday[0].x2, 56);
  EXPECT_NEAR(monday[0].y2, 200, 1e-4);
  QList<DrawOp> wednesday;
  for (const DrawOp& op : filledBoxes(kHypo))
    if (op.y2 > 0) wednesday << op;  // the days without readings have bars of no height
  ASSERT_EQ(wednesday.size(), 1);
  EXPECT_DOUBLE_EQ(wednesday[0].x1, 92);
  print();
  EXPECT_EQ(chart->gridParams().AxisTitleLeft, "Glukosemittelwert");
  // Seven bars: Monday's in the target colour, Wednesday's and the five empty
  // days' (average 0) in the hypo colour.
  int target = 0, hypo = 0;
  // Each comparison adds 0 or 1. Unlike the screen check above, this one also counts the bars
  // without height.
  for (const PageOp& op : pageOps(*page, Kind::Rectangle)) {
    target += op.brushColor == kTarget;
    hypo += op.brushColor == kHypo;
  }
  EXPECT_EQ(target, 1);
  EXPECT_EQ(hypo, 6);
}

TEST_F(AnalysisTest, WeekdayProfilesPlaceReadingsInTheirWeekdayColumnByTimeOfDay) {
  // A column's 30 units cover 24 hours, 48 minutes a unit, with halves rounded up: 00:24 is 0.5
  // and becomes 1, 18:00 is 22.5 and becomes 23, 12:00 is 15.
  db.glucose("3/1/2004", "00:24", 100).glucose("3/1/2004", "18:00", 120).glucose("3/2/2004", "06:00", 130);
  db.glucose("3/3/2004", "12:00", 140);
  set(chart.get(), "graphtype", 13);
  set(chart.get(), "ProfiMode", true);
  set(chart.get(), "Show24hMode", true);
  set(chart.get(), "Days", "2,4");
  // In Days, 2 stands for Monday and 4 for Wednesday, so Tuesday's 06:00 reading must give no
  // circle.
  redraw();
  QList<double> xs;
  for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Circle)) xs << op.x1;
  // Monday (column 1) and Wednesday (column 3) only; 00:24 stands one unit in.
  EXPECT_EQ(xs, (QList<double>{31, 53, 105}));
  set(chart.get(), "Show24hMode", false);
  set(chart.get(), "Days", "");
  // An empty Days lifts the weekday filter, which brings Tuesday's reading back. Positions now
  // count from noon: 18:00 is 6 hours in, 7.5 units rounded to 8, and 06:00 is 18 hours in, 22.5
  // rounded to 23. The early reading stays in its own weekday's column, at 60.
  redraw();
  xs.clear();
  for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Circle)) xs << op.x1;
  EXPECT_TRUE(xs.contains(30 + 8));   // Monday 18:00 on the noon axis
  EXPECT_TRUE(xs.contains(60 + 23));  // Tuesday 06:00
}

TEST_F(AnalysisTest, HourlyInsulinSharesStandSideBySideAndPaperPrintsWhatTheScreenShows) {
  // The last argument marks the noon entry as rapid. It must stay out of the first series' total,
  // or hour 8 would hold two thirds of it instead of 100 %.
  db.insulin("3/2/2004", "08:00", 6, 0)
      .insulin("3/3/2004", "08:30", 4, 0)
      .insulin("3/3/2004", "12:00", 5, 0, true);
  db.meal("3/2/2004", "08:00", 4);
  set(chart.get(), "graphtype", 10);
  for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowInsulinRapid", "ShowIntakes"})
    set(chart.get(), name, false);
  set(chart.get(), "ShowInsulin1", true);
  redraw();
  auto bolus = ops(chart->graph(), DrawOp::Kind::Box);
  QList<DrawOp> bars;
  for (const DrawOp& op : bolus)
    if (op.fillColor == kInsulin1) bars << op;
  ASSERT_EQ(bars.size(), 1);  // hour 8: both bolus entries, 100 %
  // The x axis runs in minutes of the day. A series shown alone fills the whole hour, 480 to 540.
  EXPECT_DOUBLE_EQ(bars[0].x1, 480);
  EXPECT_DOUBLE_EQ(bars[0].x2, 540);
  EXPECT_DOUBLE_EQ(bars[0].y2, 100);
  // Four series: 15 wide each, in their order.
  for (const char* name : {"ShowInsulin2", "ShowInsulinRapid", "ShowIntakes"}) set(chart.get(), name, true);
  redraw();
  QList<DrawOp> meals;
  for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Box))
    if (op.fillColor == kIntakes) meals << op;
  // The intakes come fourth, so their bar takes the last quarter of the hour: 60 / 4 = 15 wide,
  // from 525 to 540.
  ASSERT_EQ(meals.size(), 1);
  EXPECT_DOUBLE_EQ(meals[0].x1, 480 + 45);
  EXPECT_DOUBLE_EQ(meals[0].x2, 480 + 60);
  // Paper: the rapid series is the rapid bolus, as on the screen.
  for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowIntakes"}) set(chart.get(), name, false);
  print();
  QList<PageOp> rapid;
  for (const PageOp& op : pageOps(*page, Kind::Rectangle))
    if (op.brushColor == kRapid) rapid << op;
  ASSERT_EQ(rapid.size(), 1);
  // Read after print(), so that the box describes the paper. Taking off its left edge and dividing
  // by scaleX turns the page position back into minutes; less the offset of 144, the bar starts at
  // 720, which is 12:00.
  const double perMinute = chart->gridParams().box.scaleX;
  EXPECT_NEAR((rapid[0].x1 - chart->gridParams().box.left) / perMinute - 144, 720, 0.5);
}

TEST_F(AnalysisTest, TheInsulinPieShowsBreadUnitsADayOfTheWindowAlsoOverMidnightOfEveryEntryOfTheFile) {
  db.row("intakes", {{"pat_id", 1},
                     {"vdate", PatientDb::date("3/2/2004")},
                     {"vtime", PatientDb::time("23:00")},
                     {"value", 8.0}});
  // This entry belongs to another patient than the PatientID set below and must count all the
  // same: (8 + 40) / 2 days = 24,0. The first patient's alone would give 4,0.
  db.row("intakes", {{"pat_id", 2},
                     {"vdate", PatientDb::date("3/2/2004")},
                     {"vtime", PatientDb::time("23:30")},
                     {"value", 40.0}});
  set(chart.get(), "graphtype", 12);
  set(chart.get(), "ShowInsulin1", false);
  set(chart.get(), "ShowInsulin2", false);
  set(chart.get(), "PatientID", 1);
  set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
  set(chart.get(), "TimeFrom", PatientDb::time("22:00"));
  set(chart.get(), "TimeUntil", PatientDb::time("01:59"));
  // TimeFrom is later than TimeUntil, so the window runs from 22:00 over midnight to 01:59 and
  // takes in both late entries. With both insulin series off, the bread units are the whole pie.
  redraw();
  // The file's 8 and 40 bread units in the window over the period's 2 days.
  EXPECT_EQ(texts(chart->graph()), QStringList{"100 %  BE (24,0) "});
}

TEST_F(AnalysisMouseTest, TheReadingUnderThePointerIsReportedShownInATipAndEditedOnAClick) {
  db.glucose("3/2/2004", "08:00", 120, 1, 0, "nach Sport").glucose("3/3/2004", "20:00", 200);
  redraw();
  // The spies are attached after the drawing and before the first mouse move, so their counts
  // belong to the pointer alone.
  QSignalSpy moves(chart.get(), &AnalyzingChart::MouseMoveDataPoint);
  QSignalSpy clicks(chart.get(), &AnalyzingChart::ClickDataPoint);
  const double yf = chart->gridParams().yfactor;
  // 08:00 is minute 480. The height is scaled by the yfactor of the picture just drawn and rounded
  // to a whole unit, to land on the dot.
  const QPoint dot = pixel(480, std::nearbyint(120 * yf));
  QTest::mouseMove(chart->graphView(), dot);
  ASSERT_EQ(moves.size(), 1);
  EXPECT_EQ(moves[0][0].toInt(), 0);
  const int id = moves[0][1].toInt();
  EXPECT_GT(id, 0);
  EXPECT_DOUBLE_EQ(moves[0][4].toDouble(), 120);
  EXPECT_EQ(moves[0][5].toString(), "nach Sport");
  EXPECT_EQ(get(chart.get(), "CurrentID").toInt(), id);
  EXPECT_EQ(get(chart.get(), "CurrentBG").toInt(), 120);
  ASSERT_TRUE(chart->toolTip().isVisible());
  EXPECT_TRUE(chart->toolTip().text().contains("08:00 120 mg/dl (P+)"))
      << chart->toolTip().text().toStdString();
  EXPECT_TRUE(chart->toolTip().text().contains("2004"));
  // A click on the reading opens the glucose dialog on that entry, then reports it.
  QTest::mouseClick(chart->graphView(), Qt::LeftButton, {}, dot);
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ((*calls)[0].dialog, "frmBGEdit");
  EXPECT_EQ((*calls)[0].id, id);
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][2].toInt(), id);
  // A picture drawn for a patient that is no whole number shows and finds nothing.
  set(chart.get(), "PatientID", QStringLiteral("1x"));
  redraw();
  // The pointer goes to the empty background first, so that coming back to the dot is a real move.
  // The count of 1 below is still the one from the first hover.
  QTest::mouseMove(chart->graphView(), pixel(1000, 10));
  QTest::mouseMove(chart->graphView(), dot);
  EXPECT_EQ(moves.size(), 1);
  set(chart.get(), "PatientID", 0);
  redraw();
  // Over the background nothing is looked up.
  QTest::mouseMove(chart->graphView(), pixel(1000, 10));
  EXPECT_EQ(moves.size(), 1);
  EXPECT_FALSE(chart->toolTip().isVisible());
}

TEST_F(AnalysisMouseTest, TheHourlyShareTipShowsACountAndAClickOnItReportsAndEditsNothing) {
  for (int m : {0, 10, 20}) db.glucose("3/2/2004", QStringLiteral("01:%1").arg(m, 2, 10, QChar('0')), 120);
  set(chart.get(), "graphtype", 2);
  redraw();
  QSignalSpy clicks(chart.get(), &AnalyzingChart::ClickDataPoint);
  // Minute 90 is the middle of the hour from 01:00, which holds all three readings.
  QTest::mouseMove(chart->graphView(), pixel(90, 50));
  ASSERT_TRUE(chart->toolTip().isVisible());
  EXPECT_EQ(chart->toolTip().text(), " 3 ");
  // The click goes to the tip's own widget, not to the chart beneath it.
  QTest::mouseClick(&chart->toolTip(), Qt::LeftButton);
  // The tip stands for an hour, not for an entry.
  EXPECT_TRUE(clicks.isEmpty());
  EXPECT_TRUE(calls->isEmpty());
}

TEST_F(AnalysisMouseTest, TheContextMenuOffersItsItemsPerAnalysis) {
  const auto offered = [&] {
    QList<int> items;
    // Index 11 is asked for as well, so the lists below also state that this item stays hidden.
    for (int i = 0; i < 12; ++i)
      if (chart->mnuDetails(i)->isVisible()) items << i;
    return items;
  };
  set(chart.get(), "ShowBars", true);
  set(chart.get(), "graphtype", 0);
  // The simple display: dots on, bars and extreme lines off, the 00:00 axis.
  EXPECT_TRUE(get(chart.get(), "ShowDots").toBool());
  // ShowBars was switched on just before graphtype was set: choosing analysis 0 outside ProfiMode
  // resets it.
  EXPECT_FALSE(get(chart.get(), "ShowBars").toBool());
  EXPECT_TRUE(get(chart.get(), "Show24hMode").toBool());
  EXPECT_EQ(offered(), (QList<int>{2, 3, 6, 7, 8}));
  set(chart.get(), "AllowFullScreen", true);
  set(chart.get(), "ProfiMode", true);
  set(chart.get(), "graphtype", 0);
  // With ProfiMode and AllowFullScreen on, setting the same graphtype again offers the items
  // missing before: 0, 1, 4, 5, 9 and 10.
  EXPECT_EQ(offered(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The text names the axis the item would switch to, not the one in use; after the switch it
  // reads 00:00 - 23:59.
  EXPECT_EQ(chart->mnuDetails(9)->text(), "12:00 - 11:59");
  EXPECT_EQ(chart->mnuDetails(2)->text(), "Linie verbinden");
  set(chart.get(), "graphtype", 13);
  // Analysis 13 drops just item 9, the axis switch.
  EXPECT_EQ(offered(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
  set(chart.get(), "graphtype", 9);
  EXPECT_EQ(offered(), (QList<int>{0, 1}));
  EXPECT_TRUE(chart->menuShown());
  set(chart.get(), "graphtype", 4);
  EXPECT_FALSE(chart->menuShown());
  // A right click in analysis 4 opens nothing.
  QTest::mouseClick(chart->graphView(), Qt::RightButton, {}, QPoint(100, 100));
  EXPECT_FALSE(chart->menu()->isVisible());
}

TEST_F(AnalysisMouseTest, MenuItemsSwitchTheDisplayRedrawAndTellTheHost) {
  db.glucose("3/2/2004", "08:00", 120);
  set(chart.get(), "ProfiMode", true);
  set(chart.get(), "graphtype", 0);
  redraw();
  // Attached after the properties are set, so the count at the end holds the menu items' signals
  // alone.
  QSignalSpy changed(chart.get(), &AnalyzingChart::ParametersChanged);
  QSignalSpy fullScreen(chart.get(), &AnalyzingChart::FullScreenOnOff);
  QTest::mouseClick(chart->graphView(), Qt::RightButton, {}, QPoint(100, 100));
  // The menu has to open without blocking, or this line would not be reached while it is up.
  ASSERT_TRUE(chart->menu()->isVisible());
  chart->menu()->hide();
  // Emptying the record first means that boxes found after the trigger come from a redraw the item
  // itself caused.
  chart->graph().clearRecorded();
  chart->mnuDetails(1)->trigger();  // hourly bars
  EXPECT_TRUE(get(chart.get(), "ShowBars").toBool());
  EXPECT_FALSE(ops(chart->graph(), DrawOp::Kind::Box, 0x00FF0000).isEmpty());
  chart->mnuDetails(9)->trigger();  // the noon axis
  EXPECT_FALSE(get(chart.get(), "Show24hMode").toBool());
  EXPECT_EQ(chart->mnuDetails(9)->text(), "00:00 - 23:59");
  // Cleared again, since the earlier items have drawn; an empty record afterwards shows that item
  // 7 drew nothing.
  chart->graph().clearRecorded();
  chart->mnuDetails(7)->trigger();  // hypo line: no redraw
  EXPECT_FALSE(get(chart.get(), "ShowGlucoseHypoLine").toBool());
  EXPECT_TRUE(chart->graph().recorded().isEmpty());
  chart->mnuDetails(10)->trigger();
  EXPECT_EQ(fullScreen.size(), 1);
  // One signal for each of the four items triggered, 1, 9, 7 and 10, including the one without a
  // redraw and the full screen switch.
  EXPECT_EQ(changed.size(), 4);
}

}  // namespace
}  // namespace analysis_test
