#pragma once

#include <QImage>
#include <QObject>
#include <QString>
#include <QtGlobal>
#include <vector>

#include "charts/framework/icon_array.h"
#include "charts/framework/therapy_bars.h"
#include "platform/automation/ole_date.h"

class QWidget;

namespace zevaro::canvas {
class Canvas;
}
namespace zevaro::drawing {
struct GridParams;
}
namespace zevaro::printer {
class Printer;
}

namespace zevaro::charts {

class ChartIcon;

// What an icon drawing reads of its chart: the patient database, the period,
// the time-of-day window, the weekdays, where an entry stands along x, and
// whether entries at the time of the one before on the same day get no icon
// of their own (several medications taken at once show one icon).
struct IconPeriod {
  QString databaseName;
  // The password the file is read with; empty: the library's of the moment.
  QString password;
  automation::OleDate dateFrom = 0;
  automation::OleDate dateUntil = 0;
  automation::OleDate timeFrom = 0;
  automation::OleDate timeUntil = 0;
  QString days;
  BarPlacement placement = BarPlacement::Moment;
  bool oneIconPerTime = false;
  // On paper the per-day limit divides the printed width of a day by the
  // picture's 2 mm; otherwise it divides the day's minutes by the twips of
  // 2 mm.
  bool capByPrintedWidth = false;

  // The file (with the password it opens with now), dates, times and
  // weekdays a drawing begins with: its icons are read and placed in them,
  // whatever the host writes while the drawing runs.
  static IconPeriod of(const QString& databaseName, automation::OleDate dateFrom,
                       automation::OleDate dateUntil, automation::OleDate timeFrom,
                       automation::OleDate timeUntil, const QString& days);
};
class PictureView;

// One of the chart's two icon sets: sport entries (table activities, with a
// bar as long as the activity) and medication entries (table medicaldata).
// Element 0 always exists and is hidden until it is placed; further elements
// are made as copies of it while drawing and removed before the next drawing
// on the screen.
class IconSet : public ChartIconArray {
  Q_OBJECT

 public:
  enum class Kind { Sport, Medication };

  // Size of an element in twips.
  static constexpr int kWidthTwips = 225;
  static constexpr int kHeightTwips = 195;

  IconSet(Kind kind, PictureView* graph);

  Kind kind() const { return kind_; }
  bool isSport() const { return kind_ == Kind::Sport; }
  // The hit-test series and the entry kind of the set's entries.
  qint16 series() const;
  qint16 entryKind() const;
  // The query of the entries of a period.
  QString query(automation::OleDate dateFrom, automation::OleDate dateUntil, automation::OleDate timeFrom,
                automation::OleDate timeUntil, const QString& days) const;

  // The entries of the period as icons along the bottom of the chart, at most
  // as many a day as fit into a day's width (the grid's x extent shared by
  // the days); sport entries also get a line as long as the activity on
  // `target`. Icons are placed only when `target` is the chart picture; the
  // pointer over `busyOwner` shows the hourglass meanwhile.
  void draw(canvas::Canvas& target, const drawing::GridParams& grid, const IconPeriod& period,
            QWidget* busyOwner);
  // The same on a page, one text line below the chart's base line, 2 mm wide.
  void print(printer::Printer& vsp, const drawing::GridParams& grid, const IconPeriod& period,
             QWidget* busyOwner);

  const QImage& screenPicture() const { return picture(); }
  const QImage& printPicture() const { return picture(); }

 private:
  Kind kind_;
};

// The icons' pictures: 32 x 32 pixels, 16 colours.
QImage sportIconPicture();
QImage medicationIconPicture();

}  // namespace zevaro::charts
