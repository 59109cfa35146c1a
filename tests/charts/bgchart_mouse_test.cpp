// The glucose chart under the mouse: tool tips and events of the points under
// the pointer, clicks that open the edit dialogs, the day highlight and zooming.
#include <optional>
#include <string>

#include "bgchart_mouse_fixture.h"
#include "common/device_descriptions.h"

namespace chart_test {
namespace {

using zevaro::charts::ChartLabel;

TEST_F(MouseTest, HoveringAGlucoseReadingShowsItsToolTipAndReportsIt) {
  db.glucose("3/3/2004", "08:00", 180, 1, 0, "Kommentar", 3);
  const qint64 id = db.lastId();
  drawMarch(7);
  QSignalSpy points(chart.get(), &GlucoseChart::MouseMoveDataPoint);
  QSignalSpy moves(chart.get(), &GlucoseChart::MouseMove);
  // The colour searched for depends on the value: 180 is drawn in the hyper colour, while the
  // tests with 120 look for the target colour.
  const QPoint at = pixelOfColour(colour("colorBGHyper"), minuteOf(3, 8, 0), 180 * yfactor());
  // The search returns (-1, -1) when the reading was not drawn; stopping here keeps the later
  // checks from failing for that reason.
  ASSERT_GE(at.x(), 0);
  hover(at);

  EXPECT_EQ(moves.count(), 1);
  ASSERT_EQ(points.count(), 1);
  const QList<QVariant> args = points.first();
  // The arguments are series, record id, date, time, value and comment, in that order.
  EXPECT_EQ(args.at(0).toInt(), 0);
  EXPECT_EQ(args.at(1).toInt(), id);
  EXPECT_EQ(args.at(2).toDouble(), PatientDb::date("3/3/2004"));
  // A time is a fraction of a day, and 08:00 is one third, which a double cannot hold exactly. The
  // tolerance of 1e-9 days is less than a tenth of a millisecond.
  EXPECT_NEAR(args.at(3).toDouble(), PatientDb::time("08:00"), 1e-9);
  EXPECT_EQ(args.at(4).toDouble(), 180);
  EXPECT_EQ(args.at(5).toString(), "Kommentar");
  EXPECT_EQ(get(chart.get(), "CurrentID").toInt(), id);
  EXPECT_EQ(get(chart.get(), "CurrentDataType").toInt(), 0);
  EXPECT_EQ(get(chart.get(), "CurrentBG").toInt(), 180);

  ChartLabel* tip = interaction().toolTip();
  ASSERT_TRUE(tip->isVisible());
  // The first line gives date, time and value with the unit; the import description follows on a
  // second line.
  EXPECT_EQ(tip->text(),
            " 03.03.2004  08:00 180 mg/dl  (P+)\r\n" + zevaro::common::GetImportDesc(0, 3, true));

  // The tool tip lies under the pointer: moving off it and back reads the
  // point again, in the unit of the picture shown (a unit written since
  // counts from the next drawing).
  set(chart.get(), "bgUnit", 1);
  // Moving 40 pixels away leaves the point and hides the tool tip. It also makes the return a new
  // move, since Qt Test drops a move to where the pointer already is.
  hover(at + QPoint(-40, 0));
  EXPECT_FALSE(tip->isVisible());
  hover(at);
  EXPECT_EQ(points.count(), 2);
  EXPECT_TRUE(tip->isVisible());
  EXPECT_TRUE(tip->text().startsWith(" 03.03.2004  08:00 180 mg/dl  (P+)")) << tip->text().toStdString();
  redraw();
  hover(at + QPoint(-40, 0));
  // The pixel is searched again because the chart was redrawn. The same reading now shows as 10,0
  // mmol/l, 180 divided by about 18.
  hover(pixelOfColour(colour("colorBGHyper"), minuteOf(3, 8, 0), 180 * yfactor()));
  EXPECT_TRUE(tip->isVisible());
  EXPECT_TRUE(tip->text().startsWith(" 03.03.2004  08:00 10,0 mmol/l  (P+)")) << tip->text().toStdString();
}

TEST_F(MouseTest, WithoutDataToolTipsNothingIsLookedUp) {
  db.glucose("3/3/2004", "08:00", 180);
  drawMarch(7);
  set(chart.get(), "ShowDataToolTip", false);
  QSignalSpy points(chart.get(), &GlucoseChart::MouseMoveDataPoint);
  QSignalSpy moves(chart.get(), &GlucoseChart::MouseMove);
  const QPoint at = pixelOfColour(colour("colorBGHyper"), minuteOf(3, 8, 0), 180 * yfactor());
  // Makes sure that the reading is on the picture, so that the missing events below come from the
  // switch and not from an empty spot.
  ASSERT_GE(at.x(), 0);
  hover(at);
  EXPECT_EQ(moves.count(), 1);
  EXPECT_EQ(points.count(), 0);
  EXPECT_EQ(get(chart.get(), "CurrentID").toInt(), 0);
  // No entry is -1 here, because 0 already stands for glucose.
  EXPECT_EQ(get(chart.get(), "CurrentDataType").toInt(), -1);
  EXPECT_FALSE(interaction().toolTip()->isVisible());
}

TEST_F(MouseTest, HoveringInsulinAndMealBarsOnADay) {
  db.insulin("3/1/2004", "08:00", 6, 0, false, QStringLiteral("Frühstück"));
  const qint64 insulin = db.lastId();
  db.meal("3/1/2004", "12:30", 3.5);
  const qint64 meal = db.lastId();
  drawMarch(1);
  QSignalSpy points(chart.get(), &GlucoseChart::MouseMoveDataPoint);
  ChartLabel* tip = interaction().toolTip();

  // The bar extends to the right of its time, so the search aims ten minutes after 08:00, at
  // height 15 of the chart.
  const QPoint bolus = pixelOfColour(colour("colorInsulin1"), minuteOf(1, 8, 10), 15);
  ASSERT_GE(bolus.x(), 0);
  hover(bolus);
  ASSERT_EQ(points.count(), 1);
  EXPECT_EQ(points.last().at(0).toInt(), 1);
  EXPECT_EQ(points.last().at(1).toInt(), insulin);
  // The event and the property number the series differently: insulin is 1 in the event and 2 in
  // CurrentDataType, and a meal is 4 and 3.
  EXPECT_EQ(get(chart.get(), "CurrentDataType").toInt(), 2);
  ASSERT_TRUE(tip->isVisible());
  EXPECT_EQ(tip->text(), " 08:00  6,0 IE Frühstück");  // a one-day chart shows no date

  hover(QPoint(2, 2));
  // High on the bar as low: the meal is found by its bread units.
  for (double y : {2.0, 15.0}) {
    const QPoint bar = pixelOfColour(colour("colorIntakes"), minuteOf(1, 12, 35), y);
    ASSERT_GE(bar.x(), 0) << y;
    // Leaves the bar before each height is tried, so that the second pass has to find the meal
    // anew and cannot pass on the first result.
    hover(QPoint(2, 2));
    hover(bar);
    EXPECT_EQ(points.last().at(0).toInt(), 4) << y;
    EXPECT_EQ(points.last().at(1).toInt(), meal) << y;
    EXPECT_EQ(get(chart.get(), "CurrentDataType").toInt(), 3);
    EXPECT_EQ(tip->text(), " 12:30 3,5 BE");
  }
}

TEST_F(MouseTest, ClickOnAReadingOpensItsDialogAndReportsTheClick) {
  db.glucose("3/3/2004", "08:00", 120, 0, 0, QString(), 3);
  const qint64 id = db.lastId();
  drawMarch(7);
  set(chart.get(), "LockImportedData", true);
  QSignalSpy clicks(chart.get(), &GlucoseChart::ClickDataPoint);
  QSignalSpy modified(chart.get(), &GlucoseChart::DataModified);
  const QPoint at = pixelOfColour(colour("colorBGTarget"), minuteOf(3, 8, 0), 120 * yfactor());
  // A detour above the point, so that the move onto it is a real change of position that makes the
  // reading current.
  hover(at + QPoint(0, -30));
  hover(at);
  interaction().toolTip()->hide();  // the tool tip lies under the pointer
  // The dialog opens on the press and not on the release: the later presses in this test have no
  // release and still count.
  press(at);
  release(at);

  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->first().dialog, "frmBGEdit");
  EXPECT_EQ(calls->first().id, id);
  EXPECT_FALSE(calls->first().addNew);
  // The dialog gets the day alone; the reading's 08:00 is not part of it.
  EXPECT_NEAR(calls->first().day, PatientDb::date("3/3/2004"), 1e-9);
  EXPECT_TRUE(calls->first().locked);  // an imported reading opens locked
  EXPECT_EQ(modified.count(), 1);
  ASSERT_EQ(clicks.count(), 1);
  // The arguments are a button value, the series and the record id. A press on the plot gives 0 as
  // the first, while one on the tool tip gives 1.
  EXPECT_EQ(clicks.first().at(0).toInt(), 0);
  EXPECT_EQ(clicks.first().at(1).toInt(), 0);
  EXPECT_EQ(clicks.first().at(2).toInt(), id);

