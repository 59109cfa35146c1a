#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include "common/entry_kinds.h"
#include "platform/automation/ole_date.h"

class QWidget;

namespace zevaro::common {

// The edit dispatcher opens the record dialogs over the patient file: it sits
// with the dialogs, above the database layer, and keeps the names its callers
// (the charts, grids and the diary) know it by.

// The record edit dialogs, one per entry kind, are created on their first use
// and kept. The dialogs register how they are made under their names
// ("frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit",
// "frmMedEdit", "frmDocEdit").
//
// What the dispatcher uses of a dialog, all by member name (a member the
// dialog lacks leaves that step undone):
// - properties templateid, isTemplate, id, bAddnew, vDatefrom, iCurrentField,
//   iLastKey, bIsLocked, windowTitle (the caption) and, for glucose, bgUnit;
// - child objects (found by object name) Data1 with the properties Connect,
//   DatabaseName and RecordSource; the drop-downs cbEvents and cbComments
//   (QComboBox); the panel contLocked; the button array Command1, whose
//   elements carry their position in the property "Index" (0 OK, 1 Cancel);
// - the method Edit, which loads the record and shows the dialog modally.
// A dialog that is a QDialog reports how it was closed by its result: OK
// stores the record and accepts; Cancel, Escape and the window's close button
// leave it rejected, which counts as cancelled like the library's cancel flag.
using EditDialogFactory = std::function<std::unique_ptr<QObject>()>;
void registerEditDialog(const QString& dialogName, EditDialogFactory factory);

// The instance of the named dialog, created on first use; null when no
// factory is registered or it made nothing.
QObject* editDialog(const QString& dialogName);

// Destroys the dialog instances made so far (the next use makes new ones).
// Runs by itself when the application object goes away.
void releaseEditDialogs();

// The name of the dialog that edits an entry kind; empty for a kind without one.
QString editDialogName(qint16 kind);

// Opens the edit dialog of an entry kind for one record (recordId other than
// 0) or a new one (addNew), bound to a one-record query of the caller's
// patient database. The caller is the calling control: the dispatcher reads its
// DatabaseName, UserEventList and bgUnit and, when the dialog was closed
// without cancel, calls its RefreshData. Returns true when the entry may have
// changed (the dialog was closed without cancel), false when the user
// cancelled, the kind has no dialog or its dialog is already shown (for
// another entry, in an event that runs while it is open). A caller whose rows
// came from another file than the one it names now (a grid the host switched
// before reloading) gives that file as `databaseName`, so that the dialog
// edits the entry shown, and with it the `password` that file was read with
// (empty: the library's). A caller destroyed while the dialog is shown (the
// dialog's event loop runs the host's code) is not refreshed and gets false;
// what the user confirmed is stored by the dialog all the same. A caller that
// goes on after the call guards itself (QPointer) and ends where it is gone.
bool EditEntry(QObject* caller, qint16 kind, qint32 templateId, qint32 recordId, automation::OleDate dateFrom,
               automation::OleDate dateUntil, automation::OleDate timeFrom, automation::OleDate timeUntil,
               qint16 currentField, qint16 lastKey, bool addNew, bool locked,
               const QString& databaseName = QString(), const QString& password = QString());

// Disables a dialog's text boxes, drop-downs and buttons for a locked entry
// (enables them otherwise), keeps its cancel button enabled and shows its
// "record is locked" panel while locked.
void LockFormControls(QWidget* dialog, bool lock);

// Switches a grid between editing through the dialog (edit mode other than 0:
// row highlighted, no record selectors) and editing in the cell (0: a border
// around the current cell, record selectors shown), then refreshes it. The
// grid control is reached by member name: MarqueeStyle, RecordSelectors,
// MultiSelect and Refresh.
void SetGridEditMode(QObject* grid, qint16 editMode);

}  // namespace zevaro::common
