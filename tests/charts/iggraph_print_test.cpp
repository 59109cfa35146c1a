// The insulin graph printed into a box of a page.
#include "drawing/grid_params.h"
#include "drawing/text_routines.h"
#include "iggraph_fixture.h"

namespace iggraph_test {
namespace {

using zevaro::printer::PageOp;
using Kind = PageOp::Kind;

constexpr quint32 kBolus = 0x0000FF00;
constexpr quint32 kRapid = 0x00FF00FF;
constexpr quint32 kMeals = 0x00FF0000;

class IGGraphPrintTest : public IGGraphTest {
 protected:
  // A new document each time.
  void print() {
    // Replaces the earlier printer, so that in a loop over chart types the counts cover one
    // printout and do not add up.
    page = std::make_unique<zevaro::printer::Printer>();
    page->StartDoc();
    graph->PrintGraph(page.get(), 20, 50, 180, 80);
  }
  // Reads the current page, so print() must have run first.
  QList<PageOp> rectangles(quint32 brush) {
    QList<PageOp> out;
    for (const PageOp& op : chart_test::pageOps(*page, Kind::Rectangle))
      if (op.brushColor == brush) out.append(op);
    return out;
  }
  std::unique_ptr<zevaro::printer::Printer> page;
};

TEST_F(IGGraphPrintTest, BarsAndMarksPrintInTheBoxWithTheDailySumsForEveryBarChart) {
  db.insulin("3/1/2004", "08:00", 6, 10).insulin("3/2/2004", "08:00", 5, 0, true);
  db.meal("3/1/2004", "08:00", 4).meal("3/2/2004", "08:00", 6);
  set(graph.get(), "AxisY2", true);
  for (int type : {0, 1, 2}) {
    set(graph.get(), "ChartTypeIG", type);
    print();
    // The box is given in millimetres and kept at 56.7 page units each: 20 * 56.7 = 1134 for the
    // left edge, 180 * 56.7 = 10206 for the width.
    EXPECT_FLOAT_EQ(graph->gridParams().box.left, 1134);
    EXPECT_FLOAT_EQ(graph->gridParams().box.width, 10206);
    EXPECT_EQ(graph->gridParams().scalemax, 50);  // 26 + 10 rounded up
    EXPECT_EQ(graph->gridParams().AxisTitleRight, "BE / Insulin (IE)");
    EXPECT_FALSE(graph->GraphReady());
    // Day 1: basal and bolus; day 2: the rapid bolus's ground and hatch.
    const auto bolus = rectangles(kBolus);
    // Day 1 gives one box in the bolus colour and the 5 rapid units of day 2 give another below
    // their hatch. The ASSERT guards the index 1 used further down.
    ASSERT_EQ(bolus.size(), 2) << type;
    EXPECT_EQ(bolus[0].penColor, quint32(zevaro::drawing::ShadeColor(kBolus)));
    const auto hatch = rectangles(kRapid);
    ASSERT_EQ(hatch.size(), 1);
    EXPECT_EQ(hatch[0].brushStyle, 7);
    EXPECT_EQ(hatch[0].penColor, quint32(zevaro::drawing::ShadeColor(kRapid)));
    // The ground takes the outline of its hatch, not the shaded bolus colour that day 1 has.
    EXPECT_EQ(bolus[1].penColor, hatch[0].penColor);
    const auto dots = chart_test::pageOps(*page, Kind::Circle);
    ASSERT_EQ(dots.size(), 2);
    EXPECT_EQ(dots[0].x2, 20);
    EXPECT_EQ(dots[0].brushColor, kMeals);
    // The pen is back at 0 after the printout, so the colours of the bars and marks do not carry
    // over to what is printed next.
    EXPECT_EQ(page->PenColor(), 0u);
  }
}

TEST_F(IGGraphPrintTest, OtherChartTypesLeaveThePageEmpty) {
  db.insulin("3/1/2004", "08:00", 6, 10);
  for (int type : {4, 5, 9}) {
    set(graph.get(), "ChartTypeIG", type);
    print();
    EXPECT_TRUE(chart_test::pageOps(*page, Kind::Rectangle).isEmpty());
    EXPECT_TRUE(chart_test::pageOps(*page, Kind::Line).isEmpty());
    // The box is laid out even though no rectangle or line is printed: 80 * 56.7 = 4536.
    EXPECT_FLOAT_EQ(graph->gridParams().box.height, 4536);
    EXPECT_FALSE(graph->GraphReady());
  }
}

}  // namespace
}  // namespace iggraph_test
