// The glucose analysis chart counts what it names: a patient's insulin pie,
// bolus apart from basal in the hourly shares, the last minute before
// midnight, readings beyond the stored column, the target band of a new
// chart, the data tool tip near the top, the texts and menu items, and the
// size of the hidden picture.
#include <QAction>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include "analysis_fixture.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "database/period_stats.h"
#include "fixtures/insulin_cases.h"
#include "fixtures/render_output.h"

namespace analysis_test {
namespace {

using Kind = PageOp::Kind;

constexpr quint32 kPaleBand = 0x00E8F4E8;

// Solid boxes of one fill colour on the picture.
QList<DrawOp> barsIn(const zevaro::canvas::Canvas& pic, quint32 fill) {
  QList<DrawOp> out;
  for (const DrawOp& op : ops(pic, DrawOp::Kind::Box))
    if (op.fillStyle == zevaro::canvas::kFillSolid && op.fillColor == fill) out << op;
  return out;
}

void onlySeries(AnalyzingChart* chart, std::initializer_list<const char*> shown) {
  for (const char* name : {"ShowInsulin1", "ShowInsulin2", "ShowInsulinRapid", "ShowIntakes"})
    set(chart, name, false);
  for (const char* name : shown) set(chart, name, true);
}

TEST_F(AnalysisTest, TheInsulinPieOfThePatientCountsEveryEntryOfTheFileAndThePumpTableAndAFailedQuerySaysSo) {
  const auto injection = [&](QVariant patient, const char* date, const char* time, double bolus, double basal,
                             bool rapid = false) {
    db.row("insulin", {{"pat_id", patient},
                       {"vdate", PatientDb::date(date)},
                       {"vtime", PatientDb::time(time)},
                       {"bolusie", bolus},
                       {"basalie", basal},
                       {"rapid", rapid}});
  };
  injection(1, "3/1/2004", "08:00", 6, 0);
  injection(QVariant(), "3/2/2004", "08:30", 4, 2);  // as a dialog or a day template stores it
  injection(0, "3/2/2004", "09:40", 2, 0, true);     // as the quick entry stores it
  injection(2, "3/2/2004", "09:00", 10, 0);          // one file holds one patient
  // The pump table's rows count by their type, whatever their event: type 1
  // is a basal rate, types 2 and 3 a bolus, another type no dose.
  const struct {
    const char* time;
    double amount;
    int type;
    QVariant event;
  } pump[] = {
      {"09:15", 6.0, 1, QVariant()}, {"09:20", 4.0, 1, 114}, {"09:25", 1.0, 2, 110}, {"09:30", 5.0, 0, 0}};
  for (const auto& p : pump)
    db.row("insulinpump", {{"vdate", PatientDb::date("3/2/2004")},
                           {"vtime", PatientDb::time(p.time)},
                           {"amount", p.amount},
                           {"type", p.type},
                           {"event", p.event}});
  set(chart.get(), "graphtype", 12);
  onlySeries(chart.get(), {"ShowInsulin1", "ShowInsulin2"});
  set(chart.get(), "PatientID", 1);
  set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
  set(chart.get(), "TimeFrom", PatientDb::time("08:00"));
  set(chart.get(), "TimeUntil", PatientDb::time("09:59"));
  redraw();
  // Every unit given in one slice, a day of the period's two days: the bolus
  // colour holds 6 + 4 + 10, the rapid 2 and the pump's bolus 1 (11,5 a day),
  // the basal colour the 2 basal units and the pump's 10 (6 a day).
  EXPECT_EQ(texts(chart->graph()), (QStringList{"66 %  Insulin1 (11,5) ", "34 %  Insulin2 (6,0) "}));
  EXPECT_EQ(chart->statusText(), QString());

  // A series whose entries cannot be read leaves no pie behind, and the
  // status text says so.
  db.execute(QStringLiteral("DROP TABLE intakes"));
  onlySeries(chart.get(), {"ShowInsulin1", "ShowIntakes"});
  QStringList statuses;
  QObject::connect(chart.get(), &AnalyzingChart::StatusChanged, [&](const QString& s) { statuses << s; });
  redraw();
  EXPECT_TRUE(texts(chart->graph()).isEmpty());
  EXPECT_TRUE(ops(chart->graph(), DrawOp::Kind::Circle).isEmpty());
  EXPECT_EQ(chart->statusText(), "Die Einträge konnten nicht gelesen werden.");
  ASSERT_FALSE(statuses.isEmpty());
  EXPECT_EQ(statuses.last(), "Die Einträge konnten nicht gelesen werden.");
  // The next drawing that reads its entries clears the notice.
  onlySeries(chart.get(), {"ShowInsulin1"});
  redraw();
  EXPECT_EQ(chart->statusText(), QString());
}

TEST_F(AnalysisTest, HourlyInsulinSharesCountAnEntryOnlyInTheKindsItsUnitsWereGivenIn) {
  // The insulin dialog stores 0 in the share an entry does not use.
  db.insulin("3/2/2004", "08:00", 6, 0).insulin("3/2/2004", "22:00", 0, 12);
  const quint32 basal = 0x00008080;
  set(chart.get(), "colorInsulin2", basal);
  onlySeries(chart.get(), {"ShowInsulin1", "ShowInsulin2"});
  for (int analysis : {10, 11}) {
    set(chart.get(), "graphtype", analysis);
    redraw();
    const QList<DrawOp> bolusBars = barsIn(chart->graph(), kInsulin1);
    const QList<DrawOp> basalBars = barsIn(chart->graph(), basal);
    ASSERT_EQ(bolusBars.size(), 1) << analysis;
    EXPECT_DOUBLE_EQ(bolusBars[0].x1, 8 * 60);
    EXPECT_DOUBLE_EQ(bolusBars[0].y2, 100);
    ASSERT_EQ(basalBars.size(), 1) << analysis;
    EXPECT_DOUBLE_EQ(basalBars[0].x1, 22 * 60 + 30);
    EXPECT_DOUBLE_EQ(basalBars[0].y2, 100);
  }
  // Paper: the same series, each entry in its own kind only.
  set(chart.get(), "graphtype", 10);
  print();
  const QList<PageOp> bolus = rectangles(*page, kInsulin1);
  const QList<PageOp> basalDoses = rectangles(*page, basal);
  ASSERT_EQ(bolus.size(), 1);
  ASSERT_EQ(basalDoses.size(), 1);
  EXPECT_EQ(bolus[0].y1, basalDoses[0].y1);  // both 100 %
  EXPECT_EQ(bolus[0].y2, basalDoses[0].y2);
  const auto minute = [&](double twips) {
    return (twips - chart->gridParams().box.left) / chart->gridParams().box.scaleX - 144;
  };
  EXPECT_NEAR(minute(bolus[0].x1), 8 * 60, 0.5);
  EXPECT_NEAR(minute(basalDoses[0].x1), 22 * 60 + 30, 0.5);
}

// The pump's log holds doses of the series too: its boluses (types 2 and 3)
// share the bolus series' hours with the injections, its basal rates (type
// 1) the basal series'; a row of another type is no dose.
TEST_F(AnalysisTest, HourlyInsulinSharesCountThePumpLogsDoses) {
  db.insulin("3/2/2004", "08:00", 6, 0).insulin("3/2/2004", "22:00", 0, 12);
  for (const auto& [time, type] :
       {std::pair{"09:10", 2}, std::pair{"09:40", 3}, std::pair{"03:00", 1}, std::pair{"12:00", 4}})
    db.row("insulinpump", {{"vdate", PatientDb::date("3/2/2004")},
                           {"vtime", PatientDb::time(time)},
                           {"amount", 1.5},
                           {"type", type},
                           {"profile", 1}});
  const quint32 basal = 0x00008080;
  set(chart.get(), "colorInsulin2", basal);
  onlySeries(chart.get(), {"ShowInsulin1", "ShowInsulin2"});
  set(chart.get(), "graphtype", 10);
  redraw();
  const auto shares = [&](quint32 colour) {
    QMap<int, double> out;  // hour: share
    for (const DrawOp& op : barsIn(chart->graph(), colour)) out[int(op.x1) / 60] = op.y2;
    return out;
  };
  // Bolus: one dose at 08, two at 09; basal: one at 03, one at 22.
  const QMap<int, double> bolus = shares(kInsulin1), basalShares = shares(basal);
  EXPECT_EQ(bolus.keys(), (QList<int>{8, 9}));
  EXPECT_NEAR(bolus.value(8), 100.0 / 3, 1e-6);
  EXPECT_NEAR(bolus.value(9), 200.0 / 3, 1e-6);
  EXPECT_EQ(basalShares, (QMap<int, double>{{3, 50}, {22, 50}}));
}

// A meal stored with a negative amount (an older file, an import; the grids
// refuse one) is no bread units: the pie and the hourly shares count the
// meals given only.
TEST_F(AnalysisTest, AMealOfANegativeAmountCountsInNoPieAndNoShare) {
  const quint32 meals = 0x00804000;
  set(chart.get(), "colorIntakes", meals);
  db.insulin("3/2/2004", "08:00", 4, 0).meal("3/2/2004", "08:00", 3).meal("3/2/2004", "12:00", -3);
  set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
  set(chart.get(), "graphtype", 12);
  onlySeries(chart.get(), {"ShowInsulin1", "ShowIntakes"});
  redraw();
  // 4 U and 3 BE over two days.
  EXPECT_EQ(texts(chart->graph()), (QStringList{"57 %  Insulin1 (2,0) ", "43 %  BE (1,5) "}));
  zevaro::test::saveRender(chart->graph().image(), QStringLiteral("analysis_pie_negative_meal"));
  set(chart.get(), "graphtype", 10);
  onlySeries(chart.get(), {"ShowIntakes"});
  redraw();
  const QList<DrawOp> mealBars = barsIn(chart->graph(), meals);
  ASSERT_EQ(mealBars.size(), 1);
  EXPECT_DOUBLE_EQ(mealBars[0].x1, 8 * 60);
  EXPECT_DOUBLE_EQ(mealBars[0].y2, 100);
}

TEST_F(AnalysisTest, AWindowOverMidnightKeepsItsLastMinuteWhole) {
  db.glucose("3/2/2004", "22:30", 100)
      .glucose("3/2/2004", "23:59:30", 150)
      .glucose("3/3/2004", "05:00", 200)
      .glucose("3/3/2004", "12:00", 250);  // outside the window
  set(chart.get(), "TimeFrom", PatientDb::time("22:00"));
  set(chart.get(), "TimeUntil", PatientDb::time("06:00"));
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 300);
  set(chart.get(), "Show24hMode", true);
  redraw();
  QList<double> minutes;
  for (const DrawOp& dot : ops(chart->graph(), DrawOp::Kind::Circle)) minutes << dot.x1;
  EXPECT_EQ(minutes, (QList<double>{22 * 60 + 30, 23 * 60 + 59, 5 * 60}));
  chart->GetStats();
  EXPECT_EQ(get(chart.get(), "nBG").toInt(), 3);
  EXPECT_EQ(get(chart.get(), "nBGTarget").toInt(), 2);  // 100 and 150
  EXPECT_EQ(get(chart.get(), "nBGHyper").toInt(), 1);   // 200
}

TEST_F(AnalysisTest, AReadingBeyondTheStoredColumnIsCountedInTheTopClassAndKeepsTheAxisSmall) {
  db.glucose("3/2/2004", "08:00", 120);
  // A damaged or foreign file: a value no reading can have.
  db.execute(
      QStringLiteral("INSERT INTO glucose (vdate, vtime, value, bloodtype) VALUES (%1, %2, 10000005, 0)")
          .arg(PatientDb::date("3/2/2004"))
          .arg(PatientDb::time("09:00")));
  set(chart.get(), "graphtype", 7);
  redraw();
  QMap<double, double> bars;
  for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Box))
    if (op.fillStyle == zevaro::canvas::kFillSolid) bars[op.x1] = op.y2;
  EXPECT_EQ(bars, (QMap<double, double>{{120, 1}, {1000, 1}}));
  EXPECT_EQ(chart->gridParams().xextent, 1010);
  print();
  EXPECT_EQ(chart->gridParams().xextent, 1010);
  EXPECT_EQ(rectangles(*page, kTarget).size(), 1);
  EXPECT_EQ(rectangles(*page, kHyper).size(), 1);
}

