// Editing in the quick entry's grid: the checks of a cell and of a row, the
// three lists laid over their cells, the keys, the right click, and the
// colours and pictures of the cells.
#include <QKeyEvent>
#include <QLocale>
#include <QTime>

#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "grids/measurement_grid_support.h"
#include "grids/quickentry/insulin_pictogram.h"
#include "grids/quickentry/quick_entry.h"
#include "grids/quickentry/quick_entry_dates.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/ole_color.h"
#include "platform/grid/virtual_keys.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grids::quickentry {

namespace {

constexpr int kKeyF5 = 116;

// A text number that loadres cannot supply gives an empty string, so a message box still opens,
// only without words.
QString text(int number, const QStringList& inserts = {}) {
  return common::loadres(number, inserts).value_or(QString());
}

// A cell's text read as a number, with "." and "," both read as the decimal sign.
std::optional<double> numberIn(const QString& cell) {
  // Blank and unreadable text both give nothing rather than 0, which lets callers tell a missing
  // value from a typed 0. "5,6" and "5.6" both give 5.6.
  const QString trimmed = common::trimText(cell);
  if (trimmed.isEmpty()) return std::nullopt;
  const auto number = automation::cDbl(common::replacedecimal(trimmed));
  if (!number.ok()) return std::nullopt;
  return number.value();
}

// Rebuilding the time from hour and minute drops the seconds: 14:35:52 becomes 14:35:00 before it
// is formatted.
QString presentTime() {
  const QTime now = QTime::currentTime();
  return automation::oleFormat(automation::toOleTime(QTime(now.hour(), now.minute())),
                               QStringLiteral("Short Time"));
}

}  // namespace

// Ties the grid's signals to the checks and lists below. A handler refuses an edit by setting the
// signal's cancel flag to true; leaving the flag alone lets the edit go on.
void QuickEntry::connectGrid() {
  connect(grid_, &grid::UnboundGrid::beforeColumnEdit, this, [](int column, int, bool* cancel) {
    // The pictogram cannot be edited.
    if (column == kPicture) *cancel = true;
  });
  connect(grid_, &grid::UnboundGrid::beforeColumnUpdate, this,
          [this](int column, const QVariant&, bool* cancel) { ValidateCell(column, cancel); });
  connect(grid_, &grid::UnboundGrid::beforeRowUpdate, this, &QuickEntry::ValidateRow);
  connect(grid_, &grid::UnboundGrid::change, this,
          [this] { automation::emitToHost(this, &QuickEntry::DataModified); });
  connect(grid_, &grid::UnboundGrid::addNewStarted, this, [this] {
    // A line belongs to the file shown when its typing began.
    bindLines();
    automation::emitToHost(this, &QuickEntry::DataModified);
  });
  // Both typing helpers are told when an editor opens, when its text changes and when the column
  // has been updated. ValidateCell depends on this, since it asks for the unit in which the
  // glucose text was typed.
  connect(grid_, &grid::UnboundGrid::editorOpened, this, [this](int column, bool typedBefore) {
    typedGlucose_.editorOpened(*grid_, column, typedBefore, glucoseInMgDl());
    const QString insulin = grid_->cellText(kInsulinName);
    typedInsulin_.editorOpened(*grid_, column, typedBefore, insulin, choiceNamed(insulin));
  });
  connect(grid_, &grid::UnboundGrid::textTyped, this, [this](int column, bool anew, bool restored) {
    typedGlucose_.edited(*grid_, column, anew, restored, glucoseInMgDl());
    // The glucose helper hears of typing in every column, the insulin helper only of typing in the
    // total. The insulin is looked up only when the text is begun anew; otherwise a null choice is
    // passed.
    if (column != kInsulinTotal) return;
    const QString insulin = grid_->cellText(kInsulinName);
    typedInsulin_.edited(*grid_, column, anew, restored, insulin, anew ? choiceNamed(insulin) : nullptr);
  });
  connect(grid_, &grid::UnboundGrid::afterColumnUpdate, this, [this](int column) {
    typedGlucose_.kept(column);
    typedInsulin_.kept(column);
  });
  connect(grid_, &grid::UnboundGrid::dataError, this, [](int, int* response) { *response = 0; });
  connect(grid_, &grid::UnboundGrid::buttonClick, this, &QuickEntry::OpenCellEditor);
  connect(grid_, &grid::UnboundGrid::fetchCellStyle, this,
          [this](int, int, const QVariant& bookmark, int column, grid::CellStyle* style) {
            StyleCell(bookmark, column, style);
          });
  connect(grid_, &grid::UnboundGrid::keyDown, this, &QuickEntry::keyDownInGrid);
  connect(grid_, &grid::UnboundGrid::mouseUp, this, &QuickEntry::mouseUpInGrid);
}

