// The interactive layer of the glucose chart: the icons of sport and
// medication entries, the context menu and the mouse on `graph`.
#include "charts/bgchart/glucose_chart.h"

namespace zevaro::charts {

void GlucoseChart::hideIcons() {}

void GlucoseChart::DrawActivities(canvas::Canvas&) {}

void GlucoseChart::DrawMedicalData(canvas::Canvas&) {}

void GlucoseChart::PrintActivities(printer::Printer&) {}

void GlucoseChart::PrintMedicalData(printer::Printer&) {}

void GlucoseChart::UpdateMenus() {}

}  // namespace zevaro::charts
