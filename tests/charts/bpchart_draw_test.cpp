// The blood-pressure chart's pipeline and its pressure series on the screen
// and on paper: scale, lines, bars, daily ranges, standard day, histogram.
#include <QSignalSpy>
#include <algorithm>

#include "bpchart_fixture.h"
#include "common/units.h"
#include "database/patient_settings.h"

namespace bpchart_test {
namespace {

using Kind = DrawOp::Kind;
constexpr quint32 kSys = 0x000000FF;
constexpr quint32 kDia = 0x00FF0000;
constexpr quint32 kPulse = 0x0000FF00;
// The shades use the same channel as the series colours at C0 instead of FF, so a join can be told
// from the dots of its series by colour alone.
constexpr quint32 kSysShade = 0x000000C0;
constexpr quint32 kDiaShade = 0x00C00000;
constexpr quint32 kPulseShade = 0x0000C000;

// Draws on the screen first and then prints from the same chart, because both write the top of the
// scale into the same grid parameters.
TEST(BpChartScale, AutomaticAndFixedTopsOnScreenAndPaper) {
  struct Case {
    int systolic;  // 0: no reading
    int diastolic;
    bool automatic;
    // The top used when the automatic scale is off; 0 means that none was set, and the minimum
    // applies.
    short fixed;
    int screen;
    int paper;
  };
  // The automatic tops fit rounding up to a full ten and adding ten: 150 gives 160, 152 gives 170,
  // 190 gives 200. The screen never goes below 90 here and the paper never below 150, which also
  // lifts a fixed 133 to 150 on paper.
  const Case cases[] = {
      // On paper the highest shown reading sets the top (the systolic one here).
      {150, 95, true, 0, 160, 160}, {152, 145, true, 0, 170, 170},   {75, 60, true, 0, 90, 150},
      {0, 0, true, 0, 90, 150},     {150, 95, false, 133, 133, 150}, {150, 95, false, 200, 200, 200},
      {150, 95, false, 0, 90, 150}, {190, 95, true, 0, 200, 200},
  };
  zevaro::common::createLanguageComponent(QStringLiteral("de"));
  for (const Case& c : cases) {
    PatientDb db;
    if (c.systolic) db.pressure("3/2/2004", "08:00", c.systolic, c.diastolic, 70);
    // The chart is given only a path; the password comes from the library state, so it has to
    // match this round's file before anything is drawn.
    zevaro::common::library().sDBPassword = db.password();
    auto chart = newChart();
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/7/2004"));
    set(chart.get(), "bpAutoScale", c.automatic);
    set(chart.get(), "bpScaleMax", c.fixed);
    chart->draw(0);
    // Must be read before PrintGraph, which replaces the value with the top for paper.
    EXPECT_EQ(chart->gridParams().scalemax, c.screen) << c.systolic << " " << c.fixed;
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 50, 180, 80);
    EXPECT_EQ(chart->gridParams().scalemax, c.paper) << c.diastolic << " " << c.fixed;
    // Printing leaves the chart not ready, unlike a drawing on the screen.
    EXPECT_FALSE(chart->chartReady());
  }
}

TEST_F(BpChartTest, WithoutSystoleAndDiastoleTheScreenScaleIs90WithoutTargetArea) {
  // Values this high would push the top far above 90 if hidden series still counted.
  db.pressure("3/2/2004", "08:00", 250, 150, 70);
  set(chart.get(), "ShowSystole", false);
  set(chart.get(), "ShowDiastole", false);
  redraw();
  EXPECT_EQ(chart->gridParams().scalemax, 90);
  EXPECT_FALSE(chart->gridParams().bpShowTargetArea);
  EXPECT_TRUE(chart->chartReady());
}

TEST_F(BpChartTest, LinesJoinReadingsWithPositiveNextValues) {
  // The second reading is written as a raw row without a pulse, so the pulse series has one value
  // and nothing to join it to.
  db.pressure("3/2/2004", "08:00", 130, 85, 70)
      .row("pressure", {{"vdate", PatientDb::date("3/2/2004")},
                        {"vtime", PatientDb::time("20:00")},
                        {"BPSys", 140},
                        {"BPDia", 90}});
  QSignalSpy status(chart.get(), &PressureChart::StatusChanged);
  redraw();
  const double x1 = minuteOf(2, 8, 0), x2 = minuteOf(2, 20, 0);
  // Systolic and diastolic: joined in the darker shade, dots and circles of 5.
  const auto sysJoins = ops(chart->graph(), Kind::Line, kSysShade);
  ASSERT_GE(sysJoins.size(), 1);
  // Recorded positions are in chart units: minutes from the start of the period across, the
  // pressure value upwards.
  EXPECT_EQ(sysJoins[0].x1, x1);
  EXPECT_EQ(sysJoins[0].y1, 130);
  EXPECT_EQ(sysJoins[0].x2, x2);
  EXPECT_EQ(sysJoins[0].y2, 140);
  EXPECT_EQ(ops(chart->graph(), Kind::Line, kDiaShade).size(), 2);  // the last joins itself
  EXPECT_EQ(ops(chart->graph(), Kind::Circle, kSys).size(), 2);
  EXPECT_EQ(ops(chart->graph(), Kind::Point, kDia).size(), 2);
  // The pulse of the first reading has no join (the second has none) but its
  // dot and two circles, each at least a few pixels wide.
  EXPECT_TRUE(ops(chart->graph(), Kind::Line, kPulseShade).isEmpty());
  EXPECT_EQ(ops(chart->graph(), Kind::Point, kPulse).size(), 1);
  const auto pulse = ops(chart->graph(), Kind::Circle, kPulse);
  ASSERT_EQ(pulse.size(), 2);
  // The width of one pixel in chart units. The two pulse circles have sizes 1 and 5, but no less
  // than one and three pixels, so they stay visible when a long period squeezes the minutes
  // together.
  const double pixel = chart->graph().ScaleX(1, zevaro::canvas::kPixels, zevaro::canvas::kUser);
  EXPECT_DOUBLE_EQ(pulse[0].x2, std::max(1.0, pixel));
  EXPECT_DOUBLE_EQ(pulse[1].x2, std::max(5.0, 3 * pixel));
  EXPECT_EQ(chart->daysShown(), 13);
  // The progress text, then the empty text at the end.
  ASSERT_GE(status.size(), 2);
  // The empty text must come last, or the progress message would stay with the host after the
  // drawing is done.
  EXPECT_EQ(status.last().at(0).toString(), QString());
}

TEST_F(BpChartTest, BarsRunFromDiastolicToSystolicWithTicks) {
  db.pressure("3/3/2004", "10:00", 135, 85, 70);
  set(chart.get(), "ChartTypeBP", 2);
  set(chart.get(), "ShowSystole", false);
  set(chart.get(), "ShowDiastole", false);  // not consulted by the bars
  set(chart.get(), "ShowSystole", true);
  redraw();
  const double x = minuteOf(3, 10, 0);
  QList<DrawOp> boxes;
  for (const DrawOp& op : ops(chart->graph(), Kind::FilledBox, 0))
    if (op.x1 > 0) boxes << op;  // not the grid's
  ASSERT_EQ(boxes.size(), 1);
  // The bar is 4 minutes wide and stands within the 20 minutes of its tick, which starts at the
  // reading's own minute.
  EXPECT_EQ(boxes[0].x1, x + 11);
  EXPECT_EQ(boxes[0].x2, x + 15);
  EXPECT_EQ(boxes[0].y1, 85);
  EXPECT_EQ(boxes[0].y2, 135);
  bool tick = false;
  // The grid may draw lines in this colour too, so the tick is searched for by its position: 20
  // minutes long at the systolic value.
  for (const DrawOp& op : ops(chart->graph(), Kind::Line, kSys))
    tick |= op.x1 == x && op.x2 == x + 20 && op.y1 == 135;
  EXPECT_TRUE(tick);
}

// One box per series spans the lowest to the highest value of the day, here 120 to 150 and 80 to
// 95.
TEST_F(BpChartTest, DailyRangesStandBetweenSixAndSixOClock) {
  db.pressure("3/4/2004", "07:00", 120, 80, 70).pressure("3/4/2004", "21:00", 150, 95, 70);
  set(chart.get(), "ChartTypeBP", 3);
  redraw();
  const double x06 = minuteOf(4, 6, 0), x18 = minuteOf(4, 18, 0);
  const auto sys = ops(chart->graph(), Kind::FilledBox, kSys);
  ASSERT_EQ(sys.size(), 1);
  // Six to six is 720 minutes. The diastolic box takes the first 288 of them (40 %) and the
  // systolic one the last 288, from 432 on, which leaves a gap of 144 between them.
  EXPECT_DOUBLE_EQ(sys[0].x1, x06 + 432);
  EXPECT_DOUBLE_EQ(sys[0].x2, x18);
  EXPECT_EQ(sys[0].y1, 120);
  EXPECT_EQ(sys[0].y2, 150);
  const auto dia = ops(chart->graph(), Kind::FilledBox, kDia);
  ASSERT_EQ(dia.size(), 1);
  EXPECT_DOUBLE_EQ(dia[0].x2, x06 + 288);
  EXPECT_EQ(dia[0].y1, 80);
  EXPECT_EQ(dia[0].y2, 95);
  EXPECT_EQ(ops(chart->graph(), Kind::Box, kSys).size(), 1);
}

TEST_F(BpChartTest, StandardDayPlacesReadingsByTimeOfDay) {
  db.pressure("3/2/2004", "08:15", 130, 85, 70).pressure("3/9/2004", "08:15", 0, 80, 70);
  set(chart.get(), "ChartTypeBP", 4);
  set(chart.get(), "ShowDiastole", false);
  redraw();
  // The time axis is a single day, however long the period is.
  EXPECT_EQ(chart->gridParams().xextent, 1440);
  const auto rings = ops(chart->graph(), Kind::Circle, kSys);
  ASSERT_EQ(rings.size(), 1);  // a value of 0 was not measured
  // 08:15 is minute 8 * 60 + 15 = 495; the date of the reading plays no part.
  EXPECT_EQ(rings[0].x1, 495);
  EXPECT_EQ(rings[0].y1, 130);
  EXPECT_EQ(rings[0].drawWidth, 3);
  EXPECT_TRUE(ops(chart->graph(), Kind::Circle, kDia).isEmpty());

  zevaro::printer::Printer vsp;
  print(vsp);
  int dots = 0;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Circle)) dots += op.brushColor == kSys;
  EXPECT_EQ(dots, 1);  // only values above 0 on paper
}

