// The therapy grids edited as a user edits them: keys in the cells, the
// floating lists, the right mouse button and the pop-up menu with its day
// templates, the record dialog opened from a cell; each checked in the file.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>

#include "common/language_text.h"
#include "dialogs/edit_dispatcher.h"
#include "grid_fixture.h"
#include "grids/ig_data_entry.h"
#include "grids/measurement_grid_support.h"
#include "grids/med_data_entry.h"
#include "grids/mz_data_entry.h"
#include "grids/sp_data_entry.h"
#include "grids/therapy_templates.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;

const QStringList kSportColumns{"vdate", "vtime", "value", "desc", "event", "comment"};

// A sport grid over 7 March 2004 (a Sunday) of a small patient file.
class TherapyEditing : public GridFixture {
 protected:
  void SetUp() override {
    db.sport("3/7/2004", "07:30", 45, "Rad", 0, "zur Arbeit").sport("3/7/2004", "18:00", 60, "Schwimmen");
    db.sport("3/8/2004", "08:00", 20, "Gymnastik");
    for (const char* name : {"frmSPEdit", "frmBUEdit"}) {
      common::registerEditDialog(QLatin1String(name), [this] {
        return std::unique_ptr<QObject>(new DialogStandIn(dialogLog, &cancelDialog, dialogFiles));
      });
    }
    prepare(sport);
    sport.setMenuPopupModal(false);
    show(sport);
    sport.RefreshData();
  }

  void prepare(TherapyGridBase& grid) { GridFixture::prepare(grid, QDate(2004, 3, 7)); }

  // The stored activities, without the blank the writers put after a text.
  QStringList activities() { return withoutBlanks(stored("activities", kSportColumns)); }
  static QStringList withoutBlanks(QStringList rows) {
    for (QString& row : rows) {
      QStringList cells = row.split(QLatin1Char('|'));
      for (QString& text : cells) text = withoutTrailingBlanks(text);
      row = cells.join(QLatin1Char('|'));
    }
    return rows;
  }
  QString cell(const TherapyGridBase& grid, int row, int column) const {
    return grid.grid()->model()->index(row, column).data().toString();
  }

  // A right click on a cell: the pop-up menu opens (without blocking).
  void rightClick(TherapyGridBase& grid, int row, int column) {
    grid.grid()->setRow(row);
    const QRect rect = grid.grid()->visualRect(grid.grid()->model()->index(row, column));
    QTest::mouseClick(grid.grid()->viewport(), Qt::RightButton, {}, rect.center());
    ASSERT_TRUE(grid.contextMenu()->isVisible());
  }
  // Chooses a visible item of an open menu.
  static void choose(QAction* item) {
    ASSERT_TRUE(item->isVisible());
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
  }
  void closeMenu(TherapyGridBase& grid) { grid.contextMenu()->hide(); }

  void addTemplate(int id, const char* name) {
    db.row("templates", {{"template_id", id},
                         {"desc", QString::fromUtf8(name)},
                         {"isactive", -1},
                         {"type", 0},
                         {"applyon", ""}});
  }
  void addTemplateSport(int templateId, const char* time, int minutes, const char* desc) {
    db.row("template_activities", {{"template_id", templateId},
                                   {"vtime", zevaro::testing::PatientDb::time(time)},
                                   {"value", minutes},
                                   {"desc", QString::fromUtf8(desc)},
                                   {"event", 0},
                                   {"comment", ""},
                                   {"method", 0}});
  }

  SPDataEntry sport;
};

