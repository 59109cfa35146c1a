#include "charts/framework/therapy_bars.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "charts/framework/bar_surface.h"
#include "charts/framework/chart_units.h"
#include "charts/framework/series_query.h"
#include "common/text_routines.h"
#include "database/insulin_groups.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"
#include "database/sql_diary.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/int_range.h"

namespace zevaro::charts {

namespace {

constexpr double kIntakeBarWidth = 10;  // minutes

// The whole units a bar is cut into. A bar of more than a thousand units
// reaches far above any chart's scale, so its separators stop there.
int separatorCount(double units) {
  constexpr int kMostSeparators = 1000;
  return canvas::clampedInt(std::floor(units), 0, kMostSeparators, 0);
}

qint32 barX(automation::OleDate from, automation::OleDate day, automation::OleDate timeOfDay,
            BarPlacement placement) {
  switch (placement) {
    case BarPlacement::DayStart:
      return chartMinutes(from, day, 0.0);
    case BarPlacement::TimeOfDay:
      return chartMinutes(from, from, timeOfDay);
    case BarPlacement::Moment:
      break;
  }
  return chartMinutes(from, day, timeOfDay);
}

}  // namespace

QString insulinEntriesQuery(qint16 series, const QVariant& patient, automation::OleDate dateFrom,
                            automation::OleDate dateUntil, automation::OleDate timeFrom,
                            automation::OleDate timeUntil, const QString& days) {
  using database::SQL_FormatDate;
  const std::optional<qint32> number = patientNumber(patient);
  if (!number) return {};  // a patient that is no number matches no entry
  const QString selection = QStringLiteral(" (vdate BETWEEN ") + SQL_FormatDate(dateFrom) +
                            QStringLiteral(" AND ") + SQL_FormatDate(dateUntil) + QStringLiteral(") AND ") +
                            database::fragments::timeWindow(timeFrom, timeUntil) +
                            database::weekdayClause(days);
  // The record id lets the screen tell which entry a bar stands for.
  QString sql = QStringLiteral("SELECT value,vdate, vtime, rapid, ID FROM insulin WHERE ");
  if (*number != 0)
    sql += QStringLiteral("PAT_ID=") + database::fragments::number(*number) + QStringLiteral(" AND ");
  sql += selection;
  // The bars show the insulin groups: the basal part holds the basal group
  // (pump rates included), the bolus part the bolus and rapid groups, the
  // rapid boluses marked by the rapid flag.
  const QString bolus =
      QString::fromLatin1(database::insulin_sql::kBolusAndRapid) + QStringLiteral(" as bolusie");
  const QString basal = QString::fromLatin1(database::insulin_sql::kBasal) + QStringLiteral(" as basalie");
  const QString columns[] = {bolus + QStringLiteral(", ") + basal, bolus, basal};
  common::replace(sql, QStringLiteral("value"), columns[series]);
  // The pump's log holds doses of the same groups (its boluses in the bolus
  // part, its basal rates in the basal part), drawn at their minutes with
  // the injections. Its rows have no record id: -1, an entry no bar points
  // at. The pump table has no patient column.
  const QString pumpBolus = QString::fromLatin1(database::insulin_sql::kPumpBolus);
  const QString pumpBasal = QString::fromLatin1(database::insulin_sql::kPumpBasal);
  const QString pumpColumns[] = {
      pumpBolus + QStringLiteral(" as bolusie, ") + pumpBasal + QStringLiteral(" as basalie"),
      pumpBolus + QStringLiteral(" as bolusie"), pumpBasal + QStringLiteral(" as basalie")};
  const QString pumpUnits[] = {
      QStringLiteral("(") + pumpBolus + QStringLiteral(" + ") + pumpBasal + QStringLiteral(")"), pumpBolus,
      pumpBasal};
  return sql + QStringLiteral(" UNION ALL SELECT ") + pumpColumns[series] +
         QStringLiteral(", vdate, vtime, 0 as rapid, -1 as ID FROM insulinpump WHERE ") + pumpUnits[series] +
         QStringLiteral(">0 AND ") + selection + QStringLiteral(" ORDER BY vdate, vtime");
}

void drawInsulinBars(SeriesQuery& query, BarSurface& bars, const InsulinBarStyle& style,
                     automation::OleDate from, BarPlacement placement) {
  const BarGeometry bar = style.bar;
  const double merge = bar.width / 2;
  const double base = style.flip ? bars.top() : 0;
  const double direction = style.flip ? -1 : 1;

  const int dayColumn = query.column(QStringLiteral("vdate"));
  const int timeColumn = query.column(QStringLiteral("vtime"));
  const int bolusColumn = query.column(QStringLiteral("bolusie"));
  const int basalColumn = query.column(QStringLiteral("basalie"));
  const int rapidColumn = query.column(QStringLiteral("rapid"));
  const int idColumn = query.column(QStringLiteral("ID"));

  // A bar of entries close together stands at the last one's minute; each
  // stretch of its parts stands for the entry whose units it shows. A bar of
  // a day's sums stands for the day.
  struct Entry {
    qint32 id = 0;
    double basal = 0;
    double bolus = 0;
  };
  struct Bar {
    qint32 x = 0;
    float basal = 0;
    float bolus = 0;
    bool rapid = false;
    qint32 id = 0;
    automation::OleDate day = 0;
    std::vector<Entry> entries;
  };
  std::optional<Bar> pending;
  // A hanging bar ends at the bottom of the value area: below it lie the axis
  // labels, and on paper the box ends there.
  const auto end = [&](double units) {
    const double y = base + kUnitHeight * units * direction;
    return style.flip ? std::max(y, 0.0) : y;
  };
  // The stretches of one part of a shared bar, entry by entry from `from`
  // units up, each total held at the cap as the part's total is.
  const auto sliceOf = [&](const Bar& b, double from, bool basal, double x1, double x2, bool outline) {
    float total = 0;
    const qint16 series = basal ? kSeriesBasal : kSeriesBolus;
    const canvas::OleColor color = basal ? style.basal : style.bolus;
    for (const Entry& e : b.entries) {
      const float below = total;
      total = float(std::min<double>(total + (basal ? e.basal : e.bolus), style.cap));
      if (!(total > below)) continue;
      bars.slice(x1, end(from + below), x2, end(from + total), color, series, e.id);
      if (outline) bars.slice(x1, end(from + below), x2, end(from + total), style.rapid, kSeriesRapid, e.id);
    }
  };
  const auto drawBar = [&](const Bar& b) {
    const bool shared = b.entries.size() > 1;
    if (shared) {
      bars.startSharedRow(b.day);
    } else {
      bars.startRow(b.id, b.day);
    }
    const double x1 = b.x + bar.left;
    const double x2 = x1 + bar.width;
    const double basalTop = end(b.basal);
    const double bolusTop = end(b.basal + b.bolus);
    const bool outline = style.outlineRapid && b.rapid;
    if (shared) {
      sliceOf(b, 0, true, x1, x2, outline);
      sliceOf(b, b.basal, false, x1, x2, outline);
    }
    if (b.basal > 0) bars.fill(x1, base, x2, basalTop, style.basal, kSeriesBasal);
    if (outline) bars.outline(x1, base, x2, basalTop, style.rapid, b.basal > 0, kSeriesRapid);
    if (b.bolus > 0) {
      bars.fill(x1, basalTop, x2, bolusTop, style.bolus, kSeriesBolus);
      if (outline) bars.outline(x1, basalTop, x2, bolusTop, style.rapid, true, kSeriesRapid);
    }
    if (style.separators) {
      const int units = separatorCount(b.basal + b.bolus);
      for (int k = 1; k <= units && (!style.flip || end(k) > 0); ++k) bars.separator(x1, end(k), x2);
    }
  };

  qint32 previousX = 0;
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    const QVariant day = query.value(dayColumn);
    if (!database::IsValidDate(day)) continue;
    const automation::OleDate dayValue = query.number(dayColumn);
    const qint32 x = barX(from, dayValue, query.number(timeColumn), placement);
    Bar next;
    if (pending && x >= previousX && x - previousX < merge) {
      next = std::move(*pending);
    } else if (pending) {
      drawBar(*pending);
    }
    next.x = x;
    const double basal = query.number(basalColumn);
    const double bolus = query.number(bolusColumn);
    next.basal = float(std::min<double>(next.basal + basal, style.cap));
    next.bolus = float(std::min<double>(next.bolus + bolus, style.cap));
    next.rapid = rapidColumn >= 0 && automation::cBool(query.value(rapidColumn)).valueOr(false);
    next.id = idColumn >= 0 ? qint32(automation::cLng(query.value(idColumn)).valueOr(0)) : 0;
    next.entries.push_back({next.id, basal, bolus});
    next.day = std::floor(dayValue);
    pending = std::move(next);
    previousX = x;
  }
  if (pending) drawBar(*pending);
  bars.finish();
}

void drawIntakeBars(SeriesQuery& query, BarSurface& bars, canvas::OleColor color, bool separators,
                    automation::OleDate from, BarPlacement placement) {
  const int dayColumn = query.column(QStringLiteral("vdate"));
  const int timeColumn = query.column(QStringLiteral("vtime"));
  const int valueColumn = query.column(QStringLiteral("value"));
  const int idColumn = query.column(QStringLiteral("ID"));
  for (jet::Recordset& rows = query.rows(); !rows.isEOF(); rows.MoveNext()) {
    if (!database::IsValidDate(query.value(dayColumn))) continue;
    const double units = query.number(valueColumn);
    const double x = barX(from, query.number(dayColumn), query.number(timeColumn), placement);
    bars.startRow(idColumn >= 0 ? qint32(automation::cLng(query.value(idColumn)).valueOr(0)) : 0,
                  std::floor(query.number(dayColumn)));
    bars.fill(x, 0, x + kIntakeBarWidth, kUnitHeight * units, color, kSeriesMeal);
    if (!separators) continue;
    for (int k = 1, n = separatorCount(units); k <= n; ++k)
      bars.separator(x, kUnitHeight * k, x + kIntakeBarWidth);
  }
  bars.finish();
}

}  // namespace zevaro::charts
