/*
 * Shows insulin doses in an unbound grid where the user types one total, which is split into bolus
 * and basal units by the shares of the insulin named in the row. The shares come from catalogue_,
 * whose indexes match those of the cbInsulinDesc_ list; readCatalogue fills both from the
 * database, setlstInsulinDesc from lists given by the host. loadQuery and fillRow serve the load,
 * GetCellText adds the two parts up again, and SetCellValue sends a typed total to splitDose.
 * typedInsulin_ follows the editor's signals to settle which insulin a line being typed uses. A
 * host sets the bolus and basal lists before the names, since only the names' setter builds the
 * catalogue.
 */
#include "grids/ig_data_entry.h"

#include <QKeyEvent>

#include "common/device_descriptions.h"
#include "common/event_codes.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/event_names.h"
#include "database/record_writers.h"
#include "database/sql_diary.h"
#include "database/sql_templates.h"
#include "grids/measurement_grid_support.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/grid/virtual_keys.h"

namespace zevaro::grids {

ZEVARO_REGISTER_CONTROL(IGDataEntry, "IGDataEntry");

namespace {

using automation::cBool;
using automation::cDate;
using automation::cDbl;
using automation::cInt;
using automation::cSng;
using automation::cStr;
using automation::oleFormat;
using common::InsulinRow;

constexpr MeasurementGrid::Layout kLayout{2,
                                          IGDataEntry::kMethod,
                                          IGDataEntry::kEvent,
                                          IGDataEntry::kComment,
                                          IGDataEntry::kLock,
                                          IGDataEntry::kId,
                                          3,
                                          false};

// A number with one decimal in the locale's notation, read back: units as the
// grid shows and stores them.
double toTenth(double units) {
  // For example, 3.333 becomes the text 3.3, or 3,3 where the locale writes a comma, and then the
  // number 3.3. A text that does not read back leaves the units unrounded.
  return cDbl(oleFormat(units, QStringLiteral("0.0"))).valueOr(units);
}

}  // namespace

// The save function is given to the base class here; this class has no save code of its own.
IGDataEntry::IGDataEntry(QWidget* parent)
    : TherapyGrid(kLayout, "grid", parent, database::db_SaveInsulinRows) {
  showPic_ = false;
  // The insulin grid tells the host of every stored cell too.
  modifiedOnWrite_ = true;
  // A child of this control, so Qt deletes it with the grid. It has to exist before the drop-down,
  // the name list and the event filter below are attached to it.
  cbInsulinDesc_ = new QComboBox(this);
  cbInsulinDesc_->setObjectName(QStringLiteral("cbInsulinDesc"));
  cbInsulinDesc_->hide();
  insulinDropDown_ = new grid::GridDropDown(cbInsulinDesc_);
  insulinDropDown_->setEscapeKeepsList(true);
  // Typed characters replace those under the caret in the insulin grid.
  grid_->setOvertype(true);
  attachNameList(insulinDropDown_);
  // Lets filterEvent see a key press before the list handles it.
  cbInsulinDesc_->installEventFilter(this);
  // The three connections keep typedInsulin_ informed of the editor opening, the text being typed
  // and the column being updated. splitDose asks it for the insulin, so without them a line being
  // typed would have nothing but the row's name to go by.
  connect(grid_, &grid::UnboundGrid::editorOpened, this, [this](int column, bool typedBefore) {
    const QString insulin = grid_->cellText(kInsulin);
    typedInsulin_.editorOpened(*grid_, column, typedBefore, insulin, catalogueEntryNamed(insulin));
  });
  connect(grid_, &grid::UnboundGrid::textTyped, this, [this](int column, bool anew, bool restored) {
    // Only the total is divided by an insulin's shares, so typing in other columns does not matter
    // here.
    if (column != kTotal) return;
    const QString insulin = grid_->cellText(kInsulin);
    // The catalogue is searched only when the text is typed anew; otherwise null is passed as the
    // entry.
    typedInsulin_.edited(*grid_, column, anew, restored, insulin,
                         anew ? catalogueEntryNamed(insulin) : nullptr);
  });
  connect(grid_, &grid::UnboundGrid::afterColumnUpdate, this,
          [this](int column) { typedInsulin_.kept(column); });
}

bool IGDataEntry::eventFilter(QObject* watched, QEvent* event) {
  return automation::guardEventOperation(this, [&] { return filterEvent(watched, event); });
}

bool IGDataEntry::filterEvent(QObject* watched, QEvent* event) {
  if (watched == cbInsulinDesc_ && event->type() == QEvent::KeyPress) {
    const int key = grid::virtualKeyCode(*static_cast<QKeyEvent*>(event));
    // Return does not search. The upper bound is there because a QChar holds 16 bits, and a larger
    // code would be cut to a different character.
    if (key != grid::kKeyReturn && key > 0 && key < 0x10000) searchInsulin(QChar(key));
  }
  return TherapyGrid::eventFilter(watched, event);
}

// A typed key moves the list to the next entry, from the current one on,
// that begins with the current entry's name followed by the key's character;
// without a current entry or such an entry the list stays. The key goes on
// to the list.
void IGDataEntry::searchInsulin(QChar typed) {
  const int current = cbInsulinDesc_->currentIndex();
  if (current < 0) return;
  // With "A" selected, a key whose character is B looks for the first name from there on that
  // begins with "AB". The search text is one character longer than the current name, so the
  // current entry can never match itself, and entries above it are not searched.
  const QString start = cbInsulinDesc_->itemText(current) + typed;
  for (int i = current; i < cbInsulinDesc_->count(); ++i) {
    if (cbInsulinDesc_->itemText(i).startsWith(start, Qt::CaseSensitive)) {
      cbInsulinDesc_->setCurrentIndex(i);
      return;
    }
  }
}

// --- load

QString IGDataEntry::loadQuery(const Selection& selection) const {
  // A template is read by its id alone; the period and time window of the selection play no part
  // then.
  if (selection.templateId != 0) return database::SQL_Insulin_Template(0, selection.templateId);
  return database::SQL_Insulin(0, 0, selection.from, selection.until, selection.timeFrom, selection.timeUntil,
                               QString(), QStringLiteral("0"), QString());
}

// Called with a row to fill from the query's current record. The field names have to exist in the
// result of both queries that loadQuery can choose.
void IGDataEntry::fillRow(InsulinRow& row, const RowFields& f) const {
  row.id = f.lng("id");
  row.vdate = f.date("vdate");
  row.vtime = f.date("vtime");
  row.bolusie = f.dbl("bolusie");
  row.basalie = f.dbl("basalie");
  row.desc = f.storedText("desc");
  row.event = common::eventOf(f.value("Event"));
  row.comment = f.storedText("Comment");
  row.method = f.method();
  row.rapid = f.boolean("rapid");
  row.extdata = f.text("extdata");
  row.flag = f.lng("flag");
  row.importid = f.lng("importid");
}

void IGDataEntry::refillKindLists() {
  readCatalogue();
}

// Refills the catalogue and the list together. Pointers into catalogue_ handed out earlier, such
// as those from catalogueEntryNamed, do not outlive this call.
void IGDataEntry::readCatalogue() {
  catalogue_.assign(1, database::PreferredInsulin{});
  QString path = databasePath();
  const std::int16_t last = database::db_GetPreferredInsulin(path, catalogue_, false);
  cbInsulinDesc_->clear();
  // last is the highest index, not a count: 2 means three insulins, and a negative value adds
  // nothing. The second bound covers a catalogue shorter than last says.
  for (int i = 0; i <= last && i < static_cast<int>(catalogue_.size()); ++i)
    cbInsulinDesc_->addItem(catalogue_[static_cast<size_t>(i)].desc, i);
  // Keeps at least one entry, blank if need be, as setlstInsulinDesc does too.
  if (catalogue_.empty()) catalogue_.assign(1, database::PreferredInsulin{});
}

// --- cells

QVariant IGDataEntry::GetCellText(const QVariant& bookmark, int column) const {
  const InsulinRow* row = store_.at(bookmark);
  if (row == nullptr) return {};
  switch (column) {
    case kDate:
      return oleFormat(row->vdate, QStringLiteral("Short Date"));
    case kTime:
      return oleFormat(row->vtime, QStringLiteral("Short Time"));
    case kBolus:
      return row->bolusie;
    case kBasal:
      return row->basalie;
    case kInsulin:
      return row->desc;
    case kTotal:
      // The total is not stored but worked out at each call: a bolus of 3 and a basal of 7 show as
      // 10.
      return common::amountText(double(row->bolusie) + double(row->basalie));
    case kEvent:
      return common::eventText(row->event, saveFile().path);
    case kComment:
      return row->comment;
    case kId:
      return row->id;
    case kRapid:
      return row->rapid;
    case kMethod:
      return common::GetImportDesc(2, row->method, false);
    default:
      return {};
  }
}

// False means that the bookmark found no row. Columns without a case, such as kMethod, report
// success and store nothing.
bool IGDataEntry::SetCellValue(const QVariant& bookmark, int column, const QVariant& value) {
  InsulinRow* row = store_.at(bookmark);
  if (row == nullptr) return false;
  // A value that does not convert leaves the member as it was; the write
  // still counts as done.
  switch (column) {
    case kDate:
      // An emptied date takes the last day of the period shown.
      if (cStr(value).valueOr(QString()).trimmed().isEmpty()) {
        row->vdate = shownUntil();
      } else if (const auto date = cDate(value); date.ok()) {
        row->vdate = date.value();
      }
      break;
    case kTime:
      if (const auto time = cDate(value); time.ok()) row->vtime = time.value();
      break;
    case kInsulin:
      // Stores the name only. splitDose looks the insulin up by this name, so the name has to be
      // in the row before the total is written.
      if (const auto text = cStr(value); text.ok()) row->desc = text.value();
      break;
    case kTotal:
      // The total itself has no member in the row; it lives on as the two parts. The bolus and
      // basal columns have no case here, so they change only through this one.
      splitDose(*row, value);
      break;
    case kEvent:
      row->event = eventCodeOfCell(value, row->event);
      break;
    case kComment:
      if (const auto text = cStr(value); text.ok()) row->comment = text.value();
      break;
    case kRapid:
      if (const auto rapid = cBool(value); rapid.ok()) row->rapid = rapid.value();
      break;
    default:
      break;
  }
  return true;
}

void IGDataEntry::splitDose(InsulinRow& row, const QVariant& typed) const {
  float amount = 0;
  try {
    // An amount that cannot be read, whether by a failed result or by an exception, returns before
    // the row is touched, so the old dose stays.
    const auto number = cSng(common::replacedecimal(typed));
    if (!number.ok()) return;
    amount = number.value();
  } catch (const automation::AutomationError&) {
    return;
  }
  // The index found in the list is used for the catalogue as well. The bounds check below turns a
  // missing match into null.
  const int k = common::MatchList(cbInsulinDesc_, row.desc, false);
  // The insulin of a line being typed splits as it did when it was typed.
  const database::PreferredInsulin* insulin = typedInsulin_.choice(
      *grid_, row.desc,
      k >= 0 && k < static_cast<int>(catalogue_.size()) ? &catalogue_[static_cast<size_t>(k)] : nullptr);
  // These values stand when no insulin is found or when its two shares add up to nothing: the
  // whole amount counts as bolus and is not marked rapid.
  double bolus = amount;
  double basal = 0;
  bool rapid = false;
  if (insulin != nullptr && insulin->bolusie + insulin->basalie > 0) {
    // The shares are percentages: 20 units with shares of 30 and 70 give 6 bolus and 14 basal.
    // They are used as they are, without being scaled to 100.
    bolus = double(amount) * insulin->bolusie / 100;
    basal = double(amount) * insulin->basalie / 100;
    rapid = insulin->rapid;
  }
  // Each part is rounded on its own: 7 units at 33 and 67 give 2.31 and 4.69, stored as 2.3 and
  // 4.7.
  row.bolusie = toTenth(bolus);
  row.basalie = toTenth(basal);
  row.rapid = rapid;
}

// Finds an entry by its exact name, ignoring blanks around it, and gives null when there is none.
// The pointer leads into catalogue_ and is valid only until the catalogue is filled again.
const database::PreferredInsulin* IGDataEntry::catalogueEntryNamed(const QString& name) const {
  const int k = cbInsulinDesc_->findText(common::trim(name), Qt::MatchExactly);
  return k >= 0 && k < static_cast<int>(catalogue_.size()) ? &catalogue_[static_cast<size_t>(k)] : nullptr;
}

// --- columns

std::vector<ColumnSpec> IGDataEntry::columnSpecs() const {
  // caption, fixed caption, width, centred, style per cell, grey, list button,
  // no cell cursor, display position
  return {
      // Wide enough for a date with its four-digit year.
      {1025, {}, 1300, true, false, false, false, false, 1},
      {1014, {}, 800, true, false, false, false, false, 2},
      {3507, {}, 600, true, false, true, false, true, 5},
      {3508, {}, 600, true, false, true, false, true, 6},
      {1035, {}, 2000, false, false, false, true, false, 4},
      {3506, {}, 700, true, false, false, false, false, 3},
      {1027, {}, 2000, false, false, false, true, false, 7},
      {1028, {}, -1, false, false, false, true, false, 8},
      {0, QString(), 200, true, true, false, false, true, 0},
      {0, QString(), -1, false, false, false, false, false, -1},
      {0, QString(), 300, true, true, false, false, true, 0},
      {0, QString(), -1, false, false, false, false, false, -1},
      {1026, {}, 1500, true, false, true, false, true, -1},
  };
}

std::vector<std::pair<int, int>> IGDataEntry::laterColumnMoves() const {
  // These are the display positions that columnSpecs already gives the two columns, so a change
  // there has to be made here as well.
  return {{kBolus, 5}, {kBasal, 6}};
}

// kId and kRapid fall to the default and stay hidden, though GetCellText answers for both.
bool IGDataEntry::columnShown(int column) const {
  switch (column) {
    case kDate:
      return dateColumnShown();
    case kTime:
      return showTime_;
    case kBolus:
      return showBolus_;
    case kBasal:
      return showBasal_;
    case kInsulin:
      return showIGType_;
    case kTotal:
      return showIG_;
    case kEvent:
      return showEvent_;
    case kComment:
      return showComment_;
    case kPicture:
      return true;  // built visible; ShowPic hides it later
    case kLock:
      return lockImported_;
    case kMethod:
      return showMethod_;
    default:
      return false;
  }
}

// The names do not follow the column constants: ShowIGType switches the insulin's name and ShowIG
// the total.
int IGDataEntry::switchColumn(const char* name) const {
  return columnOfSwitch(
      {
          {"ShowDate", kDate},
          {"ShowTime", kTime},
          {"ShowBolus", kBolus},
          {"ShowBasal", kBasal},
          {"ShowIGType", kInsulin},
          {"ShowIG", kTotal},
          {"ShowEvent", kEvent},
          {"ShowComment", kComment},
          {"ShowPic", kPicture},
          {"ShowMethod", kMethod},
      },
      name);
}

// --- published members of the insulin grid

void IGDataEntry::setShowIGType(bool value) {
  automation::runOperation(this, [&] {
    // The flag is kept before the column is changed, so columnShown already gives the new answer
    // if it is asked meanwhile.
    keep(showIGType_, value, "ShowIGType");
    showColumn(kInsulin, value);
  });
}

void IGDataEntry::setShowPic(bool value) {
  automation::runOperation(this, [&] {
    // The class name is needed: without it this setter would call itself without end.
    MeasurementGrid::setShowPic(value);
    showColumn(kPicture, value);
  });
}

void IGDataEntry::setShowBolus(bool value) {
  automation::runOperation(this, [&] {
    keep(showBolus_, value, "ShowBolus");
    showColumn(kBolus, value);
  });
}

void IGDataEntry::setShowBasal(bool value) {
  automation::runOperation(this, [&] {
    keep(showBasal_, value, "ShowBasal");
    showColumn(kBasal, value);
  });
}

void IGDataEntry::setShowIG(bool value) {
  automation::runOperation(this, [&] {
    keep(showIG_, value, "ShowIG");
    showColumn(kTotal, value);
  });
}

void IGDataEntry::setlstInsulinDesc(const QVariant& value) {
  automation::runOperation(this, [&] {
    keep(lstInsulinDesc_, value, "lstInsulinDesc");
    QStringList names;
    QStringList bolus;
    QStringList basal;
    // As in readCatalogue, the result is a last index: three names give 2, and the catalogue gets
    // last + 1 entries, though never fewer than one.
    const std::int16_t last = common::Split(cStr(value).valueOr(QString()), names, QStringLiteral("|"));
    // The three lists are joined by position. Names of A|B with bolus 100|30 and basal 0|70 make A
    // all bolus and give B 30 and 70.
    common::Split(lstInsulinBolus_, bolus, QStringLiteral("|"));
    common::Split(lstInsulinBasal_, basal, QStringLiteral("|"));
    catalogue_.assign(static_cast<size_t>(std::max<int>(last + 1, 1)), database::PreferredInsulin{});
    cbInsulinDesc_->clear();
    const auto share = [](const QStringList& list, int i) -> std::int16_t {
      // A share list shorter than the names, or an item that is not a number, gives a share of 0.
      return i < list.size() ? cInt(list[i]).valueOr(0) : std::int16_t(0);
    };
    for (int i = 0; i <= last && i < names.size(); ++i) {
      database::PreferredInsulin& insulin = catalogue_[static_cast<size_t>(i)];
      insulin.desc = names[i];
      insulin.basalie = share(basal, i);
      insulin.bolusie = share(bolus, i);
      // The index is stored as the item's data too, in the same way as readCatalogue does it.
      cbInsulinDesc_->addItem(names[i], i);
    }
  });
}

// No column is shown or hidden for this value, unlike in the Show setters above; it is only kept
// under its published name.
void IGDataEntry::setcolorInsulin1(quint32 value) {
  keep(colorInsulin1_, value, "colorInsulin1");
}

void IGDataEntry::setcolorInsulin2(quint32 value) {
  keep(colorInsulin2_, value, "colorInsulin2");
}

void IGDataEntry::setcolorInsulinRapid(quint32 value) {
  keep(colorInsulinRapid_, value, "colorInsulinRapid");
}

void IGDataEntry::setigHighlight(bool value) {
  keep(igHighlight_, value, "igHighlight");
}

// Holds whole percentages separated by |, one for each name. Only the text is kept here; the
// numbers are read from it in setlstInsulinDesc.
void IGDataEntry::setlstInsulinBolus(const QString& value) {
  keep(lstInsulinBolus_, value, "lstInsulinBolus");
}

// The counterpart of the bolus list, matched by the same positions: a name with 30 there and 70
// here has its full dose divided between the two parts.
void IGDataEntry::setlstInsulinBasal(const QString& value) {
  keep(lstInsulinBasal_, value, "lstInsulinBasal");
}

}  // namespace zevaro::grids
