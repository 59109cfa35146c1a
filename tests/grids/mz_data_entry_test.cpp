// The meal grid where it differs from the other therapy grids (their shared
// save paths are in therapy_saves_test.cpp): what a save keeps of each meal
// (food items, nutrients, flags, import id, patient), meals the writers would
// pass over, a refused rewrite, its columns, saved form and look.
#include "grids/mz_data_entry.h"

#include "common/language_text.h"
#include "database/day_info.h"
#include "fixtures/render_output.h"
#include "grid_fixture.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;

// The fixture stores a meal on the day before and one on the day after the shown 7 March 2004, so
// a save that reached beyond the shown range would change what meals() returns. SetUp fills the
// file, then prepares and shows the control. The tests edit through the control and read the
// result back from the tables with meals() and items(), not from the grid. Grid rows run by time:
// breakfast at 07:30 is row 0, the noon meal row 1.
class MealGrid : public GridFixture {
 protected:
  void SetUp() override {
    // The two food items add up to breakfast's own value, 2 + 1.5 = 3.5 BE. The other seeded meals
    // have no food items.
    db.meal("3/6/2004", "12:00", 4, "vorher ", 0, " ")
        .meal("3/7/2004", "07:30", 3.5, "Müsli ", 0, "abc ")
        .mealItem("Haferflocken", 2, 24, 180)
        .mealItem("Milch", 1.5, 12, 100);
    // Taken before the next meal is added: the tests find breakfast's row and its food items by
    // this id.
    breakfast = db.lastId();
    db.meal("3/7/2004", "12:00", 5, "Nudeln ", 0, " ").meal("3/8/2004", "08:00", 2, "danach ", 0, " ");
    prepare(control);
    show(control);
  }

  void prepare(MZDataEntry& grid) {
    // ShowDesc is off after initProperties, so it is switched on below. The range covers a single
    // day, from 00:00 to 23:59.
    grid.initProperties();
    grid.setDatabaseName(db.path());
    grid.setdatefrom(toOleDate(QDate(2004, 3, 7)));
    grid.setDateUntil(toOleDate(QDate(2004, 3, 7)));
    grid.setTimeFrom(0.0);
    grid.setTimeUntil(toOleTime(QTime(23, 59)));
    grid.setEditMode(0);
    grid.setShowDesc(true);
  }

  // Gives one string per stored meal of any day, its cells joined by '|' in the order of these
  // columns. A cell without a value is empty, so a seeded meal ends in "|0||||": method 0, then
  // nothing for extdata, flags, importid and pat_id.
  QStringList meals() {
    return stored("intakes", {"vdate", "vtime", "value", "desc", "event", "comment", "method", "extdata",
                              "flags", "importid", "pat_id"});
  }
  // The food items of a table, or of one meal (lID, description, BE, carbohydrate, kcal).
  QStringList items(const char* table = "detailed_intakes", qint64 meal = 0) {
    // A meal id of 0 stands for all meals of the table.
    const QString condition = meal != 0 ? QStringLiteral("lID = %1").arg(meal) : QString();
    QStringList result;
    database::ReaderSession session(db.path(), true);
    // The order by lID and description keeps two lists comparable even when a save has written the
    // rows anew in another order. The column desc is quoted because DESC is an SQL keyword.
    database::ReaderQuery query =
        session.open(QStringLiteral("SELECT * FROM %1%2 ORDER BY lID, \"desc\"")
                         .arg(QLatin1String(table),
                              condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition));
    for (query.moveFirst(); !query.atEnd(); query.moveNext()) {
      QStringList cells;
      for (const char* column : {"lID", "desc", "be", "kh", "kcal"})
        cells << query.field(QLatin1String(column)).toString();
      result << cells.join(QLatin1Char('|'));
    }
    return result;
  }

  // Adds a row through the grid's row for new entries.
  void addRow(const QString& date, const QString& time, const QString& breadUnits, const QString& desc) {
    // The index one past the last row is the row for new entries, so count() has to be read before
    // anything is typed.
    const int row = control.count();
    // Template meals have no date; for them the date is passed empty and its cell left alone.
    if (!date.isEmpty()) type(control, row, MZDataEntry::kDate, date);
    type(control, row, MZDataEntry::kTime, time);
    type(control, row, MZDataEntry::kBreadUnits, breadUnits);
    type(control, row, MZDataEntry::kDesc, desc);
    // Moving to another row ends the edit of the new row. The file gets it only with the next
    // Action(1).
    control.grid()->setRow(0);
  }

