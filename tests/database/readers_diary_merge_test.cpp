// The day diary's merge of joined rows into lines, on joined rows written out
// by hand as the diary query gives them.
#include <gtest/gtest.h>

#include <QTime>
#include <QVariantMap>
#include <tuple>

#include "database/diary_table.h"
#include "platform/automation/ole_date.h"

namespace zevaro::database {
namespace {

using diary_table::JoinedRows;

// Joined rows held in memory; names match without regard to case, as the engine's do.
class RowsInMemory : public JoinedRows {
 public:
  explicit RowsInMemory(std::vector<QVariantMap> rows) : rows_(std::move(rows)) {}
  // Looks a column up in the current row. A name the row doesn't list gives an invalid QVariant,
  // which stands for an empty column, so a test row needs to spell out only the columns it is
  // about. The row is taken with at(), so reading past the last row throws instead of returning
  // garbage.
  QVariant field(const QString& name) const override {
    const QVariantMap& row = rows_.at(position_);
    // QVariantMap compares its keys with regard to case, so its own lookup would miss a name
    // spelled differently; hence the walk over all the keys.
    for (auto it = row.begin(); it != row.end(); ++it)
      if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return {};
  }
  bool atEnd() const override { return position_ >= rows_.size(); }
  // There is no bound check here: a caller asks atEnd() before each read.
  void moveNext() override { ++position_; }

 private:
  std::vector<QVariantMap> rows_;
  // The cursor starts on the first row, so an empty vector is at its end at once and needs no
  // special case.
  std::size_t position_ = 0;
};

// Times are fractions of a day: 06:00 is 0.25 and 18:00 is 0.75. Rows and expectations both go
// through this function, so the tests can compare times with plain equality.
double at(int hour, int minute) {
  return automation::toOleTime(QTime(hour, minute));
}

// The defaults describe a plain reading without an event. Tests of sensor readings pass 255 as the
// bloodtype.
QVariantMap glucose(int hour, int minute, int id, int value, int event = 0, int bloodtype = 0) {
  return {{"vTime", at(hour, minute)},
          {"glucose.ID", id},
          {"glucose.Value", value},
          {"glucose.Event", event},
          {"bloodtype", bloodtype}};
}

// Flags come as -1 and 0, as the engine stores them. The description is built from the id (id 5
// gives "Insulin 5"), so a test can tell from the text which entry a line was filled from.
QVariantMap insulin(int hour, int minute, int id, double bolus, double basal, bool rapid = false) {
  return {{"vTime", at(hour, minute)}, {"insulin.ID", id},
          {"BolusIE", bolus},          {"BasalIE", basal},
          {"rapid", rapid ? -1 : 0},   {"insulin.desc", "Insulin " + QString::number(id)},
          {"insulin.Event", 0}};
}

// Puts the columns of several entries side by side, as one row of the join has them. A column in
// more than one part keeps the value of the last part; parts that both carry vTime must therefore
// agree on it.
QVariantMap joined(std::initializer_list<QVariantMap> parts) {
  QVariantMap row;
  for (const QVariantMap& part : parts) row.insert(part);
  return row;
}

// Runs the merge over handwritten rows. The default columns have every switch off, which means no
// filter at all, not an empty diary. The rows must come sorted by time, as the tests write them.
std::vector<DiaryRow> lines(std::vector<QVariantMap> rows, DiaryColumns columns = {}) {
  RowsInMemory cursor(std::move(rows));
  return diary_table::buildLines(cursor, columns);
}

TEST(DiaryMerge, GlucoseWithBolusAndALaterMeal) {
  const auto result =
      lines({joined({glucose(7, 0, 1, 110, 2), insulin(7, 0, 5, 6, 0)}),
             {{"vTime", at(7, 5)}, {"intakes.ID", 9}, {"intakes.Value", 4.0}, {"intakes.Event", 0}}});
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].iGlucose, 110);
  EXPECT_EQ(result[0].sBolus, 6.0f);
  EXPECT_EQ(result[0].lBolusID, 5);
  EXPECT_EQ(result[0].strBolusDesc, "Insulin 5");
  EXPECT_EQ(result[0].iEvent, 2);  // the glucose event wins over the insulin's 0
  EXPECT_EQ(result[0].bUsed, -1);
  EXPECT_EQ(result[0].vTime, at(7, 0));
  EXPECT_EQ(result[1].sIntake, 4.0f);
  EXPECT_EQ(result[1].vTime, at(7, 5));
}

