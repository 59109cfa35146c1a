// Print coordinates: the box's scale and the tx/ty mapping with its rounding
// and clamping.
#include "drawing/grid_params.h"

#include <gtest/gtest.h>

using namespace zevaro::drawing;

namespace {

// The one-day chart with scalemax 300 in a 1800 x 900 twip box at (500, 1000).
void setUpOneDayBox() {
  GridParams p;
  p.scalemax = 300;
  p.box.left = 500;
  p.box.top = 1000;
  p.box.width = 1800;
  p.box.height = 900;
  SetupPrintCoords(p.box, -180, 300, 1620, -37.5);
  CurrentGridParams() = p;
}

}  // namespace

TEST(PrintCoordsTest, SetupDerivesScaleAndOriginInSinglePrecision) {
  PrintBox box;
  box.width = 1800;
  box.height = 900;
  SetupPrintCoords(box, -180, 300, 1620, -37.5);
  EXPECT_EQ(box.scaleX, 1.0f);
  EXPECT_EQ(box.scaleY, 900.0f / 337.5f);
  EXPECT_EQ(box.originX, -180.0f);
  EXPECT_EQ(box.originY, -37.5f);
}

TEST(PrintCoordsTest, WorkedExampleOfOneDayChart) {
  setUpOneDayBox();
  EXPECT_EQ(tx(0), 680);
  EXPECT_EQ(tx(1440), 2120);
  EXPECT_EQ(tx(-180), 500);
  EXPECT_EQ(tx(-1000), -320) << "no clamp left of the box";
  EXPECT_EQ(ty(0), 1900);
  EXPECT_EQ(ty(300), 1100);
  EXPECT_EQ(ty(-0.6), 1902);
  EXPECT_GT(ty(-50), 1900) << "values below 0 lie below the box";
}

TEST(PrintCoordsTest, ValueAboveScaleMaxIsClampedAndLowersTheVariable) {
  setUpOneDayBox();
  double value = 450;
  EXPECT_EQ(ty(value), 1100);
  EXPECT_EQ(value, 300);
  qint16 target = 320;
  EXPECT_EQ(ty(target), 1100);
  EXPECT_EQ(target, 300);
  const double fixed = 450;
  EXPECT_EQ(ty(fixed), 1100);
  EXPECT_EQ(fixed, 450);
  EXPECT_EQ(ty(450.0), 1100);
}

TEST(PrintCoordsTest, HalvesRoundToEvenAndNoResultLiesAboveTheTop) {
  GridParams p;
  p.scalemax = 300;
  p.box.left = 1234;
  p.box.top = 1000;
  p.box.width = 100;
  p.box.height = 100;
  SetupPrintCoords(p.box, 0, 100, 100, 0);
  CurrentGridParams() = p;
  EXPECT_EQ(tx(0.5), 1234);
  EXPECT_EQ(tx(1.5), 1236);
  EXPECT_EQ(tx(2.5), 1236);
  EXPECT_EQ(ty(0.5), 1100) << "1099.5 rounds to the even 1100";
  EXPECT_EQ(ty(1.5), 1098);
  // The window's top is 100 but scalemax 300: 200 would lie above the box.
  EXPECT_EQ(ty(200), 1000);
}

TEST(PrintCoordsTest, UnmappableValuesGiveZero) {
  GridParams p;
  p.scalemax = 100;
  p.box.width = 100;
  p.box.height = 100;
  SetupPrintCoords(p.box, 0, 0, 0, 0);  // no width and no height
  CurrentGridParams() = p;
  EXPECT_EQ(tx(5), 0);
  EXPECT_EQ(ty(5), 0);
}
