// The quick entry's published face: property writes, dispatch ids, a new
// instance, and its saved form in the host's property bag.
#include <QApplication>
#include <QScopeGuard>

#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "grids/measurement_grid_bag.h"
#include "grids/measurement_grid_support.h"
#include "grids/quickentry/quick_entry.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"

namespace zevaro::grids::quickentry {

// The table is built on the first call and shared by all instances. Hosts that bind early store
// these numbers rather than the names, so an id must not change or be reused. -512 is the standard
// id for a Font property.
const automation::DispatchTable* QuickEntry::dispatchTable() const {
  static const automation::DispatchTable table{
      {0x6803002A, "LanguageDLL"},
      {0x6003002E, "CleanUp"},
      {0x6003002F, "Action"},
      {0x60030033, "RefreshData"},
      {0x68030029, "ForeColor"},
      {0x68030028, "Enabled"},
      {-512, "Font"},
      {0x68030027, "BackStyle"},
      {0x60030041, "Refresh"},
      {0x68030026, "Style"},
      {0x68030025, "BackColor"},
      {0x68030024, "REGROOT"},
      {0x68030023, "BorderStyle"},
      {0x68030022, "patid"},
      {0x68030021, "ShowDate"},
      {0x68030020, "ShowTime"},
      {0x6803001F, "ShowGlucose"},
      {0x6803001E, "ShowEvent"},
      {0x6803001D, "ShowComment"},
      {0x6803001C, "lstComments"},
      {0x6803001B, "lstMethods"},
      {0x6803001A, "colorBGHypo"},
      {0x68030019, "colorBGTarget"},
      {0x68030018, "colorBGHyper"},
      {0x68030017, "bgHypo"},
      {0x68030016, "bgHyper"},
      {0x68030015, "bgUnit"},
      {0x68030014, "bgHighLight"},
      {0x68030013, "colorInsulin1"},
      {0x68030012, "colorInsulin2"},
      {0x68030011, "colorInsulinRapid"},
      {0x68030010, "AppTitle"},
      {0x6803000F, "DatabaseName"},
      {0x6803000E, "AppearanceGrid"},
      {0x6803000D, "ShowPic"},
      {0x6803000C, "DBPW"},
      {0x6803000B, "UserEventList"},
      {0x6803000A, "lstInsulinBolus"},
      {0x68030009, "lstInsulinBasal"},
      {0x68030008, "lstInsulinDesc"},
      {0x68030007, "ShowBolus"},
      {0x68030006, "ShowBasal"},
      {0x68030005, "ShowIG"},
      {0x68030004, "ShowBP"},
      {0x68030003, "ShowBU"},
      {0x68030002, "ShowMed"},
      {0x68030001, "ShowSP"},
      {0x68030000, "ShowIGType"},
  };
  return &table;
}

// --- property writes

void QuickEntry::setLanguageDLL(const QString& name) {
  // The component is created at once, not when the first text is needed. The name has no entry in
  // the property bag.
  languageDll_ = name;
  common::createLanguageComponent(name);
}

void QuickEntry::setREGROOT(const QString& root) {
  // The root is kept in the shared library state and not in this control, so the last control to
  // set it decides for the others.
  common::library().sRegRoot = root;
}

QString QuickEntry::regRootUnreadable() const {
  // Reading the property raises the write-only error, so a host gets a failure rather than an
  // empty string.
  throw automation::AutomationError(automation::AutomationError::kPropertyWriteOnly);
}

void QuickEntry::setForeColor(qint32 value) {
  // This setter and its neighbours pass keep the field, the new value and the property's name.
  // They only store: nothing here touches the grid.
  keep(foreColor_, value, "ForeColor");
}
void QuickEntry::setEnabledValue(bool value) {
  keep(enabled_, value, "Enabled");
}
void QuickEntry::setFontValue(const QFont& value) {
  keep(font_, value, "Font");
}
void QuickEntry::setBackStyle(short value) {
  keep(backStyle_, value, "BackStyle");
}
void QuickEntry::setStyle(short value) {
  keep(style_, value, "Style");
}
void QuickEntry::setBackColorValue(quint32 value) {
  keep(backColor_, value, "BackColor");
}
void QuickEntry::setBorderStyleValue(qint32 value) {
  keep(borderStyle_, value, "BorderStyle");
}
void QuickEntry::setpatid(const QVariant& value) {
  // The name given is the bag's spelling, PatId, while the dispatch table publishes patid.
  keep(patid_, value, "PatId");
}
void QuickEntry::setlstComments(const QVariant& value) {
  keep(lstComments_, value, "lstComments");
}
void QuickEntry::setlstMethods(const QVariant& value) {
  keep(lstMethods_, value, "lstMethods");
}
void QuickEntry::setcolorBGHypo(quint32 value) {
  keep(colorBGHypo_, value, "colorBGHypo");
}
void QuickEntry::setcolorBGTarget(quint32 value) {
  keep(colorBGTarget_, value, "colorBGTarget");
}
void QuickEntry::setcolorBGHyper(quint32 value) {
  keep(colorBGHyper_, value, "colorBGHyper");
}
void QuickEntry::setbgHypo(short value) {
  // StyleCell compares with this limit each time it styles a glucose cell. A glucose equal to the
  // limit is still on target.
  keep(bgHypo_, value, "bgHypo");
}
void QuickEntry::setbgHyper(short value) {
  keep(bgHyper_, value, "bgHyper");
}
void QuickEntry::setbgHighLight(bool value) {
  // When this is off, StyleCell leaves the glucose cells in their normal colours.
  keep(bgHighLight_, value, "bgHighLight");
}
void QuickEntry::setcolorInsulin1(quint32 value) {
  keep(colorInsulin1_, value, "colorInsulin1");
}
void QuickEntry::setcolorInsulin2(quint32 value) {
  keep(colorInsulin2_, value, "colorInsulin2");
}
void QuickEntry::setcolorInsulinRapid(quint32 value) {
  keep(colorInsulinRapid_, value, "colorInsulinRapid");
}
void QuickEntry::setAppTitle(const QString& value) {
  keep(appTitle_, value, "AppTitle");
}
void QuickEntry::setDatabaseName(const QVariant& value) {
  keep(databaseName_, value, "DatabaseName");
}
qint32 QuickEntry::AppearanceGrid() const {
  // The grid itself holds this value; there is no field for it here, so the setter does its own
  // change marking.
  return grid_->appearance();
}
void QuickEntry::setAppearanceGrid(qint32 value) {
  grid_->setAppearance(value);
  // No change is marked during loading, since reading saved values is no edit by the user. The bag
  // stores this value under the key Appearance.
  if (!loading_) markPropertyChanged(QStringLiteral("AppearanceGrid"));
}
QString QuickEntry::DBPW() const {
  return common::library().sDBPassword;
}
void QuickEntry::setDBPW(const QString& value) {
  // The password sits in the shared library state, so a write here also reaches the other users of
  // that state.
  common::library().sDBPassword = value;
  if (!loading_) markPropertyChanged(QStringLiteral("DBPW"));
}
void QuickEntry::setUserEventList(const QString& value) {
  // No property name is passed, and the list has no entry in the bag.
  keep(userEventList_, value, nullptr);
}
void QuickEntry::setlstInsulinBolus(const QString& value) {
  // Only stores the text. The shares reach choices_ when setlstInsulinDesc next runs, so both
  // share lists have to be set before the names.
  keep(lstInsulinBolus_, value, "lstInsulinBolus");
}
void QuickEntry::setlstInsulinBasal(const QString& value) {
  keep(lstInsulinBasal_, value, "lstInsulinBasal");
}

void QuickEntry::setbgUnit(const QVariant& value) {
  automation::runOperation(this, [&] {
    // The new unit is stored before glucoseInMgDl() is asked, and it stays stored even if the grid
    // has no glucose column yet and the caption is skipped.
    keep(bgUnit_, value, "bgUnit");
    if (grid_->columnCount() <= kGlucose) return;
    const QString unit = common::GetUnit(glucoseInMgDl() ? common::kMgDl : common::kMmolL);
    grid_->setColumnCaption(kGlucose, common::loadres(5755, {unit}).value_or(QString()));
  });
}

void QuickEntry::setlstInsulinDesc(const QVariant& value) {
  automation::runOperation(this, [&] {
    keep(lstInsulinDesc_, value, "lstInsulinDesc");
    // The names, and the shares as the two share lists hold them now.
    QStringList names;
    // Split gives the index of the last piece, not the count: "A|B|C" gives 2 and so three
    // choices.
    int last = 0;
    if (const auto text = automation::cStr(value)) {
      last = common::Split(text.value(), names, QStringLiteral("|"));
    } else {
      // A value that cannot be read as text gives one empty name; with last still 0, the list gets
      // a single blank entry.
      names = QStringList{QString()};
    }
    QStringList bolus;
    QStringList basal;
    common::Split(lstInsulinBolus_, bolus, QStringLiteral("|"));
    common::Split(lstInsulinBasal_, basal, QStringLiteral("|"));
    // Shares are matched to names by position, and a missing or unreadable one counts as 0. With
    // names "A|B|C", bolus "100|30" and basal "0|70|100", B gets 30 and 70, and C gets 0 and 100.
    auto share = [](const QStringList& pieces, int index) -> std::int16_t {
      if (index >= pieces.size()) return 0;
      return automation::cInt(pieces.at(index)).valueOr(0);
    };
    // One blank choice remains even when Split reports no pieces, so choices_ is never empty after
    // this call.
    choices_.assign(1, database::PreferredInsulin{});
    if (last >= 0) choices_.assign(static_cast<size_t>(last) + 1, database::PreferredInsulin{});
    cbInsulinDesc_->clear();
    // List and choices_ are filled in step, entry by entry. CommitInsulinChoice uses the list's
    // index directly in choices_, so sorting or skipping entries in only one of them would pair a
    // name with another insulin's shares.
    for (int index = 0; index <= last; ++index) {
      database::PreferredInsulin& choice = choices_[static_cast<size_t>(index)];
      choice.basalie = share(basal, index);
      choice.bolusie = share(bolus, index);
      choice.desc = index < names.size() ? names.at(index) : QString();
      cbInsulinDesc_->addItem(choice.desc);
    }
  });
}

// --- column switches

void QuickEntry::showColumn(int column, bool shown) {
  // A switch may be set before the grid has its columns. The column number is then out of range
  // and nothing is shown or hidden, but the caller has already stored the flag.
  if (column >= 0 && column < grid_->columnCount()) grid_->setColumnVisible(column, shown);
}

void QuickEntry::setShowDate(bool value) {
  automation::runOperation(this, [&] {
    // The pattern of all the switches below: store the flag first, then apply it to the column or
    // columns it governs.
    keep(showDate_, value, "ShowDate");
    showColumn(kDate, value);
  });
}
void QuickEntry::setShowTime(bool value) {
  automation::runOperation(this, [&] {
    keep(showTime_, value, "ShowTime");
    showColumn(kTime, value);
  });
}
void QuickEntry::setShowGlucose(bool value) {
  automation::runOperation(this, [&] {
    keep(showGlucose_, value, "ShowGlucose");
    showColumn(kGlucose, value);
  });
}
void QuickEntry::setShowEvent(bool value) {
  automation::runOperation(this, [&] {
    keep(showEvent_, value, "ShowEvent");
    showColumn(kEvent, value);
  });
}
void QuickEntry::setShowComment(bool value) {
  automation::runOperation(this, [&] {
    keep(showComment_, value, "ShowComment");
    showColumn(kComment, value);
  });
}
void QuickEntry::setShowPic(bool value) {
  automation::runOperation(this, [&] {
    keep(showPic_, value, "ShowPic");
    showColumn(kPicture, value);
    // The pictures are redrawn as well, again only if the grid already has that column.
    if (grid_->columnCount() > kPicture) grid_->refreshColumn(kPicture);
  });
}
void QuickEntry::setShowIG(bool value) {
  automation::runOperation(this, [&] {
    keep(showIG_, value, "ShowIG");
    // Governs three columns, two of which also have switches of their own, ShowPic and ShowIGType.
    // Whichever of these is set last decides what is seen; the other flags keep their stored
    // values.
    for (int column : {kPicture, kInsulinName, kInsulinTotal}) showColumn(column, value);
  });
}
void QuickEntry::setShowIGType(bool value) {
  automation::runOperation(this, [&] {
    keep(showIGType_, value, "ShowIGType");
    showColumn(kInsulinName, value);
  });
}
void QuickEntry::setShowBolus(bool value) {
  automation::runOperation(this, [&] {
    // This affects only the column's visibility. ValidateRow asks for the bolus cell whether or
    // not the column is shown.
    keep(showBolus_, value, "ShowBolus");
    showColumn(kBolus, value);
  });
}
void QuickEntry::setShowBasal(bool value) {
  automation::runOperation(this, [&] {
    keep(showBasal_, value, "ShowBasal");
    showColumn(kBasal, value);
  });
}
void QuickEntry::setShowBU(bool value) {
  automation::runOperation(this, [&] {
    keep(showBU_, value, "ShowBU");
    showColumn(kBreadUnits, value);
  });
}
void QuickEntry::setShowSP(bool value) {
  automation::runOperation(this, [&] {
    keep(showSP_, value, "ShowSP");
    showColumn(kSport, value);
  });
}
void QuickEntry::setShowBP(bool value) {
  automation::runOperation(this, [&] {
    keep(showBP_, value, "ShowBP");
    // Both blood pressure values and the pulse are shown or hidden together; there is no separate
    // switch for the pulse.
    for (int column : {kSystolic, kDiastolic, kPulse}) showColumn(column, value);
  });
}
void QuickEntry::setShowMed(bool value) {
  automation::runOperation(this, [&] {
    keep(showMed_, value, "ShowMed");
    showColumn(kMedication, value);
  });
}

// --- new instance, load and save

void QuickEntry::initProperties() {
  // The same font that readProperties falls back on, so new and loaded controls start alike.
  font_ = QApplication::font();
  // The password another control set stays: a new quick entry only marks an
  // unset password as "use the configured default".
  common::setGridPasswordPlaceholder();
}

void QuickEntry::readProperties(const automation::PropertyBag& bag) {
  loading_ = true;
  // The guard clears the flag on every way out, including an exception. A flag left on would stop
  // later property writes from being marked as changes.
  const auto done = qScopeGuard([this] { loading_ = false; });
  const BagReader in(bag);
  // Fields are filled directly rather than through the setters, so no column is shown or hidden
  // and no caption changes here. The fallback values must agree with those in writeProperties: a
  // value left out of the bag because it equals its default reads back correctly only if both
  // sides name the same default.
  foreColor_ = in.lng("ForeColor", 0);
  enabled_ = in.boolean("Enabled", false);
  font_ = in.font("Font", QApplication::font());
  backStyle_ = in.integer("BackStyle", 0);
  grid_->setBorderStyle(in.lng("BorderStyle", 1));
  style_ = in.integer("Style", 0);
  backColor_ = in.colour("BackColor", 0);
  borderStyle_ = in.lng("BorderStyle", 0);
  // The fallback is a 16-bit 0, not an empty variant; writeProperties compares against the same
  // type.
  patid_ = in.held("PatId", QVariant::fromValue<short>(0));
  showDate_ = in.boolean("ShowDate", true);
  showTime_ = in.boolean("ShowTime", true);
  showGlucose_ = in.boolean("ShowGlucose", true);
  showEvent_ = in.boolean("ShowEvent", true);
  showComment_ = in.boolean("ShowComment", true);
  lstComments_ = in.held("lstComments", QVariant::fromValue<short>(0));
  lstMethods_ = in.held("lstMethods", QString());
  // OLE colours hold red in the lowest byte, so 0xFF is red, 0xFFFF yellow and 0xFFFF00 cyan.
  colorBGHypo_ = in.colour("colorBGHypo", 0xFFFF00);
  colorBGTarget_ = in.colour("colorBGTarget", 0xFFFF);
  colorBGHyper_ = in.colour("colorBGHyper", 0xFF);
  // With these two fallbacks, StyleCell treats 50 to 170 inclusive as on target.
  bgHypo_ = in.integer("bgHypo", 50);
  bgHyper_ = in.integer("bgHyper", 170);
  bgUnit_ = in.held("bgUnit", QVariant::fromValue<short>(0));
  bgHighLight_ = in.boolean("bgHighLight", true);
  appTitle_ = in.text("AppTitle", QString());
  databaseName_ = in.held("DatabaseName", QVariant::fromValue<short>(0));
  // Adding, updating and appearance are kept by the grid alone; writeProperties asks the grid for
  // them again.
  grid_->setAllowAddNew(in.boolean("AllowAddNew", true));
  grid_->setAllowUpdate(in.boolean("AllowUpdate", true));
  grid_->setAppearance(in.lng("Appearance", 0));
  showPic_ = in.boolean("ShowPic", true);
  // A loaded quick entry keeps the password the host or another control set.
  common::setGridPasswordPlaceholder();
}

void QuickEntry::writeProperties(automation::PropertyBag& bag) const {
  // Mirrors readProperties key by key, with each value followed by its default. The insulin names
  // and their share lists have no entry, so they do not travel with the saved form.
  BagWriter out(bag);
  out.colour("BackColor", grid_->backColor(), kSystemWindowColour);
  out.lng("ForeColor", foreColor_, 0);
  out.boolean("Enabled", enabled_, false);
  out.font("Font", font_, QApplication::font());
  out.integer("BackStyle", backStyle_, 0);
  out.lng("BorderStyle", grid_->borderStyle(), 1);
  out.integer("Style", style_, 0);
  out.colour("BackColor", backColor_, 0);
  out.lng("BorderStyle", borderStyle_, 0);
  // The key must keep the spelling that readProperties asks for; a key spelled differently would
  // load as its default.
  out.held("PatId", patid_, QVariant::fromValue<short>(0));
  out.boolean("ShowDate", showDate_, true);
  out.boolean("ShowTime", showTime_, true);
  out.boolean("ShowGlucose", showGlucose_, true);
  out.boolean("ShowEvent", showEvent_, true);
  out.boolean("ShowComment", showComment_, true);
  out.held("lstComments", lstComments_, QVariant::fromValue<short>(0));
  out.held("lstMethods", lstMethods_, QString());
  out.colour("colorBGHypo", colorBGHypo_, 0xFFFF00);
  out.colour("colorBGTarget", colorBGTarget_, 0xFFFF);
  out.colour("colorBGHyper", colorBGHyper_, 0xFF);
  out.integer("bgHypo", bgHypo_, 50);
  out.integer("bgHyper", bgHyper_, 170);
  out.held("bgUnit", bgUnit_, QVariant::fromValue<short>(0));
  out.boolean("bgHighLight", bgHighLight_, true);
  out.text("AppTitle", appTitle_, QString());
  out.held("DatabaseName", databaseName_, QVariant::fromValue<short>(0));
  // Taken from the grid at the moment of saving, so changes made directly on the grid are saved
  // too.
  out.boolean("AllowAddNew", grid_->allowAddNew(), true);
  out.boolean("AllowUpdate", grid_->allowUpdate(), true);
  out.lng("Appearance", grid_->appearance(), 0);
  out.boolean("ShowPic", showPic_, true);
  // The database password is never saved.
}

}  // namespace zevaro::grids::quickentry
