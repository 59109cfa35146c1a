#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <vector>

#include "drawing/grid_params.h"
#include "platform/automation/ole_date.h"

namespace zevaro::charts {

class ChartIcon;
class PictureView;

// An array of entry icons over a chart picture: element 0 always exists and is
// hidden until it is placed; further elements are made as copies of it (its
// picture and size) while drawing, hidden before the next drawing on the
// screen and used again by it. Each element carries its entry's record id in
// its tag.
class ChartIconArray : public QObject {
  Q_OBJECT

 public:
  // `name` names the elements (name followed by the index).
  ChartIconArray(PictureView* graph, const QString& name, const QImage& picture, int widthTwips,
                 int heightTwips);

  // Element n, made when it does not exist yet (the elements below it too).
  ChartIcon* element(int index);
  // The elements in use since the last reset (element 0 always counts).
  int count() const { return used_; }
  // Hides every element; the next drawing uses them again from element 0.
  void reset();
  // Places element n at a chart position with its record id and shows it.
  ChartIcon* place(int index, double left, double top, qint32 id);
  // The width of an element in the chart's x units.
  double chartWidth() const;
  const QImage& picture() const { return picture_; }
  PictureView* view() const { return graph_; }

 signals:
  void mouseDown(int index, int button, int shift);
  void mouseMove(int index, int button, int shift);

 private:
  ChartIcon* make(int index);

  PictureView* graph_;
  QString name_;
  QImage picture_;
  int widthTwips_;
  int heightTwips_;
  std::vector<ChartIcon*> elements_;
  int used_ = 1;
};

// At most cap + 1 icons of one day: the room of a day (the x extent shared by
// the days from `from` to `until`) divided by an icon's width, halves to even;
// -1 (no icon at all) when that comes out as 0.
qint32 iconsPerDayCap(const drawing::GridParams& grid, automation::OleDate from, automation::OleDate until,
                      double iconWidth);

}  // namespace zevaro::charts
