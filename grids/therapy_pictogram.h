#pragma once

#include <QPixmap>
#include <QtGlobal>

// The pictures the insulin grid sets into its cells when the grid asks for
// their style.
namespace zevaro::grids {

// The size of the share pictogram: 150 twips square.
constexpr int kPictogramTwips = 150;

// The share pictogram of a row: how its dose divides into basal (top band,
// colorInsulin2) and bolus (below, colorInsulin1), framed in
// colorInsulinRapid for a rapid insulin and in black otherwise; a blank white
// square without a frame for a row without units. Colours are 0x00BBGGRR.
QPixmap insulinPictogramPicture(float bolus, float basal, bool rapid, quint32 colorInsulin1,
                                quint32 colorInsulin2, quint32 colorInsulinRapid);

}  // namespace zevaro::grids
