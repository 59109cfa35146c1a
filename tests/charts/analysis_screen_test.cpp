// The glucose analysis chart on the screen: pipeline, scale, the time-of-day
// analysis and the hourly analyses against hand counts of small fixtures.
#include <QTimer>

#include "analysis_fixture.h"
#include "charts/framework/chart_line.h"
#include "drawing/text_routines.h"
#include "platform/canvas/ole_color.h"
#include "report/report_control.h"

namespace analysis_test {
namespace {

// The expected tops fit rounding up to a ten and then adding ten: 187 goes to 190 and on to 200,
// 201 to 210 and on to 220, while 40 and 190 are tens already and only gain the ten.
TEST_F(AnalysisTest, AutomaticScaleRoundsUpFromTheHighestReadingAndKeepsTheLastOneWithoutReadings) {
  set(chart.get(), "bgAutoScale", true);
  struct Case {
    int highest;
    qint32 scale;
  };
  for (const Case& c : {Case{187, 200}, Case{40, 50}, Case{201, 220}, Case{190, 200}}) {
    // A new database for each case, so the highest reading is that case's single one and nothing
    // from the case before can raise the scale.
    PatientDb one;
    one.glucose("3/2/2004", "08:00", c.highest);
    set(chart.get(), "DatabaseName", one.path());
    redraw();
    EXPECT_EQ(chart->scaleTop(), c.scale) << c.highest;
    EXPECT_EQ(chart->gridParams().scalemax, c.scale);
  }
  // A period without readings keeps the last scale.
  set(chart.get(), "DatabaseName", db.path());
  redraw();
  // 200 is what the last case above left behind, so reordering the cases changes this expectation.
  // The fixture's own database holds no reading in this test.
  EXPECT_EQ(chart->scaleTop(), 200);
  EXPECT_TRUE(chart->chartReady());
}

// Screen and paper differ here: a fixed top of 0 ends the screen drawing with the chart not ready,
// while PrintGraph falls back to 300.
TEST_F(AnalysisTest, AFixedScaleOfZeroStopsTheDrawingButClosesTheDatabaseAndEmptiesTheStatus) {
  db.glucose("3/2/2004", "08:00", 120);
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 0);
  QStringList statuses;
  // Connected before the redraw, because the progress text is sent at its start; the empty text
  // checked above is what remains at the end.
  QObject::connect(chart.get(), &AnalyzingChart::StatusChanged, [&](const QString& s) { statuses << s; });
  redraw();
  EXPECT_FALSE(chart->chartReady());
  EXPECT_EQ(chart->gridParams().scalemax, 0);
  // The database does hold a reading in the period, so the missing dot comes from the scale and
  // not from missing data.
  EXPECT_TRUE(ops(chart->graph(), DrawOp::Kind::Circle).isEmpty());
  EXPECT_EQ(chart->statusText(), QString());
  ASSERT_FALSE(statuses.isEmpty());
  EXPECT_EQ(statuses.first(), "Auswertung wird erstellt ...");
}

// A period from day 0 to today counts more days than 16 bits hold: nDays
// stays at the highest count instead of wrapping below 0.
TEST_F(AnalysisTest, DaysOfAVeryLongPeriodStayPositive) {
  // Day 0 of automation dates is 30 December 1899, which makes the period over 46,000 days long.
  // Kept in signed 16 bits without a cap, the count would come out near -19,000.
  db.glucose("3/2/2004", "07:30", 45);
  set(chart.get(), "datefrom", 0.0);
  set(chart.get(), "DateUntil", PatientDb::date("12/31/2026"));
  redraw();
  EXPECT_EQ(get(chart.get(), "nDays").toInt(), 32767);
}

TEST_F(AnalysisTest, ReadingsByTimeOfDayDrawOneDotPerReadingInItsClassColourAtItsMinute) {
  db.glucose("3/2/2004", "07:30", 45).glucose("3/2/2004", "08:10", 120).glucose("3/3/2004", "13:00", 200);
  set(chart.get(), "Show24hMode", true);
  set(chart.get(), "bgAutoScale", true);
  set(chart.get(), "ConnectBG", true);
  redraw();
  ASSERT_TRUE(chart->chartReady());
  // Counts the days of the chart's period, not the two days that have readings.
  EXPECT_EQ(get(chart.get(), "nDays").toInt(), 14);
  const double yf = chart->gridParams().yfactor;
  // The plot is 200 units high whatever the scale, so a reading is multiplied by 200 / top. The
  // highest reading of 200 gives a top of 210.
  EXPECT_FLOAT_EQ(yf, 200.0f / 210);  // 200 + 10
  const auto dots = ops(chart->graph(), DrawOp::Kind::Circle);
  ASSERT_EQ(dots.size(), 3);
  // A dot's x is its minute of the day on the 00:00 axis: 07:30 is 7 * 60 + 30 = 450. The colours
  // follow the limits of 50 and 170, so 45 is low, 120 in the target and 200 high.
  EXPECT_DOUBLE_EQ(dots[0].x1, 450);
  EXPECT_EQ(dots[0].color, kHypo);
  EXPECT_DOUBLE_EQ(dots[1].x1, 490);
  EXPECT_EQ(dots[1].color, kTarget);
  EXPECT_DOUBLE_EQ(dots[2].x1, 780);
  EXPECT_EQ(dots[2].color, kHyper);
  // Dots sit on whole units: 45 * 200 / 210 is 42.86, drawn at 43. The limit lines below are
  // compared without rounding.
  EXPECT_DOUBLE_EQ(dots[0].y1, std::nearbyint(45 * yf));
  // Same-day readings are joined; the next day's reading is not on the 00:00 axis.
  const auto joins =
      ops(chart->graph(), DrawOp::Kind::Line, zevaro::canvas::translateColor(chart->graph().ForeColor()));
  int joined = 0;
  for (const DrawOp& op : joins)
    if (op.x1 == 450 && op.x2 == 490) ++joined;
  EXPECT_EQ(joined, 1);
  for (const DrawOp& op : joins) EXPECT_FALSE(op.x1 == 490 && op.x2 == 780);
  // The limit lines stand at the limits on this scale.
  EXPECT_TRUE(chart->lineHypo().isVisibleTo(chart.get()));
  EXPECT_DOUBLE_EQ(chart->lineHypo().y1(), 50 * yf);
  EXPECT_DOUBLE_EQ(chart->lineHyper().y1(), 170 * yf);
}

// The noon axis begins at 12:00, so afternoon times lose 720 minutes and morning times gain 720.
// 20:00 lands on 480 and 08:00 of the next day on 1200, which keeps one night in one piece and
// lets the two readings be joined although their dates differ.
TEST_F(AnalysisTest, TheNoonAxisPutsTheMorningBehindTheAfternoonAndJoinsAcrossTheNight) {
  db.glucose("3/2/2004", "20:00", 120).glucose("3/3/2004", "08:00", 130);
  set(chart.get(), "Show24hMode", false);
  set(chart.get(), "ConnectBG", true);
  redraw();
  const auto dots = ops(chart->graph(), DrawOp::Kind::Circle);
  ASSERT_EQ(dots.size(), 2);
  EXPECT_DOUBLE_EQ(dots[0].x1, 20 * 60 - 720);
  EXPECT_DOUBLE_EQ(dots[1].x1, 8 * 60 + 720);
  bool joined = false;
  for (const DrawOp& op :
       ops(chart->graph(), DrawOp::Kind::Line, zevaro::canvas::translateColor(chart->graph().ForeColor())))
    joined |= op.x1 == 480 && op.x2 == 1200;
  EXPECT_TRUE(joined);
}

// Hours are pooled over the days of the period: the 100 of 2 March and the 160 of 3 March form one
// bar for hour 7.
TEST_F(AnalysisTest, HourlyBarsSpanTheHoursLowestToHighestReadingInTheShadeOfTheAverage) {
  db.glucose("3/2/2004", "07:10", 100).glucose("3/3/2004", "07:40", 160).glucose("3/4/2004", "09:05", 190);
  set(chart.get(), "Show24hMode", true);
  set(chart.get(), "ShowBars", true);
  set(chart.get(), "ShowDots", false);
  set(chart.get(), "ShowGlucoseAVGLine", true);
  redraw();
  const double yf = chart->gridParams().yfactor;
  const auto bars = ops(chart->graph(), DrawOp::Kind::Box, 0x00FF0000);
  // Hour 9 has a single reading, so its lowest and highest are the same value, and it still gets a
  // bar.
  ASSERT_EQ(bars.size(), 2);
  EXPECT_DOUBLE_EQ(bars[0].x1, 420);
  EXPECT_DOUBLE_EQ(bars[0].x2, 480);
  EXPECT_DOUBLE_EQ(bars[0].y1, 100 * yf);
  EXPECT_DOUBLE_EQ(bars[0].y2, 160 * yf);
  EXPECT_EQ(bars[0].fillColor, quint32(zevaro::drawing::ShadeColor(kTarget)));  // average 130
  EXPECT_EQ(bars[1].fillColor, quint32(zevaro::drawing::ShadeColor(kHyper)));
  // Hours 7 and 9 are joined by the average line; nothing closes the 00:00 axis.
  const auto average = ops(chart->graph(), DrawOp::Kind::Line, 0x00FF0000);
  // The line runs between the middles of the hours, 7 * 60 + 30 and 9 * 60 + 30, and passes over
  // the empty hour 8. With only two hours filled, one segment is all there can be.
  ASSERT_EQ(average.size(), 1);
  EXPECT_DOUBLE_EQ(average[0].x1, 450);
  EXPECT_DOUBLE_EQ(average[0].x2, 570);
  EXPECT_TRUE(ops(chart->graph(), DrawOp::Kind::Circle).isEmpty());
}

// One file holds one patient: whatever patient number the chart is given or
// a writer stored, the chart shows every entry of its file.
TEST_F(AnalysisTest, TheChartShowsEveryEntryOfItsFileAndAPatientThatIsNoNumberRunsNoLookup) {
  // Rows are written field by field here because the two entries need different patient numbers.
  db.row("glucose", {{"pat_id", 1},
                     {"vdate", PatientDb::date("3/2/2004")},
                     {"vtime", PatientDb::time("08:00")},
                     {"value", 120},
                     {"bloodtype", 0}});
  db.row("glucose", {{"pat_id", 2},
                     {"vdate", PatientDb::date("3/2/2004")},
                     {"vtime", PatientDb::time("09:00")},
                     {"value", 130},
                     {"bloodtype", 0}});
  set(chart.get(), "Show24hMode", true);
  struct Case {
    QVariant patient;
    QList<double> minutes;
  };
  // A number is accepted as a number or as text, and whichever it is, both entries appear, at 8 *
  // 60 and 9 * 60 minutes. "2x" is not read as 2: it yields no dots at all.
  const Case cases[] = {
      {0, {480, 540}}, {QStringLiteral("2"), {480, 540}}, {1, {480, 540}}, {QStringLiteral("2x"), {}}};
  for (const Case& c : cases) {
    set(chart.get(), "PatientID", c.patient);
    redraw();
    QList<double> minutes;
    for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Circle)) minutes << op.x1;
    EXPECT_EQ(minutes, c.minutes) << c.patient.toString().toStdString();
  }
}

