/*
 * Shows the blood-pressure entries of one selection in an unbound grid and saves the edits back.
 * RefreshData runs the pressure query into store_; cells are then read through GetCellText and
 * written through SetCellValue, each finding its row by bookmark. checkCell and checkRow refuse
 * bad input by setting the cancel flag, before the row reaches the file. Action(1) hands the rows
 * to the shared saveRows, which compares them with the rows as loaded. The dialog paths go through
 * common::EditEntry instead, and the rows are reloaded from the file afterwards.
 */
#include "grids/bp_data_entry.h"

#include <QPointer>
#include <QTime>
#include <optional>

#include "common/device_descriptions.h"
#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "database/event_names.h"
#include "database/patient_reads.h"
#include "database/reader_session.h"
#include "database/record_writers.h"
#include "database/sql_diary.h"
#include "dialogs/edit_dispatcher.h"
#include "grids/measurement_grid_support.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/ui/busy_pointer.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grids {

ZEVARO_REGISTER_CONTROL(BPDataEntry, "BPDataEntry");

namespace {

using automation::cDate;
using automation::cInt;
using automation::cLng;
using automation::cStr;
using automation::oleFormat;
using common::PressureRow;

// The values are positions: columnSpecs lists its entries in this order, and checkRow derives a
// caption number from the distance to kSys. kSys, kDia and kPulse must therefore stay adjacent and
// in this order.
enum Column {
  kDate = 0,
  kTime = 1,
  kSys = 2,
  kDia = 3,
  kPulse = 4,
  kMethod = 5,
  kEvent = 6,
  kComment = 7,
  kLock = 8,
  kId = 9
};

constexpr MeasurementGrid::Layout kLayout{1, kMethod, kEvent, kComment, kLock, kId, 2, false};

// 23:59:59, the end of the day a load puts in place of a TimeUntil of 0.
constexpr OleDate kEndOfDay = (23 * 3600 + 59 * 60 + 59) / 86400.0;

}  // namespace

BPDataEntry::BPDataEntry(QWidget* parent) : DiaryGrid(kLayout, "dbPressuregrid", parent) {
  databaseName_ = QString();
  // Deleting asks first unless this is switched off; confirmDelete answers true without a question
  // when it is false.
  confirmDelete_ = true;
  modifiedOnWrite_ = true;
  store_.clear();
}

// --- rows and cells

QVariant BPDataEntry::GetCellText(const QVariant& bookmark, int column) const {
  const PressureRow* row = store_.at(bookmark);
  // A bookmark that finds no row gives an invalid variant, while a column without text of its own,
  // such as kLock, gives an empty string.
  if (row == nullptr) return {};
  switch (column) {
    case kDate:
      return oleFormat(row->vdate, QStringLiteral("Short Date"));
    case kTime:
      return oleFormat(row->vtime, QStringLiteral("Short Time"));
    case kSys:
      return QString::number(row->BPsys);
    case kDia:
      return QString::number(row->BPdia);
    case kPulse:
      return QString::number(row->BPpulse);
    case kMethod:
      return common::GetImportDesc(1, row->method, false);
    case kEvent:
      return common::eventText(row->event, saveFile().path);
    case kComment:
      return row->comment;
    case kId:
      return QString::number(row->id);
    default:
      return QString();
  }
}

// A value that does not convert raises an error before the assignment, so the member keeps its old
// value. The result is false only when the bookmark finds no row; a column without a case, such as
// kId, is accepted and stores nothing.
bool BPDataEntry::SetCellValue(const QVariant& bookmark, int column, const QVariant& value) {
  PressureRow* row = store_.at(bookmark);
  if (row == nullptr) return false;
  switch (column) {
    case kDate:
      row->vdate = cDate(value).orThrow();
      break;
    case kTime:
      row->vtime = cDate(value).orThrow();
      break;
    case kSys:
      row->BPsys = cInt(value).orThrow();
      break;
    case kDia:
      row->BPdia = cInt(value).orThrow();
      break;
    case kPulse:
      row->BPpulse = cInt(value).orThrow();
      break;
    case kMethod:
      row->method = cInt(value).orThrow();
      break;
    case kEvent:
      // The code comes from the entry selected in the list, not from the text in value.
      row->event = selectedEventCode(cbEvents_);
      break;
    case kComment:
      row->comment = cStr(value).orThrow();
      break;
    default:
      break;
  }
  return true;
}

