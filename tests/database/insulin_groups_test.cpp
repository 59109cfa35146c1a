// Every stored insulin unit counted once, in its one group, by every reader of
// the insulin table: the period statistics, the per-hour and per-day queries,
// the days with doses and the diary lines; and the means and counts over the
// doses given only.
#include "database/insulin_groups.h"

#include <gtest/gtest.h>

#include <QMap>
#include <algorithm>
#include <array>
#include <map>
#include <tuple>
#include <utility>

#include "database/connection.h"
#include "database/diary_table.h"
#include "database/period_stats.h"
#include "database/sql_days.h"
#include "database/sql_statistics.h"
#include "fixtures/insulin_cases.h"
#include "platform/automation/error_state.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::ReaderDb;
using zevaro::testing::everyInsulinCase;
using zevaro::testing::InsulinCase;
using zevaro::testing::kFirstInsulinDay;
using zevaro::testing::PatientDb;

constexpr int kGroups[] = {1, 2, 3};  // bolus, basal, rapid
constexpr double kTolerance = 1e-4;

OleDate oleDay(const QDate& d) {
  return automation::toOleDate(d);
}

// The rows of a query, each column by the given names.
std::vector<QMap<QString, QVariant>> rowsOf(const QString& path, const QString& sql,
                                            const QStringList& columns) {
  std::vector<QMap<QString, QVariant>> rows;
  EXPECT_EQ(db_init(objDBEngine(), objDatabase(), path, true), 0);
  db_OpenRecordset(objDatabase(), objRecordset(), sql, 2);
  EXPECT_EQ(automation::errorState().number(), 0) << sql.toStdString();
  if (objRecordset()) {
    for (jet::Recordset& r = *objRecordset(); !r.isEOF(); r.MoveNext()) {
      QMap<QString, QVariant> row;
      for (const QString& c : columns) row[c] = r.Fields(c);
      rows.push_back(row);
    }
  }
  automation::errorState().clear();
  db_cleanup(objDBEngine(), objDatabase(), objRecordset());
  return rows;
}

// What a group holds over some entries: its units, its doses (entries with
// units of the group) and the days with doses.
struct Expected {
  double units = 0;
  int doses = 0;
  int days = 0;
};

class InsulinGroupsTest : public ::testing::Test {
 protected:
  void SetUp() override { zevaro::testing::writeInsulinCases(db, cases); }

  Expected expected(int group, int hour = -1) const {
    Expected e;
    for (const InsulinCase& c : cases) {
      if (hour >= 0 && c.hour != hour) continue;
      e.units += c.units(group);
      if (c.units(group) > 0) ++e.doses, ++e.days;  // one entry a day
    }
    return e;
  }

  const InsulinCase* caseOn(const QVariant& day) const {
    for (const InsulinCase& c : cases)
      if (oleDay(c.day) == day.toDouble()) return &c;
    return nullptr;
  }

  OleDate from() const { return oleDay(kFirstInsulinDay); }
  OleDate until() const { return oleDay(cases.back().day); }

  ReaderDb db;
  const std::vector<InsulinCase> cases = everyInsulinCase();
};

TEST_F(InsulinGroupsTest, TheCasesCoverEveryUnitOnceAndSomeOfEachGroup) {
  double stored = 0, grouped = 0;
  for (const InsulinCase& c : cases) {
    stored += c.bolusColumn + c.basalColumn;
    grouped += c.bolusUnits() + c.basalUnits() + c.rapidUnits();
  }
  EXPECT_NEAR(stored, grouped, kTolerance);
  for (int group : kGroups) EXPECT_GT(expected(group).doses, 0) << group;
}

