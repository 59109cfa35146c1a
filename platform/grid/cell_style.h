#pragma once

#include <QColor>
#include <QPixmap>
#include <QString>

namespace zevaro::grid {

// The look of one cell or row as the owning control sets it when the grid asks
// (cell and row style requests), and of the grid's named styles. An invalid
// colour, a null picture or an empty font name leave the grid's own look.
struct CellStyle {
  QColor backColor;
  QColor foreColor;
  // A picture drawn centred in the cell, in front of its background.
  QPixmap foregroundPicture;
  QString fontName;
  bool bold = false;
};

}  // namespace zevaro::grid