  // Cancelled: no change reported.
  *confirm = false;
  // The pointer has not moved, so the reading is still current and a press alone is enough. The
  // dialog is called a second time, but its cancel leaves DataModified at one.
  press(at);
  EXPECT_EQ(calls->size(), 2);
  EXPECT_EQ(modified.count(), 1);
  EXPECT_EQ(clicks.count(), 2);

  // Not editing on click: only the report.
  set(chart.get(), "EditOnClick", false);
  // With EditOnClick off the dialog count stays at 2, while the click is reported a third time.
  press(at);
  EXPECT_EQ(calls->size(), 2);
  EXPECT_EQ(clicks.count(), 3);
}

TEST_F(MouseTest, ClicksOnImportedInsulinAndOnMeals) {
  // Written as a plain row so that the test can set the method column, which marks this entry as
  // an imported one.
  db.row("insulin", {{"vdate", PatientDb::date("3/1/2004")},
                     {"vtime", PatientDb::time("08:00")},
                     {"bolusie", 6.0},
                     {"basalie", 0.0},
                     {"method", 4}});
  const qint64 imported = db.lastId();
  db.meal("3/1/2004", "12:30", 2);
  const qint64 meal = db.lastId();
  drawMarch(1);
  QSignalSpy clicks(chart.get(), &GlucoseChart::ClickDataPoint);
  QSignalSpy points(chart.get(), &GlucoseChart::MouseMoveDataPoint);

  const QPoint bolus = pixelOfColour(colour("colorInsulin1"), minuteOf(1, 8, 10), 15);
  hover(bolus);
  press(bolus);
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.first().at(1).toInt(), 1);
  EXPECT_EQ(clicks.first().at(2).toInt(), imported);
  // This differs from glucose, where a click on an imported reading does open the dialog, in its
  // locked form.
  EXPECT_TRUE(calls->isEmpty());  // locked entries open no dialog from a click

