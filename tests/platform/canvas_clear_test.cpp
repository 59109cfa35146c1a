// A clear of the picture waits until the picture is next drawn on or read.
// Whatever comes after it, every picture shown, saved or read back must be the
// one a clear written at once gives: each case is run on a canvas whose
// clears wait and on one whose clears are written at once (reading the
// picture right after a clear writes it).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <functional>
#include <random>
#include <vector>

#include "platform/canvas/canvas.h"
#include "platform/canvas/canvas_view.h"

using zevaro::canvas::Canvas;
using zevaro::canvas::CanvasView;
using zevaro::canvas::LineShape;

namespace {

constexpr quint32 kRed = 0x000000FF;
constexpr quint32 kGreen = 0x0000FF00;
constexpr quint32 kBlue = 0x00FF0000;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr quint32 kWindow = zevaro::canvas::kSystemColorFlag | zevaro::canvas::kColorWindow;

// How a case clears the picture: Cls, or setting the back colour.
using Clear = std::function<void(Canvas&)>;

// A pair of canvases of one size, a pixel per chart unit, covered with
// something every clear must remove.
struct ClearedPair {
  Canvas waited, written;
  ClearedPair(int width, int height) : waited(width, height), written(width, height) {
    for (Canvas* p : {&waited, &written}) {
      p->Scale(0, 0, width, height);
      p->Line(0, 0, width - 1, height - 1, kBlue, LineShape::FilledBox);
      p->Line(0, 0, width - 1, height - 1, kGreen);
    }
  }
  // Runs the case on both: on `written` each clear is written when it is made.
  void run(const std::function<void(Canvas&, const Clear&)>& steps) {
    steps(waited, [](Canvas& p) { p.Cls(); });
    steps(written, [](Canvas& p) {
      p.Cls();
      (void)p.image();
    });
  }
};

QImage halfTransparentPicture() {
  QImage picture(8, 8, QImage::Format_ARGB32);
  picture.fill(QColor(255, 0, 0, 128));
  return picture;
}

}  // namespace

// The first drawings after a clear that the first-drawing case of the canvas
// test leaves out: each goes its own way to the pixels (set by the canvas, by
// the raster engine, copied from a picture).
TEST(CanvasClearTest, EveryFirstDrawingLiesOnTheClearedPicture) {
  using zevaro::canvas::kDrawDot;
  using zevaro::canvas::kDrawSolid;
  using zevaro::canvas::kFillDiagonalCross;
  using zevaro::canvas::kFillSolid;
  using zevaro::canvas::kFillTransparent;
  struct First {
    const char* name;
    int fillStyle = kFillTransparent;
    int drawStyle = kDrawSolid;
    int drawWidth = 1;
    std::function<void(Canvas&)> draw;
  };
  const auto box = [](double x1, double y1, double x2, double y2) {
    return [=](Canvas& p) { p.Line(x1, y1, x2, y2, kRed, LineShape::Box); };
  };
  const auto line = [](double x1, double y1, double x2, double y2) {
    return [=](Canvas& p) { p.Line(x1, y1, x2, y2, kRed); };
  };
  const First firsts[] = {
      {"a box outline", kFillTransparent, kDrawSolid, 1, box(20, 10, 150, 80)},
      {"a box outline over the edges", kFillTransparent, kDrawSolid, 1, box(-20, 10, 150, 300)},
      {"a box filled with the fill colour", kFillSolid, kDrawSolid, 1, box(20, 10, 30, 80)},
      {"a hatched box", kFillDiagonalCross, kDrawSolid, 1, box(20, 10, 150, 80)},
      {"a dotted box filled", kFillSolid, kDrawDot, 1, box(20, 10, 150, 80)},
      {"a level line", kFillTransparent, kDrawSolid, 1, line(5, 50, 190, 50)},
      {"an upright line", kFillTransparent, kDrawSolid, 1, line(50, 5, 50, 95)},
      {"a dotted line", kFillTransparent, kDrawDot, 1, line(5, 50, 190, 50)},
      {"a wide line", kFillTransparent, kDrawSolid, 3, line(5, 5, 190, 95)},
      {"a line running off the picture", kFillTransparent, kDrawSolid, 1, line(-40, -10, 250, 90)},
      {"a wide point", kFillTransparent, kDrawSolid, 4, [](Canvas& p) { p.PSet(100, 50, kRed); }},
      {"a point off the picture, then a box", kFillTransparent, kDrawSolid, 1,
       [](Canvas& p) {
         p.PSet(-5, 50, kRed);
         p.Line(20, 10, 30, 80, kRed, LineShape::FilledBox);
       }},
      {"a large filled circle", kFillSolid, kDrawSolid, 1, [](Canvas& p) { p.Circle(100, 50, 45, kRed); }},
      {"a wedge", kFillSolid, kDrawSolid, 1, [](Canvas& p) { p.Circle(100, 50, 40, kRed, -0.5, -2.5); }},
      {"a half transparent picture painted in", kFillTransparent, kDrawSolid, 1,
       [](Canvas& p) { p.PaintPicture(halfTransparentPicture(), 20, 10, 60, 40); }},
      {"a half transparent picture put in place of the picture", kFillTransparent, kDrawSolid, 1,
       [](Canvas& p) { p.setPicture(halfTransparentPicture()); }},
      {"the picture painted into itself", kFillTransparent, kDrawSolid, 1,
       [](Canvas& p) {
         p.Line(0, 0, 40, 40, kRed, LineShape::FilledBox);
         p.PaintPicture(p.image(), 100, 0, 100, 100);
       }},
      {"a turned text", kFillTransparent, kDrawSolid, 1,
       [](Canvas& p) {
         p.drawTextAtPixel(60, 80, 90, QFont(QStringLiteral("Arial"), 10), QStringLiteral("mg/dl"));
       }},
      {"an underlined text", kFillTransparent, kDrawSolid, 1,
       [](Canvas& p) {
         p.setFontUnderline(true);
         p.Print(QStringLiteral("Xy"));
       }},
  };
  for (const First& first : firsts) {
    SCOPED_TRACE(first.name);
    ClearedPair pair(200, 100);
    pair.run([&](Canvas& p, const Clear& clear) {
      p.setFillStyle(first.fillStyle);
      p.setFillColor(kGreen);
      p.setDrawStyle(first.drawStyle);
      p.setDrawWidth(first.drawWidth);
      clear(p);
      first.draw(p);
    });
    EXPECT_EQ(pair.waited.image(), pair.written.image());
  }
}

