// The glucose diary grid: readings by day and time slot, on any printing
// object a caller passes, and the report page of types 8 and 9.
#include "report/table_pages/glucose_diary_grid.h"

#include <QLocale>
#include <QPointer>
#include <cmath>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/registry_access.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/patient_settings.h"
#include "database/sql_criteria.h"
#include "database/sql_literals.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/jet/jet_errors.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/page_builders.h"
#include "report/report_control.h"
#include "report/table_pages/list_pages.h"
#include "report/table_pages/record_sections.h"

namespace zevaro::report::diary_grid {

namespace {

using automation::OleDate;

constexpr quint32 kWhite = 0xFFFFFF;
constexpr quint32 kGrey = 0xC0C0C0;  // RGB(192, 192, 192)
constexpr int kSecondsPerDay = 86400;

QString text(int number) {
  return common::loadres(number).value_or(QString());
}

// A registry switch of the grid: a number, non-zero for True; a value that is
// missing, empty or no number keeps the default.
bool gridSwitch(const QString& name, bool fallback) {
  QVariant value = fallback ? QStringLiteral("-1") : QStringLiteral("0");
  common::RegReadValue(
      common::HKEY_CURRENT_USER,
      common::library().sRegRoot + QStringLiteral("\\Profiles\\Default\\User Configuration\\BGDiary"), name,
      value);
  const auto flag = automation::cBool(value);
  automation::errorState().clear();
  return flag ? flag.value() : fallback;
}

int secondsOf(OleDate time) {
  const double fraction = time - std::floor(time);
  return int(automation::roundHalfEven(fraction * kSecondsPerDay)) % kSecondsPerDay;
}

bool runsPastMidnight(const database::TimeSlot& slot) {
  return secondsOf(slot.From) > secondsOf(slot.Until);
}

// The morning part (00:00:00 to the end) of a window that runs past midnight.
bool morningPartHolds(const database::TimeSlot& slot, int secondsOfDay) {
  return runsPastMidnight(slot) && secondsOfDay <= secondsOf(slot.Until);
}

void store(GridDay& day, PeriodFigures& period, int slot, qint16 value, bool outsideWindow) {
  std::vector<qint16>& values = day.readings[size_t(slot)];
  // Listed up to the room of a day; every reading counts in the period.
  if (values.size() < size_t(kValuesPerSlot)) values.push_back(outsideWindow ? qint16(-value) : value);
  period.slotCount[size_t(slot)] += 1;
  period.slotSum[size_t(slot)] += value;
}

// ---- The printing object the caller passed, reached by member name ----

class Target {
 public:
  explicit Target(QObject* object) : object_(object) {}
  bool alive() const { return !object_.isNull(); }

  void call(const char* name, const QVariantList& arguments = {}) {
    if (alive()) automation::callByName(object_, QString::fromLatin1(name), arguments);
  }
  void set(const char* name, const QVariant& value) {
    if (alive()) automation::setByName(object_, QString::fromLatin1(name), value);
  }
  QVariant get(const char* name, const QVariantList& arguments = {}) {
    if (!alive()) return {};
    return automation::getByName(object_, QString::fromLatin1(name), arguments).value();
  }
  void setCell(int setting, const QVariantList& where, const QVariant& value) {
    if (alive())
      automation::setByName(object_, QStringLiteral("TableCell"), value, QVariantList{setting} + where);
  }
  QString cell(int setting, int row, int column) {
    return get("TableCell", {setting, row, column}).toString();
  }
  void setFont(const char* member, const QVariant& value) {
    const auto font = get("Font").value<QObject*>();
    if (font) automation::setByName(font, QString::fromLatin1(member), value);
  }
  // The object's cell and row separators; the control's usual pair when it
  // does not say.
  QString separators() {
    const QString own = get("TableSep").toString();
    return own.isEmpty() ? QStringLiteral("|;") : own;
  }

