#include "database/hourly_stats.h"

#include "common/trace_log.h"
#include "database/reader_session.h"
#include "database/sql_statistics.h"
#include "database/stat_figures.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

namespace hourly_stats {

HourlyStats compute(const std::vector<HourRow>& rows) {
  HourlyStats stats;
  double total = 0;
  for (const HourRow& row : rows)
    if (row.count) total += *row.count;
  storeNearest(stats.nTotal, total);

  for (const HourRow& row : rows) {
    if (!row.hour) continue;
    const double hourValue = nearestEven(*row.hour);
    if (hourValue < 0 || hourValue >= HourlyStats::kSlots) continue;
    const auto h = static_cast<std::size_t>(hourValue);
    if (row.count) storeNearest(stats.nHourCount[h], *row.count);
    // share = 100 / (total / count); an hour without readings or a total of 0 keeps 0.
    if (stats.nTotal != 0 && stats.nHourCount[h] != 0)
      storeNearest(stats.pHourShare[h], 100.0 / (static_cast<double>(stats.nTotal) / stats.nHourCount[h]));
    if (row.average) storeNearest(stats.iHourAvg[h], *row.average);
    if (row.max) storeNearest(stats.lHourMax[h], *row.max);
    if (row.min) storeNearest(stats.lHourMin[h], *row.min);
  }
  return stats;
}

namespace {

template <typename ReadField>
HourRow readHourRow(ReadField field) {
  return HourRow{cellNumber(field("iHour")), cellNumber(field("nValues")), cellNumber(field("iAVGvalue")),
                 cellNumber(field("MaxValue")), cellNumber(field("MinValue"))};
}

std::vector<HourRow> readHourRows(ReaderQuery& query) {
  std::vector<HourRow> rows;
  if (!query.isOpen() || !query.moveFirst()) return rows;
  for (; !query.atEnd(); query.moveNext())
    rows.push_back(readHourRow([&](const char* name) { return query.field(name); }));
  return rows;
}

}  // namespace

}  // namespace hourly_stats

int16_t db_GetBGStats(const QString& DatabaseName, int16_t /*PatientID*/, OleDate DateFrom, OleDate DateUntil,
                      OleDate TimeFrom, OleDate TimeUntil, const QString& Criteria, const QString& Days,
                      HourlyStats& Stats, const QString& BloodTypes) {
  common::enterProcedure("sql!db_GetBGStats");
  // No figures of an earlier call stay behind, also when this read fails.
  Stats = HourlyStats{};
  ReaderSession session(DatabaseName, true);
  // One file holds one patient: every reading of the file counts, whatever
  // patient number its writer stored with it, as in db_GetStats.
  ReaderQuery query = session.open(
      SQL_Glucose_HiLoAvgSD(0, DateFrom, DateUntil, TimeFrom, TimeUntil, Criteria, Days, BloodTypes));
  if (!query.isOpen()) return 0;
  HourlyStats read = hourly_stats::compute(hourly_stats::readHourRows(query));
  // Hours read up to a damaged page are not the period's figures: none are
  // given, and the session leaves the error in the error state.
  if (query.failed()) return 0;
  Stats = read;
  return 0;
}

int16_t db_GetStatsFromRS(HourlyStats& Stats, RecordsetSlot& Recordset) {
  common::enterProcedure("sql!db_GetStatsFromRS");
  Stats = HourlyStats{};
  automation::errorState().clear();
  if (!Recordset || !Recordset->isOpen() || !Recordset->MoveFirst()) return 0;
  std::vector<hourly_stats::HourRow> rows;
  for (; !Recordset->isEOF(); Recordset->MoveNext())
    rows.push_back(hourly_stats::readHourRow([&](const char* name) { return Recordset->Fields(name); }));
  if (const long failed = Recordset->failedStep()) {
    // No figures of the hours before a damaged page; the error stays said.
    Recordset.reset();
    automation::errorState().set(failed, automation::errorState().description());
    return 0;
  }
  automation::errorState().clear();
  Stats = hourly_stats::compute(rows);
  Recordset.reset();
  return 0;
}

}  // namespace zevaro::database
