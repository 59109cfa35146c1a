// The saves of the therapy grids: the file's entries become the grid's rows,
// in the diary and in a day template, touching only what changed.
#include "database/record_writers.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

using GridSaves = WritersDb;

// Turns a stored row into the row a grid would have loaded. Trimming takes off the trailing space
// that the writers append, and id carries the key by which a save finds the stored row again.
InsulinRow insulinOf(const QueryRow& stored) {
  InsulinRow row;
  row.id = stored.value("ID").toInt();
  row.vdate = stored.value("vdate").toDouble();
  row.vtime = stored.value("vtime").toDouble();
  row.bolusie = stored.value("bolusie").toDouble();
  row.basalie = stored.value("basalie").toDouble();
  row.desc = stored.value("desc").toString().trimmed();
  row.event = static_cast<std::int16_t>(stored.value("event").toInt());
  row.comment = stored.value("comment").toString().trimmed();
  row.method = static_cast<std::int16_t>(stored.value("method").toInt());
  row.rapid = stored.value("rapid").toBool();
  return row;
}

TEST_F(GridSaves, InsulinRowsKeepTheirKeysAndWhatWasNotChanged) {
  exec(
      "INSERT INTO insulin (pat_id, vdate, vtime, bolusie, basalie, desc, comment, method, event, rapid) "
      "VALUES (3, #3/7/2004#, #07:00#, 4, 0, 'Rapid ', ' ', 0, 0, 0)");
  // A row without units but with a comment, and two equal rows of one second.
  exec(
      "INSERT INTO insulin (pat_id, vdate, vtime, bolusie, basalie, desc, comment, method, event, rapid) "
      "VALUES (3, #3/7/2004#, #12:00#, 0, 0, ' ', 'vergessen ', 0, 0, 0)");
  exec(
      "INSERT INTO insulin (pat_id, vdate, vtime, bolusie, basalie, desc, comment, method, event, rapid) "
      "VALUES (3, #3/7/2004#, #18:00#, 6, 0, 'Rapid ', ' ', 0, 0, 0)");
  exec(
      "INSERT INTO insulin (pat_id, vdate, vtime, bolusie, basalie, desc, comment, method, event, rapid) "
      "VALUES (3, #3/7/2004#, #18:00#, 6, 0, 'Rapid ', ' ', 0, 0, 0)");
  std::vector<InsulinRow> loaded;
  for (const QueryRow& stored : rows("SELECT * FROM insulin ORDER BY vtime, ID"))
    loaded.push_back(insulinOf(stored));
  ASSERT_EQ(loaded.size(), 4u);
  // Taken before the first save, so that a row rewritten under a new key would show up as a
  // difference.
  const QString before = snapshot();

  std::vector<InsulinRow> shown = loaded;
  // The call passes patient 5 while the stored rows belong to patient 3. That difference alone
  // must not count as a change.
  EXPECT_EQ(db_SaveInsulinRows(path_, 5, 0, shown, 4, loaded, nullptr), 0);
  EXPECT_EQ(snapshot(), before);  // unchanged: nothing written

  // One changed, one removed, one added.
  shown[0].bolusie = 5;
  // Removes one of the two equal rows at 18:00. Their contents cannot tell them apart, so the save
  // has to go by the key.
  shown.erase(shown.begin() + 3);
  InsulinRow added;
  added.vdate = day(2004, 3, 7);
  added.vtime = at(21, 0);
  added.basalie = 12;
  added.desc = "Basal";
  shown.push_back(added);
  // The result counts the changed and the added row but not the removed one. The table still holds
  // 4 rows: 4 - 1 + 1.
  EXPECT_EQ(db_SaveInsulinRows(path_, 5, 0, shown, 4, loaded, nullptr), 2);
  auto stored = rows("SELECT * FROM insulin ORDER BY vtime, ID");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].value("ID").toInt(), loaded[0].id);
  EXPECT_DOUBLE_EQ(stored[0].value("bolusie").toDouble(), 5);
  EXPECT_EQ(stored[0].value("pat_id").toInt(), 3);  // the stored patient number stays
  // This row has no units, but its comment makes it an entry, so the save must not treat it as
  // blank.
  EXPECT_EQ(stored[1].value("comment").toString(), "vergessen ");
  // In order of time the added row at 21:00 is last. The save has written its new key back into
  // shown, so that a later save can recognise the row.
  EXPECT_EQ(stored[3].value("ID").toInt(), shown[3].id);
  // A new row takes the patient number of the call, unlike the changed row above.
  EXPECT_EQ(stored[3].value("pat_id").toInt(), 5);
  EXPECT_DOUBLE_EQ(stored[3].value("basalie").toDouble(), 12);
}