TEST_F(AnalysisTest, HourlySharesOfAllReadingsRoundHalvesToEven) {
  // Hour 1: 1 of 8, hour 2: 3 of 8, hour 3: 4 of 8 readings.
  db.glucose("3/2/2004", "01:00", 120);
  for (int i = 0; i < 3; ++i)
    db.glucose("3/2/2004", QStringLiteral("02:%1").arg(i * 10, 2, 10, QChar('0')), 120);
  for (int i = 0; i < 4; ++i)
    db.glucose("3/2/2004", QStringLiteral("03:%1").arg(i * 10, 2, 10, QChar('0')), 40);
  set(chart.get(), "graphtype", 2);
  redraw();
  EXPECT_EQ(chart->hourlyStats().nTotal, 8);
  // 1 of 8 is 12.5 and 3 of 8 is 37.5. Rounding halves up would give 13 and 38, cutting them off
  // 12 and 37; only rounding to the even neighbour gives 12 and 38.
  EXPECT_EQ(chart->hourlyStats().pHourShare[1], 12);
  EXPECT_EQ(chart->hourlyStats().pHourShare[2], 38);
  EXPECT_EQ(chart->hourlyStats().pHourShare[3], 50);
  // Only hour 3 holds readings below the limit, so it is the single hour with a bar in the hypo
  // colour. The bar starts 15 minutes into the hour and its height is the percentage itself.
  const auto bars = filledBoxes(kHypo);
  ASSERT_EQ(bars.size(), 1);
  EXPECT_DOUBLE_EQ(bars[0].x1, 3 * 60 + 15);
  EXPECT_DOUBLE_EQ(bars[0].y2, 50);
}

