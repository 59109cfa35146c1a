#include "database/protocol.h"

#include <QHash>
#include <cmath>
#include <optional>

#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/reader_fields.h"
#include "database/reader_session.h"
#include "database/sql_protocol.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/ole_format.h"

namespace zevaro::database {

namespace {

using automation::oleFormat;

QString cellText(const QVariant& cell) {
  return cellPresent(cell) ? automation::cStr(cell).valueOr(QString()) : QString();
}

// Writes the lines of one protocol read. The language texts and the short
// date of the current day are looked up once and reused for every line.
class LineWriter {
 public:
  explicit LineWriter(int16_t unit) : unit_(unit) {}

  QString shortDate(const QVariant& day) {
    if (!cellPresent(day)) return oleFormat(day, "Short Date");
    const double value = day.toDouble();
    if (!lastDay_ || *lastDay_ != value) {
      lastDay_ = value;
      lastDayText_ = oleFormat(day, "Short Date");
    }
    return lastDayText_;
  }

  // "Short Time" of a time of day; the texts of the times met are kept.
  QString shortTime(const QVariant& time) {
    if (!cellPresent(time)) return oleFormat(time, "Short Time");
    const QTime clock = automation::oleToTime(time.toDouble());
    const int seconds = clock.msecsSinceStartOfDay() / 1000;
    auto it = times_.find(seconds);
    if (it == times_.end())
      it = times_.insert(seconds, automation::LocaleConventions::current().shortTime(clock));
    return *it;
  }

  ProtocolRow separator(const QVariant& day, const QString& date) const {
    ProtocolRow row;
    row.iKind = -1;
    row.sDate = date;
    if (cellPresent(day)) row.sEntry = oleFormat(day, "dddd") + "," + date;
    return row;
  }

  // Finds the columns of the protocol query once.
  void findColumns(const ReaderQuery& query) {
    vtime_ = query.column("vtime");
    iType_ = query.column("iType");
    id_ = query.column("id");
    ivalue_ = query.column("ivalue");
    sDesc_ = query.column("sDesc");
    event_ = query.column("event");
    comment_ = query.column("comment");
    method_ = query.column("method");
  }

  ProtocolRow entry(const ReaderQuery& query, const QString& date) {
    ProtocolRow row;
    row.sDate = date;
    row.sTime = shortTime(query.field(vtime_));
    readInto(row.iKind, query.field(iType_));
    readInto(row.id, query.field(id_));
    const QVariant value = query.field(ivalue_);
    row.sEntry = entryText(row.iKind, value, query.field(sDesc_));
    row.event = common::eventOf(query.field(event_));
    readInto(row.comment, query.field(comment_));
    if (const auto number = cellNumber(value)) storeSingle(row.value, *number);
    row.bManual = common::methodOf(query.field(method_)) == 0;
    return row;
  }

 private:
  const QString& text(int number) {
    auto it = texts_.find(number);
    if (it == texts_.end()) it = texts_.insert(number, common::loadres(number).value_or(QString()));
    return *it;
  }

  // A reading in the caller's unit with its unit text; the texts of the
  // readings met are kept.
  QString glucoseText(std::optional<int> mgdl) {
    if (!mgdl) return common::cvUnit(QVariant(), unit_, true, -1);
    auto it = readings_.find(*mgdl);
    if (it == readings_.end()) it = readings_.insert(*mgdl, common::cvUnit(QVariant(*mgdl), unit_, true, -1));
    return *it;
  }

  // A number with a format mask; the texts of the numbers met are kept.
  QString number(const QVariant& value, const char* mask) {
    if (!cellPresent(value)) return oleFormat(value, mask);
    const QString key = QLatin1String(mask) + '|' + value.toString();
    auto it = numbers_.find(key);
    if (it == numbers_.end()) it = numbers_.insert(key, oleFormat(value, mask));
    return *it;
  }

  // An amount of insulin, bread units or tablets as stored ("0,25").
  QString amount(const QVariant& value) {
    if (!cellPresent(value)) return oleFormat(value, "0.0");
    const auto stored = automation::cDbl(value);
    if (!stored) return oleFormat(value, "0.0");
    const QString key = "amount|" + value.toString();
    auto it = numbers_.find(key);
    if (it == numbers_.end()) it = numbers_.insert(key, common::amountText(stored.value()));
    return *it;
  }

