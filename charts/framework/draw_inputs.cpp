/*
 * Swaps a chart between a running operation's values and the host's whenever the host's code takes
 * a turn. The turn's start stores the operation's kept work and page frame, and its end restores
 * them unless the operation was replaced.
 */
#include "charts/framework/draw_inputs.h"

namespace zevaro::charts {

DrawInputs::DrawInputs(QObject* chart, DrawInputs*& held, const QString& fileName, KeepWork keepWork)
    : chart_(chart),
      operation_(automation::Operation::current()),
      keepWork_(std::move(keepWork)),
      held_(&held),
      enclosing_(held),
      file_(fileName, database::passwordToOpen(fileName)),
      heldFile_(file_) {
  held = this;
}

void DrawInputs::hostTurnBegins() {
  if (!chartThere()) return;
  valuesToHost();
  if (keepWork_) ownWorkBack_ = keepWork_();
  ownPageFrame_ = drawing::CurrentGridParams();
}

void DrawInputs::hostTurnEnds() {
  // Emptied before the early returns, so no stale copy of the work outlives its turn.
  const auto workBack = std::exchange(ownWorkBack_, {});
  if (!chartThere()) return;
  valuesFromHost();
  // An operation a call of the host's replaced ends at once: what that call
  // left stands.
  if (operation_ && operation_->replaced()) return;
  if (workBack) workBack();
  drawing::CurrentGridParams() = ownPageFrame_;
}

DrawInputs::~DrawInputs() {
  if (chart_) *held_ = enclosing_;
}

}  // namespace zevaro::charts
