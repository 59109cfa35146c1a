// Day templates: listing, applying with the duplicate test, deleting rows,
// and the template writers.
#include "database/templates.h"

#include <gtest/gtest.h>

#include "database/template_writers.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

using Templates = WritersDb;

// 7 March 2004 is a Sunday, 8 March a Monday.
const OleDate kSunday = day(2004, 3, 7);
// The digits in applyon number the weekdays from 1 for Sunday. '17' therefore covers kSunday but
// not kMonday, '2' the reverse, and an empty applyon fits both.
const OleDate kMonday = day(2004, 3, 8);

// On Monday the other four templates each fail one condition for kind 2: template 1 is for other
// days, 3 is inactive, 4 has no insulin rows and 5 has type 2. Template 2 alone is left.
TEST_F(Templates, ListsActiveTemplatesOfTheDayThatHaveRowsOfTheKind) {
  exec(
      "INSERT INTO templates (template_id, desc, isactive, type, applyon) VALUES (1, 'Wochenende', true, 0, "
      "'17')");
  exec(
      "INSERT INTO templates (template_id, desc, isactive, type, applyon) VALUES "
      "(2, 'Ein sehr langer Vorlagenname', true, 0, '')");
  exec(
      "INSERT INTO templates (template_id, desc, isactive, type, applyon) VALUES (3, 'Inaktiv', false, 0, "
      "'')");
  exec(
      "INSERT INTO templates (template_id, desc, isactive, type, applyon) VALUES (4, 'Nur Sport', true, 0, "
      "'0')");
  exec("INSERT INTO templates (template_id, desc, isactive, type, applyon) VALUES (5, 'Pumpe', true, 2, '')");
  for (int t : {1, 2, 3, 5})
    exec(QStringLiteral("INSERT INTO template_insulin (template_id, vtime, bolusie) VALUES (%1, #07:00#, 4)")
             .arg(t));
  exec("INSERT INTO template_activities (template_id, vtime, value) VALUES (4, #18:00#, 30)");

  // Old entries show whether the call replaces the lists or appends to them: "old" and 99 must be
  // gone afterwards.
  QStringList descriptions{"old"};
  std::vector<std::int32_t> ids{99};
  EXPECT_TRUE(db_GetTemplatesAvailable(path_, descriptions, ids, 2, kMonday));
  // The description has 28 characters and is listed as its first 25 followed by three dots.
  EXPECT_EQ(descriptions, QStringList{"Ein sehr langer Vorlagenn..."});
  EXPECT_EQ(ids, std::vector<std::int32_t>{2});

  EXPECT_TRUE(db_GetTemplatesAvailable(path_, descriptions, ids, 2, kSunday));
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));
  EXPECT_TRUE(db_GetTemplatesAvailable(path_, descriptions, ids, 2, 0));
  EXPECT_EQ(ids, (std::vector<std::int32_t>{1, 2}));

  // Template 4 applies but has no medication rows: true, nothing listed.
  descriptions = {"kept"};
  ids = {7};
  exec("DELETE * FROM templates WHERE template_id IN (1, 2)");
  EXPECT_TRUE(db_GetTemplatesAvailable(path_, descriptions, ids, 5, kMonday));
  // When nothing is found the list keeps its former contents, unlike in the first call. A true
  // result therefore does not tell the caller that the list is fresh.
  EXPECT_EQ(descriptions, QStringList{"kept"});

  // Kind 102 is kind 2 plus 100. Template 5, passed over for kind 2 because of its type, is now
  // listed from the same template_insulin rows, with (B) added to its name.
  EXPECT_TRUE(db_GetTemplatesAvailable(path_, descriptions, ids, 102, kMonday));
  EXPECT_EQ(descriptions, QStringList{"Pumpe (B)"});
  EXPECT_EQ(ids, std::vector<std::int32_t>{5});
}

