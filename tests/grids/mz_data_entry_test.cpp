// The meal grid over a fixture patient: rows loaded, typed, added, deleted and
// saved in the diary and in a day template, read back from the file; what a
// save keeps of each meal (food items, nutrients, flags, import id, patient).
#include "grids/mz_data_entry.h"

#include <QLineEdit>

#include "common/language_text.h"
#include "fixtures/render_output.h"
#include "grid_fixture.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_date.h"
#include "stored_rows.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;

const QStringList kMealColumns{"vdate",  "vtime",   "value", "desc",     "event", "comment",
                               "method", "extdata", "flags", "importid", "pat_id"};

class MealGrid : public GridFixture {
 protected:
  void SetUp() override {
    db.meal("3/6/2004", "12:00", 4, "vorher ", 0, " ")
        .meal("3/7/2004", "07:30", 3.5, "Müsli ", 0, "abc ")
        .mealItem("Haferflocken", 2, 24, 180)
        .mealItem("Milch", 1.5, 12, 100);
    breakfast = db.lastId();
    db.meal("3/7/2004", "12:00", 5, "Nudeln ", 0, " ").meal("3/8/2004", "08:00", 2, "danach ", 0, " ");
    prepare(control);
    show(control);
  }

  void prepare(MZDataEntry& grid) {
    grid.initProperties();
    grid.setDatabaseName(db.path());
    grid.setdatefrom(toOleDate(QDate(2004, 3, 7)));
    grid.setDateUntil(toOleDate(QDate(2004, 3, 7)));
    grid.setTimeFrom(0.0);
    grid.setTimeUntil(toOleTime(QTime(23, 59)));
    grid.setEditMode(0);
    grid.setShowDesc(true);
  }

  QStringList meals() {
    return storedRows(db.path(), "SELECT * FROM intakes ORDER BY vdate, vtime, ID", kMealColumns);
  }
  QStringList items() {
    return storedRows(db.path(), "SELECT * FROM detailed_intakes ORDER BY lID, \"desc\"",
                      {"lID", "desc", "be", "kh", "kcal"});
  }
  // The food items of one meal.
  QStringList itemsOf(qint64 meal) {
    QStringList result;
    for (const QString& item : items())
      if (item.startsWith(QString::number(meal) + QLatin1Char('|'))) result << item;
    return result;
  }
  QList<int> mealIds() {
    QList<int> ids;
    for (const QString& id : storedRows(db.path(), "SELECT ID FROM intakes ORDER BY ID", {"ID"}))
      ids << id.toInt();
    return ids;
  }

  // Adds a row through the grid's row for new entries.
  void addRow(const QString& date, const QString& time, const QString& breadUnits, const QString& desc) {
    const int row = control.count();
    if (!date.isEmpty()) type(control, row, 0, date);
    type(control, row, 1, time);
    type(control, row, 2, breadUnits);
    type(control, row, 4, desc);
    control.grid()->setRow(0);
  }

  // Deletes a row with the Delete key, as a grid that allows it does.
  void deleteRow(int row) {
    control.grid()->setAllowDelete(true);
    control.grid()->setFocus();
    control.grid()->setRow(row);
    control.grid()->selectRow(row);
    QTest::keyClick(control.grid(), Qt::Key_Delete);
    control.grid()->setAllowDelete(false);
  }

  qint64 breakfast = 0;
  MZDataEntry control;
};

TEST_F(MealGrid, DiaryRowsAreEditedAddedDeletedAndReadBackAsShown) {
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  EXPECT_EQ(shownRows(control), (QStringList{"07.03.2004|07:30|3,5||Müsli|kein Ereignis|abc",
                                             "07.03.2004|12:00|5,0||Nudeln|kein Ereignis|"}));
  type(control, 0, 6, "nach Sport");
  type(control, 1, 2, "4,5");
  addRow("07.03.2004", "18:00", "6", "Abendbrot");
  ASSERT_EQ(control.count(), 3);
  deleteRow(1);
  ASSERT_EQ(control.count(), 2);
  EXPECT_TRUE(control.Action(1));
  const QStringList shown = shownRows(control);
  EXPECT_EQ(shown, (QStringList{"07.03.2004|07:30|3,5||Müsli|kein Ereignis|nach Sport",
                                "07.03.2004|18:00|6,0||Abendbrot|kein Ereignis|"}));

  // Read back by another grid: what this one showed.
  MZDataEntry other;
  prepare(other);
  other.RefreshData();
  EXPECT_EQ(shownRows(other), shown);
  const QStringList rows = meals();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], "06.03.2004|12:00|4|vorher |0| |0||||");
  EXPECT_EQ(rows[1], "07.03.2004|07:30|3.5|Müsli |0|nach Sport |0||0|0|");
  EXPECT_EQ(rows[2], "07.03.2004|18:00|6|Abendbrot |0| |0||0|0|0");
  EXPECT_EQ(rows[3], "08.03.2004|08:00|2|danach |0| |0||||");
}

