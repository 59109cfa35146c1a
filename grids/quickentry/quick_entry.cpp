#include "grids/quickentry/quick_entry.h"

#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QPointer>
#include <QResizeEvent>
#include <QTime>
#include <algorithm>
#include <cmath>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/event_names.h"
#include "database/record_writers.h"
#include "database/write_session.h"
#include "database/writer_rules.h"
#include "database/writer_support.h"
#include "grids/measurement_grid.h"
#include "grids/measurement_grid_support.h"
#include "grids/quickentry/insulin_pictogram.h"
#include "grids/quickentry/quick_entry_dates.h"
#include "grids/therapy_edits.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/ole_color.h"
#include "platform/ui/ui_service.h"

namespace zevaro::grids::quickentry {

ZEVARO_REGISTER_CONTROL(QuickEntry, "QuickEntry");

namespace {

using automation::cBool;
using automation::cDate;
using automation::cDbl;
using automation::cStr;
using automation::oleFormat;

// Status texts of the store: it failed and the rows stay; the question before
// rows not stored are dropped.
constexpr int kTextNotStored = 5795;
constexpr int kTextDropUnstored = 5796;

struct ColumnLayout {
  int caption;  // language text; 0: none
  int widthTwips;
  bool centred;
  int icon;  // -1: none
};

// The columns as the set-up builds them (caption of column 2: the unit name).
// The date column is wide enough for a year of four digits.
constexpr ColumnLayout kColumns[QuickEntry::kColumnCount] = {
    {1025, 1300, true, -1},  {1014, 800, true, -1}, {0, 1000, true, 0},    {0, 300, true, 2},
    {1035, 2000, false, 2},  {0, -1, false, -1},    {3507, 600, true, 2},  {3508, 600, true, 2},
    {3506, 1000, true, 2},   {1034, 1000, true, 3}, {1037, 1000, true, 4}, {5790, 1000, true, 1},
    {5791, 1000, true, 1},   {5792, 1000, true, 1}, {3512, 1000, true, 5}, {1027, 2700, false, -1},
    {1028, 2000, false, -1},
};

QString text(int number, const QStringList& inserts = {}) {
  return common::loadres(number, inserts).value_or(QString());
}

// A number typed in either decimal sign; nothing when it reads as none.
std::optional<double> typedNumber(const QString& typed) {
  const QString trimmed = common::trimText(typed);
  if (trimmed.isEmpty()) return std::nullopt;
  const auto number = cDbl(common::replacedecimal(trimmed));
  if (!number.ok()) return std::nullopt;
  return number.value();
}

QString amountText(double value) {
  return QLocale().toString(value, 'g', 7);
}

}  // namespace

QuickEntry::QuickEntry(QWidget* parent) : automation::Control(parent) {
  grid_ = new grid::UnboundGrid(this);
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setRowSource(this);
  grid_->setAllowDelete(true);
  grid_->move(0, 0);
  lblStatus_ = new StatusLabel(this);
  connect(lblStatus_, &StatusLabel::captionChanged, this, [this](const QString& caption) {
    automation::emitToHost(this, &QuickEntry::StatusChanged, common::trim(caption));
  });

  cbInsulinDesc_ = new QComboBox(this);
  cbInsulinDesc_->setObjectName(QStringLiteral("cbInsulinDesc"));
  cbEvents_ = new QComboBox(this);
  cbEvents_->setObjectName(QStringLiteral("cbEvents"));
  cbComments_ = new QComboBox(this);
  cbComments_->setObjectName(QStringLiteral("cbComments"));
  cbComments_->setEditable(true);
  cbComments_->setInsertPolicy(QComboBox::NoInsert);
  insulinDropDown_ = new grid::GridDropDown(cbInsulinDesc_);
  eventDropDown_ = new grid::GridDropDown(cbEvents_);
  commentDropDown_ = new grid::GridDropDown(cbComments_);
  // Watched after the drop-down: this filter sees the keys first.
  cbInsulinDesc_->installEventFilter(this);
  connect(eventDropDown_, &grid::GridDropDown::focused, this,
          [this] { common::MatchList(cbEvents_, grid_->cellText(kEvent), false); });
  connect(insulinDropDown_, &grid::GridDropDown::taken, this, &QuickEntry::CommitInsulinChoice);
  connect(eventDropDown_, &grid::GridDropDown::taken, this, &QuickEntry::CommitEvent);
  connect(commentDropDown_, &grid::GridDropDown::taken, this, &QuickEntry::CommitComment);
  connectGrid();
  setFocusPolicy(Qt::StrongFocus);
}

QuickEntry::~QuickEntry() {
  CleanUp();
}

// --- requests of the grid

void QuickEntry::unboundReadData(const QVariant& bookmark, int column, QVariant& value) {
  value = GetCellText(bookmark, column);
}

void QuickEntry::unboundWriteData(QVariant& bookmark, int column, const QVariant& value) {
  if (!SetCellValue(bookmark, column, value)) bookmark = QVariant();
}

void QuickEntry::unboundAddData(QVariant& bookmark, int column, const QVariant& value) {
  if (bookmark.isNull()) bookmark = AppendRow();
  if (!SetCellValue(bookmark, column, value)) {
    DeleteRow(bookmark);
    bookmark = QVariant();
  }
}

void QuickEntry::unboundDeleteRow(QVariant& bookmark) {
  if (!DeleteRow(bookmark)) bookmark = QVariant();
}

void QuickEntry::unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                            int& approximatePosition) {
  bookmark = rows_.GetRelativeBookmark(start, offset);
  if (!bookmark.isNull()) approximatePosition = rows_.RowFromBookmark(bookmark, 0);
}