// A pressure entry of 0/0 (a pulse typed alone) measured no pressure: the
// bars, daily ranges, standard day and histogram draw the same with it as
// without it, on the screen and on paper.
TEST_F(BpChartTest, PressureOfZeroIsDrawnNowhere) {
  // Turns the screen drawing and then a printout into one list of texts, so that comparing two
  // lists checks positions, colours, labels and drawing order at once.
  const auto pressureOps = [this] {
    QStringList out;
    for (const DrawOp& op : chart->graph().recorded())
      if (op.color != kPulse && op.color != kPulseShade)
        out << QStringLiteral("%1 %2,%3 %4,%5 %6 %7 %8")
                   .arg(int(op.kind))
                   .arg(op.x1)
                   .arg(op.y1)
                   .arg(op.x2)
                   .arg(op.y2)
                   .arg(op.color)
                   .arg(op.fillColor)
                   .arg(op.text);
    zevaro::printer::Printer vsp;
    print(vsp);
    for (int page = 0; page < vsp.pageCount(); ++page)
      for (const PageOp& op : vsp.pageOps(page))
        out << QStringLiteral("page %1 %2,%3 %4,%5 %6 %7")
                   .arg(int(op.kind))
                   .arg(op.x1)
                   .arg(op.y1)
                   .arg(op.x2)
                   .arg(op.y2)
                   .arg(op.brushColor)
                   .arg(op.text);
    return out;
  };
  // Bars, daily ranges, standard day and histogram; the line charts are not part of this rule.
  for (const int type : {2, 3, 4, 5}) {
    SCOPED_TRACE(type);
    PatientDb measured;
    measured.pressure("3/3/2004", "10:00", 135, 85, 70).pressure("3/5/2004", "18:00", 125, 80, 72);
    zevaro::common::library().sDBPassword = measured.password();
    set(chart.get(), "DatabaseName", measured.path());
    set(chart.get(), "ChartTypeBP", type);
    redraw();
    // The reference is taken from a file that has just the two measured pressures.
    const QStringList without = pressureOps();
    PatientDb withPulseOnly;
    withPulseOnly.pressure("3/3/2004", "10:00", 135, 85, 70)
        .pressure("3/4/2004", "09:00", 0, 0, 75)
        .pressure("3/5/2004", "18:00", 125, 80, 72);
    // Password and path change together, because the chart opens the new file with the password
    // found in the library state.
    zevaro::common::library().sDBPassword = withPulseOnly.password();
    set(chart.get(), "DatabaseName", withPulseOnly.path());
    redraw();
    EXPECT_EQ(pressureOps(), without);
  }
}

