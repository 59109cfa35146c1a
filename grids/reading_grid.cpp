/*
 * Passes each new colour, limit, unit or device list to keep together with its member and property
 * name, while the appearance is read from and written to the inner grid directly.
 */
#include "grids/reading_grid.h"

namespace zevaro::grids {

void ReadingGrid::setlstMethods(const QVariant& value) {
  keep(lstMethods_, value, "lstMethods");
}
void ReadingGrid::setcolorBGHypo(quint32 value) {
  keep(colorBGHypo_, value, "colorBGHypo");
}
void ReadingGrid::setcolorBGTarget(quint32 value) {
  keep(colorBGTarget_, value, "colorBGTarget");
}
void ReadingGrid::setcolorBGHyper(quint32 value) {
  keep(colorBGHyper_, value, "colorBGHyper");
}
void ReadingGrid::setbgHypo(short value) {
  keep(bgHypo_, value, "bgHypo");
}
void ReadingGrid::setbgHyper(short value) {
  keep(bgHyper_, value, "bgHyper");
}
void ReadingGrid::setbgUnit(const QVariant& value) {
  keep(bgUnit_, value, "bgUnit");
}
void ReadingGrid::setbgHighLight(bool value) {
  keep(bgHighLight_, value, "bgHighLight");
}
qint32 ReadingGrid::AppearanceGrid() const {
  return grid_->appearance();
}
void ReadingGrid::setAppearanceGrid(qint32 value) {
  grid_->setAppearance(value);
  // There is no member here to hand to keep, so the change is marked by hand, except while
  // loading_ is set.
  if (!loading_) markPropertyChanged(QStringLiteral("AppearanceGrid"));
}

}  // namespace zevaro::grids
