// A set of rows is written whole or not at all: a failing row in the middle
// leaves the file as it was, also the deletion that came before it.
#include <gtest/gtest.h>

#include "database/delete_data.h"
#include "database/record_writers.h"
#include "database/template_writers.h"
#include "database/templates.h"
#include "platform/automation/error_state.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

using Transactions = WritersDb;

// Provokes write failures and compares the whole file before and after. The usual path is to seed
// rows, let refuseInserts reject one recognisable value, take a snapshot, run the writer and
// expect the same snapshot again. Where old rows are deleted first, a ReplaceTransaction must be
// opened before the deletion and committed after the writes; leaving its scope without a
// successful commit restores the file. The snapshot is therefore compared after the inner block
// has closed.
GlucoseRow glucose(OleDate t, int value) {
  GlucoseRow row;
  row.vdate = day(2004, 3, 7);
  row.vtime = t;
  row.value = static_cast<std::int16_t>(value);
  return row;
}

TEST_F(Transactions, AFailingRowInTheMiddleStoresNoneOfTheList) {
  exec("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/6/2004#, #08:00#, 100)");
  refuseInserts("glucose", "NEW.value = 666");
  const QString before = snapshot();
  // The refused row stands between two good ones, so neither the row before the failure nor the
  // one after it may remain.
  std::vector<GlucoseRow> list{glucose(at(7, 0), 100), glucose(at(8, 0), 666), glucose(at(9, 0), 120)};
  // The result is 0 and not 1, because a row that is taken back does not count as written.
  EXPECT_EQ(db_WriteGlucose(path_, 0, list, nullptr, nullptr, -1, -1), 0);
  EXPECT_TRUE(automation::errorState().failed());
  EXPECT_EQ(snapshot(), before);
  // The user is told once that the data cannot be stored.
  ASSERT_EQ(ui_.messages().size(), 1);
  EXPECT_EQ(ui_.messages()[0].icon, ui::MessageIcon::Exclamation);
  EXPECT_EQ(ui_.beeps(), 1);
}

TEST_F(Transactions, AGridSaveThatCannotWriteKeepsTheRowsItDeleted) {
  exec("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/7/2004#, #07:00#, 100)");
  exec("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/7/2004#, #08:00#, 110)");
  refuseInserts("glucose", "NEW.value = 666");
  const QString before = snapshot();
  {
    ReplaceTransaction save(path_);
    ASSERT_TRUE(save.isOpen());
    // The deletion itself succeeds; it is the later failure that undoes it.
    EXPECT_TRUE(db_DeleteData(path_, 0, 0, day(2004, 3, 7), day(2004, 3, 7), at(0, 0), at(23, 59), "", ""));
    std::vector<GlucoseRow> list{glucose(at(7, 0), 100), glucose(at(8, 0), 666), GlucoseRow{}};
    EXPECT_EQ(db_WriteGlucose(path_, 0, list, nullptr, nullptr, -1, -1), 0);
    // commit() returns false once a write inside the transaction has failed, so the caller learns
    // the outcome here even if it ignored the writer's count.
    EXPECT_FALSE(save.commit());
  }
  EXPECT_EQ(snapshot(), before);

  // The same save with rows that can be written replaces the day.
  {
    ReplaceTransaction save(path_);
    EXPECT_TRUE(db_DeleteData(path_, 0, 0, day(2004, 3, 7), day(2004, 3, 7), at(0, 0), at(23, 59), "", ""));
    // The value 101 differs from the old 100 at the same time, which proves that the row was
    // replaced and not merely kept. The blank row at the end is skipped, hence the count of 1.
    std::vector<GlucoseRow> list{glucose(at(7, 0), 101), GlucoseRow{}};
    EXPECT_EQ(db_WriteGlucose(path_, 0, list, nullptr, nullptr, -1, -1), 1);
    EXPECT_TRUE(save.commit());
  }
  auto stored = rows("SELECT value FROM glucose");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value("value").toInt(), 101);

  // A save abandoned without commit leaves the file as it was.
  const QString kept = snapshot();
  {
    // No commit follows, so the destructor at the closing brace has to bring the deleted row back.
    ReplaceTransaction save(path_);
    EXPECT_TRUE(db_DeleteData(path_, 0, 0, day(2004, 3, 7), day(2004, 3, 7), at(0, 0), at(23, 59), "", ""));
  }
  EXPECT_EQ(snapshot(), kept);
}

TEST_F(Transactions, AMealWhoseFoodItemsCannotBeStoredIsNotStored) {
  // The meals below are given no food items, so this refusal takes effect through the item the
  // writer derives itself, with the meal's value as its be: 2 for breakfast, 9 for lunch.
  refuseInserts("detailed_intakes", "NEW.be = 9");
  IntakeRow breakfast;
  breakfast.vdate = day(2004, 3, 7);
  breakfast.vtime = at(8, 0);
  breakfast.value = 2;
  IntakeRow lunch = breakfast;
  lunch.vtime = at(12, 0);
  lunch.value = 9;
  std::vector<IntakeRow> list{breakfast, lunch, IntakeRow{}};
  EXPECT_EQ(db_WriteIntakes(path_, 0, list, nullptr, nullptr, -1, -1), 0);
  // Breakfast could have been stored, but it is taken back together with lunch.
  EXPECT_EQ(count("intakes"), 0);
  EXPECT_EQ(count("detailed_intakes"), 0);
  EXPECT_EQ(db_WriteIntakeEntry(path_, lunch, 0, nullptr, true), 0);
  EXPECT_EQ(count("intakes"), 0);
}

TEST_F(Transactions, ATemplateIsAppliedWholeOrNotAtAll) {
  exec(
      "INSERT INTO templates (template_id, desc, isactive, type, applyon) VALUES (6, 'Alltag', true, 0, '')");
  exec(
      "INSERT INTO template_insulin (template_id, vtime, bolusie, basalie, event, method, rapid) VALUES "
      "(6, #07:00#, 4, 0, 0, 0, false)");
  exec("INSERT INTO template_activities (template_id, vtime, value, event) VALUES (6, #18:00#, 30, 0)");
  // The template's insulin row can still be written. An unchanged snapshot therefore shows that a
  // failure in one table also takes back what went into another.
  refuseInserts("activities", "NEW.value = 30");
  const QString before = snapshot();
  EXPECT_FALSE(db_AddTemplate(path_, day(2004, 3, 7), day(2004, 3, 8), 0, 0, 0));
  EXPECT_EQ(snapshot(), before);

  // A template writer that fails keeps the template's old rows with them.
  exec("INSERT INTO template_activities (template_id, vtime, value, event) VALUES (6, #19:00#, 45, 0)");
  refuseInserts("template_activities", "NEW.value = 30");
  const QString templateBefore = snapshot();
  {
    ReplaceTransaction save(path_);
    EXPECT_TRUE(db_DeleteTemplateEntry(path_, 4, 0, 6));
    ActivityRow sport;
    // A template row has a time of day but no date, so vdate stays unset.
    sport.vtime = at(18, 0);
    sport.value = 30;
    std::vector<ActivityRow> sports{sport, ActivityRow{}};
    EXPECT_EQ(db_WriteActivitiesTemplate(path_, 0, 6, sports, nullptr), 0);
    EXPECT_FALSE(save.commit());
  }
  EXPECT_EQ(snapshot(), templateBefore);
}

}  // namespace
}  // namespace zevaro::database::testing