TEST_F(BpChartTest, HistogramOfOneReading) {
  db.pressure("3/2/2004", "08:00", 125, 85, 70);
  set(chart.get(), "ChartTypeBP", 5);
  set(chart.get(), "ShowSystole", false);  // ignored by the histogram
  set(chart.get(), "ShowSystole", true);
  redraw();
  EXPECT_EQ(chart->graph().ScaleTop(), 140);
  // The height is negative because values grow upwards: 140 - 160 = -20. The room below zero
  // belongs to the scale as well.
  EXPECT_NEAR(chart->graph().ScaleTop() + chart->graph().ScaleHeight(), -20, 1e-9);
  const auto sys = ops(chart->graph(), Kind::FilledBox, kSys);
  ASSERT_EQ(sys.size(), 1);
  // One unit across is one percent. The systolic side grows to the left from 100, so a share of
  // 100 % ends at 0; the diastolic side grows to the right and ends at 200.
  EXPECT_EQ(sys[0].x1, 100);
  EXPECT_EQ(sys[0].x2, 0);
  // 125 falls into class 12, which starts at 120. Its bar hangs 9 units down to 111 and leaves one
  // unit free before the next class.
  EXPECT_EQ(sys[0].y1, 120);
  EXPECT_EQ(sys[0].y2, 111);
  const auto dia = ops(chart->graph(), Kind::FilledBox, kDia);
  ASSERT_EQ(dia.size(), 1);
  EXPECT_EQ(dia[0].x2, 200);
  EXPECT_EQ(dia[0].y1, 80);
  QStringList texts;
  for (const DrawOp& op : ops(chart->graph(), Kind::Text)) texts << op.text;
  EXPECT_TRUE(texts.contains(QStringLiteral("120")));
  EXPECT_TRUE(texts.contains(QStringLiteral("100%")));
  EXPECT_TRUE(texts.contains(QStringLiteral("Anzahl Messungen")));
}

