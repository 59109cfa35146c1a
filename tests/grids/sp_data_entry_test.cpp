// The sport grid where it differs from the other therapy grids (their shared
// save paths are in therapy_saves_test.cpp): whole minutes and the end time,
// a template row the writers would pass over, its columns, saved form and look.
#include "grids/sp_data_entry.h"

#include <QLineEdit>
#include <QMetaMethod>
#include <memory>

#include "common/language_text.h"
#include "fixtures/render_output.h"
#include "grid_fixture.h"
#include "grids/mz_data_entry.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;

// Each test starts with a grid that is set up and shown but not loaded: nothing here calls
// RefreshData, so a test can still change properties or add rows first.
class SportGrid : public GridFixture {
 protected:
  void SetUp() override {
    // The entry of 6 March lies outside the single day that prepare() sets. After a load, row 0 is
    // therefore 07:30 with 45 minutes and row 1 is 18:00 with 60, and the tests address the rows
    // by these indexes.
    db.sport("3/6/2004", "17:00", 30, "Laufen ", 0, " ")
        .sport("3/7/2004", "07:30", 45, "Rad ", 0, "zur Arbeit ")
        .sport("3/7/2004", "18:00", 60, "Schwimmen ", 0, " ");
    prepare(control);
    show(control);
  }

  // Takes the grid as a parameter because the render test sets up further grids of its own over
  // the same patient file.
  void prepare(SPDataEntry& grid) {
    grid.initProperties();
    grid.setDatabaseName(db.path());
    grid.setdatefrom(toOleDate(QDate(2004, 3, 7)));
    grid.setDateUntil(toOleDate(QDate(2004, 3, 7)));
    grid.setTimeFrom(0.0);
    grid.setTimeUntil(toOleTime(QTime(23, 59)));
    grid.setEditMode(0);
  }

  // Reads the text the grid displays, as opposed to control.rows(), which holds the values behind
  // it; the tests compare both.
  QString cell(int row, int column) const {
    return control.grid()->model()->index(row, column).data().toString();
  }

  SPDataEntry control;
};

TEST_F(SportGrid, MinutesAreWholeAndTheEndFollowsStartAndMinutes) {
  control.setShowSPUntil(true);
  control.RefreshData();
  grid::UnboundGrid* grid = control.grid();
  // Left to right: date, start, end, minutes.
  const std::vector<int> order = grid->columnOrder();
  // Stops the test here if there are fewer columns, since begin() + 4 below would otherwise run
  // past the end of the vector.
  ASSERT_GE(order.size(), 4u);
  EXPECT_EQ(
      (std::vector<int>(order.begin(), order.begin() + 4)),
      (std::vector<int>{SPDataEntry::kDate, SPDataEntry::kStart, SPDataEntry::kEnd, SPDataEntry::kMinutes}));
  // 07:30 plus the 45 minutes of the fixture row.
  EXPECT_EQ(cell(0, SPDataEntry::kEnd), "08:15");
  EXPECT_EQ(cell(0, SPDataEntry::kEmpty), "");
  struct Case {
    const char* typed;
    int stored;
    const char* end;
  };
  // A half goes to the even neighbour: 29,5 becomes 30, and 30,5 becomes 30 as well, not 31. The
  // end follows from the start 07:30, so 90 minutes give 09:00. All cases edit the same row, and
  // the last one leaves the 90 that later checks rely on.
  for (const Case& c : {Case{"29,5", 30, "08:00"}, Case{"30,5", 30, "08:00"}, Case{"90", 90, "09:00"}}) {
    type(control, 0, SPDataEntry::kMinutes, c.typed);
    EXPECT_TRUE(grid->updateRow()) << c.typed;
    EXPECT_EQ(control.rows()[0].value, c.stored) << c.typed;
    EXPECT_EQ(cell(0, SPDataEntry::kMinutes), QString::number(c.stored)) << c.typed;
    EXPECT_EQ(cell(0, SPDataEntry::kEnd), c.end) << c.typed;
  }
  // Minutes that are no number are refused; the row keeps its minutes.
  type(control, 0, SPDataEntry::kMinutes, "viel");
  EXPECT_FALSE(grid->updateRow());
  // The refused text is still pending. One Escape goes to the cell editor if it is still open and
  // another to the grid, so that row 0 is given up before row 1 is edited.
  if (QLineEdit* editor = grid->cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
  QTest::keyClick(grid, Qt::Key_Escape);
  EXPECT_EQ(control.rows()[0].value, 90);
  // The end time is not stored: a time typed there gives the minutes.
  type(control, 1, SPDataEntry::kEnd, "23:00");
  // 18:00 to 23:00 is five hours, hence 300 minutes.
  EXPECT_TRUE(grid->updateRow());
  EXPECT_EQ(control.rows()[1].value, 300);
  // Up to here the edits are checked in the grid's rows; after Action(1) the file itself is read
  // back.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("activities", {"vtime", "value", "desc"}, "vdate = #3/7/2004#"),
            (QStringList{"07:30|90|Rad ", "18:00|300|Schwimmen "}));
}

TEST_F(SportGrid, ATemplateRowAtMidnightWithoutMinutesComesBack) {
  db.row("templates", {{"type", 0}, {"isactive", -1}, {"desc", "Training"}, {"applyon", "0"}});
  // The first row has time 00:00 and 0 minutes, so both of its numbers are zero and only its
  // description sets it apart from an empty row.
  for (const auto& [time, minutes, desc] :
       {std::tuple{"00:00", 0, "Ruhe "}, std::tuple{"06:30", 30, "Laufen "}})
    db.row(
        "template_activities",
        {{"template_id", 1}, {"vtime", db.time(time)}, {"value", minutes}, {"desc", desc}, {"comment", " "}});
  const QStringList columns{"template_id", "vtime", "value", "desc", "comment"};
  // Taken before the grid loads anything, so that saving without an edit can be compared with the
  // untouched rows.
  const QStringList before = stored("template_activities", columns);
  control.settemplateid(1);
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("template_activities", columns), before);
  // No updateRow() follows the typing, so Action(1) has to take over the pending cell itself. The
  // midnight row must survive this save too.
  type(control, 1, SPDataEntry::kMinutes, "40");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("template_activities", columns),
            (QStringList{"1|00:00|0|Ruhe | ", "1|06:30|40|Laufen | "}));
}

