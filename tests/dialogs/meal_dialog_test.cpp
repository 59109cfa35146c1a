/*
 * Drives the meal dialog, whose grid edits a list of food items, and checks the meal header, its
 * item rows and the day totals in the grid's footers. Tests put meals into the database, open the
 * dialog with a callback that edits cells, and read the tables back after OK or Cancel. Storing
 * rewrites the items as a whole, which is why failed reads, refused cells and removed rows get
 * tests of their own. The item store is also tested without a dialog. For food drops a fake
 * library and a small script stand in for the external food manager, and both must be installed
 * before the dialog opens.
 */
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>

#include "common/language_text.h"
#include "database/day_info.h"
#include "database/patient_settings.h"
#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"
#include "dialogs/food_library.h"
#include "dialogs/meal_edit_dialog.h"
#include "dialogs/meal_items.h"
#include "platform/grid/unbound_grid.h"
#include "platform/registry/registry_store.h"

namespace dialogs_test {
namespace {

using zevaro::common::kEntryMeal;
using zevaro::common::library;
using zevaro::dialogs::Food;
using zevaro::dialogs::FoodLibrary;
using zevaro::dialogs::MealItems;

// An ID of 0 goes with addNew; a template ID other than 0 leads to the template tables.
Opening meal(qint32 id, bool addNew = false, qint32 templateId = 0) {
  return opening(kEntryMeal, id, addNew, templateId);
}

zevaro::grid::UnboundGrid* gridOf(QDialog& dialog) {
  return dialog.findChild<zevaro::grid::UnboundGrid*>("grid");
}

QAbstractItemModel* itemsOf(QDialog& dialog) {
  return gridOf(dialog)->model();
}

// Types a cell of the item grid and leaves the row (the last row adds a new item).
void cell(QDialog& dialog, int row, int column, const QString& text) {
  zevaro::grid::UnboundGrid* grid = gridOf(dialog);
  // Row and column are set before the text, because the edit belongs to the current row. updateRow
  // then hands the pending text to the item store; without it the items and footers would not
  // change.
  grid->setRow(row);
  grid->setCol(column);
  grid->setCellText(column, text);
  grid->updateRow();
}

QString footer(QDialog& dialog, int column) {
  return gridOf(dialog)->columnSettings(column).footerText;
}

// Red marks a day total above the patient's maximum, black one within it or without a maximum.
QColor footerColour(QDialog& dialog, int column) {
  return gridOf(dialog)->columnSettings(column).footerForeColor;
}

class MealDialog : public DialogTest {
 protected:
  // The factory is global to the program, so it is reset here; otherwise a test's fake library
  // would still be in place for the next one.
  void TearDown() override {
    zevaro::dialogs::setFoodLibraryFactory(nullptr);
    DialogTest::TearDown();
  }
  // Lists the item names of one meal in alphabetical order, so callers compare contents and not
  // the order in which the items were stored.
  QStringList itemRows(qint64 mealId, const char* table = "detailed_intakes") const {
    QStringList rows;
    for (int n = 0;; ++n) {
      const QString sql =
          QStringLiteral("SELECT * FROM %1 WHERE lID=%2 ORDER BY desc").arg(table).arg(mealId);
      // Reads one row per round by its offset. Past the last row the value is null, which ends the
      // loop; a row whose name is NULL would end it too.
      const QVariant desc = value(sql + QStringLiteral(" LIMIT 1 OFFSET %1").arg(n), "desc");
      if (desc.isNull()) break;
      rows << desc.toString();
    }
    return rows;
  }
  QVariant lastMeal(const char* field, const char* table = "intakes") const {
    return value(QStringLiteral("SELECT * FROM %1 ORDER BY ID DESC").arg(table), field);
  }
};

// The header is derived from the items: its name comes from the first one, its value is the sum
// 2.5 + 1.5 = 4. The amounts are typed once with a comma and once with a point.
TEST_F(MealDialog, NewMealStoresHeaderAndItems) {
  const Outcome outcome = open(meal(0, true), [&](QDialog& dialog) {
    EXPECT_EQ(itemsOf(dialog)->rowCount(), 2);  // one empty item and the adding row
    cell(dialog, 0, 0, "Brot mit einem sehr langen Namen, mehr als dreißig");
    cell(dialog, 0, 1, "2,5");
    cell(dialog, 0, 2, "30");
    // Row 1 is the adding row at this moment; leaving it makes "Apfel" the second item.
    cell(dialog, 1, 0, "Apfel");
    cell(dialog, 1, 1, "1.5");
    // Returns to the first item after another was added, so an earlier row must still accept
    // edits.
    cell(dialog, 0, 3, "250,5");
    type(child<QLineEdit>(dialog, "txtTime"), "0730");
    child<QPlainTextEdit>(dialog, "txtComment")->setPlainText("Frühstück");
    clickOk(dialog);
  });
  EXPECT_TRUE(outcome.changed);
  ASSERT_EQ(count("intakes"), 1);
  const qint64 id = lastMeal("ID").toLongLong();
  // The header keeps the first 30 characters, up to "Nam", and adds three dots. The item row below
  // keeps the full name.
  EXPECT_EQ(lastMeal("desc").toString(), "Brot mit einem sehr langen Nam...");
  EXPECT_DOUBLE_EQ(lastMeal("value").toDouble(), 4.0);
  EXPECT_EQ(timeText(lastMeal("vtime")), "07:30");
  EXPECT_EQ(dateText(lastMeal("vdate")), "7.3.2004");
  EXPECT_EQ(lastMeal("comment").toString(), "Frühstück");
  EXPECT_EQ(itemRows(id), (QStringList{"Apfel", "Brot mit einem sehr langen Namen, mehr als dreißig"}));
  const QString bread = QStringLiteral("SELECT * FROM detailed_intakes WHERE desc LIKE 'Brot%'");
  // 250,5 is expected as a whole number. The value does not tell cutting off from rounding a half
  // to the even neighbour.
  EXPECT_FLOAT_EQ(value(bread, "kcal").toFloat(), 250);
  EXPECT_FLOAT_EQ(value(bread, "kh").toFloat(), 30);
  // An amount that was never typed is stored as NULL, not as 0, so that unknown and none remain
  // distinct.
  EXPECT_TRUE(value(bread, "wasser").isNull());
  // The apple's unknown amounts are not stored.
  EXPECT_TRUE(value("SELECT * FROM detailed_intakes WHERE desc='Apfel'", "kh").isNull());
}

// The empty item that a new meal starts with is dropped on storing, and a single blank takes the
// place of the missing name.
TEST_F(MealDialog, EmptyNewMealStoresABlankHeaderWithoutItems) {
  open(meal(0, true), [&](QDialog& dialog) { clickOk(dialog); });
  ASSERT_EQ(count("intakes"), 1);
  EXPECT_EQ(lastMeal("desc").toString(), " ");
  EXPECT_DOUBLE_EQ(lastMeal("value").toDouble(), 0);
  EXPECT_EQ(count("detailed_intakes"), 0);
}

TEST_F(MealDialog, StoringReplacesTheItems) {
  db.meal("3/7/2004", "12:00", 3, "Mittag", 0, "alt")
      .mealItem("A", 1, 10)
      .mealItem("B", 1, 10)
      .mealItem("C", 1);
  // lastId still gives the meal's ID after its items were added. The checks below rely on this,
  // and on the second meal getting the next ID.
  const auto id = qint32(db.lastId());
  db.meal("3/7/2004", "18:00", 2, "Abend").mealItem("X", 2);
  open(meal(id), [&](QDialog& dialog) {
    EXPECT_EQ(itemsOf(dialog)->rowCount(), 4);
    EXPECT_EQ(child<QPlainTextEdit>(dialog, "txtComment")->toPlainText(), "alt");
    // The menu command works on the current row, here "B".
    gridOf(dialog)->setRow(1);
    // The action is found by its Index property and triggered directly, so no menu has to be
    // shown.
    auto* menu = dialog.findChild<QMenu*>("mnu1");
    for (QAction* action : menu->actions())
      if (action->property("Index").toInt() == 1) action->trigger();
    EXPECT_EQ(itemsOf(dialog)->rowCount(), 3);
    type(child<QPlainTextEdit>(dialog, "txtComment"), "");
    clickOk(dialog);
  });
  EXPECT_EQ(itemRows(id), (QStringList{"A", "C"}));
  const QString header = QStringLiteral("SELECT * FROM intakes WHERE ID=%1").arg(id);
  // "A" and "C" remain with 1 each, so the value falls from the stored 3 to 2.
  EXPECT_DOUBLE_EQ(value(header, "value").toDouble(), 2);
  EXPECT_EQ(value(header, "comment").toString(), "alt");  // an empty comment keeps the stored one
  EXPECT_EQ(itemRows(id + 1), QStringList{"X"});          // the other meal keeps its items
}

// A meal whose value a grid corrected from 3 to 4 while its one nutrient row,
// made from the value, still says 3: the dialog shows the meal's 4, and OK
// unchanged stores 4 in the meal and its nutrient row, so that the nutrient
// sums read 4. A meal with chosen food items shows and keeps them.
TEST_F(MealDialog, OkUnchangedKeepsACorrectedValueAndChosenItems) {
  struct Case {
    const char* name;
    // A function, not ready rows, because the meal must be created after the tables have been
    // emptied for its case.
    std::function<void()> fill;
    QStringList shownBe;
    double value;
    double nutrientSum;
  };
  // What decides is whether the single item carries data of its own. In the first case it has only
  // the amount 3, so the header's 4 wins. In the last it also has 36 of carbohydrate, so it counts
  // as chosen food: its 3 is shown and replaces the header's 4 on OK.
  const std::vector<Case> cases{
      {"nutrient row made from the value",
       [&] { db.meal("3/7/2004", "12:00", 4, "Brot").mealItem("Brot", 3); },
       {"4,0"},
       4,
       4},
      {"chosen food items",
       [&] { db.meal("3/7/2004", "12:00", 3, "Mittag").mealItem("Brot", 2, 24).mealItem("Apfel", 1, 12); },
       {"2,0", "1,0"},
       3,
       3},
      {"one chosen food item with carbohydrate",
       [&] { db.meal("3/7/2004", "12:00", 4, "Brot").mealItem("Vollkorn", 3, 36); },
       {"3,0"},
       3,
       3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The sum below covers the whole day, so meals left from the case before would be counted in.
    db.execute(QStringLiteral("DELETE FROM detailed_intakes"));
    db.execute(QStringLiteral("DELETE FROM intakes"));
    test.fill();
    const auto id = qint32(db.lastId());
    open(meal(id), [&](QDialog& dialog) {
      QStringList shown;
      // The last grid row is the one for adding and holds no item.
      for (int row = 0; row < itemsOf(dialog)->rowCount() - 1; ++row)
        shown << itemsOf(dialog)->index(row, 1).data().toString();
      EXPECT_EQ(shown, test.shownBe);
      clickOk(dialog);
    });
    const QString header = QStringLiteral("SELECT * FROM intakes WHERE ID=%1").arg(id);
    EXPECT_DOUBLE_EQ(value(header, "value").toDouble(), test.value);
    zevaro::database::NutrientRow sums;
    // Reads the sums from the nutrient rows over the whole day, which shows whether the header and
    // its items agree after storing.
    ASSERT_TRUE(zevaro::database::db_GetIntakeInfo(db.path(), db.date("3/7/2004"), db.date("3/7/2004"), 0,
                                                   db.time("23:59"), QString(), QString(), sums, -1));
    // The sum is held as a float, so the expected value is narrowed before the comparison.
    EXPECT_FLOAT_EQ(sums.be, float(test.nutrientSum));
  }
}

TEST_F(MealDialog, FooterTotalsAgainstTheDailyMaximum) {
  struct Case {
    double maximum;
    bool red;
  };
  // The day total is this meal's 4.5 plus the edited meal's 2 + 1.5 = 8. The footers therefore
  // count the day's other meals as well as the items in the grid.
  db.meal("3/7/2004", "08:00", 4.5, "Frühstück").mealItem("Müsli", 4.5);
  db.meal("3/7/2004", "12:00", 3.5, "Mittag")
      .mealItem("Brot", 2, 20)
      .mealItem("Käse", 1.5)
      .mealItem("Salat", 0);
  const auto id = qint32(db.lastId());
  // An item without an amount shows "-" and adds nothing to the total.
  execute("UPDATE detailed_intakes SET be=NULL WHERE desc='Salat'");
  db.row("patdat_setup", {{"BUPerDayMax", 8},
                          {"KHPerDayMax", 0},
                          {"KCalPerDayMax", -1},
                          {"FatPerDayMax", -1},
                          {"CholPerDayMax", -1},
                          {"ProtPerDayMax", -1}});
  // A total of 8 equal to the maximum stays black, above 7.9 it turns red, and -1 means that no
  // maximum is set.
  for (const Case& c : {Case{8, false}, Case{7.9, true}, Case{-1, false}}) {
    execute(QStringLiteral("UPDATE patdat_setup SET BUPerDayMax=%1").arg(c.maximum));
    open(meal(id), [&](QDialog& dialog) {
      EXPECT_EQ(itemsOf(dialog)->index(2, 1).data().toString(), "-");
      EXPECT_EQ(footer(dialog, 1), "8") << c.maximum;
      EXPECT_EQ(footerColour(dialog, 1), c.red ? QColor(255, 0, 0) : QColor(Qt::black)) << c.maximum;
      EXPECT_EQ(footer(dialog, 2), "20");
      EXPECT_EQ(footerColour(dialog, 2), QColor(Qt::black));  // no maximum (0) marks nothing
      // 4.5 + 2.04 + 1.5 = 8.04, shown with one decimal. The item itself keeps both decimals, as
      // the check after the rebind shows.
      cell(dialog, 0, 1, "2,04");
      EXPECT_EQ(footer(dialog, 1), "8,0");
      cell(dialog, 0, 1, "abc");
      EXPECT_EQ(footer(dialog, 1), "");  // refused: the item keeps 2,04
      gridOf(dialog)->rebind();          // the user takes the refused text back
      EXPECT_EQ(itemsOf(dialog)->index(0, 1).data().toString(), "2,04");  // as the item holds it
      // A number can be refused as well as a word: 40000 is too large for this column, and the
      // footer goes blank until the text is taken back.
      cell(dialog, 0, 3, "40000");
      EXPECT_EQ(footer(dialog, 3), "");
      gridOf(dialog)->rebind();
      // "-" is plain text in the name column and is accepted. The dialog closes without OK, so the
      // next case finds the same stored items.
      cell(dialog, 0, 0, "-");
      EXPECT_EQ(itemsOf(dialog)->index(0, 0).data().toString(), "-");
      EXPECT_EQ(footer(dialog, 0), "geändert");
    });
  }
}

// While the dialog is shown the host's other controls go on reading: one that
// reads another patient's settings (the nutrition analysis, a report) refills
// the library's shared settings record. The footers keep the maxima of the
// meal's own patient.
TEST_F(MealDialog, FootersKeepTheMaximaOfTheMealsPatientWhateverIsReadMeanwhile) {
  db.meal("3/7/2004", "12:00", 8, "Mittag").mealItem("Brot", 8);
  const auto id = qint32(db.lastId());
  db.row("patdat_setup", {{"BUPerDayMax", 7.5}});
  // A maximum of 100 would make the footer black if it leaked into the open dialog, while the
  // meal's own 7.5 keeps it red for 8 and for 9.
  zevaro::testing::PatientDb other(QStringLiteral("other-pw"));
  other.row("patdat_setup", {{"BUPerDayMax", 100}});
  open(meal(id), [&](QDialog& dialog) {
    EXPECT_EQ(footerColour(dialog, 1), QColor(255, 0, 0));
    {
      // The password is shared by the whole library, so it is swapped for reading the other file
      // and put back before the dialog goes on working with its own.
      const QString own = library().sDBPassword;
      library().sDBPassword = other.password();
      ASSERT_TRUE(zevaro::database::db_GetSettings(other.path(), 0, zevaro::database::udtPatientSettings()));
      library().sDBPassword = own;
    }
    cell(dialog, 0, 1, "9");
    EXPECT_EQ(footer(dialog, 1), "9");
    EXPECT_EQ(footerColour(dialog, 1), QColor(255, 0, 0));
  });
}

// A day whose other meals cannot be read, or a meal whose own items cannot:
// the footers say so and show no day total (it would be too small). A meal
// read short is not stored: the store replaces all of its items and would
// drop the ones left out.
TEST_F(MealDialog, AFailedReadOfTheDayIsSaidAndShowsNoTotals) {
  db.meal("3/7/2004", "08:00", 4.5, "Frühstück").mealItem("Müsli", 4.5);
  const auto id = qint32(db.lastId());
  const QString notRead = zevaro::common::entriesNotRead();
  // With an empty text the footer comparisons below would hold even if the dialog said nothing.
  ASSERT_FALSE(notRead.isEmpty());
  // The sums of the day need a column the file no longer has.
  db.execute(QStringLiteral("ALTER TABLE detailed_intakes RENAME TO old_items"));
  // The copy lists its columns by name and leaves out what the day sums ask for. The table still
  // exists, so only the sums fail at this stage.
  db.execute(
      QStringLiteral("CREATE TABLE detailed_intakes AS SELECT lID, desc, be, kh, fett, chol, protein, "
                     "kcal, wasser FROM old_items"));
  db.execute(QStringLiteral("DROP TABLE old_items"));
  open(meal(0, true), [&](QDialog& dialog) {
    EXPECT_EQ(footer(dialog, 0), notRead);
    EXPECT_EQ(footer(dialog, 1), "");
    // An edit recalculates the footers. The total must stay blank even then, because the other
    // meals of the day are still unknown.
    cell(dialog, 0, 1, "2");
    EXPECT_EQ(footer(dialog, 1), "");
    EXPECT_EQ(footer(dialog, 0), notRead);
  });

  // The meal's own items cannot be read either.
  db.execute(QStringLiteral("ALTER TABLE detailed_intakes RENAME TO detailed_items"));
  const Outcome outcome = open(meal(id), [&](QDialog& dialog) {
    EXPECT_EQ(footer(dialog, 0), notRead);
    EXPECT_EQ(footer(dialog, 1), "");
    // The new time makes the check at the end meaningful: 08:00 in the database proves that OK
    // wrote nothing, not even the header.
    type(child<QLineEdit>(dialog, "txtTime"), "0900");
    clickOk(dialog);
  });
  EXPECT_TRUE(outcome.stayedOpen);
  EXPECT_FALSE(outcome.changed);
  ASSERT_FALSE(messages().isEmpty());
  EXPECT_EQ(messages().last(), notRead);
  const QString header = QStringLiteral("SELECT * FROM intakes WHERE ID=%1").arg(id);
  EXPECT_EQ(timeText(value(header, "vtime")), "08:00");
}

// The name is accepted and the amount refused, so updateRow fails for the row as a whole. The
// rebind must then drop the name too; otherwise a half-filled "Birne" would be stored.
TEST_F(MealDialog, NewRowWithARefusedCellIsRemovedWhole) {
  open(meal(0, true), [&](QDialog& dialog) {
    zevaro::grid::UnboundGrid* grid = gridOf(dialog);
    grid->setRow(1);
    grid->setCellText(0, "Birne");
    grid->setCellText(1, "viel");
    EXPECT_FALSE(grid->updateRow());
    grid->rebind();
    EXPECT_EQ(itemsOf(dialog)->rowCount(), 2);  // the one item and the row for adding
    // Row 0 is the empty item the new meal began with, and it must still be usable after the
    // refusal.
    cell(dialog, 0, 0, "Banane");
    EXPECT_EQ(itemsOf(dialog)->index(0, 0).data().toString(), "Banane");
    clickOk(dialog);
  });
  EXPECT_EQ(itemRows(lastMeal("ID").toLongLong()), QStringList{"Banane"});
}

TEST_F(MealDialog, TemplateMealUsesTheTemplateTables) {
  open(meal(0, true, 3), [&](QDialog& dialog) {
    // A template has no day, so there are no day totals to show.
    EXPECT_FALSE(gridOf(dialog)->columnFooters());
    EXPECT_TRUE(child<QLabel>(dialog, "picTemplate")->isVisible());
    cell(dialog, 0, 0, "Joghurt");
    cell(dialog, 0, 1, "1");
    clickOk(dialog);
  });
  EXPECT_EQ(count("intakes"), 0);
  ASSERT_EQ(count("template_intakes"), 1);
  const qint64 id = lastMeal("ID", "template_intakes").toLongLong();
  EXPECT_EQ(lastMeal("template_id", "template_intakes").toInt(), 3);
  EXPECT_TRUE(lastMeal("vdate", "template_intakes").isNull());
  EXPECT_EQ(itemRows(id, "template_detailed_intakes"), QStringList{"Joghurt"});
  EXPECT_EQ(count("detailed_intakes"), 0);
}

TEST_F(MealDialog, LockedMealCannotBeStored) {
  db.meal("3/7/2004", "12:00", 1, "Apfel").mealItem("Apfel", 1);
  const auto id = qint32(db.lastId());
  // The lock is set in two places, as a library option and in the opening itself.
  library().bLockImported = true;
  Opening locked = meal(id);
  locked.locked = true;
  const Outcome outcome = open(locked, [&](QDialog& dialog) {
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    EXPECT_TRUE(gridOf(dialog)->isEnabled());
    // The grid still takes edits while locked. What keeps the meal unchanged is the disabled OK
    // button; Cancel discards the typed name.
    cell(dialog, 0, 0, "Birne");
    QTest::mouseClick(cancelButton(dialog), Qt::LeftButton);
  });
  EXPECT_FALSE(outcome.changed);
  EXPECT_EQ(itemRows(id), QStringList{"Apfel"});
}

// Bookmarks are row numbers as text, and null stands for a position outside the rows. One step
// forward from null gives the first row, one step back the last, and a step past the end gives
// null again.
TEST(MealItems, RelativeBookmarks) {
  MealItems store;
  store.Items.resize(3);
  // The count is kept apart from the vector's size, so the test sets both. They differ once the
  // last row is deleted: no rows, but one element.
  store.nItems = 3;
  const QVariant null = QVariant::fromValue(nullptr);
  EXPECT_EQ(store.GetRelativeBookmark(null, 1).toString(), "0");
  EXPECT_EQ(store.GetRelativeBookmark(null, -1).toString(), "2");
  EXPECT_TRUE(store.GetRelativeBookmark(null, 0).isNull());
  EXPECT_TRUE(store.GetRelativeBookmark(QString("2"), 1).isNull());
  EXPECT_EQ(store.GetRelativeBookmark(QString("1"), 1).toString(), "2");
  // Deleting every row leaves one cleared element; an add makes row 0 again.
  for (int n = 0; n < 3; ++n) EXPECT_TRUE(store.DeleteRow(QString("0")));
  EXPECT_EQ(store.nItems, 0);
  EXPECT_EQ(store.Items.size(), 1u);
  EXPECT_FALSE(store.DeleteRow(QString("0")));
  EXPECT_EQ(store.AppendRow().toString(), "0");
  // A fresh row shows "-" for an unknown amount, while a row that does not exist gives null.
  EXPECT_EQ(store.GetCellText(QString("0"), 1).toString(), "-");
  EXPECT_TRUE(store.GetCellText(QString("1"), 1).isNull());
}

// A food library that knows foods by their key's last part.
class FakeFoods : public FoodLibrary {
 public:
  // Shared with the test, because the dialog receives the library object itself while the counts
  // are read after the dialog has closed.
  struct Log {
    int opens = 0;
    int closes = 0;
    bool failOpen = false;
  };
  explicit FakeFoods(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  bool open(const QString&, const QString&, int) override {
    ++log_->opens;
    // A failed opening is counted as well.
    return !log_->failOpen;
  }
  void close() override { ++log_->closes; }
  std::unique_ptr<Food> findFood(qint32, qint32, const QString& key) override {
    struct Named : Food {
      QString text;
      double be;
      QString name() const override { return text; }
      std::optional<double> amount(int code) const override {
        // The amount equals the length of the key, so tests can predict totals: "ab" gives 2 and
        // "abcd" gives 4. Other codes have no value and leave their cells unknown.
        if (code == 21) return be;
        if (code == 15) return be * 12;
        return std::nullopt;
      }
    };
    // Stands for a key that is well formed but names no known food.
    if (key.startsWith("none")) return nullptr;
    auto food = std::make_unique<Named>();
    food->text = "Speise " + key;
    food->be = key.size();
    return food;
  }
  // Fields count from 1 here, whereas part below counts from 0. A number past the end gives an
  // empty text.
  QString field(const QString& text, int number, const QString& separator) override {
    return text.split(separator).value(number - 1);
  }
  // Counts the separators, so "1;2;x;y;ab" has 4 parts, and part 4 is "ab", the key used to look
  // up the food.
  int partCount(const QString& key) override { return key.count(';'); }
  QString part(const QString& key, int number) override { return key.split(';').value(number); }

 private:
  std::shared_ptr<Log> log_;
};

// A food manager's program registered in a registry of its own: a script that
// leaves a file behind when it runs. Without `executable` the file cannot run.
class FoodManagerProgram {
 public:
  explicit FoodManagerProgram(bool executable = true, bool registered = true)
      : previous_(qgetenv("ZEVARO4_REGISTRY_DIR")) {
    // The old setting was saved in the initializer list before this line overwrites it. The
    // registry inside the temporary directory keeps the test away from any other entries.
    qputenv("ZEVARO4_REGISTRY_DIR", QFile::encodeName(dir_.filePath("registry")));
    QFile program(dir_.filePath("fdx20.exe"));
    EXPECT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QStringLiteral("#!/bin/sh\ntouch '%1'\n").arg(started()).toUtf8());
    program.close();
    if (executable) program.setPermissions(program.permissions() | QFile::ExeOwner);
    // The program file exists even when it is not registered, so such a case tests the missing
    // registry entry alone.
    if (!registered) return;
    const QString key = QStringLiteral("SOFTWARE\\Norbrix\\FDX20");
    using zevaro::registry::RegistryStore;
    RegistryStore::createKey(zevaro::registry::HKEY_LOCAL_MACHINE, key);
    // A trailing separator gives the same program path.
    RegistryStore::setValue(zevaro::registry::HKEY_LOCAL_MACHINE, key, "path",
                            {zevaro::registry::ValueType::String, dir_.path() + "/"});
  }
  ~FoodManagerProgram() {
    // A null value means that the variable was not set before, so it is removed instead of being
    // set to an empty text.
    if (previous_.isNull()) {
      qunsetenv("ZEVARO4_REGISTRY_DIR");
    } else {
      qputenv("ZEVARO4_REGISTRY_DIR", previous_);
    }
  }
  // The file the program leaves behind.
  QString started() const { return dir_.filePath("started"); }

 private:
  QTemporaryDir dir_;
  QByteArray previous_;
};

TEST_F(MealDialog, FoodsDroppedFromTheFoodManagerBecomeItems) {
  // Needed although the foods come from the fake: the dialog offers the food manager only if its
  // program is registered and can run.
  FoodManagerProgram program;
  auto log = std::make_shared<FakeFoods::Log>();
  zevaro::dialogs::setFoodLibraryFactory([log] { return std::make_unique<FakeFoods>(log); });
  // Another meal on the same day, whose 4 must appear in the footer total.
  db.meal("3/7/2004", "08:00", 4, "Frühstück").mealItem("Müsli", 4);
  open(meal(0, true), [&](QDialog& dialog) {
    EXPECT_TRUE(dialog.findChild<QPushButton*>("cmdFDX")->isVisible());
    EXPECT_TRUE(child<QLabel>(dialog, "lblFDXReceive")->isVisible());
    auto* drop = qobject_cast<zevaro::dialogs::MealEditDialog*>(&dialog);
    ASSERT_NE(drop, nullptr);
    // k1 and k3 are usable keys (four parts), k2 is not; an empty key ends the list.
    drop->ReceiveFoodDrop("1;2;x;y;ab|k2|1;2;x;y;abcd|1;2;x;y;none|");
    // Two items and the adding row. The bad key and the unknown food left no rows behind, and
    // neither did the empty item of the new meal.
    EXPECT_EQ(itemsOf(dialog)->rowCount(), 3);
    EXPECT_EQ(itemsOf(dialog)->index(0, 0).data().toString(), "Speise ab");
    EXPECT_EQ(itemsOf(dialog)->index(1, 0).data().toString(), "Speise abcd");
    EXPECT_EQ(footer(dialog, 1), "10");  // 2 + 4 dropped, 4 of the other meal
    // The empty key after "abc" ends the list, so "q" is not read and just one item is added.
    drop->ReceiveFoodDrop("1;2;x;y;abc||1;2;x;y;q");
    EXPECT_EQ(itemsOf(dialog)->rowCount(), 4);
    clickOk(dialog);
  });
  EXPECT_EQ(itemRows(lastMeal("ID").toLongLong()), (QStringList{"Speise ab", "Speise abc", "Speise abcd"}));
  // The key lengths 2 + 4 + 3 give 9; the other meal counts in the footer but not here.
  EXPECT_DOUBLE_EQ(lastMeal("value").toDouble(), 9);
  EXPECT_EQ(log->opens, 3);   // at load and at each drop
  EXPECT_EQ(log->closes, 3);  // after each drop and when the dialog closed
}

TEST_F(MealDialog, WithoutTheFoodLibraryTheFoodManagerIsHidden) {
  FoodManagerProgram program;
  auto log = std::make_shared<FakeFoods::Log>();
  // The program itself could run, so the failed opening alone must hide the button and the label.
  log->failOpen = true;
  zevaro::dialogs::setFoodLibraryFactory([log] { return std::make_unique<FakeFoods>(log); });
  open(meal(0, true), [&](QDialog& dialog) {
    EXPECT_FALSE(dialog.findChild<QPushButton*>("cmdFDX")->isVisible());
    EXPECT_FALSE(child<QLabel>(dialog, "lblFDXReceive")->isVisible());
  });
  // The second way to be without a library: no factory at all.
  zevaro::dialogs::setFoodLibraryFactory(nullptr);
  open(meal(0, true),
       [&](QDialog& dialog) { EXPECT_FALSE(dialog.findChild<QPushButton*>("cmdFDX")->isVisible()); });
}

TEST_F(MealDialog, TheFoodManagerIsOfferedAndStartedOnlyWhenItsProgramCanRun) {
  auto log = std::make_shared<FakeFoods::Log>();
  zevaro::dialogs::setFoodLibraryFactory([log] { return std::make_unique<FakeFoods>(log); });
  struct Case {
    bool executable;
    bool registered;
  };
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
    // Each round gets its own directory and registry, so a file left by an earlier start cannot be
    // mistaken for a new one.
    FoodManagerProgram program(c.executable, c.registered);
    const bool offered = c.executable && c.registered;
    open(meal(0, true), [&](QDialog& dialog) {
      auto* start = dialog.findChild<QPushButton*>("cmdFDX");
      EXPECT_EQ(start->isVisible(), offered) << c.executable << c.registered;
      EXPECT_EQ(child<QLabel>(dialog, "lblFDXReceive")->isVisible(), offered);
      // The click happens inside the callback, while the dialog is still shown; the wait for the
      // program comes after it has closed.
      if (offered) QTest::mouseClick(start, Qt::LeftButton);
    });
    if (offered) {
      // Started as its own process, through no shell of ours.
      QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(program.started()), 10000);
    } else {
      EXPECT_FALSE(QFileInfo::exists(program.started()));
    }
  }
}

}  // namespace
}  // namespace dialogs_test
