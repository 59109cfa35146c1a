// The period's counts below, within and above the limits, with the average
// and the standard deviation of the readings that meet the value condition.
#include "charts/analysis/analysis_chart.h"
#include "charts/analysis/analysis_queries.h"
#include "database/connection.h"
#include "database/sql_statistics.h"
#include "platform/automation/operation.h"
#include "platform/jet/recordset.h"

namespace zevaro::charts {

namespace {

// The figures of one statistics query: none when it did not run.
struct PeriodFigures {
  QVariant count = 0;
  QVariant average = jet::jetNull();
  QVariant deviation = jet::jetNull();
};

PeriodFigures readFigures(const QString& sql) {
  PeriodFigures figures;
  jet::Recordset* rows = analysis::openRows(sql);
  if (!rows || rows->isEOF()) return figures;
  const auto column = [&](const char* name) {
    const int index = rows->FieldIndex(QLatin1String(name));
    return index < 0 ? jet::jetNull() : rows->Value(index);
  };
  const QVariant count = column("Values");
  figures.count = count.isNull() ? QVariant(0) : count;
  figures.average = column("iAVGValue");
  figures.deviation = column("iSD");
  database::objRecordset().reset();
  return figures;
}

}  // namespace

void AnalyzingChart::GetStats() {
  automation::runOperation(this, automation::Work::figures, [&] {
    const auto held = holdInputs(inputs(), DatabaseName_);
    beginReads(DatabaseName_);
    if (database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true) != 0)
      noteReadFailed();
    // A query that cannot run (no database, a patient that is no number, a
    // refused condition) publishes no figures: its counts are 0 and its
    // average and deviation empty, never the figures of an earlier query.
    const auto figures = [&](const QString& condition) {
      const std::optional<qint16> who = patient();
      if (!who) return PeriodFigures{};
      return readFigures(database::SQL_GlucoseStats(*who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                    condition, Days_, QString()));
    };
    const PeriodFigures hypo = figures(QStringLiteral("<") + QString::number(bgHypo_));
    const PeriodFigures hyper = figures(QStringLiteral(">") + QString::number(bgHyper_));
    const PeriodFigures target = figures(QStringLiteral("BETWEEN %1 AND %2").arg(bgHypo_).arg(bgHyper_));
    const PeriodFigures all = figures(Criteria_);
    CleanUp();
    // A file that could not be read has no figures at all, not even a count of
    // 0 readings, and says so.
    const bool failed = readsFailed();
    const auto publish = [failed](const QVariant& figure) { return failed ? QVariant() : figure; };
    setnBGHypo(publish(hypo.count));
    setnBGHyper(publish(hyper.count));
    setnBGTarget(publish(target.count));
    setsd(publish(all.deviation));
    setBGAVG(publish(all.average));
    setnBG(publish(all.count));
    sayStatisticsResult();
  });
}

}  // namespace zevaro::charts