TEST_F(AnalysisTest, ReadingsBeyondSixteenBitsAndHugeDosesKeepTheirClassAndShare) {
  // 40000 mg/dl and 1e300 units lie beyond any measurement, yet within what a
  // damaged file may hold.
  db.execute(QStringLiteral("INSERT INTO glucose (vdate, vtime, value, bloodtype) VALUES (%1, %2, 40000, 0)")
                 .arg(PatientDb::date("3/2/2004"))
                 .arg(PatientDb::time("08:00")));
  db.execute(QStringLiteral(
                 "INSERT INTO insulin (vdate, vtime, bolusie, basalie, rapid) VALUES (%1, %2, 0, 1e300, 0)")
                 .arg(PatientDb::date("3/2/2004"))
                 .arg(PatientDb::time("08:00")));
  db.insulin("3/2/2004", "09:00", 48, 0);
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 300);
  set(chart.get(), "Show24hMode", true);
  set(chart.get(), "ShowGlucoseAVGLine", false);
  for (int analysis : {0, 13}) {
    set(chart.get(), "graphtype", analysis);
    set(chart.get(), "ShowDots", true);
    redraw();
    const QList<DrawOp> dots = ops(chart->graph(), DrawOp::Kind::Circle);
    ASSERT_EQ(dots.size(), 1) << analysis;
    EXPECT_EQ(dots[0].color, kHyper) << analysis;
    EXPECT_NE(dots[0].color, kHypo);
  }
  set(chart.get(), "graphtype", 12);
  onlySeries(chart.get(), {"ShowInsulin1", "ShowInsulin2"});
  set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
  set(chart.get(), "DateUntil", PatientDb::date("3/2/2004"));
  redraw();
  // The huge basal dose holds the largest slice value; the bolus is 48 over
  // the period's 2 days.
  EXPECT_EQ(texts(chart->graph()), (QStringList{"0 %  Insulin1 (24,0) ", "100 %  Insulin2 (2147483647,0) "}));
}

