// Many small dots are copied from a drawn sprite: the pixels must be those of
// drawing each circle on its own.
#include <gtest/gtest.h>

#include <QPainter>
#include <cmath>

#include "platform/canvas/canvas.h"
#include "platform/canvas/ole_color.h"

namespace {

using zevaro::canvas::Canvas;
using zevaro::canvas::toQColor;

// Draws 200 dots through the canvas and again with a plain QPainter, then compares the whole
// pictures. Radii of 3 to 10.8 chart units come to about 0.8 to 3 pixels.
TEST(CanvasCircles, DotsCopiedFromASpriteMatchCirclesDrawnOneByOne) {
  constexpr int kWidth = 500, kHeight = 300;
  for (int width : {1, 2, 3}) {
    for (int fill : {zevaro::canvas::kFillSolid, zevaro::canvas::kFillTransparent}) {
      Canvas canvas(kWidth, kHeight);
      // The vertical scale runs upwards, from -30 at the bottom to 200 at the top, so the expected
      // y below is taken as 200 - y.
      canvas.Scale(-180, 200, 1620, -30);
      canvas.setDrawWidth(width);
      canvas.setFillStyle(fill);
      canvas.setFillColor(0x0000FFFF);
      QImage expected(kWidth, kHeight, QImage::Format_RGB32);
      expected.fill(toQColor(canvas.BackColor()));
      QPainter painter(&expected);
      // Without antialiasing each pixel is either painted or not, which lets the pictures be
      // compared exactly.
      painter.setRenderHint(QPainter::Antialiasing, false);
      QPen pen(toQColor(0x000000FF));
      pen.setWidth(width);
      pen.setCapStyle(Qt::SquareCap);
      pen.setJoinStyle(Qt::MiterJoin);
      painter.setPen(pen);
      painter.setBrush(fill == zevaro::canvas::kFillSolid ? QBrush(toQColor(0x0000FFFF))
                                                          : QBrush(Qt::NoBrush));
      for (int i = 0; i < 200; ++i) {
        const double x = -100 + i * 8.37, y = std::fmod(i * 13.7, 220) - 20, r = 3 + (i % 7) * 1.3;
        canvas.Circle(x, y, r, 0x000000FF);
        const double cx = (x + 180) * kWidth / 1800.0, cy = (200 - y) * kHeight / 230.0;
        // The radius follows the horizontal scale only, so circles stay round although the axes
        // differ. For i = 0, x = -100 gives cx = 22.2 and r = 3 gives pr = 0.83: the left edge is
        // floor(21.89) = 21 and the size floor(2.17) = 2.
        const double pr = r * kWidth / 1800.0;
        painter.drawEllipse(QRectF(std::floor(cx - pr + 0.5), std::floor(cy - pr + 0.5),
                                   std::floor(2 * pr + 0.5), std::floor(2 * pr + 0.5)));
      }
      painter.end();
      // QImage equality also compares the format, so the canvas picture is brought to that of the
      // expected one.
      EXPECT_EQ(canvas.image().convertToFormat(QImage::Format_RGB32), expected) << width << " " << fill;
    }
  }
}

// Dots one after another in changing colours, widths, fills and sizes: each
// is copied from its own sprite, never from the one used just before.
TEST(CanvasCircles, EachDotTakesTheSpriteOfItsOwnColoursWidthAndFill) {
  constexpr int kWidth = 200, kHeight = 120;
  const quint32 colours[] = {0x000000FF, 0x0000FF00, 0x00FF0000, 0x00808080};
  Canvas canvas(kWidth, kHeight);
  // One chart unit is one pixel here, so the expected circles use x, y and r unconverted.
  canvas.Scale(0, 0, kWidth, kHeight);
  QImage expected(kWidth, kHeight, QImage::Format_RGB32);
  expected.fill(toQColor(canvas.BackColor()));
  QPainter painter(&expected);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (int i = 0; i < 60; ++i) {
    // One of the outline colour, width, fill, fill colour and size changes at a time.
    const quint32 colour = colours[(i / 16) % 4], fillColour = colours[(i / 8) % 4];
    // Width changes with every dot, fill every 2, radius every 4, fill colour every 8 and outline
    // every 16. Dots 0 and 8 therefore differ only in fill colour and place, so a sprite chosen
    // without regard to fill colour would show.
    const int width = 1 + i % 2;
    const bool filled = (i / 2) % 2 == 0;
    const double r = 3 + ((i / 4) % 2) * 2, x = 8 + (i * 37) % 190, y = 6 + (i * 23) % 110;
    canvas.setDrawWidth(width);
    canvas.setFillStyle(filled ? zevaro::canvas::kFillSolid : zevaro::canvas::kFillTransparent);
    canvas.setFillColor(fillColour);
    canvas.Circle(x, y, r, colour);
    QPen pen(toQColor(colour));
    pen.setWidth(width);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(filled ? QBrush(toQColor(fillColour)) : QBrush(Qt::NoBrush));
    // For i = 5, x is 193, y is 11 and r is 5, which gives a square of 10 pixels at (188, 6).
    painter.drawEllipse(QRectF(std::floor(x - r + 0.5), std::floor(y - r + 0.5), std::floor(2 * r + 0.5),
                               std::floor(2 * r + 0.5)));
  }
  painter.end();
  EXPECT_EQ(canvas.image().convertToFormat(QImage::Format_RGB32), expected);
}

}  // namespace
