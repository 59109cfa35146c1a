#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "charts/framework/draw_inputs.h"
#include "charts/framework/drawn_marks.h"
#include "drawing/grid_params.h"
#include "platform/automation/control.h"
#include "platform/canvas/canvas.h"

// Every operation of a chart (a drawing, PrintGraph, GetStats, a menu command,
// a display switch, a mouse drag) runs as one operation of
// platform/automation/operation.h, naming the chart and what it was handed
// (the printing surface): the host may destroy either in its answer to any
// signal the chart emits, property-change notices and StatusChanged included,
// and then the operation ends at that signal. Signals go out through
// emitToHost, menus and dialogs run through hostCode, and a local whose
// destructor touches the chart holds it by QPointer (rule 3 there).
namespace zevaro::charts {

class PictureView;

// What every chart control of the library is made of: the visible picture
// `graph` that fills the control and receives the mouse, the hidden picture
// `printout` for drawings made off screen (SavePic, Picture), the status text
// that each change reports as StatusChanged, the drawing frame GridParams and
// the drawn flag, and the members every chart publishes alike: RefreshData,
// draw, SavePic, CleanUp, Picture and the library-wide settings LanguageDLL,
// DBPW and REGROOT.
class ChartControl : public automation::Control {
  Q_OBJECT
  Q_PROPERTY(QString LanguageDLL READ LanguageDLL WRITE setLanguageDLL)
  Q_PROPERTY(QString DBPW READ DBPW WRITE setDBPW)
  Q_PROPERTY(QString REGROOT READ regRootUnreadable WRITE setREGROOT)
  Q_PROPERTY(QImage Picture READ Picture WRITE setPicture)

 public:
  explicit ChartControl(QWidget* parent = nullptr);
  ~ChartControl() override;

  // Draws the whole chart: mode 0 on `graph`, any other mode on `printout`.
  Q_INVOKABLE virtual void draw(short mode) = 0;
  // What a drawing with `mode` makes: the screen picture (0) or the
  // off-screen one; a drawing the host asks for during another of the same
  // takes its place (platform/automation/operation.h).
  static automation::Work drawingWork(short mode) {
    return mode == 0 ? automation::Work::picture : automation::Work::printout;
  }
  // A redraw on the screen: draw with mode 0.
  Q_INVOKABLE void RefreshData();
  // Writes the image of `printout` as a bitmap file; true when it was written.
  Q_INVOKABLE bool SavePic(const QString& FileName);
  // Closes the library-wide recordset, database and engine.
  Q_INVOKABLE void CleanUp();

  // A write replaces the library's language component (no change mark).
  QString LanguageDLL() const { return languageDll_; }
  void setLanguageDLL(const QString& name);
  // The library-wide database password.
  QString DBPW() const;
  void setDBPW(const QString& password);
  // The library-wide registry root; it cannot be read back.
  void setREGROOT(const QString& root);
  // The image of the last off-screen drawing; a picture given to the write is
  // stored with the control's properties only.
  QImage Picture() const;
  void setPicture(const QImage& picture);

  // The pictures, for hosts that embed them and for tests.
  canvas::Canvas& graph();
  const canvas::Canvas& graph() const;
  PictureView* graphView() const { return graphView_; }
  canvas::Canvas& printout() { return printout_; }
  // The marks and bars of entries on `graph` from its last drawing, which
  // the mouse handlers ask for the entry under the pointer.
  DrawnMarks& drawnMarks() { return drawnMarks_; }
  const DrawnMarks& drawnMarks() const { return drawnMarks_; }
  // The file the entries on `graph` were read from; before any drawing the
  // file `named` now.
  database::EntryFile drawnFile(const QString& named) const {
    return drawnMarks_.file().empty() ? database::EntryFile::named(named) : drawnMarks_.file();
  }
  // What the picture on `graph` was drawn with besides its file; before any
  // drawing what the properties name `now`.
  DrawnFrame drawnFrame(const DrawnFrame& now) const {
    return drawnMarks_.file().empty() ? now : drawnMarks_.frame();
  }
  const canvas::Canvas& printout() const { return printout_; }
  // The start of a drawing of `graph` from `file` over `frame`: the marks of
  // the picture before go, and so do the tool tips that stood over it (a
  // click on one would act on the picture before), and so does the day
  // column marked under the pointer (kDayMarquee of chart_overlays.h), whose place and height
  // were those of the picture before. A picture of another file
  // (or the same file opened with another password) leaves no entry of the
  // picture before current, so that a menu opened without a move acts on
  // none; a redraw of the same file (after an edit, say) keeps it.
  void beginScreenPicture(const database::EntryFile& file, const DrawnFrame& frame);

