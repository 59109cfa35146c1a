// The insulin grid's published face: dispatch ids and its keys in the saved
// form in the host's property bag.
#include "grids/ig_data_entry.h"

namespace zevaro::grids {

// The table is a function-local static: it is built on the first call and then shared by every
// insulin grid, so the returned pointer stays valid after the call and must not be deleted.
const automation::DispatchTable* IGDataEntry::dispatchTable() const {
  static const automation::DispatchTable table = numberedTable({
      "LanguageDLL",   "CleanUp",       "ConfirmDelete",     "Action",
      "RefreshData",   "ForeColor",     "Enabled",           "Font",
      "BackStyle",     "Refresh",       "datefrom",          "DateUntil",
      "TimeFrom",      "TimeUntil",     "Editable",          "Style",
      "BackColor",     "REGROOT",       "BorderStyle",       "patid",
      "ShowDate",      "ShowIGType",    "ShowTime",          "ShowPic",
      "ShowMethod",    "ShowBolus",     "ShowBasal",         "ShowIG",
      "ShowEvent",     "ShowComment",   "lstComments",       "lstInsulinDesc",
      "colorInsulin1", "colorInsulin2", "colorInsulinRapid", "igHighlight",
      "AppTitle",      "DatabaseName",  "AllowAddNew",       "AllowUpdate",
      "templateid",    "DataModified",  "lstInsulinBolus",   "lstInsulinBasal",
      "EditMode",      "DBPW",          "LockImportedData",  "UserEventList",
  });
  return &table;
}

// Each slot reads its own group of keys and returns, and a slot not listed here reads nothing. The
// fields are assigned directly and not through the setters. A key read here must be written by
// writeKindKeys in the same slot and with the same default.
void IGDataEntry::readKindKeys(const BagReader& in, BagSlot slot) {
  switch (slot) {
    case BagSlot::ValueSwitch:
      showIG_ = in.boolean("ShowIG", true);
      return;
    case BagSlot::AfterComment:
      showMethod_ = in.boolean("ShowMethod", true);
      return;
    case BagSlot::AfterEvents:
      // The value only: the catalogue is built from the patient's insulins.
      lstInsulinDesc_ = in.held("lstInsulinDesc", QVariant::fromValue<short>(0));
      // The colour defaults repeat the field initialisers in the class, so a form without these
      // keys looks like a newly made grid. A changed default has to be changed in the class, here
      // and in writeKindKeys.
      colorInsulin1_ = in.colour("colorInsulin1", 0xFF00);
      colorInsulin2_ = in.colour("colorInsulin2", 0xFFFFFF);
      colorInsulinRapid_ = in.colour("colorInsulinRapid", 0xFF00FF);
      igHighlight_ = in.boolean("igHighlight", true);
      return;
    case BagSlot::AfterDataModified:
      lstInsulinBolus_ = in.text("lstInsulinBolus", QString());
      lstInsulinBasal_ = in.text("lstInsulinBasal", QString());
      return;
    case BagSlot::Last:
      // The control's value only; the library-wide copy is not touched.
      lockImported_ = in.boolean("LockImportedData", true);
      return;
  }
}

// The counterpart of readKindKeys, slot by slot. The last argument of each call is the default the
// reader uses for that key; if the two differed, a value left at its default could come back as
// another one.
void IGDataEntry::writeKindKeys(BagWriter& out, BagSlot slot) const {
  switch (slot) {
    case BagSlot::ValueSwitch:
      out.boolean("ShowIG", showIG_, true);
      return;
    case BagSlot::AfterComment:
      out.boolean("ShowMethod", showMethod_, true);
      return;
    case BagSlot::AfterEvents:
      out.held("lstInsulinDesc", lstInsulinDesc_, QVariant::fromValue<short>(0));
      out.colour("colorInsulin1", colorInsulin1_, 0xFF00);
      out.colour("colorInsulin2", colorInsulin2_, 0xFFFFFF);
      out.colour("colorInsulinRapid", colorInsulinRapid_, 0xFF00FF);
      out.boolean("igHighlight", igHighlight_, true);
      return;
    case BagSlot::AfterDataModified:
      out.text("lstInsulinBolus", lstInsulinBolus_, QString());
      out.text("lstInsulinBasal", lstInsulinBasal_, QString());
      return;
    case BagSlot::Last:
      out.boolean("LockImportedData", lockImported_, true);
      return;
  }
}

}  // namespace zevaro::grids