// --- rows

QVariant QuickEntry::AppendRow() {
  // A line handed over without its start being seen still binds the lines.
  bindLines();
  const std::int32_t row = rows_.append(automation::toOleDate(QDate::currentDate()));
  unstored_ = true;
  grid_->setApproxCount(rows_.count());
  return QuickEntryRows::BookmarkFromRow(row);
}

void QuickEntry::bindLines() {
  if (linesBound_) return;
  linesFile_ = shownFile_.empty() ? database::EntryFile(databasePath()) : shownFile_;
  linesBound_ = true;
}

QString QuickEntry::linesPath() const {
  if (linesBound_) return linesFile_.path;
  return shownFile_.empty() ? databasePath() : shownFile_.path;
}

bool QuickEntry::DeleteRow(const QVariant& bookmark) {
  if (!rows_.remove(rows_.RowFromBookmark(bookmark, 0))) return false;
  grid_->setApproxCount(rows_.count());
  return true;
}

bool QuickEntry::hasUnstoredRows() const {
  // A cell still being typed counts: its line is the user's too.
  return (unstored_ && rows_.count() > 0) || grid_->rowChanged() || grid_->cellEditor() != nullptr;
}

// --- set-up

bool QuickEntry::shownAtSetUp(int column) const {
  switch (column) {
    case kDate:
      return showDate_;
    case kTime:
      return showTime_;
    case kGlucose:
      return showGlucose_;
    case kPicture:
      return showPic_;
    case kInsulinName:
      return showIGType_;
    case kBolus:
      return showBolus_;
    case kBasal:
      return showBasal_;
    case kInsulinTotal:
      return showIG_;
    case kBreadUnits:
      return showBU_;
    case kSport:
      return showSP_;
    case kSystolic:
    case kDiastolic:
    case kPulse:
      return showBP_;
    case kMedication:
      return showMed_;
    case kEvent:
      return showEvent_;
    case kComment:
      return showComment_;
    default:
      return false;
  }
}