// The pie's shares are those of the units given, a day of the days counted:
// the days of the period on the weekdays of the list (1, 8 March 2004 are
// Mondays, 2 and 9 March Tuesdays).
TEST_F(AnalysisTest, TheInsulinPieSharesTheUnitsGivenADayOfTheDaysCounted) {
  db.insulin("3/1/2004", "08:00", 1.6, 0)
      .insulin("3/2/2004", "23:58", 0.8, 0)
      .insulin("3/2/2004", "22:00", 0, 1.2)
      .insulin("3/8/2004", "08:00", 7, 0)
      .insulin("3/9/2004", "08:00", 0, 7);
  set(chart.get(), "graphtype", 12);
  onlySeries(chart.get(), {"ShowInsulin1", "ShowInsulin2"});
  const struct {
    const char *from, *until, *timeFrom, *timeUntil, *days;
    QStringList legend;
  } cases[] = {
      // 2,4 bolus and 1,2 basal over two days: 1,2 and 0,6 a day.
      {"3/1/2004", "3/2/2004", "00:00", "23:59:59", "", {"67 %  Insulin1 (1,2) ", "33 %  Insulin2 (0,6) "}},
      // The last minutes of the day: 0,8 over two days, no basal.
      {"3/1/2004", "3/2/2004", "23:55", "23:59:59", "", {"100 %  Insulin1 (0,4) ", "0 %  Insulin2 (0,0) "}},
      // 7 units on the one Monday of the week: 7 a Monday, 1 a day of the week.
      {"3/8/2004", "3/14/2004", "00:00", "23:59:59", "2", {"100 %  Insulin1 (7,0) ", "0 %  Insulin2 (0,0) "}},
      {"3/8/2004", "3/14/2004", "00:00", "23:59:59", "", {"50 %  Insulin1 (1,0) ", "50 %  Insulin2 (1,0) "}},
      // The Tuesdays of two weeks: 0,8 bolus and 8,2 basal over two days.
      {"3/1/2004", "3/14/2004", "00:00", "23:59:59", "3", {"9 %  Insulin1 (0,4) ", "91 %  Insulin2 (4,1) "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.from << "-" << c.until << " " << c.timeFrom << " [" << c.days << "]");
    set(chart.get(), "datefrom", PatientDb::date(c.from));
    set(chart.get(), "DateUntil", PatientDb::date(c.until));
    set(chart.get(), "TimeFrom", PatientDb::time(c.timeFrom));
    set(chart.get(), "TimeUntil", PatientDb::time(c.timeUntil));
    set(chart.get(), "Days", c.days);
    redraw();
    EXPECT_EQ(texts(chart->graph()), c.legend);
    EXPECT_FALSE(ops(chart->graph(), DrawOp::Kind::Circle).isEmpty()) << "units given draw their pie";
  }
}

// Every kind of insulin entry (event x column x rapid mark) and a pump table
// of every type and event: the two slices are the insulin groups a day, as
// the period statistics count them, with the pump table's units by type.
TEST_F(AnalysisTest, TheInsulinPieAgreesWithThePeriodStatisticsOverEveryKindOfEntry) {
  using zevaro::testing::InsulinCase;
  const std::vector<InsulinCase> cases = zevaro::testing::everyInsulinCase();
  zevaro::testing::writeInsulinCases(db, cases);
  for (int type : {1, 2, 3})
    for (const QVariant& event : {QVariant(), QVariant(0), QVariant(77), QVariant(110), QVariant(114)})
      db.row("insulinpump", {{"vdate", PatientDb::date(cases.front().date())},
                             {"vtime", PatientDb::time("10:00")},
                             {"amount", 1.5},
                             {"type", type},
                             {"event", event},
                             {"desc", "Basal"}});
  double bolus = 0, basal = 0;
  for (const InsulinCase& c : cases) bolus += c.bolusUnits() + c.rapidUnits(), basal += c.basalUnits();
  // Five rows of 1,5 units of each type: type 1 basal, types 2 and 3 bolus.
  basal += 5 * 1.5;
  bolus += 10 * 1.5;
  const double from = PatientDb::date(cases.front().date()), until = PatientDb::date(cases.back().date());
  zevaro::database::PeriodStats stats;
  zevaro::database::db_GetIGStats(db.path(), 0, from, until, 0, PatientDb::time("23:59:59"), "", "", stats);
  EXPECT_NEAR(stats.sBolusTotal + stats.sRapidTotal, bolus, 1e-3);
  EXPECT_NEAR(stats.sBasalTotal, basal, 1e-3);

  set(chart.get(), "graphtype", 12);
  onlySeries(chart.get(), {"ShowInsulin1", "ShowInsulin2"});
  set(chart.get(), "PatientID", 0);
  set(chart.get(), "datefrom", from);
  set(chart.get(), "DateUntil", until);
  redraw();
  const double days = double(cases.size());
  const auto legend = [&](double units, double share, const char* label) {
    return QStringLiteral("%1 %  %2 (%3) ")
        .arg(std::floor(share * 100 + 0.5))
        .arg(QLatin1String(label))
        .arg(QString::number(units / days, 'f', 1).replace('.', ','));
  };
  EXPECT_EQ(texts(chart->graph()), (QStringList{legend(bolus, bolus / (bolus + basal), "Insulin1"),
                                                legend(basal, basal / (bolus + basal), "Insulin2")}));
}

TEST_F(AnalysisTest, TheTargetBandOfANewChartShowsPaleAndTheStoredColourStays) {
  db.glucose("3/2/2004", "08:00", 120);
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 200);
  ASSERT_TRUE(get(chart.get(), "bgShowTargetArea").toBool());
  for (int analysis : {0, 1, 13}) {
    set(chart.get(), "graphtype", analysis);
    redraw();
    const QList<DrawOp> band = ops(chart->graph(), DrawOp::Kind::FilledBox, kPaleBand);
    ASSERT_EQ(band.size(), 1) << analysis;
    EXPECT_DOUBLE_EQ(band[0].y1, 70);   // 70 mg/dl on a scale of 200
    EXPECT_DOUBLE_EQ(band[0].y2, 140);  // 140 mg/dl
  }
  EXPECT_EQ(get(chart.get(), "colorBGTargetArea").toUInt(), 0x08000000u);
  // "Zielbereich einblenden" off: no band.
  set(chart.get(), "graphtype", 0);
  set(chart.get(), "bgShowTargetArea", false);
  redraw();
  EXPECT_TRUE(ops(chart->graph(), DrawOp::Kind::FilledBox, kPaleBand).isEmpty());
}

