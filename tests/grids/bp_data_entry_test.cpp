// The blood-pressure grid: where it differs from the glucose grid.
#include "grids/bp_data_entry.h"

#include <QLineEdit>

#include "grid_fixture.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;

// The fixture stores four pressure entries of one day, opens a grid on that day and leaves the
// load to each test. Tests call RefreshData first, because rows exist only after it, then type
// into cells and compare the stored table with what the grid held. Loaded rows stand in order of
// time, not of insertion: 03:00, 12:00, 22:30, 23:00 are rows 0 to 3, and row 4 is the empty one
// for a new entry. The last test needs no file and checks only properties.
class PressureGrid : public GridFixture {
 protected:
  void SetUp() override {
    add("03:00", 120, 80, 60, "nachts ");
    add("12:00", 130, 85, 70, " ");
    add("23:00", 125, 82, 65, " ");
    // An imported measurement with the data of its import.
    add("22:30", 140, 90, 72, " ", 3, "gerät 7", 4, 12);
    control.initProperties();
    control.setDatabaseName(db.path());
    control.setdatefrom(toOleDate(QDate(2004, 3, 7)));
    control.setDateUntil(toOleDate(QDate(2004, 3, 7)));
    // Mode 0 lets typing go into the cells; under mode 1 the same typing opens the entry dialog
    // instead.
    control.setEditMode(0);
    show(control);
  }

  // A row as the writers store it.
  void add(const char* time, int sys, int dia, int pulse, const char* comment, int method = 0,
           const char* extdata = "", int flag = 0, int importid = 0) {
    // The date literal is month first, so it reads back as 07.03.2004.
    db.row("pressure", {{"vdate", db.date("3/7/2004")},
                        {"vtime", db.time(time)},
                        {"BPSys", sys},
                        {"BPDia", dia},
                        {"BPPulse", pulse},
                        {"event", 0},
                        {"comment", comment},
                        {"method", method},
                        {"extdata", extdata},
                        {"flag", flag},
                        {"importid", importid}});
  }

  // Being a member of the derived fixture, the control is destroyed before the members of
  // GridFixture.
  BPDataEntry control;
};

TEST_F(PressureGrid, AWholeDayLoadSetsTheEndOfTheDayAndSavesUnchanged) {
  QSignalSpy marks(&control, &BPDataEntry::propertyChanged);
  const QStringList before = stored("pressure");
  control.RefreshData();
  EXPECT_EQ(control.count(), 4);
  // No test step set an end time: the load itself fills it in and announces the property.
  EXPECT_EQ(automation::oleToTime(control.TimeUntilValue().toDouble()), QTime(23, 59, 59));
  EXPECT_TRUE(marks.count() >= 1 && marks.last()[0].toString() == "TimeUntil");
  control.Action(1);
  EXPECT_EQ(stored("pressure"), before);
  // The last four fields are method, extdata, flag and importid; a save that rebuilt rows from the
  // visible cells alone would lose them.
  EXPECT_TRUE(before.contains("07.03.2004|22:30|140|90|72|0| |3|gerät 7|4|12"));
}

TEST_F(PressureGrid, ANightWindowReplacesOnlyItsEntries) {
  // The start lies after the end, so the window wraps past midnight: 03:00, 22:30 and 23:00 load,
  // 12:00 does not.
  control.setTimeFrom(toOleTime(QTime(22, 0)));
  control.setTimeUntil(toOleTime(QTime(6, 0)));
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  control.grid()->setRow(0);
  type(control, 0, 2, "121");
  control.Action(1);
  const QStringList rows = stored("pressure");
  EXPECT_EQ(rows.size(), 4);
  EXPECT_TRUE(rows.contains("07.03.2004|03:00|121|80|60|0|nachts |0||0|0"));
  // The noon entry was never loaded, so the save must neither change nor delete it.
  EXPECT_TRUE(rows.contains("07.03.2004|12:00|130|85|70|0| |0||0|0"));
}

