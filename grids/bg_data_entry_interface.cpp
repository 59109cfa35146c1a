// The glucose grid's published face: dispatch ids, new instance, and its
// saved form in the host's property bag.
#include <QApplication>

#include "common/library_state.h"
#include "grids/bg_data_entry.h"
#include "grids/measurement_grid_bag.h"

namespace zevaro::grids {

// Pairs the dispatch ids with member names. A compiled host calls by number, so an existing id
// must keep its member, and a new member needs an id not yet in the table.
const automation::DispatchTable* BGDataEntry::dispatchTable() const {
  // Built at the first call and shared by all grids of this class, so the returned pointer stays
  // valid while the program runs. The -512 is the standard automation id for a Font property,
  // which is why it lies outside the other ranges.
  static const automation::DispatchTable table{
      {0x68030029, "LanguageDLL"},
      {0x6003002D, "CleanUp"},
      {0x6003002E, "Action"},
      {0x68030028, "REGROOT"},
      {0x60030031, "RefreshData"},
      {0x68030027, "ForeColor"},
      {0x68030026, "Enabled"},
      {-512, "Font"},
      {0x68030025, "BackStyle"},
      {0x60030052, "Refresh"},
      {0x68030024, "datefrom"},
      {0x68030023, "DateUntil"},
      {0x68030022, "TimeFrom"},
      {0x68030021, "TimeUntil"},
      {0x68030020, "Editable"},
      {0x6803001F, "Style"},
      {0x6803001E, "BackColor"},
      {0x6803001D, "BorderStyle"},
      {0x6803001C, "patid"},
      {0x6803001B, "ShowDate"},
      {0x6803001A, "ShowTime"},
      {0x68030019, "ShowGlucose"},
      {0x68030018, "ShowEvent"},
      {0x68030017, "ShowComment"},
      {0x68030016, "ShowMethod"},
      {0x68030015, "lstComments"},
      {0x68030014, "lstMethods"},
      {0x68030013, "colorBGHypo"},
      {0x68030012, "colorBGTarget"},
      {0x68030011, "colorBGHyper"},
      {0x68030010, "bgHypo"},
      {0x6803000F, "bgHyper"},
      {0x6803000E, "bgUnit"},
      {0x6803000D, "bgHighLight"},
      {0x6803000C, "LockImportedData"},
      {0x6803000B, "AppTitle"},
      {0x6803000A, "DatabaseName"},
      {0x68030009, "AllowAddNew"},
      {0x68030008, "AllowUpdate"},
      {0x68030007, "AppearanceGrid"},
      {0x68030006, "ShowPic"},
      {0x68030005, "EditMode"},
      {0x68030004, "ConfirmDelete"},
      {0x68030003, "DBPW"},
      {0x68030002, "Criteria"},
      {0x68030001, "Days"},
      {0x68030000, "UserEventList"},
  };
  return &table;
}

// For a new control there is no saved form to read: the font comes from the application, and the
// other properties are not set here.
void BGDataEntry::initProperties() {
  font_ = QApplication::font();
  common::setGridPasswordPlaceholder();
}

void BGDataEntry::readProperties(const automation::PropertyBag& bag) {
  loading_ = true;
  // Clears the flag on each way out, also when reading a property throws.
  const auto done = qScopeGuard([this] { loading_ = false; });
  const BagReader in(bag);
  readFormHead(in);
  // The members are set directly, not through their setters, so no column is touched here. The
  // defaults must match those in writeProperties.
  showGlucose_ = in.boolean("ShowGlucose", true);
  showEvent_ = in.boolean("ShowEvent", true);
  showComment_ = in.boolean("ShowComment", true);
  showMethod_ = in.boolean("ShowMethod", true);
  lstComments_ = in.held("lstComments", QVariant::fromValue<short>(0));
  lstMethods_ = in.held("lstMethods", QString());
  // OLE colours hold blue in the high byte and red in the low one: 0xFFFF00 is cyan, 0xFFFF yellow
  // and 0xFF red.
  colorBGHypo_ = in.colour("colorBGHypo", 0xFFFF00);
  colorBGTarget_ = in.colour("colorBGTarget", 0xFFFF);
  colorBGHyper_ = in.colour("colorBGHyper", 0xFF);
  // Both limits are in mg/dl whatever bgUnit says, because glucoseClass compares them with the
  // stored values.
  bgHypo_ = in.integer("bgHypo", 50);
  bgHyper_ = in.integer("bgHyper", 170);
  bgUnit_ = in.held("bgUnit", QVariant::fromValue<short>(0));
  bgHighLight_ = in.boolean("bgHighLight", true);
  lockImported_ = in.boolean("LockImportedData", true);
  appTitle_ = in.text("AppTitle", QString());
  databaseName_ = in.held("DatabaseName", QVariant::fromValue<short>(0));
  // These settings live in the grid itself, not in a member, so writeProperties asks the grid for
  // them.
  grid_->setAllowAddNew(in.boolean("AllowAddNew", true));
  grid_->setAllowUpdate(in.boolean("AllowUpdate", true));
  // The key in the bag is Appearance, although the dispatch name is AppearanceGrid. Forms already
  // saved hold this key, so it cannot be changed to match.
  grid_->setAppearance(in.lng("Appearance", 0));
  showPic_ = in.boolean("ShowPic", true);
  editMode_ = in.integer("EditMode", 1);
  in.password();
  confirmDelete_ = in.boolean("ConfirmDelete", true);
}

// Each last argument is the property's default and must equal the one in readProperties. A value
// equal to its default may be left out of a property bag, and reading then supplies its own: with
// 170 here and another number there, an untouched bgHyper would change on reload.
void BGDataEntry::writeProperties(automation::PropertyBag& bag) const {
  BagWriter out(bag);
  writeFormHead(out);
  out.boolean("ShowGlucose", showGlucose_, true);
  out.boolean("ShowEvent", showEvent_, true);
  out.boolean("ShowComment", showComment_, true);
  out.boolean("ShowMethod", showMethod_, true);
  out.held("lstComments", lstComments_, QVariant::fromValue<short>(0));
  out.held("lstMethods", lstMethods_, QString());
  out.colour("colorBGHypo", colorBGHypo_, 0xFFFF00);
  out.colour("colorBGTarget", colorBGTarget_, 0xFFFF);
  out.colour("colorBGHyper", colorBGHyper_, 0xFF);
  out.integer("bgHypo", bgHypo_, 50);
  out.integer("bgHyper", bgHyper_, 170);
  out.held("bgUnit", bgUnit_, QVariant::fromValue<short>(0));
  out.boolean("bgHighLight", bgHighLight_, true);
  out.boolean("LockImportedData", lockImported_, true);
  out.text("AppTitle", appTitle_, QString());
  out.held("DatabaseName", databaseName_, QVariant::fromValue<short>(0));
  out.boolean("AllowAddNew", grid_->allowAddNew(), true);
  out.boolean("AllowUpdate", grid_->allowUpdate(), true);
  out.lng("Appearance", grid_->appearance(), 0);
  out.boolean("ShowPic", showPic_, true);
  out.integer("EditMode", editMode_, 1);
  // The database password is never saved.
  out.boolean("ConfirmDelete", confirmDelete_, true);
}

}  // namespace zevaro::grids