TEST(DiaryMerge, TwoReadingsAtOneTimeGiveOneLineWithTheLast) {
  // Readings are not added up as doses are: the second one replaces both value and id, so the line
  // shows 120 with id 2, not 220.
  const auto result = lines({glucose(7, 0, 1, 100), glucose(7, 0, 2, 120)});
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].iGlucose, 120);
  EXPECT_EQ(result[0].lGlucoseID, 2);
}

TEST(DiaryMerge, RepeatedEntryOfAJoinIsTakenOnce) {
  // Two readings at 08:00 join with the same meal: the meal is one entry.
  QVariantMap meal{{"intakes.ID", 4}, {"intakes.Value", 3.5}};
  // Meal 4 is in both rows. Adding it per row would give 7.0 in place of 3.5, so the merge has to
  // know an entry again by its id.
  const auto result = lines({joined({glucose(8, 0, 1, 90), meal}), joined({glucose(8, 0, 2, 95), meal})});
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].sIntake, 3.5f);
  EXPECT_EQ(result[0].iGlucose, 95);
}

// The join gives every pair of the entries of one time: two boluses and two
// meals at 07:30 come in four rows, each entry in two. Each entry adds its
// amount to its column once.
TEST(DiaryMerge, TwoEntriesOfOneKindAtOneTimeShowTheirSum) {
  // These helpers leave out vTime; the time comes from the part they are joined with.
  const auto meal = [](int id, double units) {
    return QVariantMap{{"intakes.ID", id}, {"intakes.Value", units}};
  };
  const auto sport = [](int id, int minutes) {
    return QVariantMap{{"activities.ID", id}, {"activities.Value", minutes}};
  };
  const auto medication = [](int id, double dose) {
    return QVariantMap{{"medicaldata.ID", id}, {"medicaldata.Value", dose}, {"oadtype", 1}};
  };
  // The rows are ordered so that an id returns after another one: meals come as 11, 12, 11, 12.
  // Comparing an id only with that of the row before would count each meal twice, so this order
  // has to stay. The member pointer names the column a case checks, which lets one loop serve them
  // all.
  const struct {
    const char* what;
    std::vector<QVariantMap> rows;
    float DiaryRow::*column;
    float expected;
  } cases[] = {
      {"boluses and meals",
       {joined({insulin(7, 30, 1, 4, 0), meal(11, 3)}), joined({insulin(7, 30, 1, 4, 0), meal(12, 1.5)}),
        joined({insulin(7, 30, 2, 2, 0), meal(11, 3)}), joined({insulin(7, 30, 2, 2, 0), meal(12, 1.5)})},
       &DiaryRow::sBolus,
       6},
      {"meals of the boluses",
       {joined({insulin(7, 30, 1, 4, 0), meal(11, 3)}), joined({insulin(7, 30, 1, 4, 0), meal(12, 1.5)}),
        joined({insulin(7, 30, 2, 2, 0), meal(11, 3)}), joined({insulin(7, 30, 2, 2, 0), meal(12, 1.5)})},
       &DiaryRow::sIntake,
       4.5},
      {"basal doses", {insulin(22, 0, 1, 0, 10), insulin(22, 0, 2, 0, 4)}, &DiaryRow::sBasal, 14},
      {"rapid boluses", {insulin(9, 0, 1, 3, 0, true), insulin(9, 0, 2, 1, 0, true)}, &DiaryRow::sRapid, 4},
      {"mixed doses", {insulin(9, 0, 1, 4, 12), insulin(9, 0, 2, 2, 2)}, &DiaryRow::sMixed, 20},
      {"medications",
       {joined({glucose(12, 0, 1, 100), medication(5, 500)}),
        joined({glucose(12, 0, 1, 100), medication(6, 250)}),
        joined({glucose(12, 0, 2, 110), medication(5, 500)}),
        joined({glucose(12, 0, 2, 110), medication(6, 250)})},
       &DiaryRow::sMed1,
       750},
  };
  for (const auto& c : cases) {
    std::vector<QVariantMap> rows = c.rows;
    for (QVariantMap& row : rows)
      if (!row.contains("vTime")) row.insert("vTime", at(12, 0));
    const auto result = lines(rows);
    ASSERT_EQ(result.size(), 1u) << c.what;
    // Worked through: the boluses give 4 + 2 = 6, where adding per row would give 12. The meals
    // give 3 + 1.5 = 4.5 and the medications 500 + 250 = 750. A mixed dose counts with both its
    // parts, so (4 + 12) + (2 + 2) = 20.
    EXPECT_FLOAT_EQ(result[0].*c.column, c.expected) << c.what;
  }
  // The bolus part of both mixed doses: 6 of 20 units.
  EXPECT_EQ(lines({insulin(9, 0, 1, 4, 12), insulin(9, 0, 2, 2, 2)})[0].iMixedShare, 30);
  // Minutes of sport are whole.
  const QVariantMap evening{{"vTime", at(18, 0)}};
  // Two different sport ids at 18:00 add up to 30 + 15 = 45 minutes in one line.
  const auto walks = lines({joined({evening, sport(1, 30)}), joined({evening, sport(2, 15)})});
  ASSERT_EQ(walks.size(), 1u);
  EXPECT_EQ(walks[0].iSport, 45);
}