TEST_F(AnalysisTest, TheDataToolTipOfAReadingNearTheTopStaysInsideThePicture) {
  db.glucose("3/2/2004", "08:00", 295).glucose("3/2/2004", "12:00", 5);
  chart->resize(960, 480);
  chart->show();
  set(chart.get(), "bgAutoScale", false);
  set(chart.get(), "bgscalemax", 300);
  set(chart.get(), "Show24hMode", true);
  set(chart.get(), "ConnectBG", false);  // no joining line across the dots' centres
  redraw();
  const auto pixel = [&](double x, double y) {
    const QPointF p = chart->graphView()->toPixel(x, y);
    return QPoint(int(std::lround(p.x())), int(std::lround(p.y())));
  };
  const zevaro::canvas::Canvas& pic = chart->graph();
  const double yf = chart->gridParams().yfactor;
  const double upper = pic.ScaleTop();
  const double lower = pic.ScaleTop() + pic.ScaleHeight();
  for (const auto& [minute, value] : {std::pair{480.0, 295.0}, std::pair{720.0, 5.0}}) {
    QTest::mouseMove(chart->graphView(), QPoint(0, 0));
    QTest::mouseMove(chart->graphView(), pixel(minute, std::nearbyint(value * yf)));
    ASSERT_TRUE(chart->toolTip().isVisible()) << value;
    const double top = chart->toolTip().top();
    EXPECT_LE(top, upper) << value;
    EXPECT_GE(top - chart->toolTip().chartHeight(), lower - 1e-9) << value;
    const QRect inside = chart->graphView()->rect();
    EXPECT_TRUE(inside.contains(chart->toolTip().geometry())) << value;
  }
}

