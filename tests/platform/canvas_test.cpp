// The screen picture: scale, exact pixel colours, text metrics, recording.
#include "platform/canvas/canvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using zevaro::canvas::Canvas;
using zevaro::canvas::DrawOp;
using zevaro::canvas::LineShape;

namespace {

constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kWhite = 0x00FFFFFF;

}  // namespace

TEST(CanvasTest, UpwardScaleMapsChartUnitsToPixels) {
  Canvas pic(200, 100);
  pic.Scale(0, 100, 200, 0);  // y grows upward
  pic.Line(10, 10, 50, 50, kRed, LineShape::FilledBox);
  // Chart (10, 10)-(50, 50) is pixel x 10..50, y 50..90.
  EXPECT_EQ(pic.Point(30, 30), kRed);
  EXPECT_EQ(quint32(pic.image().pixel(10, 90) & 0xFFFFFF), 0xFF0000u);  // RGB red
  EXPECT_EQ(quint32(pic.image().pixel(50, 50) & 0xFFFFFF), 0xFF0000u);
  EXPECT_EQ(pic.Point(60, 30), kWhite);
  EXPECT_EQ(pic.Point(-1, 30), -1);
  EXPECT_EQ(pic.Point(30, 101), -1);
}

TEST(CanvasTest, ShapesAreDrawnWithoutAntialiasing) {
  Canvas pic(120, 120);
  pic.Scale(0, 0, 120, 120);
  pic.setFillStyle(zevaro::canvas::kFillSolid);
  pic.setFillColor(kBlue);
  pic.Circle(60, 60, 50, kRed);
  pic.Line(0, 0, 119, 100, kRed);
  QSet<QRgb> colours;
  for (int y = 0; y < 120; ++y)
    for (int x = 0; x < 120; ++x) colours.insert(pic.image().pixel(x, y) & 0xFFFFFF);
  EXPECT_EQ(colours, (QSet<QRgb>{0xFFFFFF, 0xFF0000, 0x0000FF}));
}

TEST(CanvasTest, BoxOutlineAndFilledBoxCoverTheirCornersExactly) {
  Canvas pic(40, 40);
  pic.Scale(0, 0, 40, 40);
  pic.Line(5, 5, 15, 15, kRed, LineShape::Box);
  EXPECT_EQ(pic.Point(5, 5), kRed);
  EXPECT_EQ(pic.Point(15, 15), kRed);
  EXPECT_EQ(pic.Point(10, 10), kWhite);  // transparent fill
  EXPECT_EQ(pic.Point(16, 15), kWhite);
  pic.Line(20, 20, 30, 30, kBlue, LineShape::FilledBox);
  EXPECT_EQ(pic.Point(25, 25), kBlue);
  EXPECT_EQ(pic.Point(31, 30), kWhite);
}

TEST(CanvasTest, WedgeWithNegativeAnglesIsFilledPie) {
  Canvas pic(200, 200);
  pic.Scale(0, 0, 200, 200);
  pic.setFillStyle(zevaro::canvas::kFillSolid);
  pic.setFillColor(kBlue);
  // Quarter from 0 to pi/2: the upper-right quarter on screen.
  pic.Circle(100, 100, 80, kRed, -0.001, -1.5707963, 1.0);
  EXPECT_EQ(pic.Point(140, 60), kBlue);
  EXPECT_EQ(pic.Point(60, 60), kWhite);
  EXPECT_EQ(pic.Point(140, 140), kWhite);
  // Aspect 0.5 halves the height, the radius measured along x.
  Canvas flat(200, 200);
  flat.Scale(0, 0, 200, 200);
  flat.setFillStyle(zevaro::canvas::kFillSolid);
  flat.setFillColor(kBlue);
  flat.Circle(100, 100, 80, kRed, -0.001, -6.28, 0.5);
  EXPECT_EQ(flat.Point(40, 100), kBlue);
  EXPECT_EQ(flat.Point(100, 55), kWhite);
  EXPECT_EQ(flat.Point(100, 125), kBlue);
}

TEST(CanvasTest, TextHeightIsNegativeOnUpwardScaleAndPrintMovesToNextLine) {
  Canvas pic(400, 300);
  pic.Scale(-50, 200, 350, -100);
  EXPECT_LT(pic.TextHeight("XXX"), 0);
  EXPECT_GT(pic.TextWidth("XXX"), 0);
  pic.setCurrentX(100);
  pic.setCurrentY(150);
  pic.Print("Hallo");
  EXPECT_DOUBLE_EQ(pic.CurrentX(), -50);
  EXPECT_DOUBLE_EQ(pic.CurrentY(), 150 + pic.TextHeight("Hallo"));
  // Default scale is twips: 15 per pixel.
  Canvas twips(100, 50);
  EXPECT_DOUBLE_EQ(twips.ScaleWidth(), 1500);
  EXPECT_DOUBLE_EQ(twips.ScaleHeight(), 750);
}