// Clears one after another, with or without drawings between them, and a
// clear followed by a new size or scale.
TEST(CanvasClearTest, ClearsAfterOneAnotherGiveThePictureOfTheLast) {
  const std::vector<std::pair<const char*, std::function<void(Canvas&, const Clear&)>>> cases = {
      {"another back colour right after a clear",
       [](Canvas& p, const Clear& clear) {
         p.setBackColor(kRed);
         clear(p);
         p.setBackColor(kGreen);
         clear(p);
         p.Line(20, 10, 30, 80, kBlue, LineShape::FilledBox);
       }},
      {"a box off the picture between two clears",
       [](Canvas& p, const Clear& clear) {
         clear(p);
         p.Line(300, 10, 400, 80, kRed, LineShape::FilledBox);
         p.setBackColor(kGreen);
         clear(p);
         p.Line(20, 10, 150, 80, kRed, LineShape::FilledBox);
       }},
      {"a box between two clears",
       [](Canvas& p, const Clear& clear) {
         clear(p);
         p.Line(20, 10, 30, 80, kRed, LineShape::FilledBox);
         clear(p);
         p.Line(120, 10, 130, 80, kRed, LineShape::FilledBox);
       }},
      {"a resize after a clear",
       [](Canvas& p, const Clear& clear) {
         clear(p);
         p.resize(150, 70);
         p.Scale(0, 0, 150, 70);
         p.Line(20, 10, 30, 60, kRed, LineShape::FilledBox);
       }},
      {"a new scale after a clear",
       [](Canvas& p, const Clear& clear) {
         clear(p);
         p.Scale(0, 100, 400, 0);
         p.Line(20, 10, 60, 80, kRed, LineShape::FilledBox);
       }},
      {"a picture of no size",
       [](Canvas& p, const Clear& clear) {
         p.resize(0, 0);
         p.Line(0, 0, 1000, 1000, kBlue, LineShape::FilledBox);
         clear(p);
         p.Line(-10, -10, 10, 10, kRed);
         p.setBackColor(kGreen);
         clear(p);
         p.Line(-10, -10, 10, 10, kRed, LineShape::FilledBox);
       }},
  };
  for (const auto& [name, steps] : cases) {
    SCOPED_TRACE(name);
    ClearedPair pair(200, 100);
    pair.run(steps);
    EXPECT_EQ(pair.waited.image(), pair.written.image());
  }
}

// A clear in a system colour takes the colour the palette gives when the clear
// is made, also when the palette changes before the picture is drawn on or
// read.
TEST(CanvasClearTest, AClearInASystemColourTakesThePaletteOfTheClear) {
  const QPalette before = QGuiApplication::palette();
  const auto restore = qScopeGuard([&] { QGuiApplication::setPalette(before); });
  QPalette changed = before;
  changed.setColor(QPalette::Base, QColor(10, 20, 30));
  const quint32 window = zevaro::canvas::systemColor(zevaro::canvas::kColorWindow);
  for (const bool boxFirst : {true, false}) {
    SCOPED_TRACE(boxFirst ? "a box first" : "read first");
    ClearedPair pair(200, 100);
    pair.run([&](Canvas& p, const Clear& clear) {
      QGuiApplication::setPalette(before);
      p.setBackColor(kWindow);
      clear(p);
      QGuiApplication::setPalette(changed);
      if (boxFirst) p.Line(20, 10, 30, 80, kRed, LineShape::FilledBox);
    });
    EXPECT_EQ(pair.waited.image(), pair.written.image());
    EXPECT_EQ(pair.waited.Point(199, 99), window);
  }
}