// More readings in one class than 16 bits count: the class still holds all
// of its readings, so its share stays whole (here 40 000 of 40 001).
TEST_F(BpChartTest, HistogramClassesBeyondSixteenBitsKeepTheirShare) {
  // Makes 40 000 rows with i from 0 to 39 999, 96 a day at quarter-hour steps. i / 96 is an
  // integer division and yields day offsets 0 to 416, which is why the period has to reach beyond
  // a year.
  db.execute(QStringLiteral("INSERT INTO pressure (vdate, vtime, BPSys, BPDia, BPPulse, event, method) "
                            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39999) "
                            "SELECT %1 + i / 96, (i % 96) / 96.0, 125, 85, 70, 0, 0 FROM n")
                 .arg(PatientDb::date("3/2/2004"), 0, 'f', 0));
  db.pressure("3/2/2004", "08:00", 145, 95, 70);
  set(chart.get(), "DateUntil", PatientDb::date("3/2/2006"));
  set(chart.get(), "ChartTypeBP", 5);
  redraw();
  const auto sys = ops(chart->graph(), Kind::FilledBox, kSys);
  // Class 12 holds the generated rows and class 14 the single 145.
  ASSERT_EQ(sys.size(), 2);
  EXPECT_NEAR(sys[0].x1 - sys[0].x2 + sys[1].x1 - sys[1].x2, 100, 1e-6);  // the shares add up to all readings
  for (const auto& bar : sys)
    if (bar.y1 == 120) {
      // The share is about 99.9975 %. A count held at 32 767, with the one other reading, would
      // give 99.9969 %, far outside the tolerance.
      EXPECT_NEAR(bar.x1 - bar.x2, 100.0 * 40000 / 40001, 1e-6);
    }
}