TEST(CanvasTest, ScaleConversionsBetweenUnitsPixelsAndTwips) {
  Canvas pic(460, 230);
  pic.Scale(-180, 200, 1620, -30);
  EXPECT_DOUBLE_EQ(pic.ScaleY(200, zevaro::canvas::kUser, zevaro::canvas::kPixels), 200.0);
  EXPECT_DOUBLE_EQ(pic.ScaleX(1800, zevaro::canvas::kUser, zevaro::canvas::kPixels), 460.0);
  EXPECT_DOUBLE_EQ(pic.ScaleX(15, zevaro::canvas::kTwips, zevaro::canvas::kPixels), 1.0);
  EXPECT_DOUBLE_EQ(pic.ScaleY(1, zevaro::canvas::kPixels, zevaro::canvas::kTwips), 15.0);
  // Mouse positions in pixels back to chart units.
  EXPECT_DOUBLE_EQ(pic.chartX(0), -180);
  EXPECT_DOUBLE_EQ(pic.chartX(460), 1620);
  EXPECT_DOUBLE_EQ(pic.chartY(200), 0);
}

TEST(CanvasTest, SystemColoursAreTranslatedAndBackColorErases) {
  Canvas pic(10, 10);
  pic.setBackColor(0x80000000u + zevaro::canvas::kColorWindow);
  const quint32 window = zevaro::canvas::systemColor(zevaro::canvas::kColorWindow);
  EXPECT_EQ(pic.Point(5 * 15, 5 * 15), window);
  pic.PSet(15, 15, kRed);
  pic.setBackColor(kBlue);
  EXPECT_EQ(pic.Point(15, 15), kBlue);
}

TEST(CanvasTest, RecordsOperationsInChartUnits) {
  Canvas pic(100, 100);
  pic.Scale(0, 10, 10, 0);
  pic.setRecording(true);
  pic.Line(1, 2, 3, 4, kRed);
  pic.Line(1, 2, 3, 4, kBlue, LineShape::FilledBox);
  pic.setForeColor(0x80000000u + zevaro::canvas::kColorWindowText);
  pic.setCurrentX(5);
  pic.setCurrentY(6);
  pic.Print("07");
  ASSERT_EQ(pic.recorded().size(), 3);
  const DrawOp& line = pic.recorded()[0];
  EXPECT_EQ(line.kind, DrawOp::Kind::Line);
  EXPECT_EQ(line.x1, 1);
  EXPECT_EQ(line.y2, 4);
  EXPECT_EQ(line.color, kRed);
  EXPECT_EQ(pic.recorded()[1].kind, DrawOp::Kind::FilledBox);
  const DrawOp& text = pic.recorded()[2];
  EXPECT_EQ(text.kind, DrawOp::Kind::Text);
  EXPECT_EQ(text.text, "07");
  EXPECT_EQ(text.x1, 5);
  EXPECT_EQ(text.y1, 6);
  EXPECT_EQ(text.color, zevaro::canvas::systemColor(zevaro::canvas::kColorWindowText));
}

TEST(CanvasTest, SavesBitmapFiles) {
  QTemporaryDir dir;
  Canvas pic(30, 20);
  pic.Line(0, 0, 150, 150, kRed, LineShape::FilledBox);
  const QString path = dir.filePath("chart.bmp");
  ASSERT_TRUE(pic.SavePicture(path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.read(2), QByteArray("BM"));
  QImage back(path);
  EXPECT_EQ(back.size(), QSize(30, 20));
  EXPECT_EQ(back.pixel(5, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_FALSE(pic.SavePicture(dir.filePath("missing/folder/chart.bmp")));
}

TEST(CanvasTest, DottedLinesAndHatchedFillsLeaveGaps) {
  Canvas pic(60, 60);
  pic.Scale(0, 0, 60, 60);
  pic.setDrawStyle(zevaro::canvas::kDrawDot);
  pic.Line(0, 5, 59, 5, kRed);
  int red = 0;
  for (int x = 0; x < 60; ++x) red += pic.Point(x, 5) == kRed;
  EXPECT_GT(red, 10);
  EXPECT_LT(red, 50);

  pic.setDrawStyle(zevaro::canvas::kDrawSolid);
  pic.setFillStyle(zevaro::canvas::kFillDownwardDiagonal);
  pic.setFillColor(kBlue);
  pic.Line(10, 10, 50, 50, kRed, LineShape::Box);
  int blue = 0, white = 0;
  for (int y = 12; y < 48; ++y)
    for (int x = 12; x < 48; ++x) (pic.Point(x, y) == kBlue ? blue : white) += pic.Point(x, y) != kRed;
  EXPECT_GT(blue, 50);
  EXPECT_GT(white, blue);
}
