/*
 * Finds the days of a month that hold diary entries of one kind, by turning kind and month into a
 * query and folding its rows into one bit per day. dayMarkerQuery only supplies the query text;
 * readMarkedDays runs it and walks the result. An empty text tells readMarkedDays that the month
 * is no real date, and it then returns before opening the database.
 */
#include "diary/day_markers.h"

#include "database/reader_fields.h"
#include "database/reader_session.h"
#include "database/sql_days.h"
#include "diary/calendar_dates.h"
#include "platform/automation/ole_date.h"

namespace zevaro::diary {

namespace {

constexpr automation::OleDate kStartOfDay = 0.0;
// As a fraction of a day this is 86399 / 86400, just under 1.0, which would already be midnight of
// the next day.
constexpr automation::OleDate kEndOfDay = (23 * 3600 + 59 * 60 + 59) / 86400.0;  // 23:59:59

}  // namespace

QString dayMarkerQuery(qint32 markDays, int year, int month) {
  using namespace database;
  const std::optional<QDate> first = dateFromNumbers(year, month, 1);
  if (!first) return QString();
  const automation::OleDate from = automation::toOleDate(*first);
  // The last day comes from stepping back from the next month, which handles month lengths and
  // leap years: February 2024 goes to 1 March and back to 29 February.
  const automation::OleDate until = automation::toOleDate(first->addMonths(1).addDays(-1));
  const QString noCondition;
  const QString everyDay = QStringLiteral("0");
  switch (markDays) {
    case markdoctor:
      return SQL_DaysWithDoctor(0, from, until, kStartOfDay, kEndOfDay, noCondition, everyDay);
    case markglucose:
      return SQL_DaysWithGlucose(0, from, until, kStartOfDay, kEndOfDay, noCondition, everyDay, QString());
    case markinsulin:
      return SQL_DaysWithInsulin(0, 0, from, until, kStartOfDay, kEndOfDay, noCondition, everyDay);
    case markIntakes:
      return SQL_DaysWithIntakes(0, from, until, kStartOfDay, kEndOfDay, noCondition, everyDay);
    case markPressure:
      return SQL_DaysWithPressure(0, from, until, kStartOfDay, kEndOfDay, noCondition, everyDay);
    case markmedicaldata:
      return SQL_DaysWithMedicaldata(0, from, until, kStartOfDay, kEndOfDay, noCondition, everyDay);
    case markActivities:
      return SQL_DaysWithActivities(0, from, until, kStartOfDay, kEndOfDay, noCondition, everyDay);
    // markall, markotherdata and numbers outside the enum also end here.
    default:
      return SQL_DaysWithData(0, from, until, kStartOfDay, kEndOfDay, noCondition, everyDay);
  }
}

MarkedDays readMarkedDays(const QString& databasePath, qint32 markDays, int year, int month) {
  MarkedDays marked;
  const QString sql = dayMarkerQuery(markDays, year, month);
  if (sql.isEmpty()) return marked;
  database::ReaderSession session(databasePath, true);
  if (!session.isOpen()) return marked;
  database::ReaderQuery days = session.open(sql, database::RecordsetType::Dynaset);
  if (!days.isOpen()) return marked;
  const int vdate = days.column(QStringLiteral("vdate"));
  if (vdate < 0) return marked;
  // An empty result makes moveFirst false, so the loop is skipped and no day is marked.
  for (bool row = days.moveFirst(); row && !days.atEnd(); row = days.moveNext()) {
    double day = 0.0;
    if (!database::readInto(day, days.field(vdate)) || day == 0.0) continue;  // the zero date marks nothing
    const QDate date = automation::oleToDate(day);
    // A valid date's day is 1 to 31, which fits the 33 bits. Several rows on one day set the same
    // bit again.
    if (date.isValid()) marked.set(static_cast<std::size_t>(date.day()));
  }
  return marked;
}

}  // namespace zevaro::diary
