// Deleting diary entries: by id, by period and window, meals with their food items.
#include "database/delete_data.h"

#include <gtest/gtest.h>

#include "writers_fixture.h"

namespace zevaro::database::testing {
namespace {

using DeleteData = WritersDb;

TEST_F(DeleteData, ByIdAndByKind) {
  exec("INSERT INTO glucose (ID, vdate, vtime, value) VALUES (12, #3/7/2004#, #08:00#, 100)");
  exec("INSERT INTO glucose (ID, vdate, vtime, value) VALUES (13, #3/7/2004#, #09:00#, 110)");
  exec("INSERT INTO patdat_doctor (ID, vdate, vtime, typ) VALUES (3, #3/7/2004#, #09:00#, 1)");
  EXPECT_TRUE(db_DeleteData(path_, 0, 12, 0, 0, 0, 0, "", ""));
  auto left = rows("SELECT ID FROM glucose");
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].value("ID").toInt(), 13);
  EXPECT_TRUE(db_DeleteData(path_, 10, 0, day(2004, 3, 1), day(2004, 3, 31), at(0, 0), at(23, 59), "", ""));
  EXPECT_EQ(count("patdat_doctor"), 0);
  EXPECT_FALSE(db_DeleteData(path_, 255, 13, 0, 0, 0, 0, "", ""));
  EXPECT_FALSE(db_DeleteData(path_, 7, 0, day(2004, 3, 1), day(2004, 3, 31), at(0, 0), at(23, 59), "", ""));
  EXPECT_EQ(count("glucose"), 1);
}

TEST_F(DeleteData, MealsGoWithTheirFoodItems) {
  exec("INSERT INTO intakes (ID, vdate, vtime, value) VALUES (40, #3/7/2004#, #12:00#, 4)");
  exec("INSERT INTO intakes (ID, vdate, vtime, value) VALUES (41, #3/8/2004#, #12:00#, 3)");
  exec("INSERT INTO intakes (ID, vdate, vtime, value) VALUES (42, #3/9/2004#, #12:00#, 2)");
  for (int meal : {40, 40, 41, 42})
    exec(QStringLiteral("INSERT INTO detailed_intakes (lID, desc, be) VALUES (%1, 'x', 1)").arg(meal));
  exec("INSERT INTO detailed_intakes (lID, desc, be) VALUES (0, 'loose', 1)");

  EXPECT_TRUE(db_DeleteData(path_, 3, 40, 0, 0, 0, 0, "", ""));
  EXPECT_EQ(rows("SELECT * FROM detailed_intakes WHERE lID=40").size(), 0u);
  EXPECT_EQ(count("intakes"), 2);

  // A period deletion takes the food items of exactly the meals it deletes.
  EXPECT_TRUE(db_DeleteData(path_, 3, 0, day(2004, 3, 8), day(2004, 3, 8), at(0, 0), at(23, 59), "", ""));
  auto items = rows("SELECT lID FROM detailed_intakes ORDER BY lID");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].value("lID").toInt(), 0);
  EXPECT_EQ(items[1].value("lID").toInt(), 42);
  EXPECT_EQ(count("intakes"), 1);
}

TEST_F(DeleteData, WindowOverMidnightAndWeekdays) {
  // 7 March 2004 is a Sunday.
  for (const char* time : {"21:59", "22:00", "23:59", "00:00", "06:00", "06:01"}) {
    exec(
        QStringLiteral("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/7/2004#, #%1#, 100)").arg(time));
    exec(
        QStringLiteral("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/8/2004#, #%1#, 100)").arg(time));
  }
  exec("INSERT INTO glucose (vdate, vtime, value) VALUES (#3/7/2004#, #23:59:30#, 100)");
  EXPECT_TRUE(db_DeleteData(path_, 0, 0, day(2004, 3, 7), day(2004, 3, 8), at(22, 0), at(6, 0), "", "1,7"));
  auto left = rows("SELECT vdate, vtime FROM glucose ORDER BY vdate, vtime");
  // Monday keeps all six; Sunday keeps 21:59 and 06:01: the reading at
  // 23:59:30 lies in the window, which keeps its last minute whole.
  ASSERT_EQ(left.size(), 8u);
  EXPECT_EQ(rows("SELECT * FROM glucose WHERE vdate=#3/7/2004#").size(), 2u);

  EXPECT_TRUE(
      db_DeleteData(path_, 0, 0, day(2004, 3, 8), day(2004, 3, 8), at(0, 0), at(23, 59), "> 100", "0"));
  EXPECT_EQ(count("glucose"), 8);
  EXPECT_TRUE(db_DeleteData(path_, 0, 0, day(2004, 3, 8), day(2004, 3, 8), at(0, 0), at(23, 59), "", "0"));
  EXPECT_EQ(count("glucose"), 2);
}

}  // namespace
}  // namespace zevaro::database::testing