  const QPoint bar = pixelOfColour(colour("colorIntakes"), minuteOf(1, 12, 35), 5);
  hover(bar);
  // Hovering has already reported the meal once; clearing the spy leaves only the report made by
  // the press.
  points.clear();
  press(bar);
  EXPECT_EQ(clicks.count(), 1);  // a meal reports a move, not a click
  ASSERT_EQ(points.count(), 1);
  EXPECT_EQ(points.first().at(0).toInt(), 4);
  EXPECT_EQ(points.first().at(1).toInt(), meal);
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->first().dialog, "frmBUEdit");
  EXPECT_EQ(calls->first().id, meal);
}

TEST_F(MouseTest, AfterPrintingTheMouseOnlyForwardsItsMoves) {
  db.glucose("3/3/2004", "08:00", 120);
  drawMarch(7);
  // Found before printing, so the moves and presses below do land on a drawn reading, and their
  // lack of effect comes from the printing.
  const QPoint at = pixelOfColour(colour("colorBGTarget"), minuteOf(3, 8, 0), 120 * yfactor());
  zevaro::printer::Printer vsp;
  vsp.StartDoc();
  chart->PrintGraph(&vsp, 20, 50, 180, 80);
  vsp.EndDoc();
  QSignalSpy moves(chart.get(), &GlucoseChart::MouseMove);
  QSignalSpy points(chart.get(), &GlucoseChart::MouseMoveDataPoint);
  QSignalSpy clicks(chart.get(), &GlucoseChart::ClickDataPoint);
  hover(at);
  press(at);
  press(at, Qt::RightButton);
  // The plain move is still passed on to the host, but there is no lookup of points, no click, no
  // dialog and no menu.
  EXPECT_EQ(moves.count(), 1);
  EXPECT_EQ(points.count(), 0);
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_TRUE(calls->isEmpty());
  EXPECT_FALSE(contextMenu()->isVisible());
}

