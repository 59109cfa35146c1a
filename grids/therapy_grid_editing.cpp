// Editing of the therapy grids: the cells in the grid with their checks, the
// drop-down lists floated over the cells, the record dialogs opened from a
// cell or from the pop-up menu, the pop-up menu's commands and its day
// templates.
#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QPointer>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "database/entry_file.h"
#include "database/event_names.h"
#include "dialogs/edit_dispatcher.h"
#include "grids/measurement_grid_support.h"
#include "grids/therapy_commands.h"
#include "grids/therapy_edits.h"
#include "grids/therapy_grid.h"
#include "grids/therapy_templates.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/grid/virtual_keys.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grids {

namespace {

constexpr std::int32_t kOutside = -9999;
constexpr qint16 kInsulin = 2;
constexpr qint16 kMeal = 3;
constexpr qint16 kSport = 4;
constexpr qint16 kMedication = 5;
// The sport grid's minutes and end-time columns.
constexpr int kSportMinutes = 2;
constexpr int kSportEnd = 7;
// The insulin grid's name, total and pictogram columns.
constexpr int kInsulinName = 4;
constexpr int kInsulinTotal = 5;
constexpr int kInsulinPictogram = 8;

// How the four grids differ in their editing.
struct KindRules {
  bool lockInGrid;           // imported rows cannot be edited in the grid
  bool modifiedAfterDialog;  // DataModified after a cell's dialog that saved
  bool keepRowAfterDialog;   // the current row comes back after a cell's dialog
  bool anyKeyOpensList;      // any key but the arrows opens a list (else Enter)
  bool listModifies;         // taking the event or comment list raises DataModified
  bool eventTextFromList;    // the event cell shows the list entry's text
  bool beepBeforeDelete;
  bool modifiedBeforeReload;  // after a delete: DataModified, then the reload
};

KindRules rulesOf(qint16 kind) {
  switch (kind) {
    case kInsulin:
      return {true, true, false, true, true, false, true, false};
    case kMeal:
      return {false, false, false, false, false, false, false, false};
    case kMedication:
      return {false, true, true, false, true, true, true, true};
    default:
      return {false, true, false, false, true, true, true, true};
  }
}

bool isArrowKey(int keyCode) {
  return keyCode >= 37 && keyCode <= 40;
}

}  // namespace

void TherapyGridBase::setUpEditing() {
  templates_ = new TemplateSubmenu(mnu1_, mnu_[2], layout_.entryKind);
  connect(templates_, &TemplateSubmenu::chosen, this, &TherapyGridBase::insertTemplates);
}

void TherapyGridBase::attachNameList(grid::GridDropDown* dropDown) {
  connect(dropDown, &grid::GridDropDown::focused, this, [this, dropDown] {
    QComboBox* list = dropDown->list();
    if (list == nullptr) return;
    const QString name = currentRow() == kOutside ? QString() : grid_->cellText(nameColumn());
    common::MatchList(list, name, false);
  });
  connect(dropDown, &grid::GridDropDown::taken, this, [this] { nameTaken(); });
}

bool TherapyGridBase::isNumberColumn(int column) const {
  switch (layout_.entryKind) {
    case kInsulin:
      return column == kInsulinTotal;
    case kMeal:
    case kMedication:
    case kSport:
      return column == 2;
    default:
      return false;
  }
}

common::EventCode TherapyGridBase::eventCodeOfCell(const QVariant& value,
                                                   const common::EventCode& current) const {
  return eventCodeOfText(cbEvents_, value, current, saveFile().path);
}

// --- cell styles and checks

void TherapyGridBase::fetchStyle(const QVariant&, int, grid::CellStyle*) {}

