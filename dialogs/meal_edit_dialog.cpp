/*
 * Edits one meal: a header row and a grid of its food items. The grid asks the unbound methods for
 * its data; they read and change `items` and keep the row count and the footer totals in step with
 * it. loadRecord fills `items` from the file and adds the day's other meals for the totals, and
 * storeRecord writes header and items back together. Foods can also arrive as dropped text, which
 * the food library resolves into rows. In a row, -1 stands for an unknown amount, unlike a known
 * 0, and itemsRead_ tells whether the stored items were read completely.
 */
#include "dialogs/meal_edit_dialog.h"

#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "common/localized_forms.h"
#include "common/registry_access.h"
#include "common/text_routines.h"
#include "database/connection.h"
#include "database/day_info.h"
#include "database/entry_file.h"
#include "database/meal_writer.h"
#include "database/patient_settings.h"
#include "dialogs/food_library.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/ole_conversions.h"
#include "platform/grid/unbound_grid.h"
#include "platform/jet/data_binding.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/ui_service.h"

namespace zevaro::dialogs {

namespace {

using database::NutrientRow;

// Widths in twips: 2300 + 6 * 500 = 5300, which fits into the grid's 6015.
constexpr int kColumnWidths[MealItems::kColumns] = {2300, 500, 500, 500, 500, 500, 500};
// Captions for columns whose text the language component does not supply.
const char* const kDesignCaptions[MealItems::kColumns] = {"Beschreibung", "BE",     "KH",   "kcal",
                                                          "Fett",         "Eiweiß", "Chol."};
// Length at which the meal's description is cut; with the three dots added it has at most 33
// characters.
constexpr int kShortDescription = 30;
// The value has no alpha part, which does not make it transparent: QColor ignores the alpha of a
// QRgb.
constexpr QRgb kRed = 0xFF0000;  // red 255, green 0, blue 0

const QString kFoodManagerKey = QStringLiteral("SOFTWARE\\Norbrix\\FDX20");
const QString kFoodManagerProgram = QStringLiteral("fdx20.exe");

// An amount of a stored item: -1 (unknown) for an empty field.
float amountField(const jet::Recordset& rows, const char* name) {
  // Empty must not become 0, because storeRecord writes known amounts, 0 included, and leaves
  // unknown ones out. A value that does not convert counts as unknown too.
  const QVariant value = rows.Fields(name);
  if (!value.isValid() || value.isNull()) return -1;
  return automation::cSng(value).valueOr(-1);
}

QString registryText(common::Hive hive, const QString& key, const QString& name) {
  // The variant starts out invalid, so a value the read does not fill comes back as an empty text.
  QVariant value;
  common::RegReadValue(hive, key, name, value);
  return value.toString();
}

}  // namespace

// ---- MealEditDialog ------------------------------------------------------------

MealEditDialog::MealEditDialog(QWidget* parent)
    : TemplateEditDialog(6435, 4515, 5530, QStringLiteral("Essen eingeben"), parent) {
  setObjectName(QStringLiteral("frmBUEdit"));
  setAcceptDrops(true);
  QWidget* frame = addFrame(twips(120, 0, 6255, 3975));
  addLabel(frame, "Label1", 1, 5503, QStringLiteral("Datum:"), twips(120, 240, 975, 255));
  txtDate = addTextBox(frame, "txtDate", twips(120, 480, 975, 285));
  addLabel(frame, "Label1", 0, 5501, QStringLiteral("Uhrzeit:"), twips(1440, 240, 735, 255));
  txtTime = addTextBox(frame, "txtTime", twips(1440, 480, 735, 285));
  addEvents(frame, 3, twips(2280, 240, 3855, 255), twips(2280, 480, 3855, 315));
  addTemplateMarker(twips(120, 240, 1215, 615));

  grid = new grid::UnboundGrid(frame);
  grid->setObjectName(QStringLiteral("grid"));
  grid->setGeometry(twips(120, 960, 6015, 1335));
  // From here on the grid calls the dialog's unbound methods for cells, new rows, deletions and
  // moves.
  grid->setRowSource(this);
  grid->setAllowAddNew(true);
  grid->setAllowUpdate(true);
  // The grid shows no message of its own for a refused value.
  connect(grid, &grid::UnboundGrid::dataError, this, [](int, int* response) { *response = 0; });
  // An amount is a number, "-" or nothing; another text is refused here with
  // a message and stays in the cell, instead of losing the row.
  connect(grid, &grid::UnboundGrid::beforeColumnUpdate, this,
          [this](int column, const QVariant&, bool* cancel) {
            // Column 0 is the description and takes any text; only columns 1 to 6 hold amounts.
            if (column < 1 || column > 6) return;
            if (MealItems::amountAccepted(column, grid->cellText(column))) return;
            *cancel = true;
            // The message belongs to the open cell editor; the grid itself stands in when no
            // editor is open.
            refuse(629, grid->cellEditor() != nullptr ? static_cast<QWidget*>(grid->cellEditor()) : grid,
                   ui::MessageIcon::Exclamation);
          });

  lblFDXReceive = addLabel(frame, "lblFDXReceive", -1, 5531,
                           QStringLiteral("Bitte ziehen Sie Daten aus dem Fodrix auf diese Fläche"),
                           twips(120, 2280, 6000, 195));
  lblFDXReceive->setAlignment(Qt::AlignCenter);
  lblFDXReceive->setStyleSheet(QStringLiteral("background: #00c000"));
  lblFDXReceive->hide();
  addLabel(frame, "Label1", 4, 5505, QStringLiteral("Bemerkung:"), twips(120, 2520, 5655, 255));
  addComment(frame, twips(120, 2760, 5655, 1095), twips(5880, 2760, 255, 285));
  addLockMarker(twips(120, 4080, 2295, 375));
  cmdFDX = new QPushButton(this);
  cmdFDX->setObjectName(QStringLiteral("cmdFDX"));
  cmdFDX->setProperty("Tag", QStringLiteral("L935"));
  cmdFDX->setToolTip(QStringLiteral("Fodrix starten..."));
  cmdFDX->setText(QStringLiteral("F"));
  cmdFDX->setAutoDefault(false);
  cmdFDX->setGeometry(twips(3240, 4080, 495, 375));
  cmdFDX->hide();
  addButtons(twips(5160, 4080, 1215, 375), twips(3840, 4080, 1215, 375));

  // Data1 is bound to the meal's header row, this second binding to its items. RefreshData points
  // it at the same file.
  Data2 = new jet::DataBinding(this);
  Data2->setObjectName(QStringLiteral("Data2"));
  Data2->setRecordSource(QStringLiteral("detailed_intakes"));
  // The rule looks up the database name when it is called, so it follows a change of file made
  // after this point.
  Data2->setPasswordRule([this](const QString&) {
    return database::passwordForOpen(database::passwordToOpen(Data2->DatabaseName()));
  });

  mnu1 = new QMenu(this);
  mnu1->setObjectName(QStringLiteral("mnu1"));
  const struct {
    int tag;
    const char* caption;
  } entries[] = {{903, "&Bearbein"}, {904, "&Löschen"}, {0, "-"}, {936, "Fodrix 2.0 starten..."}};
  // The position in mnuAction_ is the identity of an entry: the connections below use 1 and 3, and
  // DetectFoodManager hides 2, the separator, together with 3. A new entry in between would shift
  // them.
  for (int index = 0; index < 4; ++index) {
    QAction* action =
        index == 2 ? mnu1->addSeparator() : mnu1->addAction(QString::fromUtf8(entries[index].caption));
    action->setObjectName(QStringLiteral("mnu_action"));
    action->setProperty("Index", index);
    if (entries[index].tag > 0) action->setProperty("Tag", QStringLiteral("L%1").arg(entries[index].tag));
    mnuAction_ << action;
  }
  connect(mnuAction_[1], &QAction::triggered, this,
          [this] { automation::guardedSlot(this, [this] { deleteCurrentRow(); }); });
  connect(mnuAction_[3], &QAction::triggered, this,
          [this] { automation::guardedSlot(this, [this] { startFoodManager(); }); });
  connect(cmdFDX, &QPushButton::clicked, this,
          [this] { automation::guardedSlot(this, [this] { startFoodManager(); }); });
  connect(grid, &grid::UnboundGrid::mouseUp, this, [this](int button, int, double x, double y) {
    PrepareContextMenu();
    // Button 2 is the right one. The position is relative to the grid and has to be mapped to the
    // screen for the menu.
    if (button == 2) mnu1->popup(grid->mapToGlobal(QPoint(int(x), int(y))));
  });
  // Called once the controls and the menu exist, since it is given the dialog as a whole.
  common::SetLanguage(this);
  // The input a column of the calling grid picks.
  setFocusTable({{0, txtDate}, {1, txtTime}, {2, grid}, {4, grid}, {5, cbEvents}, {6, txtComment}});
}

MealEditDialog::~MealEditDialog() = default;

// RefreshData and storeRecord both take the table from here, so the rows that are read are also
// the ones replaced.
QString MealEditDialog::itemTable() const {
  return rowTable("detailed_intakes");
}

// ---- footers ---------------------------------------------------------------------

void MealEditDialog::setFooter(int column, const QString& text, const QColor& colour) {
  grid->setColumnFooterText(column, text);
  grid->setColumnFooterForeColor(column, colour);
}

QString MealEditDialog::footerText(int column) const {
  return grid->columnSettings(column).footerText;
}

// The rows of a template belong to no patient day, so there is no total to compare with the
// patient's settings and the footer stays empty.
void MealEditDialog::setTotalFooter(int column) {
  if (templateid >= 1) {
    grid->setColumnFooterText(column, QString());
    return;
  }
  const MealItems::Total total = items.columnTotal(column, patientSettings_);
  setFooter(column, total.text, total.exceeded ? QColor(kRed) : QColor(Qt::black));
}

void MealEditDialog::showFooters(bool visible) {
  grid->setColumnFooters(visible);
}

void MealEditDialog::showDayFooters(int captionNumber) {
  if (templateid != 0) {
    showFooters(false);
    return;
  }
  // Totals and caption are set before the footers are made visible, so no old numbers show up.
  for (int column = 1; column <= 6; ++column) setTotalFooter(column);
  setCaptionFooter(captionNumber);
  showFooters(true);
}

void MealEditDialog::setCaptionFooter(int number) {
  // When the day was not read completely, the notice takes the place of the caption, so that the
  // totals are not taken for the whole day.
  if (!items.dayRead) {
    setFooter(0, common::entriesNotRead());
    return;
  }
  // Without a language text the footer keeps the caption it has.
  setFooter(0, common::loadres(number).value_or(footerText(0)));
}

void MealEditDialog::rereadGrid() {
  // The count goes first, so that the refresh already asks for the added rows.
  grid->setApproxCount(items.nItems);
  grid->Refresh();
}

// ---- the grid's requests -------------------------------------------------------

void MealEditDialog::unboundReadData(const QVariant& bookmark, int column, QVariant& value) {
  value = items.GetCellText(bookmark, column);
}

void MealEditDialog::unboundWriteData(QVariant& bookmark, int column, const QVariant& value) {
  if (!items.SetCellValue(bookmark, column, value)) {
    // A null bookmark tells the grid that the value was refused. The column's footer is emptied as
    // well, as no new total was worked out.
    bookmark = QVariant::fromValue(nullptr);
    setFooter(column, QString());
  } else if (column > 0) {
    setTotalFooter(column);
  } else {
    setCaptionFooter(5533);
  }
}

void MealEditDialog::unboundAddData(QVariant& bookmark, int column, const QVariant& value) {
  // A null bookmark means that the new row does not exist yet. It is appended once, and the
  // bookmark handed back lets further cells of the row land in the same place.
  if (!bookmark.isValid() || bookmark.isNull()) {
    bookmark = items.AppendRow();
    grid->setApproxCount(items.nItems);
  }
  if (!items.SetCellValue(bookmark, column, value)) {
    // A refused cell removes the whole new row.
    items.DeleteRow(bookmark);
    grid->setApproxCount(items.nItems);
    bookmark = QVariant::fromValue(nullptr);
    setFooter(column, QString());
    return;
  }
  if (column > 0) {
    setTotalFooter(column);
  } else {
    setCaptionFooter(5532);
  }
}

void MealEditDialog::unboundDeleteRow(QVariant& bookmark) {
  if (!items.DeleteRow(bookmark)) {
    bookmark = QVariant::fromValue(nullptr);
    return;
  }
  grid->setApproxCount(items.nItems);
  // A removed row can have held an amount in each of the six columns, so all their totals are
  // worked out again.
  for (int column = 1; column <= 6; ++column) setTotalFooter(column);
}

void MealEditDialog::unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                                int& approximatePosition) {
  bookmark = items.GetRelativeBookmark(start, offset);
  // A null bookmark means there is no row at that offset; the position is then left alone.
  if (!bookmark.isNull()) approximatePosition = items.RowFromBookmark(bookmark, 0);
}

