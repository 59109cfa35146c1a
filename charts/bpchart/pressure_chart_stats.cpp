// The blood-pressure chart's glucose statistics and its lookup of the entry
// under a chart position.
#include "charts/bpchart/pressure_chart.h"
#include "charts/framework/hit_test.h"
#include "database/connection.h"
#include "database/patient_settings.h"
#include "database/sql_statistics.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/canvas/int_range.h"

namespace zevaro::charts {

namespace {
constexpr automation::OleDate kEndOfDay = 0.999988425925926;  // 23:59:59
}

void PressureChart::GetStats() {
  automation::runOperation(this, automation::Work::figures, [&] {
    const auto held = holdInputs(inputs(), DatabaseName_);
    // The statistics cover whole days of every weekday and every reading, meter
    // and sensor alike. A read that fails leaves no figure of an earlier read:
    // the published figures are emptied first.
    const auto publishNone = [this] {
      setsd(QVariant());
      setnBGHypo(QVariant());
      setnBGHyper(QVariant());
      setnBGTarget(QVariant());
    };
    publishNone();
    const automation::Conversion<std::int16_t> patient = automation::cInt(PatientID_);
    if (!patient) return;
    beginReads(DatabaseName_);
    using namespace database;
    // The counts take the shared glucose limits (which the protocol's limits
    // write) while they are this file's; once another file filled them, the
    // chart reads its own file's, with the password it reads the readings with.
    PatientSettings ownSettings;
    const bool shared = sharedSettingsMayStandFor(DatabaseName_);
    if (!shared) db_GetSettings(DatabaseName_, patient.value(), ownSettings);
    const PatientSettings& settings = shared ? udtPatientSettings() : ownSettings;
    // One file holds one patient: the counts take every reading of the file,
    // whatever patient number its writer stored with it.
    const auto firstRow = [&](const QString& criteria, const QString& column) -> std::optional<QVariant> {
      db_OpenRecordset(
          objDatabase(), objRecordset(),
          SQL_GlucoseStats(0, datefrom_, DateUntil_, 0, kEndOfDay, criteria, QStringLiteral("0"), QString()),
          2);
      RecordsetSlot& rows = objRecordset();
      std::optional<QVariant> value;
      if (!automation::errorState().failed() && rows && !rows->isEOF()) {
        const QVariant field = rows->Fields(column);
        if (!automation::errorState().failed()) value = field;
      }
      automation::errorState().clear();
      return value;
    };
    if (db_init(objDBEngine(), objDatabase(), DatabaseName_, true) == 0) {
      // Without limits there is nothing to count against and the counts are
      // not published.
      const bool limits = settings.BGHypo > 0 && settings.BGHyper >= settings.BGHypo;
      const QString hypo = QString::number(settings.BGHypo);
      const QString hyper = QString::number(settings.BGHyper);
      const QString count = QStringLiteral("Values");
      if (limits) {
        setnBGHypo(firstRow(QStringLiteral("<") + hypo, count).value_or(QVariant()));
        setnBGHyper(firstRow(QStringLiteral(">") + hyper, count).value_or(QVariant()));
        setnBGTarget(firstRow(QStringLiteral("BETWEEN ") + hypo + QStringLiteral(" AND ") + hyper, count)
                         .value_or(QVariant()));
      }
      if (const auto deviation = firstRow(QString(), QStringLiteral("iSD"))) setsd(*deviation);
    } else {
      noteReadFailed();
    }
    db_cleanup(objDBEngine(), objDatabase(), objRecordset());
    automation::errorState().clear();
    // A file that could not be read (missing, a wrong password, damaged) has
    // no figures, and says so.
    if (readsFailed()) publishNone();
    sayStatisticsResult();
  });
}

DrawnFrame PressureChart::frameNow() const {
  return {datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Days_, qint16(ChartTypeBP_), 0};
}

HitTestScope PressureChart::hitTestScope() const {
  const DrawnFrame frame = drawnFrame(frameNow());
  return {drawnFile(DatabaseName_), frame.timeFrom, frame.timeUntil, frame.days, kSumLookups};
}

bool PressureChart::findDataPoint(qint16 kind, automation::OleDate when, double y) {
  return currentUnlessNotFound(
      this, FindDataPoint(kind, when, canvas::clampedInt(automation::roundHalfEven(y), INT_MIN, INT_MAX, 0),
                          point_, hitTestScope()));
}

bool PressureChart::findDrawnEntry(const DrawnMark& mark, qint16 kind, automation::OleDate when, double y) {
  return currentUnlessNotFound(
      this,
      FindDrawnEntry(mark, kind, when, canvas::clampedInt(automation::roundHalfEven(y), INT_MIN, INT_MAX, 0),
                     point_, hitTestScope()));
}

}  // namespace zevaro::charts
