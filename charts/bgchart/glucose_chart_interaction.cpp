// The interactive layer of the glucose chart: the icons of sport and
// medication entries, the context menu and the mouse on `graph`.
#include "charts/bgchart/bg_mouse.h"
#include "charts/bgchart/glucose_chart.h"
#include "charts/framework/chart_overlays.h"

namespace zevaro::charts {

// Each hook captures this chart and reads its state when called, so the interaction sees the
// values of that moment and not those of its creation.
void GlucoseChart::createInteraction() {
  BgChartInteraction::Hooks hooks;
  // The declared return type hands out gridParams_ itself; without it the lambda would return a
  // copy.
  hooks.gridParams = [this]() -> const drawing::GridParams& { return gridParams_; };
  hooks.chartReady = [this] { return chartReady_; };
  hooks.redraw = [this] { draw(0); };
  hooks.setStatus = [this](const QString& text) { setStatusText(text); };
  hooks.setProgress = [this](int what) { setProgressText(what); };
  hooks.changeThenTell = [this](const std::function<void()>& changes) { changeThenTell(changes); };
  // Only the address is passed, so the marks must stay in place for as long as the interaction
  // uses them.
  hooks.marks = &drawnMarks();
  // The hooks are moved from here, so every one of them has to be set above this line.
  interaction_ = new BgChartInteraction(this, graphView(), std::move(hooks));
  marquee_ = interaction_->marquee();

  // Signal is joined to signal: the chart emits its own signal of the same name, so a host needs
  // to know only the chart.
  connect(interaction_, &BgChartInteraction::MouseMove, this, &GlucoseChart::MouseMove);
  connect(interaction_, &BgChartInteraction::MouseMoveDataPoint, this, &GlucoseChart::MouseMoveDataPoint);
  connect(interaction_, &BgChartInteraction::ClickDataPoint, this, &GlucoseChart::ClickDataPoint);
  connect(interaction_, &BgChartInteraction::DataModified, this, &GlucoseChart::DataModified);
  connect(interaction_, &BgChartInteraction::BoundingBoxChanged, this, &GlucoseChart::BoundingBoxChanged);
  connect(interaction_, &BgChartInteraction::FullScreenOnOff, this, &GlucoseChart::FullScreenOnOff);
  connect(interaction_, &BgChartInteraction::ParametersChanged, this, &GlucoseChart::ParametersChanged);
}

// Without an interaction the result is an empty function, which a caller must test for, since
// calling it throws std::bad_function_call.
std::function<void()> GlucoseChart::keepOwnWork() {
  return interaction_ ? interaction_->keepDrawingPeriod() : std::function<void()>();
}

// This and the four drawing forwards below use interaction_ unchecked, so createInteraction has to
// run first.
void GlucoseChart::hideIcons() {
  interaction_->resetIcons();
}

void GlucoseChart::DrawActivities(canvas::Canvas& target) {
  interaction_->DrawActivities(target);
}

void GlucoseChart::DrawMedicalData(canvas::Canvas& target) {
  interaction_->DrawMedicalData(target);
}

void GlucoseChart::PrintActivities(printer::Printer& vsp) {
  interaction_->PrintActivities(vsp);
}

void GlucoseChart::PrintMedicalData(printer::Printer& vsp) {
  interaction_->PrintMedicalData(vsp);
}

void GlucoseChart::UpdateMenus() {
  if (interaction_ != nullptr) interaction_->UpdateMenus();
}

}  // namespace zevaro::charts
