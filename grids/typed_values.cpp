/*
 * Keeps the unit or the insulin under which a text was typed, so that a later change of the
 * display or the list does not give it another meaning. In both classes editorOpened sets the
 * meaning of the editor's text, edited carries it through each change, and kept makes it the
 * line's own. The hash by editor moment serves Undo and Redo.
 */
#include "grids/typed_values.h"

#include "platform/grid/unbound_grid.h"

namespace zevaro::grids {

void TypedGlucoseUnit::editorOpened(const grid::UnboundGrid& grid, int column, bool typedBefore,
                                    bool shownInMgdl) {
  if (column != column_) return;
  // If bound_ is true and the grid now shows false, a text typed before still opens as true.
  editing_ = typedBefore && bound_ ? *bound_ : shownInMgdl;
  // Moments recorded for an earlier editor must not be found by an Undo in this one.
  shown_.clear();
  shown_.insert(grid.editorMoment(), *editing_);
}

void TypedGlucoseUnit::edited(const grid::UnboundGrid& grid, int column, bool anew, bool restored,
                              bool shownInMgdl) {
  if (column != column_) return;
  const int moment = grid.editorMoment();
  const auto earlier = restored ? shown_.constFind(moment) : shown_.constEnd();
  if (earlier != shown_.constEnd())
    editing_ = *earlier;
  else if (anew || !editing_)
    editing_ = shownInMgdl;
  // Inserting replaces what an undone text had left under the same moment.
  shown_.insert(moment, *editing_);
}

void TypedGlucoseUnit::kept(int column) {
  if (column == column_ && editing_) bound_ = editing_;
}

bool TypedGlucoseUnit::inMgdl(const grid::UnboundGrid& grid, bool shownInMgdl) const {
  if (grid.editorColumn() == column_) return editing_.value_or(shownInMgdl);
  // bound_ is not reset for a new line, so it counts only while the grid marks the cell as typed.
  return bound_ && grid.cellTyped(column_) ? *bound_ : shownInMgdl;
}

void TypedInsulinChoice::named(const QString& name, const database::PreferredInsulin* choice) {
  Binding binding;
  binding.bound = true;
  binding.name = name.trimmed();
  // The insulin is copied, so the binding outlives a reload of the caller's list.
  if (choice != nullptr) binding.choice = *choice;
  kept_ = binding;
  editing_ = std::move(binding);
}

void TypedInsulinChoice::editorOpened(const grid::UnboundGrid& grid, int column, bool typedBefore,
                                      const QString& name, const database::PreferredInsulin* choice) {
  if (column != totalColumn_) return;
  bind(grid, typedBefore, name, choice);
  shown_.clear();
  shown_.insert(grid.editorMoment(), editing_);
}

void TypedInsulinChoice::edited(const grid::UnboundGrid& grid, int column, bool anew, bool restored,
                                const QString& name, const database::PreferredInsulin* choice) {
  if (column != totalColumn_) return;
  const int moment = grid.editorMoment();
  const auto earlier = restored ? shown_.constFind(moment) : shown_.constEnd();
  if (earlier != shown_.constEnd())
    editing_ = *earlier;
  else if (anew)
    bind(grid, false, name, choice);
  shown_.insert(moment, editing_);
}

void TypedInsulinChoice::bind(const grid::UnboundGrid& grid, bool typedBefore, const QString& name,
                              const database::PreferredInsulin* choice) {
  if (boundFor(kept_, name) && (typedBefore || grid.cellTyped(nameColumn_))) {
    editing_ = kept_;
    return;
  }
  // Bound without a choice records that the list had no such insulin, which differs from not being
  // bound.
  editing_ = Binding{true, name.trimmed(), std::nullopt};
  if (choice != nullptr) editing_.choice = *choice;
}

void TypedInsulinChoice::kept(int column) {
  if (column == totalColumn_ && editing_.bound) kept_ = editing_;
}

const database::PreferredInsulin* TypedInsulinChoice::choice(
    const grid::UnboundGrid& grid, const QString& name, const database::PreferredInsulin* listChoice) const {
  const bool lineTyped = grid.cellTyped(totalColumn_) || grid.cellTyped(nameColumn_);
  const Binding& binding = grid.editorColumn() == totalColumn_ ? editing_ : kept_;
  if (!lineTyped || !boundFor(binding, name)) return listChoice;
  // The pointer leads into this object and holds only until the binding changes.
  return binding.choice ? &*binding.choice : nullptr;
}

bool TypedInsulinChoice::boundFor(const Binding& binding, const QString& name) {
  // The flag keeps an unused binding, whose name is empty, from matching a line without an insulin
  // name.
  return binding.bound && name.trimmed() == binding.name;
}

}  // namespace zevaro::grids