// Here the menu and not the grid starts the deletion, so the grid has to be rebound afterwards to
// drop the row. Without a current row nothing happens.
void MealEditDialog::deleteCurrentRow() {
  QVariant bookmark = grid->bookmark();
  if (bookmark.isNull()) return;
  unboundDeleteRow(bookmark);
  grid->rebind();
}

void MealEditDialog::PrepareContextMenu() {
  mnuAction_[0]->setVisible(false);
}

// ---- loading ---------------------------------------------------------------------

void MealEditDialog::InitGrid() {
  // The caption texts are numbered in column order, from 5534 for the description to 5540 for
  // column 6.
  grid->setColumnCount(MealItems::kColumns);
  for (int column = 0; column < MealItems::kColumns; ++column) {
    grid->setColumnCaption(
        column, common::loadres(5534 + column).value_or(QString::fromUtf8(kDesignCaptions[column])));
    grid->setColumnWidthTwips(column, kColumnWidths[column]);
    grid->setColumnVisible(column, true);
    if (column > 0) grid->setColumnAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
  }
  grid->Refresh();
  // The selected row: white on blue.
  grid::CellStyle highlight;
  highlight.backColor = QColor(0, 0, 255);
  highlight.foreColor = Qt::white;
  grid->setNamedStyle(QStringLiteral("highlightrow"), highlight);
  // Lets RefreshData skip this setup when it has been done before.
  bGridReady = true;
}