  void deleteRow(int row) {
    // Deleting is allowed just for this one key press, and the row must be both current and
    // selected. It leaves the grid at once, the file only with the next save.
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

// Bread units show as stored: 1,25 BE is "1,25", not "1,3".
TEST_F(MealGrid, BreadUnitsShowAsStored) {
  // Entered after the other meals but latest in the day, so it is expected as the third row.
  db.meal("3/7/2004", "18:00", 1.25, "Apfel ", 0, " ");
  control.RefreshData();
  QStringList shown;
  for (int row = 0; row < control.count(); ++row)
    shown << control.grid()->model()->index(row, MZDataEntry::kBreadUnits).data().toString();
  EXPECT_EQ(shown, (QStringList{"3,5", "5,0", "1,25"}));
}

TEST_F(MealGrid, ASaveKeepsFoodItemsNutrientsFlagsImportIdAndPatient) {
  // Values that a freshly written meal would not have, so that a save which dropped them and wrote
  // defaults would be noticed.
  db.execute(QStringLiteral("UPDATE intakes SET flags = 5, importid = 77, pat_id = 3, method = 2, "
                            "extdata = 'pump' WHERE ID = %1")
                 .arg(breakfast));
  // The grid's patient differs on purpose from the 3 stored with breakfast: the rewritten meal has
  // to keep 3, while the new meal further down gets 1.
  control.setpatid(1);
  const QStringList itemsBefore = items();
  ASSERT_EQ(itemsBefore.size(), 2);
  control.RefreshData();
  type(control, 0, MZDataEntry::kComment, "geändert");
  // The new value no longer agrees with the 3.5 BE of the food items, which must still come
  // through unchanged.
  type(control, 0, MZDataEntry::kBreadUnits, "4");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));  // saved twice: no further nutrient row
  EXPECT_EQ(control.rows()[0].id, breakfast);
  // The edited comment is stored with a blank at its end, as the seeded texts are.
  EXPECT_TRUE(meals().contains("07.03.2004|07:30|4|Müsli |0|geändert |2|pump|5|77|3"))
      << meals().join("\n").toStdString();
  EXPECT_EQ(items(), itemsBefore);

  // A new meal gets its one nutrient row, once, and the grid's patient.
  addRow("07.03.2004", "19:00", "2", "Brot");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));
  const qint64 bread = control.rows()[2].id;
  // The made nutrient row takes its description and bread units from the meal; carbohydrate and
  // kcal are 0.
  EXPECT_EQ(items("detailed_intakes", bread), QStringList{QString("%1|Brot|2|0|0").arg(bread)});
  // A new meal's cells without input are stored as a blank comment and as 0 for flags and import
  // id, where the seeded meals have nothing.
  EXPECT_TRUE(meals().contains("07.03.2004|19:00|2|Brot |0| |0||0|0|1"));

  // A meal gone from the grid takes its food items with it.
  deleteRow(0);
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(items("detailed_intakes", breakfast).isEmpty());
  // Only the nutrient row of the new meal is left: breakfast's two went with it and the noon meal
  // had none.
  EXPECT_EQ(items().size(), 1);
}