void TherapyGridBase::checkCell(int column, bool* cancel) {
  const QString typed = grid_->cellText(column);
  if (column == 0 || column == 1) {
    checkDateOrTime(column, typed, false, cancel);
    return;
  }
  if (layout_.entryKind == kSport && column == kSportEnd) {
    if (typed.trimmed().isEmpty()) return;
    OleDate end = 0;
    if (!common::CheckTime(typed, end, nullptr, false)) {
      ui::ui().beep();
      *cancel = true;
      return;
    }
    grid_->setCellText(kSportEnd, shortTime(end));
    // An end before the start lies on the next day.
    if (const auto start = automation::cDate(grid_->cellText(1)); start.ok())
      grid_->setCellText(kSportMinutes, QString::number(minutesFromTo(start.value(), end)));
    return;
  }
  if (!isNumberColumn(column)) {
    if (layout_.entryKind == kInsulin && column == kInsulinName) grid_->refreshColumn(kInsulinPictogram);
    return;
  }
  const bool minutes = layout_.entryKind == kSport && column == kSportMinutes;
  if (minutes && typed.trimmed().isEmpty()) return;
  const std::optional<double> number = typedNumber(typed);
  const std::optional<std::int16_t> wholeMinutes = minutes ? typedMinutes(typed) : std::nullopt;
  if (!number || (minutes && !wholeMinutes)) {
    // The cell stays in editing, and a row being added is kept.
    ui::ui().beep();
    ui::messageBox(numberRefusedText(), ui::MessageButtons::Ok, ui::MessageIcon::Exclamation, appTitle_);
    *cancel = true;
    return;
  }
  if (*number < 0) {
    // No dose, meal or duration is below 0: refused as the dialogs and the
    // quick entry refuse it, the cell stays in editing.
    ui::ui().beep();
    ui::messageBox(textOr(629, QStringLiteral("Bitte geben Sie einen gültigen Wert ein.")),
                   ui::MessageButtons::Ok, ui::MessageIcon::Exclamation, appTitle_);
    *cancel = true;
    return;
  }
  if (!minutes) {
    // In the user's notation, as the row's conversion reads it.
    grid_->setCellText(column, automation::cStr(*number).valueOr(typed));
    return;
  }
  grid_->setCellText(kSportMinutes, QString::number(*wholeMinutes));
  if (const auto start = automation::cDate(grid_->cellText(1)); start.ok())
    grid_->setCellText(kSportEnd, shortTime(timeAfter(start.value(), *wholeMinutes)));
}

void TherapyGridBase::checkRow(bool*) {
  completeDateAndTime(grid_, 0, 1, shownUntil());
}

// --- the lists

void TherapyGridBase::openList(int column) {
  const KindRules rules = rulesOf(layout_.entryKind);
  if (rules.lockInGrid && editMode_ == 0 && rowLockedInGrid()) {
    ui::ui().beep();
    showMessage(688, {}, int(ui::MessageButtons::Ok), int(ui::MessageIcon::Information), appTitle_);
    grid_->setFocus();
    return;
  }
  if (column != nameColumn() || nameDropDown() == nullptr) {
    MeasurementGrid::openList(column);
    return;
  }
  const int top = grid_->currentRowTop();
  if (top < 0) return;
  nameDropDown()->showOver(QRect(grid_->x() + grid_->columnLeft(column), grid_->y() + top,
                                 grid_->columnWidthPixels(column), grid_->rowHeight(grid_->row())));
}

void TherapyGridBase::eventTaken() {
  const int index = cbEvents_->currentIndex();
  if (index >= 0) {
    const std::int16_t code = automation::cInt(cbEvents_->itemData(index)).valueOr(0);
    const bool fromList = rulesOf(layout_.entryKind).eventTextFromList;
    grid_->setCellText(layout_.eventColumn,
                       fromList ? cbEvents_->itemText(index) : common::GetEvent(code, saveFile().path));
  }
  eventDropDown_->hide();
  if (rulesOf(layout_.entryKind).listModifies) automation::emitToHost(this, &TherapyGridBase::DataModified);
  grid_->setFocus();
}

void TherapyGridBase::commentTaken() {
  grid_->setCellText(layout_.commentColumn, cbComments_->currentText());
  commentDropDown_->hide();
  if (rulesOf(layout_.entryKind).listModifies) automation::emitToHost(this, &TherapyGridBase::DataModified);
  grid_->setFocus();
}

// --- the grid's events

