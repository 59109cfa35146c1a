#include "database/sql_literals.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>
#include <cmath>

#include "database/sql_criteria.h"
#include "database/sql_pieces.h"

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

std::optional<double> oleValueOfText(const QString& text) {
  const QString trimmed = text.trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  const QLocale locale;
  for (const auto format : {QLocale::ShortFormat, QLocale::LongFormat}) {
    if (const QDateTime dt = locale.toDateTime(trimmed, format); dt.isValid())
      return automation::toOleDateTime(dt);
    if (const QDate d = locale.toDate(trimmed, format); d.isValid()) return automation::toOleDate(d);
    if (const QTime t = locale.toTime(trimmed, format); t.isValid()) return automation::toOleTime(t);
  }
  // Dates and times written with one-digit fields, as users type them.
  const QString separator = locale.dateFormat(QLocale::ShortFormat).contains(u'/')   ? QStringLiteral("/")
                            : locale.dateFormat(QLocale::ShortFormat).contains(u'-') ? QStringLiteral("-")
                                                                                     : QStringLiteral(".");
  const QString dayFirst = u"d"_s + separator + u"M"_s + separator;
  const QString monthFirst = u"M"_s + separator + u"d"_s + separator;
  const QString order = locale.dateFormat(QLocale::ShortFormat).startsWith(u'M') ? monthFirst : dayFirst;
  for (const QString& years : {QStringLiteral("yyyy"), QStringLiteral("yy")}) {
    for (const QString& time : {QString(), QStringLiteral(" H:mm"), QStringLiteral(" H:mm:ss")}) {
      if (const QDateTime dt = QDateTime::fromString(trimmed, order + years + time); dt.isValid())
        return automation::toOleDateTime(dt);
    }
  }
  for (const QString& time : {QStringLiteral("H:mm"), QStringLiteral("H:mm:ss")}) {
    if (const QTime t = QTime::fromString(trimmed, time); t.isValid()) return automation::toOleTime(t);
  }
  if (const QDateTime iso = QDateTime::fromString(trimmed, Qt::ISODate); iso.isValid())
    return automation::toOleDateTime(iso);
  return std::nullopt;
}

}  // namespace

QString SQL_FormatDate(OleDate date) {
  if (!isOleDate(date)) return QString();
  const QDate day = oleToDate(date);
  if (!day.isValid()) return QString();
  return u'#' + QString::number(day.month()) + u'/' + QString::number(day.day()) + u'/' +
         QString::number(day.year()) + u'#';
}

QString SQL_FormatTime(OleDate time) {
  if (!isOleDate(time)) return QString();
  const QTime clock = oleToTime(time);
  return u'#' + twoDigits(clock.hour()) + u':' + twoDigits(clock.minute()) + u'#';
}

QString SQL_DateTimeCriteria(OleDate dateFrom, OleDate dateUntil, OleDate timeFrom, OleDate timeUntil,
                             const QString& dateColumn, const QString& timeColumn, const QString& days) {
  pieces::enter("SQL_DateTimeCriteria");
  QString text =
      u"([vdate] BETWEEN "_s + SQL_FormatDate(dateFrom) + u" AND "_s + SQL_FormatDate(dateUntil) + u") "_s;
  if (timeUntil != 0.0) {
    text += u" AND "_s;
    if (timeUntil >= timeFrom) {
      text += u"([vtime] BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND "_s + SQL_FormatTime(timeUntil) +
              u") "_s;
    } else {
      text += u"( ([vtime] BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND #23:59#) OR "_s +
              u"([vtime] BETWEEN #00:00# AND "_s + SQL_FormatTime(timeUntil) + u") ) "_s;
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
  pieces::enter("IsValidDate");
  if (!value.isValid() || value.isNull()) return false;
  std::optional<double> ole;
  switch (value.typeId()) {
    case QMetaType::QDate:
      if (value.toDate().isValid()) ole = automation::toOleDate(value.toDate());
      break;
    case QMetaType::QDateTime:
      if (value.toDateTime().isValid()) ole = automation::toOleDateTime(value.toDateTime());
      break;
    case QMetaType::QTime:
      if (value.toTime().isValid()) ole = automation::toOleTime(value.toTime());
      break;
    case QMetaType::QString:
      ole = oleValueOfText(value.toString());
      break;
    default: {
      bool ok = false;
      const double number = value.toDouble(&ok);
      if (ok) ole = number;
    }
  }
  return ole && isOleDate(*ole) && *ole != 0.0;
}

namespace pieces {

void enter(const char* name) {
  // The error location and trace line of the common services; tracing is off in
  // the control library, so nothing is written unless a host switches it on.
  (void)name;
}

QString period(OleDate dateFrom, OleDate dateUntil) {
  return u"(vdate BETWEEN "_s + SQL_FormatDate(dateFrom) + u" AND "_s + SQL_FormatDate(dateUntil) + u')';
}

QString timeWindow(OleDate timeFrom, OleDate timeUntil) {
  if (timeUntil >= timeFrom)
    return u"(vtime BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND "_s + SQL_FormatTime(timeUntil) + u") "_s;
  return u"( (vtime BETWEEN "_s + SQL_FormatTime(timeFrom) + u" AND #23:59#) OR "_s +
         u"(vtime BETWEEN #00:00# AND "_s + SQL_FormatTime(timeUntil) + u") ) "_s;
}

}  // namespace pieces

}  // namespace zevaro::database
