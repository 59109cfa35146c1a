#include "charts/framework/draw_inputs.h"

#include "charts/framework/chart_control.h"

namespace zevaro::charts {

DrawInputs::DrawInputs(ChartControl* chart, const QString& fileName)
    : chart_(chart),
      enclosing_(chart->heldInputs_),
      file_(database::EntryFile::named(fileName)),
      held_(file_) {
  chart->heldInputs_ = this;
}

DrawInputs::~DrawInputs() {
  if (chart_) chart_->heldInputs_ = enclosing_;
}

}  // namespace zevaro::charts
