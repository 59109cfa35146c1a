/*
 * Paints two kinds of small picture into images of their own: the split of a row's insulin and the
 * symbols of the column headings. The insulin picture turns both amounts into percentages and
 * draws on a square of 100 units, scaled to the wanted size. The heading symbols are drawn
 * directly in the coordinates of a 14 by 14 image, and QuickEntry::InitGrid asks for one only
 * where a column's icon number is not negative.
 */
#include "grids/quickentry/insulin_pictogram.h"

#include <QPainter>
#include <QPainterPath>

#include "platform/automation/ole_conversions.h"

namespace zevaro::grids::quickentry {

QImage drawInsulinPictogram(float bolus, float basal, bool rapid, const PictogramColours& colours,
                            QSize pixels) {
  QImage image(pixels, QImage::Format_RGB32);
  image.fill(Qt::white);
  // One percent of the total. With bolus 30 and basal 10 it is 0.4, which gives a basal share of
  // 25 and a bolus share of 75.
  const float unit = (bolus + basal) / 100.0f;
  // A total of 0 has no shares, and the divisions below would divide by it.
  if (unit == 0) return image;
  const int basalShare = static_cast<int>(automation::roundHalfEven(basal / unit));
  const int bolusShare = static_cast<int>(automation::roundHalfEven(bolus / unit));
  if (basalShare + bolusShare == 0) return image;

  QPainter painter(&image);
  painter.scale(pixels.width() / 100.0, pixels.height() / 100.0);
  painter.fillRect(QRectF(0, 0, 100, basalShare), colours.basal);
  // Takes all the height the basal share leaves, so the two areas meet without a gap: a share of
  // 25 fills 0 to 25, and this one 25 to 100.
  painter.fillRect(QRectF(0, basalShare, 100, 100 - basalShare), colours.bolus);
  QPen frame(rapid ? colours.rapid : QColor(Qt::black));
  // A cosmetic pen ignores the scaling above. Otherwise the frame's width would grow and shrink
  // with the picture's size.
  frame.setCosmetic(true);
  painter.setPen(frame);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(QRectF(0, 0, 90, 90));
  return image;
}

QImage columnIcon(int index) {
  QImage image(14, 14, QImage::Format_ARGB32);
  // A new QImage has undefined pixels, so the background must be cleared before drawing.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  switch (index) {
    case 0: {  // a drop of blood
      QPainterPath drop;
      drop.moveTo(7, 1);
      drop.cubicTo(9, 5, 12, 7, 12, 9.5);
      // Runs clockwise from the right side at (12, 9.25) through the bottom to the left side at
      // (2, 9.25), from where the last curve returns to the tip.
      drop.arcTo(QRectF(2, 5, 10, 8.5), 0, -180);
      drop.cubicTo(2, 7, 5, 5, 7, 1);
      painter.fillPath(drop, QColor(0xC0, 0x10, 0x10));
      break;
    }
    case 1: {  // a heart
      QPainterPath heart;
      // Starts and ends at the lower tip; the curves mirror each other about x = 7.
      heart.moveTo(7, 12.5);
      heart.cubicTo(1, 8, 0, 4, 3.5, 2.5);
      heart.cubicTo(5.5, 1.8, 7, 3.5, 7, 4.5);
      heart.cubicTo(7, 3.5, 8.5, 1.8, 10.5, 2.5);
      heart.cubicTo(14, 4, 13, 8, 7, 12.5);
      painter.fillPath(heart, QColor(0xD0, 0x30, 0x50));
      break;
    }
    case 2:  // a syringe
      painter.setPen(QPen(QColor(0x20, 0x50, 0xA0), 1.5));
      painter.setBrush(QColor(0xA0, 0xC8, 0xF0));
      // The origin moves to the centre before the turn, so the shape can be given around (0, 0).
      // In the reverse order the shift would be turned too, and the syringe would centre near
      // (9.9, 0), on the upper edge.
      painter.translate(7, 7);
      painter.rotate(-45);
      painter.drawRect(QRectF(-4, -2, 8, 4));
      painter.drawLine(QPointF(4, 0), QPointF(7, 0));
      painter.drawLine(QPointF(-4, 0), QPointF(-7, 0));
      break;
    case 3:  // a slice of bread
      painter.setPen(QPen(QColor(0x90, 0x60, 0x20), 1));
      painter.setBrush(QColor(0xE8, 0xC0, 0x80));
      painter.drawRoundedRect(QRectF(2, 3, 10, 9), 3, 3);
      break;
    case 4:  // a running figure, as a ball and a stroke
      painter.setPen(QPen(QColor(0x20, 0x80, 0x30), 1.5));
      painter.setBrush(QColor(0x20, 0x80, 0x30));
      painter.drawEllipse(QPointF(8, 3), 1.8, 1.8);
      painter.drawLine(QPointF(7, 5), QPointF(5, 9));
      painter.drawLine(QPointF(5, 9), QPointF(2, 12));
      painter.drawLine(QPointF(5, 9), QPointF(9, 12));
      painter.drawLine(QPointF(6.5, 6), QPointF(10, 8));
      break;
    // Index 5 arrives here, and so does any number without a case of its own.
    default:  // a capsule
      painter.translate(7, 7);
      painter.rotate(-45);
      painter.setPen(QPen(QColor(0x60, 0x30, 0x80), 1));
      painter.setBrush(QColor(0xB0, 0x80, 0xE0));
      painter.drawRoundedRect(QRectF(-6, -2.5, 12, 5), 2.5, 2.5);
      painter.drawLine(QPointF(0, -2.5), QPointF(0, 2.5));
      break;
  }
  return image;
}

}  // namespace zevaro::grids::quickentry