TEST_F(InsulinGroupsTest, PeriodStatisticsTotalEachGroupWithItsDaysOfDoses) {
  PeriodStats s;
  db_GetIGStats(db.path(), 0, from(), until(), at(0, 0), at(23, 59, 59), "", "", s);
  const struct {
    int group;
    float total;
    int16_t days;
  } figures[] = {
      {1, s.sBolusTotal, s.nBolusDays}, {2, s.sBasalTotal, s.nBasalDays}, {3, s.sRapidTotal, s.nRapidDays}};
  double sum = 0;
  for (const auto& f : figures) {
    EXPECT_NEAR(f.total, expected(f.group).units, kTolerance) << f.group;
    EXPECT_EQ(f.days, expected(f.group).days) << f.group;
    sum += f.total;
  }
  EXPECT_NEAR(sum, expected(1).units + expected(2).units + expected(3).units, kTolerance);
}

TEST_F(InsulinGroupsTest, GroupStatisticsCountAndAverageTheDosesGiven) {
  for (int group : kGroups) {
    const auto rows = rowsOf(
        db.path(), SQL_InsulinStats(0, qint16(group), from(), until(), at(0, 0), at(23, 59, 59), "", ""),
        {"Total", "Values", "iAVGValue"});
    ASSERT_EQ(rows.size(), 1u);
    const Expected e = expected(group);
    EXPECT_NEAR(rows[0]["Total"].toDouble(), e.units, kTolerance) << group;
    EXPECT_EQ(rows[0]["Values"].toInt(), e.doses) << group;
    EXPECT_NEAR(rows[0]["iAVGValue"].toDouble(), e.units / e.doses, kTolerance) << group;

    const auto days = rowsOf(
        db.path(), SQL_DaysWithInsulin(0, qint16(group), from(), until(), at(0, 0), at(23, 59, 59), "", ""),
        {"vdate"});
    EXPECT_EQ(int(days.size()), e.days) << group;
  }
}

TEST_F(InsulinGroupsTest, HourlyFiguresHoldEachGroupsDosesOfTheHour) {
  for (int group : kGroups) {
    const auto hiLo = rowsOf(
        db.path(), SQL_Insulin_HiLoAvgSD(0, qint16(group), from(), until(), at(0, 0), at(23, 59, 59), "", ""),
        {"iHour", "nValues", "MinValue"});
    const auto perHour =
        rowsOf(db.path(),
               SQL_InsulinValuePerHour(0, qint16(group), from(), until(), at(0, 0), at(23, 59, 59), "", ""),
               {"iHour", "iSUMValue", "iAVGValue", "Values"});
    std::map<int, int> counted;
    for (const auto& row : hiLo) {
      const int hour = row["iHour"].toInt();
      counted[hour] = row["nValues"].toInt();
      EXPECT_GT(row["MinValue"].toDouble(), 0) << group << " " << hour << ": a dose of 0 units is no dose";
    }
    std::map<int, double> summed;
    for (const auto& row : perHour) {
      const int hour = row["iHour"].toInt();
      summed[hour] = row["iSUMValue"].toDouble();
      const Expected e = expected(group, hour);
      EXPECT_EQ(row["Values"].toInt(), e.doses) << group << " " << hour;
      EXPECT_NEAR(row["iAVGValue"].toDouble(), e.units / e.doses, kTolerance) << group << " " << hour;
    }
    for (int hour = 0; hour < 24; ++hour) {
      const Expected e = expected(group, hour);
      EXPECT_EQ(counted[hour], e.doses) << group << " " << hour;
      EXPECT_NEAR(summed[hour], e.units, kTolerance) << group << " " << hour;
    }
  }
  // Kind 0: every unit of the injections of the hour.
  const auto all =
      rowsOf(db.path(), SQL_InsulinValuePerHour(0, 0, from(), until(), at(0, 0), at(23, 59, 59), "", ""),
             {"iHour", "type", "iSUMValue"});
  for (const auto& row : all) {
    if (row["type"].toInt() != 0) continue;
    const int hour = row["iHour"].toInt();
    EXPECT_NEAR(row["iSUMValue"].toDouble(),
                expected(1, hour).units + expected(2, hour).units + expected(3, hour).units, kTolerance)
        << hour;
  }
}

