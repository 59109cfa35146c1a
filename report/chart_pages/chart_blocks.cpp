// The hosted chart blocks: a hidden chart of the report set up for one kind of
// picture, its title above and the series legend below.

#include "common/library_state.h"
#include "common/registry_access.h"
#include "common/text_routines.h"
#include "database/patient_settings.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/printer/printer.h"
#include "report/chart_pages/chart_pages.h"
#include "report/report_control.h"

namespace zevaro::report::pages {

namespace {

using automation::setByName;

void set(QObject* chart, const char* name, const QVariant& value) {
  if (chart) setByName(chart, QString::fromLatin1(name), value);
}

// A registry switch of the user configuration: "-1" True, "0" False; a missing
// or empty value gives the default, any other text leaves the property alone.
std::optional<bool> registrySwitch(const QString& section, const QString& name, bool fallback) {
  QVariant value = fallback ? QStringLiteral("-1") : QStringLiteral("0");
  common::RegReadValue(
      registry::HKEY_CURRENT_USER,
      common::library().sRegRoot + QStringLiteral("\\Profiles\\Default\\User Configuration\\") + section,
      name, value);
  const QString text = value.toString().trimmed();
  if (text == QLatin1String("-1")) return true;
  if (text == QLatin1String("0")) return false;
  return std::nullopt;
}

// Prints the block title at (x, y) and returns its height plus 2 mm; 0 when
// the block prints no title. Without the language text the chart still moves
// down, as with a title.
double printTitle(Report& report, double x, double y, int number) {
  printer::Printer& vsp = report.vsp();
  setArial(vsp, 10, true);
  if (const auto title = common::loadres(number)) {
    vsp.setCurrentX(mmText(x));
    vsp.setCurrentY(mmText(y));
    vsp.setText(*title);
  }
  return titleHeightMm(vsp) + 2;
}

struct Layout {
  double top;
  double chartHeight;
};

// The first group takes the title room from the chart height always (2 mm
// also without a title); the second group only when the title was printed.
Layout firstGroup(Report& report, double x, double y, double h, bool noTitle, int title) {
  const double room = noTitle ? 2 : printTitle(report, x, y, title);
  return {noTitle ? y : y + room, h - room};
}

// The patient's target ranges of the report, drawn as the pressure chart's
// target bands.
void pressureTargets(Report& report, QObject* chart) {
  set(chart, "bpDiaTargetMax", report.bpDiaTargetUntil());
  set(chart, "bpDiaTargetMin", report.bpDiaTargetFrom());
  set(chart, "bpSysTargetMax", report.bpSysTargetUntil());
  set(chart, "bpSysTargetMin", report.bpSysTargetFrom());
}

void legendBelow(Report& report, bool legend, double x, double top, double h, qint16 mask,
                 int omissions = kLegendComplete) {
  if (legend) print_legend(report, x + 10, top + h + 5, mask, omissions);
}

// The legend of the insulin graph: bolus, basal, meals, and the rapid
// boluses where the chart drew them apart (the parameters may switch that).
qint16 insulinLegend(QObject* chart) {
  bool rapid = true;
  if (chart) {
    const auto shown = automation::getByName(chart, QStringLiteral("ShowInsulinRapid"));
    rapid = !shown.ok() || shown.value().toBool();
  }
  return common::SetBit(false, true, true, rapid, true, false, false, false, false);
}

}  // namespace

void print_graph(Report& report, const ReportParams& params, QObject* chart, std::optional<double> x,
                 std::optional<double> y, std::optional<double> w, std::optional<double> h, bool noGrid) {
  if (!chart) return;
  common::setup_control(chart, params);
  printer::Printer& vsp = report.vsp();
  const double left = x.value_or(vsp.currentX() / kTwipsPerMm);
  const double top = y.value_or(vsp.currentY() / kTwipsPerMm);
  // A chart's print may let the host's events run (the analysis chart's
  // hourly bars): a host that destroys the report or its charts there ends
  // the operation under way (the chart's print and the report's run).
  automation::callByName(chart, QStringLiteral("PrintGraph"),
                         {QVariant::fromValue<QObject*>(&vsp), left, top, w.value_or(180), h.value_or(80)},
                         {{QStringLiteral("NoGrid"), noGrid}});
  automation::errorState().clear();
}

void print_bg_stdday_chart(Report& report, double x, double& y, double w, double h,
                           const ReportParams& params, bool legend, bool noTitle, bool noGrid) {
  const Layout box = firstGroup(report, x, y, h, noTitle, 1106);
  y = box.top;
  QObject* chart = report.hiddenControl(QStringLiteral("bgDayChart"));
  common::setup_control(chart, params);
  set(chart, "graphtype", QVariant::fromValue<short>(0));
  set(chart, "ConnectBG", false);
  const struct {
    const char* value;
    bool fallback;
    const char* property;
  } switches[] = {
      {"Show24hMode", true, "Show24hMode"},
      {"ShowBGHypoLine", true, "ShowGlucoseHypoLine"},
      {"ShowBGHyperLine", true, "ShowGlucoseHyperLine"},
      {"ShowGlucoseMaxLine", false, "ShowGlucoseMaxLine"},
      {"ShowGlucoseCont", true, "ShowGlucoseCont"},
      {"ShowGlucoseMinLine", false, "ShowGlucoseMinLine"},
      {"ShowGlucoseAvgLine", true, "ShowGlucoseAVGLine"},
      {"ShowDots", true, "ShowDots"},
      {"ShowBars", false, "ShowBars"},
  };
  for (const auto& entry : switches) {
    const auto on =
        registrySwitch(QStringLiteral("StdDay"), QString::fromLatin1(entry.value), entry.fallback);
    if (on) set(chart, entry.property, *on);
  }
  common::ParameterToControl(report.ParameterBG(), chart);
  print_graph(report, params, chart, x, y, w, box.chartHeight, noGrid);
  legendBelow(report, legend, x, y, h, 1);
}

namespace {

void analysisBlock(Report& report, double x, double& y, double w, double h, const ReportParams& params,
                   bool noTitle, int title, short graphType) {
  const Layout box = firstGroup(report, x, y, h, noTitle, title);
  y = box.top;
  QObject* chart = report.hiddenControl(QStringLiteral("bgDayChart"));
  common::setup_control(chart, params);
  set(chart, "graphtype", QVariant::fromValue<short>(graphType));
  set(chart, "ConnectBG", false);
  common::ParameterToControl(report.ParameterBG(), chart);
  print_graph(report, params, chart, x, y, w, box.chartHeight, false);
}

// Title of the second group, printed after the chart is set up.
double secondGroupTitle(Report& report, double x, double& y, double h, bool noTitle, int title) {
  if (noTitle) return h;
  const double room = printTitle(report, x, y, title);
  y += room;
  return h - room;
}

}  // namespace

void print_bg_hypohyper_chart(Report& report, double x, double& y, double w, double h,
                              const ReportParams& params, bool noTitle) {
  analysisBlock(report, x, y, w, h, params, noTitle, 7104, 9);
}

void print_bg_histogram_chart(Report& report, double x, double& y, double w, double h,
                              const ReportParams& params, bool noTitle) {
  analysisBlock(report, x, y, w, h, params, noTitle, 411, 7);
}

void print_bp_stdday_chart(Report& report, double x, double& y, double w, double h,
                           const ReportParams& params, bool legend, bool noTitle) {
  const Layout box = firstGroup(report, x, y, h, noTitle, 3063);
  y = box.top;
  QObject* chart = report.hiddenControl(QStringLiteral("bpChart"));
  for (const char* name : {"ShowActivities", "ShowInsulin1", "ShowInsulin2", "ShowInsulinRapid",
                           "ShowIntakes", "ShowMedicalData"})
    set(chart, name, false);
  common::setup_control(chart, params);
  set(chart, "ChartTypeBP", QVariant::fromValue<short>(4));
  common::ParameterToControl(report.ParameterBP(), chart);
  pressureTargets(report, chart);
  print_graph(report, params, chart, x, y, w, box.chartHeight, false);
  // The standard day draws the systolic and diastolic readings only.
  legendBelow(report, legend, x, y, h, 128, kLegendWithoutPulse);
}

void print_ig_stdday_chart(Report& report, double x, double& y, double w, double h,
                           const ReportParams& params, bool legend, bool noTitle) {
  const Layout box = firstGroup(report, x, y, h, noTitle, 1104);
  y = box.top;
  QObject* chart = report.hiddenControl(QStringLiteral("IGGraph"));
  common::setup_control(chart, params);
  set(chart, "ChartTypeIG", QVariant::fromValue<short>(3));
  set(chart, "ShowInsulinRapid", report.ShowInsulinRapid());
  common::ParameterToControl(report.ParameterIG(), chart);
  print_graph(report, params, chart, x, y, w, box.chartHeight, false);
  // The insulin standard day draws no medication and no sport.
  legendBelow(report, legend, x, y, h, insulinLegend(chart), kLegendWithoutIcons);
}

void print_bp_chart(Report& report, double x, double& y, double w, double h, bool bolus, bool basal,
                    bool rapid, bool meals, const ReportParams& params, bool legend, bool noTitle) {
  QObject* chart = report.hiddenControl(QStringLiteral("bpChart"));
  common::setup_control(chart, params);
  set(chart, "ShowInsulin1", bolus);
  set(chart, "ShowInsulin2", basal);
  set(chart, "ShowInsulinRapid", rapid);
  set(chart, "ShowIntakes", meals);
  set(chart, "ShowPressure", true);
  set(chart, "ShowPulse", true);
  set(chart, "ChartTypeBP", QVariant::fromValue<short>(0));
  common::ParameterToControl(report.ParameterBP(), chart);
  pressureTargets(report, chart);
  const double chartHeight = secondGroupTitle(report, x, y, h, noTitle, 3002);
  print_graph(report, params, chart, x, y, w, chartHeight, false);
  // The pressure parameters may switch the pulse off.
  bool pulseDrawn = true;
  if (chart) {
    const auto pulse = automation::getByName(chart, QStringLiteral("ShowPulse"));
    pulseDrawn = !pulse.ok() || pulse.value().toBool();
  }
  legendBelow(report, legend, x, y, h,
              common::SetBit(false, bolus, basal, rapid, meals, false, false, true, false),
              pulseDrawn ? kLegendComplete : kLegendWithoutPulse);
}

double bp_chart_frame(Report& report, double x, bool bolus, bool basal, bool rapid, bool meals, bool legend,
                      bool noTitle) {
  // The box's title and, 5 mm below a box from 0 to 0, the legend: the rows
  // of the legend do not depend on the chart's data.
  double room = 0;
  const double legendBottom = measuredBottom(report.vsp(), [&] {
    if (!noTitle) room = printTitle(report, x, 0, 3002);
    legendBelow(report, legend, x, 0, 0,
                common::SetBit(false, bolus, basal, rapid, meals, false, false, true, false));
  });
  return room + (legend ? legendBottom : 0);
}

void print_lab_chart(Report& report, double x, double& y, double w, double h, bool showTarget,
                     const ReportParams& params, bool noTitle) {
  QObject* chart = report.hiddenControl(QStringLiteral("LabChart1"));
  common::setup_control(chart, params);
  set(chart, "ShowTarget", showTarget);
  // The target line is the patient's target weight, which the run has read
  // with the patient settings (0, no line, when none is set).
  set(chart, "Target", double(report.patientSettings().TargetWeight));
  common::ParameterToControl(report.ParameterLab(), chart);
  set(chart, "graphtype", QVariant::fromValue<short>(0));
  const double chartHeight = secondGroupTitle(report, x, y, h, noTitle, 1115);
  print_graph(report, params, chart, x, y, w, chartHeight, false);
}

void print_bg_chart(Report& report, double x, double& y, double w, double h, bool bolus, bool basal,
                    bool rapid, bool meals, const ReportParams& params, bool legend, bool noTitle,
                    const std::optional<QString>& parameterText) {
  QObject* chart = report.hiddenControl(QStringLiteral("bgChart"));
  common::setup_control(chart, params);
  if (const auto area = registrySwitch(QStringLiteral("Analysis"), QStringLiteral("BG_ShowTargetarea"), true))
    set(chart, "bgShowTargetArea", *area);
  set(chart, "ConnectBG", true);
  set(chart, "ShowInsulin1", bolus);
  set(chart, "ShowInsulin2", basal);
  set(chart, "ShowInsulinRapid", rapid);
  set(chart, "ShowIntakes", meals);
  set(chart, "ShowMedicalData", true);
  set(chart, "ShowActivities", true);
  common::ParameterToControl(parameterText.value_or(report.ParameterBG()), chart);
  // A chart printed with a parameter text of its own still draws the sensor
  // readings as the report's parameters say: they are counted in the figures
  // of every page.
  if (parameterText) {
    const QString sensor = common::ParseParameter(QStringLiteral("ShowGlucoseCont"), report.ParameterBG());
    if (!sensor.isEmpty()) common::ParameterToControl(QStringLiteral("|ShowGlucoseCont=") + sensor, chart);
  }
  const double chartHeight = secondGroupTitle(report, x, y, h, noTitle, 1086);
  print_graph(report, params, chart, x, y, w, chartHeight, false);
  legendBelow(report, legend, x, y, h,
              common::SetBit(true, bolus, basal, rapid, meals, false, false, false, false));
}

void print_ig_chart(Report& report, double x, double& y, double w, double h, const ReportParams& params,
                    bool legend, bool noTitle) {
  QObject* chart = report.hiddenControl(QStringLiteral("IGGraph"));
  common::setup_control(chart, params);
  set(chart, "ShowInsulin1", true);
  set(chart, "ShowInsulin2", true);
  set(chart, "ShowInsulinRapid", report.ShowInsulinRapid());
  for (const char* name : {"ShowIntakes", "ShowMedicalData", "ShowActivities"}) set(chart, name, true);
  for (const char* name : {"ShowCartridge", "ShowBattery", "ShowTube"}) set(chart, name, false);
  common::ParameterToControl(report.ParameterIG(), chart);
  const double chartHeight = secondGroupTitle(report, x, y, h, noTitle, 1103);
  print_graph(report, params, chart, x, y, w, chartHeight, false);
  legendBelow(report, legend, x, y, h, insulinLegend(chart));
}

}  // namespace zevaro::report::pages
