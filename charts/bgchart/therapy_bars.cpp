// The insulin and bread-unit bars over the glucose chart, drawn by one
// algorithm each on the screen picture or the printed page.
#include <cmath>

#include "charts/bgchart/glucose_chart.h"
#include "charts/framework/bar_surface.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/series_query.h"
#include "common/text_routines.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"
#include "database/sql_diary.h"
#include "drawing/grid_params.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

constexpr double kUnitHeight = 5;         // chart units per insulin or bread unit
constexpr double kScreenInsulinCap = 40;  // units of one part on the screen (the full height)
constexpr double kIntakeBarWidth = 10;    // minutes
// A unit separator is drawn only while the period is shorter than this.
constexpr qint16 kSeparatorDayLimit = 20;

struct BarGeometry {
  double left;   // offset of the bar's left edge from the entry's minute
  double width;  // minutes
};

// Single entries stand 10 minutes wide, beginning 5 minutes after the entry;
// daily sums fill their day, just after its start (the screen's twips per pixel).
constexpr BarGeometry kEntryBar{5, 10};
constexpr BarGeometry kDayBar{canvas::Canvas::kTwipsPerPixel, 1440};

}  // namespace

QString GlucoseChart::insulinQuery(qint16 series) const {
  using database::SQL_FormatDate;
  QString sql;
  if (IGBUAvg_) {
    sql =
        QStringLiteral(
            "SELECT SUM(insulin.bolusie) as BolusIE,SUM(insulin.basalie) as BasalIE,vdate FROM insulin WHERE "
            "(vdate BETWEEN ") +
        SQL_FormatDate(datefrom_) + QStringLiteral(" AND ") + SQL_FormatDate(DateUntil_) +
        QStringLiteral(")") + database::weekdayClause(Days_) + QStringLiteral(" group BY vdate");
    return sql;
  }
  const std::optional<qint32> patient = patientNumber(PatientID_);
  if (!patient) return {};  // a patient that is no number matches no entry
  sql = QStringLiteral("SELECT value,vdate, vtime, rapid FROM insulin WHERE ");
  if (*patient != 0)
    sql += QStringLiteral("PAT_ID=") + database::fragments::number(*patient) + QStringLiteral(" AND ");
  sql += QStringLiteral(" (vdate BETWEEN ") + SQL_FormatDate(datefrom_) + QStringLiteral(" AND ") +
         SQL_FormatDate(DateUntil_) + QStringLiteral(") AND ") +
         database::fragments::timeWindow(TimeFrom_, TimeUntil_) + database::weekdayClause(Days_) +
         QStringLiteral(" ORDER BY vdate, vtime");
  static const QString kColumns[] = {QStringLiteral("bolusie, basalie"), QStringLiteral("bolusie"),
                                     QStringLiteral("basalie")};
  common::replace(sql, QStringLiteral("value"), kColumns[series]);
  return sql;
}

QString GlucoseChart::intakesQuery() const {
  return database::SQL_intakes(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_, QString());
}