TEST_F(MouseTest, RightPressOpensTheMenuAndNothingElse) {
  db.glucose("3/3/2004", "08:00", 120);
  drawMarch(7);
  set(chart.get(), "ActionOnRightMouseClick", 2);
  QSignalSpy clicks(chart.get(), &GlucoseChart::ClickDataPoint);
  const QPoint at = pixelOfColour(colour("colorBGTarget"), minuteOf(3, 8, 0), 120 * yfactor());
  // The pointer rests on a reading, the place where a left press would report a click and open a
  // dialog. The right press must do neither.
  hover(at);
  interaction().toolTip()->hide();
  press(at, Qt::RightButton);
  EXPECT_TRUE(contextMenu()->isVisible());
  EXPECT_EQ(clicks.count(), 0);
  EXPECT_TRUE(calls->isEmpty());
  closeMenu();
}

TEST_F(MouseTest, DayHighlightFollowsThePointer) {
  drawMarch(7);
  auto* marquee = interaction().marquee();
  // This is 3780 minutes, or 15:00 on 3 March. The highlight snaps back to the start of that day,
  // 2 * 1440 = 2880, and is one day wide.
  hover(pixel(2 * 1440 + 900, 100));
  ASSERT_TRUE(marquee->isVisible());
  EXPECT_EQ(marquee->left(), 2880);
  EXPECT_EQ(marquee->chartWidth(), 1440);

  set(chart.get(), "ShowMarquee", false);
  // Switching the property off hides the highlight at once, before the pointer moves again.
  EXPECT_FALSE(marquee->isVisible());
  hover(pixel(3 * 1440 + 900, 100));
  EXPECT_FALSE(marquee->isVisible());

  // Two days: no highlight on a move; a press shows it until the next move.
  set(chart.get(), "ShowMarquee", true);
  drawMarch(2);
  hover(pixel(1440 + 300, 100));
  EXPECT_FALSE(marquee->isVisible());
  press(pixel(1440 + 300, 100));
  EXPECT_TRUE(marquee->isVisible());
  EXPECT_EQ(marquee->left(), 1440);
  hover(pixel(1440 + 360, 100));
  EXPECT_FALSE(marquee->isVisible());
}

TEST_F(MouseTest, ShiftDragZoomsToWholeDaysAndZoomBackReturns) {
  drawMarch(10);
  QSignalSpy boxes(chart.get(), &GlucoseChart::BoundingBoxChanged);
  // Columns count from 0 at the first day shown, so after a zoom the same column means another
  // date. Both ends lie 600 minutes into their day, at 10:00, so the result shows that a drag is
  // widened to whole days.
  const auto dragDays = [this](int fromColumn, int toColumn) {
    press(pixel(fromColumn * 1440 + 600, 100), Qt::LeftButton, Qt::ShiftModifier);
    QTest::mouseMove(view(), pixel(toColumn * 1440 + 600, 100));
    release(pixel(toColumn * 1440 + 600, 100), Qt::LeftButton, Qt::ShiftModifier);
  };
  dragDays(1, 4);  // 2 to 5 March
  // Column 1 of a chart that starts on 1 March is 2 March and column 4 is 5 March. The last day is
  // included, so the new period is four days, or 5760 minutes, long.
  EXPECT_EQ(get(chart.get(), "datefrom").toDouble(), PatientDb::date("3/2/2004"));
  EXPECT_EQ(get(chart.get(), "DateUntil").toDouble(), PatientDb::date("3/5/2004"));
  ASSERT_EQ(boxes.count(), 1);
  EXPECT_EQ(boxes.last().at(0).toDouble(), PatientDb::date("3/2/2004"));
  EXPECT_EQ(boxes.last().at(1).toDouble(), PatientDb::date("3/5/2004"));
  EXPECT_FALSE(get(chart.get(), "ShowMarquee").toBool());
  EXPECT_FALSE(interaction().bouncing()->isVisible());
  auto* menu = interaction().contextMenu();
  EXPECT_TRUE(menu->mnu(3)->isVisible());
  EXPECT_TRUE(menu->mnu(4)->isVisible());
  // The caption names the period that the item would return to, not the one shown.
  EXPECT_EQ(menu->mnu(4)->text(), "Vorherige Auswahl (01.03.2004 - 10.03.2004)");
  EXPECT_EQ(chart->gridParams().xextent, 4 * 1440);  // redrawn for the new period

  // The chart now starts on 2 March, so columns 1 and 2 are 3 and 4 March. This puts a second
  // period on top of the first in the history.
  dragDays(1, 2);  // 3 to 4 March
  EXPECT_EQ(get(chart.get(), "datefrom").toDouble(), PatientDb::date("3/3/2004"));
  EXPECT_EQ(get(chart.get(), "DateUntil").toDouble(), PatientDb::date("3/4/2004"));
  EXPECT_EQ(menu->mnu(4)->text(), "Vorherige Auswahl (02.03.2004 - 05.03.2004)");

  // Each zoom back takes the latest period off the history, and the caption moves on to the one
  // below it. Once the last is taken, both items disappear.
  menu->mnu(4)->trigger();
  EXPECT_EQ(get(chart.get(), "datefrom").toDouble(), PatientDb::date("3/2/2004"));
  EXPECT_EQ(get(chart.get(), "DateUntil").toDouble(), PatientDb::date("3/5/2004"));
  EXPECT_EQ(menu->mnu(4)->text(), "Vorherige Auswahl (01.03.2004 - 10.03.2004)");
  EXPECT_EQ(chart->gridParams().xextent, 4 * 1440);  // redrawn before the pointer acts again
  menu->mnu(4)->trigger();
  EXPECT_EQ(get(chart.get(), "datefrom").toDouble(), PatientDb::date("3/1/2004"));
  EXPECT_EQ(get(chart.get(), "DateUntil").toDouble(), PatientDb::date("3/10/2004"));
  EXPECT_FALSE(menu->mnu(3)->isVisible());
  EXPECT_FALSE(menu->mnu(4)->isVisible());
  // Two zooms and two zooms back make four reports.
  ASSERT_EQ(boxes.count(), 4);
  EXPECT_EQ(boxes.last().at(1).toDouble(), PatientDb::date("3/10/2004"));

  // An empty stack: the present period is reported again.
  menu->mnu(4)->trigger();
  EXPECT_EQ(boxes.count(), 5);
  EXPECT_EQ(boxes.last().at(0).toDouble(), PatientDb::date("3/1/2004"));
}