TEST_F(PressureGrid, PressuresAndPulseAreCheckedByTheirBounds) {
  control.setLockImportedData(false);
  control.RefreshData();
  struct Case {
    int column;
    QString typed;
    bool accepted;
  };
  // Both limits are inclusive: systolic takes 1 and 400 but not 0 or 401, and the pulse ends at
  // 300.
  const Case cases[] = {{2, "0", false},   {2, "401", false}, {2, "1", true},  {2, "400", true},
                        {3, "401", false}, {3, "abc", false}, {4, "0", false}, {4, "301", false},
                        {4, "300", true},  {4, "-5", false}};
  for (const Case& c : cases) {
    const qsizetype shown = ui.messages().size();
    type(control, 0, c.column, c.typed);
    QLineEdit* editor = control.grid()->cellEditor();
    EXPECT_EQ(editor == nullptr, c.accepted) << c.column << " " << c.typed.toStdString();
    if (!c.accepted) {
      ASSERT_EQ(ui.messages().size(), shown + 1);
      EXPECT_EQ(ui.messages().last().text, "Druck ungültig");
      // A refused value leaves the editor open; Escape discards it so the next case starts from a
      // closed cell.
      QTest::keyClick(editor, Qt::Key_Escape);
    }
  }
  EXPECT_EQ(ui.beeps(), 0);
}

TEST_F(PressureGrid, ANewRowWithoutPulseIsStoppedAtThePulse) {
  control.RefreshData();
  QSignalSpy modified(&control, &BPDataEntry::DataModified);
  type(control, 4, 2, "120");
  type(control, 4, 3, "80");
  // Leaving the row tries to store it. The missing pulse keeps the cursor in column 4, and the row
  // is not counted yet.
  control.grid()->setRow(0);
  EXPECT_EQ(ui.messages().last().text, "Fehlt: Puls");
  EXPECT_EQ(control.grid()->col(), 4);
  EXPECT_EQ(control.count(), 4);
  QTest::keyClicks(control.grid()->cellEditor(), "66");
  QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Return);
  ASSERT_TRUE(control.grid()->updateRow());
  ASSERT_EQ(control.count(), 5);
  EXPECT_EQ(control.rows()[4].BPpulse, 66);
  EXPECT_GE(modified.count(), 3);  // every stored cell is a change
}

TEST_F(PressureGrid, DeleteWithoutConfirmationNeedsNoAnswer) {
  control.setConfirmDelete(false);
  control.RefreshData();
  control.grid()->setRow(1);
  // The deletion reaches the file at once, without a save through Action(1).
  control.menuChoice(2);
  EXPECT_EQ(ui.messages().size(), 0);
  EXPECT_EQ(ui.beeps(), 0);
  EXPECT_EQ(stored("pressure").size(), 3);
}

TEST_F(PressureGrid, ADialogEditIsLockedForImportedRows) {
  control.setEditMode(1);
  control.RefreshData();
  // Row 2 is the 22:30 import. Its lock comes from the default settings, since this test never
  // sets LockImportedData.
  ASSERT_EQ(control.rows()[2].method, 3);
  type(control, 2, 2, "1");
  ASSERT_EQ(dialogLog->size(), 1);
  EXPECT_EQ(dialogLog->at(0), QString("Edit id=%1 addnew=0 locked=1 field=2").arg(control.rows()[2].id));
}

TEST(PressureGridInterface, NewInstanceSavedAndLoaded) {
  // Declared before the controls, so it outlives them.
  ui::ScriptedUiService ui;
  BPDataEntry control;
  control.initProperties();
  control.setUserEventList("()*");
  control.setbgUnit(1);
  automation::MemoryPropertyBag bag;
  control.writeProperties(bag);
  // Properties still at their defaults are left out of the bag, and reading a bag without them
  // must give the defaults back.
  EXPECT_FALSE(bag.contains("ConfirmDelete"));
  EXPECT_FALSE(bag.contains("DatabaseName"));
  EXPECT_FALSE(bag.contains("DBPW"));
  BPDataEntry loaded;
  loaded.readProperties(bag);
  EXPECT_TRUE(loaded.ConfirmDelete());
  EXPECT_EQ(loaded.UserEventList(), "()*");
  EXPECT_EQ(loaded.DatabaseName().toString(), "");

  automation::MemoryPropertyBag red;
  red.write("BackColor", 255, 0);
  loaded.readProperties(red);
  EXPECT_EQ(loaded.BackColor(), 255u);
  EXPECT_EQ(loaded.grid()->backColor(), 255u);
  automation::MemoryPropertyBag none;
  loaded.readProperties(none);
  // With no stored colour the property reads 0, yet the grid takes its own default rather than 0,
  // and the earlier 255 is gone.
  EXPECT_EQ(loaded.grid()->backColor(), 0x80000005u);
  EXPECT_EQ(loaded.BackColor(), 0u);
  EXPECT_EQ(*loaded.dispatchTable()->memberName(0x68030006), "ShowBPSYS");
  EXPECT_EQ(loaded.metaObject()->indexOfProperty("Criteria"), -1);
}

}  // namespace
}  // namespace zevaro::grids::testing