// Gives a line such as the date, the time and 120/80 mmHg. The index is used unchecked, so the row
// must be one the store holds.
QString BPDataEntry::deleteDescription(std::int32_t row) const {
  const PressureRow& entry = store_.rows[static_cast<size_t>(row)];
  QString description = oleFormat(entry.vdate, QStringLiteral("Short Date")) + QStringLiteral("   ") +
                        oleFormat(entry.vtime, QStringLiteral("Short Time")) + QStringLiteral("   ") +
                        QString::number(entry.BPsys) + QLatin1Char('/') + QString::number(entry.BPdia) +
                        QStringLiteral(" mmHg");
  return description.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// --- load and save

void BPDataEntry::RefreshData() {
  automation::runOperation(this, automation::Work::rows, [&] {
    // Times are fractions of a day, and 0 is midnight at the day's start, which would make an
    // empty window. The value put in its place is 86399 / 86400, one second short of 1.
    if (timeUntil_ == 0 && !actingOnShown_) setTimeUntil(kEndOfDay);
    const Selection selection = selectionToLoad();
    const QString path = selection.file.path;
    // Without a file the load ends before the store is cleared, so rows already loaded stay.
    if (path.isEmpty()) return;
    // Named so that it lives to the end of the operation and outlasts the session opened below; a
    // temporary would be destroyed on this very line.
    const database::PasswordOfFile password(selection.file);
    common::readCustomEventNames(path);
    bool read = false;
    // The hourglass goes also when the host ends the load by destroying the
    // grid in its answer to the status or to the rows' change.
    std::optional<ui::BusyPointer> busy;
    {
      // The inner block closes the session before the rows are shown and the result is told, so no
      // reader is held open during those steps.
      database::ReaderSession session(path, true);
      setStatusFromLanguage(2009);
      busy.emplace();
      // Cleared before it is known whether the file opened: a failed load then leaves an empty
      // store with read still false, not the rows of the previous selection.
      store_.clear();
      if (session.isOpen()) {
        const QString sql = database::SQL_Pressure(0, selection.from, selection.until, selection.timeFrom,
                                                   selection.timeUntil, QString(), QStringLiteral("0"));
        read = loadRows(session.open(sql, database::RecordsetType::Dynaset));
      }
    }
    loadedFrom(selection, read);
    showLoadedRows();
    CleanUp();
    grid_->setRow(0);
    busy.reset();
    sayLoadResult();
  });
}

bool BPDataEntry::loadRows(database::ReaderQuery&& query) {
  // readRows clears the store, then calls this once for each record with a fresh row, up to the
  // store's row limit. The field names have to match the columns that SQL_Pressure returns. After
  // a failed step the store is emptied again and the result is false.
  return readRows(query, [](PressureRow& row, const RowFields& f) {
    row.id = f.lng("id");
    row.vdate = f.date("vdate");
    row.vtime = f.date("vtime");
    row.BPsys = f.integer("BPSys");
    row.BPdia = f.integer("BPDia");
    row.BPpulse = f.integer("BPPulse");
    row.method = f.method();
    row.event = common::eventOf(f.value("Event"));
    row.comment = f.storedText("Comment");
    row.extdata = f.text("extdata");
    row.flag = f.lng("flag");
    row.importid = f.lng("importid");
  });
}

// Mode 1 is the only one that does anything. The result is also false when the pending row is
// refused, when there is no file to save to, or when the user declines to overwrite an entry
// changed elsewhere.
bool BPDataEntry::Action(short mode) {
  bool done{};
  automation::runOperation(this, [&] {
    done = [&]() -> bool {
      if (mode != 1) return false;
      return saveRows(database::db_SavePressureRows);
    }();
  });
  // done is a local and not a member because the host may destroy the grid while the save reports
  // its progress.
  return done;
}

// --- grid set-up

std::vector<ColumnSpec> BPDataEntry::columnSpecs() const {
  // One entry for each Column value, in that order. The lock column alone asks for a style per
  // cell, which is what fetchStyle answers; event and comment alone have a list button.
  return {
      // Wide enough for a date with its four-digit year.
      {1025, {}, 1300, true, false, false, false, false},
      {1014, {}, 800, true, false, false, false, false},
      {5790, {}, 1000, true, false, false, false, false},
      {5791, {}, 1000, true, false, false, false, false},
      {5792, {}, 1000, true, false, false, false, false},
      {1026, {}, 1500, true, false, true, false, false},
      {1027, {}, 2000, false, false, false, true, false},
      {1028, {}, -1, false, false, false, true, false},
      {0, QString(), 300, true, true, false, false, true},
      {0, QString(), -1, false, false, false, false, true},
  };
}

// The lock column follows lockImported_ and has no switch of its own. kId falls to the default and
// stays hidden, though GetCellText still answers for it.
bool BPDataEntry::columnShown(int column) const {
  switch (column) {
    case kDate:
      return showDate_;
    case kTime:
      return showTime_;
    case kSys:
      return showSys_;
    case kDia:
      return showDia_;
    case kPulse:
      return showPulse_;
    case kMethod:
      return showMethod_;
    case kEvent:
      return showEvent_;
    case kComment:
      return showComment_;
    case kLock:
      return lockImported_;
    default:
      return false;
  }
}

// ShowBPSYS, ShowBPDia and ShowBPPulse are not mapped here, since their setters below change the
// column themselves. -1 means that the name belongs to no column.
int BPDataEntry::switchColumn(const char* name) const {
  const QLatin1String key(name);
  if (key == QLatin1String("ShowDate")) return kDate;
  if (key == QLatin1String("ShowTime")) return kTime;
  if (key == QLatin1String("ShowMethod")) return kMethod;
  if (key == QLatin1String("ShowEvent")) return kEvent;
  if (key == QLatin1String("ShowComment")) return kComment;
  return -1;
}

void BPDataEntry::fetchStyle(const QVariant& bookmark, int column, grid::CellStyle* style) {
  const PressureRow* row = store_.at(bookmark);
  // A line without a stored row has no method to judge by, so it gets no picture.
  if (row != nullptr && column == kLock && row->method != 0) style->foregroundPicture = imgLocked_;
}

// --- editing

bool BPDataEntry::pressureAccepted(int column, const QString& typed) {
  if (typed.trimmed().isEmpty()) return false;
  const auto value = cInt(typed);
  if (!value.ok()) return false;
  // The limits are inclusive: 350 is refused as a pulse but accepted as a pressure, and 0 is
  // refused for all three.
  if (column == kPulse) return value.value() >= 1 && value.value() <= 300;
  return value.value() >= 1 && value.value() <= 400;
}

void BPDataEntry::checkCell(int column, bool* cancel) {
  const QString typed = grid_->cellText(column);
  switch (column) {
    case kDate:
    case kTime:
      checkDateOrTime(column, typed, true, cancel);
      return;
    case kSys:
    case kDia:
    case kPulse:
      if (!pressureAccepted(column, typed)) {
        showMessage(629, {}, int(ui::MessageButtons::Ok), int(ui::MessageIcon::None), appTitle_);
        *cancel = true;
      }
      return;
    default:
      return;
  }
}

void BPDataEntry::checkRow(bool* cancel) {
  completeDateAndTime(grid_, kDate, kTime, shownUntil());
  // A line being added has no stored row, so the exception for a missing pulse below cannot apply
  // to it: a new entry needs all three values.
  const PressureRow* stored = grid_->addNewMode() ? nullptr : store_.at(grid_->bookmark());
  for (int column : {kSys, kDia, kPulse}) {
    const QString typed = grid_->cellText(column);
    const auto value = cInt(typed);
    // Only a missing, unreadable or zero value is caught here; the upper limits belong to
    // checkCell. The first column that fails ends the check, so the user gets one message at a
    // time.
    if (!typed.trimmed().isEmpty() && value.ok() && value.value() != 0) continue;
    // An entry stored without a pulse stays editable without one.
    if (column == kPulse && stored != nullptr && stored->BPpulse == 0) continue;
    const std::uint64_t loads = store_.loads;
    // The number picks the name of the missing value: 5711 for systolic, 5712 for diastolic and
    // 5713 for pulse.
    showMessage(691, {text(5711 + column - kSys)}, int(ui::MessageButtons::Ok),
                int(ui::MessageIcon::Exclamation), QString());
    *cancel = true;
    // The host may load other rows while the box is shown: the line it told
    // of is gone then, and no editor opens over the rows loaded.
    if (store_.loads != loads) return;
    grid_->setCol(column);
    grid_->setEditActive(true);
    return;
  }
}

// The code is put into the row at once when there is one. For a line without a stored row only the
// cell's text is set, and SetCellValue later takes the code from the list's selection.
void BPDataEntry::eventTaken() {
  PressureRow* row = store_.at(grid_->bookmark());
  const int index = cbEvents_->currentIndex();
  if (const auto code = cInt(cbEvents_->itemData(index)); row != nullptr && index >= 0 && code.ok())
    row->event = code.value();
  grid_->setCellText(kEvent, cbEvents_->currentText());
  eventDropDown_->hide();
  // Sent last because the host may answer by destroying the grid; no member is touched after it.
  automation::emitToHost(this, &BPDataEntry::DataModified);
}

// A comment has no code behind it, so setting the cell's text is enough; SetCellValue copies it
// into the row.
void BPDataEntry::commentTaken() {
  grid_->setCellText(kComment, cbComments_->currentText());
  commentDropDown_->hide();
  automation::emitToHost(this, &BPDataEntry::DataModified);
}

void BPDataEntry::editInDialog(int column, int key, bool addNew, std::int32_t row) {
  // The grid may be destroyed while the dialog is shown: it stops there.
  if (addNew) {
    const Selection shown = shownSelection();
    common::EditEntry(this, kLayout.entryKind, 0, 0, shown.from, shown.until, shown.timeFrom, shown.timeUntil,
                      qint16(column), qint16(key), true, false, shown.file.path, shown.file.password);
  } else {
    // The setting lives in state shared by the whole library, so this grid's value is put there
    // before the dialog opens.
    common::library().bLockImported = lockImported_;
    const bool locked = rowLockedForDialog(row);
    const auto entry = rowKey(row);
    const auto date = cDate(grid_->cellText(kDate));
    const auto time = cDate(grid_->cellText(kTime));
    // The dialog needs the entry's id and a readable date and time. The entry's own date and time
    // are passed as both ends of the range, where a new entry gets the whole period shown.
    if (entry && date.ok() && time.ok()) {
      common::EditEntry(this, kLayout.entryKind, 0, entry->first, date.value(), date.value(), time.value(),
                        time.value(), qint16(column), qint16(key), false, locked, saveFile().path,
                        saveFile().password);
    }
  }
  // The dispatcher reloads the rows after a dialog that was not cancelled.
  grid_->setCol(column);
  automation::emitToHost(this, &BPDataEntry::DataModified);
}

// --- context menu

void BPDataEntry::newEntryFromMenu() {
  // A new entry is proposed in the period shown and stored in the file shown.
  const Selection shown = shownSelection();
  if (common::EditEntry(this, kLayout.entryKind, 0, 0, shown.from, shown.until, shown.timeFrom,
                        shown.timeUntil, 0, 0, true, false, shown.file.path, shown.file.password)) {
    // Reloaded before the host is told, so a host that reads the rows in its handler finds the new
    // entry.
    RefreshData();
    automation::emitToHost(this, &BPDataEntry::DataModified);
  }
}

void BPDataEntry::editEntryFromMenu(std::int32_t row) {
  const auto key = rowKey(row);
  if (!key) return;
  common::library().bLockImported = lockImported_;
  // The second part of the key is the row's method; 1 or more opens the dialog locked.
  const bool locked = key->second >= 1;
  const Selection shown = shownSelection();
  const bool changed =
      common::EditEntry(this, kLayout.entryKind, 0, key->first, shown.from, shown.until, shown.timeFrom,
                        shown.timeUntil, 0, 0, false, locked, shown.file.path, shown.file.password);
  RefreshData();
  if (changed) {
    RefreshData();
    automation::emitToHost(this, &BPDataEntry::DataModified);
  }
  // RefreshData leaves the cursor on row 0. The position is restored by index, not by the entry's
  // key.
  grid_->setRow(row);
}

bool BPDataEntry::confirmDelete(const QString& description) {
  if (!confirmDelete_) return true;
  ui::ui().beep();
  return ui::messageBox(text(690, {description}), ui::MessageButtons::YesNo, ui::MessageIcon::Question) ==
         ui::MessageAnswer::Yes;
}

// --- published members of the pressure grid

void BPDataEntry::setShowBPSYS(bool value) {
  automation::runOperation(this, [&] {
    keep(showSys_, value, "ShowBPSYS");
    // With fewer columns than this one needs, only the flag is kept; columnShown reports it when
    // asked for the column's visibility.
    if (grid_->columnCount() > kSys) grid_->setColumnVisible(kSys, value);
  });
}

void BPDataEntry::setShowBPDia(bool value) {
  automation::runOperation(this, [&] {
    keep(showDia_, value, "ShowBPDia");
    if (grid_->columnCount() > kDia) grid_->setColumnVisible(kDia, value);
  });
}

void BPDataEntry::setShowBPPulse(bool value) {
  automation::runOperation(this, [&] {
    keep(showPulse_, value, "ShowBPPulse");
    // kPulse is 4, so at least five columns must exist before this one can be addressed.
    if (grid_->columnCount() > kPulse) grid_->setColumnVisible(kPulse, value);
  });
}

}  // namespace zevaro::grids
