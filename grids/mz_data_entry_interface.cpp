// The meal grid's published face: dispatch ids and its keys in the saved form.
#include "grids/mz_data_entry.h"

namespace zevaro::grids {

// One table serves all instances. It is a local static, built on first use, so callers must not
// delete the pointer.
const automation::DispatchTable* MZDataEntry::dispatchTable() const {
  // A name's position is the only thing here that can decide its number, so reordering the list or
  // inserting into it can move published ids.
  static const automation::DispatchTable table = numberedTable({
      "LanguageDLL",   "CleanUp",      "ConfirmDelete", "Action",       "RefreshData", "ForeColor",
      "Enabled",       "Font",         "BackStyle",     "Refresh",      "datefrom",    "DateUntil",
      "TimeFrom",      "TimeUntil",    "Editable",      "Style",        "BackColor",   "BorderStyle",
      "patid",         "ShowDate",     "ShowTime",      "ShowDesc",     "ShowEvent",   "ShowComment",
      "ShowMethod",    "lstComments",  "AppTitle",      "DatabaseName", "AllowAddNew", "AllowUpdate",
      "templateid",    "DataModified", "ShowBU",        "EditMode",     "DBPW",        "LockImportedData",
      "UserEventList",
  });
  return &table;
}

// Called with a slot of the load and reads only the keys that belong there; other slots leave the
// members as they are.
void MZDataEntry::readKindKeys(const BagReader& in, BagSlot slot) {
  switch (slot) {
    case BagSlot::ValueSwitch:
      showBU_ = in.boolean("ShowBU", true);
      return;
    case BagSlot::AfterComment:
      showMethod_ = in.boolean("ShowMethod", true);
      return;
    case BagSlot::AfterDataModified:
      // The second slot that deals with ShowBU, after ValueSwitch; keep the key the same in both.
      readTypesAndSwitch(in, "ShowBU", showBU_);
      return;
    default:
      return;
  }
}

// Writes in the slots where readKindKeys reads, with matching keys and defaults, so that a saved
// form loads back alike.
void MZDataEntry::writeKindKeys(BagWriter& out, BagSlot slot) const {
  switch (slot) {
    case BagSlot::ValueSwitch:
      out.boolean("ShowBU", showBU_, true);
      return;
    case BagSlot::AfterComment:
      out.boolean("ShowMethod", showMethod_, true);
      return;
    case BagSlot::AfterDataModified:
      writeTypesAndSwitch(out, "ShowBU", showBU_);
      return;
    default:
      return;
  }
}

}  // namespace zevaro::grids