void MealEditDialog::RefreshData() {
  // Password, file and query all have to be set before Refresh, which opens the items with them.
  Data2->setConnect(QStringLiteral(";PWD=") + database::passwordToOpen(Data1->DatabaseName()));
  Data2->setDatabaseName(Data1->DatabaseName());
  Data2->setRecordSource(QStringLiteral("SELECT * from ") + itemTable() + QStringLiteral(" WHERE lID=") +
                         QString::number(id));
  const bool opened = Data2->Refresh();
  ui::ui().setBusyPointer(nullptr, true);
  items.clear();
  // At least one row must exist, because row 0 is filled below even when the meal has no items.
  if (items.Items.empty()) items.Items.resize(1);
  // The grid shows no water: a typed item has none unless the food manager
  // or the stored item brings it.
  items.Items[0].wasser = -1;
  // Position of the next stored item. The first one overwrites row 0, where the meal's own
  // description and value were put, so those remain only for a meal without items.
  int counter = 0;
  itemsRead_ = true;
  if (id > 0) {
    // The meal's own row, which a meal without items shows.
    if (const QVariant desc = field("desc"); present(desc)) items.Items[0].desc = desc.toString();
    items.Items[0].be = automation::cSng(field("value")).valueOr(0);
    if (jet::Recordset* rows = Data2->Recordset().get()) {
      for (; !rows->isEOF(); rows->MoveNext()) {
        items.Items.resize(size_t(counter) + 1);
        // The reference is taken after the resize, which can move the rows in memory.
        NutrientRow& row = items.Items[size_t(counter)];
        if (const QVariant desc = rows->Fields("desc"); present(desc)) row.desc = desc.toString();
        row.be = amountField(*rows, "be");
        row.ballast = amountField(*rows, "ballast");
        row.fett = amountField(*rows, "fett");
        row.kcal = amountField(*rows, "KCal");
        row.kh = amountField(*rows, "KH");
        row.protein = amountField(*rows, "Protein");
        row.chol = amountField(*rows, "Chol");
        row.wasser = amountField(*rows, "wasser");
        row.lID = 0;
        ++counter;
      }
    }
    // A read that failed or ended at a damaged page left items out.
    const jet::Recordset* rows = Data2->Recordset().get();
    itemsRead_ = opened && rows != nullptr && rows->failedStep() == 0;
    // The nutrient row made from the meal's value stands for the value, which
    // a grid or the quick entry may have corrected since: it shows the value.
    if (counter > 0 && database::itemsMadeFromValue({items.Items.begin(), items.Items.begin() + counter}))
      items.Items[0].be = automation::cSng(field("value")).valueOr(items.Items[0].be);
  }
  // A meal without items still counts one row, the one that shows the header's description and
  // value.
  items.nItems = counter > 0 ? counter : 1;
  grid->setApproxCount(items.nItems);
  if (!bGridReady) InitGrid();
  grid->rebind();
  // Provisional: loadRecord later also takes into account whether the other meals were read, and
  // draws the footers again.
  items.dayRead = itemsRead_;
  showDayFooters(5532);
  ui::ui().setBusyPointer(nullptr, false);
}

