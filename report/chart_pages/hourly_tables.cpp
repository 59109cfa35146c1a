// The tables with one column for each hour of the day: glucose figures and
// blood-pressure figures from the period statistics of each hour, and the
// insulin and bread units of each hour with their entry counts.
#include <array>
#include <cmath>
#include <optional>

#include "common/units.h"
#include "database/connection.h"
#include "database/pressure_measured.h"
#include "database/sql_statistics.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

namespace {

constexpr quint32 kHeaderShade = 0xE0E0E0;
constexpr quint32 kRowShade = 0xE4E4E4;

using HourStats = std::array<database::PeriodStats, 24>;

// The period statistics of each hour h:00:00 to h:59:59 of the entry's days;
// the entry's own time window is not used.
HourStats statsPerHour(Report& report, const ReportParams& params) {
  HourStats hours;
  for (int h = 0; h < 24; ++h) {
    const double start = h * 3600.0 / 86400.0;
    const double end = (h * 3600.0 + 3599.0) / 86400.0;
    database::db_GetStats(report.patientFile().path, 0, params.datefrom, params.DateUntil, start, end,
                          params.Criteria, params.Days, hours[h], QString(), report.patientSettings());
  }
  return hours;
}

QString hourText(int h) {
  return QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0'));
}

// The largest font size, from `size` down to 5 points in half points, at
// which every cell of the rows fits its column on one line.
std::optional<double> oneLineSize(printer::Printer& vsp, const QString& format,
                                  const QList<std::pair<QString, QVariant>>& rows, double size) {
  const QList<printer::TableColumn> columns =
      printer::parseColumnFormat(format, vsp.TableSep()).value_or(QList<printer::TableColumn>());
  const QChar separator = vsp.TableSep().at(0);
  const auto fits = [&] {
    for (const auto& row : rows) {
      const QStringList cells = row.first.split(separator);
      for (qsizetype c = 0; c < cells.size() && c < columns.size(); ++c)
        if (vsp.TextWidth(cells[c]) > columns[c].width - 2 * printer::kTableCellPaddingX - 2) return false;
    }
    return true;
  };
  for (; size >= 5; size -= 0.5) {
    setArial(vsp, size, false);
    if (fits()) return size;
  }
  return std::nullopt;
}

// Adds the header row in bold and the rows, each with its shade, appended.
// The body rows take the largest size up to `size` at which their cells stay
// on one line: a figure with its count ("0,8 (6x)") that wrapped in its narrow
// hour column would make the table tall enough to push the blocks below it
// onto a page of their own.
// When even the smallest size is too wide, a figure and its count are
// written without the blank between them ("14,0(91x)").
void printRows(printer::Printer& vsp, const QString& format, const QString& header,
               QList<std::pair<QString, QVariant>> rows, double size) {
  std::optional<double> bodySize = oneLineSize(vsp, format, rows, size);
  if (!bodySize) {
    for (auto& row : rows) row.first.replace(QStringLiteral(" ("), QStringLiteral("("));
    bodySize = oneLineSize(vsp, format, rows, size);
  }
  setArial(vsp, size, true);
  vsp.AddTable(format, header, QString(), kHeaderShade);
  setArial(vsp, bodySize.value_or(5), false);
  for (const auto& [line, shade] : rows) vsp.AddTable(format, QString(), line, QVariant(), shade, true);
}

}  // namespace

