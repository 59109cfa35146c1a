#include "grids/therapy_grid.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <optional>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/delete_data.h"
#include "database/event_names.h"
#include "database/patient_reads.h"
#include "database/reader_session.h"
#include "database/templates.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/grid/grid_drop_down.h"
#include "platform/ui/busy_pointer.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grids {

namespace {

// The status text of a save that stored nothing.
constexpr int kNotStoredText = 627;
// The standard dispatch id of a control's font.
constexpr automation::DispatchTable::DispatchId kFontId = -512;

}  // namespace

TherapyGridBase::TherapyGridBase(const Layout& layout, const char* gridName, QWidget* parent)
    : MeasurementGrid(layout, gridName, parent) {
  // A new instance edits in the grid; the other starting values are the
  // members' own.
  editMode_ = 0;
  databaseName_ = QVariant::fromValue<short>(0);
  setUpEditing();
  // The therapy grids' event list stays on Escape and takes the chosen event
  // when the focus leaves it.
  eventDropDown()->setEscapeKeepsList(true);
  eventDropDown()->setFocusLossTakes(true);
}

// --- load and save

void TherapyGridBase::RefreshData() {
  automation::runOperation(this, automation::Work::rows, [&] {
    const Selection selection = selectionToLoad();
    const QString path = selection.file.path;
    if (path.isEmpty()) return;
    const database::PasswordOfFile password(selection.file);
    common::readCustomEventNames(path);
    bool read = false;
    // The hourglass goes also when the host ends the load by destroying the
    // grid in its answer to the status or to the rows' change.
    std::optional<ui::BusyPointer> busy;
    {
      database::ReaderSession session(path, true);
      setStatusFromLanguage(2009);
      busy.emplace();
      clearRows();
      if (session.isOpen()) {
        database::ReaderQuery query = session.open(loadQuery(selection), database::RecordsetType::Dynaset);
        read = readQueryRows(query);
      }
    }
    loadedFrom(selection, read);
    showLoadedRows();
    refillKindLists();
    CleanUp();
    grid_->setRow(0);
    busy.reset();
    sayLoadResult();
  });
}

bool TherapyGridBase::Action(short mode) {
  bool done{};
  automation::runOperation(this, [&] {
    done = [&]() -> bool {
      if (mode != 1) return false;
      if (!commitPendingRow()) return false;
      // The rows belong to the file and template they were read from.
      const database::EntryFile file = saveFile();
      const std::int32_t templateId = shownTemplateId();
      if (file.empty() || templateId < 0) {
        // No file, or a template id that names no template: the rows are not
        // written anywhere, least of all into the diary.
        setStatusFromLanguage(kNotStoredText);
        return false;
      }
      return saveStore(file, templateId);
    }();
  });
  return done;
}

// --- grid

void TherapyGridBase::setUpGridBehaviour() {
  grid_->setColumnsResizable(false);
  grid_->setStretchLastColumn(true);
  grid_->setAllowDelete(false);
}

int TherapyGridBase::columnOfSwitch(std::initializer_list<std::pair<const char*, int>> switches,
                                    const char* name) {
  for (const auto& [key, column] : switches) {
    if (qstrcmp(key, name) == 0) return column;
  }
  return -1;
}

automation::DispatchTable TherapyGridBase::numberedTable(std::initializer_list<const char*> members) {
  automation::DispatchTable table;
  automation::DispatchTable::DispatchId next = 1;
  for (const char* member : members) {
    const QString name = QLatin1String(member);
    if (table.id(name)) continue;
    table.add(name == QLatin1String("Font") ? kFontId : next++, name);
  }
  return table;
}

// --- deleting

bool TherapyGridBase::deleteEntry(std::int32_t id, const Selection& asked) {
  // The row's entry is in the source its row was read from: the diary or a
  // day template of the file.
  const std::int32_t templateId = asked.templateId;
  const database::EntryFile& file = asked.file;
  const database::PasswordOfFile password(file);
  if (templateId == 0)
    return database::db_DeleteData(file.path, layout_.entryKind, id, 0, 0, 0, 0, QString(), QString());
  if (templateId > 0) return database::db_DeleteTemplateEntry(file.path, layout_.entryKind, id, templateId);
  // A template id that names no template: nothing is deleted anywhere.
  automation::errorState().set(3078, common::loadres(kNotStoredText).value_or(QString()));
  return false;
}

