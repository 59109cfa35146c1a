#include "charts/framework/hit_test.h"

#include <QTime>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/row_records.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/insulin_groups.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"
#include "database/sql_literals.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/int_range.h"

using namespace Qt::Literals::StringLiterals;

namespace zevaro::charts {

using automation::OleDate;

namespace {

// The units of an insulin part as the overlay bars draw it: the bolus part
// holds the bolus and rapid groups (the rapid outline reads as the bolus it
// frames), the basal part the basal group with the pump rates.
const std::string kBolusPartValue = std::string(database::insulin_sql::kBolusAndRapid) + " as [value]";
const std::string kBasalPartValue = std::string(database::insulin_sql::kBasal) + " as [value]";
// The meter readings (blood types 0 to 3), those stored without a type among them.
const std::string kMeterReadings = std::string("glucose WHERE ") + database::kStoredBloodType + "<4 AND ";

}  // namespace

const SeriesLookup kPartLookups[10] = {
    {kMeterReadings.c_str(), "value", "value", true},
    {"insulin WHERE ", kBolusPartValue.c_str(), database::insulin_sql::kBolusAndRapid, false},
    {"insulin WHERE ", kBasalPartValue.c_str(), database::insulin_sql::kBasal, false},
    {"insulin WHERE ", kBolusPartValue.c_str(), database::insulin_sql::kBolusAndRapid, false},
    {"intakes WHERE ", "value", "value", true},
    {"pressure WHERE ", "BPSys as [value]", "BPSys", true},
    {"pressure WHERE ", "BPDia as [value]", "BPDia", true},
    {"pressure WHERE ", "BPPulse as [value]", "BPPulse", true},
    {"activities WHERE ", "value", "value", true},
    {"medicaldata WHERE ", "value", "value", true},
};

const SeriesLookup kSumLookups[10] = {
    {"glucose WHERE ", "value", "value", true},
    {"insulin WHERE ", "cdbl(bolusie)+cdbl(basalie) as [value]", "cdbl(bolusie)+cdbl(basalie)", false},
    {"insulin WHERE ", "cdbl(bolusie)+cdbl(basalie) as [value]", "cdbl(bolusie)+cdbl(basalie)", false},
    {"insulin WHERE ", "cdbl(bolusie)+cdbl(basalie) as [value]", "cdbl(bolusie)+cdbl(basalie)", false},
    {"intakes WHERE ", "value", "value", true},
    {"pressure WHERE ", "BPSys as [value]", "BPSys", true},
    {"pressure WHERE ", "BPDia as [value]", "BPDia", true},
    {"pressure WHERE ", "BPPulse as [value]", "BPPulse", true},
    {"activities WHERE ", "value", "value", true},
    {"medicaldata WHERE ", "value", "value", true},
};

namespace {

const SeriesLookup* seriesLookup(qint16 series, const HitTestScope& scope) {
  if (series < 0 || series >= 10 || scope.lookups == nullptr) return nullptr;
  return &scope.lookups[series];
}

QString timeWindow(const HitTestScope& scope) {
  return database::fragments::timeWindow(scope.timeFrom, scope.timeUntil);
}

// Only the weekday numbers of the list enter the query; a list that is not
// one matches no weekday.
QString weekdayCondition(const QString& days) {
  const auto list = database::normalizeWeekdays(days);
  if (list && list->isEmpty()) return QString();
  return u"AND (weekday(vdate) IN ("_s + list.value_or(QStringLiteral("0")) + u"))"_s;
}

// Farther than any row from the pointer, yet sums of two stay within 64 bits.
constexpr qint64 kFarthestMinute = 1LL << 50;

// Whole minutes since day 0 of a moment cut to the minute.
qint64 minuteOf(OleDate moment) {
  // Moments beyond any date (damaged rows) lie far off the pointer.
  return canvas::clampedInt64(std::floor(moment * 1440.0 + 1e-6), -kFarthestMinute, kFarthestMinute,
                              kFarthestMinute);
}

// The row's day and time of day cut to the minute.
OleDate rowMoment(const QVariant& day, const QVariant& time) {
  const double wholeDay = std::floor(day.toDouble());
  const double timeOfDay = time.toDouble() - std::floor(time.toDouble());
  return wholeDay + timeOfDay;
}

template <typename Apply>
void readField(const jet::Recordset& rows, const QString& name, Apply apply) {
  const QVariant value = rows.Fields(name);
  if (value.isValid()) apply(value);
}

}  // namespace

QString hitTestSql(qint16 series, OleDate when, qint32 value, qint32 id, const HitTestScope& scope) {
  const SeriesLookup* query = seriesLookup(series, scope);
  if (query == nullptr) return QString();
  QString sql =
      u"SELECT *, "_s + QLatin1String(query->expression) + u" FROM "_s + QLatin1String(query->table);
  if (id > 0) return sql + u" ID="_s + QString::number(id);

  if (query->valueWindow) {
    sql += u"("_s + QLatin1String(query->column) + u" BETWEEN "_s + QString::number(qint64(value) - 10) +
           u" AND "_s + QString::number(qint64(value) + 10) + u") AND "_s;
  }
  if (when != 0) {
    const QString day = database::SQL_FormatDate(when);
    sql += u"(vdate BETWEEN "_s + day + u" AND "_s + day + u") AND "_s;
  }
  sql += timeWindow(scope);
  sql += weekdayCondition(scope.days);
  sql += u" ORDER BY vdate, vtime"_s;
  return sql;
}

namespace {

// What a lookup reads into the point; false when it found no entry.
bool readDataPoint(qint16 series, OleDate when, qint32 value, DataPoint& point, const HitTestScope& scope,
                   HitTestExtras* extras) {
  const QString sql = hitTestSql(series, when, value, point.id, scope);
  if (sql.isEmpty()) return false;

  using namespace database;
  // The database is open only for this lookup, whatever its outcome.
  struct CloseAtEnd {
    ~CloseAtEnd() { db_cleanup(objDBEngine(), objDatabase(), objRecordset()); }
  } closeAtEnd;
  auto& errors = automation::errorState();
  const PasswordOfFile password(scope.file);
  db_init(objDBEngine(), objDatabase(), scope.file.path, true);
  if (!objDatabase()) return false;
  db_OpenRecordset(objDatabase(), objRecordset(), sql, 2);
  if (errors.failed() || !objRecordset()) return false;
  jet::Recordset& rows = *objRecordset();
  if (!rows.MoveLast()) {
    errors.clear();
    return false;
  }
  const long count = rows.RecordCount();
  rows.MoveFirst();
  if (count <= 0) return false;

  // The distance sums are whole numbers of any size: a pointer far from every
  // row (no day given) must not overflow them.
  long picked = 0;
  if (point.id <= 0) {
    const qint64 pointer = minuteOf(when);
    qint64 best = std::numeric_limits<qint64>::max();
    for (long row = 0; row < count && !rows.isEOF(); ++row, rows.MoveNext()) {
      const qint64 minutes =
          std::llabs(minuteOf(rowMoment(rows.Fields(u"vdate"_s), rows.Fields(u"vtime"_s))) - pointer);
      const double rowValue = rows.Fields(u"value"_s).toDouble();
      const qint64 units =
          canvas::clampedInt64(automation::roundHalfEven(std::fabs(double(value) - rowValue)), 0,
                               kFarthestMinute, kFarthestMinute);
      const qint64 sum = minutes + units;
      if (sum < best) {
        best = sum;
        picked = row;
      }
    }
    rows.MoveFirst();
    for (long row = 0; row < picked; ++row) rows.MoveNext();
  }

  readField(rows, u"ID"_s, [&](const QVariant& v) { point.id = v.toInt(); });
  readField(rows, u"vdate"_s, [&](const QVariant& v) { point.date = v.toDouble(); });
  readField(rows, u"vtime"_s, [&](const QVariant& v) { point.time = v.toDouble(); });
  readField(rows, u"value"_s, [&](const QVariant& v) { point.value = v.toDouble(); });
  readField(rows, u"desc"_s, [&](const QVariant& v) { point.desc = v.isNull() ? QString() : v.toString(); });
  if (series == kSeriesBasal) {
    readField(rows, u"rapid"_s, [&](const QVariant& v) {
      if (!v.isNull() && v.toBool()) point.desc += u" [RAPID]"_s;
    });
  }
  readField(rows, u"comment"_s,
            [&](const QVariant& v) { point.comment = v.isNull() ? QString() : v.toString(); });
  readField(rows, u"event"_s, [&](const QVariant& v) { point.event = qint16(v.toInt()); });
  HitTestExtras read;
  readField(rows, u"method"_s, [&](const QVariant& v) { read.method = common::methodOf(v); });
  readField(rows, u"bloodtype"_s, [&](const QVariant& v) { read.bloodtype = qint16(v.toInt()); });
  errors.clear();
  point.locked = read.method != 0;
  point.file = scope.file;
  if (extras != nullptr) *extras = read;
  return true;
}

// A lookup that found nothing leaves no current entry: the entry shown
// before (perhaps of another file) is not the one at the pointer.
bool foundOrCleared(bool found, DataPoint& point) {
  if (!found) {
    DataPoint none;
    none.series = point.series;
    point = none;
  }
  return found;
}

}  // namespace

bool FindDataPoint(qint16 series, OleDate when, qint32 value, DataPoint& point, const HitTestScope& scope,
                   HitTestExtras* extras) {
  return foundOrCleared(readDataPoint(series, when, value, point, scope, extras), point);
}

bool FindDrawnEntry(const DrawnMark& mark, qint16 series, OleDate when, qint32 value, DataPoint& point,
                    const HitTestScope& scope, HitTestExtras* extras) {
  if (mark.id > 0) {
    point.id = mark.id;
    return FindDataPoint(series, 0, 0, point, scope, extras);
  }
  // A day's bar: the entries of its day, at the time of day of the pointer.
  point.id = 0;
  const OleDate moment = mark.day + (when - std::floor(when));
  return foundOrCleared(mark.day != 0 && readDataPoint(series, moment, value, point, scope, extras), point);
}

bool currentUnlessNotFound(QObject* chart, bool found) {
  if (!found && chart != nullptr) {
    automation::setByName(chart, QStringLiteral("CurrentID"), 0);
    automation::setByName(chart, QStringLiteral("CurrentDataType"), -1);
  }
  return found;
}

}  // namespace zevaro::charts