TEST_F(AnalysisTest, HypoShareOfAnHourIsItsReadingsBelowTheLimitAmongAllItsReadings) {
  // Hour 7: 8 readings, 2 below the hypo limit of 50; a reading of 50 is no hypo.
  const int values[] = {40, 45, 50, 100, 120, 130, 150, 160};
  for (int i = 0; i < 8; ++i)
    db.glucose("3/2/2004", QStringLiteral("07:%1").arg(i * 5, 2, 10, QChar('0')), values[i]);
  set(chart.get(), "graphtype", 4);
  redraw();
  const auto bars = filledBoxes(kHypo);
  // The 40 and the 45 count, the 50 does not: 2 of 8 is 25 percent. Had the limit itself counted,
  // the bar would stand at 37.5.
  ASSERT_EQ(bars.size(), 1);
  EXPECT_DOUBLE_EQ(bars[0].x1, 7 * 60 + 15);
  EXPECT_DOUBLE_EQ(bars[0].x2, 7 * 60 + 45);
  EXPECT_DOUBLE_EQ(bars[0].y2, 25);
  // The axis carries percentages in this analysis, so its top is 100 and the glucose limit line,
  // which would have no meaning on it, is hidden.
  EXPECT_EQ(chart->scaleTop(), 100);
  EXPECT_FALSE(chart->lineHypo().isVisibleTo(chart.get()));
}

