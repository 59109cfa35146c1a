#include "charts/framework/chart_control.h"

#include <QPointer>
#include <QResizeEvent>
#include <QScopeGuard>

#include "charts/framework/chart_overlays.h"
#include "charts/framework/hit_test.h"
#include "charts/framework/picture_view.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "database/connection.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/operation.h"
#include "platform/jet/jet_errors.h"
#include "platform/ui/ui_service.h"

namespace zevaro::charts {

namespace {

// The size of a chart placed new, before its host sizes it (4800 x 3600 twips).
constexpr int kDesignWidth = 320;
constexpr int kDesignHeight = 240;

}  // namespace

ChartControl::ChartControl(QWidget* parent)
    : automation::Control(parent),
      graphView_(new PictureView(this)),
      printout_(kDesignWidth, kDesignHeight),
      drawnMarks_(graphView_->picture()) {
  graphView_->picture().setBackColor(canvas::kSystemColorFlag | canvas::kColorWindow);
  resize(kDesignWidth, kDesignHeight);
  fitGraphToControl();
  connect(graphView_, &PictureView::resized, this, [this] { graphResized(); });
  connect(graphView_, &PictureView::mouseDown, this,
          [this](int b, int s, double x, double y) { graphMouseDown(b, s, x, y); });
  connect(graphView_, &PictureView::mouseMove, this,
          [this](int b, int s, double x, double y) { graphMouseMove(b, s, x, y); });
  connect(graphView_, &PictureView::mouseUp, this,
          [this](int b, int s, double x, double y) { graphMouseUp(b, s, x, y); });
  connect(graphView_, &PictureView::doubleClicked, this,
          [this](int b, int s, double x, double y) { graphDoubleClick(b, s, x, y); });
}

ChartControl::~ChartControl() = default;

canvas::Canvas& ChartControl::graph() {
  return graphView_->picture();
}

const canvas::Canvas& ChartControl::graph() const {
  return graphView_->picture();
}

void ChartControl::RefreshData() {
  draw(0);
}

bool ChartControl::SavePic(const QString& FileName) {
  return printout_.SavePicture(FileName);
}

void ChartControl::CleanUp() {
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
}

void ChartControl::setLanguageDLL(const QString& name) {
  languageDll_ = name;
  common::createLanguageComponent(name);
}

QString ChartControl::DBPW() const {
  return common::library().sDBPassword;
}

void ChartControl::setDBPW(const QString& password) {
  common::library().sDBPassword = password;
}

void ChartControl::setREGROOT(const QString& root) {
  common::library().sRegRoot = root;
}

QString ChartControl::regRootUnreadable() const {
  throw automation::AutomationError(automation::AutomationError::kPropertyWriteOnly);
}

QImage ChartControl::Picture() const {
  return printout_.image();
}

void ChartControl::setPicture(const QImage& picture) {
  storedPicture_ = picture;
  markPropertyChanged(QStringLiteral("Picture"));
}

void ChartControl::setStatusText(const QString& text) {
  if (text == statusText_) return;
  statusText_ = text;
  automation::emitToHost(this, &ChartControl::StatusChanged, common::trimText(text));
}

void ChartControl::setProgressText(int what) {
  if (progressQuiet_) return;
  const std::optional<QString> inserted = common::loadres(what);
  if (!inserted) return;
  if (const std::optional<QString> text = common::loadres(2003, {*inserted})) setStatusText(*text);
}

void ChartControl::changeThenTell(const std::function<void()>& changes) {
  if (noticesHeld_) {
    changes();
    return;
  }
  // No host code runs while the notices are held back: the chart is there
  // to the end of the changes.
  noticesHeld_.emplace();
  try {
    changes();
  } catch (...) {
    noticesHeld_.reset();
    throw;
  }
  const QStringList notices = std::move(*noticesHeld_);
  noticesHeld_.reset();
  // The host may destroy the chart in its answer to any of them: inside an
  // operation that ends it there, and outside one nothing more is told.
  const QPointer<ChartControl> chart(this);
  for (const QString& key : notices) {
    if (!chart) return;
    markPropertyChanged(key);
  }
}

void ChartControl::tellHost(const QString& key) {
  if (noticesHeld_)
    noticesHeld_->append(key);
  else
    markPropertyChanged(key);
}

void ChartControl::beginScreenPicture(const database::EntryFile& file, const DrawnFrame& frame) {
  const bool otherFile = !(drawnMarks_.file() == file);
  drawnMarks_.clear(file, frame);
  for (QWidget* tip : graphView_->findChildren<QWidget*>(QStringLiteral("ToolTip"))) tip->hide();
  for (QWidget* day : graphView_->findChildren<QWidget*>(QLatin1String(kDayMarquee))) day->hide();
  if (otherFile && property("CurrentID").toInt() != 0) currentUnlessNotFound(this, false);
}

void ChartControl::bindDrawnFile() {
  const database::EntryFile& drawn = drawnMarks_.file();
  if (drawn.empty() || !pictureFailed(Drawn::Screen)) return;
  drawnMarks_.bindFile(database::EntryFile::afterRead(drawn.path, false));
}

std::function<void()> ChartControl::keepWork() {
  // The library-wide connection the reads under way go through is theirs
  // too: an operation the host runs in its turn (the statistics, another
  // chart's drawing) opens and closes the slots for itself, and the reads
  // go on through the connection they began with. Held here, what was open
  // stays open; when the operation does not go on, letting go of the copy
  // closes it.
  return
      [chart = QPointer<ChartControl>(this), grid = gridParams_, failed = readFailed_, of = readsOf_,
       failures = readFailuresAtStart_, quiet = progressQuiet_, own = keepOwnWork(),
       engine = database::objDBEngine(), opened = database::objDatabase(), rows = database::objRecordset()] {
        if (!chart) return;
        database::objDBEngine() = engine;
        database::objDatabase() = opened;
        database::objRecordset() = rows;
        chart->gridParams_ = grid;
        chart->readFailed_ = failed;
        chart->readsOf_ = of;
        chart->readFailuresAtStart_ = failures;
        chart->progressQuiet_ = quiet;
        if (own) own();
      };
}

void ChartControl::beginReads(const QString& file) {
  readFailed_ = false;
  readsOf_ = file;
  readFailuresAtStart_ = jet::readFailuresOf(file).count;
}

bool ChartControl::readsFailed() {
  if (jet::readFailuresOf(readsOf_).count != readFailuresAtStart_) readFailed_ = true;
  return readFailed_;
}

void ChartControl::sayReadResult(Drawn picture) {
  lastPicture_ = picture;
  pictureFailed(picture) = readsFailed();
  if (picture == Drawn::Screen) bindDrawnFile();
  setStatusText(pictureFailed(picture) ? common::entriesNotRead() : QString());
}

void ChartControl::sayStatisticsResult() {
  const bool failed = readsFailed() || pictureFailed(lastPicture_);
  setStatusText(failed ? common::entriesNotRead() : QString());
}

void ChartControl::readIntoDrawing(const QString& file, Drawn picture, const std::function<void()>& reads) {
  beginReads(file);
  {
    progressQuiet_ = true;
    // Also when the host ends the reads by destroying the chart.
    const auto speak = qScopeGuard([chart = QPointer<ChartControl>(this)] {
      if (chart) chart->progressQuiet_ = false;
    });
    reads();
  }
  if (picture == Drawn::Screen) bindDrawnFile();
  lastPicture_ = picture;
  pictureFailed(picture) = readsFailed() || pictureFailed(picture);
  readFailed_ = pictureFailed(picture);
  setStatusText(pictureFailed(picture) ? common::entriesNotRead() : QString());
}

void ChartControl::setBusy(bool busy) {
  ui::ui().setBusyPointer(this, busy);
}

void ChartControl::fitGraphToControl() {
  // The picture first: the view then finds its size already taken and does
  // not start a second drawing from inside this one.
  canvas::Canvas& picture = graphView_->picture();
  if (picture.widthPixels() != width() || picture.heightPixels() != height())
    picture.resize(width(), height());
  if (graphView_->size() != size()) graphView_->resize(size());
}

void ChartControl::fitPrintoutToControl() {
  if (printout_.widthPixels() != width() || printout_.heightPixels() != height())
    printout_.resize(width(), height());
}

void ChartControl::fitPrintoutToDesign() {
  constexpr int kWidth = kPrintoutWidthTwips / canvas::Canvas::kTwipsPerPixel;
  constexpr int kHeight = kPrintoutHeightTwips / canvas::Canvas::kTwipsPerPixel;
  if (printout_.widthPixels() != kWidth || printout_.heightPixels() != kHeight)
    printout_.resize(kWidth, kHeight);
}

void ChartControl::graphResized() {
  draw(0);
}

void ChartControl::graphMouseDown(int, int, double, double) {}
void ChartControl::graphMouseMove(int, int, double, double) {}
void ChartControl::graphMouseUp(int, int, double, double) {}
void ChartControl::graphDoubleClick(int, int, double, double) {}

void ChartControl::resizeEvent(QResizeEvent* event) {
  automation::Control::resizeEvent(event);
  graphView_->resize(event->size());
}

}  // namespace zevaro::charts