TEST_F(AnalysisTest, TheChartsTextsNameWhatTheyShow) {
  db.glucose("3/2/2004", "08:00", 120);
  set(chart.get(), "graphtype", 7);
  redraw();
  const QStringList histogram = texts(chart->graph());
  EXPECT_TRUE(histogram.contains("Blutzucker in mg/dl")) << histogram.join('|').toStdString();
  EXPECT_TRUE(histogram.contains("Anzahl der Messungen")) << histogram.join('|').toStdString();
  set(chart.get(), "graphtype", 3);
  redraw();
  EXPECT_EQ(chart->gridParams().AxisTitleLeft, "Anteil unter/über den Grenzwerten (%)");
  EXPECT_TRUE(texts(chart->graph()).contains("Anteil unter/über den Grenzwerten (%)"));
}

TEST_F(AnalysisTest, MenuSwitchesCarryCheckBoxesActionsNoneAndAnalysisOneASeparator) {
  set(chart.get(), "AllowFullScreen", true);
  set(chart.get(), "ProfiMode", true);
  set(chart.get(), "graphtype", 0);
  EXPECT_EQ(chart->mnuDetails(10)->text(), "Navigationsleiste ein/aus");
  for (int i = 0; i <= 8; ++i) EXPECT_TRUE(chart->mnuDetails(i)->isCheckable()) << i;
  EXPECT_FALSE(chart->mnuDetails(9)->isCheckable());
  EXPECT_FALSE(chart->mnuDetails(10)->isCheckable());
  for (int i = 0; i < 12; ++i) EXPECT_FALSE(chart->mnuDetails(i)->isSeparator()) << i;

  set(chart.get(), "graphtype", 1);
  EXPECT_TRUE(chart->mnuDetails(1)->isSeparator());
  EXPECT_TRUE(chart->mnuDetails(1)->isVisible());
  EXPECT_EQ(chart->mnuDetails(5)->text(), "Navigationsleiste ein/aus");
  for (int i : {0, 4, 5}) EXPECT_FALSE(chart->mnuDetails(i)->isCheckable()) << i;
  for (int i : {2, 3}) EXPECT_TRUE(chart->mnuDetails(i)->isCheckable()) << i;
  // Back in analysis 0 the item is a switch again.
  set(chart.get(), "graphtype", 0);
  EXPECT_FALSE(chart->mnuDetails(1)->isSeparator());
  EXPECT_TRUE(chart->mnuDetails(1)->isCheckable());
}

