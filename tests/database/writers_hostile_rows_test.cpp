// Rows with values no diary holds: dates outside 1 January 100 to
// 31 December 9999 or not a number, times that are no time of day, amounts
// that are not finite or beyond any dose. The writers refuse the whole list
// before any duplicate check, say so, and leave the file byte for byte as it
// was; good rows around such values are stored as they were given.
#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include <limits>

#include "database/record_writers.h"
#include "database/template_writers.h"
#include "platform/automation/error_state.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

using HostileRows = WritersDb;

// Dates and times a writer must refuse (the day 0.4 would land on day 0).
const double kBadDays[] = {kNaN, kInf, -kInf, 1e300, -1e300, -657435, 2958466, 0.4, -0.4};
const double kBadTimes[] = {kNaN, kInf, -kInf, 1e300, 2958466, -657435};
const double kBadAmounts[] = {kNaN, kInf, -kInf, 1e300, -1e300, 1e10};

template <typename Row>
Row dated(double vdate, double vtime) {
  Row row;
  row.vdate = vdate;
  row.vtime = vtime;
  return row;
}

TEST_F(HostileRows, DatesTimesAndAmountsOutOfRangeAreRefusedWithTheFileUnchanged) {
  exec("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/6/2004#, #08:00#, 100)");
  const QByteArray before = bytesOf(path_);
  const OleDate good = day(2004, 3, 7);
  int cases = 0;
  auto expectRefused = [&](long written, const std::string& what) {
    EXPECT_EQ(written, 0) << what;
    EXPECT_TRUE(automation::errorState().failed()) << what;
    EXPECT_EQ(bytesOf(path_), before) << what;
    ++cases;
  };
  for (const double bad : kBadDays) {
    std::vector<GlucoseRow> glucose{dated<GlucoseRow>(good, at(7, 0)), dated<GlucoseRow>(bad, at(8, 0))};
    for (auto& row : glucose) row.value = 120;
    expectRefused(db_WriteGlucose(path_, 0, glucose, nullptr, nullptr, -1, -1), "glucose day");
    std::vector<EventRow> events{{}};
    events[0].vdate = bad;
    events[0].event = 71;
    expectRefused(db_WriteEventProt(path_, 0, events, nullptr, nullptr, -1, -1), "event day");
    GlucoseRow single = dated<GlucoseRow>(bad, at(9, 0));
    single.value = 100;
    EXPECT_FALSE(db_WriteGlucoseEntry(path_, single, nullptr, true));
    expectRefused(0, "single glucose day");
  }
  for (const double bad : kBadTimes) {
    std::vector<PressureRow> pressure{dated<PressureRow>(good, bad)};
    pressure[0].BPsys = 120;
    pressure[0].BPdia = 80;
    expectRefused(db_WritePressure(path_, 0, pressure, nullptr, nullptr, -1, -1), "pressure time");
    std::vector<ActivityRow> sport{dated<ActivityRow>(good, bad)};
    sport[0].value = 30;
    expectRefused(db_WriteActivities(path_, 0, sport, nullptr, nullptr, -1, -1), "sport time");
    expectRefused(db_WriteActivitiesTemplate(path_, 0, 3, sport, nullptr), "sport template time");
  }
  for (const double bad : kBadAmounts) {
    std::vector<InsulinRow> insulin{dated<InsulinRow>(good, at(7, 0)), dated<InsulinRow>(good, at(8, 0))};
    insulin[0].bolusie = 4;
    insulin[1].bolusie = 2;
    insulin[1].basalie = bad;
    expectRefused(db_WriteInsulin(path_, 0, insulin, nullptr, nullptr, -1, -1), "insulin");
    EXPECT_FALSE(db_WriteInsulinEntry(path_, insulin[1], 0, nullptr, true));
    expectRefused(0, "single insulin");
    std::vector<IntakeRow> meals{dated<IntakeRow>(good, at(12, 0))};
    meals[0].value = bad;
    expectRefused(db_WriteIntakes(path_, 0, meals, nullptr, nullptr, -1, -1), "meal");
    meals[0].value = 3;
    meals[0].kcal = static_cast<float>(bad);
    expectRefused(db_WriteIntakes(path_, 0, meals, nullptr, nullptr, -1, -1), "meal nutrient");
    meals.emplace_back();  // the blank row a grid appends, never written
    expectRefused(db_WriteIntakesTemplate(path_, 0, 3, meals, nullptr), "meal template");
    std::vector<MedicationRow> medication{dated<MedicationRow>(good, at(8, 0))};
    medication[0].value = static_cast<float>(bad);
    expectRefused(db_WriteMedicalData(path_, 0, medication, nullptr, nullptr, -1, -1), "medication");
  }
  // Every refusal was said once.
  EXPECT_EQ(static_cast<int>(ui_.messages().size()), cases);
  EXPECT_EQ(count("glucose"), 1);
}

