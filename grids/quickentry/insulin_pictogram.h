#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace zevaro::grids::quickentry {

// The colours of the insulin pictogram.
struct PictogramColours {
  QColor bolus;  // the bolus share, below
  QColor basal;  // the basal share, at the top
  QColor rapid;  // the frame of a rapid insulin (black otherwise)
};

// The pictogram of one row's insulin on a white square whose sides run from
// 0 to 100: the basal share from the top, the bolus share below it, and a
// frame from (0, 0) to (90, 90). Without insulin the square stays white and
// has no frame.
QImage drawInsulinPictogram(float bolus, float basal, bool rapid, const PictogramColours& colours,
                            QSize pixels);

// The small pictures of the column headings: 0 glucose, 1 blood pressure,
// 2 insulin, 3 bread units, 4 sport, 5 medication.
QImage columnIcon(int index);

}  // namespace zevaro::grids::quickentry
