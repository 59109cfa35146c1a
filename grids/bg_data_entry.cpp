/*
 * Shows glucose entries in an unbound grid and carries edits from cell to row to database.
 * RefreshData turns the selection into a query and fills store_, from which GetCellText and
 * fetchStyle answer the grid by bookmark. Typed glucose is read by typedValue both in checkCell
 * and in SetCellValue, so check and store agree; checkRow tests the line as a whole, and Action(1)
 * saves the rows. Rows hold glucose in mg/dl whatever unit is displayed, so the unit matters where
 * text is formed or read. Edits made in the dialog go past the store and end with RefreshData.
 */
#include "grids/bg_data_entry.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QTime>
#include <optional>

#include "common/device_descriptions.h"
#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "common/units.h"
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
#include "platform/automation/property_bag.h"
#include "platform/canvas/ole_color.h"
#include "platform/ui/busy_pointer.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grids {

ZEVARO_REGISTER_CONTROL(BGDataEntry, "BGDataEntry");

namespace {

using automation::cBool;
using automation::cDate;
using automation::cDbl;
using automation::cInt;
using automation::cLng;
using automation::cOleColor;
using automation::cStr;
using automation::oleFormat;
using common::GlucoseRow;

// These numbers are grid positions. columnSpecs must list its entries in the same order, and tests
// such as column > kTime or columnCount() > kValue depend on it, so a column cannot be moved here
// alone.
enum Column {
  kDate = 0,
  kTime = 1,
  kValue = 2,
  kMethod = 3,
  kEvent = 4,
  kComment = 5,
  kLock = 6,
  kClass = 7,
  kId = 8
};

// Filled by position. The same description goes to the base grid in the constructor and supplies
// the entryKind argument of the EditEntry calls below.
constexpr MeasurementGrid::Layout kLayout{0, kMethod, kEvent, kComment, kLock, kId, 1, true};

// The pictures of the glucose classes: below, within and above the limits.
QPixmap classPicture(int glucoseClass) {
  QPixmap picture(12, 12);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  if (glucoseClass == 0) {
    painter.setBrush(QColor(0, 160, 0));
    painter.drawEllipse(QRect(1, 1, 10, 10));
  } else {
    // Qt's y axis runs downwards: the apex at y = 11 makes the low arrow point down, the apex at y
    // = 1 makes the high one point up.
    painter.setBrush(glucoseClass < 0 ? QColor(0, 0, 200) : QColor(200, 0, 0));
    const QPolygon arrow = glucoseClass < 0 ? QPolygon({QPoint(1, 3), QPoint(11, 3), QPoint(6, 11)})
                                            : QPolygon({QPoint(1, 9), QPoint(11, 9), QPoint(6, 1)});
    painter.drawPolygon(arrow);
  }
  return picture;
}

}  // namespace

BGDataEntry::BGDataEntry(QWidget* parent)
    : DiaryGrid(kLayout, "dbglucosegrid", parent), typedGlucose_(kValue) {
  // The same short 0 that readProperties and writeProperties use as the default of DatabaseName.
  databaseName_ = QVariant::fromValue<short>(0);
  // Drawn once and kept, because fetchStyle hands them out row by row. A QPixmap needs the running
  // GUI application, so these could not be static objects built before main.
  imgHypo_ = classPicture(-1);
  imgBGOK_ = classPicture(0);
  imgHyper_ = classPicture(1);
  store_.clear();
  // The three connections let typedGlucose_ follow an edit from opening to column update. The host
  // may change bgUnit while a text is half typed; typedUnitIsMgdl then still answers with the unit
  // in which that text was begun.
  connect(grid_, &grid::UnboundGrid::editorOpened, this, [this](int column, bool typedBefore) {
    typedGlucose_.editorOpened(*grid_, column, typedBefore, unitIsMgdl());
  });
  connect(grid_, &grid::UnboundGrid::textTyped, this, [this](int column, bool anew, bool restored) {
    typedGlucose_.edited(*grid_, column, anew, restored, unitIsMgdl());
  });
  connect(grid_, &grid::UnboundGrid::afterColumnUpdate, this,
          [this](int column) { typedGlucose_.kept(column); });
}

// --- rows and cells

bool BGDataEntry::unitIsMgdl() const {
  return unitReadsAsZero(bgUnit_);
}