void QuickEntry::InitGrid() {
  grid_->setColumnCount(kColumnCount);
  for (int column = 0; column < kColumnCount; ++column) {
    const ColumnLayout& layout = kColumns[column];
    grid::ColumnSettings settings;
    if (column == kGlucose) {
      settings.caption = common::GetUnit(glucoseInMgDl() ? common::kMgDl : common::kMmolL);
    } else if (column == kPicture) {
      settings.caption = QStringLiteral(" ");
    } else if (layout.caption != 0) {
      settings.caption = text(layout.caption);
    }
    settings.widthTwips = layout.widthTwips;
    if (layout.centred) settings.alignment = Qt::AlignCenter;
    settings.visible = shownAtSetUp(column);
    settings.button = column == kInsulinName || column == kEvent || column == kComment;
    settings.fetchStyle = column == kGlucose || column == kPicture;
    settings.allowFocus = column != kPicture;
    if (column == kBolus || column == kBasal) settings.backColor = canvas::toQColor(0xE0E0E0);
    if (column == kBolus) settings.dataField = QStringLiteral("bolusie");
    if (column == kBasal) settings.dataField = QStringLiteral("basalie");
    if (layout.icon >= 0) settings.headerPicture = QPixmap::fromImage(columnIcon(layout.icon));
    grid_->setColumnSettings(column, settings);
  }
  // The insulin total stands right after the glucose.
  QHeaderView* header = grid_->horizontalHeader();
  header->moveSection(header->visualIndex(kInsulinTotal), kPicture);
  header->setSectionsMovable(false);

  grid::CellStyle highlight;
  highlight.backColor = canvas::toQColor(0xFF0000);
  highlight.foreColor = canvas::toQColor(0xFFFFFF);
  grid_->setNamedStyle(QStringLiteral("highlightrow"), highlight);
  grid::CellStyle normal;
  normal.backColor = canvas::toQColor(0xFFFFFF);
  normal.foreColor = canvas::toQColor(0);
  grid_->setNamedStyle(QStringLiteral("normal"), normal);
  grid_->setRecordSelectors(true);
  fillLists(1);
  rows_.clear();
  grid_->setApproxCount(0);
  grid_->rebind();
  gridReady_ = true;
}

void QuickEntry::fillLists(qint16 eventListKind) {
  const QString path = databasePath();
  common::FillEventCombo(path, cbEvents_, userEventList_, eventListKind);
  database::db_FillComments(path, *cbComments_);
  cbComments_->model()->sort(0);
  cbComments_->setCurrentIndex(-1);
}

QString QuickEntry::databasePath() const {
  return cStr(databaseName_).valueOr(QString());
}

void QuickEntry::setStatus(const QString& caption) {
  lblStatus_->setCaption(caption);
}

QString QuickEntry::statusText() const {
  return lblStatus_->Caption();
}

bool QuickEntry::glucoseInMgDl() const {
  return unitReadsAsZero(bgUnit_);
}

bool QuickEntry::typedGlucoseInMgDl() const {
  return typedGlucose_.inMgdl(*grid_, glucoseInMgDl());
}

const database::PreferredInsulin* QuickEntry::choiceNamed(const QString& name) const {
  const int index = cbInsulinDesc_->findText(common::trimText(name), Qt::MatchExactly);
  if (index < 0 || index >= static_cast<int>(choices_.size())) return nullptr;
  return &choices_[static_cast<size_t>(index)];
}

const database::PreferredInsulin* QuickEntry::typedInsulin(const QString& name) const {
  return typedInsulin_.choice(*grid_, name, choiceNamed(name));
}

// --- methods

void QuickEntry::CleanUp() {
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
}

void QuickEntry::RefreshData() {
  automation::runOperation(this, automation::Work::rows, [&] {
    if (!databaseName_.isValid() || databaseName_.isNull()) return;
    if (databaseName_.typeId() == QMetaType::QString && databaseName_.toString().isEmpty()) return;
    // Rows the user typed are not dropped unseen: a store that failed, or rows
    // never stored, are given up only when the user says so.
    if (hasUnstoredRows()) {
      const ui::MessageAnswer answer = ui::messageBox(text(kTextDropUnstored), ui::MessageButtons::YesNo,
                                                      ui::MessageIcon::Question, appTitle_);
      if (answer != ui::MessageAnswer::Yes) return;
    }
    QString path = databasePath();
    // The password is bound only by a read that succeeded: lines begun while
    // the host's password was wrong are stored with the one it writes later.
    const bool read = common::readCustomEventNames(path);
    shownFile_ = database::EntryFile::afterRead(path, read);
    rows_.clear();
    unstored_ = false;
    linesBound_ = false;
    grid_->setApproxCount(0);
    if (!gridReady_) InitGrid();
    const int lastChoice = database::db_GetPreferredInsulin(path, choices_, false);
    cbInsulinDesc_->clear();
    for (int index = 0; index <= lastChoice; ++index)
      cbInsulinDesc_->addItem(choices_[static_cast<size_t>(index)].desc, index);
    grid_->rebind();
    fillLists(0);
    ui::ui().setBusyPointer(nullptr, false);
    // A file read soundly leaves no error behind (an empty insulin catalogue
    // is none) for the code that runs after the load.
    if (read) automation::errorState().clear();
    setStatus(QString());
  });
}