TEST_F(AnalysisTest, TheValueConditionCountsAlikeInTheSharesAndTheirWholeSoNoShareExceedsTheWhole) {
  // Hour 8: 40, 45, 100, 200; the condition keeps 45, 100 and 200.
  for (const auto& [time, value] : {std::pair{"08:00", 40}, {"08:10", 45}, {"08:20", 100}, {"08:30", 200}})
    db.glucose("3/2/2004", time, value);
  set(chart.get(), "Criteria", ">=45");
  struct Case {
    int graphtype;
    quint32 color;
    double share;
  };
  // Each share is one reading of the three kept. If the whole ignored the condition, the bars
  // would stand at 25; if only the hypo count ignored it, at 2 of 3.
  for (const Case& c : {Case{4, kHypo, 100.0 / 3}, Case{5, kHyper, 100.0 / 3}, Case{9, kHypo, 100.0 / 3}}) {
    set(chart.get(), "graphtype", c.graphtype);
    redraw();
    const auto bars = filledBoxes(c.color);
    ASSERT_EQ(bars.size(), 1) << c.graphtype;
    // The bar takes the unrounded share, hence the tight tolerance; the whole percentages of
    // pHourShare are a separate figure.
    EXPECT_NEAR(bars[0].y2, c.share, 1e-9) << c.graphtype;
  }
  set(chart.get(), "graphtype", 3);
  redraw();
  const auto hypo = filledBoxes(kHypo);
  ASSERT_EQ(hypo.size(), 1);
  EXPECT_NEAR(hypo[0].y2, 100.0 / 3, 1e-9);
}

TEST_F(AnalysisTest, HypoAndHyperSharesStandSideBySideAndBothSwitchesOffDrawNothing) {
  db.glucose("3/2/2004", "10:00", 40).glucose("3/2/2004", "10:10", 200);
  set(chart.get(), "graphtype", 9);
  redraw();
  const auto hypo = filledBoxes(kHypo);
  const auto hyper = filledBoxes(kHyper);
  ASSERT_EQ(hypo.size(), 1);
  ASSERT_EQ(hyper.size(), 1);
  // The two bars split the hour at its half, 600 to 630 and from 630 on, without the 15-minute
  // margin of the single-series bars. Each holds 1 of 2 readings, so 50.
  EXPECT_DOUBLE_EQ(hypo[0].x1, 600);
  EXPECT_DOUBLE_EQ(hypo[0].x2, 630);
  EXPECT_DOUBLE_EQ(hyper[0].x1, 630);
  EXPECT_DOUBLE_EQ(hyper[0].y2, 50);
  set(chart.get(), "ShowGlucoseHypoLine", false);
  set(chart.get(), "ShowGlucoseHyperLine", false);
  // The screen takes both switches off literally. A print in the same state draws both series and
  // turns both switches on.
  redraw();
  EXPECT_TRUE(ops(chart->graph(), DrawOp::Kind::FilledBox).isEmpty());
}