// A template written through the template writers, as a grid stores it.
void writeTemplate(const QString& path, std::int32_t templateId) {
  InsulinRow insulin;
  insulin.vtime = at(7, 30);
  insulin.bolusie = 4.04;
  insulin.desc = "Actrapid";
  insulin.rapid = true;
  insulin.method = 0;
  // The blank row at the end stands for the empty line of a grid. It is not stored, so the writer
  // returns 1 for a list of two.
  std::vector<InsulinRow> insulins{insulin, InsulinRow{}};
  EXPECT_EQ(db_WriteInsulinTemplate(path, 5, templateId, insulins, nullptr), 1);

  IntakeRow lunch;
  lunch.vtime = at(12, 0);
  lunch.value = 2.15;  // halfway between two tenths
  lunch.desc = "Mittag";
  lunch.kh = 48;
  std::vector<IntakeRow> meals{lunch, IntakeRow{}};
  EXPECT_EQ(db_WriteIntakesTemplate(path, 5, templateId, meals, nullptr), 1);

  ActivityRow sport;
  sport.vtime = at(18, 0);
  sport.value = 30;
  sport.desc = "Laufen";
  // No time is set here, just a value of 1, and that is enough for an activity to be stored. The
  // writer returns 2 and leaves out the blank row.
  ActivityRow midnight;
  midnight.value = 1;
  std::vector<ActivityRow> sports{sport, midnight, ActivityRow{}};
  EXPECT_EQ(db_WriteActivitiesTemplate(path, 5, templateId, sports, nullptr), 2);

  MedicationRow med;
  med.vtime = at(8, 0);
  med.value = 0.35f;
  med.desc = "Metformin";
  med.oadtype = 1;
  MedicationRow atMidnight = med;
  // Medication follows another rule than activities: the same entry with time 0 is not stored, so
  // of three rows the one at 08:00 counts.
  atMidnight.vtime = 0;
  std::vector<MedicationRow> meds{med, atMidnight, MedicationRow{}};
  EXPECT_EQ(db_WriteMedicalDataTemplate(path, 5, templateId, meds, nullptr), 1);
}

TEST_F(Templates, TemplateWritersStoreEveryColumnTheCopyReads) {
  writeTemplate(path_, 6);
  auto insulin = rows("SELECT * FROM template_insulin");
  ASSERT_EQ(insulin.size(), 1u);
  EXPECT_EQ(insulin[0].value("template_id").toInt(), 6);
  EXPECT_EQ(insulin[0].value("pat_id").toInt(), 5);
  // Text is stored with one trailing space, so the comment left empty above comes back as a single
  // space. Comparisons with stored text have to allow for that.
  EXPECT_EQ(insulin[0].value("desc").toString(), "Actrapid ");
  EXPECT_EQ(insulin[0].value("comment").toString(), " ");
  EXPECT_TRUE(insulin[0].value("rapid").toBool());
  EXPECT_EQ(insulin[0].value("method").toInt(), 0);
  // toInt() gives 0 for a null as well, so this check is what proves that the 0 was written.
  EXPECT_FALSE(insulin[0].value("method").isNull());
  EXPECT_EQ(count("template_intakes"), 1);
  // The writer adds one food item for the meal although writeTemplate hands over none. Applying
  // and deleting templates rely on such items being there.
  EXPECT_EQ(count("template_detailed_intakes"), 1);
  EXPECT_EQ(count("template_activities"), 2);
  EXPECT_EQ(count("template_medicaldata"), 1);
}

TEST_F(Templates, ApplyingTwiceAddsNothingTheSecondTime) {
  exec(
      "INSERT INTO templates (template_id, desc, isactive, type, applyon) VALUES (6, 'Alltag', true, 0, "
      "'246')");
  writeTemplate(path_, 6);
  // A week from Sunday 7 March: Monday, Wednesday and Friday.
  EXPECT_TRUE(db_AddTemplate(path_, kSunday, kSunday + 6, 0, 0, 0));
  // Kind 0 and template 0 narrow nothing down, so one call fills the five diary tables. Each
  // template row appears once per matching day: 3 days with 1 row give 3, and the two activities
  // give 3 * 2 = 6.
  EXPECT_EQ(count("insulin"), 3);
  EXPECT_EQ(count("intakes"), 3);
  EXPECT_EQ(count("detailed_intakes"), 3);
  EXPECT_EQ(count("activities"), 6);
  EXPECT_EQ(count("medicaldata"), 3);
  const QString before = snapshot();
  EXPECT_TRUE(db_AddTemplate(path_, kSunday, kSunday + 6, 0, 0, 0));
  // Naming one kind and one template for a single day goes through the duplicate test too, so the
  // meal already there on Monday is not added again.
  EXPECT_TRUE(db_AddTemplate(path_, kMonday, kMonday, 3, 6, 0));
  EXPECT_EQ(snapshot(), before);

  auto insulin = rows("SELECT * FROM insulin WHERE vdate=#3/8/2004#");
  ASSERT_EQ(insulin.size(), 1u);
  // Compared exactly: 4.04 must pass through the template and into the diary without being rounded
  // to a tenth.
  EXPECT_EQ(insulin[0].value("bolusie").toDouble(), 4.04);
  EXPECT_TRUE(insulin[0].value("rapid").toBool());
  // Each new meal carries its own copy of the food items.
  auto meals = rows("SELECT ID FROM intakes");
  // The total of 3 items would also hold if they all hung on one meal. Looking them up by lID
  // shows that each meal has its own.
  for (const QueryRow& meal : meals)
    EXPECT_EQ(rows("SELECT * FROM detailed_intakes WHERE lID=" + meal.value("ID").toString()).size(), 1u);
}

