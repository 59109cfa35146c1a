// The period's counts below, within and above the limits, with the average
// and the standard deviation of the readings that meet the value condition.
#include "charts/analysis/analysis_chart.h"
#include "charts/analysis/analysis_queries.h"
#include "database/connection.h"
#include "database/sql_statistics.h"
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
  database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true);
  // A query that cannot run (no database, a patient that is no number, a
  // refused condition) publishes no figures: its counts are 0 and its
  // average and deviation empty, never the figures of an earlier query.
  const auto figures = [&](const QString& condition) {
    const std::optional<qint16> who = patient();
    if (!who) return PeriodFigures{};
    return readFigures(database::SQL_GlucoseStats(*who, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                  condition, Days_, QString()));
  };
  setnBGHypo(figures(QStringLiteral("<") + QString::number(bgHypo_)).count);
  setnBGHyper(figures(QStringLiteral(">") + QString::number(bgHyper_)).count);
  setnBGTarget(figures(QStringLiteral("BETWEEN %1 AND %2").arg(bgHypo_).arg(bgHyper_)).count);
  const PeriodFigures all = figures(Criteria_);
  setsd(all.deviation);
  setBGAVG(all.average);
  setnBG(all.count);
  CleanUp();
}

}  // namespace zevaro::charts
