/*
 * Draws a pie as stacked flattened ellipses, then an optional legend. The overload for whole
 * counts converts them and forwards to the one for decimals, which does the drawing. Every pass
 * over the slices takes a new WedgeWalker, because a walker carries the end of one slice over as
 * the start of the next.
 */
#include "drawing/pie.h"

#include <cmath>

#include "common/trace_log.h"
#include "drawing/text_routines.h"
#include "platform/canvas/canvas.h"

namespace zevaro::drawing {

namespace {

// The pie works with 3.1415679 for pi: these turns are part of its look.
constexpr double kPieTurn = 6.2831358;
constexpr double kQuarterTurn = 1.57078395;
constexpr float kAdjustTurn = 6.283136f;
constexpr float kSmallestAngle = 0.001f;
constexpr double kAspect = 0.5;

struct Wedge {
  float start = 0;
  float end = 0;
  bool drawn = false;
};

// Angles of the slices in turn; an undrawn slice hands on its unadjusted end.
class WedgeWalker {
 public:
  // The list is held by reference and must outlive the walker.
  WedgeWalker(const QList<double>& values, double total) : values_(values), total_(total) {}

  // Must be called with index 0, 1, 2 and so on in turn. With shares 1 and 3 of 4, the first wedge
  // runs from 0.785 to 2.356 around the quarter turn; the second starts at 2.356, spans 4.712 to
  // 7.069, and is brought back to 0.785.
  Wedge next(int index) {
    double f = values_.value(index) / total_;
    if (f == 1.0) f = 0.999;  // a single slice leaves a thin gap
    const double span = f * kPieTurn;
    Wedge wedge;
    if (index == 0) {
      wedge.start = float(kQuarterTurn - span / 2);
      wedge.end = float(kQuarterTurn + span / 2);
    } else {
      wedge.start = previousEnd_;
      wedge.end = float(double(previousEnd_) + span);
    }
    wedge.drawn = f > 0;
    if (wedge.drawn) {
      Adjust_Radians(wedge.start);
      Adjust_Radians(wedge.end);
    }
    previousEnd_ = wedge.end;
    return wedge;
  }

 private:
  const QList<double>& values_;
  double total_;
  float previousEnd_ = 0;
};

QString percentText(double value, double total) {
  // Each share is rounded by itself, so the legend need not add up to 100: three equal slices show
  // 33 each.
  return QString::number(std::floor(value / total * 100.0 + 0.5), 'f', 0);
}

}  // namespace

float Adjust_Radians(float& angle) {
  common::enterProcedure(QStringLiteral("graph!Adjust_Radians"));
  if (angle >= kAdjustTurn) angle -= kAdjustTurn;
  if (angle < 0) angle += kAdjustTurn;
  // Comes last so that an angle of exactly one turn, reduced to 0 above, also ends at 0.001. Wedge
  // angles are passed to Circle negated, and this floor keeps the negated value below zero.
  if (angle < kSmallestAngle) angle = kSmallestAngle;
  return angle;
}

void draw_pie(canvas::Canvas& picture, qint16 lastIndex, const QList<qint32>& values,
              const QStringList& labels, const QList<quint32>& colors, qint16 legendSwitch) {
  QList<double> shares;
  QStringList texts;
  for (const qint32 value : values) {
    shares << double(value);
    texts << QString::number(value);
  }
  draw_pie(picture, lastIndex, shares, texts, labels, colors, legendSwitch);
}

void draw_pie(canvas::Canvas& picture, qint16 lastIndex, const QList<double>& values,
              const QStringList& valueTexts, const QStringList& labels, const QList<quint32>& colors,
              qint16 legendSwitch) {
  common::enterProcedure(QStringLiteral("graph!draw_pie"));
  picture.Scale(0, 0, 400, 120);
  picture.Cls();
  picture.Refresh();
  picture.setFillStyle(canvas::kFillSolid);

  // lastIndex is the index of the last slice, not a count; -1 gives no slices, and a short value
  // list limits the number.
  const int slices = std::min<int>(lastIndex + 1, int(values.size()));
  double total = 0;
  for (int i = 0; i < slices; ++i) total += values[i];

  const double centreX = legendSwitch == 0 ? 85 : 120;
  // With a legend the pie covers x from 0 to 170, which leaves room for the colour boxes at 200.
  const double radius = legendSwitch == 0 ? 85 : 105;

  // A total of 0 would make the shares undefined, so no wedge is drawn.
  if (total != 0) {
    // The layers climb from y = 64 to y = 55, each covering most of the one below. What stays
    // visible is the shaded rim, and the full-colour pass at 55 then covers the top layer.
    for (int layer = 1; layer <= 10; ++layer) {
      WedgeWalker walker(values, total);
      for (int i = 0; i < slices; ++i) {
        const Wedge wedge = walker.next(i);
        if (!wedge.drawn) continue;
        const quint32 shade = quint32(ShadeColor(qint32(colors.value(i))));
        picture.setFillColor(shade);
        picture.setForeColor(shade);
        picture.Circle(centreX, 65 - layer, radius, shade, -double(wedge.start), -double(wedge.end), kAspect);
      }
    }
    WedgeWalker walker(values, total);
    for (int i = 0; i < slices; ++i) {
      const Wedge wedge = walker.next(i);
      if (!wedge.drawn) continue;
      const quint32 color = colors.value(i);
      picture.setFillStyle(canvas::kFillSolid);
      picture.setFillColor(color);
      picture.setForeColor(color);
      picture.Circle(centreX, 55, radius, color, -double(wedge.start), -double(wedge.end), kAspect);
      picture.setForeColor(0);
    }
  }

  if (legendSwitch == 0 && slices > 0) {
    picture.setForeColor(0);
    const double th = picture.TextHeight(labels.value(0));
    if (total > 0) {
      for (int k = 0; k < slices; ++k) {
        // Rows start at 20, 50, 80 and 110, so four of them begin within the picture's height of
        // 120.
        const double y = 20 + 30 * k;
        const quint32 color = colors.value(k);
        picture.setFillColor(color);
        picture.Line(200, y, 200 + 1.2 * th, y + th, color, canvas::LineShape::FilledBox);
        picture.Line(200, y, 200 + 1.2 * th, y + th, 0, canvas::LineShape::Box);
        picture.setCurrentX(227);
        picture.setCurrentY(y);
        picture.Print(percentText(values[k], total) + QStringLiteral(" %  ") + labels.value(k) +
                      QStringLiteral(" (") + valueTexts.value(k) + QStringLiteral(") "));
      }
    }
  }
  // Puts the fill back to transparent, so that shapes drawn on the picture later are not filled
  // with the last slice's colour.
  picture.setFillColor(0);
  picture.setFillStyle(canvas::kFillTransparent);
}

}  // namespace zevaro::drawing
