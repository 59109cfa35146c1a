// The count a writer returns is the number of rows it stored in the file: a
// new row left out as equal to a stored entry is not counted, whether the
// grid saves it or a batch writer does.
#include <functional>

#include "database/record_writers.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

using StoredCounts = WritersDb;

// One kind of entry: the row already in the file, a new row equal to it and
// a new row that is not, saved together by the kind's grid save.
struct GridCase {
  const char* name;
  const char* table;
  const char* stored;  // the entry in the file
  std::function<long(const QString& path)> saveEqualAndNew;
};

TEST_F(StoredCounts, AGridSaveCountsOnlyTheRowsItStored) {
  const auto meal = [](int hour, double units, const char* desc) {
    IntakeRow row;
    row.vdate = day(2004, 3, 7);
    row.vtime = at(hour, 0);
    row.value = units;
    row.desc = desc;
    return row;
  };
  const auto insulin = [](int hour, double bolus, const char* comment) {
    InsulinRow row;
    row.vdate = day(2004, 3, 7);
    row.vtime = at(hour, 0);
    row.bolusie = bolus;
    row.comment = comment;
    return row;
  };
  const GridCase cases[] = {
      {"meal", "intakes",
       "INSERT INTO intakes (pat_id, vdate, vtime, value, desc, comment) "
       "VALUES (1, #3/7/2004#, #12:00#, 3, 'Mittag', ' ')",
       [&](const QString& path) {
         std::vector<IntakeRow> rows{meal(12, 3, "Mittag"), meal(18, 4, "Abend")};
         return long(db_SaveIntakeRows(path, 1, 0, rows, 2, {}, nullptr));
       }},
      {"insulin", "insulin",
       "INSERT INTO insulin (pat_id, vdate, vtime, bolusie, basalie, desc, comment, rapid) "
       "VALUES (1, #3/7/2004#, #08:00#, 6, 0, ' ', ' ', 0)",
       [&](const QString& path) {
         std::vector<InsulinRow> rows{insulin(8, 6, ""), insulin(12, 4, "")};
         return long(db_SaveInsulinRows(path, 1, 0, rows, 2, {}, nullptr));
       }},
      // A row without units but with a comment is an entry of the event
      // protocol: equal to a stored one, it is left out there.
      {"insulin as event", "EventProt",
       "INSERT INTO EventProt (pat_id, vdate, vtime, event, comment) "
       "VALUES (1, #3/7/2004#, #09:00#, 0, 'vergessen')",
       [&](const QString& path) {
         std::vector<InsulinRow> rows{insulin(9, 0, "vergessen"), insulin(10, 0, "Sport")};
         return long(db_SaveInsulinRows(path, 1, 0, rows, 2, {}, nullptr));
       }},
      {"glucose", "glucose",
       "INSERT INTO glucose (pat_id, vdate, vtime, value, event, method, bloodtype, comment) "
       "VALUES (1, #3/7/2004#, #07:00#, 120, 0, 0, 0, ' ')",
       [&](const QString& path) {
         GlucoseRow equal;
         equal.vdate = day(2004, 3, 7);
         equal.vtime = at(7, 0);
         equal.value = 120;
         GlucoseRow other = equal;
         other.vtime = at(11, 0);
         std::vector<GlucoseRow> rows{equal, other};
         return long(db_SaveGlucoseRows(path, 1, rows, 2, {}, nullptr));
       }},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
    exec(QLatin1String(c.stored));
    const long before = count(QLatin1String(c.table));
    const long written = c.saveEqualAndNew(path_);
    const long after = count(QLatin1String(c.table));
    EXPECT_EQ(after - before, 1);
    EXPECT_EQ(written, after - before);
  }
}

TEST_F(StoredCounts, TheMealBatchWriterCountsOnlyTheMealsItStored) {
  exec(
      "INSERT INTO intakes (pat_id, vdate, vtime, value, desc, comment) "
      "VALUES (1, #3/7/2004#, #12:00#, 3, 'Mittag', ' ')");
  IntakeRow equal;
  equal.vdate = day(2004, 3, 7);
  equal.vtime = at(12, 0);
  equal.value = 3;
  equal.desc = "Mittag";
  IntakeRow other = equal;
  other.vtime = at(19, 0);
  std::vector<IntakeRow> rows{equal, other, other};
  EXPECT_EQ(db_WriteIntakes(path_, 1, rows, nullptr, nullptr, -1, -1), 1);
  const auto stored = this->rows("SELECT vtime FROM intakes ORDER BY vtime");
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_DOUBLE_EQ(stored[1].value("vtime").toDouble(), at(19, 0));
}

}  // namespace
}  // namespace zevaro::database::testing