// An unknown bookmark gives an invalid QVariant. The lock and class columns give an empty text, as
// their content is a picture set in fetchStyle.
QVariant BGDataEntry::GetCellText(const QVariant& bookmark, int column) const {
  const GlucoseRow* row = store_.at(bookmark);
  if (row == nullptr) return {};
  switch (column) {
    case kDate:
      return oleFormat(row->vdate, QStringLiteral("Short Date"));
    case kTime:
      return oleFormat(row->vtime, QStringLiteral("Short Time"));
    case kValue:
      return unitIsMgdl() ? QString::number(row->value) : common::mmol(row->value);
    case kMethod:
      return common::GetImportDesc(0, row->method, true);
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

// A value that does not convert throws out of orThrow before the assignment, so the field keeps
// its old content. Columns with nothing to store, such as the pictures and the id, report success
// without a change.
bool BGDataEntry::SetCellValue(const QVariant& bookmark, int column, const QVariant& value) {
  GlucoseRow* row = store_.at(bookmark);
  if (row == nullptr) return false;
  switch (column) {
    case kDate:
      row->vdate = cDate(value).orThrow();
      break;
    case kTime:
      row->vtime = cDate(value).orThrow();
      break;
    case kValue: {
      // The conversion of the cell check: a text it accepted is stored as it
      // read it, any other is refused.
      const std::optional<std::int16_t> mgdl = typedValue(cStr(value).orThrow(), row->value);
      if (!mgdl) return false;
      row->value = *mgdl;
      break;
    }
    case kMethod:
      row->method = cInt(value).orThrow();
      break;
    case kEvent:
      // The passed value is not used: the cell holds the event's text, while the row needs its
      // code. The combo box must therefore still stand at the chosen event when the cell is
      // written.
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

// row must be a valid index into store_.rows; it is a position, not a bookmark or an id.
QString BGDataEntry::deleteDescription(std::int32_t row) const {
  const GlucoseRow& entry = store_.rows[static_cast<size_t>(row)];
  QString description = oleFormat(entry.vdate, QStringLiteral("Short Date")) + QStringLiteral("   ") +
                        oleFormat(entry.vtime, QStringLiteral("Short Time")) + QStringLiteral("   ") +
                        common::cvUnit(entry.value, unitCode(), true, 0);
  // Keeps the description on one line if one of its parts brings a carriage return.
  return description.replace(QLatin1Char('\r'), QLatin1Char(' '));
}

// Empty text, text that is no number and numbers out of range all come back as nothing, so callers
// need a single test. The unit is that of the typed text, which can differ from the unit now
// displayed.
std::optional<std::int16_t> BGDataEntry::typedValue(const QString& typed, std::int16_t stored) const {
  if (typed.trimmed().isEmpty()) return std::nullopt;
  QString text;
  try {
    text = common::replacedecimal(typed);
  } catch (const automation::AutomationError&) {
    // The failure ends here instead of travelling up, so that checkCell can answer with its own
    // message.
    return std::nullopt;
  }
  double mgdl = 0;
  if (typedUnitIsMgdl()) {
    const auto number = cDbl(text);
    if (!number.ok()) return std::nullopt;
    mgdl = automation::roundHalfEven(number.value());
  } else {
    // An unchanged mmol/l text keeps the stored mg/dl value, which the
    // rounded text could not give back.
    if (stored >= 1 && common::showsStoredMmol(typed, stored)) return stored;
    // Reached with a changed text, or with a stored value below 1, for which there is nothing to
    // keep. Zero and negative numbers are refused before the conversion to mg/dl.
    const auto number = cDbl(text);
    if (!number.ok() || number.value() <= 0) return std::nullopt;
    const auto converted = cDbl(common::mgr(text));
    if (!converted.ok()) return std::nullopt;
    mgdl = automation::roundHalfEven(converted.value());
  }
  // The range is tested after rounding: 0.4 mg/dl becomes 0 and is refused, 1000.4 becomes 1000
  // and passes. It also guarantees that the cast to 16 bits loses nothing.
  if (mgdl < 1 || mgdl > 1000) return std::nullopt;
  return static_cast<std::int16_t>(mgdl);
}

// Both limits belong to the target range. With 50 and 170, a value of 49 gives -1, 50 and 170 give
// 0, and 171 gives 1. The comparison is in mg/dl even when the grid displays mmol/l.
int BGDataEntry::glucoseClass(std::int16_t value) const {
  if (value < bgHypo_) return -1;
  return value <= bgHyper_ ? 0 : 1;
}

// --- load and save

void BGDataEntry::RefreshData() {
  automation::runOperation(this, automation::Work::rows, [&] {
    const Selection selection = selectionToLoad();
    const QString path = selection.file.path;
    // Without a file the load ends here, and the rows already shown stay as they are.
    if (path.isEmpty()) return;
    // Stays in scope for the whole load, covering both the custom event names and the reader
    // session.
    const database::PasswordOfFile password(selection.file);
    common::readCustomEventNames(path);
    bool read = false;
    // The hourglass goes also when the host ends the load by destroying the
    // grid in its answer to the status or to the rows' change.
    std::optional<ui::BusyPointer> busy;
    {
      // The session lives only in this block, so it has ended before the grid shows the rows and
      // the host can react to them.
      database::ReaderSession session(path, true);
      setStatusFromLanguage(2009);
      busy.emplace();
      // Cleared before the session is tested: a file that does not open leaves an empty grid, not
      // the rows of the former selection.
      store_.clear();
      if (session.isOpen()) {
        const QString sql = database::SQL_Glucose(0, selection.from, selection.until, selection.timeFrom,
                                                  selection.timeUntil, criteria_, days_, QString());
        read = loadRows(session.open(sql, database::RecordsetType::Dynaset));
      }
    }
    // read is still false if the session did not open, so a failed load is passed on together with
    // the selection it was meant for.
    loadedFrom(selection, read);
    showLoadedRows();
    CleanUp();
    grid_->setRow(0);
    // Takes the hourglass away before the result is told, not at the end of the scope.
    busy.reset();
    sayLoadResult();
  });
}

bool BGDataEntry::loadRows(database::ReaderQuery&& query) {
  return readRows(query, [](GlucoseRow& row, const RowFields& f) {
    row.id = f.lng("ID");
    row.vdate = f.date("vdate");
    row.vtime = f.date("vtime");
    row.value = f.integer("value");
    row.method = f.method();
    row.event = common::eventOf(f.value("event"));
    row.comment = f.storedText("comment");
    // From here on the fields have no column in the grid. They are kept in the row because a save
    // works from these rows and replaces the loaded selection.
    row.extdata = f.text("extdata");
    row.mark = f.integer("mark");
    row.bloodtype = f.integer("bloodtype");
    row.flag = f.lng("flag");
    row.importid = f.lng("importid");
  });
}

bool BGDataEntry::Action(short mode) {
  // Starts as false, so an operation that ends before the inner function has returned reports no
  // success.
  bool done{};
  automation::runOperation(this, [&] {
    done = [&]() -> bool {
      // Mode 1 saves; with another mode the rows are not touched and the answer is false.
      if (mode != 1) return false;
      return saveRows(database::db_SaveGlucoseRows);
    }();
  });
  return done;
}

// --- grid set-up

std::vector<ColumnSpec> BGDataEntry::columnSpecs() const {
  // One entry per Column value, in that order. The unit is the glucose caption at set-up;
  // setbgUnit replaces the caption later without building the columns again.
  const QString unit = unitIsMgdl() ? QStringLiteral("mg/dl") : QStringLiteral("mmol/l");
  return {
      // Wide enough for a date with its four-digit year.
      {1025, {}, 1300, true, false, false, false, false},
      {1014, {}, 800, true, false, false, false, false},
      {0, unit, 1000, true, true, false, false, false},
      {1026, {}, 2000, true, false, true, false, false},
      {1027, {}, 2000, false, false, false, true, false},
      {1028, {}, 2000, false, false, false, true, false},
      {0, QString(), 300, true, true, false, false, true},
      {0, QStringLiteral(" "), 300, true, true, false, false, true},
      {0, QString(), -1, false, false, false, false, true},
  };
}

// The lock column follows lockImported_ and has no switch of its own. The id falls to the default
// and stays hidden.
bool BGDataEntry::columnShown(int column) const {
  switch (column) {
    case kDate:
      return showDate_;
    case kTime:
      return showTime_;
    case kValue:
      return showGlucose_;
    case kMethod:
      return showMethod_;
    case kEvent:
      return showEvent_;
    case kComment:
      return showComment_;
    case kLock:
      return lockImported_;
    case kClass:
      return showPic_;
    default:
      return false;
  }
}

// Gives -1 for a name without a column here. ShowPic is such a name, since setShowPic handles the
// class column itself. The comparison is case-sensitive.
int BGDataEntry::switchColumn(const char* name) const {
  const QLatin1String key(name);
  if (key == QLatin1String("ShowDate")) return kDate;
  if (key == QLatin1String("ShowTime")) return kTime;
  if (key == QLatin1String("ShowGlucose")) return kValue;
  if (key == QLatin1String("ShowMethod")) return kMethod;
  if (key == QLatin1String("ShowEvent")) return kEvent;
  if (key == QLatin1String("ShowComment")) return kComment;
  return -1;
}

// Each branch needs both its column and its switch; otherwise the style is left as the grid passed
// it in.
void BGDataEntry::fetchStyle(const QVariant& bookmark, int column, grid::CellStyle* style) {
  const GlucoseRow* row = store_.at(bookmark);
  if (row == nullptr) return;
  const int glucose = glucoseClass(row->value);
  if (column == kClass && showPic_) {
    style->foregroundPicture = glucose < 0 ? imgHypo_ : glucose == 0 ? imgBGOK_ : imgHyper_;
  } else if (column == kValue && bgHighLight_) {
    style->backColor = canvas::toQColor(glucose < 0    ? colorBGHypo_
                                        : glucose == 0 ? colorBGTarget_
                                                       : colorBGHyper_);
  } else if (column == kLock && lockImported_ && row->method != 0) {
    // Rows with method 0 get no lock picture, even while imported data is locked.
    style->foregroundPicture = imgLocked_;
  }
}

// --- editing

void BGDataEntry::checkCell(int column, bool* cancel) {
  QString typed = grid_->cellText(column);
  // Date and time stay as typed, because a point in a text like 01.02.2020 separates parts of a
  // date and is no decimal sign.
  if (column > kTime) typed = common::replacedecimal(typed);
  switch (column) {
    case kDate:
    case kTime:
      checkDateOrTime(column, typed, false, cancel);
      return;
    case kValue: {
      // A line without a stored row passes 0, which keeps typedValue from taking its shortcut for
      // an unchanged mmol/l text.
      const GlucoseRow* row = store_.at(grid_->bookmark());
      if (!typedValue(typed, row != nullptr ? row->value : std::int16_t(0))) {
        // Built with typedUnitCode, so the message agrees with the unit in which the text was just
        // refused.
        showMessage(689, {common::cvUnit(-1, typedUnitCode(), true, -1)}, int(ui::MessageButtons::Ok),
                    int(ui::MessageIcon::Exclamation), appTitle_);
        *cancel = true;
      }
      return;
    }
    default:
      return;
  }
}

void BGDataEntry::checkRow(bool* cancel) {
  completeDateAndTime(grid_, kDate, kTime, shownUntil());
  const QString value = grid_->cellText(kValue);
  bool missing = value.trimmed().isEmpty();
  // In mg/dl a text that gives no integer, or gives 0, counts as missing too: "0" is refused,
  // "120" passes. In mmol/l only an empty cell does.
  if (!missing && typedUnitIsMgdl()) {
    const auto number = cInt(common::replacedecimal(value));
    missing = !number.ok() || number.value() == 0;
  }
  if (!missing) return;
  const std::uint64_t loads = store_.loads;
  showMessage(689, {common::cvUnit(-1, typedUnitCode(), true, -1)}, int(ui::MessageButtons::Ok),
              int(ui::MessageIcon::None), QString());
  *cancel = true;
  // The host may load other rows while the box is shown: the line it told
  // of is gone then, and no editor opens over the rows loaded.
  if (store_.loads != loads) return;
  // The column comes first, since the editor opens in the current cell.
  grid_->setCol(kValue);
  grid_->setEditActive(true);
  *cancel = true;
}

// Only the text goes into the cell here; SetCellValue fetches the code from the box. The focus
// returns to the grid last, after the list is hidden and the host told.
void BGDataEntry::eventTaken() {
  grid_->setCellText(kEvent, cbEvents_->currentText());
  eventDropDown_->hide();
  automation::emitToHost(this, &BGDataEntry::DataModified);
  grid_->setFocus();
}

// The same steps as eventTaken, but here the cell's text is itself what SetCellValue stores.
void BGDataEntry::commentTaken() {
  grid_->setCellText(kComment, cbComments_->currentText());
  commentDropDown_->hide();
  automation::emitToHost(this, &BGDataEntry::DataModified);
  grid_->setFocus();
}

void BGDataEntry::editInDialog(int column, int key, bool addNew, std::int32_t row) {
  // The grid may be destroyed while the dialog is shown: it stops there.
  if (addNew) {
    const Selection shown = shownSelection();
    common::EditEntry(this, kLayout.entryKind, 0, 0, shown.from, shown.until, shown.timeFrom, shown.timeUntil,
                      qint16(column), qint16(key), true, false, shown.file.path, shown.file.password);
  } else {
    const bool locked = rowLockedForDialog(row);
    // This flag is shared by the whole library, so it is set from this grid's own property right
    // before the dialog opens.
    common::library().bLockImported = lockImported_;
    const auto key_ = rowKey(row);
    const auto date = cDate(grid_->cellText(kDate));
    const auto time = cDate(grid_->cellText(kTime));
    // Without a key, or with a date or time cell that does not read, no dialog opens, but the rows
    // are still loaded again below.
    if (key_ && date.ok() && time.ok()) {
      // Date and time are passed as both start and end, so the range is this one entry and not the
      // period shown.
      common::EditEntry(this, kLayout.entryKind, 0, key_->first, date.value(), date.value(), time.value(),
                        time.value(), qint16(column), qint16(key), false, locked, saveFile().path,
                        saveFile().password);
    }
  }
  // Whatever the dialog did, the rows are read again (in-grid changes not
  // saved are given up).
  RefreshData();
  // RefreshData has moved to row 0; the column is put back, the row is not.
  grid_->setCol(column);
  automation::emitToHost(this, &BGDataEntry::DataModified);
}

// --- context menu

void BGDataEntry::newEntryFromMenu() {
  // A new entry is proposed in the period shown and stored in the file shown.
  const Selection shown = shownSelection();
  common::EditEntry(this, kLayout.entryKind, 0, 0, shown.from, shown.until, shown.timeFrom, shown.timeUntil,
                    0, 0, true, false, shown.file.path, shown.file.password);
  RefreshData();
}

void BGDataEntry::editEntryFromMenu(std::int32_t row) {
  const auto key = rowKey(row);
  // Without a key the rows are not loaded again either, so unsaved changes in the grid survive.
  if (!key) return;
  const bool locked = rowLockedForDialog(row);
  common::library().bLockImported = lockImported_;
  const Selection shown = shownSelection();
  common::EditEntry(this, kLayout.entryKind, 0, key->first, shown.from, shown.until, shown.timeFrom,
                    shown.timeUntil, 0, 0, false, locked, shown.file.path, shown.file.password);
  RefreshData();
  // RefreshData has moved to row 0. This goes back to the former position, where another entry may
  // stand if the dialog changed the rows.
  grid_->setRow(row);
}

// With confirmDelete_ off the answer is yes without a box, after a single beep. Otherwise an
// answer other than Yes, such as closing the box, keeps the row.
bool BGDataEntry::confirmDelete(const QString& description) {
  ui::ui().beep();
  if (!confirmDelete_) return true;
  ui::ui().beep();
  return ui::messageBox(text(690, {description}), ui::MessageButtons::YesNo, ui::MessageIcon::Question) ==
         ui::MessageAnswer::Yes;
}

// --- published members of the glucose grid

void BGDataEntry::setShowGlucose(bool value) {
  automation::runOperation(this, [&] {
    keep(showGlucose_, value, "ShowGlucose");
    // The property can be set before the columns exist. The kept value then takes effect through
    // columnShown when they are set up.
    if (grid_->columnCount() > kValue) grid_->setColumnVisible(kValue, value);
  });
}

// Only keeps the text. The rows shown do not change until the next RefreshData passes it to
// SQL_Glucose.
void BGDataEntry::setCriteria(const QString& value) {
  keep(criteria_, value, "Criteria");
}

// Waits for the next RefreshData, as Criteria does.
void BGDataEntry::setDays(const QString& value) {
  keep(days_, value, "Days");
}

void BGDataEntry::setbgUnit(const QVariant& value) {
  automation::runOperation(this, [&] {
    // Must come first, as unitIsMgdl below has to read the new unit.
    ReadingGrid::setbgUnit(value);
    if (grid_->columnCount() <= kValue) return;
    const QString unit = unitIsMgdl() ? QStringLiteral("mg/dl") : QStringLiteral("mmol/l");
    // If no caption text can be loaded, the old caption stays.
    if (const auto caption = common::loadres(5755, {unit})) grid_->setColumnCaption(kValue, *caption);
  });
}

void BGDataEntry::setShowPic(bool value) {
  automation::runOperation(this, [&] {
    MeasurementGrid::setShowPic(value);
    if (grid_->columnCount() <= kClass) return;
    grid_->setColumnVisible(kClass, value);
    // The pictures come from fetchStyle, which omits them while showPic_ is off, so the column has
    // to be asked for again after the switch.
    grid_->refreshColumn(kClass);
  });
}

}  // namespace zevaro::grids