TEST_F(InsulinGroupsTest, DailySumsHoldTheDaysUnitsByGroup) {
  const auto sums =
      rowsOf(db.path(), SQL_Insulin_Sum(0, 0, from(), until(), at(0, 0), at(23, 59, 59), "", ""),
             {"vdate", "BolusIE", "BasalIE", "RapidIE"});
  ASSERT_EQ(sums.size(), cases.size());
  for (const auto& row : sums) {
    const InsulinCase* c = caseOn(row["vdate"]);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(row["BolusIE"].toDouble(), c->bolusUnits(), kTolerance) << c->date().toStdString();
    EXPECT_NEAR(row["BasalIE"].toDouble(), c->basalUnits(), kTolerance) << c->date().toStdString();
    EXPECT_NEAR(row["RapidIE"].toDouble(), c->rapidUnits(), kTolerance) << c->date().toStdString();
  }
  // The insulin graph's bars: bolus and basal (rapid 0) and rapid (rapid 1).
  std::map<double, std::array<double, 3>> days;
  for (const auto& row :
       rowsOf(db.path(), SQL_Insulin_SumRapid(0, from(), until(), at(0, 0), at(23, 59, 59), "", ""),
              {"vdate", "BolusIE", "BasalIE", "rapid"})) {
    auto& day = days[row["vdate"].toDouble()];
    if (row["rapid"].toInt() == 1) {
      day[2] += row["BolusIE"].toDouble();
      EXPECT_EQ(row["BasalIE"].toDouble(), 0);
    } else {
      day[0] += row["BolusIE"].toDouble();
      day[1] += row["BasalIE"].toDouble();
    }
  }
  for (const InsulinCase& c : cases) {
    const auto& day = days[oleDay(c.day)];
    EXPECT_NEAR(day[0], c.bolusUnits(), kTolerance) << c.date().toStdString();
    EXPECT_NEAR(day[1], c.basalUnits(), kTolerance) << c.date().toStdString();
    EXPECT_NEAR(day[2], c.rapidUnits(), kTolerance) << c.date().toStdString();
  }
}

// The two halves of the units given (the analysis chart's insulin pie): the
// bolus column given as bolus with the rapid boluses, and the basal group;
// together every unit of the insulin table once, as the period statistics
// count them, and every unit of the pump table once by its type, whatever its
// event: type 1 in the basal half, types 2 and 3 in the bolus half, any other
// type in neither.
TEST_F(InsulinGroupsTest, TheTwoHalvesHoldEveryUnitOnceWithThePumpTableByType) {
  for (int type : {0, 1, 2, 3, 4})
    for (const QVariant& event : {QVariant(), QVariant(0), QVariant(75), QVariant(77), QVariant(110),
                                  QVariant(113), QVariant(114), QVariant(116)})
      db.row(QStringLiteral("insulinpump"), {{"vdate", PatientDb::date("1/5/2024")},
                                             {"vtime", PatientDb::time("10:00")},
                                             {"amount", 2.5},
                                             {"type", type},
                                             {"event", event},
                                             {"desc", "Basal"}});
  // Eight rows of 2,5 units of each type.
  const double pumpBolus = 2 * 8 * 2.5, pumpBasal = 8 * 2.5;
  PeriodStats s;
  db_GetIGStats(db.path(), 0, from(), until(), at(0, 0), at(23, 59, 59), "", "", s);
  for (const auto& [mode, units, counted, pump] :
       {std::tuple{11, expected(1).units + expected(3).units, double(s.sBolusTotal) + s.sRapidTotal,
                   pumpBolus},
        std::tuple{12, expected(2).units, double(s.sBasalTotal), pumpBasal}}) {
    double sum = 0;
    for (const auto& row :
         rowsOf(db.path(),
                SQL_InsulinValuePerHour(0, qint16(mode), from(), until(), at(0, 0), at(23, 59, 59), "", ""),
                {"iSUMValue", "iAVGValue"})) {
      sum += row["iSUMValue"].toDouble();
      EXPECT_GT(row["iAVGValue"].toDouble(), 0) << mode;
    }
    EXPECT_NEAR(sum, units + pump, kTolerance) << mode;
    // The statistics count the pump table's units in the same groups.
    EXPECT_NEAR(sum, counted, kTolerance) << mode;
  }
  // The same rule for rows already read.
  EXPECT_EQ(pumpUnits(2.5, 1).basal, 2.5);
  EXPECT_EQ(pumpUnits(2.5, 3).bolus, 2.5);
  EXPECT_EQ(pumpUnits(2.5, 0).total(), 0);
  EXPECT_EQ(pumpUnits(-1, 1).total(), 0);
  EXPECT_EQ(pumpUnits(2.5, QVariant()).total(), 0);
}