void GlucoseChart::drawInsulinBars(qint16 series, BarSurface& bars, double cap) {
  setProgressText(1023);
  SeriesQuery query(*this, DatabaseName_, insulinQuery(series));
  if (!query.isOpen()) return;

  const bool daily = IGBUAvg_;
  const BarGeometry bar = daily ? kDayBar : kEntryBar;
  const double merge = bar.width / 2;
  const double base = FlipInsulin_ ? bars.top() : 0;
  const double direction = FlipInsulin_ ? -1 : 1;
  const bool outlineRapid = !daily && ShowInsulinRapid_;
  const bool separators = nDays_ < kSeparatorDayLimit;

  const int dayColumn = query.column(QStringLiteral("vdate"));
  const int timeColumn = query.column(QStringLiteral("vtime"));
  const int bolusColumn = query.column(QStringLiteral("bolusie"));
  const int basalColumn = query.column(QStringLiteral("basalie"));
  const int rapidColumn = query.column(QStringLiteral("rapid"));

  // Entries closer than half a bar width make one bar at the last entry's
  // minute from the sums of all of them; each bar is drawn once, when the
  // next entry starts a new one, so nothing beneath it is painted over.
  struct Bar {
    qint32 x = 0;
    float basal = 0;
    float bolus = 0;
    bool rapid = false;
  };
  std::optional<Bar> pending;
  const auto drawBar = [&](const Bar& b) {
    bars.startRow();
    const double x1 = b.x + bar.left;
    const double x2 = x1 + bar.width;
    const double basalTop = base + kUnitHeight * b.basal * direction;
    const double bolusTop = base + kUnitHeight * (b.basal + b.bolus) * direction;
    const bool outline = outlineRapid && b.rapid;
    if (b.basal > 0) bars.fill(x1, base, x2, basalTop, colorInsulin2_);
    if (outline) bars.outline(x1, base, x2, basalTop, colorInsulinRapid_, b.basal > 0);
    if (b.bolus > 0) {
      bars.fill(x1, basalTop, x2, bolusTop, colorInsulin1_);
      if (outline) bars.outline(x1, basalTop, x2, bolusTop, colorInsulinRapid_, true);
    }
    if (separators) {
      const int units = int(std::floor(b.basal + b.bolus));
      for (int k = 1; k <= units; ++k) bars.separator(x1, base + kUnitHeight * k * direction, x2);
    }
  };

  qint32 previousX = 0;
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    const QVariant day = query.value(dayColumn);
    if (!database::IsValidDate(day)) continue;
    const automation::OleDate dayValue = query.number(dayColumn);
    const qint32 x = chartMinutes(datefrom_, dayValue, daily ? 0.0 : query.number(timeColumn));
    Bar next;
    if (pending && x - previousX < merge) {
      next = *pending;
    } else if (pending) {
      drawBar(*pending);
    }
    next.x = x;
    next.basal = float(std::min<double>(next.basal + query.number(basalColumn), cap));
    next.bolus = float(std::min<double>(next.bolus + query.number(bolusColumn), cap));
    next.rapid = rapidColumn >= 0 && automation::cBool(query.value(rapidColumn)).valueOr(false);
    pending = next;
    previousX = x;
  }
  if (pending) drawBar(*pending);
  bars.finish();
}

void GlucoseChart::DrawInsulin(qint16 series, canvas::Canvas& target) {
  ScreenBars bars(target, gridParams_.scalemax * gridParams_.yfactor);
  drawInsulinBars(series, bars, kScreenInsulinCap);
}

void GlucoseChart::PrintInsulin(qint16 series, printer::Printer& vsp) {
  PaperBars bars(vsp, true);
  drawInsulinBars(series, bars, drawing::CurrentGridParams().scalemax / kUnitHeight);
}

void GlucoseChart::drawIntakeBars(BarSurface& bars) {
  setProgressText(1022);
  // The daily mode has no meal bars: the daily average of a meal has no time of day.
  if (IGBUAvg_) return;
  SeriesQuery query(
      *this, DatabaseName_,
      database::SQL_intakes(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_, QString()));
  if (!query.isOpen()) return;
  const bool separators = nDays_ < kSeparatorDayLimit;
  const int dayColumn = query.column(QStringLiteral("vdate"));
  const int timeColumn = query.column(QStringLiteral("vtime"));
  const int valueColumn = query.column(QStringLiteral("value"));
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    if (!database::IsValidDate(query.value(dayColumn))) continue;
    const double units = query.number(valueColumn);
    const double x = chartMinutes(datefrom_, query.number(dayColumn), query.number(timeColumn));
    bars.startRow();
    bars.fill(x, 0, x + kIntakeBarWidth, kUnitHeight * units, colorIntakes_);
    if (!separators) continue;
    for (int k = 1; k <= int(std::floor(units)); ++k) bars.separator(x, kUnitHeight * k, x + kIntakeBarWidth);
  }
  bars.finish();
}

void GlucoseChart::DrawIntakes(canvas::Canvas& target) {
  ScreenBars bars(target);
  drawIntakeBars(bars);
}

void GlucoseChart::PrintIntakes(printer::Printer& vsp) {
  PaperBars bars(vsp, false);
  drawIntakeBars(bars);
}

}  // namespace zevaro::charts
