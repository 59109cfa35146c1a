// The insulin graph's entry icons below the time axis: sport and medication
// entries, and the pump's battery, cartridge and catheter changes; on the
// screen as icons laid over the chart, on paper as printed pictures.
#include <QPainter>
#include <cmath>
#include <type_traits>

#include "charts/framework/chart_icons.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/icon_array.h"
#include "charts/framework/picture_view.h"
#include "charts/framework/series_query.h"
#include "charts/iggraph/insulin_graph.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_diary.h"
#include "database/sql_literals.h"
#include "database/sql_protocol.h"
#include "drawing/grid_params.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"
#include "platform/ui/busy_pointer.h"

using namespace Qt::Literals::StringLiterals;

namespace zevaro::charts {

namespace {

constexpr int kScreenText = 1022;
constexpr double kIconTop = -17;

QImage iconCanvas() {
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::white);
  return image;
}

QImage sixteenColours(const QImage& image) {
  return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
      .convertToFormat(QImage::Format_ARGB32);
}

// A battery cell: a dark body with its plus pole and a green charge.
QImage batteryPicture() {
  QImage image = iconCanvas();
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(128, 128, 128));
  p.drawRect(4, 9, 22, 14);
  p.fillRect(26, 13, 3, 6, Qt::black);
  p.fillRect(7, 12, 12, 8, QColor(0, 255, 0));
  p.end();
  return sixteenColours(image);
}

// An insulin reservoir with an arrow pointing into it.
QImage cartridgePicture() {
  QImage image = iconCanvas();
  QPainter p(&image);
  p.setPen(QPen(Qt::black, 2));
  p.setBrush(QColor(0, 255, 255));
  p.drawRect(12, 6, 14, 22);
  p.setPen(QPen(QColor(255, 0, 0), 3));
  p.drawLine(1, 16, 16, 16);
  p.drawLine(16, 16, 11, 11);
  p.drawLine(16, 16, 11, 21);
  p.end();
  return sixteenColours(image);
}

// A bent arrow (the catheter tube), pointing left or right.
QImage tubePicture(bool right) {
  QImage image = iconCanvas();
  QPainter p(&image);
  p.setPen(QPen(QColor(0, 0, 255), 3));
  const int tip = right ? 28 : 4;
  const int back = right ? 6 : 26;
  p.drawLine(back, 4, back, 20);
  p.drawLine(back, 20, tip, 20);
  const int wing = right ? -6 : 6;
  p.drawLine(tip, 20, tip + wing, 14);
  p.drawLine(tip, 20, tip + wing, 26);
  p.end();
  return sixteenColours(image);
}

// The family's condition handed to the events query.
const char* familyCondition(InsulinGraph::PumpFamily family) {
  switch (family) {
    case InsulinGraph::kBatteryChange:
      return " BETWEEN 70 and 72";
    case InsulinGraph::kCartridgeChange:
      return " BETWEEN 73 and 74";
    default:
      return " BETWEEN 75 and 76";
  }
}

// Opens a query on the library's database objects and reads its rows; null
// when the database or the query does not open or its rows end at a failed
// step, which is a failed read of the chart's drawing.
jet::Recordset* openRows(ChartControl& chart, const QString& databaseName, const QString& sql) {
  using namespace database;
  automation::errorState().clear();
  db_init(objDBEngine(), objDatabase(), databaseName, true);
  if (objDatabase()) db_OpenRecordset(objDatabase(), objRecordset(), sql, 2);
  if (!objDatabase() || automation::errorState().failed() || !objRecordset() ||
      !rowsReadWhole(*objRecordset())) {
    chart.noteReadFailed();
    return nullptr;
  }
  return objRecordset().get();
}

void closeRows() {
  automation::errorState().clear();
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
}

double rowX(automation::OleDate datefrom, jet::Recordset& rows) {
  return chartMinutes(datefrom, automation::cDate(rows.Fields(u"vdate"_s)).valueOr(0),
                      automation::cDate(rows.Fields(u"vtime"_s)).valueOr(0));
}

