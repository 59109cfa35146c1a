#include "database/duplicate_queries.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "database/sql_literals.h"
#include "database/writer_rules.h"

namespace zevaro::database {

namespace {

// "vtime BETWEEN #hh:mm:00# AND #hh:mm:59#": every stored time of the minute.
// Stored times are whole seconds, so the window holds exactly that minute.
QString minuteWindow(OleDate vtime) {
  QString minute = SQL_FormatTime(vtime);
  if (minute.size() < 2) return QStringLiteral("vtime = ") + minute;
  minute.truncate(6);  // "#hh:mm": the seconds of the time are the window's
  return QStringLiteral("vtime BETWEEN ") + minute + QStringLiteral(":00# AND ") + minute +
         QStringLiteral(":59#");
}

bool isNull(const QVariant& value) {
  return !value.isValid() || value.isNull();
}

// " AND column=N", or " AND column IS NULL" for a value the row does not have.
QString wholeCondition(const char* column, const QVariant& value) {
  QString text = QStringLiteral(" AND ") + QLatin1String(column);
  if (isNull(value)) return text + QStringLiteral(" IS NULL");
  return text + QLatin1Char('=') + QString::number(std::llround(value.toDouble()));
}

// " AND column IS NULL" for a value the row does not have, else the
// condition that the stored amount reads as the same amount at one decimal.
QString tenthCondition(const char* column, const QVariant& value, Storage storage) {
  if (isNull(value)) return QStringLiteral(" AND ") + QLatin1String(column) + QStringLiteral(" IS NULL");
  const double tenth = storage == Storage::Single ? roundToTenth(static_cast<float>(value.toDouble()))
                                                  : roundToTenth(value.toDouble());
  return sameTenth(QLatin1String(column), tenth, storage);
}

// A bound of a one-decimal range, given in hundredths (215 for 2.15): as
// written for a column of doubles, or as the single-precision number the
// decimal reads as, for a column of singles.
QString boundLiteral(long long hundredths, Storage storage) {
  const long long magnitude = hundredths < 0 ? -hundredths : hundredths;
  QString decimal = QStringLiteral("%1%2.%3")
                        .arg(hundredths < 0 ? QStringLiteral("-") : QString())
                        .arg(magnitude / 100)
                        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
  if (storage == Storage::Double) return decimal;
  const QByteArray text = decimal.toLatin1();
  float single = 0;
  std::from_chars(text.constData(), text.constData() + text.size(), single);
  char buffer[32];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(single));
  return error == std::errc() ? QString::fromLatin1(buffer, end - buffer) : decimal;
}

// The template test's text condition: added only when the text has more
// than blanks, then compared without trailing blanks on both sides.
QString templateTextCondition(const char* column, const QVariant& value) {
  QString text = comparedText(value.toString());
  if (text.trimmed().isEmpty()) return {};
  return textEquals(QLatin1String(column), text);
}

}  // namespace

QString sameTenth(const QString& column, double tenth, Storage storage) {
  // Amounts round to one decimal with halves away from zero, so the range of
  // a positive amount includes its lower end, that of a negative one its
  // upper end, and that of 0 neither.
  const long long tenths = std::llround(tenth * 10);
  const QString lower = boundLiteral(tenths * 10 - 5, storage);
  const QString upper = boundLiteral(tenths * 10 + 5, storage);
  const QString lowerOp = tenths > 0 ? QStringLiteral(" >= ") : QStringLiteral(" > ");
  const QString upperOp = tenths < 0 ? QStringLiteral(" <= ") : QStringLiteral(" < ");
  return QStringLiteral(" AND ") + column + lowerOp + lower + QStringLiteral(" AND ") + column + upperOp +
         upper;
}

QString textEquals(const QString& column, const QString& text) {
  // The column itself on the left, so that the engine compares as it does for
  // texts (without regard to case); the right side names the text as stored
  // by the writers (one trailing blank) and as stored without it.
  QString compared = comparedText(text);
  if (compared.isEmpty())
    return QStringLiteral(" AND (") + column + QStringLiteral(" IS NULL OR ") + column +
           QStringLiteral(" = '' OR ") + column + QStringLiteral(" = ' ')");
  return QStringLiteral(" AND (") + column + QStringLiteral(" = ") + textLiteral(compared) +
         QStringLiteral(" OR ") + column + QStringLiteral(" = ") + textLiteral(compared + QLatin1Char(' ')) +
         QLatin1Char(')');
}

QString entryQueryHead(const QString& table, int patid, OleDate vdate, OleDate vtime) {
  QString text = QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE ");
  if (patid > 0) text += QStringLiteral(" pat_id = ") + QString::number(patid) + QStringLiteral(" AND ");
  text += QStringLiteral(" vdate = ") + SQL_FormatDate(vdate) + QStringLiteral(" AND (") +
          minuteWindow(vtime) + QLatin1Char(')');
  return text;
}

