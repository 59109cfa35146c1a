// The texts of the duplicate checks and of the template copy's test.
#include <gtest/gtest.h>

#include "database/duplicate_queries.h"

namespace zevaro::database {
namespace {

const OleDate kMarch7 = automation::toOleDate(QDate(2004, 3, 7));
OleDate at(int h, int m, int s = 0) {
  return automation::toOleTime(QTime(h, m, s));
}

TEST(DuplicateQueries, EntryChecksCompareAsStored) {
  struct Case {
    EntryQuery query;
    QString expected;
  };
  const Case cases[] = {
      {glucoseEntryQuery(kMarch7, at(8, 30, 45), 120),
       "SELECT ID FROM glucose WHERE  vdate = #3/7/2004# AND (vtime = #08:30:45#) AND (value = 120)"},
      {glucoseEntryQuery(kMarch7, at(8, 30), 120),
       "SELECT ID FROM glucose WHERE  vdate = #3/7/2004# AND (vtime = #08:30:00#) AND "
       "(value = 120)"},
      {pressureEntryQuery(kMarch7, at(23, 59), 80, 120, 3, "nach Sport "),
       "SELECT ID FROM pressure WHERE  vdate = #3/7/2004# AND (vtime = #23:59:00#) AND "
       "BPDIA = 80 AND BPSYS = 120 AND event = 3 AND (comment = 'nach Sport' OR comment = 'nach Sport ')"},
      {pressureEntryQuery(kMarch7, at(7, 0), 80, 120, 0, " "),
       "SELECT ID FROM pressure WHERE  vdate = #3/7/2004# AND (vtime = #07:00:00#) AND "
       "BPDIA = 80 AND BPSYS = 120 AND event = 0 AND (comment IS NULL OR comment = '' OR comment = ' ')"},
      {insulinEntryQuery(kMarch7, at(7, 0), 4.04, 0, ""),
       "SELECT ID FROM insulin WHERE  vdate = #3/7/2004# AND (vtime = #07:00:00#) AND "
       "bolusie >= 3.95 AND bolusie < 4.05 AND basalie > -0.05 AND basalie < 0.05"},
      {insulinEntryQuery(kMarch7, at(7, 0), 2.75, 12, "O'Neil, rapid "),
       "SELECT ID FROM insulin WHERE  vdate = #3/7/2004# AND (vtime = #07:00:00#) AND "
       "bolusie >= 2.75 AND bolusie < 2.85 AND basalie >= 11.95 AND basalie < 12.05 AND (desc = 'O''Neil, "
       "rapid' OR desc = 'O''Neil, rapid ')"},
      {medicalEntryQuery(kMarch7, at(7, 0), 0.35f, "Metformin"),
       "SELECT ID FROM medicaldata WHERE  vdate = #3/7/2004# AND (vtime = #07:00:00#) "
       "AND value >= 0.3499999940395355 AND value < 0.44999998807907104 AND (desc = 'Metformin' OR desc = "
       "'Metformin ')"},
      {medicalEntryQuery(kMarch7, at(7, 0), 500.0f, " "),
       "SELECT ID FROM medicaldata WHERE  vdate = #3/7/2004# AND (vtime = #07:00:00#) "
       "AND value >= 499.95001220703125 AND value < 500.04998779296875"},
      {activityEntryQuery(kMarch7, at(18, 5), 45, ""),
       "SELECT ID FROM activities WHERE  vdate = #3/7/2004# AND (vtime = #18:05:00#) "
       "AND value = 45 AND (desc IS NULL OR desc = '' OR desc = ' ')"},
      {intakeEntryQuery(kMarch7, at(12, 0), 3.25, "Apfel "),
       "SELECT ID FROM intakes WHERE  vdate = #3/7/2004# AND (vtime = #12:00:00#) AND "
       "value >= 3.25 AND value < 3.35 AND (desc = 'Apfel' OR desc = 'Apfel ')"},
      {eventEntryQuery(kMarch7, at(12, 0), 0, "Katheter gewechselt "),
       "SELECT ID FROM EventProt WHERE  vdate = #3/7/2004# AND (vtime = #12:00:00#) AND "
       "(event = 0) AND (comment = 'Katheter gewechselt' OR comment = 'Katheter gewechselt ')"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.query.text.toStdString(), c.expected.toStdString());
    EXPECT_TRUE(c.query.values.isEmpty());
  }
}

// The form the writers run: the same text with a ? for each value, and the
// values as the engine reads the literals (a day as its number, a time as
// the fraction of the day, whole numbers, decimals, texts).
TEST(DuplicateQueries, BoundFormCarriesTheLiteralsValues) {
  const EntryQuery glucose = glucoseEntryQuery(kMarch7, at(8, 30, 45), 120, Form::Bound);
  EXPECT_EQ(glucose.text.toStdString(),
            "SELECT ID FROM glucose WHERE  vdate = ? AND (vtime = ?) AND (value = ?)");
  EXPECT_EQ(glucose.values,
            (QVariantList{qlonglong(38053), (8 * 3600 + 30 * 60 + 45) / 86400.0, qlonglong(120)}));

  const EntryQuery insulin = insulinEntryQuery(kMarch7, at(0, 0), 2.75, 0, "O'Neil ", Form::Bound);
  EXPECT_EQ(insulin.text.toStdString(),
            "SELECT ID FROM insulin WHERE  vdate = ? AND (vtime = ?) AND bolusie >= ? AND bolusie < ? AND "
            "basalie > ? AND basalie < ? AND (desc = ? OR desc = ?)");
  EXPECT_EQ(insulin.values, (QVariantList{qlonglong(38053), qlonglong(0), 2.75, 2.85, -0.05, 0.05,
                                          QString("O'Neil"), QString("O'Neil ")}));

  const EntryQuery medication = medicalEntryQuery(kMarch7, at(7, 0), 0.35f, "", Form::Bound);
  EXPECT_EQ(medication.values.mid(2),
            (QVariantList{double(0.3499999940395355), double(0.44999998807907104)}));

  // A time outside any day has no literal: the text stays as the literal
  // form writes it, and the engine refuses it in both forms.
  const EntryQuery noTime = eventEntryQuery(kMarch7, 1e300, 0, "", Form::Bound);
  EXPECT_TRUE(noTime.text.contains("(vtime = )"));
}

// A session's texts give each check the text it would write itself, also
// when rows alternate between texts, a text comes back after others pushed it
// out, or a text is not Latin-1 (an invalid day written as a literal).
TEST(DuplicateQueries, SessionTextsAreTheTextsTheChecksWrite) {
  const auto checks = [](CheckTexts* texts) {
    return std::vector<EntryQuery>{
        insulinEntryQuery(kMarch7, at(7, 0), 4, 0, "Actrapid", Form::Bound, texts),
        insulinEntryQuery(kMarch7, at(22, 0), 0, 12, "Lantus", Form::Bound, texts),
        insulinEntryQuery(kMarch7, at(7, 0), -1, 0, "", Form::Bound, texts),
        glucoseEntryQuery(kMarch7, at(8, 30), 120, Form::Bound, texts),
        glucoseEntryQuery(kMarch7, at(8, 31), 120, Form::Bound, texts),
        eventEntryQuery(kMarch7, at(9, 0), 3, "Katheter", Form::Bound, texts),
        eventEntryQuery(kMarch7, at(9, 0), std::nullopt, "", Form::Bound, texts),
        insulinEntryQuery(kMarch7, at(7, 0), 4, 0, "Actrapid", Form::Bound, texts),
        glucoseEntryQuery(1e300, at(8, 30), 120, Form::Bound, texts),
        pressureEntryQuery(kMarch7, at(7, 0), 80, 120, 0, "Müdigkeit", Form::Bound, texts),
    };
  };
  CheckTexts texts;
  const std::vector<EntryQuery> alone = checks(nullptr);
  for (int round = 0; round < 2; ++round) {
    const std::vector<EntryQuery> shared = checks(&texts);
    ASSERT_EQ(shared.size(), alone.size());
    for (size_t i = 0; i < alone.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(shared[i].text.toStdString(), alone[i].text.toStdString());
      EXPECT_EQ(shared[i].values, alone[i].values);
    }
  }
}

TEST(DuplicateQueries, TemplateTestLooksWhereTheCopyWrites) {
  TemplateRowValues insulin;
  insulin.vtime = at(7, 30);
  insulin.bolusie = 4.04;
  insulin.basalie = 0.0;
  insulin.desc = "Actrapid ";
  insulin.event = 0;
  insulin.method = QVariant();  // Null: the copy stores 0, the test finds 0 and Null alike
  insulin.comment = " ";
  insulin.rapid = true;
  EXPECT_EQ(templateDuplicateQuery(2, false, kMarch7, insulin),
            "SELECT count(vdate) as chnt FROM insulin WHERE vdate=#3/7/2004# AND (vtime = #07:30:00#) "
            "AND bolusie >= 3.95 AND bolusie < 4.05 AND basalie > -0.05 AND basalie < 0.05 "
            "AND (desc = 'Actrapid' OR desc = 'Actrapid ') AND event=0 AND (method IS NULL OR method=0) AND "
            "rapid<>0");
  insulin.method = 3;
  insulin.rapid = QVariant();
  EXPECT_TRUE(templateDuplicateQuery(2, false, kMarch7, insulin)
                  .endsWith("event=0 AND method=3 AND (rapid IS NULL OR rapid=0)"));
  insulin.event = 115;
  EXPECT_EQ(templateDuplicateQuery(2, true, kMarch7, insulin),
            "SELECT count(vdate) as chnt FROM insulinpump WHERE vdate=#3/7/2004# AND (vtime = #07:30:00#) "
            "AND amount >= 3.95 AND amount < 4.05 AND type=1 AND (desc = "
            "'Actrapid' OR desc = 'Actrapid ') AND event=115");

  TemplateRowValues meal;
  meal.vtime = at(12, 0);
  meal.value = 3.0;
  meal.desc = "Mittag ";
  meal.event = 0;
  meal.comment = "it's fine ";
  EXPECT_EQ(templateDuplicateQuery(3, false, kMarch7, meal),
            "SELECT count(vdate) as chnt FROM intakes WHERE vdate=#3/7/2004# AND (vtime = #12:00:00#) "
            "AND value >= 2.95 AND value < 3.05 AND (desc = 'Mittag' OR desc = 'Mittag ') "
            "AND event=0 AND (comment = 'it''s fine' OR comment = 'it''s fine ')");

  TemplateRowValues sport;
  sport.vtime = at(18, 0);
  sport.value = 30;
  sport.event = QVariant();
  EXPECT_EQ(templateDuplicateQuery(4, false, kMarch7, sport),
            "SELECT count(vdate) as chnt FROM activities WHERE vdate=#3/7/2004# AND (vtime = #18:00:00#) AND "
            "value=30 AND event IS NULL");

  TemplateRowValues medication;
  medication.vtime = at(8, 0);
  medication.value = 0.5f;
  medication.desc = "Metformin ";
  medication.event = 0;
  medication.oadtype = 2;
  medication.comment = "";
  EXPECT_EQ(templateDuplicateQuery(5, false, kMarch7, medication),
            "SELECT count(vdate) as chnt FROM medicaldata WHERE vdate=#3/7/2004# AND (vtime = #08:00:00#) "
            "AND value >= 0.44999998807907104 AND value < 0.550000011920929 AND "
            "(desc = 'Metformin' OR desc = 'Metformin ') AND event=0 AND oadtype=2");
  medication.oadtype = 0;
  EXPECT_EQ(templateDuplicateQuery(5, false, kMarch7, medication).contains("oadtype"), false);
}

}  // namespace
}  // namespace zevaro::database

namespace zevaro::database {
namespace {

// The range of stored amounts that round to an amount at one decimal, halves
// away from zero as the writers round.
TEST(DuplicateQueries, SameTenthRanges) {
  struct Case {
    double tenth;
    Storage storage;
    const char* text;
  };
  const Case cases[] = {
      {2.2, Storage::Double, " AND x >= 2.15 AND x < 2.25"},
      {0.0, Storage::Double, " AND x > -0.05 AND x < 0.05"},
      {-1.3, Storage::Double, " AND x > -1.35 AND x <= -1.25"},
      {0.4, Storage::Single, " AND x >= 0.3499999940395355 AND x < 0.44999998807907104"},
      {2.3, Storage::Single, " AND x >= 2.25 AND x < 2.3499999046325684"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(sameTenth("x", c.tenth, c.storage).toStdString(), std::string(c.text)) << c.tenth;
}

}  // namespace
}  // namespace zevaro::database
