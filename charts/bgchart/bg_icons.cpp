/*
 * Draws the sport and medication symbols in code and manages the chart icons that show them. A
 * BgIconSet serves one of the two kinds, and isSport() selects its picture, series code, entry
 * kind and query. Icons are created on demand through element, and their mouse signals are passed
 * on as the set's own. The constructor makes the first icon and reset keeps it, so element 0
 * survives every redraw.
 */
#include "charts/bgchart/bg_icons.h"

#include <QPainter>
#include <QPainterPath>

#include "charts/framework/chart_overlays.h"
#include "charts/framework/data_point.h"
#include "charts/framework/picture_view.h"
#include "common/edit_dispatcher.h"
#include "database/sql_diary.h"
#include "platform/canvas/canvas.h"

namespace zevaro::charts {

namespace {

constexpr int kIconPixels = 32;

// A new QImage has uninitialised pixels, so it is cleared before a figure is painted on part of
// it.
QImage blankIcon() {
  QImage image(kIconPixels, kIconPixels, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// Reduces a drawn icon to the 16 colours of the standard palette.
QImage toSixteenColours(const QImage& image) {
  return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage sportIconPicture() {
  QImage image = blankIcon();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A running figure: head, body, arms and legs in dark green on light green.
  painter.setPen(QPen(QColor(0, 128, 0), 1));
  painter.setBrush(QColor(0, 255, 0));
  painter.drawEllipse(1, 1, 29, 29);
  painter.setPen(QPen(QColor(0, 64, 0), 3));
  painter.setBrush(QColor(0, 64, 0));
  painter.drawEllipse(17, 5, 5, 5);
  // The torso runs from (18, 11) to (13, 19), where both legs start. The arms start at (16, 14),
  // which lies on the torso, so shifting one joint means shifting the lines that meet there.
  painter.drawLine(18, 11, 13, 19);
  painter.drawLine(13, 19, 18, 24);
  painter.drawLine(13, 19, 8, 25);
  painter.drawLine(16, 14, 22, 17);
  painter.drawLine(16, 14, 10, 14);
  painter.end();
  return toSixteenColours(image);
}

QImage medicationIconPicture() {
  QImage image = blankIcon();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A capsule, half red and half white, with a dark outline.
  QPainterPath capsule;
  // A radius of 6 is half the height of 12, which makes both ends full half circles.
  capsule.addRoundedRect(QRectF(3, 10, 26, 12), 6, 6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 0, 0));
  painter.drawRect(QRectF(3, 10, 13, 12));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(16, 10, 13, 12));
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.setBrush(Qt::black);
  painter.drawPath(capsule);
  // DestinationIn takes only the alpha of what is drawn, so the outline's colour would not appear
  // without this return to normal painting.
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(QPen(QColor(128, 0, 0), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(capsule);
  painter.end();
  return toSixteenColours(image);
}

BgIconSet::BgIconSet(Kind kind, PictureView* graph) : QObject(graph), kind_(kind), graph_(graph) {
  // The picture has to be set before make(0), which hands it to the first icon.
  screenPicture_ = isSport() ? sportIconPicture() : medicationIconPicture();
  printPicture_ = screenPicture_;
  make(0);
}

qint16 BgIconSet::series() const {
  return isSport() ? kSeriesSport : kSeriesMedication;
}

qint16 BgIconSet::entryKind() const {
  return isSport() ? common::kEntrySport : common::kEntryMedication;
}

QString BgIconSet::query(automation::OleDate dateFrom, automation::OleDate dateUntil,
                         automation::OleDate timeFrom, automation::OleDate timeUntil,
                         const QString& days) const {
  if (isSport())
    return database::SQL_activities(0, dateFrom, dateUntil, timeFrom, timeUntil, QString(), days);
  return database::SQL_medicaldata(0, dateFrom, dateUntil, timeFrom, timeUntil, QString(), days);
}

// The index must equal the current number of elements, because the icon is appended and element
// later finds it by position.
ChartIcon* BgIconSet::make(int index) {
  const QSize size(kWidthTwips / canvas::Canvas::kTwipsPerPixel,
                   kHeightTwips / canvas::Canvas::kTwipsPerPixel);
  auto* icon = new ChartIcon(graph_, index, screenPicture_, size);
  icon->setObjectName(QStringLiteral("%1%2").arg(isSport() ? "picSport" : "picMedical").arg(index));
  connect(icon, &ChartIcon::mouseDown, this, &BgIconSet::mouseDown);
  connect(icon, &ChartIcon::mouseMove, this, &BgIconSet::mouseMove);
  elements_.push_back(icon);
  return icon;
}

// Fills the gap up to the index: with one icon present, element(3) makes 1, 2 and 3. The index
// must not be negative.
ChartIcon* BgIconSet::element(int index) {
  while (count() <= index) make(count());
  return elements_[index];
}

void BgIconSet::reset() {
  elements_[0]->hide();
  // An icon whose own click redraws the chart is still handling that click:
  // the elements go once the event has been handled.
  for (int i = 1; i < count(); ++i) {
    // Deletion is deferred, so the icon is hidden now and cut off from this set; otherwise it
    // would stay visible and could still report mouse events.
    elements_[i]->hide();
    elements_[i]->disconnect(this);
    elements_[i]->deleteLater();
  }
  // Drops the pointers to the icons due for deletion, so the next element(1) makes a new one.
  elements_.resize(1);
}

}  // namespace zevaro::charts
