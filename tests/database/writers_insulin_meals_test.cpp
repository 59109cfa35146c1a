// The insulin writer with its routing to the event protocol, and the meal
// writers with their nutrient rows.
#include <gtest/gtest.h>

#include "database/intake_info_writer.h"
#include "database/record_writers.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

using InsulinWriter = WritersDb;
using MealWriter = WritersDb;

// Builds a row on one fixed day, so rows of a test differ only in what the caller passes. Event
// defaults to a set 0, not to an empty event.
InsulinRow insulin(OleDate t, double bolus, double basal, const QString& comment = {}, int event = 0) {
  InsulinRow row;
  row.vdate = day(2004, 3, 7);
  row.vtime = t;
  row.bolusie = bolus;
  row.basalie = basal;
  row.comment = comment;
  row.event = static_cast<std::int16_t>(event);
  return row;
}

// Sends one mixed list through the writer and reads both target tables. A row without a dose goes
// to the event protocol when it has a comment or a nonzero event; without either it stays in the
// insulin table as a dose of 0.
TEST_F(InsulinWriter, RoundsDosesAndKeepsDoselessRowsInTheEventProtocol) {
  InsulinRow rapid = insulin(at(7, 0), 2.76, 0);
  rapid.desc = "Actrapid";
  rapid.rapid = true;
  rapid.method = 4;
  rapid.extdata = "x";
  std::vector<InsulinRow> list{
      rapid,
      insulin(at(8, 0), 1.04, 12.0),
      insulin(at(9, 0), 0, 0),               // nothing at all: 0 units
      insulin(at(10, 0), 0, 0, "Katheter"),  // comment only
      insulin(at(11, 0), 0, 0, {}, 4),       // codes the bit test of 115 would drop
      insulin(at(12, 0), 0, 0, {}, 114),
      insulin(at(13, 0), 0, 0, {}, 101),
      InsulinRow{},
  };
  // The count covers both tables: three doses and four events. Only the default row, which has no
  // day, is passed over.
  EXPECT_EQ(db_WriteInsulin(path_, 5, list, nullptr, nullptr, -1, -1), 7);

  auto doses = rows("SELECT * FROM insulin ORDER BY vtime");
  ASSERT_EQ(doses.size(), 3u);
  // Doses are stored at one decimal: 2.76 becomes 2.8 here, and 1.04 becomes 1.0 in the next row.
  EXPECT_EQ(doses[0].value("bolusie").toDouble(), 2.8);
  // Descriptions and comments are stored with one trailing blank, while extdata below comes back
  // exactly as given.
  EXPECT_EQ(doses[0].value("desc").toString(), "Actrapid ");
  EXPECT_TRUE(doses[0].value("rapid").toBool());
  EXPECT_EQ(doses[0].value("method").toInt(), 4);
  EXPECT_EQ(doses[0].value("extdata").toString(), "x");
  EXPECT_EQ(doses[0].value("pat_id").toInt(), 5);
  EXPECT_EQ(doses[1].value("bolusie").toDouble(), 1.0);
  EXPECT_EQ(doses[1].value("basalie").toDouble(), 12.0);
  EXPECT_EQ(doses[2].value("bolusie").toDouble(), 0.0);

  // Ordered by time, the events are the rows of 10:00 to 13:00, so the indexes follow their order
  // in the list.
  auto events = rows("SELECT * FROM EventProt ORDER BY vtime");
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].value("comment").toString(), "Katheter ");
  EXPECT_EQ(events[0].value("event").toInt(), 0);
  EXPECT_EQ(events[1].value("event").toInt(), 4);
  EXPECT_EQ(events[2].value("event").toInt(), 114);
  EXPECT_EQ(events[3].value("event").toInt(), 101);
  EXPECT_EQ(events[0].value("pat_id").toInt(), 5);

  // The same list again, as a grid would load it (stored texts and rounded
  // doses): nothing is added anywhere.
  list[0].bolusie = 2.8;
  // Only the first and fourth rows are put into their stored form. The second keeps 1.04 and must
  // still match its stored 1.0.
  list[0].desc = "Actrapid ";
  list[3].comment = "Katheter ";
  // A result of 0 needs the duplicate check to look in the table each row is routed to; checking
  // insulin alone would add the four events again.
  EXPECT_EQ(db_WriteInsulin(path_, 5, list, nullptr, nullptr, -1, -1), 0);
  EXPECT_EQ(count("insulin"), 3);
  EXPECT_EQ(count("EventProt"), 4);
}