TEST_F(BpChartTest, PrintedHistogramFillsTheBox) {
  // Two readings in one systolic class, one in another: shares of 2/3 and 1/3.
  db.pressure("3/2/2004", "08:00", 125, 85, 70)
      .pressure("3/3/2004", "08:00", 128, 95, 70)
      .pressure("3/4/2004", "08:00", 142, 85, 70);
  set(chart.get(), "ChartTypeBP", 5);
  zevaro::printer::Printer vsp;
  print(vsp);  // a box of 180 x 80 mm at 20, 50 mm
  // The box is given in millimetres, while the page records its positions in the unit that mm2twp
  // returns.
  const double left = zevaro::common::mm2twp(20), top = zevaro::common::mm2twp(50);
  const double width = zevaro::common::mm2twp(180), height = zevaro::common::mm2twp(80);
  QList<PageOp> sys, dia;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Rectangle)) {
    if (op.brushStyle != zevaro::printer::kBrushSolid) continue;
    if (op.brushColor == kSys) sys << op;
    if (op.brushColor == kDia) dia << op;
    // Each solid rectangle, not only the class bars, has to lie inside the box, with one unit of
    // tolerance at the edges.
    for (const double x : {op.x1, op.x2}) EXPECT_TRUE(x >= left - 1 && x <= left + width + 1) << x;
    for (const double y : {op.y1, op.y2}) EXPECT_TRUE(y >= top - 1 && y <= top + height + 1) << y;
  }
  ASSERT_EQ(sys.size(), 2);
  ASSERT_EQ(dia.size(), 2);
  // 1 % of the readings is 1/240 of the box's width; the class bars run left
  // (systolic) and right (diastolic) of the centre.
  const double percent = width / 240;
  // The width is divided into 240 parts, so 120 lie on each side: 100 for a full share and 20 to
  // spare.
  const double centre = left + 120 * percent;
  EXPECT_NEAR(sys[0].x2, centre, 1);
  // Bars are recorded from the highest class down, so index 0 is the single 142 and index 1 the
  // pair 125 and 128. In the same way dia[1] is the pair of 85s, after the 95.
  EXPECT_NEAR(centre - sys[0].x1, 100.0 / 3 * percent, 1);  // class 14
  EXPECT_NEAR(centre - sys[1].x1, 200.0 / 3 * percent, 1);  // class 12
  EXPECT_NEAR(dia[1].x2 - centre, 200.0 / 3 * percent, 1);  // class 8
  QStringList texts;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Text)) texts << op.text;
  for (const char* t :
       {"140", "010", "100%", "Anzahl Messungen", "Systolisch", "Diastolisch", "Blutdruck (mmHg)"})
    EXPECT_TRUE(texts.contains(QString::fromUtf8(t))) << t;
}

TEST_F(BpChartTest, HistogramWithoutReadingsShowsTenClasses) {
  set(chart.get(), "ChartTypeBP", 5);
  redraw();
  // A highest class of 12 gave 140 above, two classes more than its start; the ten classes of an
  // empty chart give 120 by the same step.
  EXPECT_EQ(chart->graph().ScaleTop(), 120);
  EXPECT_TRUE(ops(chart->graph(), Kind::FilledBox, kSys).isEmpty());
}

TEST_F(BpChartTest, WithoutPressureThereIsNoGrid) {
  db.pressure("3/2/2004", "08:00", 125, 85, 70);
  set(chart.get(), "ShowPressure", false);
  redraw();
  // The grid brings the axis labels, so a drawing without any text stands for a missing grid.
  EXPECT_TRUE(ops(chart->graph(), Kind::Text).isEmpty());
  set(chart.get(), "ShowPressure", true);
  set(chart.get(), "DatabaseName", QString());
  redraw();
  EXPECT_TRUE(ops(chart->graph(), Kind::Text).isEmpty());
  // Without a database there is nothing to draw, yet the chart still reports that it has finished.
  EXPECT_TRUE(chart->chartReady());
}

