// The blood-pressure chart's glucose statistics and its lookup of the entry
// under a chart position.
#include "charts/bpchart/pressure_chart.h"
#include "charts/framework/hit_test.h"
#include "database/connection.h"
#include "database/sql_statistics.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::charts {

namespace {
constexpr automation::OleDate kEndOfDay = 0.999988425925926;  // 23:59:59
}

void PressureChart::GetStats() {
  // The chart holds no glucose limits: the hypo, hyper and target counts keep
  // their values. The standard deviation covers whole days of every weekday.
  const automation::Conversion<std::int16_t> patient = automation::cInt(PatientID_);
  if (!patient) return;
  using namespace database;
  if (db_init(objDBEngine(), objDatabase(), DatabaseName_, true) == 0) {
    db_OpenRecordset(objDatabase(), objRecordset(),
                     SQL_GlucoseStats(patient.value(), datefrom_, DateUntil_, 0, kEndOfDay, QString(),
                                      QStringLiteral("0"), QString()),
                     2);
    RecordsetSlot& rows = objRecordset();
    if (!automation::errorState().failed() && rows && !rows->isEOF()) {
      const QVariant deviation = rows->Fields(QStringLiteral("iSD"));
      if (!automation::errorState().failed()) setsd(deviation);
    }
  }
  db_cleanup(objDBEngine(), objDatabase(), objRecordset());
  automation::errorState().clear();
}

bool PressureChart::findDataPoint(qint16 kind, automation::OleDate when, double y) {
  const HitTestScope scope{DatabaseName_, TimeFrom_, TimeUntil_, Days_, kSumLookups};
  return FindDataPoint(kind, when, qint32(automation::roundHalfEven(y)), point_, scope);
}

}  // namespace zevaro::charts
