// The glucose analysis chart on a printed page, its period statistics and its
// saved form.
#include <QTimer>

#include "analysis_fixture.h"
#include "database/entry_file.h"
#include "drawing/grid_params.h"
#include "platform/automation/memory_property_bag.h"

namespace analysis_test {
namespace {

using Kind = PageOp::Kind;

// The shapes of every page in their order: kind, corners and brush colour.
QStringList shapesOf(const zevaro::printer::Printer& vsp) {
  QStringList out;
  for (int n = 0; n < vsp.pageCount(); ++n)
    for (const PageOp& op : vsp.pageOps(n))
      if (op.kind != Kind::Text)
        out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                   .arg(int(op.kind))
                   .arg(op.x1)
                   .arg(op.y1)
                   .arg(op.x2)
                   .arg(op.y2)
                   .arg(op.brushColor);
  return out;
}

TEST_F(AnalysisTest, PrintGraphSetsTheBoxFromMillimetresAndAFixedScaleOfZeroPrintsOn300) {
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 0);
  print();
  EXPECT_FLOAT_EQ(chart->gridParams().box.left, 1134);
  EXPECT_FLOAT_EQ(chart->gridParams().box.top, 1701);
  EXPECT_FLOAT_EQ(chart->gridParams().box.width, 9639);
  EXPECT_FLOAT_EQ(chart->gridParams().box.height, 4536);
  EXPECT_EQ(chart->gridParams().scalemax, 300);
  EXPECT_TRUE(chart->chartReady());
  EXPECT_EQ(page->BrushStyle(), 1);
}

TEST_F(AnalysisTest, TheStartHourIsResolvedByThePrintAndKept) {
  struct Case {
    short start;
    bool show24;
    short resolved;
  };
  for (const Case& c : {Case{-1, true, 0}, Case{-1, false, 12}, Case{6, false, 6}, Case{6, true, 6}}) {
    set(chart.get(), "StartTime", c.start);
    set(chart.get(), "Show24hMode", c.show24);
    print();
    EXPECT_EQ(get(chart.get(), "StartTime").toInt(), c.resolved) << c.start << c.show24;
  }
}

TEST_F(AnalysisTest, PrintedReadingsFollowTheStartHourAndTheLimitLinesCrossTheBox) {
  db.glucose("3/2/2004", "05:00", 120).glucose("3/2/2004", "07:00", 400);
  set(chart.get(), "StartTime", 6);
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 300);
  print();
  const auto dots = pageOps(*page, Kind::Circle);
  ASSERT_GE(dots.size(), 2);
  // 05:00 lies at the right end (23 hours after 06:00), 07:00 an hour in; the
  // reading above the scale is printed at the top of the box.
  const double left = chart->gridParams().box.left;
  const double perMinute = chart->gridParams().box.scaleX;
  QList<double> minutes;
  for (const PageOp& op : dots) minutes << std::round((op.x1 - left) / perMinute - 180);
  EXPECT_TRUE(minutes.contains(23 * 60));
  EXPECT_TRUE(minutes.contains(60));
  double topmost = 1e9;
  for (const PageOp& op : dots) topmost = std::min(topmost, op.y1);
  EXPECT_NEAR(topmost, zevaro::drawing::tyValue(300), 1);
  int limitLines = 0;
  for (const PageOp& op : pageOps(*page, Kind::Line))
    if (op.penColor == kHypo || op.penColor == kHyper) ++limitLines;
  EXPECT_EQ(limitLines, 2);
}

TEST_F(AnalysisTest, AFailedHourlyQueryOnPaperEndsThatAnalysisOnlyAndTheCommonEndStillRuns) {
  db.glucose("3/2/2004", "08:00", 120);
  set(chart.get(), "ShowBars", true);
  set(chart.get(), "PatientID", QStringLiteral("abc"));
  print();
  EXPECT_TRUE(chart->chartReady());
  EXPECT_EQ(page->BrushStyle(), 1);
  EXPECT_EQ(page->PenColor(), 0u);
  EXPECT_EQ(page->BrushColor(), 0u);
  EXPECT_TRUE(pageOps(*page, Kind::Circle).isEmpty());
  EXPECT_FALSE(ui.busy());
}