void TherapyGridBase::beforeColumnEdit(int column, int key, bool* cancel) {
  const KindRules rules = rulesOf(layout_.entryKind);
  if (editMode_ == 1) {
    *cancel = true;
    // A saved dialog reloads the rows: rows not saved are settled first.
    if (!settleUnsavedRows()) return;
    actOnShown([&] { editInDialog(column, key, grid_->addNewMode(), currentRow()); });
    return;
  }
  if (rules.lockInGrid && rowLockedInGrid()) {
    *cancel = true;
    ui::ui().beep();
    showMessage(688, {}, int(ui::MessageButtons::Ok), int(ui::MessageIcon::Information), appTitle_);
    grid_->setFocus();
    return;
  }
  if (layout_.entryKind == kInsulin && column == nameColumn()) {
    // Enter on the name re-applies the row's insulin to its total.
    *cancel = true;
    openList(column);
    if (key == grid::kKeyReturn && nameDropDown() != nullptr && nameDropDown()->isShown()) nameTaken();
    return;
  }
  if (column == layout_.eventColumn || column == layout_.commentColumn || column == nameColumn()) {
    *cancel = true;
    openList(column);
  }
}

void TherapyGridBase::keyDownInGrid(int* keyCode, int shift) {
  Q_UNUSED(shift);
  const int key = *keyCode;
  const int column = grid_->col();
  const bool listColumn =
      column == layout_.eventColumn || column == layout_.commentColumn || column == nameColumn();
  const bool opens = rulesOf(layout_.entryKind).anyKeyOpensList ? !isArrowKey(key) : key == grid::kKeyReturn;
  if (opens && listColumn && !grid_->editActive()) {
    grid::GridDropDown* dropDown = column == layout_.eventColumn     ? eventDropDown_
                                   : column == layout_.commentColumn ? commentDropDown_
                                                                     : nameDropDown();
    *keyCode = 0;
    if (dropDown == nullptr || dropDown->isShown()) return;
    openList(column);
    // Enter on the insulin name re-applies the row's insulin to its total.
    if (key == grid::kKeyReturn && layout_.entryKind == kInsulin && column == nameColumn() &&
        dropDown->isShown())
      nameTaken();
    return;
  }
  if (key == grid::kKeyDelete && grid_->selectedBookmarks().size() > 1) *keyCode = 0;
}

// --- the record dialogs

void TherapyGridBase::editInDialog(int column, int key, bool addNew, std::int32_t row) {
  const KindRules rules = rulesOf(layout_.entryKind);
  const int position = grid_->row();
  // The grid may be destroyed while the dialog is shown: it stops there.
  bool saved = false;
  if (addNew) {
    const Selection shown = shownSelection();
    saved = common::EditEntry(this, layout_.entryKind, shown.templateId, 0, shown.from, shown.until,
                              shown.timeFrom, shown.timeUntil, qint16(column), qint16(key), true, false,
                              shown.file.path, shown.file.password);
  } else if (const auto entry = rowKey(row)) {
    bool locked = false;
    if (rules.lockInGrid) {
      locked = lockImported_ && entry->second > 0;
      common::library().bLockImported = lockImported_;
    }
    const OleDate time = automation::cDate(grid_->cellText(1)).valueOr(0);
    // The row is edited where it was loaded from: that file, and that
    // template or the diary.
    const std::int32_t templateId = shownTemplateId();
    if (templateId != 0) {
      saved =
          common::EditEntry(this, layout_.entryKind, templateId, entry->first, 0, 0, time, time,
                            qint16(column), qint16(key), false, false, saveFile().path, saveFile().password);
    } else {
      const OleDate day = automation::cDate(grid_->cellText(0)).valueOr(0);
      saved =
          common::EditEntry(this, layout_.entryKind, 0, entry->first, day, day, time, time, qint16(column),
                            qint16(key), false, locked, saveFile().path, saveFile().password);
    }
  }
  if (layout_.entryKind != kInsulin) grid_->setCol(column);
  if (rules.keepRowAfterDialog) grid_->setRow(position);
  // Only a dialog that stored something changed the data.
  if (saved && rules.modifiedAfterDialog) automation::emitToHost(this, &TherapyGridBase::DataModified);
  if (layout_.entryKind != kInsulin) grid_->setFocus();
}

void TherapyGridBase::newEntryFromMenu() {
  // A new entry is proposed in the period shown and stored in the file and
  // template (or the diary) shown.
  const Selection shown = shownSelection();
  common::EditEntry(this, layout_.entryKind, shown.templateId, 0, shown.from, shown.until, shown.timeFrom,
                    shown.timeUntil, 0, 0, true, false, shown.file.path, shown.file.password);
  RefreshData();
}