TEST_F(SportGrid, ColumnsAndSavedForm) {
  EXPECT_FALSE(control.ShowSPUntil());
  // Loading twice must not add the columns a second time; the count below stays at 8.
  control.RefreshData();
  control.RefreshData();
  grid::UnboundGrid* grid = control.grid();
  ASSERT_EQ(grid->columnCount(), 8);
  EXPECT_FALSE(grid->isColumnVisible(SPDataEntry::kEmpty));
  EXPECT_FALSE(grid->isColumnVisible(SPDataEntry::kEnd));
  // Takes effect at once, without another RefreshData.
  control.setShowSPUntil(true);
  EXPECT_TRUE(grid->isColumnVisible(SPDataEntry::kEnd));
  control.setShowSP(false);
  EXPECT_FALSE(grid->isColumnVisible(SPDataEntry::kMinutes));

  // At this point ShowSPUntil is true and EditMode is 0, yet neither goes into the bag. A grid
  // loaded from it therefore comes up with false and 1, while the changed ShowSP is carried over.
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
  // Comes before the grids are built and loaded, because the captions checked below are those of
  // the German pack.
  common::createLanguageComponent(QStringLiteral("de"));
  ASSERT_TRUE(common::library().objLanguage);
  SPDataEntry diary;
  prepare(diary);
  diary.setShowSPUntil(true);
  show(diary);
  diary.RefreshData();
  QStringList captions;
  // Walks the display order and skips hidden columns, so the list reads as the user sees it: "bis"
  // stands between "Zeit" and "Minuten", and kEmpty is missing.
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
  // The diary has two entries on this day, so a count of one shows that the rows come from the
  // template.
  EXPECT_EQ(day.count(), 1);
  zevaro::test::saveRender(day, QStringLiteral("sport-grid-template"));
}

// Both grids made by their ProgIDs publish every member of their interface by
// name and through their dispatch ids, and nothing of the measurement grids.
TEST(MealAndSportInterfaces, EveryMemberIsReachedByNameAndId) {
  struct Case {
    const char* progId;
    std::vector<const char*> own;      // members the other one lacks
    std::vector<const char*> lacking;  // members it must not have
  };
  const std::vector<const char*> shared{
      "LanguageDLL",   "CleanUp",      "Action",      "RefreshData",  "ForeColor",   "Enabled",
      "Font",          "BackStyle",    "Refresh",     "datefrom",     "DateUntil",   "TimeFrom",
      "TimeUntil",     "Editable",     "Style",       "BackColor",    "BorderStyle", "patid",
      "ShowDate",      "ShowTime",     "ShowEvent",   "ShowComment",  "ShowDesc",    "lstComments",
      "AppTitle",      "DatabaseName", "AllowAddNew", "AllowUpdate",  "templateid",  "DataModified",
      "ConfirmDelete", "EditMode",     "DBPW",        "UserEventList"};
  for (const Case& c : {Case{"ZEVARO4OCX.MZDataEntry",
                             {"ShowMethod", "ShowBU", "LockImportedData"},
                             {"REGROOT", "ShowSP", "bgUnit", "ShowPic", "Criteria"}},
                        Case{"ZEVARO4OCX.SPDataEntry",
                             {"ShowSP", "ShowSPUntil", "REGROOT"},
                             {"LockImportedData", "ShowMethod", "ShowBU", "bgUnit", "ShowPic"}}}) {
    // The unique_ptr owns the widget; the cast below only borrows it and gives null if the object
    // is no automation::Control.
    std::unique_ptr<QWidget> made(automation::ControlFactory::instance().create(QLatin1String(c.progId)));
    auto* control = qobject_cast<automation::Control*>(made.get());
    ASSERT_NE(control, nullptr) << c.progId;
    const QMetaObject* meta = control->metaObject();
    // A member may be a Qt property or an invokable method. Signals and slots of the same name do
    // not count, which is why the method type is compared too.
    const auto published = [meta](const char* name) {
      if (meta->indexOfProperty(name) >= 0) return true;
      for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).name() == name && meta->method(i).methodType() == QMetaMethod::Method)
          return true;
      return false;
    };
    std::vector<const char*> members = shared;
    members.insert(members.end(), c.own.begin(), c.own.end());
    ASSERT_NE(control->dispatchTable(), nullptr);
    // With the loop below this rules out surplus members: 34 shared names and 3 own ones make 37
    // entries, and each name must have an id.
    EXPECT_EQ(control->dispatchTable()->size(), qsizetype(members.size())) << c.progId;
    for (const char* name : members) {
      EXPECT_TRUE(published(name)) << c.progId << " " << name;
      EXPECT_TRUE(control->dispatchTable()->id(QLatin1String(name)).has_value()) << c.progId << " " << name;
    }
    // Checked both ways, since a name could be a Qt property without having a dispatch id.
    for (const char* name : c.lacking) {
      EXPECT_FALSE(published(name)) << c.progId << " " << name;
      EXPECT_FALSE(control->dispatchTable()->id(QLatin1String(name)).has_value()) << c.progId << " " << name;
    }
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