TEST_F(AnalysisTest, HourlyHighLowAndAverageBoxesAndNoAverageLineAcrossAnEmptyHour) {
  db.glucose("3/2/2004", "07:10", 100).glucose("3/2/2004", "07:50", 140).glucose("3/2/2004", "09:00", 180);
  set(chart.get(), "graphtype", 1);
  set(chart.get(), "bgAutoScale", true);
  redraw();
  const auto boxes = ops(chart->graph(), DrawOp::Kind::Box);
  QList<DrawOp> hours;
  for (const DrawOp& op : boxes)
    if (op.fillColor == 0x00FF0000) hours << op;
  // Filtering by fill leaves one box for each hour with readings, 7 and 9; hour 8 gets none.
  ASSERT_EQ(hours.size(), 2);
  EXPECT_DOUBLE_EQ(hours[0].x1, 7 * 60 + 15);
  // The 0 here is the colour black, not a wildcard; -1 stands for any colour. The average line
  // would show as a black line of width 2, and with hour 8 empty there must be none, unlike in the
  // bars of the time-of-day analysis.
  for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Line, 0)) EXPECT_NE(op.drawWidth, 2);
}

TEST_F(AnalysisTest, AnOffScreenDrawingLeavesTheScreenBlankAndSavePicSaysWhetherTheFileWasWritten) {
  db.glucose("3/2/2004", "08:00", 120);
  // Argument 1 sends the drawing to the printout picture; the plain redraw goes to the screen
  // picture.
  redraw(1);
  EXPECT_FALSE(ops(chart->printout(), DrawOp::Kind::Circle).isEmpty());
  EXPECT_TRUE(ops(chart->graph(), DrawOp::Kind::Circle).isEmpty());
  EXPECT_EQ(get(chart.get(), "BackColorGraph").toUInt(), 0x00C0C0C0u);
  const QString file = db.path() + QStringLiteral(".bmp");
  EXPECT_TRUE(chart->SavePic(file));
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_FALSE(chart->SavePic(QStringLiteral("/no/such/folder/chart.bmp")));
}

TEST_F(AnalysisTest, ThePasswordIsNeverHandedBackAndTheReportFindsTheChartByItsIds) {
  EXPECT_EQ(get(chart.get(), "DBPW").toString(), QString());
  const auto* table = chart->dispatchTable();
  ASSERT_TRUE(table);
  // The report addresses the chart by these numbers, so renumbering a member breaks it even if the
  // name stays. -512 is the standard automation id of a font property.
  const std::pair<qint32, const char*> ids[] = {{0x6803001F, "DatabaseName"}, {0x6803002B, "bgUnit"},
                                                {0x6803004D, "bgHyper"},      {0x6803004E, "bgHypo"},
                                                {0x6803004A, "bgTargetmin"},  {0x68030049, "bgTargetmax"},
                                                {0x68030028, "nBGHypo"},      {0x68030027, "nBGHyper"},
                                                {0x6003005F, "PrintGraph"},   {-512, "Font"}};
  // An id missing from the table becomes an empty name, so the check fails and says which member
  // it was.
  for (const auto& [id, name] : ids) EXPECT_EQ(table->memberName(id).value_or(QString()), name) << name;
}

TEST_F(AnalysisTest, AScreenDrawingAskedForWhileThePaperLetsEventsRunWaitsForThePaper) {
  for (int h = 0; h < 24; ++h)
    db.glucose("3/2/2004", QStringLiteral("%1:00").arg(h, 2, 10, QChar('0')), 100 + h);
  set(chart.get(), "graphtype", 4);
  // Starts as true so that the test also fails if the timer never fires, that is, if the print
  // lets no events run.
  bool drawnDuringPrint = true;
  QTimer::singleShot(0, chart.get(), [&] {
    // Emptied first, so whatever is recorded afterwards comes from a drawing made since this
    // point.
    chart->graph().clearRecorded();
    chart->RefreshData();
    drawnDuringPrint = !chart->graph().recorded().isEmpty();
  });
  // No event loop runs between this call and the checks, so the postponed screen drawing has to
  // take place before PrintGraph returns.
  print();
  EXPECT_FALSE(drawnDuringPrint);
  // The paper frame is still the paper's; the screen drew afterwards.
  EXPECT_FALSE(chart->graph().recorded().isEmpty());
  EXPECT_TRUE(chart->chartReady());
}

