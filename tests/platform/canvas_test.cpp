// The screen picture: scale, exact pixel colours, text metrics, recording.
#include "platform/canvas/canvas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <memory>
#include <random>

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

namespace {

// The same drawing done by the raster engine's own stroking and pattern fill,
// on a white RGB32 picture of the canvas's size.
QImage referencePicture(QSize size, const std::function<void(QPainter&)>& draw) {
  QImage reference(size, QImage::Format_RGB32);
  reference.fill(Qt::white);
  QPainter painter(&reference);
  painter.setRenderHint(QPainter::Antialiasing, false);
  draw(painter);
  return reference;
}

QPen thinPen(QRgb rgb, int width) {
  QPen pen{QColor(rgb)};
  pen.setWidth(width);
  pen.setCapStyle(Qt::SquareCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

// Horizontal and vertical lines, single points, boxes and hatches are drawn
// by faster means than the raster engine's stroker; every pixel must be the
// one the stroker and the pattern brush would have set, also where the
// shape runs off the picture.
TEST(CanvasTest, FastLinesBoxesAndHatchesSetTheStrokersPixels) {
  const QSize size(90, 60);
  struct Shape {
    int x1, y1, x2, y2;
  };
  const Shape lines[] = {{5, 7, 80, 7},    {80, 9, 5, 9},    {-20, 30, 200, 30}, {12, 2, 12, 55},
                         {40, 70, 40, -5}, {33, 33, 33, 33}, {0, 0, 89, 0},      {89, 59, 89, 0}};
  for (int width : {0, 1}) {
    for (const Shape& s : lines) {
      Canvas pic(size.width(), size.height());
      pic.Scale(0, 0, size.width(), size.height());
      pic.setDrawWidth(width);
      pic.Line(s.x1, s.y1, s.x2, s.y2, kRed);
      const QImage reference = referencePicture(size, [&](QPainter& p) {
        p.setPen(thinPen(qRgb(255, 0, 0), width));
        if (s.x1 == s.x2 && s.y1 == s.y2)
          p.drawPoint(s.x1, s.y1);
        else
          p.drawLine(s.x1, s.y1, s.x2, s.y2);
      });
      EXPECT_EQ(pic.image(), reference)
          << "line " << s.x1 << "," << s.y1 << "-" << s.x2 << "," << s.y2 << " width " << width;
    }
  }

  for (int width : {0, 1, 2}) {
    for (const QPoint at : {QPoint(33, 33), QPoint(0, 0), QPoint(89, 59)}) {
      Canvas pic(size.width(), size.height());
      pic.Scale(0, 0, size.width(), size.height());
      pic.setDrawWidth(width);
      pic.PSet(at.x(), at.y(), kBlue);
      const QImage reference = referencePicture(size, [&](QPainter& p) {
        p.setPen(thinPen(qRgb(0, 0, 255), width));
        p.drawPoint(at);
      });
      EXPECT_EQ(pic.image(), reference) << "point " << at.x() << "," << at.y() << " width " << width;
    }
  }

  const Shape boxes[] = {{5, 5, 30, 40},   {30, 40, 5, 5}, {10, 10, 11, 50}, {10, 10, 60, 11},
                         {20, 20, 20, 20}, {3, 4, 88, 58}, {60, 30, 200, 90}};
  for (int style : {zevaro::canvas::kFillTransparent, zevaro::canvas::kFillSolid,
                    zevaro::canvas::kFillDownwardDiagonal, zevaro::canvas::kFillDiagonalCross}) {
    for (const Shape& s : boxes) {
      Canvas pic(size.width(), size.height());
      pic.Scale(0, 0, size.width(), size.height());
      pic.setFillStyle(style);
      pic.setFillColor(kBlue);
      pic.Line(s.x1, s.y1, s.x2, s.y2, kRed, LineShape::Box);
      const QRect box(QPoint(std::min(s.x1, s.x2), std::min(s.y1, s.y2)),
                      QPoint(std::max(s.x1, s.x2), std::max(s.y1, s.y2)));
      const QImage reference = referencePicture(size, [&](QPainter& p) {
        const Qt::BrushStyle brush = style == zevaro::canvas::kFillSolid              ? Qt::SolidPattern
                                     : style == zevaro::canvas::kFillDownwardDiagonal ? Qt::FDiagPattern
                                     : style == zevaro::canvas::kFillDiagonalCross    ? Qt::DiagCrossPattern
                                                                                      : Qt::NoBrush;
        if (brush != Qt::NoBrush) p.fillRect(box, QBrush(QColor(0, 0, 255), brush));
        p.setPen(thinPen(qRgb(255, 0, 0), 1));
        // The stroker leaves a box of one pixel empty; the canvas sets its pixel.
        if (box.size() == QSize(1, 1))
          p.drawPoint(box.topLeft());
        else
          p.drawRect(QRect(box.topLeft(), QSize(box.width() - 1, box.height() - 1)));
      });
      EXPECT_EQ(pic.image(), reference)
          << "box " << s.x1 << "," << s.y1 << "-" << s.x2 << "," << s.y2 << " fill style " << style;
    }
  }
}

// Sloped thin lines are set by the canvas itself; every pixel must be the one
// the raster engine's stroker sets, in every direction and slope.
TEST(CanvasTest, SlopedThinLinesSetTheStrokersPixels) {
  const QSize size(160, 120);
  std::mt19937 random(20261217);
  for (int round = 0; round < 60; ++round) {
    Canvas pic(size.width(), size.height());
    pic.Scale(0, 0, size.width(), size.height());
    pic.setDrawWidth(round % 2);
    struct Segment {
      QLine line;
      QRgb rgb;
    };
    std::vector<Segment> segments;
    for (int i = 0; i < 40; ++i) {
      const int reach = i % 3 == 0 ? 150 : i % 3 == 1 ? 12 : 3;
      const int x1 = int(random() % size.width()), y1 = int(random() % size.height());
      const int x2 = std::clamp(x1 + int(random() % (2 * reach + 1)) - reach, 0, size.width() - 1);
      int y2 = std::clamp(y1 + int(random() % (2 * reach + 1)) - reach, 0, size.height() - 1);
      if (i % 7 == 0) y2 = std::clamp(y1 + (x2 - x1) * (i % 2 ? 1 : -1), 0, size.height() - 1);  // diagonals
      const QRgb rgb = qRgb(int(random() % 256), int(random() % 256), int(random() % 256));
      segments.push_back({QLine(x1, y1, x2, y2), rgb});
      pic.Line(x1, y1, x2, y2, zevaro::canvas::fromRgb32(rgb));
    }
    const QImage reference = referencePicture(size, [&](QPainter& p) {
      for (const Segment& segment : segments) {
        p.setPen(thinPen(segment.rgb, round % 2));
        if (segment.line.p1() == segment.line.p2())
          p.drawPoint(segment.line.p1());
        else
          p.drawLine(segment.line);
      }
    });
    ASSERT_EQ(pic.image(), reference) << "round " << round;
  }
}

// Widths and laid-out texts are kept per font: after a change of font the
// text is measured and printed in the new one.
TEST(CanvasTest, TextIsMeasuredAndPrintedInTheCurrentFont) {
  Canvas pic(300, 60);
  pic.Scale(0, 0, 300, 60);
  const QString text = QStringLiteral("Blutzucker 12.03.2026");
  const double small = pic.TextWidth(text);
  pic.setFontsize(16);
  const double large = pic.TextWidth(text);
  EXPECT_GT(large, 1.5 * small);
  pic.setFontBold(true);
  EXPECT_GT(pic.TextWidth(text), large);

  const auto inkWidth = [](const QImage& image) {
    int right = -1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF) right = std::max(right, x);
    return right;
  };
  pic.setFontBold(false);
  pic.setFontsize(8);
  pic.Print(text);
  const int smallInk = inkWidth(pic.image());
  pic.Cls();
  pic.setFontsize(16);
  pic.Print(text);
  EXPECT_GT(inkWidth(pic.image()), smallInk * 3 / 2);
  EXPECT_NEAR(inkWidth(pic.image()), large, 4);
}

// Texts printed one after another on the open picture take the font current
// at each: the same as printing each on a picture shown in between, after a
// change of size, of boldness and after a turned text in another font.
TEST(CanvasTest, EachPrintedTextTakesTheFontCurrentThen) {
  const auto draw = [](bool showBetween) {
    auto pic = std::make_unique<Canvas>(300, 120);
    pic->Scale(0, 0, 300, 120);
    const auto print = [&](double y, const QString& text) {
      pic->setCurrentX(5);
      pic->setCurrentY(y);
      pic->Print(text);
      if (showBetween) pic->Refresh();
    };
    print(0, QStringLiteral("Blutzucker"));
    pic->setFontsize(16);
    print(20, QStringLiteral("Blutzucker"));
    pic->setFontBold(true);
    print(50, QStringLiteral("Blutzucker"));
    QFont turned(QStringLiteral("Courier New"));
    turned.setPixelSize(11);
    pic->drawTextAtPixel(250, 110, 90, turned, QStringLiteral("mg/dl"));
    if (showBetween) pic->Refresh();
    print(80, QStringLiteral("Blutzucker"));
    return pic->image().copy();
  };
  EXPECT_EQ(draw(false), draw(true));
}

// A font member turned off after the application's font changed (a desktop
// setting changed while the program runs): the picture's font set it only now,
// and the text after it shows it off, as on a picture shown in between.
TEST(CanvasTest, AFontMemberTurnedOffAfterTheApplicationFontChangedShows) {
  struct Case {
    const char* name;
    std::function<void(Canvas&)> turnOff;
  };
  const Case cases[] = {
      {"bold", [](Canvas& pic) { pic.setFontBold(false); }},
      {"italic", [](Canvas& pic) { pic.setFontItalic(false); }},
      {"underline", [](Canvas& pic) { pic.setFontUnderline(false); }},
  };
  const QFont before = QGuiApplication::font();
  for (const Case& c : cases) {
    const auto draw = [&](bool showBetween) {
      QGuiApplication::setFont(before);
      Canvas pic(300, 60);
      pic.Scale(0, 0, 300, 60);
      QFont desktop = before;
      desktop.setBold(true);
      desktop.setItalic(true);
      desktop.setUnderline(true);
      QGuiApplication::setFont(desktop);
      pic.setCurrentX(5);
      pic.Print(QStringLiteral("Blutzucker"));
      if (showBetween) pic.Refresh();
      c.turnOff(pic);
      pic.setCurrentX(5);
      pic.Print(QStringLiteral("Blutzucker"));
      return pic.image().copy();
    };
    EXPECT_EQ(draw(false), draw(true)) << c.name;
  }
  QGuiApplication::setFont(before);
}

// A picture resized larger or smaller is drawn to its new edges with its new
// scale, as a picture made in that size from the start.
TEST(CanvasTest, AResizedPictureIsDrawnToItsNewEdges) {
  const auto draw = [](Canvas& pic) {
    pic.Scale(0, 0, 100, 100);
    pic.Line(0, 98, 99, 98, kRed);
    pic.Line(97, 0, 97, 99, kBlue);
    pic.Line(2, 3, 99, 95, kRed);
    pic.Line(99, 10, 5, 99, kBlue);
    pic.Line(80, 80, 99, 99, kRed, LineShape::FilledBox);
    pic.setFillStyle(zevaro::canvas::kFillSolid);
    pic.setFillColor(kBlue);
    pic.Circle(90, 90, 4, kRed);
    pic.Circle(99, 50, 4, kRed);
  };
  for (const QSize size : {QSize(150, 110), QSize(40, 30)}) {
    Canvas resized(70, 50);
    draw(resized);
    resized.resize(size.width(), size.height());
    draw(resized);
    Canvas fresh(size.width(), size.height());
    draw(fresh);
    EXPECT_EQ(resized.image(), fresh.image()) << size.width() << "x" << size.height();
  }
}

// A copy of the picture taken between drawings keeps what it showed: later
// lines and boxes go to the canvas's own picture only.
TEST(CanvasTest, ACopyOfThePictureKeepsWhatItShowed) {
  Canvas pic(40, 40);
  pic.Scale(0, 0, 40, 40);
  pic.Line(0, 5, 39, 5, kRed);
  const QImage copy = pic.image();
  pic.Line(0, 10, 39, 10, kBlue);
  pic.Line(2, 20, 30, 30, kBlue, LineShape::FilledBox);
  pic.Line(2, 32, 30, 36, kRed, LineShape::Box);
  EXPECT_EQ(copy.pixel(3, 5) & 0xFFFFFF, 0xFF0000u);
  for (const QPoint at : {QPoint(3, 10), QPoint(10, 25), QPoint(2, 34)}) {
    EXPECT_EQ(copy.pixel(at) & 0xFFFFFF, 0xFFFFFFu) << at.x() << "," << at.y();
    EXPECT_NE(pic.image().pixel(at) & 0xFFFFFF, 0xFFFFFFu) << at.x() << "," << at.y();
  }
}

// Lines, boxes and points set by the canvas itself and those left to the
// raster engine (a wide pen) cover each other in the order they were drawn.
TEST(CanvasTest, ShapesCoverEachOtherInTheOrderDrawn) {
  const QSize size(60, 60);
  Canvas pic(size.width(), size.height());
  pic.Scale(0, 0, size.width(), size.height());
  pic.Line(0, 0, 59, 50, kRed);
  pic.Line(0, 50, 59, 0, kBlue);
  pic.Line(5, 0, 50, 59, kRed);
  pic.Line(10, 10, 40, 40, kBlue, LineShape::FilledBox);
  pic.Line(0, 30, 59, 20, kRed);
  pic.setDrawWidth(2);
  pic.Line(0, 59, 59, 10, kBlue);
  pic.setDrawWidth(1);
  pic.Line(59, 59, 0, 15, kRed);
  pic.PSet(25, 26, kBlue);
  const QImage reference = referencePicture(size, [&](QPainter& p) {
    const QColor red(255, 0, 0), blue(0, 0, 255);
    p.setPen(thinPen(red.rgb(), 1));
    p.drawLine(0, 0, 59, 50);
    p.setPen(thinPen(blue.rgb(), 1));
    p.drawLine(0, 50, 59, 0);
    p.setPen(thinPen(red.rgb(), 1));
    p.drawLine(5, 0, 50, 59);
    p.fillRect(QRect(QPoint(10, 10), QPoint(40, 40)), blue);
    p.drawLine(0, 30, 59, 20);
    p.setPen(thinPen(blue.rgb(), 2));
    p.drawLine(0, 59, 59, 10);
    p.setPen(thinPen(red.rgb(), 1));
    p.drawLine(59, 59, 0, 15);
    p.fillRect(QRect(25, 26, 1, 1), blue);
  });
  EXPECT_EQ(pic.image(), reference);
}

TEST(CanvasTest, WhatIsDrawnFirstAfterAClearLiesOnTheClearedPicture) {
  // The clear waits for the next drawing; a box filled first has only the
  // pixels around it cleared. Each first drawing must give the picture that
  // a clear written at once gives, whatever the picture showed before.
  const std::vector<std::pair<const char*, std::function<void(Canvas&)>>> firsts = {
      {"a wide box", [](Canvas& p) { p.Line(20, 10, 150, 80, kRed, LineShape::FilledBox); }},
      {"a narrow box", [](Canvas& p) { p.Line(20, 10, 30, 80, kRed, LineShape::FilledBox); }},
      {"a box over the edges", [](Canvas& p) { p.Line(-50, -20, 400, 60, kRed, LineShape::FilledBox); }},
      {"a box off the picture", [](Canvas& p) { p.Line(300, 10, 400, 80, kRed, LineShape::FilledBox); }},
      {"a point", [](Canvas& p) { p.PSet(5, 5, kRed); }},
      {"a sloped line", [](Canvas& p) { p.Line(0, 0, 150, 90, kRed); }},
      {"a circle", [](Canvas& p) { p.Circle(60, 40, 8, kRed); }},
      {"a text", [](Canvas& p) { p.Print(QStringLiteral("Xy")); }},
      {"nothing", [](Canvas&) {}},
  };
  for (const auto& [name, first] : firsts) {
    SCOPED_TRACE(name);
    Canvas waited(200, 100), written(200, 100);
    for (Canvas* p : {&waited, &written}) {
      p->Scale(0, 0, 200, 100);
      p->Line(0, 0, 199, 99, kBlue, LineShape::FilledBox);  // what the clear must remove
      p->setBackColor(kWhite);
    }
    (void)written.image();  // reading the picture writes the clear
    for (Canvas* p : {&waited, &written}) {
      first(*p);
      p->Line(10, 90, 190, 90, kBlue);
    }
    EXPECT_EQ(waited.image(), written.image());
    EXPECT_EQ(waited.Point(199, 99), kWhite);  // a corner nothing drew on
    EXPECT_EQ(written.Point(199, 99), kWhite);
  }
}
