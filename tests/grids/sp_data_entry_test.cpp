// The sport grid over a fixture patient: rows loaded, typed, added, deleted and
// saved in the diary and in a day template, read back from the file; the
// minutes and the end time; what a save keeps of each entry.
#include "grids/sp_data_entry.h"

#include <QLineEdit>

#include "common/language_text.h"
#include "fixtures/render_output.h"
#include "grid_fixture.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_date.h"
#include "stored_rows.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;

const QStringList kSportColumns{"vdate",  "vtime",   "value", "desc",     "event", "comment",
                                "method", "extdata", "flag",  "importid", "pat_id"};

class SportGrid : public GridFixture {
 protected:
  void SetUp() override {
    db.sport("3/6/2004", "17:00", 30, "Laufen ", 0, " ")
        .sport("3/7/2004", "07:30", 45, "Rad ", 0, "zur Arbeit ");
    ride = db.lastId();
    db.sport("3/7/2004", "18:00", 60, "Schwimmen ", 0, " ")
        .sport("3/8/2004", "08:00", 20, "Gymnastik ", 0, " ");
    prepare(control);
    show(control);
  }

  void prepare(SPDataEntry& grid) {
    grid.initProperties();
    grid.setDatabaseName(db.path());
    grid.setdatefrom(toOleDate(QDate(2004, 3, 7)));
    grid.setDateUntil(toOleDate(QDate(2004, 3, 7)));
    grid.setTimeFrom(0.0);
    grid.setTimeUntil(toOleTime(QTime(23, 59)));
    grid.setEditMode(0);
  }

  QStringList activities() {
    return storedRows(db.path(), "SELECT * FROM activities ORDER BY vdate, vtime, ID", kSportColumns);
  }

  void addRow(const QString& date, const QString& time, const QString& minutes, const QString& desc) {
    const int row = control.count();
    if (!date.isEmpty()) type(control, row, 0, date);
    type(control, row, 1, time);
    type(control, row, 2, minutes);
    type(control, row, 4, desc);
    control.grid()->setRow(0);
  }

  void deleteRow(int row) {
    control.grid()->setAllowDelete(true);
    control.grid()->setFocus();
    control.grid()->setRow(row);
    control.grid()->selectRow(row);
    QTest::keyClick(control.grid(), Qt::Key_Delete);
    control.grid()->setAllowDelete(false);
  }

  qint64 ride = 0;
  SPDataEntry control;
};

TEST_F(SportGrid, DiaryRowsAreEditedAddedDeletedAndReadBackAsShown) {
  control.setShowSPUntil(true);
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  type(control, 0, 6, "mit Gegenwind");
  type(control, 1, 2, "75");
  addRow("07.03.2004", "20:00", "15", "Dehnen");
  ASSERT_EQ(control.count(), 3);
  deleteRow(0);
  ASSERT_EQ(control.count(), 2);
  EXPECT_TRUE(control.Action(1));
  const QStringList shown = shownRows(control);

  SPDataEntry other;
  prepare(other);
  other.setShowSPUntil(true);
  other.RefreshData();
  EXPECT_EQ(shownRows(other), shown);
  const QStringList rows = activities();
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], "06.03.2004|17:00|30|Laufen |0| |0||||");
  EXPECT_EQ(rows[1], "07.03.2004|18:00|75|Schwimmen |0| |0||0|0|");
  EXPECT_EQ(rows[2], "07.03.2004|20:00|15|Dehnen |0| |0||0|0|0");
  EXPECT_EQ(rows[3], "08.03.2004|08:00|20|Gymnastik |0| |0||||");
}