// A meal corrected in the grid: the nutrient row the writer made from its
// value follows the new value, and the nutrient sums read it; the meal whose
// food items were chosen keeps them.
TEST_F(MealGrid, ACorrectedValueCarriesItsNutrientRowAndChosenItemsStay) {
  control.RefreshData();
  addRow("07.03.2004", "19:00", "3", "Brot");
  ASSERT_TRUE(control.Action(1));
  // The id is known only after the save; by its time the new meal is row 2.
  const qint64 bread = control.rows()[2].id;
  ASSERT_EQ(items("detailed_intakes", bread), QStringList{QString("%1|Brot|3|0|0").arg(bread)});
  const QStringList chosen = items("detailed_intakes", breakfast);

  type(control, 2, MZDataEntry::kBreadUnits, "4");
  // Breakfast is given 5 BE against food items of 3.5, so a save that carried the value over to
  // chosen items would show.
  type(control, 0, MZDataEntry::kBreadUnits, "5");
  ASSERT_TRUE(control.Action(1));
  EXPECT_EQ(items("detailed_intakes", bread), QStringList{QString("%1|Brot|4|0|0").arg(bread)});
  EXPECT_EQ(items("detailed_intakes", breakfast), chosen);
  database::NutrientRow sums;
  ASSERT_TRUE(database::db_GetIntakeInfo(db.path(), db.date("3/7/2004"), db.date("3/7/2004"), 0,
                                         db.time("23:59"), QString(), QString(), sums, -1));
  // The sum comes from the nutrient rows, not the meals' values: breakfast counts with 2 + 1.5 and
  // not the typed 5, the corrected meal with 4, and the noon meal of 5 BE not at all, having no
  // nutrient row.
  EXPECT_FLOAT_EQ(sums.be, 2 + 1.5 + 4);
}

TEST_F(MealGrid, AMealAtMidnightWithoutBreadUnitsComesBack) {
  // The meal writers pass over a meal at 00:00 without bread units.
  db.meal("3/7/2004", "00:00", 0, "Tee ", 0, " ");
  const QStringList before = meals();
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  // A save with nothing edited has to leave the whole table as it was.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(meals(), before);
  // Midnight sorts first, so the tea is row 0 and this edit falls on the noon meal. The tea is
  // saved along with it without being changed itself.
  type(control, 2, MZDataEntry::kComment, "später");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(meals().contains("07.03.2004|00:00|0|Tee |0| |0||||"));
  // Changed itself, it is rewritten, not passed over.
  type(control, 0, MZDataEntry::kComment, "ohne Zucker");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(meals().contains("07.03.2004|00:00|0|Tee |0|ohne Zucker |0||||"))
      << meals().join(u'/').toStdString();
  // Neither save may lose the tea or store it twice.
  EXPECT_EQ(meals().size(), before.size());
}

TEST_F(MealGrid, AChangedMealTheFileRefusesLeavesTheFileAsItWasAndIsSaid) {
  control.RefreshData();
  // Refuses just those updates that alter a comment. The deletion below would go through by
  // itself, so finding the deleted meal still in the file shows that the save is undone as a
  // whole.
  db.refuseUpdates("intakes", "NEW.comment <> OLD.comment");
  const QStringList before = meals();
  const QStringList itemsBefore = items();
  deleteRow(1);
  type(control, 0, MZDataEntry::kComment, "geändert");
  QSignalSpy status(&control, &MZDataEntry::StatusChanged);
  EXPECT_FALSE(control.Action(1));
  EXPECT_EQ(meals(), before);
  EXPECT_EQ(items(), itemsBefore);
  ASSERT_GE(status.count(), 1);
  const QString reason = status.last()[0].toString();
  // The message counts rows from 1, so row 0 is "Zeile 1", and it names the meal with the 3,5 BE
  // it shows. The status signal and the message box carry the same text.
  EXPECT_EQ(reason, "Zeile 1 (07.03.2004   07:30   3,5 BE Müsli) abgelehnt");
  EXPECT_EQ(ui.messages().last().text, reason);
}

TEST_F(MealGrid, TemplateMealsKeepTheirFoodItems) {
  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Werktag"}, {"applyon", "0"}});
  auto templateMeal = [this](const char* time, double units, const char* desc) {
    db.row(
        "template_intakes",
        {{"template_id", 1}, {"vtime", db.time(time)}, {"value", units}, {"desc", desc}, {"comment", " "}});
    // The id of the template meal is needed for its food items, so it is read before those are
    // added.
    return db.lastId();
  };
  const qint64 bread = templateMeal("07:00", 3, "Brot ");
  db.row("template_detailed_intakes", {{"lID", bread}, {"desc", "Vollkorn"}, {"be", 3}});
  const qint64 rice = templateMeal("12:30", 5, "Reis ");
  db.row("template_detailed_intakes", {{"lID", rice}, {"desc", "Basmati"}, {"be", 5}});
  // Diary and template food items lie in separate tables; this copy shows at the end that saving a
  // template leaves the diary's alone.
  const QStringList diaryItems = items();
  control.settemplateid(1);
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  type(control, 0, MZDataEntry::kComment, "mit Butter");
  deleteRow(1);
  addRow(QString(), "18:00", "2", "Suppe");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));
  // Carbohydrate and kcal were not given for this item and must stay empty, not become 0.
  EXPECT_EQ(items("template_detailed_intakes", bread), QStringList{QString("%1|Vollkorn|3||").arg(bread)});
  EXPECT_TRUE(items("template_detailed_intakes", rice).isEmpty());
  // One row is Vollkorn, the other was made for the new meal; the second save adds no third.
  EXPECT_EQ(items("template_detailed_intakes").size(), 2);
  EXPECT_EQ(items(), diaryItems);
}

