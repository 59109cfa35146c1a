#include "charts/framework/draw_inputs.h"

namespace zevaro::charts {

DrawInputs::DrawInputs(QObject* chart, DrawInputs*& held, const QString& fileName)
    : chart_(chart),
      held_(&held),
      enclosing_(held),
      file_(fileName, database::passwordToOpen(fileName)),
      heldFile_(file_) {
  held = this;
}

DrawInputs::~DrawInputs() {
  if (chart_) *held_ = enclosing_;
}

}  // namespace zevaro::charts