TEST_F(GridSaves, AMealKeepsItsFoodItemsAndARefusedSaveChangesNothing) {
  exec(
      "INSERT INTO intakes (pat_id, vdate, vtime, value, desc, comment, flags, importid) "
      "VALUES (1, #3/7/2004#, #12:00#, 3, 'Mittag ', ' ', 4, 9)");
  const int mealId = rows("SELECT ID FROM intakes").front().value("ID").toInt();
  // Food items belong to a meal through lID. They are put in by SQL because the grid row does not
  // carry them, and the save has to keep them without being told of them.
  exec(QStringLiteral("INSERT INTO detailed_intakes (lID, desc, be, kh) VALUES (%1, 'Brot', 2, 24)")
           .arg(mealId));
  exec(QStringLiteral("INSERT INTO detailed_intakes (lID, desc, be, kh) VALUES (%1, 'Apfel', 1, 12)")
           .arg(mealId));
  IntakeRow meal;
  meal.id = mealId;
  meal.vdate = day(2004, 3, 7);
  meal.vtime = at(12, 0);
  meal.value = 3;
  meal.desc = "Mittag";
  meal.flags = 4;
  meal.importid = 9;
  // Must match the stored meal field by field, so that the comment set below is the one difference
  // the save finds.
  const std::vector<IntakeRow> loaded{meal};
  std::vector<IntakeRow> shown = loaded;
  shown[0].comment = "lecker";
  EXPECT_EQ(db_SaveIntakeRows(path_, 1, 0, shown, 1, loaded, nullptr), 1);
  // Both items are still there, so changing the meal did not run the removal that takes a meal's
  // items along.
  EXPECT_EQ(count("detailed_intakes"), 2);
  auto stored = rows("SELECT * FROM intakes");
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].value("comment").toString(), "lecker ");
  EXPECT_EQ(stored[0].value("flags").toInt(), 4);
  EXPECT_EQ(stored[0].value("importid").toInt(), 9);

  // A new meal the file refuses: nothing of the save is kept, and the new
  // row gets no key.
  refuseInserts("intakes", "NEW.value = 7");
  const QString before = snapshot();
  std::vector<IntakeRow> more = shown;
  // A valid change stands ahead of the refused row. The snapshot includes comments, so it shows
  // that this change is undone as well.
  more[0].comment = "anders";
  IntakeRow dinner = meal;
  // Copied from the stored meal, so the id must go back to 0 to make it a new row. With the old
  // key it would stand for the same meal twice.
  dinner.id = 0;
  dinner.vtime = at(19, 0);
  dinner.value = 7;
  more.push_back(dinner);
  EXPECT_EQ(db_SaveIntakeRows(path_, 1, 0, more, 2, shown, nullptr), -1);
  // Rows are counted from 0, so 1 is the dinner, the second row of the list.
  EXPECT_EQ(db_LastRefusedRow(), 1);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(more[1].id, 0);

  // A meal removed takes its food items.
  std::vector<IntakeRow> none;
  // The comparison list is shown, which has the comment as saved, and not the older loaded. An
  // empty list removes the meal, and the result is 0 because removals are not counted.
  EXPECT_EQ(db_SaveIntakeRows(path_, 1, 0, none, 0, shown, nullptr), 0);
  EXPECT_EQ(count("intakes"), 0);
  EXPECT_EQ(count("detailed_intakes"), 0);
}

TEST_F(GridSaves, TemplateRowsAreSavedInTheirTemplate) {
  exec(
      "INSERT INTO template_activities (pat_id, template_id, vtime, value, desc, comment) "
      "VALUES (2, 4, #00:00#, 30, 'Laufen ', ' ')");
  // A row of another template that is missing from the loaded list. The save for template 4 must
  // not take it for a removed row.
  exec(
      "INSERT INTO template_activities (pat_id, template_id, vtime, value, desc, comment) "
      "VALUES (2, 5, #10:00#, 45, 'Rad ', ' ')");
  ActivityRow run;
  run.id = rows("SELECT ID FROM template_activities WHERE template_id = 4").front().value("ID").toInt();
  run.vtime = 0;  // a template row at 00:00, which the template writer passes over
  run.value = 30;
  run.desc = "Laufen";
  const std::vector<ActivityRow> loaded{run};
  std::vector<ActivityRow> shown = loaded;
  ActivityRow swim;
  swim.vtime = at(17, 0);
  swim.value = 60;
  swim.desc = "Schwimmen";
  shown.push_back(swim);
  // The third argument is the template: 4 leads to template_activities, where 0 in the tests above
  // led to the diary. Swimming is the one row written, so the result is 1.
  EXPECT_EQ(db_SaveActivityRows(path_, 2, 4, shown, 2, loaded, nullptr), 1);
  // Running, swimming and the untouched row of template 5 make 3.
  EXPECT_EQ(count("template_activities"), 3);
  EXPECT_EQ(count("activities"), 0);
  auto stored = rows("SELECT * FROM template_activities WHERE template_id = 4 ORDER BY vtime");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].value("ID").toInt(), run.id);  // the row at 00:00 stays
  EXPECT_EQ(stored[1].value("ID").toInt(), shown[1].id);
  EXPECT_EQ(stored[1].value("desc").toString(), "Schwimmen ");

  // Medication of a template: a change and a removal stay in the template.
  exec(
      "INSERT INTO template_medicaldata (pat_id, template_id, vtime, value, desc, comment, oadtype) "
      "VALUES (2, 4, #08:00#, 500, 'Metformin ', ' ', 1)");
  MedicationRow pill;
  pill.id = rows("SELECT ID FROM template_medicaldata").front().value("ID").toInt();
  pill.vtime = at(8, 0);
  pill.value = 500;
  pill.desc = "Metformin";
  pill.oadtype = 1;
  // Kept apart from changed, since the save finds the new value of 850 by comparing the two lists.
  const std::vector<MedicationRow> pills{pill};
  std::vector<MedicationRow> changed = pills;
  changed[0].value = 850;
  EXPECT_EQ(db_SaveMedicationRows(path_, 2, 4, changed, 1, pills, nullptr), 1);
  EXPECT_FLOAT_EQ(rows("SELECT value FROM template_medicaldata").front().value("value").toFloat(), 850);
  // The diary table stays empty, so the change went to the template's row and not to a medication
  // entry of the patient.
  EXPECT_EQ(count("medicaldata"), 0);
}

}  // namespace
}  // namespace zevaro::database::testing
