// The screen pie and the wedge angle routine.
#include "drawing/pie.h"

#include <gtest/gtest.h>

#include "drawing/text_routines.h"
#include "drawing_test_util.h"

using namespace zevaro::drawing;
using namespace drawing_test;
using zevaro::canvas::Canvas;

// A single turn of 6.283136 is added or taken off, so 13 becomes 6.716864 and is still above a
// turn, while -7 becomes -0.716864 and is lifted to the floor of 0.001. Exactly one turn would
// give 0 and ends at the floor too.
TEST(AdjustRadiansTest, OneTurnAtMostAndAFloor) {
  const struct {
    float in;
    float out;
  } cases[] = {{7.0f, 0.716864f},  {-1.0f, 5.283136f}, {0.0f, 0.001f}, {6.283136f, 0.001f},
               {13.0f, 6.716864f}, {-7.0f, 0.001f},    {3.0f, 3.0f},   {0.0005f, 0.001f}};
  for (const auto& c : cases) {
    // The routine changes its argument, so it works on a copy and the table's input stays intact
    // for the failure message.
    float angle = c.in;
    EXPECT_FLOAT_EQ(Adjust_Radians(angle), c.out) << c.in;
    EXPECT_FLOAT_EQ(angle, c.out) << "written back";
  }
}

namespace {

// Recording is switched on before any drawing; the tests read the recorded operations and would
// otherwise find nothing to check.
class PieTest : public ::testing::Test {
 protected:
  Canvas pic{500, 150};
  void SetUp() override { pic.setRecording(true); }

  // The rim layers and the top face differ in the y of their centre, so this selects one layer.
  // The order of drawing is kept, which the tests use to index the slices.
  QList<DrawOp> wedgesAt(double centreY) const {
    QList<DrawOp> out;
    for (const DrawOp& op : opsOf(pic, DrawOp::Kind::Circle))
      if (op.y1 == centreY) out.append(op);
    return out;
  }
};

}  // namespace

TEST_F(PieTest, WorkedExampleSlicesAndLegend) {
  const QList<quint32> colors{0x000000FF, 0x0000FF00, 0x00FF0000};
  // The second argument is the index of the last slice and not a count: 2 stands for three slices,
  // and -1, used further down, for none.
  draw_pie(pic, 2, {1, 1, 2}, {"unter", "im Ziel", "über"}, colors);
  EXPECT_DOUBLE_EQ(pic.ScaleWidth(), 400);
  EXPECT_DOUBLE_EQ(pic.ScaleHeight(), 120);
  EXPECT_EQ(pic.recorded().first().kind, DrawOp::Kind::Clear);

  const auto top = wedgesAt(55);
  // The last rim layer lies under the top face at the same centre.
  ASSERT_EQ(top.size(), 6);
  // Entries 0 to 2 are the last rim layer and 3 to 5 the face drawn over it.
  const DrawOp* face = &top[3];
  // Slice 0 is a quarter turn of 1.570784 centred on 12 o'clock, from 0.785392 to 2.356176, and
  // each later slice starts where the one before ended. Slice 2 ends at 3.926960 + 3.141568 =
  // 7.068528, which less one turn is 0.785392 again.
  const double expected[3][2] = {{0.785392, 2.356176}, {2.356176, 3.926960}, {3.926960, 0.785392}};
  for (int i = 0; i < 3; ++i) {
    // The wedges are recorded with negative angles, so the sign is turned before comparing.
    EXPECT_NEAR(-face[i].start, expected[i][0], 1e-5) << i;
    EXPECT_NEAR(-face[i].end, expected[i][1], 1e-5) << i;
    EXPECT_EQ(face[i].color, colors[i]);
    EXPECT_EQ(face[i].x1, 85);
    EXPECT_EQ(face[i].x2, 85);
    EXPECT_EQ(face[i].aspect, 0.5);
  }
  // Ten rim layers, darker, from 64 up to 55.
  EXPECT_EQ(wedgesAt(64).size(), 3);
  EXPECT_EQ(quint32(wedgesAt(64)[0].color), quint32(ShadeColor(0xFF)));
  // Three slices in ten rim layers and one face make 33 wedges.
  EXPECT_EQ(opsOf(pic, DrawOp::Kind::Circle).size(), 33);

  EXPECT_EQ(drawing_test::textsOf(pic),
            (QStringList{"25 %  unter (1) ", "25 %  im Ziel (1) ", "50 %  über (2) "}));
  const auto texts = opsOf(pic, DrawOp::Kind::Text);
  EXPECT_EQ(texts[1].x1, 227);
  EXPECT_EQ(texts[1].y1, 50);
  EXPECT_EQ(pic.FillStyle(), zevaro::canvas::kFillTransparent);
  EXPECT_EQ(pic.FillColor(), 0u);
  // The top face shows slice 2 at 6 o'clock and slice 0 at 12 o'clock.
  EXPECT_EQ(pic.Point(85, 80), 0x00FF0000);
  EXPECT_EQ(pic.Point(85, 35), 0x000000FF);
}

TEST_F(PieTest, SingleSliceLeavesAGapAndZeroSlicesKeepTheirLegendRows) {
  draw_pie(pic, 2, {0, 7, 0}, {"a", "b", "c"}, {0xFF, 0xFF00, 0xFF0000});
  const auto face = wedgesAt(55);
  ASSERT_EQ(face.size(), 2);  // rim layer 10 and the face, slice 1 only
  EXPECT_NEAR(-face[1].start, 1.57078395, 1e-6) << "a later slice starts at 12 o'clock";
  // The only slice spans 0.999 of a turn. Its end at 7.847637 is brought back by one turn to
  // 1.564501, just short of the start; with a full turn both angles would coincide.
  EXPECT_NEAR(-face[1].end, 1.57078395 + 0.999 * 6.2831358 - 6.283136, 1e-5);
  EXPECT_EQ(drawing_test::textsOf(pic), (QStringList{"0 %  a (0) ", "100 %  b (7) ", "0 %  c (0) "}));
}

TEST_F(PieTest, CountsBeyondSixteenBitsKeepTheirValueAndShare) {
  // A few months of sensor readings exceed 32,767 in one slot.
  draw_pie(pic, 2, {40000, 10000, 0}, {"a", "b", "c"}, {0xFF, 0xFF00, 0xFF0000});
  EXPECT_EQ(drawing_test::textsOf(pic), (QStringList{"80 %  a (40000) ", "20 %  b (10000) ", "0 %  c (0) "}));
}

TEST_F(PieTest, NoSlicesOrNoTotalLeaveTheClearedPicture) {
  draw_pie(pic, -1, {}, {}, {});
  ASSERT_EQ(pic.recorded().size(), 1);
  EXPECT_EQ(pic.recorded()[0].kind, DrawOp::Kind::Clear);
  pic.clearRecorded();
  // With a total of 0 there is no share to compute, so drawing stops after the clear, as it does
  // without slices.
  draw_pie(pic, 1, {0, 0}, {"a", "b"}, {0xFF, 0xFF00});
  ASSERT_EQ(pic.recorded().size(), 1);
  pic.clearRecorded();
  draw_pie(pic, 1, {3, 1}, {"a", "b"}, {0xFF, 0xFF00}, 1);
  EXPECT_TRUE(opsOf(pic, DrawOp::Kind::Text).isEmpty()) << "no legend";
  // Without the legend the pie moves from x = 85 to 120 and grows from 85 to 105.
  EXPECT_EQ(wedgesAt(55)[0].x1, 120);
  EXPECT_EQ(wedgesAt(55)[0].x2, 105);
}