TEST_F(BpChartTest, PrintedLinesWithPairStrokes) {
  db.pressure("3/2/2004", "08:00", 130, 85, 70).pressure("3/3/2004", "08:00", 140, 90, 72);
  set(chart.get(), "ChartTypeBP", 1);
  zevaro::printer::Printer vsp;
  print(vsp);
  int dots = 0;
  // Size 30 picks out the dots of the readings from other circles on the page.
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Circle)) dots += op.x2 == 30;
  EXPECT_EQ(dots, 6);  // three series of two readings
  int strokes = 0;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Line))
    strokes += op.x1 == op.x2 && op.penColor == 0 && op.y1 != op.y2 && op.penWidth == 1;
  EXPECT_GE(strokes, 2);
  set(chart.get(), "ShowDiastole", false);
  zevaro::printer::Printer single;
  print(single);
  int withoutPairs = 0;
  // Counts dots, not strokes: with the diastolic series off, the systolic and pulse series leave 2
  // * 2 = 4.
  for (const PageOp& op : pageOps(single, PageOp::Kind::Circle)) withoutPairs += op.x2 == 30;
  EXPECT_EQ(withoutPairs, 4);
}

TEST_F(BpChartTest, OffScreenDrawingLeavesTheScreenAndSavesABitmap) {
  db.pressure("3/2/2004", "08:00", 130, 85, 70);
  redraw();
  const int onScreen = chart->graph().recorded().size();
  ASSERT_GT(onScreen, 0);
  redraw(1);
  // The off-screen drawing goes to the printout canvas and leaves nothing recorded on the screen's
  // one, which held the earlier drawing.
  EXPECT_TRUE(chart->graph().recorded().isEmpty());
  EXPECT_FALSE(ops(chart->printout(), Kind::Circle, kSys).isEmpty());
  EXPECT_EQ(get(chart.get(), "BackColorGraph").toUInt(), 0x00C0C0C0u);
  EXPECT_EQ(chart->Picture().size(), chart->printout().image().size());
}

}  // namespace
}  // namespace bpchart_test

namespace bpchart_test {
namespace {

// Bolus has the same value as kPulse and meals the same as kDia. A search by colour alone is
// therefore clear only where the pressure series draw no filled boxes of their own.
constexpr quint32 kBolus = 0x0000FF00;
constexpr quint32 kBasal = 0x00FFFFFF;
constexpr quint32 kMeal = 0x00FF0000;
constexpr quint32 kSeparator = 15000804;

TEST_F(BpChartTest, InsulinAndMealBarsStandAtTheirMinutes) {
  db.insulin("3/2/2004", "08:00", 4, 6).insulin("3/2/2004", "08:04", 1, 0).meal("3/3/2004", "12:00", 2.9);
  set(chart.get(), "ShowInsulin1", true);
  set(chart.get(), "ShowInsulin2", true);
  set(chart.get(), "ShowIntakes", true);
  set(chart.get(), "ShowPressure", false);
  redraw();
  // Two entries 4 minutes apart make one bar at the later one's minute.
  const double x = minuteOf(2, 8, 4);
  const auto basal = ops(chart->graph(), Kind::FilledBox, kBasal);
  ASSERT_EQ(basal.size(), 1);
  EXPECT_EQ(basal[0].x1, x + 5);
  // Each insulin unit is 5 high: 6 basal units reach 30, and the merged 4 + 1 bolus units stand on
  // top of them from 30 to 55.
  EXPECT_EQ(basal[0].y2, 30);
  const auto bolus = ops(chart->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(bolus.size(), 1);
  EXPECT_EQ(bolus[0].y1, 30);
  EXPECT_EQ(bolus[0].y2, 55);
  const auto meal = ops(chart->graph(), Kind::FilledBox, kMeal);
  ASSERT_EQ(meal.size(), 1);
  // A meal bar starts at its own minute, without the 5 minutes by which insulin bars are moved to
  // the right.
  EXPECT_EQ(meal[0].x1, minuteOf(3, 12, 0));
  // 2.9 bread units at 5 each; the fraction counts for the height, but only the 2 whole units get
  // a line.
  EXPECT_NEAR(meal[0].y2, 14.5, 1e-6);
  // 11 insulin units and 2 whole bread units get their separators.
  EXPECT_EQ(ops(chart->graph(), Kind::Line, kSeparator).size(), 13);
}

TEST_F(BpChartTest, FlippedInsulinHangsFromTheScaleTopOnPaperToo) {
  db.pressure("3/2/2004", "07:00", 130, 85, 70).insulin("3/2/2004", "08:00", 2, 0);
  set(chart.get(), "ShowInsulin1", true);
  set(chart.get(), "FlipInsulin", true);
  redraw();
  const auto bolus = ops(chart->graph(), Kind::FilledBox, kBolus);
  ASSERT_EQ(bolus.size(), 1);
  EXPECT_EQ(bolus[0].y1, chart->gridParams().scalemax);
  // 2 units at 5 each hang 10 below the top. The top differs between screen and paper, so this is
  // read before printing.
  EXPECT_EQ(bolus[0].y2, chart->gridParams().scalemax - 10);
  zevaro::printer::Printer vsp;
  print(vsp);
  int bars = 0;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Rectangle)) bars += op.brushColor == kBolus;
  EXPECT_EQ(bars, 1);
}

TEST_F(BpChartTest, PrintedHangingInsulinStaysInsideItsBox) {
  // 40 + 40 units at 5 each would need 400, far more than the paper's scale for a reading of 130,
  // so the bars have to be cut at the box.
  db.pressure("3/2/2004", "07:00", 130, 85, 70).insulin("3/2/2004", "08:00", 40, 40);
  set(chart.get(), "ShowInsulin1", true);
  set(chart.get(), "ShowInsulin2", true);
  set(chart.get(), "FlipInsulin", true);
  zevaro::printer::Printer vsp;
  print(vsp);  // the box runs from 50 to 130 mm
  const double top = zevaro::common::mm2twp(50), bottom = zevaro::common::mm2twp(130);
  int bars = 0;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Rectangle)) {
    if (op.brushColor != kBolus && op.brushColor != kBasal) continue;
    ++bars;
    for (const double y : {op.y1, op.y2}) {
      EXPECT_GE(y, top - 1);
      EXPECT_LE(y, bottom + 1);
    }
  }
  // Cutting must not drop a bar: both are still recorded.
  EXPECT_EQ(bars, 2);
  // On the screen the hanging bar ends at the value axis as well.
  redraw();
  // A hanging bar has its lower end in y2, so the smaller of the two ends is compared and the
  // direction does not matter.
  for (const DrawOp& op : ops(chart->graph(), Kind::FilledBox, kBolus)) EXPECT_GE(std::min(op.y1, op.y2), 0);
}