void QuickEntry::Action(short mode) {
  automation::runOperation(this, [&] {
    // The host may destroy the control in its answer to StatusChanged or while
    // the warning of a refused store is shown: the store ends there.
    setStatus(QString());
    if (mode != 1) return;
    // An open edit is finished first, so that its value reaches the rows.
    grid_->updateRow();
    // The entries, by kind, whose changes elsewhere the user let the lines go over.
    Overwritten overwritten;
    Stored stored = storeRows(overwritten);
    while (stored == Stored::ChangedElsewhere) {
      // A line corrects an entry that was changed or deleted in the file since
      // the line stored it: its cells go over it only when the user says so,
      // asked for each such entry.
      const ChangedEntry entry = changedEntry_;
      ui::MessageBox box;
      box.text = text(common::kChangedElsewhereText);
      box.buttons = ui::MessageButtons::YesNo;
      box.icon = ui::MessageIcon::Question;
      box.title = appTitle_;
      box.defaultButton = 1;
      ui::ui().beep();
      const bool overwrite = ui::showMessage(box) == ui::MessageAnswer::Yes;
      std::vector<std::int32_t>& ids = overwritten[entry.kind];
      if (!overwrite || entry.id == 0 || std::find(ids.begin(), ids.end(), entry.id) != ids.end()) {
        stored = Stored::Refused;
        break;
      }
      ids.push_back(entry.id);
      stored = storeRows(overwritten);
    }
    if (stored != Stored::All) {
      setStatus(text(kTextNotStored));
      return;
    }
    unstored_ = false;
  });
}

namespace {

// One kind's part of a store, over the entries of every line in line order.
// An entry that its line stored before carries that entry's id, and the
// entry as it was stored is handed to the save with it: the save leaves it
// alone when the line still gives the same entry, rewrites it under its id
// when the user corrected the line, and removes it when the user cleared the
// line's value of the kind. Every other entry is added, unless the file holds
// it already. Afterwards the lines' entries carry the ids of their stored
// entries. False when the file refused something.
template <typename Row, typename Save>
std::int32_t storeKind(std::vector<DiaryEntries>& lines, const QuickEntryRows& rows,
                       std::vector<Row> DiaryEntries::*kind, Save save) {
  std::vector<Row> entries;
  std::vector<Row> before;
  for (std::size_t line = 0; line < lines.size(); ++line) {
    const std::vector<Row>& stored = rows.storedOf(static_cast<std::int32_t>(line)).*kind;
    const bool wasStored = !stored.empty() && stored.front().id != 0;
    if (wasStored) before.push_back(stored.front());
    for (Row& entry : lines[line].*kind) {
      if (!database::isStorableRow(entry)) return -1;
      if (wasStored) entry.id = stored.front().id;
      entries.push_back(entry);
    }
  }
  if (entries.empty() && before.empty()) return 0;
  const std::int32_t written = save(entries, static_cast<std::int32_t>(entries.size()), before);
  if (written < 0) return written;
  // Only the ids come back: a line stays the entry as the user typed it, so
  // that a later store changes no more than the cells the user corrects.
  std::size_t next = 0;
  for (DiaryEntries& line : lines) {
    for (Row& entry : line.*kind) entry.id = entries[next++].id;
  }
  return written;
}

}  // namespace

