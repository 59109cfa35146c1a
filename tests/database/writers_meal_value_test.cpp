// A meal's value corrected through the grid save: the nutrient row the writer
// made from the value follows it, in the diary and in a day template; food
// items the user chose stay as they are.
#include "database/day_info.h"
#include "database/record_writers.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

using MealValues = WritersDb;

// Each case stores a meal of value 3, corrects it to 4 through the grid save, then checks the
// meal, its nutrient rows and the diary's sums.
TEST_F(MealValues, ACorrectedValueCarriesTheNutrientRowMadeFromItAndChosenItemsStay) {
  struct Case {
    const char* name;
    std::int32_t templateId;
    bool chosenItems;
    QStringList itemsAfter;  // desc|be|kh
    // Template cases expect 0 because the sums read the diary only. With chosen items the sum
    // stays 1 + 2 = 3 although the meal now says 4.
    double nutrientSum;      // the diary's bread units as the nutrient sums read them
  };
  const Case cases[] = {
      {"diary, nutrient row made from the value", 0, false, {"Brot|4|0"}, 4},
      {"template, nutrient row made from the value", 1, false, {"Brot|4|0"}, 0},
      {"diary, chosen food items", 0, true, {"Apfel|1|12", "Brot|2|24"}, 3},
      {"template, chosen food items", 1, true, {"Apfel|1|12", "Brot|2|24"}, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const QString prefix = test.templateId > 0 ? QStringLiteral("template_") : QString();
    // The cases share one database, so it is emptied first; later checks rely on finding a single
    // meal.
    for (const char* table : {"detailed_intakes", "intakes", "template_detailed_intakes", "template_intakes"})
      exec(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    IntakeRow meal;
    // A template meal belongs to no day, so its date stays 0.
    meal.vdate = test.templateId > 0 ? 0 : day(2004, 3, 7);
    meal.vtime = at(12, 0);
    meal.value = 3;
    meal.desc = "Brot";
    std::vector<IntakeRow> loaded{meal};
    if (test.chosenItems) {
      // Plain SQL bypasses the writer, which would otherwise make a nutrient row of its own beside
      // the chosen items.
      exec(test.templateId > 0
               ? QStringLiteral("INSERT INTO template_intakes (template_id, vtime, value, desc) "
                                "VALUES (1, #12:00#, 3, 'Brot ')")
               : QStringLiteral("INSERT INTO intakes (vdate, vtime, value, desc) "
                                "VALUES (#3/7/2004#, #12:00#, 3, 'Brot ')"));
      loaded[0].id = rows("SELECT ID FROM " + prefix + "intakes").front().value("ID").toInt();
      for (const char* item : {"'Brot', 2, 24", "'Apfel', 1, 12"})
        exec(QStringLiteral("INSERT INTO %1detailed_intakes (lID, desc, be, kh) VALUES (%2, %3)")
                 .arg(prefix)
                 .arg(loaded[0].id)
                 .arg(QLatin1String(item)));
    } else {
      // The empty list of earlier rows makes this a new meal, and the save fills in its id.
      ASSERT_EQ(db_SaveIntakeRows(path_, 0, test.templateId, loaded, 1, {}, nullptr), 1);
      // The id is needed twice below: to correct this meal and to find its nutrient rows.
      ASSERT_NE(loaded[0].id, 0);
    }

    std::vector<IntakeRow> corrected = loaded;
    corrected[0].value = 4;
    // The rows as loaded are passed beside the corrected ones; both carry the same id, so the save
    // changes the stored meal instead of adding a second.
    EXPECT_EQ(db_SaveIntakeRows(path_, 0, test.templateId, corrected, 1, loaded, nullptr), 1);

    const auto meals = rows("SELECT * FROM " + prefix + "intakes");
    ASSERT_EQ(meals.size(), 1u);
    EXPECT_DOUBLE_EQ(meals[0].value("value").toDouble(), 4);
    QStringList items;
    // Looking up by the id from before the correction also proves that the nutrient rows still
    // belong to that meal.
    for (const QueryRow& item :
         rows(QStringLiteral("SELECT * FROM %1detailed_intakes WHERE lID=%2 ORDER BY desc")
                  .arg(prefix)
                  .arg(loaded[0].id)))
      items << item.value("desc").toString().trimmed() + "|" + item.value("be").toString() + "|" +
                   item.value("kh").toString();
    EXPECT_EQ(items, test.itemsAfter);
    NutrientRow sums;
    ASSERT_TRUE(db_GetIntakeInfo(path_, day(2004, 3, 7), day(2004, 3, 7), 0, at(23, 59), QString(), QString(),
                                 sums, -1));
    EXPECT_FLOAT_EQ(sums.be, float(test.nutrientSum));
  }
}

}  // namespace
}  // namespace zevaro::database::testing