TEST_F(TherapyEditing, DeleteAsksAndDeletesOnlyAfterYes) {
  sport.setConfirmDelete(true);
  const QStringList before = activities();
  QSignalSpy modified(&sport, &TherapyGridBase::DataModified);

  rightClick(sport, 0, 4);
  ui.answer(ui::MessageAnswer::No);
  choose(sport.menuEntry(2));
  closeMenu(sport);
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].text, "Löschen: 07.03.2004   07:30 Uhr \nRad Dauer:45 min?");
  EXPECT_EQ(ui.messages()[0].buttons, ui::MessageButtons::YesNo);
  EXPECT_EQ(activities(), before);
  EXPECT_EQ(modified.count(), 0);

  // Without a language component the question is asked in the built-in
  // wording; it is never skipped.
  common::library().objLanguage.reset();
  rightClick(sport, 0, 4);
  ui.answer(ui::MessageAnswer::No);
  choose(sport.menuEntry(2));
  closeMenu(sport);
  ASSERT_EQ(ui.messages().size(), 2);
  EXPECT_TRUE(ui.messages()[1].text.startsWith("Wollen Sie diesen Eintrag wirklich löschen?"));
  EXPECT_EQ(activities(), before);

  rightClick(sport, 0, 4);
  ui.answer(ui::MessageAnswer::Yes);
  choose(sport.menuEntry(2));
  closeMenu(sport);
  EXPECT_EQ(activities(),
            (QStringList{"07.03.2004|18:00|60|Schwimmen|0|", "08.03.2004|08:00|20|Gymnastik|0|"}));
  EXPECT_EQ(sport.count(), 1);
  EXPECT_EQ(modified.count(), 1);
}

TEST_F(TherapyEditing, AReloadAsksBeforeItDiscardsUnsavedRows) {
  addTemplate(1, "Alltag");
  addTemplateSport(1, "12:00", 30, "Gehen");
  type(sport, 0, 2, "50");
  ASSERT_TRUE(sport.grid()->rowChanged());

  // Cancel: nothing is copied or reloaded, the typed minutes stay.
  rightClick(sport, 0, 4);
  ui.answer(ui::MessageAnswer::Cancel);
  choose(sport.templateMenu()->entry(2));
  closeMenu(sport);
  ASSERT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(ui.messages()[0].buttons, ui::MessageButtons::YesNoCancel);
  EXPECT_EQ(sport.count(), 2);
  EXPECT_EQ(cell(sport, 0, 2), "50");
  EXPECT_EQ(activities().size(), 3);

  // Yes: the rows are saved, then the template is copied and the grid reloads.
  rightClick(sport, 0, 4);
  ui.answer(ui::MessageAnswer::Yes);
  choose(sport.templateMenu()->entry(2));
  closeMenu(sport);
  EXPECT_EQ(activities(),
            (QStringList{"07.03.2004|07:30|50|Rad|0|zur Arbeit", "07.03.2004|12:00|30|Gehen|0|",
                         "07.03.2004|18:00|60|Schwimmen|0|", "08.03.2004|08:00|20|Gymnastik|0|"}));
  EXPECT_EQ(sport.count(), 3);

  // No: the typed change is given up.
  type(sport, 0, 2, "10");
  rightClick(sport, 0, 4);
  ui.answer(ui::MessageAnswer::No);
  choose(sport.templateMenu()->entry(2));
  closeMenu(sport);
  EXPECT_EQ(cell(sport, 0, 2), "50");
  EXPECT_EQ(activities().size(), 4);
}

TEST_F(TherapyEditing, TemplatesFromTheMenuAreCopiedOnceAndRaiseNothing) {
  addTemplate(1, "Alltag");
  addTemplate(2, "Wochenende");
  addTemplateSport(1, "12:00", 30, "Gehen");
  addTemplateSport(2, "16:00", 90, "Wandern");
  QSignalSpy modified(&sport, &TherapyGridBase::DataModified);

  for (int round = 0; round < 2; ++round) {
    rightClick(sport, 0, 4);
    TemplateSubmenu* templates = sport.templateMenu();
    ASSERT_TRUE(templates->menuItem()->isVisible());
    ASSERT_EQ(templates->entryCount(), 4);  // all, separator, Alltag, Wochenende
    EXPECT_EQ(templates->entry(0)->text(), "Alle einfügen...");
    choose(templates->entry(0));
    closeMenu(sport);
  }
  EXPECT_EQ(activities(), (QStringList{"07.03.2004|07:30|45|Rad|0|zur Arbeit", "07.03.2004|12:00|30|Gehen|0|",
                                       "07.03.2004|16:00|90|Wandern|0|", "07.03.2004|18:00|60|Schwimmen|0|",
                                       "08.03.2004|08:00|20|Gymnastik|0|"}));
  EXPECT_EQ(sport.count(), 4);
  EXPECT_EQ(modified.count(), 0);

  // A grid that shows a template offers no templates.
  sport.settemplateid(1);
  sport.RefreshData();
  rightClick(sport, 0, 4);
  EXPECT_FALSE(sport.templateMenu()->menuItem()->isVisible());
  closeMenu(sport);
}