// Two events of one time are distinct when their comments differ, and a trailing blank makes no
// difference, so the second "eins " is a duplicate. The row without a day and the one with 1 in
// its last field are passed over as well, which leaves two.
TEST_F(InsulinWriter, EventProtocolWriterComparesEventAndComment) {
  std::vector<EventRow> list{{day(2004, 3, 7), at(10, 0), 0, "eins", 0},
                             {day(2004, 3, 7), at(10, 0), 0, "zwei", 0},
                             {day(2004, 3, 7), at(10, 0), 0, "eins ", 0},
                             {0, at(10, 0), 5, "", 0},
                             {day(2004, 3, 7), at(11, 0), 5, "", 1}};
  EXPECT_EQ(db_WriteEventProt(path_, 0, list, nullptr, nullptr, -1, 7), 2);
  auto stored = rows("SELECT comment, importid FROM EventProt ORDER BY ID");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].value("comment").toString(), "zwei ");
  // The last argument of the call, 7, is stored as the import number of the rows.
  EXPECT_EQ(stored[1].value("importid").toInt(), 7);
}

IntakeRow meal(OleDate t, double be) {
  IntakeRow row;
  row.vdate = day(2004, 3, 7);
  row.vtime = t;
  row.value = be;
  return row;
}

TEST_F(MealWriter, StoresEachMealWithItsNutrientRow) {
  IntakeRow lunch = meal(at(12, 0), 4.5);
  lunch.desc = "Mittag";
  lunch.kh = 54;
  lunch.kcal = 612.5f;
  lunch.fett = 20.1f;
  lunch.wasser = 250;
  lunch.method = 2;
  lunch.flags = 3;
  lunch.importid = 11;
  std::vector<IntakeRow> list{meal(at(0, 0), 0),  // midnight without bread units: passed over
                              meal(at(0, 0), 1), lunch, meal(at(18, 0), 0), IntakeRow{}};
  // Three of five rows are stored. The 18:00 meal shows that an amount of 0 alone does not exclude
  // a row; it does so together with midnight, as in the first one.
  EXPECT_EQ(db_WriteIntakes(path_, 5, list, nullptr, nullptr, -1, -1), 3);

  auto meals = rows("SELECT * FROM intakes ORDER BY vtime, value");
  ASSERT_EQ(meals.size(), 3u);
  // Sorted by time, the midnight meal comes first, so index 1 is lunch.
  const QueryRow& m = meals[1];
  EXPECT_EQ(m.value("desc").toString(), "Mittag ");
  EXPECT_EQ(m.value("method").toInt(), 2);
  EXPECT_EQ(m.value("flags").toInt(), 3);
  // With -1 as the last argument the row keeps its own import number.
  EXPECT_EQ(m.value("importid").toInt(), 11);
  EXPECT_EQ(m.value("pat_id").toInt(), 5);
  // A nutrient row points to its meal through lID, which holds the ID of the meal.
  auto items = rows("SELECT * FROM detailed_intakes WHERE lID=" + m.value("ID").toString());
  ASSERT_EQ(items.size(), 1u);
  // The test sets no bread units apart from the meal's value, so this 4.5 is taken from it.
  EXPECT_EQ(items[0].value("be").toDouble(), 4.5);
  EXPECT_EQ(items[0].value("kh").toDouble(), 54.0);
  EXPECT_EQ(items[0].value("kcal").toDouble(), 612.5);
  EXPECT_EQ(items[0].value("fett").toFloat(), 20.1f);  // a single column
  EXPECT_EQ(items[0].value("Wasser").toDouble(), 250.0);
  // The nutrient row keeps the description without the blank that the meal row gets.
  EXPECT_EQ(items[0].value("Desc").toString(), "Mittag");
  // One nutrient row for each stored meal, including the 18:00 meal of 0 bread units.
  EXPECT_EQ(count("detailed_intakes"), 3);

  // Saved again: every meal is found, no nutrient row is added.
  EXPECT_EQ(db_WriteIntakes(path_, 5, list, nullptr, nullptr, -1, -1), 0);
  EXPECT_EQ(count("intakes"), 3);
  EXPECT_EQ(count("detailed_intakes"), 3);

  // The single meal writer into a template.
  EXPECT_EQ(db_WriteIntakeEntry(path_, lunch, 4, nullptr, false), 1);
  auto templ = rows("SELECT * FROM template_intakes");
  ASSERT_EQ(templ.size(), 1u);
  EXPECT_EQ(templ[0].value("template_id").toInt(), 4);
  // In a template the nutrient row goes to the template's own table, and its lID refers to
  // template_intakes, not to the diary's intakes.
  EXPECT_EQ(
      rows("SELECT * FROM template_detailed_intakes WHERE lID=" + templ[0].value("ID").toString()).size(),
      1u);
}

