#pragma once

#include <QRectF>
#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

#include "database/entry_file.h"
#include "drawing/grid_params.h"
#include "platform/automation/ole_date.h"
#include "platform/canvas/ole_color.h"

namespace zevaro::canvas {
class Canvas;
}

namespace zevaro::charts {

// One mark or bar of an entry on the last screen drawing: the pixels it
// covers, the series it belongs to (SeriesKind), the record id of its entry
// and the colour it was drawn in. A bar that stands for the entries of a
// whole day (a daily sum) has no single entry: its record id is 0 and its
// day tells which entries it was drawn from.
struct DrawnMark {
  QRectF area;
  qint16 series = -1;
  qint32 id = 0;
  automation::OleDate day = 0;
  canvas::OleColor color = 0;
};

// What a screen picture was drawn with besides its file: the period (its
// first day is the picture's first day column), the daily time window, the
// weekdays, the chart type and the glucose unit. Hovers, tips, clicks and
// menus over the picture read these, never what the host has written since.
struct DrawnFrame {
  automation::OleDate from = 0;
  automation::OleDate until = 0;
  automation::OleDate timeFrom = 0;
  automation::OleDate timeUntil = 0;
  QString days;
  qint16 chartType = 0;
  qint16 unit = 0;
};

// What a chart drew where on its screen picture. The drawers add every mark
// and bar of an entry while they draw; the mouse handlers ask which entry
// stands under the pointer. The colour of the pixel there only chooses
// between entries drawn at that spot, so series that share a colour, or a
// series in the colour of the background, are still told apart, and a press
// beside every mark finds nothing.
class DrawnMarks {
 public:
  explicit DrawnMarks(const canvas::Canvas& picture) : picture_(picture) {}

  // A new drawing of the screen picture begins, from the entries of `file`
  // over `frame`: the marks of the last one go.
  void clear(database::EntryFile file, DrawnFrame frame = {}) {
    ++drawings_;
    marks_.clear();
    file_ = std::move(file);
    frame_ = std::move(frame);
    grid_.reset();
  }
  // The file the marked entries are looked up, edited and deleted in from now
  // on (the same path, opened with another password or none).
  void bindFile(database::EntryFile file) { file_ = std::move(file); }
  // The grid of the picture is drawn: its extent and scale, which place the
  // day columns, the zoom and the tips over the picture.
  void keepGrid(const drawing::GridParams& grid) { grid_ = grid; }
  // The grid kept; none while the picture's grid is not drawn.
  const drawing::GridParams* grid() const { return grid_ ? &*grid_ : nullptr; }
  // The file the entries of the marks were read from, which every look-up,
  // edit and delete of a marked entry goes to.
  const database::EntryFile& file() const { return file_; }
  // What the picture was drawn with besides the file.
  const DrawnFrame& frame() const { return frame_; }
  // A box between two corners in the chart units of `target`. Drawings on
  // any other picture than the screen picture add nothing.
  void addBox(const canvas::Canvas& target, double x1, double y1, double x2, double y2, DrawnMark mark);
  // A round mark around a centre, the radius in chart x units (the same
  // number of pixels up and down).
  void addDot(const canvas::Canvas& target, double x, double y, double radius, DrawnMark mark);

  // The mark under a chart position of the screen picture: of the marks that
  // cover its pixel, those drawn in `pixelColor` when there are such, and of
  // these the one whose centre lies nearest to the position; of marks equally
  // near the one added first (each series is drawn in the order of its
  // entries' time, so the earlier entry). Null when no mark covers the pixel.
  const DrawnMark* at(double x, double y, qint64 pixelColor) const;

  const std::vector<DrawnMark>& marks() const { return marks_; }

  // How many drawings of the screen picture began: a handler of the user's
  // pointer that let the host's code run compares it with the count when it
  // began, to learn whether the picture it began over is still shown.
  quint64 drawings() const { return drawings_; }

 private:
  QPointF toPixels(double x, double y) const;

  const canvas::Canvas& picture_;
  std::vector<DrawnMark> marks_;
  database::EntryFile file_;
  DrawnFrame frame_;
  std::optional<drawing::GridParams> grid_;
  quint64 drawings_ = 0;
};

}  // namespace zevaro::charts