QuickEntry::Stored QuickEntry::storeRows(const Overwritten& overwritten) {
  changedEntry_ = {};
  const std::vector<QuickEntryRow>& rows = rows_.rows();
  std::vector<DiaryEntries> lines(rows.size());
  bool anyEntry = false;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    appendEntries(rows[i], lines[i]);
    // A line that stored entries before may have been cleared since.
    anyEntry = anyEntry || !lines[i].empty() || !rows_.storedOf(static_cast<std::int32_t>(i)).empty();
  }
  if (!anyEntry) return Stored::All;
  // The lines go into the file of the patient they were typed for, whatever
  // file the host names now.
  const QString path = linesFile_.path;
  const database::PasswordOfFile password(linesFile_);
  // Every kind joins one transaction: all rows of this store are kept, or none.
  database::ReplaceTransaction transaction(path);
  if (!transaction.isOpen()) return Stored::Refused;
  // The saves of the kinds into the diary (template 0 of the therapy kinds),
  // for patient 0, without a status display.
  // The kind being stored, by its place in Overwritten.
  std::size_t kind = 0;
  const auto diary = [&path, &overwritten, &kind](auto save) {
    return [&path, &overwritten, &kind, save](auto& list, std::int32_t count, const auto& before) {
      return save(path, 0, list, count, before, nullptr, database::ChangedElsewhere::Refuse,
                  overwritten[kind]);
    };
  };
  const auto therapy = [&path, &overwritten, &kind](auto save) {
    return [&path, &overwritten, &kind, save](auto& list, std::int32_t count, const auto& before) {
      return save(path, 0, 0, list, count, before, nullptr, database::ChangedElsewhere::Refuse,
                  overwritten[kind]);
    };
  };
  std::int32_t result = 0;
  const auto next = [&](std::size_t ofKind, auto store) {
    kind = ofKind;
    result = store();
    return result >= 0;
  };
  const bool saved =
      next(0,
           [&] {
             return storeKind(lines, rows_, &DiaryEntries::glucose, diary(database::db_SaveGlucoseRows));
           }) &&
      next(1,
           [&] {
             return storeKind(lines, rows_, &DiaryEntries::pressure, diary(database::db_SavePressureRows));
           }) &&
      next(2,
           [&] {
             return storeKind(lines, rows_, &DiaryEntries::insulin, therapy(database::db_SaveInsulinRows));
           }) &&
      next(3,
           [&] {
             return storeKind(lines, rows_, &DiaryEntries::intakes, therapy(database::db_SaveIntakeRows));
           }) &&
      next(4,
           [&] {
             return storeKind(lines, rows_, &DiaryEntries::activities,
                              therapy(database::db_SaveActivityRows));
           }) &&
      next(5, [&] {
        return storeKind(lines, rows_, &DiaryEntries::medication, therapy(database::db_SaveMedicationRows));
      });
  if (!saved) {
    transaction.rollback();  // before the warning or question lets the host's events run
    if (result == database::kSaveChangedElsewhere) {
      changedEntry_ = {kind, database::db_LastChangedElsewhereId()};
      return Stored::ChangedElsewhere;
    }
    database::warnCannotStore();
    return Stored::Refused;
  }
  if (!transaction.commit()) return Stored::Refused;
  for (std::size_t i = 0; i < lines.size(); ++i)
    rows_.setStored(static_cast<std::int32_t>(i), std::move(lines[i]));
  return Stored::All;
}

// --- cells

QVariant QuickEntry::GetCellText(const QVariant& bookmark, int column) const {
  const QuickEntryRow* row = rows_.at(bookmark);
  if (row == nullptr) return {};
  switch (column) {
    case kDate:
      return oleFormat(row->vdate, QStringLiteral("Short Date"));
    case kTime:
      return oleFormat(row->vtime, QStringLiteral("Short Time"));
    case kGlucose:
      if (row->glucose == -1) return QString();
      return glucoseInMgDl() ? QString::number(row->glucose) : common::mmol(row->glucose);
    case kPicture:
      return {};
    case kInsulinName:
      return row->desc;
    case kRapid:
      return row->rapid;
    case kBolus:
      return row->bolusie == -1 ? QString() : amountText(row->bolusie);
    case kBasal:
      return row->basalie == -1 ? QString() : amountText(row->basalie);
    case kInsulinTotal: {
      if (row->bolusie == -1 && row->basalie == -1) return QString();
      const double sum =
          (row->bolusie > 0 ? double(row->bolusie) : 0.0) + (row->basalie > 0 ? double(row->basalie) : 0.0);
      return common::amountText(sum);
    }
    case kBreadUnits:
      return row->breadunits > 0 ? common::amountText(row->breadunits) : QString();
    case kSport:
      return row->sport > 0 ? QString::number(row->sport) : QString();
    case kSystolic:
      return row->BPsys > 0 ? QString::number(row->BPsys) : QString();
    case kDiastolic:
      return row->BPdia > 0 ? QString::number(row->BPdia) : QString();
    case kPulse:
      return row->BPpulse > 0 ? QString::number(row->BPpulse) : QString();
    case kMedication:
      return row->medication > 0 ? amountText(row->medication) : QString();
    case kEvent:
      return common::GetEvent(row->event, linesPath());
    case kComment:
      return row->comment;
    default:
      return {};
  }
}