QString glucoseEntryQuery(int patid, OleDate vdate, OleDate vtime, int value) {
  return entryQueryHead(QStringLiteral("glucose"), patid, vdate, vtime) + QStringLiteral(" AND (value = ") +
         QString::number(value) + QLatin1Char(')');
}

QString pressureEntryQuery(int patid, OleDate vdate, OleDate vtime, int bpdia, int bpsys, int event,
                           const QString& comment) {
  return entryQueryHead(QStringLiteral("pressure"), patid, vdate, vtime) + QStringLiteral(" AND BPDIA = ") +
         QString::number(bpdia) + QStringLiteral(" AND BPSYS = ") + QString::number(bpsys) +
         QStringLiteral(" AND event = ") + QString::number(event) +
         textEquals(QStringLiteral("comment"), comment);
}

QString insulinEntryQuery(int patid, OleDate vdate, OleDate vtime, double bolusie, double basalie,
                          const QString& desc) {
  QString text = entryQueryHead(QStringLiteral("insulin"), patid, vdate, vtime) +
                 sameTenth(QStringLiteral("bolusie"), roundToTenth(bolusie), Storage::Double) +
                 sameTenth(QStringLiteral("basalie"), roundToTenth(basalie), Storage::Double);
  if (!comparedText(desc).isEmpty()) text += textEquals(QStringLiteral("desc"), desc);
  return text;
}

QString medicalEntryQuery(int patid, OleDate vdate, OleDate vtime, float value, const QString& desc) {
  QString text = entryQueryHead(QStringLiteral("medicaldata"), patid, vdate, vtime) +
                 sameTenth(QStringLiteral("value"), roundToTenth(value), Storage::Single);
  if (!comparedText(desc).isEmpty()) text += textEquals(QStringLiteral("desc"), desc);
  return text;
}

QString activityEntryQuery(int patid, OleDate vdate, OleDate vtime, int value) {
  return entryQueryHead(QStringLiteral("activities"), patid, vdate, vtime) + QStringLiteral(" AND value = ") +
         QString::number(value);
}

QString intakeEntryQuery(int patid, OleDate vdate, OleDate vtime, double value) {
  return entryQueryHead(QStringLiteral("intakes"), patid, vdate, vtime) +
         sameTenth(QStringLiteral("value"), roundToTenth(value), Storage::Double);
}

QString eventEntryQuery(int patid, OleDate vdate, OleDate vtime, int event, const QString& comment) {
  return entryQueryHead(QStringLiteral("EventProt"), patid, vdate, vtime) + QStringLiteral(" AND (event = ") +
         QString::number(event) + QLatin1Char(')') + textEquals(QStringLiteral("comment"), comment);
}

QString templateDuplicateQuery(int kind, bool pump, OleDate day, const TemplateRowValues& row) {
  const char* table = "insulin";
  if (kind == 2 && pump) table = "insulinpump";
  if (kind == 3) table = "intakes";
  if (kind == 4) table = "activities";
  if (kind == 5) table = "medicaldata";
  QString text = QStringLiteral("SELECT count(vdate) as chnt FROM ") + QLatin1String(table) +
                 QStringLiteral(" WHERE vdate=") + SQL_FormatDate(day) + QStringLiteral(" AND (") +
                 minuteWindow(row.vtime.toDouble()) + QLatin1Char(')');
  switch (kind) {
    case 2:
      if (pump) {
        // The copy writes amount = bolusie, type 1, profile = event - 113.
        text += tenthCondition("amount", row.bolusie, Storage::Double) + QStringLiteral(" AND type=1") +
                templateTextCondition("desc", row.desc) + wholeCondition("event", row.event) +
                templateTextCondition("comment", row.comment);
        break;
      }
      text += tenthCondition("bolusie", row.bolusie, Storage::Double) +
              tenthCondition("basalie", row.basalie, Storage::Double) +
              templateTextCondition("desc", row.desc) + wholeCondition("event", row.event) +
              wholeCondition("method", row.method) + templateTextCondition("comment", row.comment);
      if (isNull(row.rapid))
        text += QStringLiteral(" AND rapid IS NULL");
      else
        text += row.rapid.toBool() ? QStringLiteral(" AND rapid<>0") : QStringLiteral(" AND rapid=0");
      break;
    case 3:
      // The meal copy writes no method: none is compared.
      text += tenthCondition("value", row.value, Storage::Double) + templateTextCondition("desc", row.desc) +
              wholeCondition("event", row.event) + templateTextCondition("comment", row.comment);
      break;
    case 4:
      text += wholeCondition("value", row.value) + templateTextCondition("desc", row.desc) +
              wholeCondition("event", row.event) + templateTextCondition("comment", row.comment);
      break;
    case 5:
      text += tenthCondition("value", row.value, Storage::Single) + templateTextCondition("desc", row.desc) +
              wholeCondition("event", row.event);
      if (!isNull(row.oadtype) && row.oadtype.toInt() > 0) text += wholeCondition("oadtype", row.oadtype);
      text += templateTextCondition("comment", row.comment);
      break;
    default:
      break;
  }
  return text;
}

}  // namespace zevaro::database
