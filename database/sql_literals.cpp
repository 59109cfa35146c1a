#include "database/sql_literals.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>
#include <cmath>

#include "common/trace_log.h"
#include "database/sql_builder_support.h"
#include "database/sql_criteria.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

namespace zevaro::database {

using namespace Qt::Literals::StringLiterals;

using automation::oleToDate;
using automation::oleToTime;

namespace {

// The range of dates an OLE date can hold (1 January 100 to 31 December 9999).
constexpr double kFirstOleDay = -657434.0;
constexpr double kLastOleDay = 2958466.0;

bool isOleDate(double value) {
  return std::isfinite(value) && value >= kFirstOleDay && value < kLastOleDay;
}

QString twoDigits(int value) {
  return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString SQL_FormatDate(OleDate date) {
  common::traceCurrentLocation();
  if (!isOleDate(date)) return QString();
  const QDate day = oleToDate(date);
  if (!day.isValid()) return QString();
  // The year in four digits, as the engine reads a literal's year: a year
  // before 1000 is written with leading zeros.
  return u'#' + QString::number(day.month()) + u'/' + QString::number(day.day()) + u'/' +
         QStringLiteral("%1").arg(day.year(), 4, 10, QLatin1Char('0')) + u'#';
}

QString SQL_FormatTime(OleDate time) {
  common::traceCurrentLocation();
  if (!isOleDate(time)) return QString();
  const QTime clock = oleToTime(time);
  QString text = u'#' + twoDigits(clock.hour()) + u':' + twoDigits(clock.minute());
  // A time with seconds keeps them: a window ending 23:59:59 must hold the
  // entries stored within that last minute.
  if (clock.second() != 0) text += u':' + twoDigits(clock.second());
  return text + u'#';
}

QString SQL_FormatWindowEnd(OleDate time) {
  if (!isOleDate(time)) return QString();
  const QTime clock = oleToTime(time);
  return u'#' + twoDigits(clock.hour()) + u':' + twoDigits(clock.minute()) + u":59#"_s;
}

QString SQL_DateTimeCriteria(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                             const QString& dateColumn, const QString& timeColumn, const QString& days) {
  fragments::enter("SQL_DateTimeCriteria");
  QString text =
      u"([vdate] BETWEEN "_s + SQL_FormatDate(dateFrom) + u" AND "_s + SQL_FormatDate(dateUntil) + u") "_s;
  if (timeUntil != 0.0) {
    text += u" AND "_s;
    if (timeUntil >= timeFrom) {
      text += u"([vtime] BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND "_s +
              SQL_FormatWindowEnd(timeUntil) + u") "_s;
    } else {
      text += u"( ([vtime] BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND #23:59:59#) OR "_s +
              u"([vtime] BETWEEN #00:00# AND "_s + SQL_FormatWindowEnd(timeUntil) + u") ) "_s;
    }
  }
  text.replace(u"[vdate]"_s, dateColumn);
  text.replace(u"[vtime]"_s, timeColumn);
  const auto list = normalizeWeekdays(days);
  if (!list || !list->isEmpty())
    text += u" AND (weekday(vdate) IN ("_s + list.value_or(QStringLiteral("0")) + u")) "_s;
  return text;
}

bool IsValidDate(const QVariant& value) {
  fragments::enter("IsValidDate");
  const auto date = automation::cDate(value);
  return date.ok() && isOleDate(date.value()) && date.value() != 0.0;
}

QString FormatDec(double number, const QString& format) {
  fragments::enter("FormatDec$");
  return automation::oleFormat(QVariant(number), format).replace(u',', u'.');
}

namespace fragments {

void enter(const char* name) {
  // Names are literals: each location text is made once (some of these
  // functions run for every row a chart reads).
  thread_local QHash<const char*, QString> locations;
  auto found = locations.constFind(name);
  if (found == locations.constEnd()) found = locations.insert(name, u"sql!"_s + QLatin1StringView(name));
  common::enterProcedure(*found);
}

QString period(OleDate dateFrom, OleDate dateUntil) {
  return u"(vdate BETWEEN "_s + SQL_FormatDate(dateFrom) + u" AND "_s + SQL_FormatDate(dateUntil) + u')';
}

QString timeWindow(OleDate timeFrom, OleDate timeUntil) {
  // Each interval keeps its last minute whole: entries stored at 23:59:30
  // belong to a window ending 23:59.
  if (timeUntil >= timeFrom)
    return u"(vtime BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND "_s + SQL_FormatWindowEnd(timeUntil) +
           u") "_s;
  return u"( (vtime BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND #23:59:59#) OR "_s +
         u"(vtime BETWEEN #00:00# AND "_s + SQL_FormatWindowEnd(timeUntil) + u") ) "_s;
}

}  // namespace fragments

}  // namespace zevaro::database