TEST_F(AnalysisTest, TheHiddenPictureKeepsItsDesignSizeAndSavePicWritesIt) {
  EXPECT_EQ(chart->printout().widthPixels(), 2895 / 15);
  EXPECT_EQ(chart->printout().heightPixels(), 855 / 15);
  db.glucose("3/2/2004", "08:00", 120);
  chart->resize(800, 500);
  redraw(1);
  EXPECT_EQ(chart->printout().widthPixels(), 193);
  EXPECT_EQ(chart->printout().heightPixels(), 57);
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("chart.bmp"));
  chart->SavePic(file);
  const QImage saved(file);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), QSize(193, 57));
}

TEST_F(AnalysisTest, EveryAnalysisDrawsOnTheScreenAndPrintsWithTheNewInstanceDefaults) {
  // A week of readings, injections and meals of a patient.
  for (int day = 1; day <= 7; ++day) {
    const QString date = QStringLiteral("3/%1/2004").arg(day);
    db.glucose(date, "07:10", 60 + 15 * day).glucose(date, "12:30", 140 + 9 * day);
    db.glucose(date, "18:45", 40 + 25 * day).glucose(date, "23:59:30", 110 + 5 * day, 255);
    db.insulin(date, "07:15", 6 + day % 3, 0).insulin(date, "22:00", 0, 14);
    db.insulin(date, "12:35", 4, 0, true).meal(date, "07:20", 4 + day % 2).meal(date, "12:40", 5);
  }
  chart->resize(480, 300);
  for (int analysis = 0; analysis <= 13; ++analysis) {
    set(chart.get(), "graphtype", analysis);
    redraw();
    EXPECT_TRUE(chart->chartReady()) << analysis;
    EXPECT_EQ(chart->statusText(), QString()) << analysis;
    EXPECT_FALSE(chart->graph().recorded().isEmpty()) << analysis;
    zevaro::test::saveRender(chart->graph().image(), QStringLiteral("analysis-%1-screen").arg(analysis));
    print();
    page->EndDoc();
    // Analyses 6 and 11 to 13 have no printed form.
    const bool printed = analysis <= 10 && analysis != 6;
    EXPECT_EQ(!pageOps(*page, Kind::Rectangle).isEmpty() || !pageOps(*page, Kind::Line).isEmpty(), printed)
        << analysis;
    if (printed)
      zevaro::test::saveRender(page->document().renderPage(0, 100),
                               QStringLiteral("analysis-%1-paper").arg(analysis));
  }
}

}  // namespace
}  // namespace analysis_test