// --- checks

void QuickEntry::ValidateCell(int column, bool* cancel) {
  // The check reads the cell's text from the grid; the value carried by the signal is not used.
  const QString typed = grid_->cellText(column);
  switch (column) {
    case kDate:
      // Blank text fails here too, because typedDate gives nothing for it. An accepted date stays
      // in the cell as it was typed.
      if (typedDate(typed)) return;
      ui::ui().beep();
      ui::messageBox(text(600, {exampleDate()}), ui::MessageButtons::Ok, ui::MessageIcon::None, appTitle_);
      *cancel = true;
      return;
    case kTime: {
      automation::OleDate time = 0;
      // CheckTime hands back the time it read, and the cell is rewritten from it, so accepted
      // times share the Short Time form however they were typed.
      if (common::CheckTime(typed, time, nullptr, false)) {
        grid_->setCellText(kTime, automation::oleFormat(time, QStringLiteral("Short Time")));
        return;
      }
      ui::ui().beep();
      *cancel = true;
      return;
    }
    case kGlucose: {
      // A glucose value is optional. Whether the row holds any value at all is left to
      // ValidateRow.
      if (common::trimText(typed).isEmpty()) return;
      // The text is read in the unit it was typed in.
      const bool mgdl = typedGlucoseInMgDl();
      // Starts as false so that text which is no number falls through to the message.
      bool accepted = false;
      if (const auto number = numberIn(typed)) {
        if (mgdl) {
          // Rounding comes before the range check, and halves go to the even number: 0.5 becomes 0
          // and is refused, 0.6 becomes 1 and passes, 1000.5 becomes 1000 and passes.
          const double whole = automation::roundHalfEven(*number);
          accepted = whole >= 1 && whole <= 1000;
        } else {
          // The same upper limit of 1000 is applied after conversion to mg/dL. A failed conversion
          // counts as 0 and is refused. This inner mgdl is a number and hides the flag of the same
          // name, which the message below uses again.
          const double mgdl = automation::cDbl(common::mgr(*number)).valueOr(0);
          accepted = mgdl > 0 && mgdl <= 1000;
        }
      }
      if (accepted) return;
      const QString unit =
          common::cvUnit(-1, mgdl ? common::kMgDl : common::kMmolL, true, common::kStoredUnit);
      ui::messageBox(text(689, {unit}), ui::MessageButtons::Ok, ui::MessageIcon::Exclamation, appTitle_);
      *cancel = true;
      return;
    }
    case kInsulinName:
      // A name is never refused here. The insulin helper learns the new name and its choice first,
      // and only then is the total column redrawn.
      typedInsulin_.named(typed, choiceNamed(typed));
      grid_->refreshColumn(kInsulinTotal);
      return;
    case kInsulinTotal:
    case kBreadUnits:
    case kSport:
    case kSystolic:
    case kDiastolic:
    case kPulse:
    case kMedication: {
      // Only a readable number below 0 is refused: -1 is stopped, while 0 and blank text pass.
      const auto number = numberIn(typed);
      if (!number || *number >= 0) return;
      ui::messageBox(text(629), ui::MessageButtons::Ok, ui::MessageIcon::Exclamation);
      *cancel = true;
      return;
    }
    default:
      return;
  }
}

void QuickEntry::ValidateRow(bool* cancel) {
  // The values of the row: the rapid flag is no value, and the insulin total
  // counts only where no bolus or basal part holds the insulin.
  auto value = [this](int column) { return numberIn(grid_->cellText(column)); };
  // Adds up what the row holds; a sum of 0 means there is nothing worth keeping. A line with just
  // a date and a comment is therefore refused.
  double sum = 0;
  for (int column : {kGlucose, kBreadUnits, kSport, kSystolic, kDiastolic, kPulse, kMedication})
    sum += value(column).value_or(0);
  const auto bolus = value(kBolus);
  const auto basal = value(kBasal);
  // Parts and total describe the same insulin, so only one of them is added: bolus 4, basal 6 and
  // total 10 add 10, not 20. A part holding 0 still counts as present.
  if (bolus || basal) {
    sum += bolus.value_or(0) + basal.value_or(0);
  } else {
    sum += value(kInsulinTotal).value_or(0);
  }
  if (sum == 0) {
    ui::messageBox(text(629), ui::MessageButtons::Ok, ui::MessageIcon::None);
    *cancel = true;
    return;
  }
  // The present time is filled in only after the row has passed, so a refused row keeps its empty
  // time cell.
  if (common::trimText(grid_->cellText(kTime)).isEmpty()) grid_->setCellText(kTime, presentTime());
}

