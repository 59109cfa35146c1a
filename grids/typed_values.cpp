#include "grids/typed_values.h"

#include "platform/grid/unbound_grid.h"

namespace zevaro::grids {

void TypedGlucoseUnit::editorOpened(int column, bool typedBefore, bool shownInMgdl) {
  if (column != column_ || (typedBefore && bound_)) return;
  bound_ = shownInMgdl;
}

void TypedGlucoseUnit::edited(int column, bool shownInMgdl) {
  if (column == column_) bound_ = shownInMgdl;
}

bool TypedGlucoseUnit::inMgdl(const grid::UnboundGrid& grid, bool shownInMgdl) const {
  return bound_ && grid.cellTyped(column_) ? *bound_ : shownInMgdl;
}

void TypedInsulinChoice::named(const QString& name, const database::PreferredInsulin* choice) {
  bound_ = true;
  name_ = name.trimmed();
  choice_.reset();
  if (choice != nullptr) choice_ = *choice;
}

void TypedInsulinChoice::editorOpened(const grid::UnboundGrid& grid, int column, bool typedBefore,
                                      const QString& name, const database::PreferredInsulin* choice) {
  if (column != totalColumn_) return;
  if (boundFor(name) && (typedBefore || grid.cellTyped(nameColumn_))) return;
  named(name, choice);
}

const database::PreferredInsulin* TypedInsulinChoice::choice(
    const grid::UnboundGrid& grid, const QString& name, const database::PreferredInsulin* listChoice) const {
  const bool lineTyped = grid.cellTyped(totalColumn_) || grid.cellTyped(nameColumn_);
  if (!lineTyped || !boundFor(name)) return listChoice;
  return choice_ ? &*choice_ : nullptr;
}

bool TypedInsulinChoice::boundFor(const QString& name) const {
  return bound_ && name.trimmed() == name_;
}

}  // namespace zevaro::grids
