/*
 * Turns OLE colours and a size in twips into what the quick entry's pictogram drawing takes, and
 * hands its image back as a pixmap, so that the grid cells and the quick entry share one drawing.
 */
#include "grids/therapy_pictogram.h"

#include "grids/quickentry/insulin_pictogram.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/ole_color.h"

namespace zevaro::grids {

QPixmap insulinPictogramPicture(float bolus, float basal, bool rapid, quint32 colorInsulin1,
                                quint32 colorInsulin2, quint32 colorInsulinRapid) {
  // A fraction of a pixel is dropped.
  const int pixels = kPictogramTwips / canvas::Canvas::kTwipsPerPixel;
  const quickentry::PictogramColours colours{canvas::toQColor(colorInsulin1), canvas::toQColor(colorInsulin2),
                                             canvas::toQColor(colorInsulinRapid)};
  return QPixmap::fromImage(
      quickentry::drawInsulinPictogram(bolus, basal, rapid, colours, QSize(pixels, pixels)));
}

}  // namespace zevaro::grids
