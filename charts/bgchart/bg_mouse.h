#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "charts/framework/chart_icons.h"
#include "charts/framework/data_point.h"
#include "charts/framework/entry_commands.h"
#include "charts/framework/hit_test.h"
#include "charts/framework/zoom.h"
#include "drawing/grid_params.h"

namespace zevaro::canvas {
class Canvas;
}
namespace zevaro::printer {
class Printer;
}
namespace zevaro::jet {
class Recordset;
}

namespace zevaro::charts {

class BgContextMenu;
class ChartLabel;
class ChartShape;
class PictureView;
struct ContextMenuState;

// The interactive half of the glucose chart: the mouse on the chart picture
// and on the sport and medication icons, the data tool tip, the day highlight,
// zooming by dragging, and the context menu with its commands.
//
// It works on the chart through its published members (read and written by
// name, so that every write goes through the chart's own property code) and
// through the hooks below for what the chart does not publish. The chart's
// events are raised as this object's signals of the same names, which the
// chart hands on as its own.
class BgChartInteraction : public QObject {
  Q_OBJECT

 public:
  struct Hooks {
    // The chart's frame of its last drawing (xextent, scalemax, yfactor).
    std::function<const drawing::GridParams&()> gridParams;
    // True while a completed drawing is on the picture.
    std::function<bool()> chartReady;
    // Redraws the chart on the screen (draw with mode 0).
    std::function<void()> redraw;
    // Sets the chart's status text.
    std::function<void(const QString&)> setStatus;
    // Sets the status text of a drawing step: language text 2003 with the
    // language text of the number inserted.
    std::function<void(int)> setProgress;
    // Runs writes of the chart's values that go with each other, and tells the
    // host of them once all are written.
    std::function<void(const std::function<void()>&)> changeThenTell;
    // The marks and bars of entries on the chart picture from its last drawing.
    const DrawnMarks* marks = nullptr;
  };

  BgChartInteraction(QObject* chart, PictureView* graph, Hooks hooks);
  ~BgChartInteraction() override;

  // ---- drawing of the icons ----
  // Hides element 0 and removes the further elements of both icon sets (before
  // a drawing on the screen).
  void resetIcons();
  // What a screen picture drawn now is drawn with.
  DrawnFrame frameNow() const;
  // A drawing or print begins: its icons stand in the file and period named
  // now, whatever the host writes while it runs.
  void beginDrawing() { drawingPeriod_ = periodNow(); }
  // A copy of that file and period, and what puts it back.
  std::function<void()> keepDrawingPeriod() {
    return [this, period = drawingPeriod_] { drawingPeriod_ = period; };
  }
  // The sport entries of the period as icons over the picture, with a bar of
  // the activity's length drawn on the target; medication entries as icons.
  // Icons are placed only when the target is the chart's own picture.
  void DrawActivities(canvas::Canvas& target);
  void DrawMedicalData(canvas::Canvas& target);
  // The same on a page, one text line below the chart's box.
  void PrintActivities(printer::Printer& vsp);
  void PrintMedicalData(printer::Printer& vsp);

  // ---- handlers ----
  void graphMouseMove(int button, int shift, double x, double y);
  void graphMouseDown(int button, int shift, double x, double y);
  void graphMouseUp(int button, int shift, double x, double y);
  void toolTipMouseDown(int button, int shift, double x, double y);
  void iconMouseMove(bool sport, int index);
  void iconMouseDown(bool sport, int index, int button);

  // ---- context menu ----
  void UpdateMenus();
  void mnuClick(int index);
  void mnuActionClick(int index);
  void mnuDetailsClick(int index);

  // Hides the day highlight (ShowMarquee writes, resizing).
  void hideMarquee();

  const DataPoint& currentPoint() const { return point_; }
  bool zooming() const { return zooming_; }
  const ZoomHistory& zoomHistory() const { return history_; }
  BgContextMenu* contextMenu() const { return menu_; }
  ChartLabel* toolTip() const { return toolTip_; }
  ChartShape* marquee() const { return marquee_; }
  ChartShape* bouncing() const { return bouncing_; }
  ChartLabel* zoomLabel() const { return lblmMarquee_; }
  IconSet* sportIcons() const { return sport_; }
  IconSet* medicalIcons() const { return medical_; }