TEST_F(SportGrid, MinutesAreWholeAndTheEndFollowsStartAndMinutes) {
  control.setShowSPUntil(true);
  control.RefreshData();
  grid::UnboundGrid* grid = control.grid();
  // Left to right: date, start, end, minutes.
  const std::vector<int> order = grid->columnOrder();
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ((std::vector<int>(order.begin(), order.begin() + 4)), (std::vector<int>{0, 1, 7, 2}));
  EXPECT_EQ(grid->model()->index(0, 7).data().toString(), "08:15");
  EXPECT_EQ(grid->model()->index(0, 3).data().toString(), "");
  struct Case {
    const char* typed;
    int stored;
    const char* end;
  };
  for (const Case& c : {Case{"29,5", 30, "08:00"}, Case{"30,5", 30, "08:00"}, Case{"90", 90, "09:00"}}) {
    type(control, 0, 2, c.typed);
    EXPECT_TRUE(grid->updateRow()) << c.typed;
    EXPECT_EQ(control.rows()[0].value, c.stored) << c.typed;
    EXPECT_EQ(grid->model()->index(0, 7).data().toString(), c.end) << c.typed;
  }
  // Minutes that are no number are refused; the row keeps its minutes.
  type(control, 0, 2, "viel");
  EXPECT_FALSE(grid->updateRow());
  if (QLineEdit* editor = grid->cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_EQ(control.rows()[0].value, 90);
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(activities().contains("07.03.2004|07:30|90|Rad |0|zur Arbeit |0||0|0|"));
}

TEST_F(SportGrid, ASaveKeepsImportedColumnsAndThePatientOfAnEntry) {
  db.execute(QStringLiteral("UPDATE activities SET flag = 9, importid = 41, pat_id = 3, method = 4, "
                            "extdata = 'uhr' WHERE ID = %1")
                 .arg(ride));
  control.setpatid(1);
  control.RefreshData();
  type(control, 0, 2, "50");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(control.rows()[0].id, ride);
  EXPECT_TRUE(activities().contains("07.03.2004|07:30|50|Rad |0|zur Arbeit |4|uhr|9|41|3"))
      << activities().join("\n").toStdString();
  // A new entry gets the grid's patient and takes the id of its entry.
  addRow("07.03.2004", "21:00", "10", "Yoga");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(activities().contains("07.03.2004|21:00|10|Yoga |0| |0||0|0|1"));
  EXPECT_NE(control.rows()[2].id, 0);
  const QStringList ids = storedRows(db.path(), "SELECT ID FROM activities", {"ID"});
  EXPECT_TRUE(ids.contains(QString::number(control.rows()[2].id)));
}

TEST_F(SportGrid, SavesLeaveAloneWhatTheGridDidNotLoadAndKeepDuplicates) {
  const QStringList first = activities();
  EXPECT_TRUE(control.Action(1));  // before any load
  EXPECT_EQ(activities(), first);

  db.sport("3/7/2004", "18:00", 60, "Schwimmen ", 0, " ");  // the same minute twice
  const QStringList before = activities();
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  EXPECT_TRUE(control.Action(1));  // unchanged
  EXPECT_EQ(activities(), before);

  // Another control adds an entry, the host moves the period, one row changes.
  db.sport("3/7/2004", "12:00", 10, "Treppe ", 0, " ");
  control.setdatefrom(toOleDate(QDate(2004, 3, 8)));
  control.setDateUntil(toOleDate(QDate(2004, 3, 8)));
  type(control, 2, 6, "zweimal");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));
  const QStringList after = activities();
  EXPECT_EQ(after.size(), before.size() + 1);
  EXPECT_TRUE(after.contains("07.03.2004|12:00|10|Treppe |0| |0||||"));
  EXPECT_TRUE(after.contains("08.03.2004|08:00|20|Gymnastik |0| |0||||"));
  EXPECT_EQ(after.count("07.03.2004|18:00|60|Schwimmen |0| |0||||"), 1);
  EXPECT_EQ(after.count("07.03.2004|18:00|60|Schwimmen |0|zweimal |0||0|0|"), 1);
}

TEST_F(SportGrid, ARowTheFileRefusesLeavesTheFileAsItWasAndIsSaid) {
  control.RefreshData();
  db.refuseInserts("activities", "NEW.value = 666");
  const QStringList before = activities();
  type(control, 0, 2, "46");
  deleteRow(1);
  addRow("07.03.2004", "19:00", "666", "Marathon");
  QSignalSpy status(&control, &SPDataEntry::StatusChanged);
  EXPECT_FALSE(control.Action(1));
  EXPECT_EQ(activities(), before);
  ASSERT_GE(status.count(), 1);
  const QString reason = status.last()[0].toString();
  EXPECT_TRUE(reason.startsWith("Zeile 2 (07.03.2004") && reason.contains("Marathon"))
      << reason.toStdString();
  EXPECT_EQ(control.rows()[1].id, 0);
}

TEST_F(SportGrid, AFailedLoadIsSaidAndASaveAfterItDeletesNothing) {
  const QStringList before = activities();
  common::library().sDBPassword = QStringLiteral("wrong password");
  QSignalSpy status(&control, &SPDataEntry::StatusChanged);
  control.RefreshData();
  common::library().sDBPassword = db.password();
  EXPECT_EQ(control.count(), 0);
  ASSERT_GE(status.count(), 1);
  EXPECT_FALSE(status.last()[0].toString().isEmpty());
  control.Action(1);
  EXPECT_EQ(activities(), before);
}