// The pump log's doses (no ids: each row a dose) stand in the line of their
// time, added to its bolus or basal column, or in a line of their own at a
// time without entries, in the order of the times; the column filter judges
// a line with them.
TEST(DiaryMerge, PumpDosesStandInTheLinesOfTheirTimes) {
  using diary_table::PumpDose;
  // Builds a dose of the pump log. It has no id, so two equal doses at 08:00 are two doses and
  // give a basal of 2, where joined rows with equal ids would count once.
  const auto pump = [](int hour, int minute, double bolus, double basal, const char* name = "") {
    return PumpDose{at(hour, minute), bolus, basal, QString::fromLatin1(name)};
  };
  // The two filters show both sides of the rule. A line stays if a column that is switched on has
  // something in it, and it then keeps its other figures too: under the glucose filter the 07:30
  // line still shows its basal of 1. The bolus at 09:15 fills neither column and gets no line.
  DiaryColumns onlyBasal;
  onlyBasal.basal = true;
  DiaryColumns onlyGlucose;
  onlyGlucose.glucose = true;
  const struct {
    const char* what;
    std::vector<QVariantMap> rows;
    std::vector<PumpDose> doses;
    DiaryColumns columns;
    // Per line: its time, bolus and basal.
    std::vector<std::tuple<double, float, float>> expected;
  } cases[] = {
      {"a day of the pump log alone",
       {},
       {pump(7, 5, 2.5, 0, "Pumpe"), pump(8, 0, 0, 1), pump(8, 0, 0, 1)},
       {},
       {{at(7, 5), 2.5f, 0}, {at(8, 0), 0, 2}}},
      {"a dose at the time of a bolus adds to it",
       {insulin(7, 20, 1, 3, 0)},
       {pump(7, 20, 4.5, 0)},
       {},
       {{at(7, 20), 7.5f, 0}}},
      {"doses before, between and after the entries",
       {glucose(7, 30, 1, 120), insulin(22, 0, 2, 0, 10)},
       {pump(6, 0, 0, 1), pump(9, 15, 2, 0), pump(23, 0, 0, 0.5)},
       {},
       {{at(6, 0), 0, 1}, {at(7, 30), 0, 0}, {at(9, 15), 2, 0}, {at(22, 0), 0, 10}, {at(23, 0), 0, 0.5f}}},
      {"a basal rate keeps its line under the basal column",
       {glucose(7, 30, 1, 120)},
       {pump(7, 30, 0, 1), pump(9, 15, 2, 0)},
       onlyBasal,
       {{at(7, 30), 0, 1}}},
      {"doses of a column not shown stand in no line of their own",
       {glucose(7, 30, 1, 120)},
       {pump(7, 30, 0, 1), pump(9, 15, 2, 0)},
       onlyGlucose,
       {{at(7, 30), 0, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RowsInMemory cursor(c.rows);
    // The doses go in beside the cursor, not as rows of it, so the merge has to weave two time
    // sequences together. The case with doses at 06:00, 09:15 and 23:00 covers a dose before the
    // first entry, between two entries and after the last one.
    const auto result = diary_table::buildLines(cursor, c.columns, c.doses);
    ASSERT_EQ(result.size(), c.expected.size());
    for (size_t i = 0; i < result.size(); ++i) {
      const auto& [time, bolus, basal] = c.expected[i];
      EXPECT_EQ(result[i].vTime, time) << i;
      EXPECT_FLOAT_EQ(result[i].sBolus, bolus) << i;
      EXPECT_FLOAT_EQ(result[i].sBasal, basal) << i;
      // Lines made from a pump dose alone must be marked as used just like those from joined rows.
      EXPECT_EQ(result[i].bUsed, -1) << i;
    }
  }
  // With no joined rows at all, the line comes from the dose alone, and the name of the dose
  // becomes the bolus description.
  RowsInMemory none({});
  EXPECT_EQ(diary_table::buildLines(none, {}, {pump(7, 5, 2.5, 0, "Pumpe")})[0].strBolusDesc, "Pumpe");
}

TEST(DiaryMerge, SensorReadingsStayOutOfTheGlucoseColumn) {
  // A reading with bloodtype 255 leaves its id in the line but not its value. Without a filter the
  // line therefore stands with a glucose of 0; under the glucose filter it has nothing to show and
  // is dropped.
  const auto all = lines({glucose(7, 0, 1, 150, 0, 255)});
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0].iGlucose, 0);
  EXPECT_EQ(all[0].lGlucoseID, 1);
  DiaryColumns onlyGlucose;
  onlyGlucose.glucose = true;
  EXPECT_TRUE(lines({glucose(7, 0, 1, 150, 0, 255)}, onlyGlucose).empty());
}

TEST(DiaryMerge, InsulinKinds) {
  // Units decide first: with both bolus and basal units the dose is mixed, whatever the rapid flag
  // says. The flag matters only for a dose with bolus units alone, where it chooses between sRapid
  // and sBolus.
  const struct {
    double bolus, basal;
    bool rapid;
    float DiaryRow::*column;
    float expected;
  } cases[] = {{4, 10, false, &DiaryRow::sMixed, 14},
               {4, 10, true, &DiaryRow::sMixed, 14},
               {0, 12, false, &DiaryRow::sBasal, 12},
               {3, 0, true, &DiaryRow::sRapid, 3},
               {3, 0, false, &DiaryRow::sBolus, 3}};
  for (const auto& c : cases) {
    const auto result = lines({insulin(9, 0, 7, c.bolus, c.basal, c.rapid)});
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].*c.column, c.expected) << c.bolus << "/" << c.basal;
    float sum = result[0].sMixed + result[0].sBasal + result[0].sRapid + result[0].sBolus;
    // The sum over the four columns equals the expected amount only if the other three stayed at
    // 0, so a dose entered in two columns would show here.
    EXPECT_EQ(sum, c.expected) << "only one column is filled";
  }
  // The share is the bolus part in percent of the whole dose: 4 of 4 + 12 = 16 units is 25.
  EXPECT_EQ(lines({insulin(9, 0, 7, 4, 12)})[0].iMixedShare, 25);
  // No units: nothing is taken.
  const auto empty = lines({insulin(9, 0, 7, 0, 0)});
  // An insulin entry of 0/0 still gives a line for its time, but none of the four ids is set.
  EXPECT_EQ(empty[0].lBolusID + empty[0].lBasalID + empty[0].lRapidID + empty[0].lMixedID, 0);
}