  // The start of an operation (a drawing, a print, the statistics) that
  // reads the chart's published values `values` and the patient file
  // `fileName` names now: it reads them, the library's password, language and
  // registry of this moment to its end (DrawInputs).
  // The chart's drawing frame and its reads under way are the operation's
  // too (DrawInputs::KeepWork).
  template <class Inputs>
  [[nodiscard]] std::unique_ptr<DrawInputs> holdInputs(Inputs& values, const QString& fileName) {
    return charts::holdInputs(this, heldInputs_, values, fileName, [this] { return keepWork(); });
  }

  // The drawing frame of the last draw or print, and the drawn flag.
  const drawing::GridParams& gridParams() const { return gridParams_; }
  // The grid of the picture on `graph` (a drawing or print elsewhere
  // overwrites gridParams); the last drawing's before a grid is kept.
  const drawing::GridParams& drawnGrid() const {
    const drawing::GridParams* kept = drawnMarks_.grid();
    return kept != nullptr ? *kept : gridParams_;
  }
  // A screen drawing has drawn its grid: the mouse over the picture reads it.
  void keepScreenGrid() { drawnMarks_.keepGrid(gridParams_); }
  bool chartReady() const { return chartReady_; }
  // The current status text (the hidden status label's caption).
  const QString& statusText() const { return statusText_; }

  // The host's ambient user mode: false while the host is in design mode.
  bool ambientUserMode() const { return userMode_; }
  void setAmbientUserMode(bool userMode) { userMode_ = userMode; }

  // The hourglass pointer over the chart while a drawer reads its rows.
  void setBusy(bool busy);

  // A read of the current drawing failed: the patient file did not open (a
  // missing file, a wrong password) or a query was refused (a table the file
  // lacks). The end of the drawing says so in the status text.
  void noteReadFailed() const { readFailed_ = true; }
  bool readFailed() const { return readFailed_; }

  // What a chart whose rapid-bolus switch is off does with the rapid units:
  // leaves them out (its own display switch; the default), or draws them in
  // the bolus series. The report sets the second on its hidden charts: its
  // switch shows rapid boluses apart, and without it they are boluses, as
  // its tables and statistics count them. Not a published property.
  void setRapidInBolus(bool inBolus) { rapidInBolus_ = inBolus; }
  bool rapidInBolus() const { return rapidInBolus_; }

 signals:
  void StatusChanged(const QString& sMsg);

 protected:
  // The status text of the drawing steps; a change raises StatusChanged with
  // the trimmed text. The host may destroy the chart in its answer: inside an
  // operation that ends the operation there (OperationEnded).
  void setStatusText(const QString& text);
  // language text 2003 with the language text `what` inserted, as every
  // series drawer reports its progress.
  void setProgressText(int what);
  // The start of a drawing's reads of the patient file `file` and their end:
  // the status text becomes language text 9603 when one of the reads failed,
  // and is cleared when all of them were read. An empty period is never shown
  // as if it were read, nor are the rows before a damaged page shown as the
  // period: a step that fails while rows are read counts as a failed read
  // too. Only failed reads of `file` count: a read of another file that fails
  // meanwhile (another control's, while a print lets messages run) is not
  // this chart's.
  // The pictures a chart draws: on the screen (`graph`), off-screen
  // (`printout`, the Picture property) and on paper (PrintGraph). Each keeps
  // whether the reads of its last drawing failed: a drawing of one picture
  // neither says nor hides the outcome of another.
  enum class Drawn { Screen, Printout, Paper };
  void beginReads(const QString& file);
  // The end of a drawing of `picture`. Each of these says the outcome as the
  // status text.
  void sayReadResult(Drawn picture);
  // The end of reads that stand beside the drawing (the statistics): a
  // failure of theirs is said, and a sound read leaves the notice of the
  // picture drawn last, whose entries stay unread; what is added to the
  // drawing later still finds the drawing's own outcome.
  void sayStatisticsResult();
  // Reads of the file `file` that add to the last drawing of `picture` (a
  // display switch on the screen, entries printed over a chart): they say no
  // progress, and the notice becomes that drawing's with them: a failure of
  // theirs or of the drawing is said, whatever was said or drawn between.
  void readIntoDrawing(const QString& file, Drawn picture, const std::function<void()>& reads);
  // Whether a read of the file failed since beginReads.
  bool readsFailed();