void print_hourly_stats(Report& report, const ReportParams& params) {
  const HourStats hours = statsPerHour(report, params);
  const uchar unit = report.bgUnit();
  const auto display = [&](double value) { return common::cvUnit(value, unit, false, common::kStoredUnit); };
  const auto withUnit = [&](const QVariant& value) {
    return common::cvUnit(value, unit, true, common::kStoredUnit);
  };
  QString header = text(161);
  QString format = QStringLiteral("+32mm");
  struct Row {
    QString line;
    QVariant shade;
    std::function<QString(const database::PeriodStats&)> cell;
  };
  const auto ifPositive = [](double value, const QString& shown) { return value > 0 ? shown : QString(); };
  QList<Row> rows = {
      {text(5876), {}, [&](const auto& s) { return ifPositive(s.nBG, QString::number(s.nBG)); }},
      {text(5875), kRowShade,
       [&](const auto& s) { return ifPositive(s.sBGPerDay, oneDecimal(s.sBGPerDay)); }},
      {text(5873, {withUnit(-1)}),
       {},
       [&](const auto& s) { return ifPositive(s.iBGAvg, display(s.iBGAvg)); }},
      {text(5874, {QStringLiteral("< ") + withUnit(report.bgHypo())}), kRowShade,
       [&](const auto& s) { return ifPositive(s.pBGHypo, QString::number(s.pBGHypo) + QLatin1Char('%')); }},
      {text(5874, {QStringLiteral("> ") + withUnit(report.bgHyper())}),
       {},
       [&](const auto& s) { return ifPositive(s.pBGHyper, QString::number(s.pBGHyper) + QLatin1Char('%')); }},
      {QStringLiteral("SD:"), kRowShade,
       [&](const auto& s) { return ifPositive(s.iBGSD, display(s.iBGSD)); }},
      {QStringLiteral("M (80):"),
       {},
       [&](const auto& s) { return ifPositive(s.iMValue80, QString::number(s.iMValue80)); }},
      {QStringLiteral("M (120):"), kRowShade,
       [&](const auto& s) { return ifPositive(s.iMValue120, QString::number(s.iMValue120)); }},
  };
  // Without a row of their own, rapid boluses are boluses: the bolus row
  // holds them, so that every unit the statistics count stands in a row.
  // Both figures are per calendar day, so they add; the single is shown from
  // its own decimal form, as every figure of the table.
  const bool rapidRow = report.ShowInsulinRapid();
  rows.append({text(5860), {}, [rapidRow](const auto& s) {
                 const float bolus = rapidRow ? s.sBolusPerDay : s.sBolusPerDay + s.sRapidPerDay;
                 return bolus > 0 ? oneDecimal(bolus) : QString();
               }});
  if (rapidRow)
    rows.append({text(5862), kRowShade,
                 [&](const auto& s) { return ifPositive(s.sRapidPerDay, oneDecimal(s.sRapidPerDay)); }});
  rows.append({text(5861), {}, [&](const auto& s) {
                 return ifPositive(s.sBasalPerDay, oneDecimal(s.sBasalPerDay));
               }});
  rows.append({text(5863), kRowShade,
               [&](const auto& s) { return ifPositive(s.sBUPerDay, oneDecimal(s.sBUPerDay)); }});
  for (int h = 0; h < 24; ++h) {
    header += QLatin1Char('|') + hourText(h);
    format += QStringLiteral("|^8.7mm");
    for (Row& row : rows) row.line += QLatin1Char('|') + row.cell(hours[h]);
  }
  printer::Printer& vsp = report.vsp();
  vsp.setPenWidth(1);
  vsp.setTableBorder(7);
  QList<std::pair<QString, QVariant>> lines;
  for (const Row& row : rows) lines.append({row.line, row.shade});
  printRows(vsp, format, header, lines, 7);
}

void print_bp_statistics(Report& report, const ReportParams& params) {
  const HourStats hours = statsPerHour(report, params);
  struct Row {
    int label;
    QVariant shade;
    std::function<QString(const database::PeriodStats&)> cell;
  };
  const Row rows[] = {
      // An hour without a measured systolic and diastolic mean has no mean
      // pressure: 0, as every figure of an hour without readings.
      {5864,
       {},
       [](const auto& s) { return plainNumber(database::meanPressure(s.iSysAvg, s.iDiaAvg).value_or(0)); }},
      {5865, kRowShade, [](const auto& s) { return QString::number(s.iSysMin); }},
      {5866, {}, [](const auto& s) { return QString::number(s.iSysAvg); }},
      {5867, kRowShade, [](const auto& s) { return QString::number(s.iSysMax); }},
      {5868, {}, [](const auto& s) { return QString::number(s.iDiaMin); }},
      {5869, kRowShade, [](const auto& s) { return QString::number(s.iDiaAvg); }},
      {5870, {}, [](const auto& s) { return QString::number(s.iDiaMax); }},
      // Readings a day of the days counted (those of the weekday list).
      {5871, kRowShade,
       [](const auto& s) { return oneDecimal(s.nDays > 0 ? double(s.nBP) / s.nDays : 0.0); }},
      {5872, {}, [](const auto& s) { return QString::number(s.nBP); }},
  };
  QString header = text(1014);
  QString format = QStringLiteral("+35mm");
  QList<std::pair<QString, QVariant>> lines;
  for (const Row& row : rows) lines.append({text(row.label), row.shade});
  for (int h = 0; h < 24; ++h) {
    header += QLatin1Char('|') + hourText(h);
    format += QStringLiteral("|^9mm");
    for (size_t i = 0; i < std::size(rows); ++i)
      lines[qsizetype(i)].first += QLatin1Char('|') + rows[i].cell(hours[h]);
  }
  printer::Printer& vsp = report.vsp();
  vsp.setPenWidth(1);
  vsp.setTableBorder(7);
  printRows(vsp, format, header, lines, 7);
}

