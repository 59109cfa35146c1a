// Before a run: the patient's glucose limits into the report, and the report's
// settings into each hidden chart.
#include <QWidget>

#include "charts/framework/chart_control.h"
#include "charts/labchart/lab_chart.h"
#include "charts/nutrition/nutrition_analysis.h"
#include "common/library_state.h"
#include "database/patient_settings.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/printer/page_units.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"

namespace zevaro::report {

void Report::load_bg_limits() {
  database::PatientSettings settings;
  // During a run its patient of its file; otherwise the one named now.
  if (const auto patient = patientOfReport())
    database::db_GetSettings(patientFile().path, *patient, settings);
  // Each write marks its change and passes the value on to the glucose charts;
  // a host that destroys the report in its answer to a change ends the
  // operation under way (automation::hostCode). A value a write refuses
  // leaves the next write to go on.
  const auto step = [](auto&& write) {
    try {
      write();
    } catch (const automation::AutomationError&) {
    }
  };
  step([&] { setbgHyper(settings.BGHyper); });
  step([&] { setbgHypo(QVariant::fromValue<qint16>(settings.BGHypo)); });
  step([&] { setbgTargetmax(QVariant::fromValue<qint16>(settings.BGTargetMax)); });
  step([&] { setbgTargetmin(QVariant::fromValue<qint16>(settings.BGTargetMin)); });
  automation::errorState().clear();
}

Report::ChartSetup Report::currentChartSetup() {
  // Every member by name; a chart without the member does not take the value.
  const std::pair<const char*, QVariant> steps[] = {
      {"bgUnit", QVariant::fromValue<uchar>(bgUnit())},
      {"bgAutoScale", bgAutoScale()},
      {"bgscalemax", bgscalemax_},
      {"bpScaleMax", bpScaleMax_},
      {"colorBGHypo", colorBGHypo_},
      {"colorBGTarget", colorBGTarget_},
      {"colorBGHyper", colorBGHyper_},
      {"colorInsulin1", colorInsulin1_},
      {"colorInsulin2", colorInsulin2_},
      {"colorInsulinRapid", colorInsulinRapid_},
      {"colorIntakes", colorIntakes_},
      {"colorBPSys", colorBPSys_},
      {"colorBPDia", colorBPDia_},
      {"colorPulse", colorPulse_},
      {"colorCarbs", colorCarbs_},
      {"colorProtein", colorProtein_},
      {"colorFat", colorFat_},
      {"colorChol", colorChol_},
      {"colorLine", colorLine_},
      // The run's file: the charts read it with the run's password, which the
      // run holds; the library's password is handed on as it is when a chart
      // is made (a chart's password is the library's: see setup_chart).
      {"DatabaseName", patientFile().path},
      {"DBPW", QVariant()},
      {"bgHyper", bgHyper()},
      {"bgHypo", bgHypo()},
      {"bgTargetmin", bgTargetmin()},
      {"bgTargetmax", bgTargetmax()},
  };
  ChartSetup setup;
  for (const auto& [member, value] : steps) setup.values.append({QString::fromLatin1(member), value});
  // The nutrition analysis reads the settings of its own patient: the run's,
  // so that no other patient's maxima reach the page or the shared settings.
  setup.patient = patientOfReport();
  automation::errorState().clear();
  return setup;
}

// A hidden chart made during an entry takes the values the entry began with.
void Report::setup_chart(QObject* chart) {
  // The report's ShowInsulinRapid shows rapid boluses apart; with it off a
  // page counts them as boluses, and its charts draw them so.
  if (auto* drawn = qobject_cast<charts::ChartControl*>(chart)) drawn->setRapidInBolus(true);
  if (!chart || !chartSetup_) return;
  for (const auto& [member, value] : chartSetup_->values) {
    // A chart's password is the library's own: written with the value the
    // library holds now, which changes nothing; an earlier value written here
    // would undo what the host wrote since the entry began.
    if (member == QLatin1String("DBPW")) {
      automation::setByName(chart, member, common::library().sDBPassword);
      continue;
    }
    automation::setByName(chart, member, value);
  }
  if (chartSetup_->patient) automation::setByName(chart, QStringLiteral("patid"), *chartSetup_->patient);
  automation::errorState().clear();
}

QSet<const QObject*> Report::hiddenChartsThatFailed() const {
  QSet<const QObject*> failed;
  for (const QPointer<QWidget>& control : hidden_) {
    const QObject* chart = control.data();
    bool readFailed = false;
    if (const auto* drawn = qobject_cast<const charts::ChartControl*>(chart))
      readFailed = drawn->readFailed();
    else if (const auto* lab = qobject_cast<const charts::LabChart*>(chart))
      readFailed = lab->readFailed();
    else if (const auto* nutrition = qobject_cast<const charts::NutritionAnalysis*>(chart))
      readFailed = nutrition->readFailed();
    if (readFailed) failed.insert(chart);
  }
  return failed;
}

void Report::reset_for_entry() {
  // A page builder switches series and chart types on the hidden charts as
  // its page needs them, and leaves the surface's margins, font, pen, brush
  // and table settings as its last drawing set them; none of that may reach
  // the next entry's page.
  createHiddenControls();
  chartSetup_ = currentChartSetup();
  vsp_->setPageState(run_.entryPageState);
}

}  // namespace zevaro::report