TEST_F(AnalysisTest, PrintedHypoAndHyperSharesLeaveTheCountsForTheReport) {
  db.glucose("3/2/2004", "10:00", 40).glucose("3/2/2004", "10:10", 45).glucose("3/2/2004", "10:20", 200);
  db.glucose("3/3/2004", "10:00", 120);
  set(chart.get(), "graphtype", 9);
  set(chart.get(), "ShowGlucoseHypoLine", false);
  set(chart.get(), "ShowGlucoseHyperLine", false);
  print();
  // Both switches off print both series and turn both on.
  EXPECT_TRUE(get(chart.get(), "ShowGlucoseHypoLine").toBool());
  EXPECT_TRUE(get(chart.get(), "ShowGlucoseHyperLine").toBool());
  EXPECT_EQ(get(chart.get(), "nBGHypo").toInt(), 2);
  EXPECT_EQ(get(chart.get(), "nBGHyper").toInt(), 1);
  const auto hypo = rectangles(*page, kHypo);
  ASSERT_EQ(hypo.size(), 2);  // the bar of hour 10 and the legend box
  const double perMinute = chart->gridParams().box.scaleX;
  EXPECT_NEAR((hypo[0].x2 - hypo[0].x1) / perMinute, 24, 0.2);
  EXPECT_EQ(rectangles(*page, kHyper).size(), 2);
}

TEST_F(AnalysisTest, PrintedAnalysesOnePerBranchAndNothingForTheOthers) {
  db.glucose("3/2/2004", "07:00", 40).glucose("3/2/2004", "07:30", 120).glucose("3/2/2004", "09:00", 250);
  set(chart.get(), "bgAutoScale", true);
  struct Case {
    short graphtype;
    Kind kind;
    int atLeast;
  };
  for (const Case& c :
       {Case{1, Kind::Circle, 2}, Case{2, Kind::Rectangle, 2}, Case{3, Kind::Rectangle, 3},
        Case{4, Kind::Rectangle, 1}, Case{5, Kind::Rectangle, 1}, Case{12, Kind::Rectangle, 0}}) {
    set(chart.get(), "graphtype", c.graphtype);
    print();
    EXPECT_GE(pageOps(*page, c.kind).size(), c.atLeast) << c.graphtype;
    if (c.atLeast == 0) {
      EXPECT_TRUE(pageOps(*page, Kind::Line).isEmpty());
    }
    EXPECT_EQ(page->BrushStyle(), 1);
  }
}

// The hourly analyses let the host's events run while they print. A host that
// prints another chart in one of them (into a box of its own) changes nothing
// on this chart's page.
TEST_F(AnalysisTest, AChartPrintedByTheHostWhileTheHourlyAnalysesPrintLeavesTheirPageAsAlone) {
  db.glucose("3/2/2004", "07:00", 40).glucose("3/2/2004", "07:30", 120).glucose("3/2/2004", "09:00", 250);
  db.glucose("3/3/2004", "13:00", 190).glucose("3/4/2004", "22:00", 90);
  set(chart.get(), "ShowBars", true);
  set(chart.get(), "ShowGlucoseAVGLine", true);
  const auto positions = [](const zevaro::printer::Printer& vsp) {
    QStringList out;
    for (int n = 0; n < vsp.pageCount(); ++n)
      for (const PageOp& op : vsp.pageOps(n))
        if (op.kind != Kind::Text)
          out << QStringLiteral("%1 %2 %3 %4 %5")
                     .arg(int(op.kind))
                     .arg(op.x1)
                     .arg(op.y1)
                     .arg(op.x2)
                     .arg(op.y2);
    return out;
  };
  auto host = chart_test::newControl<AnalyzingChart>(QStringLiteral("ZEVARO4OCX.bgAnalyzingChart"));
  ASSERT_TRUE(host);
  set(host.get(), "DatabaseName", db.path());
  zevaro::printer::Printer hostPage;
  hostPage.StartDoc();
  for (short graphtype : {0, 1, 2, 3, 4, 5}) {
    set(chart.get(), "graphtype", graphtype);
    print();
    const QStringList alone = positions(*page);
    ASSERT_FALSE(alone.isEmpty()) << graphtype;
    const int runsBefore = ui.pendingEventRuns();
    QTimer::singleShot(0, host.get(), [&] { host->PrintGraph(&hostPage, 5, 5, 60, 40); });
    print();
    ASSERT_GT(ui.pendingEventRuns(), runsBefore) << graphtype;
    EXPECT_TRUE(positions(*page) == alone) << graphtype;
  }
}

