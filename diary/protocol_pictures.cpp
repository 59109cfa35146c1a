/*
 * Paints the protocol's small symbols in memory and keeps each finished picture for later calls.
 * kindPicture draws a kind when it is first asked for and then serves it from a table; lockPicture
 * keeps its single picture in a static. Both need a running QGuiApplication, since QPixmap can't
 * be used before one exists.
 */
#include "diary/protocol_pictures.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace zevaro::diary {

namespace {

// The shapes below use literal coordinates for a 16-pixel square, so changing this alone resizes
// the canvas and tile but not the symbols.
constexpr int kSize = 16;

QPixmap blank() {
  QPixmap picture(kSize, kSize);
  // A new QPixmap has undefined content; without the fill, stray pixels could show around the
  // shapes.
  picture.fill(Qt::transparent);
  return picture;
}

// A rounded tile in the kind's colour with a white symbol on it.
QPixmap drawKind(qint16 kind) {
  QPixmap picture = blank();
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF tile(0.5, 0.5, kSize - 1, kSize - 1);
  const QPen white(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  switch (kind) {
    case 0: {  // glucose: a drop of blood
      QPainterPath drop;
      drop.moveTo(8, 1.5);
      drop.cubicTo(12, 7, 13.5, 9, 13.5, 10.5);
      // Angles are in degrees here and a negative sweep runs clockwise: from the right end (13.5,
      // 10) through the bottom (8, 15) to the left end (2.5, 10).
      drop.arcTo(2.5, 5, 11, 10, 0, -180);
      drop.cubicTo(2.5, 9, 4, 7, 8, 1.5);
      p.fillPath(drop, QColor(200, 30, 40));
      break;
    }
    case 1: {  // blood pressure: a heart
      QPainterPath heart;
      heart.moveTo(8, 14);
      // From the bottom tip the outline climbs the left half to the notch at (8, 5); the right
      // half mirrors it about x = 8, so 1 becomes 15 and 5 becomes 11.
      heart.cubicTo(1, 9, 1, 3, 5, 3);
      heart.cubicTo(6.5, 3, 7.5, 4, 8, 5);
      heart.cubicTo(8.5, 4, 9.5, 3, 11, 3);
      heart.cubicTo(15, 3, 15, 9, 8, 14);
      p.fillPath(heart, QColor(220, 60, 90));
      break;
    }
    case 2:  // insulin: a syringe on a green tile
      p.setBrush(QColor(40, 150, 70));
      p.setPen(Qt::NoPen);
      p.drawRoundedRect(tile, 3, 3);
      p.setPen(white);
      p.drawLine(QPointF(4, 12), QPointF(11, 5));
      p.drawLine(QPointF(11, 5), QPointF(13, 3));
      p.drawLine(QPointF(9, 3.5), QPointF(12.5, 7));
      break;
    case 3:  // meal: a plate with knife and fork
      p.setBrush(QColor(30, 90, 200));
      p.setPen(Qt::NoPen);
      p.drawRoundedRect(tile, 3, 3);
      p.setPen(white);
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
      break;
    case 4:  // sport: a running track
      p.setBrush(QColor(0, 150, 170));
      p.setPen(Qt::NoPen);
      p.drawRoundedRect(tile, 3, 3);
      p.setPen(white);
      p.drawLine(QPointF(4, 11), QPointF(7, 6));
      p.drawLine(QPointF(7, 6), QPointF(12, 8));
      p.drawLine(QPointF(7, 6), QPointF(9, 12));
      break;
    case 5:  // medication: a capsule
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(180, 40, 180));
      p.drawRoundedRect(QRectF(1.5, 5, 13, 6), 3, 3);
      p.setBrush(Qt::white);
      p.drawRoundedRect(QRectF(8, 5.8, 6, 4.4), 2.2, 2.2);
      break;
    case 10:  // doctor visit: a cross
      p.setBrush(QColor(90, 90, 90));
      p.setPen(Qt::NoPen);
      p.drawRoundedRect(tile, 3, 3);
      p.setBrush(Qt::white);
      p.drawRect(QRectF(6.5, 3, 3, 10));
      p.drawRect(QRectF(3, 6.5, 10, 3));
      break;
    default:
      return QPixmap();
  }
  return picture;
}

}  // namespace

QPixmap kindPicture(qint16 kind) {
  static QHash<qint16, QPixmap> pictures;
  auto it = pictures.find(kind);
  // The null picture of an unknown kind is stored too, so asking again finds it in the table.
  if (it == pictures.end()) it = pictures.insert(kind, drawKind(kind));
  return *it;
}

QPixmap lockPicture() {
  static const QPixmap picture = [] {
    QPixmap lock = blank();
    QPainter p(&lock);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(110, 90, 20), 1.6));
    p.setBrush(Qt::NoBrush);
    // Unlike arcTo, drawArc counts in sixteenths of a degree, so 180 * 16 is a half turn. The arc
    // ends at (11.5, 6) and (4.5, 6), where the two straight lines start.
    p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
    p.drawLine(QPointF(4.5, 6), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 6), QPointF(11.5, 8));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 170, 40));
    // Drawn last, so that the body, starting at y = 7.5, covers the ends of the lines that reach
    // down to 8.
    p.drawRoundedRect(QRectF(2.5, 7.5, 11, 7.5), 1.5, 1.5);
    return lock;
  }();
  return picture;
}

}  // namespace zevaro::diary