TEST(DiaryMerge, MedicationKindsOneToThreeOnly) {
  // The kind picks the column, 1 to 3. The blanks around the description are there to show that it
  // is trimmed.
  auto medication = [](int id, int kind, double dose) {
    return QVariantMap{{"vTime", at(12, 0)},
                       {"medicaldata.ID", id},
                       {"medicaldata.Value", dose},
                       {"oadtype", kind},
                       {"medicaldata.desc", " Metformin "}};
  };
  // All three share 12:00 and so fall into one line. Kind 3 goes to the third column and leaves
  // the second at 0, and kind 4 has no column, so its dose of 9 appears nowhere.
  const auto result = lines({medication(1, 1, 500), medication(2, 3, 2), medication(3, 4, 9)});
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].sMed1, 500.0f);
  EXPECT_EQ(result[0].strMedDesc1, "Metformin");
  EXPECT_EQ(result[0].lMedID1, 1);
  EXPECT_EQ(result[0].sMed2, 0.0f);
  EXPECT_EQ(result[0].sMed3, 2.0f);
  EXPECT_EQ(result[0].lMedID3, 2);
}

TEST(DiaryMerge, ColumnFilter) {
  const std::vector<QVariantMap> day = {
      {{"vTime", at(6, 0)}, {"activities.ID", 1}, {"activities.Value", 0}},
      {{"vTime", at(7, 0)}, {"pressure.ID", 2}, {"bpsys", 0}, {"bpdia", 85}},
      {{"vTime", at(8, 0)}, {"pressure.ID", 3}, {"bpsys", 0}, {"bpdia", 0}},
      glucose(9, 0, 4, 140),
  };
  // All switches off: every time gives a line, even sport of 0 minutes.
  EXPECT_EQ(lines(day).size(), 4u);
  // Under the pressure filter a diastolic alone is enough: 0/85 keeps its line, while 0/0 at 08:00
  // counts as no pressure and loses it.
  DiaryColumns onlyPressure;
  onlyPressure.pressure = true;
  const auto pressure = lines(day, onlyPressure);
  ASSERT_EQ(pressure.size(), 1u);
  EXPECT_EQ(pressure[0].iBPDia, 85);
}