// What reads the picture while a clear waits (a pixel, the saved file, a copy
// for the host, the widget) gets the cleared picture; a copy taken before the
// clear keeps what it showed.
TEST(CanvasClearTest, ThePictureReadWhileAClearWaitsIsTheClearedOne) {
  QTemporaryDir dir;
  ClearedPair pair(200, 100);
  const QImage before = pair.waited.image();
  pair.run([](Canvas& p, const Clear& clear) { clear(p); });
  QImage cleared(200, 100, QImage::Format_RGB32);
  cleared.fill(Qt::white);

  const QString path = dir.filePath("chart.bmp");
  ASSERT_TRUE(pair.waited.SavePicture(path));
  EXPECT_EQ(QImage(path).convertToFormat(QImage::Format_RGB32), cleared);

  pair.waited.Cls();
  EXPECT_EQ(pair.waited.Point(10, 10), kWhite);
  EXPECT_EQ(pair.waited.Point(199, 0), kWhite);

  pair.waited.Cls();
  CanvasView view(&pair.waited);
  view.resize(200, 100);
  EXPECT_EQ(view.grab().toImage().convertToFormat(QImage::Format_RGB32), cleared);

  // The copy shares the picture's pixels until either is written; neither a
  // box drawn first after the clear nor the clear itself reaches the copy.
  for (const bool wide : {false, true}) {
    ClearedPair held(200, 100);
    const QImage copy = held.waited.image();
    held.waited.Cls();
    held.waited.Line(20, 10, wide ? 150 : 30, 80, kRed, LineShape::FilledBox);
    EXPECT_EQ(copy, before) << (wide ? "wide" : "narrow");
    held.written.Cls();
    (void)held.written.image();
    held.written.Line(20, 10, wide ? 150 : 30, 80, kRed, LineShape::FilledBox);
    EXPECT_EQ(held.waited.image(), held.written.image()) << (wide ? "wide" : "narrow");
  }
}

// Random drawings, clears, back colours, sizes, scales and pixel reads, on
// both canvases step by step: every pixel read and the picture at the end are
// those of clears written at once.
TEST(CanvasClearTest, RandomDrawingsWithClearsGiveThePictureOfClearsWrittenAtOnce) {
  const quint32 colours[] = {kRed, kGreen, kBlue, kWhite, kWindow};
  std::mt19937 random(20261225);
  const auto pick = [&](int below) { return int(random() % unsigned(below)); };
  const auto position = [&](int extent) { return double(pick(extent + 80) - 40); };
  using Step = std::function<void(Canvas&)>;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    ClearedPair pair(120, 80);
    int width = 120, height = 80;
    for (int i = 0; i < 16; ++i) {
      const double x1 = position(width), y1 = position(height), x2 = position(width), y2 = position(height);
      const quint32 colour = colours[pick(5)];
      Step step;
      switch (pick(13)) {
        case 0:
        case 1:
          // A clear, in a new back colour or not; on `written` it is written now.
          step = [colour, other = pick(2) == 0, &pair](Canvas& p) {
            if (other)
              p.setBackColor(colour);
            else
              p.Cls();
            if (&p == &pair.written) (void)p.image();
          };
          break;
        case 2:
          width = pick(4) == 0 ? pick(3) : 20 + pick(100);
          height = pick(4) == 0 ? pick(3) : 10 + pick(80);
          step = [width, height](Canvas& p) {
            p.resize(width, height);
            p.Scale(0, 0, std::max(width, 1), std::max(height, 1));
          };
          break;
        case 3:
        case 4:
        case 5:
          step = [=](Canvas& p) { p.Line(x1, y1, x2, y2, colour, LineShape::FilledBox); };
          break;
        case 6:
          step = [=, style = pick(4)](Canvas& p) {
            p.setFillStyle(style == 3 ? zevaro::canvas::kFillDownwardDiagonal : style);
            p.setFillColor(colour);
            p.Line(x1, y1, x2, y2, colour, LineShape::Box);
          };
          break;
        case 7:
          step = [=, drawWidth = 1 + pick(2), level = pick(2) == 0](Canvas& p) {
            p.setDrawWidth(drawWidth);
            p.Line(x1, y1, x2, level ? y1 : y2, colour);
            p.setDrawWidth(1);
          };
          break;
        case 8:
          step = [=](Canvas& p) { p.PSet(x1, y1, colour); };
          break;
        case 9:
          step = [=](Canvas& p) { p.Circle(x1, y1, 2 + std::abs(x2) / 4, colour); };
          break;
        case 10:
          step = [=](Canvas& p) {
            p.setCurrentX(x1);
            p.setCurrentY(y1);
            p.setForeColor(colour);
            p.Print(QStringLiteral("7.5"));
          };
          break;
        case 11:
          step = [=](Canvas& p) { p.Scale(x1, y1, x1 + 200 + x2, y1 + 100 + y2); };
          break;
        case 12:
          step = [x1, y1, &pair](Canvas& p) {
            if (&p == &pair.written) {
              EXPECT_EQ(pair.waited.Point(x1, y1), p.Point(x1, y1)) << x1 << "," << y1;
            }
          };
          break;
      }
      step(pair.waited);
      step(pair.written);
    }
    ASSERT_EQ(pair.waited.image(), pair.written.image());
  }
}
