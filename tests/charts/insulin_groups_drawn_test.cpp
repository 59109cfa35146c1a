// The insulin the charts draw, entry by entry, in its one group: the insulin
// graph's day bars (basal, bolus, hatched rapid bolus), the insulin bars over
// the glucose and the pressure chart (basal part and bolus part, with one
// series or both) and the pressure chart's printed insulin detail. A pump rate
// is basal insulin whichever column holds its units.
#include <QDate>
#include <map>

#include "bpchart_fixture.h"
#include "fixtures/insulin_cases.h"
#include "iggraph_fixture.h"
#include "platform/automation/late_binding.h"

namespace {

using chart_test::ops;
using chart_test::set;
using zevaro::canvas::DrawOp;
using zevaro::printer::PageOp;
using zevaro::testing::everyInsulinCase;
using zevaro::testing::InsulinCase;
using zevaro::testing::kFirstInsulinDay;
using zevaro::testing::PatientDb;
using Kind = DrawOp::Kind;

constexpr quint32 kBolus = 0x0000FF00;
constexpr quint32 kBasal = 0x00FFFFFF;
constexpr quint32 kRapid = 0x00FF00FF;
constexpr double kUnitHeight = 5;  // chart units per insulin unit of the overlays

double dayIndex(const InsulinCase& c) {
  return kFirstInsulinDay.daysTo(c.day);
}

// Summed heights of the boxes of a colour by their left edge.
std::map<double, double> heightsByX(const QList<DrawOp>& boxes) {
  std::map<double, double> out;
  for (const DrawOp& op : boxes) out[op.x1] += std::abs(op.y2 - op.y1);
  return out;
}

class DrawnGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    zevaro::testing::writeInsulinCases(db, cases);
  }

  template <class Chart>
  void periodOf(Chart& chart) {
    chart.resize(700, 400);
    set(&chart, "DatabaseName", db.path());
    set(&chart, "datefrom", PatientDb::date(kFirstInsulinDay.toString("M/d/yyyy")));
    set(&chart, "DateUntil", PatientDb::date(cases.back().date()));
    chart.graph().setRecording(true);
  }

  zevaro::ui::ScriptedUiService ui;
  PatientDb db;
  const std::vector<InsulinCase> cases = everyInsulinCase();
};

TEST_F(DrawnGroupsTest, InsulinGraphDayBarsStackEachGroup) {
  auto graph = iggraph_test::newGraph();
  ASSERT_TRUE(graph);
  periodOf(*graph);
  set(graph.get(), "ShowIntakes", false);
  graph->graph().clearRecorded();
  graph->draw(0);
  const double yf = graph->gridParams().yfactor;
  ASSERT_GT(yf, 0);
  const auto& pic = graph->graph();
  // The rapid segment is a bolus-coloured ground under the rapid hatch.
  const auto basal = heightsByX(ops(pic, Kind::FilledBox, kBasal));
  const auto bolusGround = heightsByX(ops(pic, Kind::FilledBox, kBolus));
  const auto rapid = heightsByX(ops(pic, Kind::Box, kRapid));
  const auto at = [](const std::map<double, double>& m, double x) {
    const auto it = m.find(x);
    return it == m.end() ? 0.0 : it->second;
  };
  for (const InsulinCase& c : cases) {
    SCOPED_TRACE(c.date().toStdString());
    const double x = dayIndex(c) * 1440 + 120;
    EXPECT_NEAR(at(basal, x) / yf, c.basalUnits(), 1e-3);
    EXPECT_NEAR(at(bolusGround, x) / yf, c.bolusUnits() + c.rapidUnits(), 1e-3);
    EXPECT_NEAR(at(rapid, x) / yf, c.rapidUnits(), 1e-3);
  }
}