// --- lists over the cells

void QuickEntry::OpenCellEditor(int column) {
  // Reached from the cell's button and from Return in keyDownInGrid. Columns without a list return
  // before anything is placed.
  grid::GridDropDown* dropDown = nullptr;
  int width = grid_->columnWidthPixels(column);
  switch (column) {
    case kInsulinName:
      // The list is matched to the name now in the cell before it opens.
      common::MatchList(cbInsulinDesc_, grid_->cellText(kInsulinName), false);
      dropDown = insulinDropDown_;
      break;
    case kEvent:
      grid_->viewport()->repaint();
      dropDown = eventDropDown_;
      break;
    case kComment:
      grid_->viewport()->repaint();
      // The comment list runs from its column to the grid's right edge: in a grid 800 wide with
      // the column at 500 it gets 300, whatever the column's own width.
      width = grid_->width() - grid_->columnLeft(column);
      dropDown = commentDropDown_;
      break;
    default:
      return;
  }
  const int top = grid_->currentRowTop();
  // A negative top means the current row has no place on screen to lay the list over.
  if (top < 0) return;
  // Cell positions count from the grid's corner, so the grid's own position is added: a grid at x
  // 10 with the column at 200 gives 210.
  const int left = grid_->x() + grid_->columnLeft(column);
  dropDown->showOver(QRect(left, grid_->y() + top, width, grid_->rowHeight(grid_->row())));
}

void QuickEntry::CommitComment() {
  grid_->setCellText(kComment, cbComments_->currentText());
  automation::emitToHost(this, &QuickEntry::DataModified);
  grid_->setFocus();
}

void QuickEntry::CommitEvent() {
  // With no entry selected, cell and row stay as they are, but the host is still notified and the
  // grid gets the focus back.
  const int index = cbEvents_->currentIndex();
  if (index >= 0) {
    // The row keeps the event's code and the cell its words, so both have to be set together. An
    // entry whose data is no number leaves the row's old code.
    if (QuickEntryRow* row = rows_.at(grid_->bookmark())) {
      if (const auto code = automation::cInt(cbEvents_->itemData(index))) row->event = code.value();
    }
    grid_->setCellText(kEvent, cbEvents_->itemText(index));
  }
  automation::emitToHost(this, &QuickEntry::DataModified);
  grid_->setFocus();
}

void QuickEntry::CommitInsulinChoice() {
  // The total is read first because the cell is overwritten further down.
  const double total = numberIn(grid_->cellText(kInsulinTotal)).value_or(0);
  const int k = cbInsulinDesc_->currentIndex();
  // List position and choices_ index match because setlstInsulinDesc fills both in one loop. An
  // index outside choices_ gives a null choice instead of reading past the end.
  const database::PreferredInsulin* choice =
      k >= 0 && k < static_cast<int>(choices_.size()) ? &choices_[static_cast<size_t>(k)] : nullptr;
  typedInsulin_.named(k >= 0 ? cbInsulinDesc_->itemText(k) : QString(), choice);
  const InsulinParts parts = splitInsulinTotal(total, choice);
  const QLocale locale;
  grid_->setCellText(kBolus, locale.toString(parts.bolus, 'g', 7));
  grid_->setCellText(kBasal, locale.toString(parts.basal, 'g', 7));
  // The total is written back as the sum of the two parts, so the three cells agree. The locale's
  // decimal sign is fine here, as numberIn reads both signs.
  grid_->setCellText(kInsulinTotal, locale.toString(parts.bolus + parts.basal, 'g', 7));
  grid_->setCellText(kInsulinName, k >= 0 ? cbInsulinDesc_->itemText(k) : QString());
  // pictogramOf reads this text back through cBool.
  grid_->setCellText(kRapid, parts.rapid ? QStringLiteral("True") : QStringLiteral("False"));
  grid_->refreshColumn(kInsulinTotal);
  automation::emitToHost(this, &QuickEntry::DataModified);
  grid_->setFocus();
}

void QuickEntry::searchInsulin(int key) {
  // Extends the shown text by the key: with "A" shown, key code 67 looks for an entry starting
  // with "AC". The search runs from the current entry to the end without wrapping, and no match
  // leaves the selection alone.
  const QString wanted = cbInsulinDesc_->currentText() + QChar(key);
  for (int index = qMax(0, cbInsulinDesc_->currentIndex()); index < cbInsulinDesc_->count(); ++index) {
    if (cbInsulinDesc_->itemText(index).startsWith(wanted, Qt::CaseSensitive)) {
      cbInsulinDesc_->setCurrentIndex(index);
      return;
    }
  }
}

