// The day diary read from small patient databases.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>

#include "database/connection.h"
#include "database/diary_table.h"
#include "platform/automation/error_state.h"
#include "readers_fixture.h"

namespace zevaro::database {
namespace {

using testing::at;
using testing::day;
using testing::ReaderDb;

// Opens the file on a connection of the test's own, apart from the library's shared one. The
// caller checks the pointer and closes the database when done.
std::shared_ptr<jet::Database> openFile(const ReaderDb& db) {
  auto engine = jet::DBEngine::create("DAO.DBEngine.36");
  return engine->OpenDatabase(db.path(), false, false, "MS Access;pwd=" + db.password());
}

TEST(DiaryReader, LinesOfADay) {
  ReaderDb db;
  // The meal of 07:05 is stored first on purpose: the lines must come in order of time, not of
  // entry.
  db.meal("3/7/2024", "07:05", 4).glucose("3/7/2024", "07:00", 110, 0, 2).insulin("3/7/2024", "07:00", 6, 0);
  db.glucose("3/8/2024", "07:00", 200);
  std::vector<DiaryRow> rows(3);
  EXPECT_EQ(GetBGDiary(db.path(), day(2024, 3, 7), rows, {}), 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].vTime, at(7, 0));
  EXPECT_EQ(rows[0].iGlucose, 110);
  EXPECT_FLOAT_EQ(rows[0].sBolus, 6);
  EXPECT_EQ(rows[0].iEvent, 2);
  EXPECT_EQ(rows[0].bUsed, -1);
  EXPECT_EQ(rows[1].vTime, at(7, 5));
  EXPECT_FLOAT_EQ(rows[1].sIntake, 4);

  DiaryColumns onlyMeals;
  onlyMeals.meal = true;
  EXPECT_EQ(GetBGDiary(db.path(), day(2024, 3, 7), rows, onlyMeals), 0);
  EXPECT_FLOAT_EQ(rows.at(0).sIntake, 4);

  EXPECT_EQ(GetBGDiary(db.path(), day(2024, 3, 9), rows, {}), -1);
  EXPECT_TRUE(rows.empty());
  // Filled again so that the next check shows the vector being emptied when the file can't be
  // opened.
  rows.resize(2);
  EXPECT_EQ(GetBGDiary("/nonexistent/patient.mdb", day(2024, 3, 7), rows, {}), -1);
  EXPECT_TRUE(rows.empty());
}

TEST(DiaryReader, StoredQueryDescribesTheLastDayAsked) {
  ReaderDb db;
  db.glucose("3/7/2024", "07:00", 110).glucose("3/8/2024", "09:30", 120).glucose("3/8/2024", "10:00", 130);
  std::vector<DiaryRow> rows;
  // This first read leaves the stored query on 7 March; the second has to redefine it, or the
  // count below would be 1 instead of 2.
  GetBGDiary(db.path(), day(2024, 3, 7), rows, {});
  EXPECT_EQ(GetBGDiary(db.path(), day(2024, 3, 8), rows, {}), 1);
  auto file = openFile(db);
  ASSERT_TRUE(file);
  auto times = file->OpenRecordset("SELECT * FROM union_vDate_vTime", jet::dbOpenSnapshot);
  ASSERT_TRUE(times);
  // DAO counts only the records visited so far, so RecordCount is complete only after MoveLast.
  ASSERT_TRUE(times->MoveLast());
  EXPECT_EQ(times->RecordCount(), 2);
  EXPECT_EQ(times->Fields("vDate").toDouble(), day(2024, 3, 8));
  file->Close();
}

TEST(DiaryReader, ReadOnlyFileStillGivesItsDiary) {
  ReaderDb db;
  db.glucose("3/7/2024", "07:00", 110).sport("3/7/2024", "18:00", 45).insulin("3/7/2024", "18:00", 0, 12);
  // The inline form of the times reads the same lines without writing to the file.
  ASSERT_EQ(db_init(objDBEngine(), objDatabase(), db.path(), true), 0);
  const QString dayLiteral = "#3/7/2024#";
  db_OpenRecordset(objDatabase(), objRecordset(),
                   diary_table::joinedRowsSql(dayLiteral, diary_table::inlineTimesSource(dayLiteral)), 4);
  ASSERT_EQ(automation::errorState().number(), 0) << automation::errorState().description().toStdString();
  ASSERT_TRUE(objRecordset()->MoveLast());
  // Three entries but two times: the sport and the basal dose of 18:00 share one joined row.
  EXPECT_EQ(objRecordset()->RecordCount(), 2);
  db_cleanup(objDBEngine(), objDatabase(), objRecordset());

  QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
  std::vector<DiaryRow> rows;
  const int16_t last = GetBGDiary(db.path(), day(2024, 3, 7), rows, {});
  // Write access is given back before the checks, because a failed ASSERT leaves the test at once
  // and would skip this line.
  QFile::setPermissions(db.path(), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_EQ(last, 1);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].iGlucose, 110);
  EXPECT_EQ(rows[1].iSport, 45);
  EXPECT_FLOAT_EQ(rows[1].sBasal, 12);
}

TEST(DiaryReader, MoreTimesThanTheOldLimit) {
  ReaderDb db;
  {
    auto file = openFile(db);
    ASSERT_TRUE(file);
    // One transaction around all the inserts spares the engine a commit for each of the 130 rows.
    ASSERT_TRUE(file->BeginTrans());
    // Row i lies i minutes after 06:00 with the value 60 + i. For i = 129 that is hour 129 / 60 +
    // 6 = 8, minute 9 and value 189, as checked for the last line below.
    for (int i = 0; i < 130; ++i)
      ASSERT_TRUE(file->Execute(QString("INSERT INTO glucose (vdate, vtime, value, bloodtype) VALUES "
                                        "(#3/7/2024#, #%1:%2#, %3, 0)")
                                    .arg(i / 60 + 6, 2, 10, QChar('0'))
                                    .arg(i % 60, 2, 10, QChar('0'))
                                    .arg(60 + i)));
    ASSERT_TRUE(file->CommitTrans());
    // Closed before the diary is read, so the reader meets a finished file and no second open
    // connection.
    file->Close();
  }
  std::vector<DiaryRow> rows;
  // The index of the last of 130 lines.
  EXPECT_EQ(GetBGDiary(db.path(), day(2024, 3, 7), rows, {}), 129);
  ASSERT_EQ(rows.size(), 130u);
  EXPECT_EQ(rows.front().iGlucose, 60);
  EXPECT_EQ(rows.back().iGlucose, 189);
  EXPECT_EQ(rows.back().vTime, at(8, 9));
}

}  // namespace
}  // namespace zevaro::database
