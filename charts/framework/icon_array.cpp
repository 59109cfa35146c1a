/*
 * Keeps a growing pool of icon widgets over a chart picture and works out how many icons fit into
 * one day. A drawing calls reset and then place with rising indexes; place fetches its widget
 * through element, which makes the missing ones. The signals of each icon are passed on through
 * the array, so a chart connects once however many icons exist.
 */
#include "charts/framework/icon_array.h"

#include <algorithm>
#include <cmath>

#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/int_range.h"

namespace zevaro::charts {

ChartIconArray::ChartIconArray(PictureView* graph, const QString& name, const QImage& picture, int widthTwips,
                               int heightTwips)
    : QObject(graph),
      graph_(graph),
      name_(name),
      picture_(picture),
      widthTwips_(widthTwips),
      heightTwips_(heightTwips) {
  // Element 0 has to exist from the start, because used_ begins at 1 and counts it.
  make(0);
}

ChartIcon* ChartIconArray::make(int index) {
  const QSize size(widthTwips_ / canvas::Canvas::kTwipsPerPixel,
                   heightTwips_ / canvas::Canvas::kTwipsPerPixel);
  auto* icon = new ChartIcon(graph_, index, picture_, size);
  icon->setObjectName(name_ + QString::number(index));
  connect(icon, &ChartIcon::mouseDown, this, &ChartIconArray::mouseDown);
  connect(icon, &ChartIcon::mouseMove, this, &ChartIconArray::mouseMove);
  elements_.push_back(icon);
  return icon;
}

ChartIcon* ChartIconArray::element(int index) {
  while (int(elements_.size()) <= index) make(int(elements_.size()));
  // Only grows between resets: placing index 4 gives 5, and going back to index 2 leaves it at 5.
  used_ = std::max(used_, index + 1);
  return elements_[size_t(index)];
}

void ChartIconArray::reset() {
  // The elements stay for the next drawing: making and removing widgets at
  // every redraw costs more than the drawing, and an icon whose own click
  // redraws the chart is still handling that click.
  for (ChartIcon* icon : elements_) icon->hide();
  used_ = 1;
}

ChartIcon* ChartIconArray::place(int index, double left, double top, qint32 id) {
  ChartIcon* icon = element(index);
  icon->move(left, top);
  icon->setTag(QString::number(id));
  icon->show();
  icon->raise();
  return icon;
}

double ChartIconArray::chartWidth() const {
  // A chart whose x scale runs backwards yields a negative width; callers need the size alone.
  return std::fabs(graph_->picture().ScaleX(widthTwips_, canvas::kTwips, canvas::kUser));
}

qint32 iconsPerDayCap(const drawing::GridParams& grid, automation::OleDate from, automation::OleDate until,
                      double iconWidth) {
  // Both end days count. From day 3 to day 9 is 7 days; an x extent of 700 gives 100 per day, and
  // icons 8 wide give 12.5, rounded to the even 12, so up to 13 icons.
  const double days = std::floor(until) - std::floor(from) + 1;
  const double perDay = days <= 0 ? 0 : automation::roundHalfEven(grid.xextent / days);
  const double cap = iconWidth == 0 ? 0 : automation::roundHalfEven(perDay / iconWidth);
  // Also reached when the range holds no day or the icon width is 0.
  if (cap == 0) return -1;
  return canvas::clampedInt(cap, INT_MIN, 32767, -1);
}

}  // namespace zevaro::charts