TEST_F(MealGrid, ColumnsAreBuiltOnceAndFollowTheirSwitches) {
  MZDataEntry fresh;
  fresh.initProperties();
  EXPECT_FALSE(fresh.ShowDesc());
  EXPECT_FALSE(fresh.LockImportedData());
  EXPECT_TRUE(fresh.ShowMethod());
  control.RefreshData();
  // Read twice on purpose: a second load must not add the columns again, so the count stays at 8.
  control.RefreshData();
  grid::UnboundGrid* grid = control.grid();
  ASSERT_EQ(grid->columnCount(), 8);
  EXPECT_TRUE(grid->isColumnVisible(MZDataEntry::kMarker));  // follows ShowMethod
  EXPECT_EQ(grid->model()->index(0, MZDataEntry::kMarker).data().toString(), "");
  EXPECT_FALSE(grid->isColumnVisible(MZDataEntry::kId));
  // The id column is hidden but still filled.
  EXPECT_EQ(grid->model()->index(0, MZDataEntry::kId).data().toString(), QString::number(breakfast));
  EXPECT_EQ(grid->model()->index(0, MZDataEntry::kBreadUnits).data().toString(), "3,5");
  control.setShowMethod(false);
  control.setShowBU(false);
  EXPECT_FALSE(grid->isColumnVisible(MZDataEntry::kMarker));
  EXPECT_FALSE(grid->isColumnVisible(MZDataEntry::kBreadUnits));
  control.setShowBU(true);
  EXPECT_TRUE(grid->isColumnVisible(MZDataEntry::kBreadUnits));
}

TEST_F(MealGrid, TheSavedFormKeepsItsKeysAndNotWhatItMustNot) {
  // A new control saved at once and loaded again.
  MZDataEntry placed;
  placed.initProperties();
  placed.setShowBU(false);
  // Set away from the false that initProperties gives, so its absence from the bag below means the
  // setting is not saved at all, not merely skipped for being at its default.
  placed.setLockImportedData(true);
  automation::MemoryPropertyBag bag;
  placed.writeProperties(bag);
  EXPECT_FALSE(bag.contains("EditMode"));
  EXPECT_FALSE(bag.contains("ShowDesc"));
  EXPECT_FALSE(bag.contains("LockImportedData"));
  // No initProperties here: where the bag has no key, as for EditMode, the control must come to
  // its answer without it.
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
  // Seven of the eight columns are visible, the id being hidden. The empty caption is the marker
  // column, which stands between bread units and description.
  EXPECT_EQ(captions, (QStringList{"Datum", "Zeit", "BE", "", "Beschreibung", "Ereignis", "Kommentar"}));
  EXPECT_EQ(diary.grid()->model()->index(0, MZDataEntry::kDate).data().toString(), "07.03.2004");
  // The picture is only saved; the checks of this test are on captions, cell text and row count.
  zevaro::test::saveRender(diary, QStringLiteral("meal-grid"));

  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Werktag"}, {"applyon", "0"}});
  db.row(
      "template_intakes",
      {{"template_id", 1}, {"vtime", db.time("07:00")}, {"value", 3}, {"desc", "Brot "}, {"comment", " "}});
  MZDataEntry day;
  prepare(day);
  // With a template chosen the grid lists that template's meals, so one row is expected although
  // the diary has two on this day.
  day.settemplateid(1);
  show(day);
  day.RefreshData();
  EXPECT_EQ(day.count(), 1);
  zevaro::test::saveRender(day, QStringLiteral("meal-grid-template"));
}

}  // namespace
}  // namespace zevaro::grids::testing