TEST_F(MealGrid, ASaveKeepsFoodItemsNutrientsFlagsImportIdAndPatient) {
  db.execute(QStringLiteral("UPDATE intakes SET flags = 5, importid = 77, pat_id = 3, method = 2, "
                            "extdata = 'pump' WHERE ID = %1")
                 .arg(breakfast));
  control.setpatid(1);
  const QStringList itemsBefore = items();
  ASSERT_EQ(itemsBefore.size(), 2);
  control.RefreshData();
  type(control, 0, 6, "geändert");
  type(control, 0, 2, "4");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));  // saved twice
  EXPECT_EQ(control.rows()[0].id, breakfast);
  EXPECT_TRUE(meals().contains("07.03.2004|07:30|4|Müsli |0|geändert |2|pump|5|77|3"));
  EXPECT_EQ(items(), itemsBefore);

  // A new meal gets its one nutrient row, once.
  addRow("07.03.2004", "19:00", "2", "Brot");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));
  const QStringList after = items();
  EXPECT_EQ(after.size(), 3);
  EXPECT_EQ(itemsOf(control.rows()[2].id), QStringList{QString("%1|Brot|2|0|0").arg(control.rows()[2].id)})
      << after.join("\n").toStdString();

  // A meal gone from the grid takes its food items with it.
  deleteRow(0);
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(itemsOf(breakfast).isEmpty());
  EXPECT_EQ(items().size(), 1);
}

TEST_F(MealGrid, RowsCarryTheIdsOfTheirEntriesAfterASave) {
  control.RefreshData();
  addRow("07.03.2004", "18:00", "6", "Abendbrot");
  ASSERT_EQ(control.count(), 3);
  EXPECT_EQ(control.rows()[2].id, 0);
  EXPECT_TRUE(control.Action(1));
  const QList<int> ids = mealIds();
  for (int row = 0; row < control.count(); ++row)
    EXPECT_TRUE(ids.contains(control.rows()[static_cast<size_t>(row)].id)) << row;
  // Saved again: the new meal is not added a second time.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(mealIds(), ids);
}

TEST_F(MealGrid, SavesLeaveAloneWhatTheGridDidNotLoad) {
  // Saved before any load: nothing to replace.
  const QStringList first = meals();
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(meals(), first);

  control.RefreshData();
  // Unchanged: the file stays as it is.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(meals(), first);

  // Stored by another control after the load, then the host widens the period.
  db.meal("3/7/2004", "10:00", 1, "Apfel ", 0, " ");
  control.setdatefrom(toOleDate(QDate(2004, 3, 6)));
  control.setDateUntil(toOleDate(QDate(2004, 3, 8)));
  type(control, 1, 6, "spät");
  EXPECT_TRUE(control.Action(1));
  const QStringList rows = meals();
  EXPECT_EQ(rows.size(), 5);
  EXPECT_TRUE(rows.contains("07.03.2004|10:00|1|Apfel |0| |0||||"));
  EXPECT_TRUE(rows.contains("06.03.2004|12:00|4|vorher |0| |0||||"));
  EXPECT_TRUE(rows.contains("08.03.2004|08:00|2|danach |0| |0||||"));
  EXPECT_TRUE(rows.contains("07.03.2004|12:00|5|Nudeln |0|spät |0||0|0|"));
  // Saved twice: the same file.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(meals(), rows);
}