TEST_F(AnalysisTest, TheReportCarriesTheChartAsItsHiddenDayChartAndReachesItByItsIds) {
  QWidget* widget =
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.report"));
  // The factory hands over a bare pointer and the test owns it from here. The cast gives null for
  // a control of another type, which the next check catches.
  std::unique_ptr<zevaro::report::Report> report(qobject_cast<zevaro::report::Report*>(widget));
  ASSERT_TRUE(report);
  // The hidden chart belongs to the report; the test only looks at it. Values set on the report
  // below must arrive here without any drawing or printing.
  auto* dayChart = qobject_cast<AnalyzingChart*>(report->hiddenControl(QStringLiteral("bgDayChart")));
  ASSERT_TRUE(dayChart);
  set(report.get(), "DatabaseName", db.path());
  set(report.get(), "bgHypo", 65);
  EXPECT_EQ(dayChart->DatabaseName(), db.path());
  EXPECT_EQ(dayChart->bgHypo(), 65);
}

// Every analysis on the screen shows its own caption and axis titles, alone
// on a new chart as after any analysis the chart printed or showed before.
TEST_F(AnalysisTest, EachAnalysisShowsItsOwnTitlesWhateverWasPrintedOrShownBefore) {
  // Insulin and a meal are stored beside the glucose so that analyses of those entries have data
  // too.
  db.glucose("3/2/2004", "07:30", 45).glucose("3/2/2004", "12:00", 120).glucose("3/3/2004", "13:00", 200);
  db.insulin("3/2/2004", "08:00", 6, 0).insulin("3/3/2004", "22:00", 0, 12);
  db.meal("3/2/2004", "08:00", 4);
  constexpr int kAnalyses = 14;
  const auto shown = [](AnalyzingChart& on, int analysis) {
    set(&on, "graphtype", analysis);
    // Cleared before the drawing, so the joined texts are those of this analysis alone.
    on.graph().clearRecorded();
    on.draw(0);
    return texts(on.graph()).join(QStringLiteral(" / ")).toStdString();
  };
  // The reference texts: each analysis drawn by a chart that has shown and printed nothing else,
  // with the same size, file and period, so that only the history can make a difference.
  std::vector<std::string> alone;
  for (int analysis = 0; analysis < kAnalyses; ++analysis) {
    const auto fresh = chart_test::newControl<AnalyzingChart>(QStringLiteral("ZEVARO4OCX.bgAnalyzingChart"));
    ASSERT_TRUE(fresh);
    fresh->resize(chart->size());
    set(fresh.get(), "DatabaseName", db.path());
    set(fresh.get(), "datefrom", get(chart.get(), "datefrom"));
    set(fresh.get(), "DateUntil", get(chart.get(), "DateUntil"));
    // These charts do not come from the fixture, so recording is switched on here; without it
    // there would be no texts to collect.
    fresh->graph().setRecording(true);
    alone.push_back(shown(*fresh, analysis));
  }
  // Keeps the comparison below from passing on empty texts that merely equal each other.
  ASSERT_NE(alone[2].find("Anteil der Messungen (%)"), std::string::npos) << "the shares' own title";
  // All 14 analyses are shown after each of the 14 prints, 196 comparisons. Analysis 0 directly
  // follows the print; the others follow the analysis shown before them.
  for (int printed = 0; printed < kAnalyses; ++printed) {
    set(chart.get(), "graphtype", printed);
    print();
    // Each shown in turn: also after the one shown before it.
    for (int analysis = 0; analysis < kAnalyses; ++analysis)
      EXPECT_EQ(shown(*chart, analysis), alone[analysis]) << analysis << " after " << printed << " printed";
  }
}

}  // namespace
}  // namespace analysis_test
