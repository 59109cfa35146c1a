#pragma once

namespace zevaro::dialogs {

// Registers the record edit dialogs with the edit dispatcher under their names
// (frmBGEdit, ...). The library does this when it is loaded; a program that
// replaced a dialog (a test with a stand-in) calls it to put the real ones back.
void registerRecordEditDialogs();

}  // namespace zevaro::dialogs
