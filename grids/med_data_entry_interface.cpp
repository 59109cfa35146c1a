// The medication grid's published face: dispatch ids and its keys in the
// saved form in the host's property bag.
#include "grids/med_data_entry.h"

namespace zevaro::grids {

// The table is built on the first call and shared by every instance; the pointer stays valid while
// the program runs.
const automation::DispatchTable* MedDataEntry::dispatchTable() const {
  // The names carry no numbers, so their order is all numberedTable has to number them by. Moving
  // or inserting a name can change ids that hosts already use.
  static const automation::DispatchTable table = numberedTable({
      "LanguageDLL", "CleanUp",       "Action",      "RefreshData", "ForeColor",     "Enabled",
      "Font",        "BackStyle",     "Refresh",     "datefrom",    "DateUntil",     "TimeFrom",
      "TimeUntil",   "Editable",      "Style",       "BackColor",   "BorderStyle",   "patid",
      "ShowDate",    "ShowTime",      "ShowEvent",   "ShowComment", "ShowDesc",      "lstComments",
      "AppTitle",    "DatabaseName",  "AllowAddNew", "AllowUpdate", "templateid",    "DataModified",
      "ShowMed",     "ConfirmDelete", "EditMode",    "DBPW",        "UserEventList",
  });
  return &table;
}

// Reads this grid's own keys at the point of the load that the slot names; slots without such a
// key return at once.
void MedDataEntry::readKindKeys(const BagReader& in, BagSlot slot) {
  switch (slot) {
    case BagSlot::ValueSwitch:
      showMed_ = in.boolean("ShowMed", true);
      return;
    case BagSlot::AfterComment:
      showDesc_ = in.boolean("ShowDesc", true);
      return;
    case BagSlot::AfterDataModified:
      // ShowMed is handled in this slot as well as in ValueSwitch, so a change to the key must
      // reach both.
      readTypesAndSwitch(in, "ShowMed", showMed_);
      return;
    case BagSlot::AfterEvents:
    case BagSlot::Last:
      return;
  }
}

// Mirrors readKindKeys slot by slot, with the same keys and the same default of true; change the
// two together.
void MedDataEntry::writeKindKeys(BagWriter& out, BagSlot slot) const {
  switch (slot) {
    case BagSlot::ValueSwitch:
      out.boolean("ShowMed", showMed_, true);
      return;
    case BagSlot::AfterComment:
      out.boolean("ShowDesc", showDesc_, true);
      return;
    case BagSlot::AfterDataModified:
      writeTypesAndSwitch(out, "ShowMed", showMed_);
      return;
    case BagSlot::AfterEvents:
    case BagSlot::Last:
      return;
  }
}

}  // namespace zevaro::grids