bool QuickEntry::eventFilter(QObject* watched, QEvent* event) {
  return automation::guardEventOperation(this, [&] { return filterEvent(watched, event); });
}

bool QuickEntry::filterEvent(QObject* watched, QEvent* event) {
  if (watched == cbInsulinDesc_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Escape leaves the insulin list open; it closes when it loses the focus.
    if (key->key() == Qt::Key_Escape) return true;
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
      const int code = grid::virtualKeyCode(*key);
      // The key is not swallowed after the search; the base class filter below still sees it.
      if (code != 0) searchInsulin(code);
    }
  }
  return automation::Control::eventFilter(watched, event);
}

// --- keys and mouse

void QuickEntry::keyDownInGrid(int* keyCode, int shift) {
  Q_UNUSED(shift);
  const int column = grid_->col();
  // F5 writes today's date or the present time into the cell, depending on the column. In other
  // columns it does nothing here.
  if (*keyCode == kKeyF5) {
    if (column == kDate)
      grid_->setCellText(kDate, automation::oleFormat(automation::toOleDate(QDate::currentDate()),
                                                      QStringLiteral("Short Date")));
    if (column == kTime)
      grid_->setCellText(
          kTime, automation::oleFormat(automation::toOleTime(QTime::currentTime()), QStringLiteral("hh:nn")));
    return;
  }
  if (*keyCode == grid::kKeyReturn) {
    // The isShown tests keep Return from opening a list that is already open.
    if (column == kInsulinName && !insulinDropDown_->isShown()) OpenCellEditor(kInsulinName);
    if (column == kEvent && !eventDropDown_->isShown()) OpenCellEditor(kEvent);
    if (column == kComment && !commentDropDown_->isShown()) OpenCellEditor(kComment);
    return;
  }
  // Delete is turned into key code 0 once two or more rows are selected; with one or none it
  // passes unchanged.
  if (*keyCode == grid::kKeyDelete && grid_->selectedBookmarks().size() > 1) *keyCode = 0;
}

void QuickEntry::mouseUpInGrid(int button, int shift, double x, double y) {
  Q_UNUSED(shift);
  if (button != 2) return;
  const int area = grid_->pointAt(x, y);
  if (area == grid::kAreaSplitHeader || area == grid::kAreaColumnHeader || area == grid::kAreaGroupHeader)
    automation::emitToHost(this, &QuickEntry::ConfigureColumns);
}

// --- styles

QString QuickEntry::heldCellText(const QVariant& bookmark, int column) const {
  // A null bookmark stands for the line being added. The current line is read from the grid, so
  // text still being edited counts; other lines come from GetCellText.
  const QVariant current = grid_->bookmark();
  const bool isCurrent = bookmark.isNull() ? grid_->addNewMode() : bookmark == current;
  if (isCurrent) return grid_->cellText(column);
  return GetCellText(bookmark, column).toString();
}

QImage QuickEntry::pictogramOf(const QVariant& bookmark) const {
  // A blank or unreadable part is drawn as 0, and an unreadable rapid flag as false.
  const float bolus = float(numberIn(heldCellText(bookmark, kBolus)).value_or(0));
  const float basal = float(numberIn(heldCellText(bookmark, kBasal)).value_or(0));
  const bool rapid = automation::cBool(heldCellText(bookmark, kRapid)).valueOr(false);
  const PictogramColours colours{canvas::toQColor(colorInsulin1_), canvas::toQColor(colorInsulin2_),
                                 canvas::toQColor(colorInsulinRapid_)};
  return drawInsulinPictogram(bolus, basal, rapid, colours, QSize(10, 10));
}

void QuickEntry::StyleCell(const QVariant& bookmark, int column, grid::CellStyle* style) {
  if (column == kPicture) {
    style->foregroundPicture = QPixmap::fromImage(pictogramOf(bookmark));
    return;
  }
  if (column != kGlucose || !bgHighLight_) return;
  // The colour follows the glucose held in the row, not the cell's text. A negative glucose gets
  // no colour.
  const QuickEntryRow* row = rows_.at(bookmark);
  if (row == nullptr || row->glucose < 0) return;
  quint32 colour = colorBGTarget_;
  // Both limits belong to the target range: with 50 and 170, a 49 is low, 50 and 170 are on target
  // and 171 is high.
  if (row->glucose < bgHypo_) {
    colour = colorBGHypo_;
  } else if (row->glucose > bgHyper_) {
    colour = colorBGHyper_;
  }
  style->backColor = canvas::toQColor(colour);
}

}  // namespace zevaro::grids::quickentry