  // `graph` takes the control's size (a hidden control gets no resize event,
  // so every screen drawing checks it first).
  void fitGraphToControl();
  // `printout` takes the control's size, so that an off-screen drawing
  // matches the screen chart.
  void fitPrintoutToControl();
  // `printout` takes its designed size of 2895 x 855 twips, whatever the
  // control's size.
  static constexpr int kPrintoutWidthTwips = 2895;
  static constexpr int kPrintoutHeightTwips = 855;
  void fitPrintoutToDesign();
  // The picture `graph` took a new size: the chart redraws on the screen.
  virtual void graphResized();
  // Mouse on `graph`, in its chart units.
  virtual void graphMouseDown(int button, int shift, double x, double y);
  virtual void graphMouseMove(int button, int shift, double x, double y);
  virtual void graphMouseUp(int button, int shift, double x, double y);
  virtual void graphDoubleClick(int button, int shift, double x, double y);

  void resizeEvent(QResizeEvent* event) override;

  // Property writes: store, then, outside a bag load, tell the host under
  // the bag key.
  template <typename T>
  void store(T& field, const T& value, const char* key) {
    field = value;
    if (!loading_) tellHost(QLatin1String(key));
  }
  // The same for a display switch. The menus follow the switch
  // (switchMenus) before the host hears of it: the host may destroy the chart
  // in its answer, and nothing of it runs after.
  template <typename T>
  void storeSwitch(T& field, const T& value, const char* key) {
    field = value;
    if (loading_) return;
    changeThenTell([&] {
      switchMenus();
      tellHost(QLatin1String(key));
    });
  }
  // What the chart's menus do when a display switch changes.
  virtual void switchMenus() {}
  // What the chart's own drawing steps keep between them besides the frame
  // and the reads (the file and period its icons are read from): a copy, and
  // what puts it back, which runs only while the chart is there (keepWork). A
  // screen drawing the host makes in a print's host turn leaves the print its
  // own.
  virtual std::function<void()> keepOwnWork() { return {}; }
  // Runs `changes`, which may write values that go with each other (an
  // analysis whose menus fix some display switches), and tells the host of
  // each written value only after all of them are written, in the order
  // they were written: what the host does in its answer to any of the
  // notices (a drawing, say) sees the whole change, as a host that waits for
  // the write's end does.
  void changeThenTell(const std::function<void()>& changes);
  // A change notice of the bag key `key`: held back inside changeThenTell,
  // told at once else.
  void tellHost(const QString& key);

  drawing::GridParams gridParams_;
  // A bag load writes the published values without side effects.
  bool loading_ = false;
  bool chartReady_ = false;
  QImage storedPicture_;

 private:
  QString regRootUnreadable() const;
  // The picture on `graph` acts on its file with the password it was read
  // with only when its reads succeeded: after a failed read its file opens
  // with the password of the moment, which the host may have mended since.
  void bindDrawnFile();

  PictureView* graphView_;
  canvas::Canvas printout_;
  DrawnMarks drawnMarks_;
  QString languageDll_;
  QString statusText_ = QStringLiteral("OK");
  bool userMode_ = true;
  bool rapidInBolus_ = false;
  // Noted by the readers of a drawing, const ones included.
  mutable bool readFailed_ = false;
  // Whether the reads of each picture's last drawing, or of what was added to
  // it, failed; and the picture drawn last.
  bool pictureFailed_[3] = {false, false, false};
  Drawn lastPicture_ = Drawn::Screen;
  bool& pictureFailed(Drawn picture) { return pictureFailed_[static_cast<int>(picture)]; }
  // While reads add to the drawing shown, no progress text is said.
  bool progressQuiet_ = false;
  // The change notices held back inside changeThenTell.
  std::optional<QStringList> noticesHeld_;
  // The file the reads read, and the engine's count of its failed reads when
  // they began.
  QString readsOf_;
  quint64 readFailuresAtStart_ = 0;
  // The inputs of the operation under way, if any.
  DrawInputs* heldInputs_ = nullptr;
  // A copy of what the steps of the operation under way keep between them
  // (the drawing frame, the reads under way), and what puts it back.
  std::function<void()> keepWork();
};

}  // namespace zevaro::charts