namespace {

// A whole number typed into a 16-bit field (halves to the even neighbour).
std::optional<std::int16_t> wholeNumber(double number) {
  const double rounded = automation::roundHalfEven(number);
  if (rounded < -32768 || rounded > 32767) return std::nullopt;
  return static_cast<std::int16_t>(rounded);
}

// A 16-bit field: empty gives -1, a number its whole value, other text nothing.
void storeWhole(std::int16_t& field, const QString& typed) {
  if (common::trimText(typed).isEmpty()) {
    field = -1;
  } else if (const auto number = typedNumber(typed)) {
    if (const auto whole = wholeNumber(*number)) field = *whole;
  }
}

// A single-precision amount: empty gives -1, a number itself, other text nothing.
void storeAmount(float& field, const QString& typed) {
  if (common::trimText(typed).isEmpty()) {
    field = -1;
  } else if (const auto number = typedNumber(typed)) {
    if (std::isfinite(float(*number))) field = float(*number);
  }
}

}  // namespace

bool QuickEntry::SetCellValue(const QVariant& bookmark, int column, const QVariant& value) {
  QuickEntryRow* row = rows_.at(bookmark);
  if (row == nullptr) return false;
  const QString typed = cStr(value).valueOr(QString());
  unstored_ = true;
  switch (column) {
    case kDate:
      if (const auto date = typedDate(typed)) {
        row->vdate = *date != 0 ? *date : automation::toOleDate(QDate::currentDate());
      }
      break;
    case kTime: {
      const auto time = cDate(typed);
      if (!time.ok()) break;
      row->vtime = time.value() - std::floor(time.value());
      if (row->vtime == 0) {
        const QTime now = QTime::currentTime();
        row->vtime = automation::toOleTime(QTime(now.hour(), now.minute()));
      }
      break;
    }
    case kGlucose: {
      if (common::trimText(typed).isEmpty()) {
        row->glucose = -1;
        break;
      }
      const auto number = typedNumber(typed);
      if (!number) break;
      if (*number <= -1) {
        row->glucose = -1;
      } else if (typedGlucoseInMgDl()) {
        if (const auto whole = wholeNumber(*number)) row->glucose = *whole;
      } else if (!common::showsStoredMmol(typed, row->glucose)) {
        // A reading shown in mmol/l and written back unchanged keeps its exact mg/dl.
        if (const auto whole = wholeNumber(cDbl(common::mgr(*number)).valueOr(0))) row->glucose = *whole;
      }
      break;
    }
    case kInsulinName:
      row->desc = common::trimText(typed);
      break;
    case kRapid:
      if (!common::trimText(typed).isEmpty()) {
        if (const auto rapid = cBool(typed)) row->rapid = rapid.value();
      }
      break;
    case kBolus:
      storeAmount(row->bolusie, typed);
      break;
    case kBasal:
      storeAmount(row->basalie, typed);
      break;
    case kInsulinTotal: {
      double total = 0;
      if (!common::trimText(typed).isEmpty()) {
        const auto number = typedNumber(typed);
        if (!number) break;
        total = *number;
      }
      const InsulinParts parts = splitInsulinTotalRounded(total, typedInsulin(row->desc));
      row->bolusie = float(parts.bolus);
      row->basalie = float(parts.basal);
      row->rapid = parts.rapid;
      break;
    }
    case kBreadUnits:
      storeAmount(row->breadunits, typed);
      break;
    case kSport:
      storeWhole(row->sport, typed);
      break;
    case kSystolic:
      storeWhole(row->BPsys, typed);
      break;
    case kDiastolic:
      storeWhole(row->BPdia, typed);
      break;
    case kPulse:
      storeWhole(row->BPpulse, typed);
      break;
    case kMedication:
      storeAmount(row->medication, typed);
      break;
    case kEvent:
      // The event named in the cell: chosen from the list or typed.
      row->event = eventCodeOfText(cbEvents_, value, row->event, linesPath());
      break;
    case kComment:
      row->comment = common::trimText(typed);
      break;
    default:
      break;
  }
  return true;
}

// --- focus and size

void QuickEntry::focusInEvent(QFocusEvent* event) {
  automation::Control::focusInEvent(event);
  grid_->setFocus();
}

void QuickEntry::resizeEvent(QResizeEvent* event) {
  automation::Control::resizeEvent(event);
  grid_->setGeometry(0, 0, width(), height());
}

}  // namespace zevaro::grids::quickentry
