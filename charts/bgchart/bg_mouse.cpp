#include "charts/bgchart/bg_mouse.h"

#include <QAction>
#include <QCursor>
#include <QPointer>
#include <QScopeGuard>
#include <cmath>

#include "charts/bgchart/bg_context_menu.h"
#include "charts/bgchart/bg_tooltips.h"
#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/entry_commands.h"
#include "charts/framework/menu_items.h"
#include "charts/framework/picture_view.h"
#include "common/language_text.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/delete_data.h"
#include "dialogs/edit_dispatcher.h"
#include "platform/automation/control.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/int_range.h"
#include "platform/printer/printer.h"
#include "platform/ui/busy_pointer.h"
#include "platform/ui/ui_service.h"

using namespace Qt::Literals::StringLiterals;

namespace zevaro::charts {

using automation::OleDate;
using automation::roundHalfEven;

namespace {

constexpr double kMinutesPerDay = 1440.0;
// Bread units stand 5 chart units per unit on the value axis.
constexpr double kChartUnitsPerBreadUnit = 5.0;

// Colours of the overlays (0x00BBGGRR).
constexpr canvas::OleColor kToolTipBack = 0x00C0FFFF;
constexpr canvas::OleColor kHighlight = 0x00FF0000;
constexpr canvas::OleColor kZoomLabelText = 0x00FFFFFF;

// The options submenu's items and the properties they switch.
constexpr const char* kDetailProperties[] = {
    "ShowGlucose",         "ShowGlucoseCont",      "ShowInsulin1",    "ShowInsulin2", "ShowInsulinRapid",
    "ShowIntakes",         "ShowActivities",       "ShowMedicalData", nullptr,        "bgShowTargetArea",
    "ShowGlucoseHypoLine", "ShowGlucoseHyperLine", "FlipInsulin"};
constexpr int kDetailHypoLine = 10;
constexpr int kDetailHyperLine = 11;

qint32 rounded(double value) {
  const double r = roundHalfEven(value);
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return qint32(r);
}

}  // namespace

BgChartInteraction::BgChartInteraction(QObject* chart, PictureView* graph, Hooks hooks)
    : QObject(chart), chart_(chart), graph_(graph), hooks_(std::move(hooks)) {
  toolTip_ = new ChartLabel(graph);
  toolTip_->setObjectName(u"ToolTip"_s);
  toolTip_->setBoxStyle(kToolTipBack, 0);

  marquee_ = new ChartShape(graph, {true, kHighlight, false, 0});
  marquee_->setObjectName(QLatin1String(kDayMarquee));
  bouncing_ = new ChartShape(graph, {false, 0, true, kHighlight});
  bouncing_->setObjectName(u"bouncing"_s);

  lblmMarquee_ = new ChartLabel(graph);
  lblmMarquee_->setObjectName(u"lblmMarquee"_s);
  lblmMarquee_->setAutoFillBackground(true);
  QPalette zoomPalette = lblmMarquee_->palette();
  zoomPalette.setColor(QPalette::Window, canvas::toQColor(kHighlight));
  zoomPalette.setColor(QPalette::WindowText, canvas::toQColor(kZoomLabelText));
  lblmMarquee_->setPalette(zoomPalette);
  QFont zoomFont(u"Liberation Sans"_s);
  zoomFont.setPointSizeF(9.75);
  zoomFont.setBold(true);
  lblmMarquee_->setFont(zoomFont);
  lblmMarquee_->setText(u"XX"_s);
  lblmMarquee_->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* owner = qobject_cast<QWidget*>(chart);
  menu_ = new BgContextMenu(owner != nullptr ? owner : graph);
  sport_ = new IconSet(IconSet::Kind::Sport, graph);
  medical_ = new IconSet(IconSet::Kind::Medication, graph);

  connect(graph, &PictureView::mouseMove, this, &BgChartInteraction::graphMouseMove);
  connect(graph, &PictureView::mouseDown, this, &BgChartInteraction::graphMouseDown);
  connect(graph, &PictureView::mouseUp, this, &BgChartInteraction::graphMouseUp);
  connect(toolTip_, &ChartLabel::mouseDown, this, &BgChartInteraction::toolTipMouseDown);
  connect(sport_, &IconSet::mouseMove, this, [this](int index, int, int) { iconMouseMove(true, index); });
  connect(medical_, &IconSet::mouseMove, this, [this](int index, int, int) { iconMouseMove(false, index); });
  connect(sport_, &IconSet::mouseDown, this,
          [this](int index, int button, int) { iconMouseDown(true, index, button); });
  connect(medical_, &IconSet::mouseDown, this,
          [this](int index, int button, int) { iconMouseDown(false, index, button); });
  connect(menu_, &BgContextMenu::mnuClicked, this, &BgChartInteraction::mnuClick);
  connect(menu_, &BgContextMenu::mnuActionClicked, this, &BgChartInteraction::mnuActionClick);
  connect(menu_, &BgContextMenu::mnuDetailsClicked, this, &BgChartInteraction::mnuDetailsClick);
}

BgChartInteraction::~BgChartInteraction() = default;

// ---- the chart's published members -------------------------------------------

QVariant BgChartInteraction::get(const char* name) const {
  return chart_ ? chart_->property(name) : QVariant();
}

bool BgChartInteraction::flag(const char* name) const {
  return automation::cBool(get(name)).valueOr(false);
}

quint32 BgChartInteraction::color(const char* name) const {
  return automation::cOleColor(get(name)).valueOr(0);
}

OleDate BgChartInteraction::date(const char* name) const {
  return automation::cDate(get(name)).valueOr(0);
}

qint32 BgChartInteraction::number(const char* name) const {
  const QVariant value = get(name);
  // Enumerations come as their own types, which the automation rules do not know.
  if (value.metaType().flags().testFlag(QMetaType::IsEnumeration)) return value.toInt();
  return automation::cLng(value).valueOr(0);
}

void BgChartInteraction::set(const char* name, const QVariant& value) {
  if (chart_) automation::setByName(chart_, QLatin1String(name), value);
}

void BgChartInteraction::setPeriod(const ChartPeriod& period) {
  // Both ends are written before the host hears of either.
  const auto write = [&] {
    set("datefrom", period.from);
    set("DateUntil", period.until);
  };
  if (hooks_.changeThenTell) {
    hooks_.changeThenTell(write);
  } else {
    write();
  }
}

database::EntryFile BgChartInteraction::drawnFile() const {
  if (hooks_.marks != nullptr && !hooks_.marks->file().empty()) return hooks_.marks->file();
  return database::EntryFile::named(get("DatabaseName").toString());
}

database::EntryFile BgChartInteraction::currentFile() const {
  return currentEntryFile(point_, number("CurrentID"), drawnFile());
}

DrawnFrame BgChartInteraction::frameNow() const {
  return {date("datefrom"),        date("DateUntil"),      date("TimeFrom"),
          date("TimeUntil"),       get("Days").toString(), qint16(number("ChartTypeBG")),
          qint16(number("bgUnit"))};
}

const drawing::GridParams& BgChartInteraction::drawnGrid() const {
  if (hooks_.marks != nullptr && hooks_.marks->grid() != nullptr) return *hooks_.marks->grid();
  return hooks_.gridParams();
}

DrawnFrame BgChartInteraction::drawnFrame() const {
  if (hooks_.marks != nullptr && !hooks_.marks->file().empty()) return hooks_.marks->frame();
  return frameNow();
}

HitTestScope BgChartInteraction::scope() const {
  const DrawnFrame frame = drawnFrame();
  return {drawnFile(), frame.timeFrom, frame.timeUntil, frame.days};
}

bool BgChartInteraction::lookup(qint16 series, OleDate when, double value, HitTestExtras* extras) {
  return currentUnlessNotFound(chart_, FindDataPoint(series, when, rounded(value), point_, scope(), extras));
}

bool BgChartInteraction::lookupDrawn(const DrawnMark& mark, qint16 series, OleDate when, double value,
                                     HitTestExtras* extras) {
  return currentUnlessNotFound(chart_,
                               FindDrawnEntry(mark, series, when, rounded(value), point_, scope(), extras));
}

const DrawnMark* BgChartInteraction::markAt(double x, double y, qint64 pixel) const {
  return hooks_.marks != nullptr ? hooks_.marks->at(x, y, pixel) : nullptr;
}

bool BgChartInteraction::edit(qint16 kind, qint32 id, OleDate day, OleDate time, bool addNew, bool locked) {
  // An entry shown is edited in the file it came from; a new entry goes to
  // the file of the picture, opened with the password it was read with.
  if (!addNew) {
    return editChartEntry(chart_, currentEntryFile(point_, id, drawnFile()), kind, id, day, day, time, time,
                          locked);
  }
  const database::EntryFile file = drawnFile();
  return common::EditEntry(chart_, kind, 0, id, day, day, time, time, 0, 0, addNew, locked, file.path,
                           file.password);
}

bool BgChartInteraction::makeCurrent(qint16 kind, quint64 picture) {
  // Whether the current entry is named anew (by the host, or by its drawing)
  // in the answer to the kind.
  bool named = false;
  QMetaObject::Connection watch;
  if (auto* control = qobject_cast<automation::Control*>(chart_.data())) {
    watch = connect(control, &automation::Control::propertyChanged, this,
                    [&named](const QString& key) { named |= key == QLatin1String("CurrentID"); });
  }
  {
    // Left when the host's answer ends the move as well.
    const auto unwatch = qScopeGuard([&watch] { QObject::disconnect(watch); });
    set("CurrentDataType", kind);
  }
  if (drawings() != picture) {
    // The kind names no entry of the new picture: the id of an entry made
    // current before (of another kind, an icon's) would name with it an
    // entry the pointer never stood on, for the menu's Edit and Delete.
    if (!named && number("CurrentID") != 0) set("CurrentID", 0);
    return false;
  }
  set("CurrentID", point_.id);
  return drawings() == picture;
}

void BgChartInteraction::raiseMoveDataPoint(qint16 type) {
  automation::emitToHost(this, &BgChartInteraction::MouseMoveDataPoint, type, point_.id, point_.date,
                         point_.time, point_.value, point_.comment);
}

void BgChartInteraction::raiseClickDataPoint(qint16 button, qint16 type) {
  automation::emitToHost(this, &BgChartInteraction::ClickDataPoint, button, type, point_.id, point_.date,
                         point_.time, point_.value, point_.comment);
}

void BgChartInteraction::setCustomPointer(bool custom) {
  graph_->setCursor(custom ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BgChartInteraction::showToolTipAt(double left, double top, const QString& text) {
  toolTip_->setFont(graph_->picture().font());
  toolTip_->setText(text);
  toolTip_->move(left, top);
  toolTip_->show();
  toolTip_->raise();
}

void BgChartInteraction::showEntryTip(qint16 kind, double left, double top, const QString& text) {
  tip_ = tipEntry(kind, point_, drawnFile());
  showToolTipAt(left, top, text);
}

// A tool tip that would run past the end of the time axis ends at it.
void BgChartInteraction::keepToolTipInPlot() {
  if (!toolTip_->isVisible()) return;
  const double width = graph_->picture().TextWidth(toolTip_->text());
  const double xextent = drawnGrid().xextent;
  if (toolTip_->left() + width > xextent) toolTip_->setLeft(xextent - width);
}

void BgChartInteraction::placeDayColumn(ChartShape* shape, double x) {
  const drawing::GridParams& grid = drawnGrid();
  const double top = grid.scalemax * grid.yfactor;
  shape->place(std::floor(x / kMinutesPerDay) * kMinutesPerDay, top, kMinutesPerDay, top);
}

void BgChartInteraction::hideMarquee() {
  marquee_->hide();
}

// ---- mouse on the chart picture ----------------------------------------------

void BgChartInteraction::graphMouseMove(int button, int shift, double x, double y) {
  toolTip_->hide();
  // The day and time pointed at on the picture shown, whatever period was written since.
  const DrawnFrame frame = drawnFrame();
  const OleDate datefrom = frame.from;
  const OleDate when = chartMoment(datefrom, roundHalfEven(x));
  // The move is about the picture under the pointer when it came: when the
  // host draws the picture anew in its answer to one of the move's notices,
  // the move shows and looks up nothing more, and the user's next move reads
  // the new picture.
  const quint64 picture = drawings();
  const auto redrawn = [&] { return drawings() != picture; };
  set("CurrentDate", when);
  // The host may destroy the chart in its answer.
  automation::emitToHost(this, &BgChartInteraction::MouseMove, short(button), short(shift), float(x),
                         float(y));
  if (redrawn()) return;
  point_.series = kSeriesNone;
  point_.id = 0;
  point_.value = 0;
  point_.comment.clear();
  if (!hooks_.chartReady()) return;

  const drawing::GridParams& grid = drawnGrid();
  // The series under the pointer is told by the colour of the chart's own picture.
  const qint64 pixel = graph_->picture().Point(x, y);
  const double column = std::floor(x / kMinutesPerDay);
  const qint16 nDays =
      qint16(canvas::clampedInt(std::floor(frame.until) - std::floor(datefrom), -32768, 32767, 0));
  set("nDays", nDays);
  if (redrawn()) return;

  if (flag("ShowMarquee") && nDays > 1 && column >= 0 && column <= nDays) {
    placeDayColumn(marquee_, x);
    marquee_->show();
  } else {
    marquee_->hide();
    lblmMarquee_->hide();
  }
  set("CurrentDataType", -1);
  set("CurrentID", 0);
  if (redrawn()) return;
  setCustomPointer(false);

  if (flag("Zoom") && zooming_) {
    if (x > bouncing_->left()) bouncing_->setWidth(x - bouncing_->left());
    if (x < bouncing_->left()) {
      // Dragged left of the start: the zoom takes the day of the release
      // point alone, so the rectangle covers the rest of that day.
      const double columnEnd = (column + 1) * kMinutesPerDay;
      bouncing_->place(x, bouncing_->top(), columnEnd - x, bouncing_->chartHeight());
    }
    lblmMarquee_->move(bouncing_->left(), bouncing_->top());
    lblmMarquee_->setText(chartDate(chartMoment(datefrom, roundHalfEven(bouncing_->left()))) + u"- "_s +
                          chartDate(when));
    lblmMarquee_->show();
    lblmMarquee_->raise();
  } else {
    lblmMarquee_->hide();
  }

  if (!flag("ShowDataToolTip")) return;
  // The entry drawn under the pointer; the colour there only chooses between
  // entries drawn at one spot.
  const DrawnMark* mark = markAt(x, y, pixel);
  if (mark == nullptr) return;
  toolTip_->setAlignment(Qt::AlignCenter);
  toolTip_->hide();
  setCustomPointer(true);

  if (mark->series == kSeriesGlucose) {
    HitTestExtras extras;
    const bool found =
        grid.yfactor != 0 && lookupDrawn(*mark, kSeriesGlucose, when, y / grid.yfactor, &extras);
    const qint32 glucose = rounded(point_.value);
    if (found) {
      if (!makeCurrent(common::kEntryGlucose, picture)) return;
      set("CurrentBG", glucose);
      if (redrawn()) return;
    }
    point_.series = kSeriesGlucose;
    raiseMoveDataPoint(kSeriesGlucose);
    // The host may draw the picture anew in its answer to the entry's
    // notices: the entry's tip then stands over nothing of it.
    if (redrawn()) return;
    if (found && glucose > 0)
      showEntryTip(common::kEntryGlucose, x + 5, y + 5,
                   glucoseToolTip(point_, extras.bloodtype, extras.method, nDays, frame.unit));
  } else if (mark->series == kSeriesBolus || mark->series == kSeriesBasal || mark->series == kSeriesRapid) {
    // The rapid outline reads as the bolus units it frames.
    const qint16 series = mark->series == kSeriesBasal ? kSeriesBasal : kSeriesBolus;
    const bool found = lookupDrawn(*mark, series, when, y);
    if (found && !makeCurrent(common::kEntryInsulin, picture)) return;
    point_.series = series;
    raiseMoveDataPoint(series);
    if (redrawn()) return;
    if (point_.value > 0 && found)
      showEntryTip(common::kEntryInsulin, x + 5, y + 5, insulinToolTip(point_, nDays));
  } else if (mark->series == kSeriesMeal) {
    const bool found = lookupDrawn(*mark, kSeriesMeal, when, y / kChartUnitsPerBreadUnit);
    if (found && !makeCurrent(common::kEntryMeal, picture)) return;
    point_.series = kSeriesMeal;
    raiseMoveDataPoint(kSeriesMeal);
    if (redrawn()) return;
    if (found) showEntryTip(common::kEntryMeal, x + 5, y + 5, mealToolTip(point_, nDays));
  }

  keepToolTipInPlot();
}

void BgChartInteraction::graphMouseDown(int button, int shift, double x, double y) {
  if (!hooks_.chartReady()) return;
  toolTip_->hide();
  if (button == 2) {
    openMenu();
    return;
  }
  const drawing::GridParams& grid = drawnGrid();
  const qint64 pixel = graph_->picture().Point(x, y);
  const OleDate when = date("CurrentDate");
  const bool editOnClick = flag("EditOnClick");

  // Only an entry drawn under the pointer is reported and edited.
  if (const DrawnMark* mark = markAt(x, y, pixel)) {
    setCustomPointer(true);
    if (mark->series == kSeriesGlucose) {
      if (grid.yfactor != 0 && lookupDrawn(*mark, kSeriesGlucose, when, y / grid.yfactor)) {
        set("CurrentBG", rounded(point_.value));
        // The host may destroy the chart while the dialog is shown or in its
        // answer: the command ends there.
        if (editOnClick &&
            edit(common::kEntryGlucose, point_.id, point_.date, point_.time, false, point_.locked))
          automation::emitToHost(this, &BgChartInteraction::DataModified);
        raiseClickDataPoint(0, kSeriesGlucose);
        return;
      }
    } else if (mark->series == kSeriesBolus || mark->series == kSeriesBasal || mark->series == kSeriesRapid) {
      const qint16 series = mark->series;
      const bool found = lookupDrawn(*mark, series, when, y);
      raiseClickDataPoint(0, series);
      if (editOnClick && !point_.locked && found) {
        if (edit(common::kEntryInsulin, point_.id, point_.date, point_.time, false, point_.locked))
          automation::emitToHost(this, &BgChartInteraction::DataModified);
        return;
      }
    } else if (mark->series == kSeriesMeal) {
      if (lookupDrawn(*mark, kSeriesMeal, when, y / kChartUnitsPerBreadUnit)) {
        point_.series = kSeriesMeal;
        set("CurrentDataType", common::kEntryMeal);
        set("CurrentID", point_.id);
        raiseMoveDataPoint(kSeriesMeal);
        if (editOnClick && !point_.locked &&
            edit(common::kEntryMeal, point_.id, point_.date, point_.time, false, point_.locked))
          automation::emitToHost(this, &BgChartInteraction::DataModified);
        return;
      }
    }
  }

  const bool showMarquee = flag("ShowMarquee");
  if (showMarquee && x > 0 && x < grid.xextent) {
    placeDayColumn(marquee_, x);
    marquee_->show();
  } else if (!showMarquee) {
    marquee_->hide();
  }

  // A zoom starts with Shift alone and the left button, inside the plot.
  if (button == 1 && shift == 1 && flag("Zoom") && number("nDays") > 0 && zoomStartsAt(x, grid.xextent)) {
    set("ShowMarquee", true);
    zooming_ = true;
    placeDayColumn(bouncing_, x);
    bouncing_->show();
  }
}

void BgChartInteraction::graphMouseUp(int button, int, double x, double) {
  if (!hooks_.chartReady() || button != 1 || !zooming_) return;
  zooming_ = false;
  bouncing_->hide();
  set("ShowMarquee", false);

  // The zoom takes days of the picture shown.
  const DrawnFrame frame = drawnFrame();
  const ChartPeriod present{frame.from, frame.until};
  history_.push(present);
  const ChartPeriod zoomed = zoomedPeriod(present.from, bouncing_->left(), x, drawnGrid().xextent);
  setPeriod(zoomed);
  menu_->showZoomBack(zoomBackCaption(present));
  // The host may destroy the chart in its answer to BoundingBoxChanged.
  automation::emitToHost(this, &BgChartInteraction::BoundingBoxChanged, zoomed.from, zoomed.until);
  if (hooks_.redraw) hooks_.redraw();
}

void BgChartInteraction::toolTipMouseDown(int button, int, double, double) {
  toolTip_->hide();
  // The entry the tip shows, whatever the host has named current since.
  TipEntry tip = tip_;
  if (!tipEntryStillThere(chart_, tip)) {
    if (button == 2) openMenu();
    return;
  }
  automation::emitToHost(this, &BgChartInteraction::ClickDataPoint, qint16(button), tip.point.series,
                         tip.point.id, tip.point.date, tip.point.time, tip.point.value, tip.point.comment);
  if (!chart_) return;
  if (button == 2) {
    openMenu();
    return;
  }
  if (flag("EditOnClick")) editTipEntry(chart_, tip);
}

// ---- mouse on the icons --------------------------------------------------------

void BgChartInteraction::iconMouseMove(bool sport, int index) {
  IconSet& icons = sport ? *sport_ : *medical_;
  if (index < 0 || index >= icons.count()) return;
  ChartIcon* icon = icons.element(index);
  // The icon is one of the picture shown when the pointer came: when the host
  // draws the picture anew in its answer, its tip stands over nothing of it.
  const quint64 picture = drawings();
  setCustomPointer(true);
  point_.id = icon->tag().toInt();
  // An icon whose entry another control deleted shows and names nothing.
  const bool found = lookup(icons.series(), 0, 0);
  if (found && !makeCurrent(icons.entryKind(), picture)) return;
  point_.series = icons.entryKind();
  raiseMoveDataPoint(icons.entryKind());

  toolTip_->hide();
  if (drawings() != picture || !found || !flag("ShowDataToolTip")) return;
  const qint16 nDays = qint16(number("nDays"));
  const QString text = sport ? sportToolTip(point_, nDays) : medicationToolTip(point_, nDays);
  toolTip_->setFont(graph_->picture().font());
  toolTip_->setText(text);
  // One tool-tip height below the icon's top edge (chart y grows upwards),
  // within the picture.
  showEntryTip(icons.entryKind(), icon->left() - 5, icon->top() - toolTip_->chartHeight(), text);
  toolTip_->keepInsideVertically();
  keepToolTipInPlot();
}

void BgChartInteraction::iconMouseDown(bool sport, int index, int button) {
  toolTip_->hide();
  if (button == 2) {
    openMenu();
    return;
  }
  IconSet& icons = sport ? *sport_ : *medical_;
  if (!flag("EditOnClick") || index < 0 || index >= icons.count()) return;
  // The entry of the icon pressed, read from the picture's file, whatever
  // the host has named current since the pointer came to it.
  point_.id = icons.element(index)->tag().toInt();
  if (!lookup(icons.series(), 0, 0)) return;
  set("CurrentDataType", icons.entryKind());
  set("CurrentID", point_.id);
  editTipEntry(chart_, tipEntry(icons.entryKind(), point_, drawnFile()));
  if (!sport && hooks_.redraw) hooks_.redraw();
}

// ---- icons drawn and printed ---------------------------------------------------

void BgChartInteraction::resetIcons() {
  sport_->reset();
  medical_->reset();
}

void BgChartInteraction::DrawActivities(canvas::Canvas& target) {
  drawIcons(*sport_, target);
}

void BgChartInteraction::DrawMedicalData(canvas::Canvas& target) {
  drawIcons(*medical_, target);
}

void BgChartInteraction::PrintActivities(printer::Printer& vsp) {
  printIcons(*sport_, vsp);
}

void BgChartInteraction::PrintMedicalData(printer::Printer& vsp) {
  printIcons(*medical_, vsp);
}

void BgChartInteraction::drawIcons(IconSet& icons, canvas::Canvas& target) {
  if (hooks_.setProgress) hooks_.setProgress(1022);
  icons.draw(target, hooks_.gridParams(), iconPeriod(), qobject_cast<QWidget*>(chart_.data()));
}

void BgChartInteraction::printIcons(IconSet& icons, printer::Printer& vsp) {
  if (hooks_.setProgress) hooks_.setProgress(1023);
  icons.print(vsp, hooks_.gridParams(), iconPeriod(), qobject_cast<QWidget*>(chart_.data()));
}

IconPeriod BgChartInteraction::periodNow() const {
  return IconPeriod::of(get("DatabaseName").toString(), date("datefrom"), date("DateUntil"), date("TimeFrom"),
                        date("TimeUntil"), get("Days").toString());
}

// ---- context menu ----------------------------------------------------------------

ContextMenuState BgChartInteraction::menuState() const {
  ContextMenuState state;
  state.AllowAddNew = flag("AllowAddNew");
  state.AllowEdit = flag("AllowEdit");
  state.AllowDelete = flag("AllowDelete");
  state.AllowCustomize = flag("AllowCustomize");
  state.AllowFullScreen = flag("AllowFullScreen");
  state.AllowAddBG = number("AllowAddBG") != 0;
  state.AllowAddPressure = flag("AllowAddPressure");
  state.AllowAddInsulin = flag("AllowAddInsulin");
  state.AllowAddIntakes = flag("AllowAddIntakes");
  state.AllowAddSport = flag("AllowAddSport");
  state.AllowAddMedical = flag("AllowAddMedical");
  for (int i = 0; i < BgContextMenu::kDetailItems; ++i) {
    if (kDetailProperties[i] != nullptr) state.checks[i] = flag(kDetailProperties[i]);
  }
  state.CurrentID = number("CurrentID");
  state.locked = point_.locked;
  return state;
}

void BgChartInteraction::UpdateMenus() {
  menu_->UpdateMenus(menuState());
}

void BgChartInteraction::openMenu() {
  UpdateMenus();
  menu_->popup(QCursor::pos());
}

QString BgChartInteraction::zoomBackCaption(const ChartPeriod& period) const {
  return common::loadres(5681, {chartDate(period.from), chartDate(period.until)})
      .value_or(menu_->mnu(4)->text());
}

void BgChartInteraction::mnuClick(int index) {
  menuItemClicked(
      this, index, [&] { currentEntryStillThere(chart_, currentFile(), point_); },
      {.edit =
           [&] {
             if (edit(qint16(number("CurrentDataType")), number("CurrentID"), date("CurrentDate"), 0, false,
                      false))
               automation::emitToHost(this, &BgChartInteraction::DataModified);
           },
       .remove = [&] { deleteCurrentEntry(); },
       .zoomBack = [&] { zoomBack(); },
       .fullScreen = [&] { automation::emitToHost(this, &BgChartInteraction::FullScreenOnOff); }});
}

void BgChartInteraction::deleteCurrentEntry() {
  QString failure;
  const qint32 id = number("CurrentID");
  const DeleteOutcome outcome =
      deleteChartEntry(currentFile(), qint16(number("CurrentDataType")), id, flag("ConfirmDelete"),
                       deleteQuestion(common::loadres(687).value_or(QString()), point_, id,
                                      qint16(number("CurrentDataType")), drawnFrame().unit),
                       failure);
  if (outcome == DeleteOutcome::Declined) return;
  // Only a delete that took place changes the host's data. The chart may be
  // gone after the question or the host's answer to the event.
  if (outcome == DeleteOutcome::Deleted) automation::emitToHost(this, &BgChartInteraction::DataModified);
  // The deleted entry must not stay under the pointer.
  if (hooks_.redraw) hooks_.redraw();
  // Told after the redraw, whose end clears the status text.
  if (!failure.isEmpty() && hooks_.setStatus) hooks_.setStatus(failure);
}

void BgChartInteraction::zoomBack() {
  automation::runOperation(this, [&] {
    zooming_ = false;
    ChartPeriod previous;
    if (history_.pop(previous)) {
      setPeriod(previous);
      if (history_.empty()) {
        menu_->hideZoomBack();
      } else {
        menu_->showZoomBack(zoomBackCaption(history_.newest()));
      }
    }
    // The host may destroy the chart in its answer to BoundingBoxChanged.
    automation::emitToHost(this, &BgChartInteraction::BoundingBoxChanged, date("datefrom"),
                           date("DateUntil"));
    // The picture shows the restored period before the pointer acts on it again.
    if (hooks_.redraw) hooks_.redraw();
  });
}

void BgChartInteraction::mnuActionClick(int index) {
  automation::runOperation(this, [&] {
    if (edit(qint16(index), 0, date("CurrentDate"), 0, true, false)) {
      if (hooks_.redraw) hooks_.redraw();
      automation::emitToHost(this, &BgChartInteraction::DataModified);
    }
  });
}

void BgChartInteraction::mnuDetailsClick(int index) {
  // The limit lines show without a redraw.
  static const auto items = [] {
    std::array<DetailItem, BgContextMenu::kDetailItems> made{};
    for (int i = 0; i < BgContextMenu::kDetailItems; ++i)
      made[i] = {kDetailProperties[i],
                 kDetailProperties[i] != nullptr && i != kDetailHypoLine && i != kDetailHyperLine};
    return made;
  }();
  detailItemClicked(
      this, items, index, [&](int item) { return menu_->mnuDetails(item)->isChecked(); },
      [&](const char* property, bool on) { set(property, on); },
      [&] {
        if (hooks_.redraw) hooks_.redraw();
      },
      [&] { automation::emitToHost(this, &BgChartInteraction::ParametersChanged); });
}

}  // namespace zevaro::charts