TEST_F(SportGrid, ADayTemplateIsLoadedEditedAndSavedInItsTemplate) {
  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Training"}, {"applyon", "0"}});
  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Ruhetag"}, {"applyon", "1"}});
  auto templateSport = [this](int templateId, const char* time, int minutes, const char* desc) {
    db.row("template_activities", {{"template_id", templateId},
                                   {"vtime", db.time(time)},
                                   {"value", minutes},
                                   {"desc", desc},
                                   {"event", 0},
                                   {"comment", " "}});
  };
  templateSport(1, "00:00", 0, "Ruhe ");  // a row the template writer would pass over
  templateSport(1, "06:30", 30, "Laufen ");
  templateSport(1, "17:00", 45, "Rad ");
  templateSport(2, "10:00", 20, "Spaziergang ");
  const QStringList diary = activities();
  const auto templateRows = [this] {
    return storedRows(db.path(), "SELECT * FROM template_activities ORDER BY template_id, vtime, ID",
                      {"template_id", "vtime", "value", "desc", "comment"});
  };
  control.settemplateid(1);
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  EXPECT_FALSE(control.grid()->isColumnVisible(0));
  EXPECT_TRUE(control.Action(1));  // unchanged
  EXPECT_EQ(templateRows(), (QStringList{"1|00:00|0|Ruhe | ", "1|06:30|30|Laufen | ", "1|17:00|45|Rad | ",
                                         "2|10:00|20|Spaziergang | "}));
  // The host names another template after the load: the rows still go back
  // to the template they came from.
  control.settemplateid(2);
  type(control, 1, 2, "40");
  deleteRow(2);
  addRow(QString(), "19:00", "25", "Schwimmen");
  ASSERT_EQ(control.count(), 3);
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));
  const QStringList shown = shownRows(control);

  SPDataEntry other;
  prepare(other);
  other.settemplateid(1);
  other.RefreshData();
  EXPECT_EQ(shownRows(other), shown);
  EXPECT_EQ(templateRows(), (QStringList{"1|00:00|0|Ruhe | ", "1|06:30|40|Laufen | ",
                                         "1|19:00|25|Schwimmen | ", "2|10:00|20|Spaziergang | "}));
  EXPECT_EQ(activities(), diary);
}

TEST_F(SportGrid, ColumnsAndSavedForm) {
  EXPECT_FALSE(control.ShowSPUntil());
  control.RefreshData();
  control.RefreshData();
  grid::UnboundGrid* grid = control.grid();
  ASSERT_EQ(grid->columnCount(), 8);
  EXPECT_FALSE(grid->isColumnVisible(3));
  EXPECT_FALSE(grid->isColumnVisible(7));
  control.setShowSPUntil(true);
  EXPECT_TRUE(grid->isColumnVisible(7));
  control.setShowSP(false);
  EXPECT_FALSE(grid->isColumnVisible(2));

  automation::MemoryPropertyBag bag;
  control.writeProperties(bag);
  EXPECT_FALSE(bag.contains("ShowSPUntil"));
  EXPECT_FALSE(bag.contains("EditMode"));
  SPDataEntry loaded;
  loaded.readProperties(bag);
  EXPECT_FALSE(loaded.ShowSP());
  EXPECT_FALSE(loaded.ShowSPUntil());
  EXPECT_EQ(loaded.EditMode(), 1);
}

TEST_F(SportGrid, ShippedPackRenderInDiaryAndTemplate) {
  common::createLanguageComponent(QStringLiteral("de"));
  ASSERT_TRUE(common::library().objLanguage);
  SPDataEntry diary;
  prepare(diary);
  diary.setShowSPUntil(true);
  show(diary);
  diary.RefreshData();
  QStringList captions;
  for (int column : diary.grid()->columnOrder())
    if (diary.grid()->isColumnVisible(column)) captions << diary.grid()->columnSettings(column).caption;
  EXPECT_EQ(captions,
            (QStringList{"Datum", "Zeit", "bis", "Minuten", "Beschreibung", "Ereignis", "Kommentar"}));
  zevaro::test::saveRender(diary, QStringLiteral("sport-grid"));

  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Training"}, {"applyon", "0"}});
  db.row("template_activities", {{"template_id", 1},
                                 {"vtime", db.time("06:30")},
                                 {"value", 30},
                                 {"desc", "Laufen "},
                                 {"comment", " "}});
  SPDataEntry day;
  prepare(day);
  day.setShowSPUntil(true);
  day.settemplateid(1);
  show(day);
  day.RefreshData();
  EXPECT_EQ(day.count(), 1);
  zevaro::test::saveRender(day, QStringLiteral("sport-grid-template"));
}

}  // namespace
}  // namespace zevaro::grids::testing
