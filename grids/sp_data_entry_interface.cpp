// The sport grid's published face: dispatch ids and its keys in the saved form.
#include "grids/sp_data_entry.h"

namespace zevaro::grids {

const automation::DispatchTable* SPDataEntry::dispatchTable() const {
  // Built at the first call and then shared by all sport grids, so the returned pointer stays
  // valid. The names come without ids, so their order matters: add new ones at the end.
  static const automation::DispatchTable table = numberedTable({
      "LanguageDLL",   "CleanUp",   "Action",        "RefreshData", "ForeColor",   "Enabled",
      "Font",          "BackStyle", "Refresh",       "datefrom",    "DateUntil",   "TimeFrom",
      "TimeUntil",     "Editable",  "Style",         "BackColor",   "BorderStyle", "patid",
      "ShowDate",      "ShowTime",  "ShowEvent",     "ShowComment", "ShowDesc",    "ShowSPUntil",
      "lstComments",   "AppTitle",  "DatabaseName",  "AllowAddNew", "AllowUpdate", "templateid",
      "DataModified",  "ShowSP",    "ConfirmDelete", "EditMode",    "DBPW",        "REGROOT",
      "UserEventList",
  });
  return &table;
}

// Called once per slot and reads only the keys that belong there, leaving the other flags as they
// are. ShowSP is handled in two slots, and the later read works on the same flag.
void SPDataEntry::readKindKeys(const BagReader& in, BagSlot slot) {
  switch (slot) {
    case BagSlot::ValueSwitch:
      showSP_ = in.boolean("ShowSP", true);
      return;
    case BagSlot::AfterComment:
      showDesc_ = in.boolean("ShowDesc", true);
      return;
    case BagSlot::AfterDataModified:
      readTypesAndSwitch(in, "ShowSP", showSP_);
      return;
    default:
      return;
  }
}

// Must mirror readKindKeys: the same keys in the same slots.
void SPDataEntry::writeKindKeys(BagWriter& out, BagSlot slot) const {
  switch (slot) {
    case BagSlot::ValueSwitch:
      // The last argument is the default and has to match the one used for reading, here true.
      out.boolean("ShowSP", showSP_, true);
      return;
    case BagSlot::AfterComment:
      out.boolean("ShowDesc", showDesc_, true);
      return;
    case BagSlot::AfterDataModified:
      writeTypesAndSwitch(out, "ShowSP", showSP_);
      return;
    default:
      return;
  }
}

}  // namespace zevaro::grids