void TherapyGridBase::editEntryFromMenu(std::int32_t row) {
  const auto entry = rowKey(row);
  if (!entry) return;
  const Selection shown = shownSelection();
  common::EditEntry(this, layout_.entryKind, shown.templateId, entry->first, shown.from, shown.until,
                    shown.timeFrom, shown.timeUntil, 0, 0, false, entry->second >= 1, shown.file.path,
                    shown.file.password);
  RefreshData();
  grid_->setRow(row);
}

bool TherapyGridBase::confirmDelete(const QString& description) {
  if (!confirmDelete_) return true;
  return confirmEntryDelete(description, rulesOf(layout_.entryKind).beepBeforeDelete);
}

bool TherapyGridBase::settleUnsavedRows() {
  if (!unsavedChanges()) return true;
  // The host may destroy the grid while the question is shown: the
  // command ends there.
  const UnsavedRows answer = askUnsavedRows(appTitle_);
  switch (answer) {
    case UnsavedRows::Save:
      return Action(1);
    case UnsavedRows::Discard:
      grid_->rebind();
      return true;
    default:
      return false;
  }
}

// --- the pop-up menu

void TherapyGridBase::ShowContextMenu() {
  for (int index = 0; index < 3; ++index) {
    if (const auto caption = common::loadres(5760 + index))
      mnu_[static_cast<size_t>(index)]->setText(*caption);
  }
  templates_->loadCaptions();
  const auto entry = rowKey(currentRow());
  mnu_[0]->setVisible(grid_->allowAddNew());
  {
    // The templates offered are those of the patient and day whose rows are
    // shown, and none while the rows shown are a template's.
    const database::EntryFile file = saveFile();
    const database::PasswordOfFile password(file);
    templates_->prepare(file.path, shownFrom(), shownTemplateId());
  }
  const bool onEntry = entry && entry->first != 0;
  mnu_[1]->setVisible(onEntry);
  mnu_[2]->setVisible(onEntry);
  if (entry) {
    if (const auto caption = common::loadres(entry->second >= 1 ? 5753 : 5754)) mnu_[1]->setText(*caption);
  }
  if (menuModal_) {
    automation::hostCode([this] { mnu1_->exec(QCursor::pos()); });
  } else {
    mnu1_->popup(QCursor::pos());
  }
}

void TherapyGridBase::menuChoice(int index) {
  automation::runOperation(this, [&] {
    // The commands act on the rows shown, and the rows are read again as shown.
    actOnShown([&] { runMenuChoice(index); });
  });
}

void TherapyGridBase::runMenuChoice(int index) {
  const std::int32_t row = currentRow();
  switch (index) {
    case 0:
      if (settleUnsavedRows()) newEntryFromMenu();
      return;
    case 1:
      if (settleUnsavedRows()) editEntryFromMenu(row);
      return;
    case 2: {
      const auto entry = rowKey(row);
      if (!entry || entry->first == 0) return;
      const Selection asked = shownSelection();
      if (!confirmDelete(deleteDescription(row))) return;
      if (!settleUnsavedRows()) return;
      deleteAndReload(entry->first, asked, rulesOf(layout_.entryKind).modifiedBeforeReload);
      return;
    }
    default:
      return;
  }
}

void TherapyGridBase::insertTemplates(int index) {
  automation::runOperation(this, [&] {
    if (index == 1) return;
    actOnShown([&] {
      if (!settleUnsavedRows()) return;
      QString failure;
      {
        // The template goes into the day shown of the patient whose rows are
        // shown, whatever file and period the host names now.
        const database::EntryFile file = saveFile();
        const database::PasswordOfFile password(file);
        automation::errorState().clear();
        if (!templates_->insert(index, file.path, shownFrom()) && automation::errorState().failed())
          failure = automation::errorState().failureText();
      }
      RefreshData();
      // A copy the file refused (locked, not writable) is said, after the
      // reload, whose end sets the status text.
      if (!failure.isEmpty()) setStatus(failure);
    });
  });
}

}  // namespace zevaro::grids