// A print prints from what it read: an off-screen drawing of another period
// that the host makes in the first pause of an hourly analysis (the host
// writes datefrom, then draws the Picture) reads its own figures and leaves
// the page as the print alone makes it.
TEST_F(AnalysisTest, AnOffScreenDrawingInAPauseLeavesThePrintedPageAsAlone) {
  for (const char* day : {"3/2/2004", "3/3/2004", "3/4/2004", "3/5/2004", "3/6/2004"})
    db.glucose(day, "07:00", 40)
        .glucose(day, "09:30", 120)
        .glucose(day, "13:00", 250)
        .glucose(day, "20:00", 190);
  db.glucose("3/9/2004", "07:00", 130).glucose("3/9/2004", "22:00", 60);
  const QVariant from = get(chart.get(), "datefrom");
  for (short graphtype : {0, 1, 2, 3, 4, 5}) {
    set(chart.get(), "graphtype", graphtype);
    print();
    const QStringList alone = shapesOf(*page);
    ASSERT_FALSE(alone.isEmpty()) << graphtype;
    bool drew = false;
    QTimer::singleShot(0, chart.get(), [&] {
      set(chart.get(), "datefrom", PatientDb::date("3/9/2004"));
      chart->draw(1);
      drew = true;
    });
    print();
    ASSERT_TRUE(drew) << graphtype;
    EXPECT_EQ(shapesOf(*page), alone) << graphtype;
    set(chart.get(), "datefrom", from);
  }
}

// A report run holds its file while its hidden analysis chart prints. The
// events the print lets run are the host's turn: the host's reads take the
// password the host names, and a read of the host that fails is the host's,
// not the run's.
TEST_F(AnalysisTest, WhatTheHostReadsWhileAnAnalysisPrintsIsTheHostsOwn) {
  db.glucose("3/2/2004", "07:00", 40).glucose("3/2/2004", "09:00", 250);
  const zevaro::database::HeldFile held(zevaro::database::EntryFile(db.path(), db.password()));
  zevaro::common::library().sDBPassword = QStringLiteral("not-the-password");
  auto host = chart_test::newControl<AnalyzingChart>(QStringLiteral("ZEVARO4OCX.bgAnalyzingChart"));
  ASSERT_TRUE(host);
  set(host.get(), "DatabaseName", db.path());
  zevaro::printer::Printer hostPage;
  hostPage.StartDoc();
  set(chart.get(), "graphtype", 0);
  QTimer::singleShot(0, host.get(), [&] { host->PrintGraph(&hostPage, 5, 5, 60, 40); });
  print();
  EXPECT_GE(pageOps(*page, Kind::Circle).size(), 2);
  EXPECT_TRUE(host->readFailed());
  EXPECT_GT(held.hostReadFailures(), 0u);
}

// The host names another patient's file and period in a pause of an hourly
// analysis and asks for the screen picture (RefreshData). The page is the
// one the print alone makes; the screen drawing asked for runs after the
// print, with what the host names then, also when the host deleted the
// surface it lent the print in the same pause.
TEST_F(AnalysisTest, ARedrawAskedForInAPrintsPauseShowsWhatTheHostNamesAfterThePrint) {
  for (int h = 0; h < 24; ++h)
    db.glucose("3/2/2004", QStringLiteral("%1:00").arg(h, 2, 10, QChar('0')), 100 + h);
  PatientDb other;
  other.glucose("4/5/2004", "08:00", 250).glucose("4/6/2004", "20:00", 60);
  const double otherFrom = PatientDb::date(QStringLiteral("4/1/2004"));
  const double otherUntil = PatientDb::date(QStringLiteral("4/10/2004"));
  const struct {
    const char* name;
    bool deletesTheSurface;
  } cases[] = {{"the host names patient B and redraws", false},
               {"the same, and the host deletes the surface it lent", true}};
  set(chart.get(), "graphtype", 4);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    print();
    const QStringList alone = shapesOf(*page);
    ASSERT_FALSE(alone.isEmpty());
    bool drawnInThePause = true;
    bool answered = false;
    QTimer::singleShot(0, chart.get(), [&] {
      set(chart.get(), "DatabaseName", other.path());
      set(chart.get(), "datefrom", otherFrom);
      set(chart.get(), "DateUntil", otherUntil);
      chart->graph().clearRecorded();
      chart->RefreshData();
      drawnInThePause = !chart->graph().recorded().isEmpty();
      if (c.deletesTheSurface) page.reset();
      answered = true;
    });
    print();
    ASSERT_TRUE(answered);
    EXPECT_FALSE(drawnInThePause) << "the screen waits for the print";
    if (!c.deletesTheSurface) {
      EXPECT_EQ(shapesOf(*page), alone) << "the page is that of the file and period it began with";
    }
    EXPECT_FALSE(chart->graph().recorded().isEmpty()) << "the redraw ran after the print";
    EXPECT_EQ(chart->drawnMarks().file().path, other.path());
    EXPECT_DOUBLE_EQ(chart->drawnMarks().frame().from, otherFrom);
    EXPECT_DOUBLE_EQ(chart->drawnMarks().frame().until, otherUntil);
    EXPECT_EQ(get(chart.get(), "DatabaseName").toString(), other.path());
    EXPECT_TRUE(chart->chartReady());
  }
}