// The overlay bars of the glucose and the pressure chart: both series, the
// bolus series alone and the basal series alone.
template <class Chart>
void checkOverlayBars(Chart& chart, const std::vector<InsulinCase>& cases) {
  struct Shown {
    bool bolus, basal;
  };
  for (const Shown shown : {Shown{true, true}, Shown{true, false}, Shown{false, true}}) {
    SCOPED_TRACE(::testing::Message() << "bolus " << shown.bolus << " basal " << shown.basal);
    set(&chart, "ShowInsulin1", shown.bolus);
    set(&chart, "ShowInsulin2", shown.basal);
    chart.graph().clearRecorded();
    chart.draw(0);
    const auto basal = heightsByX(ops(chart.graph(), Kind::FilledBox, kBasal));
    const auto bolus = heightsByX(ops(chart.graph(), Kind::FilledBox, kBolus));
    double drawn = 0, expected = 0;
    for (const InsulinCase& c : cases) {
      SCOPED_TRACE(c.date().toStdString());
      const double x = dayIndex(c) * 1440 + c.hour * 60 + 30 + 5;
      const double basalUnits = shown.basal ? c.basalUnits() : 0;
      const double bolusUnits = shown.bolus ? c.bolusUnits() + c.rapidUnits() : 0;
      EXPECT_NEAR(basal.count(x) ? basal.at(x) / kUnitHeight : 0, basalUnits, 1e-3);
      EXPECT_NEAR(bolus.count(x) ? bolus.at(x) / kUnitHeight : 0, bolusUnits, 1e-3);
      expected += basalUnits + bolusUnits;
    }
    for (const auto* part : {&basal, &bolus})
      for (const auto& [x, height] : *part) drawn += height / kUnitHeight;
    EXPECT_NEAR(drawn, expected, 1e-3) << "no bar outside the entries";
  }
}

TEST_F(DrawnGroupsTest, GlucoseChartOverlayDrawsEachGroupInItsPart) {
  auto chart = chart_test::newChart();
  ASSERT_TRUE(chart);
  periodOf(*chart);
  checkOverlayBars(*chart, cases);
}

TEST_F(DrawnGroupsTest, PressureChartOverlayDrawsEachGroupInItsPart) {
  auto chart = bpchart_test::newChart();
  ASSERT_TRUE(chart);
  periodOf(*chart);
  set(chart.get(), "ShowPressure", false);
  checkOverlayBars(*chart, cases);
}

// The printed insulin detail of the pressure chart: the bolus type prints the
// bolus and rapid groups, the basal type the basal group, at one height per
// unit.
TEST_F(DrawnGroupsTest, PressureChartInsulinDetailPrintsTheGroupOfItsType) {
  auto chart = bpchart_test::newChart();
  ASSERT_TRUE(chart);
  periodOf(*chart);
  constexpr int kColor = 0x00008000;
  for (const short type : {1, 2}) {
    SCOPED_TRACE(type);
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    chart->PrintGraph(&vsp, 20, 50, 180, 80);
    const qsizetype before = vsp.pageOps(0).size();
    ASSERT_TRUE(zevaro::automation::callByName(chart.get(), QStringLiteral("print_details_insulin"),
                                               {QVariant::fromValue<QObject*>(&vsp), type, kColor})
                    .ok());
    const QList<PageOp> added = vsp.pageOps(0).mid(before);
    vsp.EndDoc();
    std::vector<double> heights;
    for (const PageOp& op : added)
      if (op.kind == PageOp::Kind::Rectangle && op.brushColor == quint32(kColor) &&
          op.brushStyle == zevaro::printer::kBrushSolid)
        heights.push_back(std::abs(op.y2 - op.y1));
    std::vector<double> units;
    for (const InsulinCase& c : cases) {
      const double u = type == 1 ? c.bolusUnits() + c.rapidUnits() : c.basalUnits();
      if (u > 0) units.push_back(u);
    }
    ASSERT_EQ(heights.size(), units.size());
    const double perUnit = heights[0] / units[0];
    for (size_t i = 0; i < units.size(); ++i)
      EXPECT_NEAR(heights[i] / units[i], perUnit, perUnit * 0.02) << i;
  }
}

}  // namespace