void MealEditDialog::formLoad() {
  // The result is kept because afterClose may close the library only when it was opened here.
  bFoodDBOpen = DetectFoodManager();
  TemplateEditDialog::formLoad();
}

void MealEditDialog::loadRecord() {
  const QString path = Data1->DatabaseName();
  database::db_GetSettings(path, 0, database::udtPatientSettings());
  // A copy is kept for the footer totals, which are worked out again with every edit. It has to be
  // there before RefreshData, which already draws the footers.
  patientSettings_ = database::udtPatientSettings();
  items.nItems = 0;
  reopenBinding();
  items.Items.assign(1, NutrientRow());
  InitGrid();
  RefreshData();
  txtTime->clear();
  selectFirstEvent();
  setCommentText(QString());
  // As an OLE time this is 86399 / 86400 of a day, so the range from 0 to here covers the whole
  // day.
  const automation::OleDate endOfDay = automation::toOleTime(QTime(23, 59, 59));
  // The grid's items are added to the day's other meals. The last argument of db_GetIntakeInfo is
  // therefore this meal's own id, so that it is not counted twice, or -1 for a new meal, which has
  // none yet.
  bool otherMealsRead = true;
  if (bAddnew) {
    txtDate->setText(proposedDate());
    const automation::OleDate day = vDatefrom.isValid() ? automation::toOleDate(vDatefrom.date()) : 0;
    otherMealsRead = database::db_GetIntakeInfo(path, day, day, 0, endOfDay, QString(), QString(),
                                                items.OtherMealsTotal, -1);
  } else {
    const QVariant date = field("vdate");
    if (present(date)) txtDate->setText(shortDate(date));
    if (const QVariant time = field("vtime"); present(time)) txtTime->setText(shortTime(time));
    if (const QVariant comment = field("comment"); present(comment)) setCommentText(comment.toString());
    showStoredEvent();
    const automation::OleDate day = automation::cDbl(date).valueOr(0);
    otherMealsRead =
        database::db_GetIntakeInfo(path, day, day, 0, endOfDay, QString(), QString(), items.OtherMealsTotal,
                                   automation::cLng(field("id")).valueOr(0));
  }
  // Totals of a day read short would be taken for the patient's whole day.
  items.dayRead = itemsRead_ && otherMealsRead;
  applyLock();
  showTemplateMarker();
  // Drawn a second time, because only now are the other meals' totals and dayRead final.
  showDayFooters(5532);
}