// The duplicate check must include the description: both meals share 12:00 and the value 2, both
// sports 18:00 and 30. Without it the second entry of each pair would be lost.
TEST_F(MealWriter, MealsAndSportOfOneTimeAndAmountDifferByTheirDescription) {
  IntakeRow apple = meal(at(12, 0), 2);
  apple.desc = "Apfel";
  IntakeRow bread = apple;
  bread.desc = "Brot";
  std::vector<IntakeRow> meals{apple, bread};
  EXPECT_EQ(db_WriteIntakes(path_, 0, meals, nullptr, nullptr, -1, -1), 2);
  EXPECT_EQ(db_WriteIntakes(path_, 0, meals, nullptr, nullptr, -1, -1), 0);  // applied twice: nothing new
  EXPECT_EQ(count("intakes"), 2);
  EXPECT_EQ(count("detailed_intakes"), 2);

  ActivityRow walk;
  walk.vdate = day(2004, 3, 7);
  walk.vtime = at(18, 0);
  walk.value = 30;
  walk.desc = "Gehen";
  ActivityRow swim = walk;
  swim.desc = "Schwimmen";
  std::vector<ActivityRow> sport{walk, swim};
  EXPECT_EQ(db_WriteActivities(path_, 0, sport, nullptr, nullptr, -1, -1), 2);
  EXPECT_EQ(db_WriteActivities(path_, 0, sport, nullptr, nullptr, -1, -1), 0);
  EXPECT_EQ(count("activities"), 2);
}

TEST_F(MealWriter, NutrientRowLeavesNegativeAmountsAtTheirDefault) {
  NutrientRow item;
  item.lID = 40;
  item.desc = "Apfel";
  item.wasser = 250;
  item.chol = 0;
  item.kh = -1;
  // Here 0 is the result of a successful insert, unlike the batch writers, where 0 means nothing
  // was added. The last argument picks the table: 0 the diary, a template number the template
  // table.
  EXPECT_EQ(db_AddIntakeInfo(path_, item, 0), 0);
  EXPECT_EQ(db_AddIntakeInfo(path_, item, 3), 0);
  auto stored = rows("SELECT * FROM detailed_intakes");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value("Wasser").toDouble(), 250.0);
  EXPECT_EQ(stored[0].value("Chol").toDouble(), 0.0);
  // The -1 must not reach the file; a column left out of the insert may read back as null or as 0,
  // so both are accepted.
  EXPECT_TRUE(stored[0].value("kh").isNull() || stored[0].value("kh").toDouble() == 0.0);
  EXPECT_EQ(count("template_detailed_intakes"), 1);
}

}  // namespace
}  // namespace zevaro::database::testing