TEST_F(BpChartTest, OverlaysFollowTheChartType) {
  db.pressure("3/5/2004", "07:00", 130, 85, 70)
      .insulin("3/5/2004", "08:00", 4, 0)
      .meal("3/5/2004", "12:00", 2);
  set(chart.get(), "ShowInsulin1", true);
  set(chart.get(), "ShowIntakes", true);
  struct Case {
    int type;
    double insulinX;  // -1: none
    double mealX;
  } cases[] = {{0, minuteOf(5, 8, 0) + 5, minuteOf(5, 12, 0)},
               {4, 8 * 60 + 5, 12 * 60},  // the standard day: by time of day
               {5, -1, -1}};              // the histogram: none
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    set(chart.get(), "ChartTypeBP", c.type);
    redraw();
    const auto insulin = ops(chart->graph(), Kind::FilledBox, kBolus);
    const auto meal = ops(chart->graph(), Kind::FilledBox, kMeal);
    zevaro::printer::Printer vsp;
    print(vsp);
    int printedBars = 0;
    for (const PageOp& op : pageOps(vsp, PageOp::Kind::Rectangle))
      printedBars += op.brushColor == kBolus || op.brushColor == kMeal;
    // In the histogram these colours can belong to the pressure bars, so finding some proves
    // nothing. Only an equal count with the overlays switched off shows that they added none.
    if (c.insulinX < 0) {
      // The histogram's own bars only: the same drawing with the overlays off.
      const qsizetype screenBars = insulin.size() + meal.size();
      set(chart.get(), "ShowInsulin1", false);
      set(chart.get(), "ShowIntakes", false);
      redraw();
      EXPECT_EQ(ops(chart->graph(), Kind::FilledBox, kBolus).size() +
                    ops(chart->graph(), Kind::FilledBox, kMeal).size(),
                screenBars);
      zevaro::printer::Printer bare;
      print(bare);
      EXPECT_EQ(pageOps(bare, PageOp::Kind::Rectangle).size(), pageOps(vsp, PageOp::Kind::Rectangle).size());
      continue;
    }
    ASSERT_EQ(insulin.size(), 1);
    EXPECT_EQ(insulin[0].x1, c.insulinX);
    ASSERT_EQ(meal.size(), 1);
    EXPECT_EQ(meal[0].x1, c.mealX);
    // One insulin bar and one meal bar, counted together.
    EXPECT_EQ(printedBars, 2);
  }
}

