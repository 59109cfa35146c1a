#pragma once

#include <QString>

#include "common/row_records.h"

// The questions and texts of the therapy grids' record commands: the
// description of an entry in the delete question, the delete question and
// the question about rows not saved before the grid reads its rows again.
namespace zevaro::grids {

// The entry as the delete question names it: date (none for a template row)
// and time in the short forms, then the kind's value and name. A carriage return becomes a blank;
// medication and sport put the name on a second line.
QString deleteDescription(const common::InsulinRow& row);
QString deleteDescription(const common::IntakeRow& row);
QString deleteDescription(const common::MedicationRow& row);
QString deleteDescription(const common::ActivityRow& row);

// Asks whether the described entry is to be deleted (language text 690, Yes
// and No, Yes the default), after a beep when `beep` is true. True only when
// the user chose Yes; without a language text the question is asked in the
// built-in wording.
bool confirmEntryDelete(const QString& description, bool beep);

// What becomes of rows changed in a grid and not saved when the grid is about
// to read its rows again.
enum class UnsavedRows { Save, Discard, Cancel };

// Asks it (language text 9612, Yes saves, No discards, Cancel keeps
// everything as it is), with the title given.
UnsavedRows askUnsavedRows(const QString& title);

}  // namespace zevaro::grids