// --- published members

void TherapyGridBase::settemplateid(short value) {
  keep(templateId_, value, "TemplateID");
}

void TherapyGridBase::setDataModifiedValue(bool value) {
  keep(dataModified_, value, "DataModified");
}

void TherapyGridBase::setDatabaseNameUnmarked(const QVariant& value) {
  const bool wasLoading = loading_;
  loading_ = true;
  setDatabaseName(value);
  loading_ = wasLoading;
}

void TherapyGridBase::setDBPWUnmarked(const QString& value) {
  common::library().sDBPassword = value;
}

void TherapyGridBase::setShowDesc(bool value) {
  automation::runOperation(this, [&] {
    keep(showDesc_, value, "ShowDesc");
    showColumn(switchColumn("ShowDesc"), value);
  });
}

// --- saved form

void TherapyGridBase::initProperties() {
  font_ = QApplication::font();
}

void TherapyGridBase::readProperties(const automation::PropertyBag& bag) {
  loading_ = true;
  const auto done = qScopeGuard([this] { loading_ = false; });
  const BagReader in(bag);
  readFormHead(in);
  readKindKeys(in, BagSlot::ValueSwitch);
  showEvent_ = in.boolean("ShowEvent", true);
  showComment_ = in.boolean("ShowComment", true);
  readKindKeys(in, BagSlot::AfterComment);
  lstComments_ = in.held("lstComments", QVariant::fromValue<short>(0));
  lstEvents_ = in.held("lstEvents", QVariant::fromValue<short>(0));
  readKindKeys(in, BagSlot::AfterEvents);
  appTitle_ = in.text("AppTitle", QString());
  databaseName_ = in.held("DatabaseName", QVariant::fromValue<short>(0));
  grid_->setAllowAddNew(in.boolean("AllowAddNew", true));
  grid_->setAllowUpdate(in.boolean("AllowUpdate", true));
  templateId_ = in.integer("TemplateID", 0);
  dataModified_ = in.boolean("DataModified", false);
  readKindKeys(in, BagSlot::AfterDataModified);
  editMode_ = in.integer("EditMode", 1);
  confirmDelete_ = in.boolean("ConfirmDelete", true);
  readKindKeys(in, BagSlot::Last);
}

void TherapyGridBase::writeProperties(automation::PropertyBag& bag) const {
  BagWriter out(bag);
  writeFormHead(out);
  writeKindKeys(out, BagSlot::ValueSwitch);
  out.boolean("ShowEvent", showEvent_, true);
  out.boolean("ShowComment", showComment_, true);
  writeKindKeys(out, BagSlot::AfterComment);
  out.held("lstComments", lstComments_, QVariant::fromValue<short>(0));
  out.held("lstEvents", lstEvents_, QVariant::fromValue<short>(0));
  writeKindKeys(out, BagSlot::AfterEvents);
  out.text("AppTitle", appTitle_, QString());
  out.held("DatabaseName", databaseName_, QVariant::fromValue<short>(0));
  out.boolean("AllowAddNew", grid_->allowAddNew(), true);
  out.boolean("AllowUpdate", grid_->allowUpdate(), true);
  out.integer("TemplateID", templateId_, 0);
  out.boolean("DataModified", dataModified_, false);
  writeKindKeys(out, BagSlot::AfterDataModified);
  // "EditMode" is read but never written; the database password is never saved.
  out.boolean("ConfirmDelete", confirmDelete_, true);
  writeKindKeys(out, BagSlot::Last);
}

void TherapyGridBase::readTypesAndSwitch(const BagReader& in, const char* switchKey, bool& valueSwitch) {
  lstInsulinTypes_ = in.text("lstInsulinTypes", QString());
  valueSwitch = in.boolean(switchKey, true);
}

void TherapyGridBase::writeTypesAndSwitch(BagWriter& out, const char* switchKey, bool valueSwitch) const {
  out.text("lstInsulinTypes", lstInsulinTypes_, QString());
  out.boolean(switchKey, valueSwitch, true);
}

}  // namespace zevaro::grids