// ---- storing ---------------------------------------------------------------------

bool MealEditDialog::storeRecord() {
  // The cell being typed and the row being added are delivered first; a
  // refused one keeps the dialog open.
  if (!grid->updateRow()) return false;
  // The store replaces every item of the meal: one read short would lose
  // the items it left out.
  if (!itemsRead_) return refuse(common::kEntriesNotReadText, grid, ui::MessageIcon::Exclamation);
  const auto time = checkTime(txtTime);
  if (!time) return false;
  if (!checkTemplateOrDate()) return false;

  // The meal, its items and its totals are written in one transaction: a
  // refusal anywhere leaves the file as it was and the dialog open.
  if (bAddnew) {
    // No stored meal has id 0, so this opens an empty set that serves only to add the new row.
    Data1->setRecordSource(QStringLiteral("SELECT * FROM ") + rowTable("intakes") +
                           QStringLiteral(" WHERE ID=0"));
  }
  reopenBinding();
  jet::Database* database = Data1->Database().get();
  jet::Recordset* header = recordset();
  // An existing meal must still have its row; at the end of the set there is nothing to edit.
  if (database == nullptr || header == nullptr || (!bAddnew && header->isEOF())) return writeRefused();
  // The transaction begins before the header is touched, and the exits below that report a failure
  // roll it back.
  if (!database->BeginTrans()) return writeRefused();
  if (!beginWrite(bAddnew)) {
    database->Rollback();
    return writeRefused();
  }
  // Common way out for a failure after the header write has begun: the pending edit is dropped
  // first, then the transaction is undone.
  const auto refused = [&] {
    header->CancelUpdate();
    database->Rollback();
    return writeRefused();
  };
  writeTemplateOrDate();
  // The meal is named after its first item: a name of 34 characters keeps 30 and gets "...". A
  // missing name is stored as one blank.
  QString desc = items.Items.empty() || items.nItems == 0 ? QString() : items.Items[0].desc;
  if (desc.size() > kShortDescription) desc = desc.left(kShortDescription) + QStringLiteral("...");
  if (desc.isEmpty()) desc = QStringLiteral(" ");
  setField("desc", desc);
  setField("vtime", *time);
  // Only amounts above 0 count, since an unknown one is -1 and would lower the sum: 2, -1 and 1.5
  // give 3.5.
  float total = 0;
  for (int row = 0; row < items.nItems && row < int(items.Items.size()); ++row) {
    if (items.Items[size_t(row)].be > 0) total += items.Items[size_t(row)].be;
  }
  setField("value", total);
  if (const auto event = chosenEvent()) setField("event", *event);
  if (!commentText().isEmpty()) setField("comment", commentText());
  if (!header->Update()) return refused();
  std::int32_t mealId = id;
  // The database gives a new meal its id when the row is stored. The row is then the last of the
  // set, so the id is read there.
  if (bAddnew) {
    if (!header->MoveLast()) return refused();
    mealId = automation::cLng(header->Fields("id")).valueOr(0);
  }
  // Without a valid id the items could not be tied to the meal.
  if (mealId <= 0) return refused();

  const QString table = itemTable();
  const QString ofMeal = QStringLiteral(" WHERE lID=") + QString::number(mealId);
  // All old items go and the grid's rows are written anew, so changed, removed and added rows need
  // no matching with stored ones.
  if (!database->Execute(QStringLiteral("DELETE * FROM ") + table + ofMeal)) return refused();
  auto rows = database->OpenRecordset(QStringLiteral("SELECT * FROM ") + table + ofMeal, jet::dbOpenDynaset);
  if (rows == nullptr) return refused();
  for (int row = 0; row < items.nItems && row < int(items.Items.size()); ++row) {
    const NutrientRow& item = items.Items[size_t(row)];
    // A row counts as empty without a name and without an amount above 0, so 0 and -1 are the same
    // here. This keeps an untouched first row out of the file.
    const bool empty = item.desc.isEmpty() && item.be <= 0 && item.kh <= 0 && item.kcal <= 0 &&
                       item.fett <= 0 && item.chol <= 0 && item.wasser <= 0 && item.protein <= 0 &&
                       item.ballast <= 0;
    if (empty) continue;
    bool stored = rows->AddNew();
    stored = stored && rows->SetField(QStringLiteral("desc"), item.desc);
    stored = stored && rows->SetField(QStringLiteral("lID"), mealId);
    const std::pair<const char*, float> amounts[] = {
        {"be", item.be}, {"ballast", item.ballast}, {"fett", item.fett}, {"kcal", item.kcal},
        {"kh", item.kh}, {"Protein", item.protein}, {"Chol", item.chol}, {"wasser", item.wasser}};
    for (const auto& [column, amount] : amounts) {
      // A known 0 is written, while an unknown amount is skipped; RefreshData reads an empty field
      // back as -1. After the first failure the remaining fields are not tried.
      if (amount >= 0) stored = stored && rows->SetField(QLatin1String(column), amount);
    }
    if (!stored || !rows->Update()) {
      // The item rows are given up and closed before refused() rolls the transaction back.
      rows->CancelUpdate();
      rows->Close();
      return refused();
    }
  }
  rows->Close();
  if (!database->CommitTrans()) return refused();
  // Set only after the commit: a failed store of a new meal leaves the id as it was, and the next
  // try adds the meal again.
  id = mealId;
  return true;
}