TEST_F(MealGrid, MealsTheWritersWouldPassOverAndDuplicatesComeBack) {
  // A meal at 00:00 without bread units, and two equal meals of one minute.
  db.meal("3/7/2004", "00:00", 0, "Tee ", 0, " ").meal("3/7/2004", "12:00", 5, "Nudeln ", 0, " ");
  const QStringList before = meals();
  control.RefreshData();
  ASSERT_EQ(control.count(), 4);
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(meals(), before);

  // A change of one of the two equal meals keeps the other one.
  type(control, 2, 6, "zweite");
  EXPECT_TRUE(control.Action(1));
  const QStringList after = meals();
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after.count("07.03.2004|12:00|5|Nudeln |0| |0||||"), 1);
  EXPECT_EQ(after.count("07.03.2004|12:00|5|Nudeln |0|zweite |0||0|0|"), 1);
  EXPECT_TRUE(after.contains("07.03.2004|00:00|0|Tee |0| |0||||"));
}

TEST_F(MealGrid, ARowTheFileRefusesLeavesTheFileAsItWasAndIsSaid) {
  control.RefreshData();
  db.refuseInserts("intakes", "NEW.\"desc\" LIKE 'zu viel%'");
  const QStringList before = meals();
  const QStringList itemsBefore = items();
  type(control, 0, 6, "geändert");
  deleteRow(1);
  addRow("07.03.2004", "18:00", "66", "zu viel");
  QSignalSpy status(&control, &MZDataEntry::StatusChanged);
  EXPECT_FALSE(control.Action(1));
  EXPECT_EQ(meals(), before);
  EXPECT_EQ(items(), itemsBefore);
  ASSERT_GE(status.count(), 1);
  const QString reason = status.last()[0].toString();
  EXPECT_TRUE(reason.startsWith("Zeile 2 (07.03.2004") && reason.contains("zu viel")) << reason.toStdString();
  EXPECT_EQ(ui.messages().last().text, reason);
  EXPECT_EQ(control.rows()[1].id, 0);  // no id of an entry that was not stored

  // A changed meal the file refuses to rewrite: the same.
  db.execute(QStringLiteral("DROP TRIGGER refuse_INSERT_intakes"));
  db.refuseUpdates("intakes", "NEW.comment <> OLD.comment");
  EXPECT_FALSE(control.Action(1));
  EXPECT_EQ(meals(), before);
}

TEST_F(MealGrid, AFailedLoadIsSaidAndASaveAfterItDeletesNothing) {
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  const QStringList before = meals();
  common::library().sDBPassword = QStringLiteral("wrong password");
  QSignalSpy status(&control, &MZDataEntry::StatusChanged);
  control.RefreshData();
  common::library().sDBPassword = db.password();
  EXPECT_EQ(control.count(), 0);
  ASSERT_GE(status.count(), 1);
  EXPECT_FALSE(status.last()[0].toString().isEmpty());
  EXPECT_FALSE(control.lastLoadSucceeded());
  control.Action(1);
  EXPECT_EQ(meals(), before);
}

TEST_F(MealGrid, ADayTemplateIsLoadedEditedAndSavedInItsTemplate) {
  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Werktag"}, {"applyon", "0"}});
  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Sonntag"}, {"applyon", "1"}});
  auto templateMeal = [this](int templateId, const char* time, double units, const char* desc) {
    db.row("template_intakes", {{"template_id", templateId},
                                {"vtime", db.time(time)},
                                {"value", units},
                                {"desc", desc},
                                {"event", 0},
                                {"comment", " "}});
  };
  templateMeal(1, "07:00", 3, "Brot ");
  db.row("template_detailed_intakes", {{"lID", db.lastId()}, {"desc", "Vollkorn"}, {"be", 3}});
  templateMeal(1, "00:00", 0, "Kaffee ");  // a row the template writer would pass over
  templateMeal(1, "12:30", 5, "Reis ");
  templateMeal(2, "09:00", 4, "Brunch ");
  const QStringList diary = meals();
  const auto templateRows = [this] {
    return storedRows(db.path(), "SELECT * FROM template_intakes ORDER BY template_id, vtime, ID",
                      {"template_id", "vtime", "value", "desc", "comment"});
  };
  const QString templateItems = "SELECT * FROM template_detailed_intakes ORDER BY lID";
  const QStringList itemsBefore = storedRows(db.path(), templateItems, {"lID", "desc", "be"});

  control.settemplateid(1);
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  EXPECT_FALSE(control.grid()->isColumnVisible(0));
  EXPECT_EQ(shownRows(control).first(), "00:00|0,0||Kaffee|kein Ereignis|");
  type(control, 1, 6, "mit Butter");
  deleteRow(2);
  addRow(QString(), "18:00", "2", "Suppe");
  ASSERT_EQ(control.count(), 3);
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));
  const QStringList shown = shownRows(control);

  MZDataEntry other;
  prepare(other);
  other.settemplateid(1);
  other.RefreshData();
  EXPECT_EQ(shownRows(other), shown);
  EXPECT_EQ(templateRows(), (QStringList{"1|00:00|0|Kaffee | ", "1|07:00|3|Brot |mit Butter ",
                                         "1|18:00|2|Suppe | ", "2|09:00|4|Brunch | "}));
  EXPECT_EQ(meals(), diary);
  // The template meal keeps its food item; the new one has its nutrient row.
  const QStringList itemsAfter = storedRows(db.path(), templateItems, {"lID", "desc", "be"});
  EXPECT_TRUE(itemsAfter.contains(itemsBefore.first()));
  EXPECT_EQ(itemsAfter.size(), 2);
}

