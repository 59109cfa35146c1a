#include "database/protocol.h"

#include <cmath>

#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/reader_fields.h"
#include "database/reader_session.h"
#include "database/sql_protocol.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

namespace zevaro::database {

namespace {

using automation::oleFormat;

QString text(int number) {
  return common::loadres(number).value_or(QString());
}

QString cellText(const QVariant& cell) {
  return cellPresent(cell) ? automation::cStr(cell).valueOr(QString()) : QString();
}

// The glucose line: the reading in the caller's unit and the name of its mark.
QString glucoseEntry(QString reading, int16_t unit) {
  QString suffix;
  const struct {
    QChar letter;
    int name;
  } marks[] = {{'P', 861}, {'K', 866}, {'F', 860}};
  for (const auto& mark : marks) {
    if (reading.startsWith(mark.letter)) {
      reading.remove(0, 1);
      suffix = " (" + text(mark.name) + ")";
    }
  }
  const QVariant mgdl =
      automation::cInt(reading).ok() ? QVariant(automation::cInt(reading).value()) : QVariant();
  return text(1007) + '\r' + common::cvUnit(mgdl, unit, true, -1) + suffix;
}

// The entry text of one protocol line by its kind.
QString entryText(int16_t kind, const QVariant& value, const QVariant& description, int16_t unit) {
  QString entry;
  switch (kind) {
    case 0:
      entry = glucoseEntry(cellText(value), unit);
      break;
    case 1: {
      entry = text(1041) + '\r' + cellText(value);
      // A pulse of 0 or -1 means none was taken.
      common::replace(entry, "P:0", "");
      common::replace(entry, "P:-1", "");
      break;
    }
    case 2:
      entry = text(1030) + '\r' + oleFormat(value, "0.0 ") + text(380);
      break;
    case 3:
      entry = text(1031) + '\r' + oleFormat(value, "0.0 ") + text(382);
      break;
    case 4:
      entry = text(1032) + '\r' + oleFormat(value, "0") + " min";
      break;
    case 5:
      entry = text(1042) + '\r' + oleFormat(value, "0.0");
      break;
    case 10:
      entry = text(579) + '\r';
      break;
    default:
      break;
  }
  if (kind == 10) return entry + " " + text(151) + cellText(value);
  return entry + " " + cellText(description);
}

ProtocolRow daySeparator(const QVariant& day, const QString& shortDate) {
  ProtocolRow separator;
  separator.iKind = -1;
  separator.sDate = shortDate;
  if (cellPresent(day)) separator.sEntry = oleFormat(day, "dddd") + "," + shortDate;
  return separator;
}

ProtocolRow entryRow(const ReaderQuery& query, const QString& shortDate, int16_t unit) {
  ProtocolRow row;
  row.sDate = shortDate;
  row.sTime = oleFormat(query.field("vtime"), "Short Time");
  readInto(row.iKind, query.field("iType"));
  readInto(row.id, query.field("id"));
  const QVariant value = query.field("ivalue");
  row.sEntry = entryText(row.iKind, value, query.field("sDesc"), unit);
  readInto(row.event, query.field("event"));
  readInto(row.comment, query.field("comment"));
  if (const auto number = cellNumber(value)) storeSingle(row.value, *number);
  int16_t method = -1;
  row.bManual = readInto(method, query.field("method")) && method == 0;
  return row;
}

}  // namespace

int32_t db_GetProtocol(const QString& DatabaseName, int16_t unit, OleDate DateFrom, OleDate DateUntil,
                       OleDate TimeFrom, OleDate TimeUntil, std::vector<ProtocolRow>& rows,
                       const QString& Days, int32_t kindMask, int32_t /*secondMask*/) {
  ReaderSession session(DatabaseName, true);
  if (!session.isOpen()) return 0;
  ReaderQuery query = session.open(
      SQL_ChronoProtocol(DateFrom, DateUntil, TimeFrom, TimeUntil, Days, kindMask), RecordsetType::Dynaset);
  const auto count = query.countRows();
  if (!count || *count <= 0 || !query.moveFirst()) return 0;

  // A period of several days gets a heading line before each day.
  const bool severalDays = std::floor(DateUntil) != std::floor(DateFrom);
  std::vector<ProtocolRow> lines;
  lines.reserve(static_cast<std::size_t>(*count) * (severalDays ? 2 : 1) + 2);
  for (; !query.atEnd(); query.moveNext()) {
    const QVariant day = query.field("vdate");
    const QString shortDate = oleFormat(day, "Short Date");
    if (severalDays && (lines.empty() || lines.back().sDate != shortDate))
      lines.push_back(daySeparator(day, shortDate));
    lines.push_back(entryRow(query, shortDate, unit));
  }
  // The closing lines: an empty heading (several days only) and an empty entry.
  if (severalDays) lines.push_back(daySeparator(QVariant(), QString()));
  ProtocolRow closing;
  closing.bManual = true;
  lines.push_back(closing);

  rows = std::move(lines);
  return static_cast<int32_t>(rows.size());
}

}  // namespace zevaro::database