// The diary's insulin columns: a basal dose (pump rates included) in the basal
// column, a bolus in the bolus or rapid column, both kinds in one entry in the
// mixed column with their sum.
TEST_F(InsulinGroupsTest, DiaryLinesShowEachEntryInTheColumnOfItsGroups) {
  for (const InsulinCase& c : cases) {
    std::vector<DiaryRow> lines;
    GetBGDiary(db.path(), oleDay(c.day), lines, DiaryColumns{});
    const std::string what = c.date().toStdString();
    ASSERT_EQ(lines.size(), 1u) << what;
    const DiaryRow& line = lines[0];
    const double basal = c.basalUnits(), bolus = c.bolusUnits(), rapid = c.rapidUnits();
    const bool mixed = basal > 0 && bolus + rapid > 0;
    EXPECT_NEAR(line.sMixed, mixed ? basal + bolus + rapid : 0, kTolerance) << what;
    EXPECT_NEAR(line.sBasal, !mixed ? basal : 0, kTolerance) << what;
    EXPECT_NEAR(line.sBolus, !mixed ? bolus : 0, kTolerance) << what;
    EXPECT_NEAR(line.sRapid, !mixed ? rapid : 0, kTolerance) << what;
  }
}

// Three pump rates of 0.9 units and nine pump changes of no units at 08
// o'clock: the basal mean of the hour is 0.9 over 3 doses.
TEST(InsulinDoses, EntriesWithoutUnitsAreNoDoses) {
  ReaderDb db;
  for (const char* day : {"3/1/2024", "3/2/2024", "3/3/2024"}) {
    db.insulin(day, "08:00", 0.9, 0, false, "Basalrate", 77);
    for (int change : {70, 73, 75}) db.insulin(day, "08:10", 0, 0, false, QString(), change);
  }
  const OleDate from = testing::day(2024, 3, 1), until = testing::day(2024, 3, 3);
  const auto perHour =
      rowsOf(db.path(), SQL_InsulinValuePerHour(0, 2, from, until, at(0, 0), at(23, 59, 59), "", ""),
             {"iHour", "iAVGValue", "Values"});
  ASSERT_EQ(perHour.size(), 1u);
  EXPECT_EQ(perHour[0]["iHour"].toInt(), 8);
  EXPECT_NEAR(perHour[0]["iAVGValue"].toDouble(), 0.9, kTolerance);
  EXPECT_EQ(perHour[0]["Values"].toInt(), 3);
  for (int group : kGroups) {
    const auto hiLo = rowsOf(
        db.path(), SQL_Insulin_HiLoAvgSD(0, qint16(group), from, until, at(0, 0), at(23, 59, 59), "", ""),
        {"nValues"});
    ASSERT_EQ(hiLo.size(), group == 2 ? 1u : 0u) << group;
    if (group == 2) {
      EXPECT_EQ(hiLo[0]["nValues"].toInt(), 3);
    }
  }
  PeriodStats s;
  db_GetIGStats(db.path(), 0, from, until, at(0, 0), at(23, 59, 59), "", "", s);
  EXPECT_EQ(s.nBolusDays, 0);
  EXPECT_EQ(s.nBasalDays, 3);
  EXPECT_NEAR(s.sBasalPerDay, 0.9, kTolerance);
}

}  // namespace
}  // namespace zevaro::database
