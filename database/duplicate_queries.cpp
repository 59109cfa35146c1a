#include "database/duplicate_queries.h"

#include <cmath>

#include "database/sql_literals.h"
#include "database/writer_rules.h"

namespace zevaro::database {

namespace {

// "vtime BETWEEN #hh:mm:00# AND #hh:mm:59#": every stored time of the minute.
// Stored times are whole seconds, so the window holds exactly that minute.
QString minuteWindow(OleDate vtime) {
  QString minute = SQL_FormatTime(vtime);
  if (minute.size() < 2) return QStringLiteral("vtime = ") + minute;
  minute.chop(1);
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

// " AND round(column,1)=4.0", or " AND column IS NULL".
QString tenthCondition(const char* column, const QVariant& value) {
  if (isNull(value)) return QStringLiteral(" AND ") + QLatin1String(column) + QStringLiteral(" IS NULL");
  return QStringLiteral(" AND round(") + QLatin1String(column) + QStringLiteral(",1)=") +
         tenthLiteral(value.toDouble());
}

// The template test's text condition: added only when the text has more
// than blanks, then compared without trailing blanks on both sides.
QString templateTextCondition(const char* column, const QVariant& value) {
  QString text = comparedText(value.toString());
  if (text.trimmed().isEmpty()) return {};
  return textEquals(QLatin1String(column), text);
}

}  // namespace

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
                 QStringLiteral(" AND round(bolusie,1) = ") + tenthLiteral(bolusie) +
                 QStringLiteral(" AND round(basalie,1) = ") + tenthLiteral(basalie);
  if (!comparedText(desc).isEmpty()) text += textEquals(QStringLiteral("desc"), desc);
  return text;
}

QString medicalEntryQuery(int patid, OleDate vdate, OleDate vtime, float value, const QString& desc) {
  QString text = entryQueryHead(QStringLiteral("medicaldata"), patid, vdate, vtime) +
                 QStringLiteral(" AND round(value,1) = ") + tenthLiteral(roundToTenth(value));
  if (!comparedText(desc).isEmpty()) text += textEquals(QStringLiteral("desc"), desc);
  return text;
}

QString activityEntryQuery(int patid, OleDate vdate, OleDate vtime, int value) {
  return entryQueryHead(QStringLiteral("activities"), patid, vdate, vtime) + QStringLiteral(" AND value = ") +
         QString::number(value);
}

QString intakeEntryQuery(int patid, OleDate vdate, OleDate vtime, double value) {
  return entryQueryHead(QStringLiteral("intakes"), patid, vdate, vtime) +
         QStringLiteral(" AND round(value,1) = ") + tenthLiteral(value);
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
        text += tenthCondition("amount", row.bolusie) + QStringLiteral(" AND type=1") +
                templateTextCondition("desc", row.desc) + wholeCondition("event", row.event) +
                templateTextCondition("comment", row.comment);
        break;
      }
      text += tenthCondition("bolusie", row.bolusie) + tenthCondition("basalie", row.basalie) +
              templateTextCondition("desc", row.desc) + wholeCondition("event", row.event) +
              wholeCondition("method", row.method) + templateTextCondition("comment", row.comment);
      if (isNull(row.rapid))
        text += QStringLiteral(" AND rapid IS NULL");
      else
        text += row.rapid.toBool() ? QStringLiteral(" AND rapid<>0") : QStringLiteral(" AND rapid=0");
      break;
    case 3:
      // The meal copy writes no method: none is compared.
      text += tenthCondition("value", row.value) + templateTextCondition("desc", row.desc) +
              wholeCondition("event", row.event) + templateTextCondition("comment", row.comment);
      break;
    case 4:
      text += wholeCondition("value", row.value) + templateTextCondition("desc", row.desc) +
              wholeCondition("event", row.event) + templateTextCondition("comment", row.comment);
      break;
    case 5:
      text += tenthCondition("value", row.value) + templateTextCondition("desc", row.desc) +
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
