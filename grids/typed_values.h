#pragma once

#include <QString>
#include <optional>

#include "database/patient_reads.h"

namespace zevaro::grid {
class UnboundGrid;
}

// What a text typed into a grid line meant when the user typed it. A host
// may write the display unit or the insulin lists while the line waits to be
// handed over (its cell left, its line left or stored); the text keeps the
// meaning it had for the user.
namespace zevaro::grids {

// The unit of the text typed into a glucose cell: the unit the grid showed
// when the text was typed (an editor opened on it by a key, or its text
// changed by the user).
class TypedGlucoseUnit {
 public:
  explicit TypedGlucoseUnit(int column) : column_(column) {}
  // An editor opened on a cell. On the glucose cell the unit shown now is
  // bound, unless the editor shows a text typed before, which keeps its own.
  void editorOpened(int column, bool typedBefore, bool shownInMgdl);
  // The user typed into the editor of a cell: the glucose text is typed now,
  // in the unit shown now.
  void edited(int column, bool shownInMgdl);
  // Whether the glucose cell's text is in mg/dl: the bound unit while the
  // grid holds a typed text of the cell, the unit shown otherwise.
  bool inMgdl(const grid::UnboundGrid& grid, bool shownInMgdl) const;

 private:
  int column_;
  std::optional<bool> bound_;
};

// The insulin whose shares split the total typed into a line: the insulin
// the user named for the line (picked from the list or typed), or the line's
// insulin as the list gave it when the total was begun. Names compare
// without their outer blanks.
class TypedInsulinChoice {
 public:
  TypedInsulinChoice(int nameColumn, int totalColumn) : nameColumn_(nameColumn), totalColumn_(totalColumn) {}
  // The user named the line's insulin: the list's choice of that name (null:
  // none of the list).
  void named(const QString& name, const database::PreferredInsulin* choice);
  // An editor opened on a cell. On the total cell the line's insulin (`name`,
  // and the list's choice of it now) is bound, unless the line holds a total
  // or an insulin name typed before and the insulin bound has that name.
  void editorOpened(const grid::UnboundGrid& grid, int column, bool typedBefore, const QString& name,
                    const database::PreferredInsulin* choice);
  // The insulin to split the line's total by: the one bound for the line's
  // insulin `name` while the grid holds the line's typed total or name; the
  // list's choice of that name now otherwise.
  const database::PreferredInsulin* choice(const grid::UnboundGrid& grid, const QString& name,
                                           const database::PreferredInsulin* listChoice) const;

 private:
  bool boundFor(const QString& name) const;

  int nameColumn_;
  int totalColumn_;
  bool bound_ = false;
  QString name_;
  std::optional<database::PreferredInsulin> choice_;  // none: no insulin of the list
};

}  // namespace zevaro::grids