qint32 rowId(jet::Recordset& rows) {
  return automation::cLng(rows.Fields(u"ID"_s)).valueOr(0);
}

// Walks the rows of an icon query in their order and tells each whether it
// gets a mark: at most cap + 1 rows of a date (every row of the date counts),
// and with `oncePerMoment` none at the date and time of the row before.
template <typename Visit>
void walkMarks(jet::Recordset* rows, qint32 cap, bool oncePerMoment, Visit visit) {
  QVariant day;
  QVariant time;
  qint32 counter = 0;
  for (; rows && !rows->isEOF(); rows->MoveNext()) {
    const QVariant rowDay = rows->Fields(u"vdate"_s);
    const QVariant rowTime = rows->Fields(u"vtime"_s);
    const bool sameMoment = day.isValid() && rowDay == day && rowTime == time;
    if (!day.isValid() || rowDay != day) {
      day = rowDay;
      counter = 0;
    } else {
      ++counter;
    }
    time = rowTime;
    visit(*rows, counter <= cap && !(oncePerMoment && sameMoment));
  }
}

}  // namespace

void InsulinGraph::makeIcons() {
  tubePictures_[0] = tubePicture(false);
  tubePictures_[1] = tubePicture(true);
  PictureView* view = graphView();
  picSport_ = new IconSet(IconSet::Kind::Sport, view);
  picMedical_ = new IconSet(IconSet::Kind::Medication, view);
  picBattery_ = new ChartIconArray(view, u"picBattery"_s, batteryPicture(), 195, 255);
  picInsulinCartridge_ = new ChartIconArray(view, u"picInsulinCartridge"_s, cartridgePicture(), 195, 255);
  picTube_ = new ChartIconArray(view, u"picTube"_s, tubePictures_[0], 195, 255);
  const auto follow = [this](auto* icons, IconFamily family) {
    connect(icons, &std::remove_pointer_t<decltype(icons)>::mouseMove, this,
            [this, icons, family](int index, int, int) {
              if (index >= 0 && index < icons->count()) iconMouseMove(family, icons->element(index));
            });
    connect(icons, &std::remove_pointer_t<decltype(icons)>::mouseDown, this,
            [this, icons, family](int index, int button, int) {
              if (index >= 0 && index < icons->count()) iconMouseDown(family, icons->element(index), button);
            });
  };
  follow(picSport_, kSportIcons);
  follow(picMedical_, kMedicalIcons);
  follow(picBattery_, kBatteryIcons);
  follow(picInsulinCartridge_, kCartridgeIcons);
  follow(picTube_, kTubeIcons);
}

ChartIconArray* InsulinGraph::pumpIcons(PumpFamily family) const {
  switch (family) {
    case kBatteryChange:
      return picBattery_;
    case kCartridgeChange:
      return picInsulinCartridge_;
    default:
      return picTube_;
  }
}

void InsulinGraph::resetIcons() {
  picSport_->reset();
  picMedical_->reset();
  for (ChartIconArray* icons : {picBattery_, picTube_, picInsulinCartridge_}) icons->reset();
}

void InsulinGraph::beginDrawing() {
  drawingPeriod_ = IconPeriod::of(DatabaseName_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_);
}

IconPeriod InsulinGraph::iconPeriod(bool medication) const {
  IconPeriod period = drawingPeriod_;
  // Medication entries taken at one time show one icon.
  period.oneIconPerTime = medication;
  return period;
}

InsulinGraph::ScreenFrame InsulinGraph::frameNow() const {
  return {datefrom_, DateUntil_, TimeFrom_, TimeUntil_, gridParams_, false};
}

QString InsulinGraph::pumpEventQuery(PumpFamily family, const ScreenFrame& frame) {
  // Pump events belong to every weekday the period covers.
  return database::SQL_Events(frame.from, frame.until, frame.timeFrom, frame.timeUntil, u"0"_s,
                              QString::fromLatin1(familyCondition(family)));
}