TEST_F(MealGrid, ColumnsAreBuiltOnceAndFollowTheirSwitches) {
  MZDataEntry fresh;
  fresh.initProperties();
  EXPECT_FALSE(fresh.ShowDesc());
  EXPECT_FALSE(fresh.LockImportedData());
  EXPECT_TRUE(fresh.ShowMethod());
  control.RefreshData();
  control.RefreshData();
  grid::UnboundGrid* grid = control.grid();
  ASSERT_EQ(grid->columnCount(), 8);
  EXPECT_TRUE(grid->isColumnVisible(3));  // the grey column follows ShowMethod
  EXPECT_FALSE(grid->isColumnVisible(7));
  control.setShowMethod(false);
  control.setShowBU(false);
  EXPECT_FALSE(grid->isColumnVisible(3));
  EXPECT_FALSE(grid->isColumnVisible(2));
  control.setShowBU(true);
  EXPECT_TRUE(grid->isColumnVisible(2));
  EXPECT_EQ(grid->model()->index(0, 7).data().toString(), QString::number(control.rows()[0].id));
}

TEST_F(MealGrid, TheSavedFormKeepsItsKeysAndNotWhatItMustNot) {
  // A new control saved at once and loaded again.
  MZDataEntry placed;
  placed.initProperties();
  placed.setShowBU(false);
  automation::MemoryPropertyBag bag;
  placed.writeProperties(bag);
  EXPECT_FALSE(bag.contains("EditMode"));
  EXPECT_FALSE(bag.contains("ShowDesc"));
  EXPECT_FALSE(bag.contains("LockImportedData"));
  MZDataEntry loaded;
  loaded.setShowDesc(true);
  loaded.readProperties(bag);
  EXPECT_EQ(loaded.EditMode(), 1);
  EXPECT_FALSE(loaded.ConfirmDelete());
  EXPECT_FALSE(loaded.ShowBU());
  EXPECT_TRUE(loaded.ShowMethod());
}

TEST_F(MealGrid, ShippedPackRenderInDiaryAndTemplate) {
  common::createLanguageComponent(QStringLiteral("de"));
  ASSERT_TRUE(common::library().objLanguage);
  db.execute(QStringLiteral("UPDATE intakes SET event = 2 WHERE ID = %1").arg(breakfast));
  MZDataEntry diary;
  prepare(diary);
  show(diary);
  diary.RefreshData();
  QStringList captions;
  for (int column = 0; column < diary.grid()->columnCount(); ++column)
    if (diary.grid()->isColumnVisible(column)) captions << diary.grid()->columnSettings(column).caption;
  EXPECT_EQ(captions, (QStringList{"Datum", "Zeit", "BE", "", "Beschreibung", "Ereignis", "Kommentar"}));
  zevaro::test::saveRender(diary, QStringLiteral("meal-grid"));

  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Werktag"}, {"applyon", "0"}});
  db.row(
      "template_intakes",
      {{"template_id", 1}, {"vtime", db.time("07:00")}, {"value", 3}, {"desc", "Brot "}, {"comment", " "}});
  MZDataEntry day;
  prepare(day);
  day.settemplateid(1);
  show(day);
  day.RefreshData();
  EXPECT_EQ(day.count(), 1);
  zevaro::test::saveRender(day, QStringLiteral("meal-grid-template"));
}

}  // namespace
}  // namespace zevaro::grids::testing