TEST_F(BpChartTest, StatisticsOfAFailedReadShowNoEarlierFigures) {
  db.glucose("3/2/2004", "08:00", 60).glucose("3/3/2004", "12:00", 120).glucose("3/4/2004", "23:59:30", 200);
  // No limits are written to the file here; they are put into the shared settings and set back to
  // 0 at the end, so later tests do not inherit them.
  zevaro::database::udtPatientSettings().BGHypo = 70;
  zevaro::database::udtPatientSettings().BGHyper = 180;
  chart->GetStats();
  // The mean is 126.67 and the squared deviations add up to 9866.67; divided by n - 1 = 2, the
  // root is 70.238.
  EXPECT_NEAR(get(chart.get(), "sd").toDouble(), 70.238, 1e-3);
  EXPECT_EQ(get(chart.get(), "nBGHypo").toInt(), 1);
  EXPECT_EQ(get(chart.get(), "nBGHyper").toInt(), 1);  // stored at 23:59:30
  EXPECT_EQ(get(chart.get(), "nBGTarget").toInt(), 1);
  set(chart.get(), "DatabaseName", db.path() + QStringLiteral(".missing"));
  chart->GetStats();
  // After a read that fails, the figures must become empty, or the host would show those of the
  // earlier file as if they belonged to this one.
  EXPECT_TRUE(get(chart.get(), "sd").isNull());
  EXPECT_FALSE(get(chart.get(), "nBGHypo").isValid());
  EXPECT_FALSE(get(chart.get(), "nBGTarget").isValid());
  zevaro::database::udtPatientSettings().BGHypo = 0;
  zevaro::database::udtPatientSettings().BGHyper = 0;
}

// The counts take the limits of the chart's own file: the shared settings
// filled from another patient's file (another password, the same entry ids)
// do not count, the limits a host writes over its own file's settings do.
TEST_F(BpChartTest, StatisticsCountAgainstTheLimitsOfTheChartsOwnFile) {
  db.glucose("3/2/2004", "08:00", 60).glucose("3/3/2004", "12:00", 120).glucose("3/4/2004", "12:00", 200);
  db.row("patdat_setup", {{"pat_id", 1}, {"BGHypo", 70}, {"BGHyper", 180}});
  PatientDb other(QStringLiteral("other-pw"));
  other.glucose("3/2/2004", "08:00", 60);
  other.row("patdat_setup", {{"pat_id", 1}, {"BGHypo", 130}, {"BGHyper", 150}});
  zevaro::database::PatientSettings& shared = zevaro::database::udtPatientSettings();
  // Recalculates and returns the counts below, within and above the limits, in that order.
  const auto counts = [&] {
    chart->GetStats();
    return std::vector<int>{get(chart.get(), "nBGHypo").toInt(), get(chart.get(), "nBGTarget").toInt(),
                            get(chart.get(), "nBGHyper").toInt()};
  };

  zevaro::common::library().sDBPassword = other.password();
  // Now the shared settings hold 130 and 150. Counting against them would give 2, 0, 1, so the 1,
  // 1, 1 expected next can only come from the file's own 70 and 180.
  ASSERT_TRUE(zevaro::database::db_GetSettings(other.path(), 0, shared));  // as another control does
  zevaro::common::library().sDBPassword = db.password();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1}));
  EXPECT_EQ(shared.BGHypo, 130) << "the chart leaves the shared settings alone";

  ASSERT_TRUE(zevaro::database::db_GetSettings(db.path(), 0, shared));
  shared.BGHypo = 130;  // as the protocol's bgHypo writes it
  // With the lower limit at 130, both 60 and 120 count as low and nothing is left in range; 200 is
  // still above the file's 180.
  EXPECT_EQ(counts(), (std::vector<int>{2, 0, 1}));
  // Clears the process-wide settings, which would otherwise carry these limits into the next test.
  shared = {};
}

}  // namespace
}  // namespace bpchart_test