// A copy of templates the file refuses is said in the status text, and none
// of its rows is stored.
TEST_F(TherapyEditing, TemplatesTheFileRefusesAreSaid) {
  addTemplate(1, "Alltag");
  addTemplate(2, "Wochenende");
  addTemplateSport(1, "12:00", 30, "Gehen");
  addTemplateSport(2, "16:00", 90, "Wandern");
  db.refuseInserts("activities", "NEW.value = 90");
  const QStringList before = activities();
  rightClick(sport, 0, 4);
  ASSERT_EQ(sport.templateMenu()->entryCount(), 4);
  choose(sport.templateMenu()->entry(0));
  closeMenu(sport);
  EXPECT_EQ(activities(), before);
  EXPECT_FALSE(sport.statusText().isEmpty());
  EXPECT_EQ(sport.count(), 2);
}

TEST_F(TherapyEditing, ACellDialogRaisesDataModifiedOnlyWhenItSaved) {
  sport.setEditMode(1);
  QSignalSpy modified(&sport, &TherapyGridBase::DataModified);
  cancelDialog = true;
  sport.grid()->setFocus();
  sport.grid()->setRow(1);
  sport.grid()->setCol(4);
  QTest::keyClick(sport.grid(), Qt::Key_A);
  ASSERT_EQ(dialogLog->size(), 1);
  EXPECT_EQ(modified.count(), 0);

  cancelDialog = false;
  QTest::keyClick(sport.grid(), Qt::Key_A);
  ASSERT_EQ(dialogLog->size(), 2);
  EXPECT_TRUE(dialogLog->at(1).startsWith(QStringLiteral("Edit id=%1 ").arg(sport.rows()[1].id)));
  EXPECT_EQ(modified.count(), 1);
  EXPECT_EQ(sport.grid()->col(), 4);
}

TEST_F(TherapyEditing, TimesReadHourFirstAndAnEndBeforeTheStartIsTheNextDay) {
  type(sport, 0, 1, "1:23");
  EXPECT_EQ(sport.grid()->cellText(1), "01:23");
  type(sport, 1, 1, "930");  // leaving row 0 stores it
  EXPECT_EQ(sport.grid()->cellText(1), "09:30");
  ASSERT_TRUE(sport.Action(1));
  EXPECT_EQ(activities()[0], "07.03.2004|01:23|45|Rad|0|zur Arbeit");
  EXPECT_EQ(activities()[1], "07.03.2004|09:30|60|Schwimmen|0|");

  // Start 23:30, end 00:30: one hour, into the next day.
  sport.setShowSPUntil(true);
  type(sport, 1, 1, "23:30");
  type(sport, 1, 7, "0:30");
  EXPECT_TRUE(messageTexts().isEmpty());
  EXPECT_EQ(sport.grid()->cellText(2), "60");
  type(sport, 1, 2, "90");
  EXPECT_EQ(sport.grid()->cellText(7), "01:00");
  ASSERT_TRUE(sport.Action(1));
  EXPECT_EQ(activities()[1], "07.03.2004|23:30|90|Schwimmen|0|");
}

TEST_F(TherapyEditing, ANumberThatDoesNotReadKeepsTheNewRowInEdit) {
  const int row = sport.count();
  type(sport, row, 1, "19:00");
  type(sport, row, 2, "viel");
  // Refused with a message: the cell stays in editing, the row is kept.
  ASSERT_EQ(messageTexts().size(), 1);
  EXPECT_EQ(messageTexts()[0], "Bitte geben Sie eine Zahl ein, z. B. 2,5.");  // not in the test table
  ASSERT_NE(sport.grid()->cellEditor(), nullptr);
  EXPECT_EQ(sport.grid()->cellEditor()->text(), "viel");
  QLineEdit* editor = sport.grid()->cellEditor();
  editor->selectAll();
  QTest::keyClicks(editor, "25");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(sport.grid()->cellEditor(), nullptr);
  ASSERT_TRUE(sport.Action(1));
  EXPECT_EQ(sport.count(), 3);
  EXPECT_EQ(activities()[2], "07.03.2004|19:00|25||0|");

  // The meal grid: bread units typed with a point are the same amount.
  db.meal("3/7/2004", "12:00", 4, "Mittag");
  MZDataEntry meal;
  prepare(meal);
  show(meal);
  meal.RefreshData();
  type(meal, 0, 2, "x,5");
  EXPECT_EQ(messageTexts().size(), 2);
  ASSERT_NE(meal.grid()->cellEditor(), nullptr);
  QTest::keyClick(meal.grid()->cellEditor(), Qt::Key_Escape);
  type(meal, 0, 2, "2.5");
  ASSERT_TRUE(meal.Action(1));
  EXPECT_EQ(withoutBlanks(stored("intakes", {"value", "desc"})), QStringList{"2.5|Mittag"});
}