 signals:
  void MouseMove(short Button, short Shift, float x, float y);
  void MouseMoveDataPoint(short iType, int iDataID, double vDate, double vtime, double iValue,
                          const QString& sComment);
  void ClickDataPoint(short Button, short iType, int iDataID, double vDate, double vtime, double iValue,
                      const QString& sComment);
  void DataModified();
  void BoundingBoxChanged(double vDatefrom, double vdateuntil);
  void FullScreenOnOff();
  void ParametersChanged();

 private:
  // Published members of the chart.
  QVariant get(const char* name) const;
  bool flag(const char* name) const;
  quint32 color(const char* name) const;
  automation::OleDate date(const char* name) const;
  qint32 number(const char* name) const;
  void set(const char* name, const QVariant& value);
  // Writes the chart's period, both ends, as one change.
  void setPeriod(const ChartPeriod& period);

  // The file the picture was drawn from (the file named now before any drawing).
  database::EntryFile drawnFile() const;
  // The file the context menu's and the tool tip's commands act on.
  database::EntryFile currentFile() const;
  // What the picture was drawn with (what the properties name before any drawing).
  DrawnFrame drawnFrame() const;
  // The grid of the picture shown (the last drawing's before one is kept).
  const drawing::GridParams& drawnGrid() const;
  // How many drawings of the picture began (DrawnMarks::drawings).
  quint64 drawings() const { return hooks_.marks != nullptr ? hooks_.marks->drawings() : 0; }
  HitTestScope scope() const;
  bool lookup(qint16 series, automation::OleDate when, double value, HitTestExtras* extras = nullptr);
  // The entry a mark of the last drawing stands for, looked up as `series`.
  bool lookupDrawn(const DrawnMark& mark, qint16 series, automation::OleDate when, double value,
                   HitTestExtras* extras = nullptr);
  // The mark of an entry under a chart position, none when the pointer
  // stands beside every mark.
  const DrawnMark* markAt(double x, double y, qint64 pixel) const;
  bool edit(qint16 kind, qint32 id, automation::OleDate day, automation::OleDate time, bool addNew,
            bool locked);
  // Makes the entry looked up (of kind `kind`) the current one, one notice at
  // a time. False when the host drew the picture anew in its answer to one
  // (the drawing count is no longer `picture`): the entry is none of the new
  // picture, and nothing more of it is made current.
  bool makeCurrent(qint16 kind, quint64 picture);
  // Tells the host the entry under the pointer.
  void raiseMoveDataPoint(qint16 type);
  void raiseClickDataPoint(qint16 button, qint16 type);
  void setCustomPointer(bool custom);
  void showToolTipAt(double left, double top, const QString& text);
  // Shows the tip of the current point, an entry of `kind`, and keeps the
  // entry as the one a click on the tip acts on.
  void showEntryTip(qint16 kind, double left, double top, const QString& text);
  void keepToolTipInPlot();
  void placeDayColumn(ChartShape* shape, double x);
  void openMenu();
  ContextMenuState menuState() const;
  QString zoomBackCaption(const ChartPeriod& period) const;
  // The chart's period as its icon sets read it: the one its drawing began with.
  IconPeriod iconPeriod() const { return drawingPeriod_; }
  IconPeriod periodNow() const;
  void drawIcons(IconSet& icons, canvas::Canvas& target);
  void printIcons(IconSet& icons, printer::Printer& vsp);
  void deleteCurrentEntry();
  void zoomBack();

  QPointer<QObject> chart_;
  PictureView* graph_;
  Hooks hooks_;
  DataPoint point_;
  TipEntry tip_;
  IconPeriod drawingPeriod_;
  bool zooming_ = false;
  ZoomHistory history_;
  ChartLabel* toolTip_;
  ChartShape* marquee_;
  ChartShape* bouncing_;
  ChartLabel* lblmMarquee_;
  BgContextMenu* menu_;
  IconSet* sport_;
  IconSet* medical_;
};

}  // namespace zevaro::charts
