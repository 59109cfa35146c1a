#pragma once

#include <QHash>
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
  // An editor opened on a cell. On the glucose cell the editor's text is in
  // the unit shown now, unless it shows a text typed before, which keeps its own.
  void editorOpened(const grid::UnboundGrid& grid, int column, bool typedBefore, bool shownInMgdl);
  // The user changed the text of a cell's editor. A glucose text begun anew
  // (nothing left of the text before: the editor was empty or its whole text
  // selected) is typed in the unit shown now; a text changed in part (a digit
  // corrected, a digit typed on) stays in the unit of the text it was made
  // from, whatever unit is shown meanwhile. A text given back by Undo or Redo
  // (`restored`) has the unit it had when the editor showed it.
  void edited(const grid::UnboundGrid& grid, int column, bool anew, bool restored, bool shownInMgdl);
  // The editor's changed text of a cell was kept by the grid: the glucose
  // cell's text waiting to be handed over is now the editor's, in its unit.
  // An editor closed otherwise (Esc, its text left as it was) leaves the text
  // typed before with the unit it was typed in.
  void kept(int column);
  // Whether the glucose cell's text is in mg/dl: the open editor's unit while
  // one is open on the cell, the unit of the kept text while the grid holds
  // a typed text of the cell, the unit shown otherwise.
  bool inMgdl(const grid::UnboundGrid& grid, bool shownInMgdl) const;

 private:
  int column_;
  std::optional<bool> editing_;  // the unit of the open editor's text
  QHash<int, bool> shown_;       // the texts the open editor showed, by moment, each with its unit
  std::optional<bool> bound_;    // the unit of the text kept from an editor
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
  // and the list's choice of it now) is bound for the editor's text, unless
  // the line holds a total or an insulin name typed before and the insulin
  // kept has that name.
  void editorOpened(const grid::UnboundGrid& grid, int column, bool typedBefore, const QString& name,
                    const database::PreferredInsulin* choice);
  // The user changed the text of a cell's editor. A total begun anew
  // (nothing left of the text before) is bound as a total typed over the
  // cell: to the insulin the user named for the line, else to the list's
  // choice of the line's insulin now. A total changed in part keeps the
  // insulin of the total it was made from. A total given back by Undo or Redo
  // (`restored`) has the insulin it had when the editor showed it. `choice`
  // is read only for a total begun anew.
  void edited(const grid::UnboundGrid& grid, int column, bool anew, bool restored, const QString& name,
              const database::PreferredInsulin* choice);
  // The total editor's changed text was kept by the grid: the insulin bound
  // for it is the line's now. A total editor closed otherwise (Esc, its text
  // left as it was) leaves the total typed before with its own insulin.
  void kept(int column);
  // The insulin to split the line's total by: the one bound for the line's
  // insulin `name` (for the open total editor's text while one is open) while
  // the grid holds the line's typed total or name; the list's choice of that
  // name now otherwise.
  const database::PreferredInsulin* choice(const grid::UnboundGrid& grid, const QString& name,
                                           const database::PreferredInsulin* listChoice) const;

 private:
  struct Binding {
    bool bound = false;
    QString name;
    std::optional<database::PreferredInsulin> choice;  // none: no insulin of the list
  };
  static bool boundFor(const Binding& binding, const QString& name);
  void bind(const grid::UnboundGrid& grid, bool typedBefore, const QString& name,
            const database::PreferredInsulin* choice);

  int nameColumn_;
  int totalColumn_;
  Binding kept_;               // the insulin of the line's kept total and name
  Binding editing_;            // the insulin of the open total editor's text
  QHash<int, Binding> shown_;  // the totals the open editor showed, by moment, each with its insulin
};

}  // namespace zevaro::grids