// An amount below 0 (a meal of -3 BE, a dose, minutes of sport) is refused
// in every therapy grid as the dialogs and the quick entry refuse it: the cell
// stays in editing and nothing reaches the file.
TEST_F(TherapyEditing, ANegativeAmountIsRefusedInEveryGrid) {
  db.meal("3/7/2004", "12:00", 4, "Mittag").medication("3/7/2004", "08:00", 500, "Metformin");
  db.insulin("3/7/2004", "07:00", 6, 0);
  IGDataEntry insulin;
  MZDataEntry meal;
  MedDataEntry medication;
  const struct {
    const char* table;
    TherapyGridBase* grid;
    int column;
    const char* amountColumn;
    double stored;
  } cases[] = {{"intakes", &meal, 2, "value", 4},
               {"activities", &sport, 2, "value", 45},
               {"medicaldata", &medication, 2, "value", 500},
               {"insulin", &insulin, 5, "bolusie", 6}};
  for (const auto& c : cases) {
    if (c.grid != &sport) {
      prepare(*c.grid);
      show(*c.grid);
      c.grid->RefreshData();
    }
    const qsizetype shown = messageTexts().size();
    type(*c.grid, 0, c.column, "-3");
    ASSERT_EQ(messageTexts().size(), shown + 1) << c.table;
    EXPECT_EQ(messageTexts().last(), common::loadres(629).value_or(QString())) << c.table;
    ASSERT_NE(c.grid->grid()->cellEditor(), nullptr) << c.table;
    QTest::keyClick(c.grid->grid()->cellEditor(), Qt::Key_Escape);
    c.grid->Action(1);
    const QString column = QString::fromLatin1(c.amountColumn);
    const QStringList amounts = stored(c.table, {column});
    ASSERT_FALSE(amounts.isEmpty()) << c.table;
    EXPECT_EQ(amounts.first().toDouble(), c.stored) << c.table;
  }
}

TEST_F(TherapyEditing, TheEventCellKeepsTheEventChosenForIt) {
  // The control in an active window, so that the focus moves between the
  // grid and its list.
  sport.show();
  sport.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&sport));
  // Enter on the event cell opens the list over it; an entry is chosen.
  sport.grid()->setFocus();
  sport.grid()->setRow(0);
  sport.grid()->setCol(5);
  QTest::keyClick(sport.grid(), Qt::Key_Return);
  ASSERT_TRUE(sport.eventDropDown()->isShown());
  QComboBox* list = sport.eventList();
  const int chosen = list->findData(1);
  ASSERT_GE(chosen, 0);
  list->setCurrentIndex(chosen);
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_FALSE(sport.eventDropDown()->isShown());
  EXPECT_EQ(sport.grid()->cellText(5), list->itemText(chosen));

  // Opened again: Escape leaves the list open, and the focus going back to
  // the grid takes the entry chosen in it.
  QTest::keyClick(sport.grid(), Qt::Key_Return);
  ASSERT_TRUE(sport.eventDropDown()->isShown());
  const int second = list->findData(2);
  ASSERT_GE(second, 0);
  list->setCurrentIndex(second);
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_TRUE(sport.eventDropDown()->isShown());
  sport.grid()->setFocus();
  QApplication::processEvents();
  EXPECT_FALSE(sport.eventDropDown()->isShown());
  EXPECT_EQ(sport.grid()->cellText(5), list->itemText(second));

  ASSERT_TRUE(sport.Action(1));
  EXPECT_EQ(activities()[0], "07.03.2004|07:30|45|Rad|2|zur Arbeit");
}

}  // namespace
}  // namespace zevaro::grids::testing
