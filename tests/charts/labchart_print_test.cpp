// The weight chart printed into a box of a page.
#include "drawing/grid_params.h"
#include "labchart_fixture.h"

namespace labchart_test {
namespace {

using Kind = PageOp::Kind;

class LabChartPrintTest : public LabChartTest {
 protected:
  void print(bool noGrid = false) {
    vsp = std::make_unique<zevaro::printer::Printer>();
    vsp->StartDoc();
    chart->PrintGraph(vsp.get(), 20, 50, 118, 60, noGrid);
  }

  std::unique_ptr<zevaro::printer::Printer> vsp;
};

TEST_F(LabChartPrintTest, BoxInMillimetresAndTheChartWindow) {
  db.dayInfo("3/2/2004", 70).dayInfo("3/3/2004", 72);
  print();
  const auto& box = chart->gridParams().box;
  EXPECT_FLOAT_EQ(box.left, float(20 * 56.7));
  EXPECT_FLOAT_EQ(box.width, float(118 * 56.7));
  EXPECT_EQ(chart->gridParams().scalemax, 1000);
  EXPECT_DOUBLE_EQ(chart->gridParams().datefrom, PatientDb::date("3/1/2004"));
  // x = 0 lies 80/1180 of the width into the box; y = 0 on its bottom edge.
  const QList<PageOp> lines = pageOps(*vsp, Kind::Line);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_NEAR(lines[0].x1, box.left + 80 * box.width / 1180, 0.5);
  EXPECT_NEAR(lines[0].y1, box.top + box.height, 0.5);
  // The value axis' top (1000) lies a sixth of the height below the box's top.
  const QList<PageOp> frame = pageOps(*vsp, Kind::Rectangle);
  ASSERT_EQ(frame.size(), 1);
  EXPECT_NEAR(std::min(frame[0].y1, frame[0].y2), box.top + box.height / 6, 0.5);
  EXPECT_EQ(frame[0].brushStyle, zevaro::printer::kBrushTransparent);
}

TEST_F(LabChartPrintTest, TargetUnderAndOverTheDataAndDotsOfThirtyTwips) {
  db.dayInfo("3/2/2004", 70).dayInfo("3/3/2004", 72).dayInfo("3/5/2004", 71);
  set(chart.get(), "Target", 71.0);
  print();
  int targets = 0;
  for (const PageOp& op : pageOps(*vsp, Kind::Line))
    if (op.penColor == 65280) {
      ++targets;
      EXPECT_NEAR(op.penWidth, 0.5 * 56.7, 0.01);
    }
  EXPECT_EQ(targets, 2);
  const QList<PageOp> circles = pageOps(*vsp, Kind::Circle);
  // One circle for the first point, two for each further point.
  ASSERT_EQ(circles.size(), 5);
  for (const PageOp& c : circles) {
    EXPECT_EQ(c.x2, 30);
    EXPECT_EQ(c.brushColor, 65535u);
    EXPECT_EQ(c.penColor, 0x0000C0C0u);
  }
  EXPECT_EQ(get(chart.get(), "DBField").toString(), QStringLiteral("iweight"));
  // The printing control's state on return.
  EXPECT_EQ(vsp->PenColor(), 0u);
  EXPECT_EQ(vsp->penWidth(), 0);
  EXPECT_EQ(vsp->BrushColor(), 0u);
  EXPECT_EQ(vsp->BrushStyle(), zevaro::printer::kBrushTransparent);
  EXPECT_EQ(vsp->fontsize(), 8);
  EXPECT_EQ(vsp->TextAngle(), 0);
  EXPECT_FALSE(vsp->FontBold());
}

// A day record with weight 0 (a day with an illness mark only) is no weight
// on paper either: the printed axis spans the weights.
TEST_F(LabChartPrintTest, AWeightOfZeroLeavesThePrintedAxisToTheWeights) {
  db.dayInfo("3/2/2004", 70).dayInfo("3/3/2004", 0).dayInfo("3/5/2004", 72);
  print();
  QStringList labels;
  for (const PageOp& op : pageOps(*vsp, Kind::Text))
    if (op.text.contains(QLatin1Char(','))) labels << op.text;
  ASSERT_EQ(labels.size(), 10);
  EXPECT_EQ(labels.first(), "69,8");
  EXPECT_EQ(labels.last(), "72,5");
}

TEST_F(LabChartPrintTest, NoGridPrintsTheSame) {
  db.dayInfo("3/2/2004", 70).dayInfo("3/3/2004", 72);
  print(false);
  const QList<PageOp> with = vsp->pageOps(0);
  print(true);
  const QList<PageOp> without = vsp->pageOps(0);
  ASSERT_EQ(with.size(), without.size());
  for (qsizetype i = 0; i < with.size(); ++i) {
    EXPECT_EQ(with[i].x1, without[i].x1);
    EXPECT_EQ(with[i].text, without[i].text);
  }
}

TEST_F(LabChartPrintTest, TitleTurnedUpwardLeftOfTheLabels) {
  print();
  bool found = false;
  for (const PageOp& op : pageOps(*vsp, Kind::Text))
    if (op.textAngle == 900) {
      found = true;
      EXPECT_EQ(op.text, zevaro::common::loadres(5810).value_or(QString()));
    }
  EXPECT_TRUE(found);
}

TEST_F(LabChartTest, PrintGridWithoutABoxPutsEveryMarkInTheCorner) {
  zevaro::printer::Printer vsp;
  db.dayInfo("3/2/2004", 70);
  chart->PrintGrid(&vsp);
  for (const PageOp& op : pageOps(vsp, Kind::Line)) {
    EXPECT_EQ(op.x1, 0);
    EXPECT_EQ(op.y1, 0);
  }
}

}  // namespace
}  // namespace labchart_test