namespace {

// The cells of one per-hour query: "2.5 (3x)" at the hour of the lines whose
// value is above 0. A query may give an hour more than one line (one of each
// table it reads): the hour's cell holds the doses of all of them, their sum
// and count added, an average taken over all of them.
std::array<QString, 24> hourCells(const database::DatabaseSlot& database, const QString& sql, bool average) {
  std::array<QString, 24> cells;
  if (!database) return cells;
  database::RecordsetSlot rows;
  database::db_OpenRecordset(database, rows, sql, 2);
  if (!rows || automation::errorState().number() != 0) {
    automation::errorState().clear();
    return cells;
  }
  std::array<double, 24> sums{};
  std::array<qint64, 24> counts{};
  while (!rows->isEOF()) {
    bool hourOk = false, valueOk = false;
    const int hour = rows->Fields("iHour").toInt(&hourOk);
    const double sum = rows->Fields("iSUMValue").toDouble(&valueOk);
    const qint64 count = rows->Fields("Values").toLongLong();
    if (hourOk && valueOk && hour >= 0 && hour < 24 && sum > 0 && count > 0) {
      sums[hour] += sum;
      counts[hour] += count;
    }
    if (!rows->MoveNext()) break;
  }
  rows->Close();
  automation::errorState().clear();
  for (int h = 0; h < 24; ++h) {
    if (counts[h] == 0) continue;
    const double value = average ? sums[h] / double(counts[h]) : sums[h];
    cells[h] = oneDecimal(value) + QStringLiteral(" (") + QString::number(counts[h]) + QStringLiteral("x)");
  }
  return cells;
}

}  // namespace

void print_24h_table(Report& report, const ReportParams& params) {
  const bool average = std::floor(params.DateUntil) - std::floor(params.datefrom) >= 1;
  const QString mode = text(average ? 5877 : 5878);
  database::EngineSlot engine;
  database::DatabaseSlot database;
  database::RecordsetSlot none;
  database::db_init(engine, database, report.patientFile().path, true, false);
  const auto insulin = [&](qint16 kind) {
    return hourCells(
        database,
        database::SQL_InsulinValuePerHour(0, kind, params.datefrom, params.DateUntil, params.TimeFrom,
                                          params.TimeUntil, params.Criteria, params.Days),
        average);
  };
  // Every dose of an hour stands in one of its cells: the pump table's
  // boluses in the bolus row and its basal rates in the basal row, whatever
  // the switch; without a row of their own, rapid boluses count in the bolus
  // row (each dose once, the cell's mean over all kinds).
  const bool rapidRow = report.ShowInsulinRapid();
  const auto bolus = insulin(rapidRow ? 13 : 11);
  const auto basal = insulin(12);
  const auto rapid = rapidRow ? insulin(3) : std::array<QString, 24>{};
  const auto meals =
      hourCells(database,
                database::SQL_BEValuePerHour(0, params.datefrom, params.DateUntil, params.TimeFrom,
                                             params.TimeUntil, params.Criteria, params.Days),
                average);
  database::db_cleanup(engine, database, none);
  automation::errorState().clear();

  QList<std::pair<QString, const std::array<QString, 24>*>> rows = {{text(5408) + mode, &bolus}};
  if (rapidRow) rows.append({text(5411) + mode, &rapid});
  rows.append({text(5410) + mode, &basal});
  rows.append({text(5409) + mode, &meals});

  printer::Printer& vsp = report.vsp();
  const auto table = [&](int firstHour, int lastHour, const QString& labelWidth, const QString& hourWidth,
                         double size) {
    QString format = labelWidth;
    QString header = text(161);
    QList<std::pair<QString, QVariant>> lines;
    for (const auto& row : rows) lines.append({row.first, QVariant()});
    for (int h = firstHour; h <= lastHour; ++h) {
      format += QLatin1Char('|') + hourWidth;
      header += QLatin1Char('|') + hourText(h);
      for (qsizetype i = 0; i < rows.size(); ++i) lines[i].first += QLatin1Char('|') + (*rows[i].second)[h];
    }
    vsp.setTableBorder(7);
    printRows(vsp, format, header, lines, size);
  };
  if (vsp.Orientation() == printer::kLandscape) {
    table(0, 23, QStringLiteral("+25mm"), QStringLiteral("^9.5mm"), 7);
  } else {
    table(0, 11, QStringLiteral("+35mm"), QStringLiteral("^10mm"), 8);
    vsp.setText(QStringLiteral("\r\n\r\n"));
    table(12, 23, QStringLiteral("+35mm"), QStringLiteral("^10mm"), 8);
  }
}

}  // namespace zevaro::report::pages