void MealEditDialog::afterClose() {
  // The grid is rebound after the items are gone, so that it does not keep showing the closed
  // meal.
  items.clear();
  grid->rebind();
  if (bFoodDBOpen) {
    if (FoodLibrary* library = foodLibrary()) library->close();
  }
}

// ---- the food manager ----------------------------------------------------------

bool MealEditDialog::DetectFoodManager() {
  QString folder = registryText(common::HKEY_LOCAL_MACHINE, kFoodManagerKey, QStringLiteral("path"));
  const QString userFolder = registryText(common::HKEY_CURRENT_USER, kFoodManagerKey, QStringLiteral("path"));
  // A folder entered for the user wins over the one for the whole machine.
  if (!userFolder.isEmpty()) folder = userFolder;
  // The folder is a path of this system; the program in it is the food
  // manager's program file.
  folder = common::trim(folder);
  // An empty folder gives an empty program path, which foodManagerRunnable reports as not
  // runnable.
  sFoodManagerExe =
      folder.isEmpty() ? QString() : QDir::cleanPath(QDir(folder).filePath(kFoodManagerProgram));
  const QString databaseKey = kFoodManagerKey + QStringLiteral("\\Database");
  sFoodDBStandard =
      common::trim(registryText(common::HKEY_LOCAL_MACHINE, databaseKey, QStringLiteral("SBLS")));
  sFoodDBUser = common::trim(registryText(common::HKEY_LOCAL_MACHINE, databaseKey, QStringLiteral("USER")));
  FoodLibrary* library = foodLibrary();
  const bool opened = library != nullptr && library->open(sFoodDBUser, sFoodDBStandard, 0);
  // Without a program that can run, the food manager counts as missing.
  const bool offered = opened && foodManagerRunnable();
  // The separator, the menu entry, the drop hint and the button appear or disappear together.
  mnuAction_[2]->setVisible(offered);
  mnuAction_[3]->setVisible(offered);
  lblFDXReceive->setVisible(offered);
  cmdFDX->setVisible(offered);
  // Returns whether the databases were opened, not whether the program is offered: an opened
  // library has to be closed in afterClose even when the program is missing.
  return opened;
}

