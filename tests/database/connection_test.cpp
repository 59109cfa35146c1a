#include "database/connection.h"

#include <gtest/gtest.h>

#include "common/library_state.h"
#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"

using namespace zevaro;
using namespace zevaro::database;
using zevaro::testing::PatientDb;

namespace {

class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override { common::library().sDBPassword = QString::fromLatin1(PatientDb::kPassword); }
  void TearDown() override {
    db_cleanup(engine, database, recordset);
    common::library().sDBPassword.clear();
  }
  EngineSlot engine;
  DatabaseSlot database;
  RecordsetSlot recordset;
};

TEST_F(ConnectionTest, OpensQueriesAndCloses) {
  PatientDb db;
  db.glucose("3/7/2004", "07:30", 120).glucose("3/7/2004", "12:00", 95, 255);
  ASSERT_EQ(db_init(engine, database, db.path(), true), 0);
  db_OpenRecordset(database, recordset,
                   "SELECT  * FROM glucose WHERE (vdate BETWEEN #3/1/2004# AND #3/31/2004#) AND(vtime "
                   "BETWEEN #00:00# AND #23:59#) ORDER BY vdate, vtime",
                   2);
  ASSERT_EQ(automation::errorState().number(), 0) << automation::errorState().description().toStdString();
  ASSERT_TRUE(recordset);
  ASSERT_TRUE(recordset->MoveLast());
  EXPECT_EQ(recordset->RecordCount(), 2);
  recordset->MoveFirst();
  EXPECT_EQ(recordset->Fields("value").toInt(), 120);
  EXPECT_EQ(recordset->Fields("VALUE").toInt(), 120);
  EXPECT_DOUBLE_EQ(recordset->Fields("vtime").toDouble(), 7.5 / 24);
  recordset->MoveNext();
  EXPECT_EQ(recordset->Fields("bloodtype").toInt(), 255);
  EXPECT_TRUE(recordset->Fields("comment").isNull());
  recordset->MoveNext();
  EXPECT_TRUE(recordset->isEOF());
}

}  // namespace