TEST_F(AnalysisTest, PeriodStatisticsCountByTheLimitsAndAFailedQueryPublishesNoEarlierFigures) {
  db.glucose("3/2/2004", "08:00", 50).glucose("3/2/2004", "09:00", 170).glucose("3/2/2004", "10:00", 171);
  db.glucose("3/2/2004", "11:00", 49);
  chart->GetStats();
  EXPECT_EQ(get(chart.get(), "nBGHypo").toInt(), 1);
  EXPECT_EQ(get(chart.get(), "nBGTarget").toInt(), 2);
  EXPECT_EQ(get(chart.get(), "nBGHyper").toInt(), 1);
  EXPECT_EQ(get(chart.get(), "nBG").toInt(), 4);
  EXPECT_DOUBLE_EQ(get(chart.get(), "BGAVG").toDouble(), 110);
  EXPECT_FALSE(get(chart.get(), "sd").isNull());
  // A patient that is no number runs no query: nothing of the run before stays.
  set(chart.get(), "PatientID", QStringLiteral("x1"));
  chart->GetStats();
  for (const char* count : {"nBGHypo", "nBGTarget", "nBGHyper", "nBG"})
    EXPECT_EQ(get(chart.get(), count).toInt(), 0);
  EXPECT_TRUE(get(chart.get(), "BGAVG").isNull());
  EXPECT_TRUE(get(chart.get(), "sd").isNull());
  // No database at all: the same.
  set(chart.get(), "PatientID", 0);
  chart->GetStats();
  set(chart.get(), "DatabaseName", db.path() + QStringLiteral(".missing"));
  chart->GetStats();
  EXPECT_EQ(get(chart.get(), "nBG").toInt(), 0);
  EXPECT_TRUE(get(chart.get(), "BGAVG").isNull());
}

TEST_F(AnalysisTest, ValueTextsInTheDisplayUnit) {
  struct Case {
    const char* method;
    QVariant unit;
    QVariant value;
    QString text;
  };
  const Case cases[] = {
      {"mmol", 1, 120, "6.7"}, {"mmol", 0, 120, "120"}, {"mmol", 1, QStringLiteral("abc"), ""},
      {"mgr", 0, 5, "90"},     {"mgr", 0, 0.5, "09"},   {"mgr", 0, 10, "180"},
  };
  for (const Case& c : cases) {
    set(chart.get(), "bgUnit", c.unit);
    const QString text = QString::fromLatin1(c.method) == "mmol" ? chart->mmol(c.value) : chart->mgr(c.value);
    // The user's decimal separator.
    EXPECT_TRUE(text == c.text || text == QString(c.text).replace('.', ','))
        << text.toStdString() << " " << c.method << " " << c.value.toString().toStdString();
  }
}

TEST_F(AnalysisTest, TheSavedFormRoundTripsWithItsDefaultsLeftOut) {
  zevaro::automation::MemoryPropertyBag bag;
  chart->writeProperties(bag);
  // A new instance differs from the defaults in these keys only.
  EXPECT_TRUE(bag.contains("BackColorGraph"));
  EXPECT_TRUE(bag.contains("BackColor"));
  EXPECT_TRUE(bag.contains("DatabaseName"));
  for (const char* key : {"BGHypo", "GraphType", "ShowDots", "Show24hMode", "DBPW", "TimeUntil", "Days",
                          "EditOnPopup", "bgScaleMax"})
    EXPECT_FALSE(bag.contains(key)) << key;

  set(chart.get(), "graphtype", 9);
  set(chart.get(), "bgHypo", 60);
  set(chart.get(), "EditOnClick", false);
  set(chart.get(), "Criteria", ">40");
  zevaro::automation::MemoryPropertyBag saved;
  chart->writeProperties(saved);
  zevaro::automation::MemoryPropertyBag again;
  chart->writeProperties(again);
  EXPECT_TRUE(saved.contains("EditOnPopup"));

  // A loaded control gets no new-instance defaults.
  auto loaded = std::unique_ptr<AnalyzingChart>(qobject_cast<AnalyzingChart*>(
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.bgAnalyzingChart"))));
  loaded->readProperties(saved);
  for (const char* name : {"graphtype", "bgHypo", "EditOnClick", "Criteria", "BackColorGraph", "BackColor",
                           "DatabaseName", "bgHyper", "TimeUntil", "Days"})
    EXPECT_EQ(get(loaded.get(), name), get(chart.get(), name)) << name;
  // Read but never written: the clock comes back as its default.
  EXPECT_TRUE(get(loaded.get(), "Show24hMode").toBool());
  EXPECT_FALSE(get(loaded.get(), "ShowDots").toBool());
}

}  // namespace
}  // namespace analysis_test