bool MealEditDialog::foodManagerRunnable() const {
  if (sFoodManagerExe.isEmpty()) return false;
  const QFileInfo program(sFoodManagerExe);
  // A relative path would depend on the current working directory, so only an absolute one is
  // accepted.
  return program.isAbsolute() && program.isFile() && program.isExecutable();
}

void MealEditDialog::startFoodManager() {
  // The food manager runs as its own process, started directly (no shell)
  // and without arguments; it is not waited for.
  if (!foodManagerRunnable()) return;
  // The program's own folder becomes its working directory.
  QProcess::startDetached(sFoodManagerExe, {}, QFileInfo(sFoodManagerExe).absolutePath());
}

void MealEditDialog::ReceiveFoodDrop(const QString& text) {
  FoodLibrary* library = foodLibrary();
  if (library == nullptr) return;
  library->open(sFoodDBUser, sFoodDBStandard, 0);
  // Pairs each nutrient code of the library with the row member that takes it, so that one loop
  // can fill the row.
  static constexpr struct {
    int code;
    float NutrientRow::*member;
  } kNutrients[] = {{110, &NutrientRow::chol}, {21, &NutrientRow::be},    {16, &NutrientRow::ballast},
                    {10, &NutrientRow::kcal},  {15, &NutrientRow::kh},    {13, &NutrientRow::protein},
                    {14, &NutrientRow::fett},  {12, &NutrientRow::wasser}};
  // The text is a list of food keys separated by "|". Fields count from 1, and the first empty one
  // ends the list, so keys behind a gap are not read.
  for (int number = 1;; ++number) {
    const QString key = library->field(text, number, QStringLiteral("|"));
    if (key.isEmpty()) break;
    if (library->partCount(key) != 4) continue;
    const auto food = library->findFood(library->part(key, 0).toInt(), library->part(key, 1).toInt(),
                                        library->part(key, 4));
    // A key the library cannot resolve adds nothing.
    if (!food) continue;
    // A nutrient the food does not give becomes -1, unknown, and not 0.
    NutrientRow row;
    row.desc = food->name();
    for (const auto& nutrient : kNutrients)
      row.*nutrient.member = float(food->amount(nutrient.code).value_or(-1));
    // The single unnamed row of a fresh meal is replaced, so that no blank line stays above the
    // first food; later foods are appended.
    if (items.Items.size() == 1 && items.Items[0].desc.isEmpty()) {
      items.Items[0] = row;
    } else {
      items.Items.push_back(row);
    }
    items.nItems = int(items.Items.size());
    rereadGrid();
  }
  // The totals depend on all rows, so they are worked out once, after the last key.
  for (int column = 1; column <= 6; ++column) setTotalFooter(column);
  library->close();
}

void MealEditDialog::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasText()) {
    // The action is set before accept(); acceptProposedAction() would go back to the one the
    // source proposed.
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

// Qt asks again while the drag moves over the dialog, so the answer given on entering is repeated
// here.
void MealEditDialog::dragMoveEvent(QDragMoveEvent* event) {
  if (event->mimeData()->hasText()) {
    event->setDropAction(Qt::MoveAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void MealEditDialog::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasText()) return;
  event->setDropAction(Qt::MoveAction);
  event->accept();
  ReceiveFoodDrop(event->mimeData()->text());
}

}  // namespace zevaro::dialogs