// A zoom and a zoom back write the period's two ends. The host answers the
// notice of the first: what it reads there is the whole period, and the end
// it writes there is the one that stays.
TEST_F(MouseTest, AZoomTheHostAnswersShowsTheWholePeriodAndKeepsTheHostsWrite) {
  // A date that differs from both expected ends, 5 and 10 March, so finding it afterwards proves
  // that the host's write was kept.
  const double hosts = PatientDb::date("3/8/2004");
  const struct {
    const char* what;
    bool back;
    const char* until;
  } zooms[] = {{"a zoom", false, "3/5/2004"}, {"a zoom back", true, "3/10/2004"}};
  for (const auto& zoom : zooms) {
    for (const bool hostWrites : {false, true}) {
      SCOPED_TRACE(std::string(zoom.what) + (hostWrites ? ", the host writes" : ", the host reads"));
      set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
      // Each case starts again from 1 to 10 March, because the host may have left another end
      // behind in the case before.
      drawMarch(10);
      const auto drag = [this] {
        press(pixel(1440 + 600, 100), Qt::LeftButton, Qt::ShiftModifier);
        QTest::mouseMove(view(), pixel(4 * 1440 + 600, 100));
        release(pixel(4 * 1440 + 600, 100), Qt::LeftButton, Qt::ShiftModifier);
      };
      // A zoom back needs an earlier zoom. That one is made before the host is connected, because
      // the host answers only the first DateFrom notice it gets.
      if (zoom.back) drag();
      // Lives for one case only: its connection ends with it, so it cannot answer the writes of
      // the next. Having answered once, it also ignores the zooms back that empty the history at
      // the end of the case.
      HostAtThePeriodsFirstEnd host(chart.get(), hostWrites ? std::optional<double>(hosts) : std::nullopt);
      if (zoom.back) {
        interaction().contextMenu()->mnu(4)->trigger();
      } else {
        drag();
      }
      ASSERT_TRUE(host.read.has_value());
      // When DateFrom is announced, DateUntil must already hold its new value; a host that reads
      // both ends there would otherwise see a mixture of two periods.
      EXPECT_EQ(*host.read, PatientDb::date(zoom.until)) << "the host reads the period whole";
      EXPECT_EQ(get(chart.get(), "DateUntil").toDouble(), hostWrites ? hosts : PatientDb::date(zoom.until))
          << "the host's write is the last";
      // The zooms of the next case start from an empty history.
      while (interaction().contextMenu()->mnu(4)->isVisible()) interaction().contextMenu()->mnu(4)->trigger();
    }
  }
}