TEST_F(HostileRows, DatesAtTheEndsOfTheRangeAreStored) {
  std::vector<GlucoseRow> rows{dated<GlucoseRow>(-657434, at(0, 0)),
                               dated<GlucoseRow>(2958465, at(23, 59, 59)), dated<GlucoseRow>(1, 0.99999)};
  for (auto& row : rows) row.value = 100;
  EXPECT_EQ(db_WriteGlucose(path_, 0, rows, nullptr, nullptr, -1, -1), 3);
  const auto stored = this->rows("SELECT vdate, vtime FROM glucose ORDER BY vdate");
  ASSERT_EQ(stored.size(), 3u);
  EXPECT_EQ(stored[0].value("vdate").toDouble(), -657434);
  EXPECT_EQ(stored[2].value("vdate").toDouble(), 2958465);
  EXPECT_EQ(stored[2].value("vtime").toDouble(), at(23, 59, 59));
  EXPECT_TRUE(ui_.messages().isEmpty());
}

// Seeded lists of rows mixing good and hostile values: a list with a
// hostile value stores nothing and leaves the file as it was; a list
// without one stores every row.
TEST_F(HostileRows, SeededListsStoreAllOrNothing) {
  const double values[] = {kNaN,
                           kInf,
                           -kInf,
                           1e300,
                           -1e300,
                           1e10,
                           0.5,
                           -0.4,
                           2958466,
                           -657435,
                           std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::lowest(),
                           std::numeric_limits<double>::denorm_min()};
  QRandomGenerator random(20261217);
  long stored = 0;
  for (int list = 0; list < 300; ++list) {
    const QByteArray before = bytesOf(path_);
    std::vector<InsulinRow> rows(static_cast<size_t>(random.bounded(1, 6)));
    bool hostile = false;
    for (size_t i = 0; i < rows.size(); ++i) {
      InsulinRow& row = rows[i];
      row.vdate = day(2004, 3, 1) + random.bounded(30);
      row.vtime = at(static_cast<int>(i) + 1, random.bounded(60));
      row.bolusie = random.bounded(100) / 10.0;
      row.basalie = 1;
      row.comment = QStringLiteral("list %1").arg(list);
      if (random.bounded(3) == 0) {
        const double value = values[random.bounded(static_cast<int>(std::size(values)))];
        switch (random.bounded(3)) {
          case 0:
            row.vdate = value;
            hostile =
                hostile || !(value == 0 || (std::isfinite(value) && value >= -657434 && value < 2958466 &&
                                            std::trunc(value) != 0 && std::fabs(value) >= 1));
            if (value == 0) row.skip = 1;  // an undated row is passed over in any case
            break;
          case 1:
            row.vtime = value;
            hostile = hostile || !(std::isfinite(value) && value >= -657434 && value < 2958466);
            break;
          default:
            row.bolusie = value;
            hostile = hostile || !(std::isfinite(value) && std::fabs(value) <= 1e9);
            break;
        }
      }
    }
    automation::errorState().clear();
    const long written = db_WriteInsulin(path_, 0, rows, nullptr, nullptr, -1, -1);
    if (hostile) {
      EXPECT_EQ(written, 0) << list;
      EXPECT_EQ(bytesOf(path_), before) << list;
    } else {
      long expected = 0;
      for (const auto& row : rows) expected += row.skip == 0 ? 1 : 0;
      EXPECT_LE(written, expected) << list;  // an equal stored entry is not written twice
      stored += written;
    }
  }
  EXPECT_EQ(count("insulin"), stored);
  EXPECT_GT(stored, 100);
}

}  // namespace
}  // namespace zevaro::database::testing