  // The glucose line: the reading in the caller's unit and the name of its mark.
  QString glucoseEntry(QString reading) {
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
    const auto mgdl = automation::cInt(reading);
    return text(1007) + '\r' + glucoseText(mgdl.ok() ? std::optional<int>(mgdl.value()) : std::nullopt) +
           suffix;
  }

  // The entry text of one protocol line by its kind.
  QString entryText(int16_t kind, const QVariant& value, const QVariant& description) {
    QString entry;
    switch (kind) {
      case 0:
        entry = glucoseEntry(cellText(value));
        break;
      case 1:
        entry = text(1041) + '\r' + cellText(value);
        // A pulse of 0 or -1 means none was taken; a missing one leaves the
        // pressure without its pulse.
        common::replace(entry, "P:0", "");
        common::replace(entry, "P:-1", "");
        if (entry.endsWith(QLatin1String("  P:"))) entry.chop(2);
        break;
      case 2:
        entry = text(1030) + '\r' + amount(value) + ' ' + text(380);
        break;
      case 3:
        entry = text(1031) + '\r' + amount(value) + ' ' + text(382);
        break;
      case 4:
        entry = text(1032) + '\r' + number(value, "0") + " min";
        break;
      case 5:
        entry = text(1042) + '\r' + amount(value);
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

  int16_t unit_;
  int vtime_ = -1, iType_ = -1, id_ = -1, ivalue_ = -1, sDesc_ = -1, event_ = -1, comment_ = -1, method_ = -1;
  QHash<int, QString> texts_;
  QHash<int, QString> times_;
  QHash<int, QString> readings_;
  QHash<QString, QString> numbers_;
  std::optional<double> lastDay_;
  QString lastDayText_;
};

}  // namespace

int32_t db_GetProtocol(const QString& DatabaseName, int16_t unit, OleDate DateFrom, OleDate DateUntil,
                       OleDate TimeFrom, OleDate TimeUntil, std::vector<ProtocolRow>& rows,
                       const QString& Days, int32_t kindMask, int32_t /*secondMask*/) {
  constexpr int32_t kNotRead = -1;
  ReaderSession session(DatabaseName, true);
  if (!session.isOpen()) return kNotRead;
  const QString sql = SQL_ChronoProtocol(DateFrom, DateUntil, TimeFrom, TimeUntil, Days, kindMask);
  if (sql.isEmpty()) return 0;  // no kind asked for: nothing to read
  ReaderQuery query = session.open(sql, RecordsetType::Dynaset);
  if (!query.isOpen()) return kNotRead;
  // A query without rows has no first row; the rows are walked only once.
  if (!query.moveFirst() || query.atEnd()) return query.failed() || session.damage() != 0 ? kNotRead : 0;

  // A period of several days gets a heading line before each day.
  const bool severalDays = std::floor(DateUntil) != std::floor(DateFrom);
  std::vector<ProtocolRow> lines;
  LineWriter writer(unit);
  writer.findColumns(query);
  const int vdate = query.column("vdate");
  for (; !query.atEnd(); query.moveNext()) {
    const QVariant day = query.field(vdate);
    const QString shortDate = writer.shortDate(day);
    if (severalDays && (lines.empty() || lines.back().sDate != shortDate))
      lines.push_back(writer.separator(day, shortDate));
    lines.push_back(writer.entry(query, shortDate));
  }
  // A walk that ended at a damaged page lists nothing: a protocol that
  // silently lacks entries would be read as complete.
  if (query.failed() || session.damage() != 0) return kNotRead;
  // The closing lines: an empty heading (several days only) and an empty entry.
  if (severalDays) lines.push_back(writer.separator(QVariant(), QString()));
  ProtocolRow closing;
  closing.bManual = true;
  lines.push_back(closing);

  rows = std::move(lines);
  return static_cast<int32_t>(rows.size());
}

}  // namespace zevaro::database
