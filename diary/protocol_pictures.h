#pragma once

#include <QPixmap>
#include <QtGlobal>

namespace zevaro::diary {

// The small pictures of the protocol (16 pixels, 240 twips, square): one per
// entry kind (0 glucose, 1 blood pressure, 2 insulin, 3 meal, 4 sport,
// 5 medication, 10 doctor visit; a null picture for any other kind) and the
// lock of imported entries. Drawn once and kept.
QPixmap kindPicture(qint16 kind);
QPixmap lockPicture();

}  // namespace zevaro::diary