 private:
  QPointer<QObject> object_;
};

// A stored text as the text of one table cell on one line: separators become
// ",", line breaks blanks.
QString oneLineCell(const QString& stored, const QString& separators) {
  QString out = record_sections::cellText(stored, separators);
  out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
  out.replace(QLatin1Char('\r'), QLatin1Char(' '));
  out.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return out;
}

// ---- Reading the period ----

struct GridData {
  std::vector<GridDay> days;
  PeriodFigures period;
  bool cancelled = false;
};

// The limits the values are coloured by.
struct GridLimits {
  int hypo = 0;
  int hyper = 0;
};

QString dayQuery(OleDate first, OleDate last, const QString& days) {
  return QStringLiteral(
             "SELECT vdate, Count(value) AS iNum, Avg(value) AS iAvg, StDev(value) AS ISD, Min(value) AS "
             "iMin, Max(value) AS iMax FROM glucose WHERE (vdate BETWEEN ") +
         database::SQL_FormatDate(first) + QStringLiteral(" AND ") + database::SQL_FormatDate(last) +
         QStringLiteral(") AND ") + QLatin1StringView(database::kStoredBloodType) + QStringLiteral("<4") +
         database::weekdayClause(days) + QStringLiteral(" GROUP BY vdate ORDER BY vdate");
}

template <typename T>
void readField(const database::RecordsetSlot& rows, const char* name, T& field) {
  const auto value = automation::cInt(rows->Fields(name));
  if (value) field = value.value();
}

void readReadings(const database::DatabaseSlot& database, const TimeSlots& windows, bool useEvents,
                  GridDay& day, PeriodFigures& period) {
  database::RecordsetSlot rows;
  database::db_OpenRecordset(database, rows,
                             QStringLiteral("SELECT * from glucose  WHERE vdate =") +
                                 database::SQL_FormatDate(day.date) + QStringLiteral(" and ") +
                                 QLatin1StringView(database::kStoredBloodType) + QStringLiteral("<4"),
                             2);
  if (!rows || !rows->isOpen() || automation::errorState().number() != 0) {
    automation::errorState().clear();
    return;
  }
  for (; list_pages::rowsLeft(rows); rows->MoveNext()) {
    const auto time = automation::cDate(rows->Fields("vtime"));
    const auto value = automation::cInt(rows->Fields("value"));
    const auto event = automation::cInt(rows->Fields("event"));
    if (!time || !value) continue;
    placeReading(windows, useEvents, secondsOf(time.value()), value.value(), event.valueOr(0), day, period);
  }
  rows->Close();
  automation::errorState().clear();
}

// Reads the days of the period with their readings. Lets pending window
// messages run after each day; a cancel ends the read.
GridData readPeriod(Report& report, const QString& file, const TimeSlots& windows, bool useEvents,
                    const DiaryGridArguments& arguments) {
  GridData data;
  const auto first = automation::cDate(arguments.datefrom);
  const auto last = automation::cDate(arguments.DateUntil);
  automation::errorState().clear();
  if (!first || !last) return data;
  database::EngineSlot engine;
  database::DatabaseSlot database;
  database::RecordsetSlot rows;
  database::db_init(engine, database, file, true, false);
  if (database)
    database::db_OpenRecordset(
        database, rows, dayQuery(std::floor(first.value()), std::floor(last.value()), arguments.Days), 2);
  if (automation::errorState().number() != 0) rows.reset();
  automation::errorState().clear();
  while (list_pages::rowsLeft(rows)) {
    GridDay day;
    const auto date = automation::cDate(rows->Fields("vdate"));
    if (date) day.date = std::floor(date.value());
    readField(rows, "iNum", day.count);
    readField(rows, "iAvg", day.average);
    readField(rows, "iMin", day.minimum);
    readField(rows, "iMax", day.maximum);
    readField(rows, "ISD", day.deviation);
    PeriodFigures& period = data.period;
    period.total += day.count;
    const double average = automation::cDbl(rows->Fields("iAvg")).valueOr(0.0);
    period.averageSum = qint32(automation::roundHalfEven(period.averageSum + average));
    period.maximum = std::max(period.maximum, day.maximum);
    period.minimum = std::min(period.minimum, day.minimum);
    period.days += 1;
    readReadings(database, windows, useEvents, day, period);
    data.days.push_back(std::move(day));
    automation::errorState().clear();
    Report::pumpEvents();
    if (report.CancelPreview()) {
      data.cancelled = true;
      break;
    }
    if (!rows->MoveNext()) break;
  }
  database::db_cleanup(engine, database, rows);
  automation::errorState().clear();
  return data;
}

// ---- Printing the table ----

QString glucoseValue(Report& report, double value) {
  return common::cvUnit(value, report.bgUnit(), false, common::kStoredUnit);
}

QString glucoseValueWithUnit(Report& report, double value) {
  return common::cvUnit(value, report.bgUnit(), true, common::kStoredUnit);
}

// The cell of a listed value: its magnitude, "*" when its event placed it
// outside the slot's window.
QString listedValue(Report& report, qint16 value) {
  if (value == 0) return QString();
  const QString shown = glucoseValue(report, std::abs(int(value)));
  return value < 0 ? shown + QLatin1Char('*') : shown;
}

QString slotWidth(const GridOptions& options, bool compact) {
  const double room = (compact ? 135.0 : 240.0) - 15.0 * options.statisticsColumns();
  const double columns = compact ? 4.0 : double(options.columns.size());
  if (columns <= 0) return QStringLiteral("0mm");
  QString width = automation::oleFormat(room / columns, QStringLiteral("0.0"));
  width.replace(QLatin1Char(','), QLatin1Char('.'));
  return width + QStringLiteral("mm");
}

struct TableText {
  QString format;
  QString header;
};

TableText tableText(const GridOptions& options, bool compact, const TimeSlots& windows,
                    const QString& separators) {
  TableText table{QStringLiteral("+20mm"), text(5182)};
  const auto addStatistics = [&](bool shown, const QString& heading) {
    if (!shown) return;
    table.format += QStringLiteral("|+^15mm");
    table.header += QLatin1Char('|') + heading;
  };
  addStatistics(options.showCount, text(2103));
  addStatistics(options.showDeviation, QStringLiteral("SD"));
  addStatistics(options.showAverage, text(2104));
  addStatistics(options.showMinimum, text(3121));
  addStatistics(options.showMaximum, text(3123));
  const QString width = slotWidth(options, compact);
  for (const int n : options.columns) {
    const database::TimeSlot& slot = windows[size_t(n)];
    table.format += QStringLiteral("|+^") + width;
    table.header += QLatin1Char('|') + oneLineCell(slot.Desc, separators);
    if (n >= kFirstUserSlot || !options.useEvents)
      table.header += QStringLiteral("\r\n(") +
                      automation::oleFormat(slot.From, QStringLiteral("Short Time")) + QLatin1Char('-') +
                      automation::oleFormat(slot.Until, QStringLiteral("Short Time")) + QLatin1Char(')');
  }
  return table;
}

QString dayStatistics(Report& report, const GridOptions& options, const GridDay& day) {
  QString cells;
  if (options.showCount) cells += QLatin1Char('|') + QString::number(day.count);
  if (options.showDeviation) cells += QLatin1Char('|') + QString::number(day.deviation);
  if (options.showAverage) cells += QLatin1Char('|') + glucoseValue(report, day.average);
  if (options.showMinimum) cells += QLatin1Char('|') + glucoseValue(report, day.minimum);
  if (options.showMaximum) cells += QLatin1Char('|') + glucoseValue(report, day.maximum);
  return cells;
}

QString closingRow(Report& report, const GridOptions& options, const PeriodFigures& period) {
  QString row = text(2101);
  const bool figures = period.total > 0;
  if (options.showCount) row += QLatin1Char('|') + QString::number(period.total);
  if (options.showDeviation) row += QLatin1Char('|');
  if (options.showAverage)
    row += QLatin1Char('|') +
           (figures ? glucoseValueWithUnit(report, double(period.averageSum) / period.days) : QString());
  if (options.showMinimum)
    row += QLatin1Char('|') + (figures ? glucoseValueWithUnit(report, period.minimum) : QString());
  if (options.showMaximum)
    row += QLatin1Char('|') + (figures ? glucoseValueWithUnit(report, period.maximum) : QString());
  for (const int n : options.columns) {
    row += QLatin1Char('|');
    const qint32 count = period.slotCount[size_t(n)];
    if (count >= 1)
      row +=
          glucoseValueWithUnit(report, automation::roundHalfEven(double(period.slotSum[size_t(n)]) / count));
  }
  return row;
}

// The mg/dl values behind the glucose cells of the printed rows: by table row
// (from 1) and column (from 1), 0 for a cell without a value. The limits
// compare with these, whatever unit the cells show.
using CellValues = std::vector<std::vector<double>>;

// The values of a row whose first cells are the date and the statistics
// columns (statistics: average, minimum and maximum where shown), followed by
// the slot values.
std::vector<double> rowValues(const GridOptions& options, const std::vector<double>& statistics,
                              const std::vector<double>& slotValues) {
  std::vector<double> row{0, 0};
  if (options.showCount) row.push_back(0);
  if (options.showDeviation) row.push_back(0);
  row.insert(row.end(), statistics.begin(), statistics.end());
  row.resize(size_t(2 + options.statisticsColumns()), 0);
  row.insert(row.end(), slotValues.begin(), slotValues.end());
  return row;
}

std::vector<double> dayStatisticValues(const GridOptions& options, const GridDay& day) {
  std::vector<double> values;
  if (options.showAverage) values.push_back(day.average);
  if (options.showMinimum) values.push_back(day.minimum);
  if (options.showMaximum) values.push_back(day.maximum);
  return values;
}

std::vector<double> closingValues(const GridOptions& options, const PeriodFigures& period,
                                  std::vector<double>& slotValues) {
  std::vector<double> values;
  const bool figures = period.total > 0;
  if (options.showAverage) values.push_back(figures ? double(period.averageSum) / period.days : 0);
  if (options.showMinimum) values.push_back(figures ? period.minimum : 0);
  if (options.showMaximum) values.push_back(figures ? period.maximum : 0);
  for (const int n : options.columns) {
    const qint32 count = period.slotCount[size_t(n)];
    slotValues.push_back(count >= 1 ? automation::roundHalfEven(double(period.slotSum[size_t(n)]) / count)
                                    : 0);
  }
  return values;
}

void colourValues(Report& report, Target& h, const CellValues& values, const GridLimits& limits,
                  int firstColumn, int columnCount) {
  const int rows = h.get("TableCell", {1}).toInt();
  const int hypo = limits.hypo;
  const int hyper = limits.hyper;
  const int tableColumns = h.get("TableCell", {2}).toInt();
  for (int row = 1; row <= rows; ++row) {
    for (int column = firstColumn; column < firstColumn + columnCount && column <= tableColumns; ++column) {
      h.setCell(25, {row, column}, false);
      h.setCell(24, {row, column}, 8);
      const std::vector<double>* cells = size_t(row) < values.size() ? &values[size_t(row)] : nullptr;
      // As the mg/dl cell shows it: a whole number, halves away from zero.
      const int v =
          cells && size_t(column) < cells->size() ? int(std::round(std::abs((*cells)[size_t(column)]))) : 0;
      if (v > 0 && v <= hypo) {
        h.setCell(21, {row, column}, report.colorBGHypo());
        h.setCell(25, {row, column}, true);
      }
      if (v >= hyper) {
        h.setCell(21, {row, column}, report.colorBGHyper());
        h.setCell(25, {row, column}, true);
      }
    }
  }
  automation::errorState().clear();
}

void printTable(Report& report, Target& h, bool compact, const GridOptions& options, const TimeSlots& windows,
                const GridData& data, const GridLimits& limits) {
  const TableText table = tableText(options, compact, windows, h.separators());
  h.call("StartTable");
  h.set("TableBorder", 7);
  h.setFont("size", 9);
  h.setFont("bold", false);
  bool append = false;
  CellValues values(1);
  // A day's further rows and its closing grey row stay on the page of its
  // first row, which names the day: a day never runs onto a page without
  // its date (row setting 0 of the printing surface).
  const auto keepWithDayRow = [&h] { h.setCell(0, {h.get("TableCell", {1}).toInt()}, true); };
  for (const GridDay& day : data.days) {
    QString first = automation::oleFormat(day.date, QStringLiteral("Short Date")) + QStringLiteral("\r\n") +
                    automation::oleFormat(day.date, QStringLiteral("dddd")) +
                    dayStatistics(report, options, day);
    std::vector<double> firstSlotValues;
    for (const int n : options.columns) {
      const std::vector<qint16>& listed = day.readings[size_t(n)];
      first += QLatin1Char('|') + (listed.empty() ? QString() : listedValue(report, listed.front()));
      firstSlotValues.push_back(listed.empty() ? 0 : listed.front());
    }
    h.call("AddTable", {table.format, table.header, first, kWhite, kWhite, append});
    values.push_back(rowValues(options, dayStatisticValues(options, day), firstSlotValues));
    append = true;
    h.set("TableBorder", 9);
    for (size_t position = 1; position < size_t(kValuesPerSlot); ++position) {
      QString row;
      bool any = false;
      std::vector<double> slotValues;
      row += QString(QLatin1Char('|')).repeated(options.statisticsColumns());
      for (const int n : options.columns) {
        const std::vector<qint16>& listed = day.readings[size_t(n)];
        row += QLatin1Char('|');
        slotValues.push_back(position < listed.size() ? listed[position] : 0);
        if (position < listed.size()) {
          row += listedValue(report, listed[position]);
          any = true;
        }
      }
      if (!any) continue;
      h.call("AddTable", {table.format, table.header, row, QVariant(), QVariant(), true});
      values.push_back(rowValues(options, {}, slotValues));
      keepWithDayRow();
    }
    h.call("AddTable", {table.format, table.header, QStringLiteral("|||||||"), kGrey, kGrey, true});
    values.emplace_back();
    keepWithDayRow();
    if (!h.alive()) return;
  }
  h.call("AddTable",
         {table.format, table.header, closingRow(report, options, data.period), kGrey, kWhite, true});
  std::vector<double> closingSlots;
  const std::vector<double> closingStatistics = closingValues(options, data.period, closingSlots);
  values.push_back(rowValues(options, closingStatistics, closingSlots));

  const int firstGlucose = 2 + (options.showCount ? 1 : 0) + (options.showDeviation ? 1 : 0);
  colourValues(report, h, values, limits, firstGlucose, compact ? 11 : 21);
  // Every cell at 8 points and not bold, then the closing row bold.
  const int rows = h.get("TableCell", {1}).toInt();
  const int columns = h.get("TableCell", {2}).toInt();
  if (columns > 0) {
    h.setCell(25, {0, 1, rows, columns}, false);
    h.setCell(24, {0, 1, rows, columns}, 8);
    if (rows > 0) {
      h.setCell(25, {rows, 1, rows, columns}, true);
      h.setCell(24, {rows, 1, rows, columns}, 8);
    }
  }
  h.call("EndTable");
  automation::errorState().clear();
}

// The patient's limits into the report; a limit it does not take stays. The
// host may answer the notice of the first with a hypo limit of its own (its
// write, or a report run it starts there for another patient): the host's
// last write counts, and the patient's is not written over it. Returns the
// limits the grid colours its values with: outside a run the patient's, which
// it took, whatever the host writes meanwhile; during a run the run's.
GridLimits takePatientLimits(Report& report, const QString& file) {
  database::PatientSettings settings;
  database::db_GetSettings(file, report.patientNumber(), settings);
  GridLimits taken{settings.BGHypo, settings.BGHyper};
  try {
    const quint64 hypoWrites = report.hypoWrites();
    report.setbgHyper(settings.BGHyper);
    if (report.hypoWrites() == hypoWrites) report.setbgHypo(QVariant::fromValue<qint16>(settings.BGHypo));
  } catch (const automation::AutomationError&) {
  }
  automation::errorState().clear();
  if (report.running()) return {automation::cInt(report.bgHypo()).valueOr(0), report.bgHyper()};
  return taken;
}

}  // namespace

int GridOptions::statisticsColumns() const {
  return int(showCount) + int(showAverage) + int(showMinimum) + int(showMaximum) + int(showDeviation);
}

GridOptions readGridOptions(bool compact) {
  GridOptions options;
  options.useEvents = gridSwitch(QStringLiteral("UseEvents"), false);
  options.showCount = gridSwitch(QStringLiteral("cShowNo"), false);
  options.showAverage = gridSwitch(QStringLiteral("cShowAvg"), false);
  options.showMinimum = gridSwitch(QStringLiteral("cShowMin"), false);
  options.showMaximum = gridSwitch(QStringLiteral("cShowMax"), false);
  options.showDeviation = gridSwitch(QStringLiteral("cShowSD"), false);
  if (compact) {
    options.columns = {9, 10, 11, 12};
    return options;
  }
  for (int n = 0; n < kSlots; ++n)
    if (gridSwitch(QStringLiteral("cShowTZ") + QString::number(n), true)) options.columns.push_back(n);
  return options;
}

bool windowHolds(const database::TimeSlot& slot, int secondsOfDay) {
  const int from = secondsOf(slot.From), until = secondsOf(slot.Until);
  if (from <= until) return from <= secondsOfDay && secondsOfDay <= until;
  return secondsOfDay >= from || secondsOfDay <= until;
}

void placeReading(const TimeSlots& windows, bool useEvents, int secondsOfDay, qint16 value, qint16 event,
                  GridDay& day, PeriodFigures& period) {
  if (!useEvents) {
    for (int k = 0; k < kSlots; ++k)
      if (windowHolds(windows[size_t(k)], secondsOfDay)) store(day, period, k, value, false);
    return;
  }
  const int eventSlot = common::TranslateEvent2TimeSlot(event);
  for (int k = 0; k < kFirstUserSlot; ++k) {
    const database::TimeSlot& slot = windows[size_t(k)];
    const bool holds = windowHolds(slot, secondsOfDay);
    if (eventSlot == k || (eventSlot == -1 && holds) || morningPartHolds(slot, secondsOfDay)) {
      store(day, period, k, value, eventSlot == k && !holds);
      break;
    }
  }
  for (int k = kFirstUserSlot; k < kSlots; ++k) {
    if (windowHolds(windows[size_t(k)], secondsOfDay)) {
      store(day, period, k, value, false);
      break;
    }
  }
}

QString createGrid(Report& report, bool compact, const DiaryGridArguments& arguments) {
  Target h(arguments.target.value<QObject*>());
  // Outside a report run the grid is a run of its own: an earlier cancel
  // does not stop it.
  if (!report.running()) report.setCancelPreview(false);
  // The grid reads one file to its end (a run's, or the one named now), and
  // only a file that opens: a grid without its readings would pass for a
  // period without any. A run has refused a file that does not open and sees
  // a later failure in the record of failed reads; a call of its own says it.
  const database::EntryFile file = report.patientFile();
  const database::HeldFile held(file);
  const quint64 readFailuresBefore = jet::readFailuresOf(file.path).count;
  {
    database::EngineSlot engine;
    database::DatabaseSlot database;
    database::RecordsetSlot none;
    const auto failure = openPatientFile(file.path, engine, database);
    database::db_cleanup(engine, database, none);
    if (failure) {
      if (!report.running()) report.setstatus(*failure);
      return {};
    }
  }
  std::vector<database::TimeSlot> found(kSlots);
  database::GetTimeZones(file.path, found, false, report.patientNumber());
  TimeSlots windows;
  std::copy(found.begin(), found.end(), windows.begin());
  const GridOptions options = readGridOptions(compact);
  // The note goes where the grid goes: onto the caller's printing object.
  if (options.useEvents) {
    if (const auto note = common::loadres(3900))
      h.set("Text", QLatin1Char('(') + *note + QStringLiteral(")\r\n\r\n"));
  }
  const GridLimits limits = takePatientLimits(report, file.path);
  if (!database::normalizeWeekdays(arguments.Days)) {
    common::ReportParams params;
    params.Days = arguments.Days;
    pages::checkSelection(report, params);
  }
  const GridData data = readPeriod(report, file.path, windows, options.useEvents, arguments);
  if (data.cancelled) {
    // Nothing of a cancelled grid is printed; a run sees the cancel and
    // discards its document, a call of its own clears it.
    if (!report.running()) report.setCancelPreview(false);
    return {};
  }
  const jet::ReadFailure failures = jet::readFailuresOf(file.path);
  if (failures.count - held.hostReadFailures() != readFailuresBefore) {
    // A grid of the readings before a damaged page would pass for the
    // period's: none is printed. A run fails on the same record; a call of
    // its own says it here.
    if (!report.running())
      report.setstatus(unreadableDataText(file.path, QString(), failures.tables, failures.description));
    return {};
  }
  printTable(report, h, compact, options, windows, data, limits);
  return {};
}

void print_rtf_report(Report& report, common::ReportParams& params) {
  printer::Printer& vsp = report.vsp();
  report.print_page_header(text(6114), params);
  vsp.setFontsize(10.0F);
  vsp.setCurrentY(QStringLiteral("40mm"));
  DiaryGridArguments arguments;
  arguments.target = QVariant::fromValue<QObject*>(&vsp);
  arguments.datefrom = params.datefrom;
  arguments.DateUntil = params.DateUntil;
  arguments.TimeFrom = params.TimeFrom;
  arguments.TimeUntil = params.TimeUntil;
  arguments.Days = params.Days;
  // The run's own grid, onto the run's surface: the work behind
  // CreateRTFReport, whose calls by the host are refused while a run prints.
  createGrid(report, report.ReportType() == 8, arguments);
}

namespace {

[[maybe_unused]] const bool registered = [] {
  registerDiaryGridPrinter(createGrid);
  registerPageBuilder(
      QStringLiteral("print_rtf_report"),
      [](Report& report, common::ReportParams& params, qint16&, bool) { print_rtf_report(report, params); });
  return true;
}();

}  // namespace

}  // namespace zevaro::report::diary_grid