void InsulinGraph::DrawPumpEvents(PumpFamily family, canvas::Canvas& target) {
  // The markers lie over the screen picture and stand for entries of the file
  // it was drawn from: a drawing elsewhere adds none to it (nor draws any).
  if (&target != &graph()) return;
  setProgressText(kScreenText);
  ChartIconArray& icons = *pumpIcons(family);
  // A day shows as many cartridge and catheter icons as fit side by side, and
  // a change recorded twice at one moment (in two diary tables) gets one icon.
  const bool battery = family == kBatteryChange;
  const ScreenFrame& frame = screenFrame_;
  const qint32 cap =
      battery ? 32767 : iconsPerDayCap(frame.grid, frame.from, frame.until, icons.chartWidth());
  ui::BusyPointer busy(this);
  const database::EntryFile file = drawnFile(DatabaseName_);
  const database::PasswordOfFile password(file);
  int placed = 0;
  walkMarks(openRows(*this, file.path, pumpEventQuery(family, frame)), cap, !battery,
            [&](jet::Recordset& row, bool shown) {
              const QVariant day = row.Fields(u"vdate"_s);
              if (!shown || !database::IsValidDate(day)) return;
              const qint16 event = qint16(automation::cInt(row.Fields(u"event"_s)).valueOr(0));
              ChartIcon* icon = icons.place(placed++, rowX(frame.from, row), kIconTop, rowId(row));
              // The icon keeps the row it stands for: the table it came from, its moment
              // and its event code.
              icon->setProperty("entryKind", automation::cInt(row.Fields(u"iType"_s)).valueOr(-1));
              icon->setProperty("vdate", day);
              icon->setProperty("vtime", row.Fields(u"vtime"_s));
              icon->setProperty("event", event);
              if (family == kTubeChange)
                icon->setPixmap(QPixmap::fromImage(tubePictures_[event == 76 ? 1 : 0]));
            });
  closeRows();
}

void InsulinGraph::showPumpMarkers(PumpFamily family, bool shown) {
  if (loading_ || !chartReady_) return;
  pumpIcons(family)->reset();
  if (!shown || !screenFrame_.bars || drawnFile(DatabaseName_).empty()) return;
  // A failed read of the markers is said; a sound one leaves the notice of
  // the drawing they are added to.
  readIntoDrawing(drawnFile(DatabaseName_).path, Drawn::Screen, [&] { DrawPumpEvents(family, graph()); });
}

void InsulinGraph::PrintPumpEvents(PumpFamily family, printer::Printer& vsp) {
  setProgressText(kScreenText);
  vsp.setPenColor(0);
  vsp.setBrushColor(0);
  // The pump events of the file and period the print began with.
  const IconPeriod& printed = drawingPeriod_;
  const database::PasswordOfFile password(database::EntryFile(printed.databaseName, printed.password));
  ScreenFrame frame;
  frame.from = printed.dateFrom;
  frame.until = printed.dateUntil;
  frame.timeFrom = printed.timeFrom;
  frame.timeUntil = printed.timeUntil;
  jet::Recordset* rows = openRows(*this, printed.databaseName, pumpEventQuery(family, frame));
  if (rows) {
    const qint32 y = qint32(automation::roundHalfEven(vsp.TextHeight(u"XXX"_s) + drawing::tyValue(-1.5)));
    for (; !rows->isEOF(); rows->MoveNext()) {
      if (!database::IsValidDate(rows->Fields(u"vdate"_s))) continue;
      const qint16 event = qint16(automation::cInt(rows->Fields(u"event"_s)).valueOr(0));
      const QImage& picture =
          family == kTubeChange ? tubePictures_[event == 76 ? 1 : 0] : pumpIcons(family)->picture();
      vsp.DrawPicture(picture, drawing::tx(rowX(frame.from, *rows)), y, u"3mm"_s, u"4mm"_s);
    }
  }
  closeRows();
  vsp.setPenColor(0);
  vsp.setBrushStyle(printer::kBrushTransparent);
  vsp.setBrushColor(0);
}

}  // namespace zevaro::charts