TEST_F(MouseTest, ZoomNeedsShiftAloneAndAStartInsideThePlot) {
  drawMarch(10);
  QSignalSpy boxes(chart.get(), &GlucoseChart::BoundingBoxChanged);
  // Control held together with Shift must not start a zoom, although the drag would otherwise
  // cover several days.
  press(pixel(1440 + 600, 100), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  release(pixel(4 * 1440, 100), Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier);
  EXPECT_FALSE(interaction().zooming());
  // Left of the plot (on the value axis).
  press(pixel(-300, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_FALSE(interaction().zooming());
  release(pixel(4 * 1440, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_EQ(boxes.count(), 0);

  // Released right of the plot: the zoom ends on its last day.
  press(pixel(7 * 1440 + 60, 100), Qt::LeftButton, Qt::ShiftModifier);
  // The ten days end at 14400 minutes and the pointer goes to 17280. The drag began at 10140,
  // early on 8 March, so the zoom is cut to 8 to 10 March.
  QTest::mouseMove(view(), pixel(12 * 1440, 100));
  release(pixel(12 * 1440, 100), Qt::LeftButton, Qt::ShiftModifier);
  ASSERT_EQ(boxes.count(), 1);
  EXPECT_EQ(get(chart.get(), "datefrom").toDouble(), PatientDb::date("3/8/2004"));
  EXPECT_EQ(get(chart.get(), "DateUntil").toDouble(), PatientDb::date("3/10/2004"));
}

TEST_F(MouseTest, DraggingShowsTheRectangleAndItsDates) {
  drawMarch(10);
  press(pixel(1440 + 600, 100), Qt::LeftButton, Qt::ShiftModifier);
  auto* rectangle = interaction().bouncing();
  ASSERT_TRUE(rectangle->isVisible());
  // The press was at 2040 minutes, but the rectangle begins at the start of that day.
  EXPECT_EQ(rectangle->left(), 1440);
  QTest::mouseMove(view(), pixel(3 * 1440 + 600, 100));
  // The right edge follows the pointer without snapping to a day, so the width is 3480 minutes.
  // The tolerance of 20 is about one pixel: seven days at 12 minutes a pixel fill some 840 pixels,
  // which gives about 17 minutes each for ten days.
  EXPECT_NEAR(rectangle->chartWidth(), 3 * 1440 + 600 - 1440, 20);
  EXPECT_TRUE(interaction().zoomLabel()->isVisible());
  // The label already names the whole days that a release would choose.
  EXPECT_EQ(interaction().zoomLabel()->text(), "02.03.2004- 04.03.2004");
  release(pixel(3 * 1440 + 600, 100), Qt::LeftButton, Qt::ShiftModifier);
  EXPECT_FALSE(rectangle->isVisible());
}

TEST_F(MouseTest, ClickOnTheToolTipReportsAndEditsThePoint) {
  db.glucose("3/3/2004", "08:00", 120);
  const qint64 id = db.lastId();
  drawMarch(7);
  QSignalSpy clicks(chart.get(), &GlucoseChart::ClickDataPoint);
  hover(pixelOfColour(colour("colorBGTarget"), minuteOf(3, 8, 0), 120 * yfactor()));
  ChartLabel* tip = interaction().toolTip();
  ASSERT_TRUE(tip->isVisible());
  // Sent to the tool tip and not to the chart view, since a visible tip covers the point and
  // receives the press itself. It has to pass the click on for the entry it describes.
  QTest::mousePress(tip, Qt::LeftButton, {}, QPoint(3, 3));
  // The tool tip hides itself on the press, and the same press reports the click and opens the
  // dialog.
  EXPECT_FALSE(tip->isVisible());
  ASSERT_EQ(clicks.count(), 1);
  EXPECT_EQ(clicks.first().at(0).toInt(), 1);  // the pressed button
  EXPECT_EQ(clicks.first().at(1).toInt(), 0);
  EXPECT_EQ(clicks.first().at(2).toInt(), id);
  ASSERT_EQ(calls->size(), 1);
  EXPECT_EQ(calls->first().dialog, "frmBGEdit");
  EXPECT_EQ(calls->first().id, id);
}

}  // namespace
}  // namespace chart_test
