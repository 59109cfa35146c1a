#include "charts/framework/chart_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "charts/framework/chart_control.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/data_point.h"
#include "charts/framework/picture_view.h"
#include "charts/framework/series_query.h"
#include "common/entry_kinds.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_diary.h"
#include "drawing/grid_params.h"
#include "drawing/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"
#include "platform/ui/busy_pointer.h"

using namespace Qt::Literals::StringLiterals;

namespace zevaro::charts {

IconPeriod IconPeriod::of(const QString& databaseName, automation::OleDate dateFrom,
                          automation::OleDate dateUntil, automation::OleDate timeFrom,
                          automation::OleDate timeUntil, const QString& days) {
  IconPeriod period;
  period.databaseName = databaseName;
  period.password = database::EntryFile::named(databaseName).password;
  period.dateFrom = dateFrom;
  period.dateUntil = dateUntil;
  period.timeFrom = timeFrom;
  period.timeUntil = timeUntil;
  period.days = days;
  return period;
}

using automation::OleDate;
using automation::roundHalfEven;

namespace {

constexpr int kIconPixels = 32;

QImage blankIcon() {
  QImage image(kIconPixels, kIconPixels, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  return image;
}

// Reduces a drawn icon to the 16 colours of the standard palette.
QImage toSixteenColours(const QImage& image) {
  return image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither)
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

QImage sportIconPicture() {
  QImage image = blankIcon();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A running figure: head, body, arms and legs in dark green on light green.
  painter.setPen(QPen(QColor(0, 128, 0), 1));
  painter.setBrush(QColor(0, 255, 0));
  painter.drawEllipse(1, 1, 29, 29);
  painter.setPen(QPen(QColor(0, 64, 0), 3));
  painter.setBrush(QColor(0, 64, 0));
  painter.drawEllipse(17, 5, 5, 5);
  painter.drawLine(18, 11, 13, 19);
  painter.drawLine(13, 19, 18, 24);
  painter.drawLine(13, 19, 8, 25);
  painter.drawLine(16, 14, 22, 17);
  painter.drawLine(16, 14, 10, 14);
  painter.end();
  return toSixteenColours(image);
}

QImage medicationIconPicture() {
  QImage image = blankIcon();
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // A capsule, half red and half white, with a dark outline.
  QPainterPath capsule;
  capsule.addRoundedRect(QRectF(3, 10, 26, 12), 6, 6);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(255, 0, 0));
  painter.drawRect(QRectF(3, 10, 13, 12));
  painter.setBrush(Qt::white);
  painter.drawRect(QRectF(16, 10, 13, 12));
  painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  painter.setBrush(Qt::black);
  painter.drawPath(capsule);
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.setPen(QPen(QColor(128, 0, 0), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(capsule);
  painter.end();
  return toSixteenColours(image);
}

IconSet::IconSet(Kind kind, PictureView* graph)
    : ChartIconArray(graph, kind == Kind::Sport ? QStringLiteral("picSport") : QStringLiteral("picMedical"),
                     kind == Kind::Sport ? sportIconPicture() : medicationIconPicture(), kWidthTwips,
                     kHeightTwips),
      kind_(kind) {}

qint16 IconSet::series() const {
  return isSport() ? kSeriesSport : kSeriesMedication;
}

qint16 IconSet::entryKind() const {
  return isSport() ? common::kEntrySport : common::kEntryMedication;
}

QString IconSet::query(automation::OleDate dateFrom, automation::OleDate dateUntil,
                       automation::OleDate timeFrom, automation::OleDate timeUntil,
                       const QString& days) const {
  if (isSport())
    return database::SQL_activities(0, dateFrom, dateUntil, timeFrom, timeUntil, QString(), days);
  return database::SQL_medicaldata(0, dateFrom, dateUntil, timeFrom, timeUntil, QString(), days);
}

namespace {

qint32 rounded(double value) {
  const double r = roundHalfEven(value);
  if (r > 2147483647.0) return 2147483647;
  if (r < -2147483648.0) return -2147483647 - 1;
  return qint32(r);
}

// The rows of an icon query, opened on the library's database objects; null
// when the database or the query cannot be opened, or its rows end at a
// failed step.
jet::Recordset* openIconRows(const QString& databaseName, const QString& sql) {
  using namespace database;
  automation::errorState().clear();
  db_init(objDBEngine(), objDatabase(), databaseName, true);
  if (objDatabase()) db_OpenRecordset(objDatabase(), objRecordset(), sql, 2);
  if (!objDatabase() || automation::errorState().failed() || !objRecordset()) return nullptr;
  if (!rowsReadWhole(*objRecordset())) return nullptr;
  return objRecordset().get();
}

// A row of an icon query: its fields by the positions their names have,
// found once for the walk. A name the query lacks is asked by name, which
// reports it as a field it does not have.
class IconRow {
 public:
  explicit IconRow(jet::Recordset& rows)
      : rows_(rows),
        day_(rows.FieldIndex(u"vdate"_s)),
        time_(rows.FieldIndex(u"vtime"_s)),
        value_(rows.FieldIndex(u"value"_s)),
        id_(rows.FieldIndex(u"ID"_s)) {}

  QVariant day() const { return field(day_, u"vdate"_s); }
  QVariant time() const { return field(time_, u"vtime"_s); }
  QVariant value() const { return field(value_, u"value"_s); }
  QVariant id() const { return field(id_, u"ID"_s); }

 private:
  QVariant field(int index, const QString& name) const {
    return index >= 0 ? rows_.Value(index) : rows_.Fields(name);
  }

  jet::Recordset& rows_;
  int day_, time_, value_, id_;
};

// Opens the entries of the period and hands each row to `visit` with its
// chart x and whether it gets an icon: within the per-day cap (every entry of
// a day counts) and, with `oneIconPerTime`, not at the minute of the entry
// before on the same day.
template <class Visit>
void walkEntries(const QString& sql, const IconPeriod& period, qint32 cap, QWidget* busyOwner,
                 Visit&& visit) {
  ui::BusyPointer busy(busyOwner);
  const database::PasswordOfFile password(database::EntryFile(period.databaseName, period.password));
  jet::Recordset* rows = openIconRows(period.databaseName, sql);
  // Entries that could not be read are a failed read of the chart's drawing.
  if (!rows) {
    if (auto* chart = qobject_cast<ChartControl*>(busyOwner)) chart->noteReadFailed();
  } else {
    const IconRow row(*rows);
    double rememberedDay = 0;
    qint32 dayCounter = 0;
    qint32 previousMinute = -1;
    for (; !rows->isEOF(); rows->MoveNext()) {
      const double day = row.day().toDouble();
      const double time = row.time().toDouble();
      const qint32 minute = chartMinutes(day, day, time);
      const bool sameDay = day == rememberedDay;
      const bool sameTime = sameDay && minute == previousMinute;
      if (sameDay) {
        ++dayCounter;
      } else {
        rememberedDay = day;
        dayCounter = 0;
      }
      previousMinute = minute;
      double x = 0;
      switch (period.placement) {
        case BarPlacement::Moment:
          x = chartMinutes(period.dateFrom, day, time);
          break;
        case BarPlacement::DayStart:
          x = chartMinutes(period.dateFrom, day, 0.0);
          break;
        case BarPlacement::TimeOfDay:
          x = chartMinutes(period.dateFrom, period.dateFrom, time);
          break;
      }
      visit(row, dayCounter <= cap && !(period.oneIconPerTime && sameTime), x);
    }
    automation::errorState().clear();
  }
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
}

}  // namespace

void IconSet::draw(canvas::Canvas& target, const drawing::GridParams& grid, const IconPeriod& period,
                   QWidget* busyOwner) {
  const double iconWidth = view()->picture().ScaleX(kWidthTwips, canvas::kTwips, canvas::kUser);
  // Icons lie over the chart on the screen; a drawing elsewhere only gets the lines.
  const bool placeIcons = &target == &view()->picture();
  const qint32 cap = iconsPerDayCap(grid, period.dateFrom, period.dateUntil, iconWidth);
  const QString sql =
      query(period.dateFrom, period.dateUntil, period.timeFrom, period.timeUntil, period.days);
  int placed = 0;
  walkEntries(sql, period, cap, busyOwner, [&](const IconRow& row, bool shown, double x) {
    if (!shown) return;
    if (isSport()) {
      const double minutes = row.value().toDouble();
      target.Line(x, -15, x + minutes, -15, target.ForeColor(), canvas::LineShape::FilledBox);
    }
    if (!placeIcons) return;
    ChartIcon* icon = element(placed++);
    icon->move(x, -17);
    icon->setTag(QString::number(row.id().toLongLong()));
    icon->show();
    icon->raise();
  });
}

void IconSet::print(printer::Printer& vsp, const drawing::GridParams& grid, const IconPeriod& period,
                    QWidget* busyOwner) {
  // A printed picture is 2 mm wide: in minutes of the box that tx prints into.
  const double twipsPerMinute = std::fabs(double(drawing::CurrentGridParams().box.scaleX));
  const double pictureWidth = !period.capByPrintedWidth ? common::mm2twp(2)
                              : twipsPerMinute > 0      ? common::mm2twp(2) / twipsPerMinute
                                                        : 0;
  const qint32 cap = iconsPerDayCap(grid, period.dateFrom, period.dateUntil, pictureWidth);
  const QString sql =
      query(period.dateFrom, period.dateUntil, period.timeFrom, period.timeUntil, period.days);
  // A standard day labels its hours one text line below the base line: the
  // pictures go one line further down.
  const double textLines = period.placement == BarPlacement::TimeOfDay ? 2 : 1;
  walkEntries(sql, period, cap, busyOwner, [&](const IconRow& row, bool shown, double x) {
    vsp.setPenColor(0);
    vsp.setBrushColor(0);
    if (!shown) return;
    const qint32 y = rounded(textLines * vsp.TextHeight(u"XXX"_s) + drawing::tyValue(-1.5));
    if (isSport()) {
      const double minutes = row.value().toDouble();
      vsp.DrawLine(drawing::tx(x), y, drawing::tx(x + minutes), y);
    }
    vsp.DrawPicture(printPicture(), drawing::tx(x), y, u"2mm"_s, u"2mm"_s);
  });
  vsp.setPenColor(0);
  vsp.setBrushStyle(1);
  vsp.setBrushColor(0);
}

}  // namespace zevaro::charts