TEST_F(Templates, ChosenTemplatesAndPumpTemplates) {
  exec("INSERT INTO templates (template_id, desc, isactive, type, applyon) VALUES (7, 'Aus', false, 3, '2')");
  exec(
      "INSERT INTO template_insulin (template_id, vtime, bolusie, basalie, desc, event, comment) VALUES "
      "(7, #06:00#, 1.5, 0, 'Basal ', 115, ' ')");
  EXPECT_TRUE(db_AddTemplate(path_, kSunday, kSunday, 2, 7, 0));  // not on a Sunday
  EXPECT_EQ(count("insulin"), 0);
  // Naming template 7 applies it although it is inactive, but its weekdays still count: nothing is
  // added on Sunday and one row on Monday.
  EXPECT_TRUE(db_AddTemplate(path_, kMonday, kMonday, 2, 7, 0));
  EXPECT_EQ(count("insulin"), 1);

  // The last argument 100 sends the insulin rows to insulinpump, with the bolusie of 1.5 arriving
  // as amount. The second identical call must find that row and add nothing.
  EXPECT_TRUE(db_AddTemplate(path_, kMonday, kMonday, 2, 7, 100));
  EXPECT_TRUE(db_AddTemplate(path_, kMonday, kMonday, 2, 7, 100));
  auto pump = rows("SELECT * FROM insulinpump");
  ASSERT_EQ(pump.size(), 1u);
  EXPECT_EQ(pump[0].value("amount").toDouble(), 1.5);
  EXPECT_EQ(pump[0].value("type").toInt(), 1);
  EXPECT_EQ(pump[0].value("profile").toInt(), 2);
}

TEST_F(Templates, DeletingTemplateRowsTakesTheirFoodItems) {
  // Two templates with equal contents make it visible when a deletion reaches into the wrong one:
  // the food items must go from 2 to 1 and then to 0.
  writeTemplate(path_, 6);
  writeTemplate(path_, 8);
  auto meals = rows("SELECT ID FROM template_intakes WHERE template_id=6");
  ASSERT_EQ(meals.size(), 1u);
  const auto mealId = static_cast<std::int32_t>(meals[0].value("ID").toLongLong());
  // A meal of template 6 named with template 8 deletes nothing.
  EXPECT_TRUE(db_DeleteTemplateEntry(path_, 3, mealId, 8));
  EXPECT_EQ(count("template_detailed_intakes"), 2);
  EXPECT_TRUE(db_DeleteTemplateEntry(path_, 3, mealId, 6));
  EXPECT_EQ(count("template_intakes"), 1);
  EXPECT_EQ(count("template_detailed_intakes"), 1);
  // Row id 0: every row of the template in the kind's table.
  EXPECT_TRUE(db_DeleteTemplateEntry(path_, 3, 0, 8));
  EXPECT_EQ(count("template_intakes"), 0);
  EXPECT_EQ(count("template_detailed_intakes"), 0);
  EXPECT_TRUE(db_DeleteTemplateEntry(path_, 4, 0, 6));
  // Each template had two activities, so deleting those of template 6 leaves the two of template
  // 8.
  EXPECT_EQ(count("template_activities"), 2);
  // Kind 1 is turned down with false. The mismatched template above returned true, so true means
  // that the call was carried out, not that a row was removed.
  EXPECT_FALSE(db_DeleteTemplateEntry(path_, 1, 0, 6));
}

}  // namespace
}  // namespace zevaro::database::testing
