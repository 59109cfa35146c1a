// The insulin graph's mouse handling: the day under the pointer, the data tool
// tip over the bars and icons, a press that reports and edits an entry, zooming
// by dragging over days, and the context menu with its commands. Also the
// glucose figures of the period for the host.
#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <cmath>

#include "charts/framework/chart_overlays.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/entry_commands.h"
#include "charts/framework/hit_test.h"
#include "charts/framework/icon_array.h"
#include "charts/framework/menu_items.h"
#include "charts/framework/picture_view.h"
#include "charts/iggraph/insulin_graph.h"
#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/delete_data.h"
#include "database/entry_file.h"
#include "database/event_names.h"
#include "database/sql_statistics.h"
#include "dialogs/edit_dispatcher.h"
#include "drawing/label_formats.h"
#include "platform/automation/error_state.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/canvas.h"
#include "platform/ui/ui_service.h"

using namespace Qt::Literals::StringLiterals;

namespace zevaro::charts {

using automation::OleDate;
using automation::roundHalfEven;

namespace {

constexpr double kMinutesPerDay = 1440.0;
constexpr canvas::OleColor kToolTipBack = 0x00C0FFFF;
constexpr canvas::OleColor kHighlight = 0x00FF0000;
constexpr canvas::OleColor kZoomBorder = 0x008080FF;
constexpr canvas::OleColor kZoomLabelText = 0x00FFFFFF;

// Look-ups of the insulin graph by series: the insulin kinds by the sum of
// their bolus and basal units, the rapid bars by the units of the rapid
// entries alone.
const SeriesLookup kGraphLookups[10] = {
    kSumLookups[0],
    {"insulin WHERE ", "cdbl(bolusie+basalie) as [value]", "cdbl(bolusie+basalie)", false},
    {"insulin WHERE ", "cdbl(bolusie+basalie)  as [value]", "cdbl(bolusie+basalie)", false},
    {"insulin WHERE rapid=true AND ", "cdbl(bolusie) as [value]", "cdbl(bolusie)", false},
    kSumLookups[4],
    kSumLookups[5],
    kSumLookups[6],
    kSumLookups[7],
    kSumLookups[8],
    kSumLookups[9],
};

// The options submenu's items and the switches they write (7 is a separator).
constexpr const char* kDetailSwitches[] = {
    nullptr,           "ShowInsulin1", "ShowInsulin2", "ShowInsulinRapid", "ShowIntakes", "ShowActivities",
    "ShowMedicalData", nullptr,        "ShowBattery",  "ShowCartridge",    "ShowTube"};

QString shortDate(OleDate value) {
  return automation::LocaleConventions::current().shortDate(automation::oleToDate(value));
}

QString shortTime(OleDate value) {
  return automation::LocaleConventions::current().shortTime(automation::oleToTime(value));
}

qint32 rounded(double value) {
  const double r = roundHalfEven(value);
  if (!(r < 2147483647.0)) return 2147483647;
  if (!(r > -2147483648.0)) return -2147483647 - 1;
  return qint32(r);
}

struct MenuItem {
  const char* caption;
  int text;  // language text, 0: none
};

constexpr MenuItem kMainItems[] = {{"&Neu...", 5760},           {"&Bearbeiten", 5761},
                                   {"&Löschen", 5762},          {"-", 0},
                                   {"Vorherige Auswahl", 5681}, {"-", 0},
                                   {"&Optionen", 5701},         {"Navigationsleiste ein/aus", 5702}};
constexpr MenuItem kActionItems[] = {{"&Blutzucker", 5705}, {"Blut&druck", 5706}, {"&Insulin", 5707},
                                     {"&Mahlzeiten", 5708}, {"&Sport", 5709},     {"&Medikamente", 5710}};
constexpr MenuItem kDetailItems[] = {{"Blutzucker", 5715},
                                     {"Normal-Insulin (Bolus)", 5723},
                                     {"Verzögerungsinsulin (Basal)", 5724},
                                     {"Rapid-Insulin", 5725},
                                     {"Mahlzeiten", 5718},
                                     {"Sport", 5719},
                                     {"Medikamente", 5720},
                                     {"-", 0},
                                     {"Batterie-Wechsel", 5726},
                                     {"Insulintank-Wechsel", 5727},
                                     {"Kathether-Wechsel", 5730}};

}  // namespace

// ---- overlays ------------------------------------------------------------------

void InsulinGraph::makeOverlays() {
  PictureView* view = graphView();
  ToolTip_ = new ChartLabel(view);
  ToolTip_->setObjectName(u"ToolTip"_s);
  ToolTip_->setBoxStyle(kToolTipBack, 0);
  ToolTip_->setTextFormat(Qt::PlainText);
  ToolTip_->hide();
  marquee_ = new ChartShape(view, {true, kHighlight, false, 0});
  marquee_->setObjectName(QLatin1String(kDayMarquee));
  bouncing_ = new ChartShape(view, {true, kZoomBorder, true, kHighlight});
  bouncing_->setObjectName(u"bouncing"_s);
  lblmMarquee_ = new ChartLabel(view);
  lblmMarquee_->setObjectName(u"lblmMarquee"_s);
  lblmMarquee_->setAutoFillBackground(true);
  QPalette palette = lblmMarquee_->palette();
  palette.setColor(QPalette::Window, canvas::toQColor(kHighlight));
  palette.setColor(QPalette::WindowText, canvas::toQColor(kZoomLabelText));
  lblmMarquee_->setPalette(palette);
  QFont font(u"Liberation Sans"_s);
  font.setPointSizeF(9.75);
  font.setBold(true);
  lblmMarquee_->setFont(font);
  lblmMarquee_->setText(u"XX"_s);
  lblmMarquee_->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblmMarquee_->hide();
  connect(ToolTip_, &ChartLabel::mouseDown, this, &InsulinGraph::toolTipMouseDown);
}

void InsulinGraph::showToolTip(double left, double top, const QString& text, bool keepInside) {
  ToolTip_->setFont(graph().font());
  ToolTip_->setText(text);
  ToolTip_->move(left, top);
  if (keepInside) {
    const double width = graph().TextWidth(text);
    if (ToolTip_->left() + width > drawnGrid().xextent) ToolTip_->setLeft(drawnGrid().xextent - width);
  }
  // A tip below a point near the lower edge would leave the picture.
  ToolTip_->keepInsideVertically();
  ToolTip_->show();
  ToolTip_->raise();
}

void InsulinGraph::placeDayColumn(ChartShape* shape, double x) {
  const double top = drawnGrid().scalemax * drawnGrid().yfactor;
  shape->place(std::floor(x / kMinutesPerDay) * kMinutesPerDay, top, kMinutesPerDay, top);
}

DrawnFrame InsulinGraph::pictureFrameNow() const {
  return {datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_, chartType().value_or(-1), 0};
}

bool InsulinGraph::pictureShowsBars() const {
  const qint16 type = pictureFrame().chartType;
  return type >= igBarSum && type <= igBarMinMaxAVG;
}

HitTestScope InsulinGraph::hitTestScope() const {
  const DrawnFrame frame = pictureFrame();
  return {drawnFile(DatabaseName_), frame.timeFrom, frame.timeUntil, frame.days, kGraphLookups};
}

database::EntryFile InsulinGraph::currentFile() const {
  return currentEntryFile(CurrentPoint_, CurrentID_, drawnFile(DatabaseName_));
}

bool InsulinGraph::lookup(qint16 kind, OleDate when, double value) {
  return currentUnlessNotFound(this,
                               FindDataPoint(kind, when, rounded(value), CurrentPoint_, hitTestScope()));
}

bool InsulinGraph::lookupDrawn(const DrawnMark& mark, qint16 kind, OleDate when, double value) {
  return currentUnlessNotFound(
      this, FindDrawnEntry(mark, kind, when, rounded(value), CurrentPoint_, hitTestScope()));
}

void InsulinGraph::raiseClick(short button, short type) {
  automation::emitToHost(this, &InsulinGraph::ClickDataPoint, button, type, CurrentPoint_.id,
                         CurrentPoint_.date, CurrentPoint_.time, CurrentPoint_.value, CurrentPoint_.comment);
}

void InsulinGraph::raiseMove(short type) {
  automation::emitToHost(this, &InsulinGraph::MouseMoveDataPoint, type, CurrentPoint_.id, CurrentPoint_.date,
                         CurrentPoint_.time, CurrentPoint_.value, CurrentPoint_.comment);
}

// The tool tip's first line: the weekday and date of a bar with the daily
// time window the picture was drawn with.
QString InsulinGraph::dayToolTipLine(OleDate day) const {
  const QString weekday = automation::oleFormat(day, u"dddd"_s);
  return weekday +
         common::loadres(432, QStringList{shortDate(day), shortTime(screenFrame_.timeFrom),
                                          shortTime(screenFrame_.timeUntil)})
             .value_or(QString()) +
         QChar(13);
}

// ---- mouse on the chart ----------------------------------------------------------

void InsulinGraph::graphMouseMove(int button, int shift, double x, double y) {
  ToolTip_->hide();
  // The day pointed at on the picture shown, whatever period was written since.
  const DrawnFrame frame = pictureFrame();
  const double column = std::floor(x / kMinutesPerDay);
  CurrentDate_ = std::floor(frame.from) + column;
  // The move is about the picture under the pointer when it came: when the
  // host draws the picture anew in its answer, the move shows and looks up
  // nothing more, and the user's next move reads the new picture.
  const quint64 picture = drawnMarks().drawings();
  // The host may destroy the chart in its answer.
  automation::emitToHost(this, &InsulinGraph::MouseMove, short(button), short(shift), float(x), float(y));
  if (drawnMarks().drawings() != picture) return;
  iCurrentSeries_ = -1;
  CurrentPoint_.id = 0;
  CurrentPoint_.value = 0;
  CurrentPoint_.comment.clear();
  if (!chartReady_) return;

  const qint64 pixel = graph().Point(x, y);
  nDays_ = calendarDays(frame.from, frame.until);
  if (ShowMarquee_ && nDays_ > 1 && column >= 0 && column <= nDays_) {
    placeDayColumn(marquee_, x);
    marquee_->show();
  } else {
    marquee_->hide();
    lblmMarquee_->hide();
  }
  CurrentDataType_ = -1;
  CurrentID_ = 0;
  graphView()->setCursor(Qt::ArrowCursor);

  if (Zoom_ && bZoomDrag_) {
    if (x > bouncing_->left()) bouncing_->setWidth(x - bouncing_->left());
    if (x < bouncing_->left()) {
      // Dragged left of the start: the zoom takes the day of the pointer alone.
      bouncing_->place(x, bouncing_->top(), (column + 1) * kMinutesPerDay - x, bouncing_->chartHeight());
    }
    lblmMarquee_->move(bouncing_->left(), bouncing_->top());
    lblmMarquee_->setText(shortDate(frame.from + roundHalfEven(bouncing_->left()) / kMinutesPerDay) +
                          u"- "_s + shortDate(frame.from + roundHalfEven(x) / kMinutesPerDay));
    lblmMarquee_->show();
    lblmMarquee_->raise();
  } else {
    lblmMarquee_->hide();
  }

  if (!ShowDataToolTip_) return;
  // The bar or mark drawn under the pointer; the colour there only chooses
  // between parts drawn at one spot.
  const DrawnMark* mark = drawnMarks().at(x, y, pixel);
  if (mark == nullptr || !pictureShowsBars()) return;
  // The line of a language text with the day's sum of the columns.
  const auto daySum = [&](const QString& sql, std::initializer_list<const char*> columns, int text) {
    QString line;
    // The sums of the day the bar was drawn from.
    const database::EntryFile file = drawnFile(DatabaseName_);
    const database::PasswordOfFile password(file);
    database::db_init(database::objDBEngine(), database::objDatabase(), file.path, true);
    database::db_OpenRecordset(database::objDatabase(), database::objRecordset(), sql, 2);
    if (!automation::errorState().failed() && database::objRecordset() &&
        !database::objRecordset()->isEOF()) {
      // The day's rows of every table the query reads (the insulin and the
      // pump table's), added.
      std::optional<double> sum;
      for (jet::Recordset& rows = *database::objRecordset(); !rows.isEOF(); rows.MoveNext())
        for (const char* column : columns)
          if (const auto value = automation::cDbl(rows.Fields(QLatin1String(column))))
            sum = sum.value_or(0) + value.value();
      if (sum) line = common::loadres(text).value_or(QString()) + drawing::labels::format0_0(*sum);
    }
    automation::errorState().clear();
    database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
    return line;
  };
  // The tool tip stands one of its heights below the pointer (chart y grows upwards).
  const auto showBelowPointer = [&](const QString& text) {
    ToolTip_->setFont(graph().font());
    ToolTip_->setText(text);
    tip_ = TipEntry{};  // a day's sums: no single entry
    showToolTip(x, y - ToolTip_->chartHeight(), text, true);
  };
  // A bar stands for a day's sums: no single entry, so the current entry
  // stays none. Its sums are those of the day and time window it was drawn
  // for, whatever period was written since.
  const OleDate day = mark->day != 0 ? mark->day : CurrentDate_;
  const OleDate from = screenFrame_.timeFrom;
  const OleDate until = screenFrame_.timeUntil;
  if (mark->series == kSeriesBolus || mark->series == kSeriesBasal || mark->series == kSeriesRapid) {
    graphView()->setCursor(Qt::PointingHandCursor);
    QString text = dayToolTipLine(day);
    const QString sql = database::SQL_Insulin_Sum(0, 0, day, day, from, until, QString(), QString());
    // Every unit of the day in one line: the bolus line holds the bolus
    // column given as bolus, rapid boluses included, and is the line of the
    // rapid part too (a day of rapid boluses alone has no other part that
    // could show them); the basal line the basal group, the pump rates
    // included.
    if (mark->series == kSeriesBolus || mark->series == kSeriesRapid)
      text += daySum(sql, {"bolusie", "rapidie"}, 786);
    else if (mark->series == kSeriesBasal)
      text += daySum(sql, {"basalie"}, 787);
    showBelowPointer(text);
  } else if (mark->series == kSeriesMeal) {
    graphView()->setCursor(Qt::PointingHandCursor);
    const QString sql = database::SQL_Intakes_Sum(0, 0, day, day, from, until, QString(), QString());
    showBelowPointer(dayToolTipLine(day) + daySum(sql, {"bu"}, 788));
  }
}

void InsulinGraph::graphMouseDown(int button, int shift, double x, double y) {
  if (!chartReady_) return;
  ToolTip_->hide();
  if (button == 2) {
    openMenu();
    return;
  }
  const qint64 pixel = graph().Point(x, y);
  // Only an entry of a bar or mark drawn under the pointer is reported and edited.
  const DrawnMark* mark = drawnMarks().at(x, y, pixel);
  if (mark &&
      (mark->series == kSeriesBolus || mark->series == kSeriesBasal || mark->series == kSeriesRapid)) {
    graphView()->setCursor(Qt::PointingHandCursor);
    const qint16 kind = mark->series;
    const bool found = lookupDrawn(*mark, kind, CurrentDate_, y);
    // The host may close the graph in its answer to the event.
    raiseClick(0, kind);
    if (EditOnClick_ && !CurrentPoint_.locked && found) {
      if (editChartEntry(this, CurrentPoint_.file, common::kEntryInsulin, CurrentPoint_.id,
                         CurrentPoint_.date, CurrentPoint_.date, CurrentPoint_.time, CurrentPoint_.time,
                         CurrentPoint_.locked))
        automation::emitToHost(this, &InsulinGraph::DataModified);
      return;
    }
  } else if (mark && mark->series == kSeriesMeal) {
    graphView()->setCursor(Qt::PointingHandCursor);
    if (lookupDrawn(*mark, kSeriesMeal, CurrentDate_, y)) {
      iCurrentSeries_ = kSeriesMeal;
      CurrentDataType_ = common::kEntryMeal;
      CurrentID_ = CurrentPoint_.id;
      raiseMove(kSeriesMeal);
      if (EditOnClick_ && !CurrentPoint_.locked &&
          editChartEntry(this, CurrentPoint_.file, common::kEntryMeal, CurrentPoint_.id, CurrentPoint_.date,
                         CurrentPoint_.date, CurrentPoint_.time, CurrentPoint_.time, CurrentPoint_.locked))
        automation::emitToHost(this, &InsulinGraph::DataModified);
      return;
    }
  }
  if (ShowMarquee_ && x > 0 && x < drawnGrid().xextent) {
    placeDayColumn(marquee_, x);
    marquee_->show();
  } else if (!ShowMarquee_) {
    marquee_->hide();
  }
  // A zoom starts with Shift alone and the left button; only a press inside the
  // plot starts one, so that its first day is a day of the chart.
  if (button == 1 && shift == 1 && Zoom_ && nDays_ > 0 && zoomStartsAt(x, drawnGrid().xextent)) {
    setShowMarquee(true);
    bZoomDrag_ = true;
    placeDayColumn(bouncing_, x);
    bouncing_->show();
    bouncing_->raise();
  }
}

void InsulinGraph::graphMouseUp(int button, int, double x, double) {
  if (!chartReady_ || button != 1 || !bZoomDrag_) return;
  bZoomDrag_ = false;
  bouncing_->hide();
  lblmMarquee_->hide();
  setShowMarquee(false);
  // The zoom takes days of the picture shown.
  const DrawnFrame frame = pictureFrame();
  const ChartPeriod present{frame.from, frame.until};
  zoomHistory_.push(present);
  const ChartPeriod zoomed = zoomedPeriod(frame.from, bouncing_->left(), x, drawnGrid().xextent);
  // Both ends are written before the host hears of either.
  changeThenTell([&] {
    setdatefrom(zoomed.from);
    setDateUntil(zoomed.until);
  });
  mnu_[3]->setVisible(true);
  mnu_[4]->setVisible(true);
  // The host may destroy the chart in its answer to BoundingBoxChanged.
  automation::emitToHost(this, &InsulinGraph::BoundingBoxChanged, zoomed.from, zoomed.until);
  draw(0);
}

void InsulinGraph::toolTipMouseDown(int button, int, double, double) {
  ToolTip_->hide();
  // The entry the tip shows, whatever the host has named current since.
  TipEntry tip = tip_;
  if (!tipEntryStillThere(this, tip)) {
    if (button == 2) openMenu();
    return;
  }
  const DataPoint& shown = tip.kind >= 0 ? tip.point : CurrentPoint_;
  automation::emitToHost(this, &InsulinGraph::ClickDataPoint, short(button), iCurrentSeries_, shown.id,
                         shown.date, shown.time, shown.value, shown.comment);
  if (button == 2) {
    openMenu();
    return;
  }
  if (EditOnClick_) editTipEntry(this, tip);
}

// ---- mouse on the icons ------------------------------------------------------------

qint16 InsulinGraph::readIconEntry(IconFamily family, ChartIcon* icon, bool* found) {
  const bool sport = family == kSportIcons;
  const bool medical = family == kMedicalIcons;
  if (const auto id = automation::cLng(icon->tag())) CurrentPoint_.id = id.value();
  qint16 kind = -1;
  // An icon whose entry another control deleted shows and names nothing.
  *found = true;
  if (sport || medical) {
    const qint16 event = CurrentPoint_.event;
    *found = lookup(sport ? kSeriesSport : kSeriesMedication, 0, 0);
    CurrentPoint_.event = event;
    if (*found) kind = sport ? common::kEntrySport : common::kEntryMedication;
  } else {
    // A pump event may stand in any diary table: an insulin entry is read as
    // such; any other row is shown from what its icon keeps, and the menu and
    // the tool tip act on that row's own entry, or on none when its table has
    // no entry dialog.
    const int entryKind = icon->property("entryKind").toInt();
    if (entryKind == common::kEntryInsulin) {
      *found = lookup(kSeriesBasal, 0, 0);
    } else {
      CurrentPoint_.date = icon->property("vdate").toDouble();
      CurrentPoint_.time = icon->property("vtime").toDouble();
      CurrentPoint_.event = qint16(icon->property("event").toInt());
      CurrentPoint_.value = 0;
      CurrentPoint_.desc.clear();
      CurrentPoint_.comment.clear();
      CurrentPoint_.locked = false;
      CurrentPoint_.file = drawnFile(DatabaseName_);
    }
    const bool editable = *found && entryKind >= common::kEntryGlucose && entryKind <= common::kEntrySport;
    if (editable) kind = qint16(entryKind);
  }
  // A deleted sport or medication entry leaves the current entry as the lookup left it.
  if (*found || !(sport || medical)) {
    CurrentDataType_ = kind;
    CurrentID_ = kind >= 0 ? CurrentPoint_.id : 0;
  }
  return kind;
}

void InsulinGraph::iconMouseMove(IconFamily family, ChartIcon* icon) {
  graphView()->setCursor(Qt::PointingHandCursor);
  const bool sport = family == kSportIcons;
  const bool medical = family == kMedicalIcons;
  const short type = sport ? 4 : medical ? 5 : 3;
  bool found = true;
  // The icon is one of the picture shown when the pointer came: when the host
  // draws the picture anew in its answer, its tip stands over nothing of it.
  const quint64 picture = drawnMarks().drawings();
  const qint16 kind = readIconEntry(family, icon, &found);
  iCurrentSeries_ = type;
  raiseMove(type);
  const bool tube = family == kTubeIcons;
  const bool samePicture = drawnMarks().drawings() == picture;
  if (!tube || !found || !samePicture) ToolTip_->hide();
  if (!samePicture || !found || !ShowDataToolTip_) return;

  QString text;
  if (nDays_ > 0) text = u" "_s + shortDate(CurrentPoint_.date);
  const bool battery = family == kBatteryIcons;
  text += u"  "_s +
          (battery ? shortTime(CurrentPoint_.time) : automation::oleFormat(CurrentPoint_.time, u"hh:mm"_s));
  if (sport) {
    text += u" Sport:"_s + common::Minutes2Hour(std::int16_t(rounded(CurrentPoint_.value)));
  } else if (medical) {
    text += u" Medikament: "_s + medicationAmount(CurrentPoint_.value) + u" "_s + CurrentPoint_.desc;
  } else {
    text += u" "_s + common::GetEvent(CurrentPoint_.event, currentFile().path);
  }
  ToolTip_->setFont(graph().font());
  ToolTip_->setText(text);
  tip_ = kind >= 0 ? tipEntry(kind, CurrentPoint_, drawnFile(DatabaseName_)) : TipEntry{};
  // One tool-tip height below the icon's top edge: chart y grows upwards.
  showToolTip(icon->left() - 5, icon->top() - ToolTip_->chartHeight(), text, !tube);
}

void InsulinGraph::iconMouseDown(IconFamily family, ChartIcon* icon, int button) {
  if (family == kBatteryIcons) return;
  if (family == kCartridgeIcons || family == kTubeIcons) {
    if (const auto id = automation::cLng(icon->tag())) CurrentPoint_.id = id.value();
    return;
  }
  ToolTip_->hide();
  if (button == 2) {
    openMenu();
    return;
  }
  // The entry of the icon pressed, read from the picture's file, whatever
  // the host has named current since the pointer came to it.
  bool found = true;
  const qint16 kind = readIconEntry(family, icon, &found);
  const TipEntry entry = tipEntry(kind, CurrentPoint_, drawnFile(DatabaseName_));
  // The host may destroy the graph while the dialog is shown: the click
  // ends there.
  if (found && kind >= 0 && entryStillThere(entry.point.file, kind, entry.point.id))
    editTipEntry(this, entry);
  draw(0);
}

// ---- context menu ------------------------------------------------------------------

void InsulinGraph::makeMenu() {
  MNU1_ = new QMenu(this);
  MNU1_->setObjectName(u"MNU1"_s);
  QMenu* actions = new QMenu(MNU1_);
  QMenu* details = new QMenu(MNU1_);
  for (int i = 0; i < 8; ++i) {
    QAction* item;
    if (i == 0) {
      item = actions->menuAction();
    } else if (i == 6) {
      item = details->menuAction();
    } else {
      item = new QAction(MNU1_);
      item->setSeparator(kMainItems[i].text == 0);
    }
    item->setText(QString::fromUtf8(kMainItems[i].caption));
    item->setObjectName(u"mnu%1"_s.arg(i));
    MNU1_->addAction(item);
    mnu_[i] = item;
    connect(item, &QAction::triggered, this,
            [this, i] { automation::guardedSlot(this, [&] { mnuClick(i); }); });
  }
  mnu_[3]->setVisible(false);
  mnu_[4]->setVisible(false);
  for (int i = 0; i < 6; ++i) {
    QAction* item = actions->addAction(QString::fromUtf8(kActionItems[i].caption));
    item->setObjectName(u"mnu_Action%1"_s.arg(i));
    mnuAction_[i] = item;
    connect(item, &QAction::triggered, this,
            [this, i] { automation::guardedSlot(this, [&] { mnuActionClick(i); }); });
  }
  for (int i = 0; i < 11; ++i) {
    QAction* item = details->addAction(QString::fromUtf8(kDetailItems[i].caption));
    item->setObjectName(u"mnu_Details%1"_s.arg(i));
    item->setSeparator(i == 7);
    item->setCheckable(i != 7);
    item->setChecked(i <= 6 || i == 8);
    mnuDetails_[i] = item;
    connect(item, &QAction::triggered, this,
            [this, i] { automation::guardedSlot(this, [&] { mnuDetailsClick(i); }); });
  }
  mnuDetails_[0]->setVisible(false);
}

void InsulinGraph::LoadCaptions() {
  const auto load = [](QAction* item, const MenuItem& entry, const QStringList& inserts = {}) {
    if (entry.text == 0) return;
    if (const auto text = common::loadres(entry.text, inserts)) item->setText(*text);
  };
  for (int i = 0; i < 8; ++i) {
    if (i == 4 && !zoomHistory_.empty()) {
      // The step back names the period it returns to.
      const ChartPeriod& back = zoomHistory_.newest();
      load(mnu_[i], kMainItems[i], QStringList{shortDate(back.from), shortDate(back.until)});
    } else if (i != 4) {
      load(mnu_[i], kMainItems[i]);
    }
  }
  for (int i = 0; i < 6; ++i) load(mnuAction_[i], kActionItems[i]);
  for (int i = 0; i < 11; ++i) load(mnuDetails_[i], kDetailItems[i]);
}

void InsulinGraph::UpdateMenus() {
  if (!MNU1_) return;
  LoadCaptions();
  // The menu of the picture shown.
  const qint16 type = pictureFrame().chartType;
  if (pictureShowsBars()) {
    mnuDetails_[0]->setChecked(false);
    for (int i = 1; i <= 10; ++i)
      if (kDetailSwitches[i])
        mnuDetails_[i]->setChecked(automation::cBool(property(kDetailSwitches[i])).valueOr(false));
    mnu_[1]->setVisible(AllowEdit_);
    mnu_[0]->setVisible(AllowAddNew_);
    mnu_[2]->setVisible(AllowDelete_);
    mnu_[6]->setVisible(AllowCustomize_);
    mnu_[5]->setVisible(mnu_[6]->isVisible() && mnu_[4]->isVisible());
    mnu_[7]->setVisible(AllowFullScreen_);
    const bool add[] = {AllowAddBG_,      AllowAddPressure_, AllowAddInsulin_,
                        AllowAddIntakes_, AllowAddSport_,    AllowAddMedical_};
    for (int i = 0; i < 6; ++i) mnuAction_[i]->setVisible(add[i]);
    if (CurrentID_ != 0) {
      mnu_[0]->setVisible(false);
      mnu_[5]->setVisible(false);
      mnu_[6]->setVisible(false);
      mnu_[1]->setEnabled(!CurrentPoint_.locked);
    } else {
      mnu_[1]->setVisible(false);
      mnu_[2]->setVisible(false);
    }
  } else if (type == igStdDay) {
    for (int i = 0; i <= 5; ++i) mnu_[i]->setVisible(false);
    mnuDetails_[0]->setVisible(false);
    for (int i = 5; i <= 10; ++i) mnuDetails_[i]->setVisible(false);
    mnuDetails_[1]->setChecked(ShowInsulin1_);
    mnuDetails_[2]->setChecked(ShowInsulin2_);
    mnuDetails_[4]->setChecked(ShowIntakes_);
  }
}

void InsulinGraph::openMenu() {
  UpdateMenus();
  MNU1_->popup(QCursor::pos());
}

void InsulinGraph::mnuClick(int index) {
  menuItemClicked(this, index, [&] { currentEntryStillThere(this, currentFile(), CurrentPoint_); },
                  {.edit =
                       [&] {
                         if (editChartEntry(this, currentFile(), qint16(CurrentDataType_), CurrentID_,
                                            CurrentDate_, CurrentDate_, 0, 0, false))
                           automation::emitToHost(this, &InsulinGraph::DataModified);
                       },
                   .remove = [&] { deleteCurrentEntry(); },
                   .zoomBack = [&] { zoomBack(); },
                   .fullScreen = [&] { automation::emitToHost(this, &InsulinGraph::FullScreenOnOff); }});
}

void InsulinGraph::deleteCurrentEntry() {
  // The host may destroy the graph at the question or in its answer: the
  // delete ends there.
  QString failure;
  const DeleteOutcome outcome =
      deleteChartEntry(currentFile(), qint16(CurrentDataType_), CurrentID_, ConfirmDelete_,
                       deleteQuestion(common::loadres(687).value_or(QString()), CurrentPoint_, CurrentID_,
                                      qint16(CurrentDataType_), common::kMgDl),
                       failure);
  if (outcome == DeleteOutcome::Declined) return;
  // Only a delete that took place changes the host's data.
  if (outcome == DeleteOutcome::Deleted) automation::emitToHost(this, &InsulinGraph::DataModified);
  // The deleted entry must not stay on the picture under the pointer.
  draw(0);
  if (!failure.isEmpty()) setStatusText(failure);
}

void InsulinGraph::zoomBack() {
  automation::runOperation(this, [&] {
    bZoomDrag_ = false;
    ChartPeriod previous;
    if (zoomHistory_.pop(previous)) {
      // Both ends are written before the host hears of either.
      changeThenTell([&] {
        setdatefrom(previous.from);
        setDateUntil(previous.until);
      });
      if (zoomHistory_.empty()) {
        mnu_[3]->setVisible(false);
        mnu_[4]->setVisible(false);
      }
    }
    // The host may destroy the chart in its answer to BoundingBoxChanged.
    automation::emitToHost(this, &InsulinGraph::BoundingBoxChanged, datefrom_, DateUntil_);
    draw(0);
  });
}

void InsulinGraph::mnuActionClick(int index) {
  automation::runOperation(this, [&] {
    // A new entry goes to the file of the picture, opened with the password it was read with.
    const database::EntryFile file = drawnFile(DatabaseName_);
    if (common::EditEntry(this, qint16(index), 0, 0, CurrentDate_, CurrentDate_, 0, 0, 0, 0, true, false,
                          file.path, file.password)) {
      draw(0);
      automation::emitToHost(this, &InsulinGraph::DataModified);
    }
  });
}

void InsulinGraph::mnuDetailsClick(int index) {
  // Every item but the separator (7) draws anew.
  static const auto items = [] {
    std::array<DetailItem, std::size(kDetailSwitches)> made{};
    for (std::size_t i = 0; i < made.size(); ++i) made[i] = {kDetailSwitches[i], i != 7};
    return made;
  }();
  detailItemClicked(
      this, items, index, [&](int item) { return mnuDetails_[item]->isChecked(); },
      [&](const char* property, bool on) { setProperty(property, on); }, [&] { draw(0); },
      [&] { automation::emitToHost(this, &InsulinGraph::ParametersChanged); });
}

// ---- glucose figures of the period ---------------------------------------------------

void InsulinGraph::GetStats() {
  automation::runOperation(this, automation::Work::figures, [&] {
    using namespace database;
    const auto held = holdInputs(inputs(), DatabaseName_);
    // Figures of an earlier period must not stand for this one: a read that
    // fails leaves the three figures empty.
    QVariant sd, average, count;
    // A patient that is no number selects no readings.
    const std::optional<qint32> patient = patientNumber(PatientID_);
    if (patient && *patient >= -32768 && *patient <= 32767) {
      beginReads(DatabaseName_);
      if (db_init(objDBEngine(), objDatabase(), DatabaseName_, true) != 0) noteReadFailed();
      const QString sql =
          SQL_GlucoseStats(qint16(*patient), datefrom_, DateUntil_, 0,
                           automation::toOleTime(QTime(23, 59, 59)), QString(), u"0"_s, QString());
      db_OpenRecordset(objDatabase(), objRecordset(), sql, 2);
      if (!automation::errorState().failed() && objRecordset() && !objRecordset()->isEOF()) {
        jet::Recordset& row = *objRecordset();
        const QVariant readSd = row.Fields(u"iSD"_s);
        const QVariant readAverage = row.Fields(u"iAVGValue"_s);
        const QVariant readCount = row.Fields(u"Values"_s);
        if (!automation::errorState().failed()) {
          sd = readSd;
          average = readAverage;
          count = readCount;
        }
      }
      automation::errorState().clear();
      db_cleanup(objDBEngine(), objDatabase(), objRecordset());
      // A file that could not be read (missing, a wrong password, damaged) has
      // no figures, and says so.
      if (readsFailed()) sd = average = count = QVariant();
      sayStatisticsResult();
    }
    setsd(sd);
    setIGAVG(average);
    setnIG(count);
  });
}

}  // namespace zevaro::charts