TEST(DiaryMerge, DroppedLineLetsTheNextRowOfItsTimeStartANewLine) {
  // The first joined row of 07:00 has only a sensor reading and is dropped;
  // the second row of 07:00 then starts its own line.
  DiaryColumns onlyGlucose;
  onlyGlucose.glucose = true;
  // If the dropped line still claimed 07:00, the reading of 110 would be lost with it.
  const auto result = lines({glucose(7, 0, 1, 150, 0, 255), glucose(7, 0, 2, 110)}, onlyGlucose);
  ASSERT_EQ(result.size(), 1u);
  EXPECT_EQ(result[0].iGlucose, 110);
}

TEST(DiaryMerge, CommentsAndEventsOfTheLaterTablesWin) {
  const auto result = lines({{{"vTime", at(7, 0)},
                              {"pressure.ID", 1},
                              {"bpsys", 120},
                              {"pressure.Comment", "Druck "},
                              {"pressure.Event", 3},
                              {"glucose.ID", 2},
                              {"glucose.Value", 100},
                              {"glucose.Comment", "Zucker "},
                              {"glucose.Event", QVariant::fromValue(nullptr)},
                              {"intakes.Comment", " "}}});
  ASSERT_EQ(result.size(), 1u);
  // The glucose comment replaces the pressure comment, and the blank meal comment after it
  // replaces nothing. Unlike medication descriptions, the text keeps its trailing blank.
  EXPECT_EQ(result[0].strComment, "Zucker ");
  EXPECT_EQ(result[0].iEvent, 3);  // an empty glucose event does not overwrite
}

TEST(DiaryMerge, MoreThanAHundredAndOneTimes) {
  std::vector<QVariantMap> day;
  // One reading a minute from 00:00 to 02:29, each at a time of its own. The last has i = 149 and
  // so the value 249.
  for (int i = 0; i < 150; ++i) day.push_back(glucose(i / 60, i % 60, i + 1, 100 + i));
  const auto result = lines(day);
  ASSERT_EQ(result.size(), 150u);
  EXPECT_EQ(result.back().iGlucose, 249);
}

}  // namespace
}  // namespace zevaro::database
