// What the measurement grids keep through a save: entries the grid did not
// load, stored entries the writers would pass over, the keys of new rows,
// typing before a dialog, refused rows and cells, and every character typed.
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <optional>

#include "database/reader_session.h"
#include "database/write_session.h"
#include "fixtures/damaged_table.h"
#include "grid_fixture.h"
#include "grids/bg_data_entry.h"
#include "grids/bp_data_entry.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;
using zevaro::testing::PatientDb;

class GlucoseSaves : public GridFixture {
 protected:
  void SetUp() override {
    db.glucose("3/6/2004", "07:00", 101, 0, 0, "vorher ")
        .glucose("3/7/2004", "07:30", 120, 0, 0, "abc ")
        .glucose("3/7/2004", "12:00", 95, 0, 0, " ")
        .glucose("3/8/2004", "08:00", 140, 0, 0, "danach ");
    control.initProperties();
    control.setDatabaseName(db.path());
    setDay(QDate(2004, 3, 7), QDate(2004, 3, 7));
    control.setTimeFrom(0.0);
    control.setTimeUntil(toOleTime(QTime(23, 59)));
    control.setEditMode(0);
    show(control);
  }

  void setDay(QDate from, QDate until) {
    control.setdatefrom(toOleDate(from));
    control.setDateUntil(toOleDate(until));
  }

  // The keys of the stored glucose entries.
  QList<int> storedIds() {
    QList<int> ids;
    database::ReaderSession session(db.path(), true);
    database::ReaderQuery query = session.open(QStringLiteral("SELECT ID FROM glucose ORDER BY ID"));
    for (query.moveFirst(); !query.atEnd(); query.moveNext())
      ids << query.field(QStringLiteral("ID")).toInt();
    return ids;
  }

  BGDataEntry control;
};

TEST_F(GlucoseSaves, EntriesTheGridDidNotLoadStay) {
  // Saved before any load: nothing to replace.
  const QStringList first = stored("glucose");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("glucose"), first);

  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  // Stored by another control after the load, in the period of the grid.
  db.glucose("3/7/2004", "10:00", 77, 0, 0, "Dialog ");
  // The host widens the period after the load.
  setDay(QDate(2004, 3, 6), QDate(2004, 3, 8));
  type(control, 0, 2, "121");
  EXPECT_TRUE(control.Action(1));
  const QStringList rows = stored("glucose");
  EXPECT_EQ(rows.size(), 5);
  EXPECT_TRUE(rows.contains("07.03.2004|10:00|77|0|Dialog |0|0||0|0|0"));
  EXPECT_TRUE(rows.contains("06.03.2004|07:00|101|0|vorher |0|0||0|0|0"));
  EXPECT_TRUE(rows.contains("08.03.2004|08:00|140|0|danach |0|0||0|0|0"));
  EXPECT_TRUE(rows.contains("07.03.2004|07:30|121|0|abc |0|0||0|0|0"));
  // Saved twice: the same file.
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("glucose"), rows);
}

TEST_F(GlucoseSaves, EntriesBeyondTheLoadLimitStay) {
  // 32,770 readings of one day, a second apart: more than a grid holds.
  db.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32770) "
                            "INSERT INTO glucose (vdate, vtime, value, comment, method) "
                            "SELECT %1, i / 86400.0, 100 + i % 50, ' ', 0 FROM n")
                 .arg(PatientDb::date("3/7/2004")));
  const int before = stored("glucose").size();
  control.RefreshData();
  ASSERT_EQ(control.count(), 32767);
  type(control, 0, 2, "222");
  EXPECT_TRUE(control.Action(1));
  const QStringList after = stored("glucose");
  EXPECT_EQ(after.size(), before);
  // The readings were stored without an event, mark, flag and import id (the
  // blood type is the column's default, 0): the changed one keeps them so.
  EXPECT_EQ(after.count("07.03.2004|00:00|222|| |0|0||||"), 1)
      << after.filter("|222|").join(u'/').toStdString();
}

TEST_F(GlucoseSaves, StoredEntriesTheWritersWouldPassOverComeBack) {
  // Two readings of one minute with one value, and a value below 1.
  db.glucose("3/7/2004", "12:00", 95, 0, 0, "zweite ").glucose("3/7/2004", "18:00", 0, 0, 0, "leer ");
  const QStringList before = stored("glucose");
  control.RefreshData();
  ASSERT_EQ(control.count(), 4);
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("glucose"), before);

  // A change of one of the two equal readings keeps the other one and itself.
  type(control, 2, 5, "geändert");
  EXPECT_TRUE(control.Action(1));
  QStringList after = stored("glucose");
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(after.count("07.03.2004|12:00|95|0| |0|0||0|0|0") +
                after.count("07.03.2004|12:00|95|0|zweite |0|0||0|0|0"),
            1);
  EXPECT_TRUE(after.contains("07.03.2004|12:00|95|0|geändert |0|0||0|0|0"));
  EXPECT_TRUE(after.contains("07.03.2004|18:00|0|0|leer |0|0||0|0|0"));
}

TEST_F(GlucoseSaves, RowsCarryTheKeysOfTheirEntriesAfterASave) {
  control.RefreshData();
  type(control, 2, 2, "88");
  control.grid()->setRow(0);
  ASSERT_EQ(control.count(), 3);
  EXPECT_EQ(control.rows()[2].id, 0);
  EXPECT_TRUE(control.Action(1));
  const std::int32_t newId = control.rows()[2].id;
  EXPECT_TRUE(storedIds().contains(newId));

  // Delete from the menu removes the entry just saved.
  control.setConfirmDelete(false);
  control.grid()->setRow(2);
  control.menuChoice(2);
  EXPECT_FALSE(storedIds().contains(newId));
  EXPECT_EQ(stored("glucose").size(), 4);
  EXPECT_EQ(control.count(), 2);

  // A row removed in the grid goes from the file with the save, the others stay.
  control.grid()->setAllowDelete(true);
  control.grid()->setRow(0);
  control.grid()->selectRow(0);
  QTest::keyClick(control.grid(), Qt::Key_Delete);
  ASSERT_EQ(control.count(), 1);
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("glucose").size(), 3);
  EXPECT_FALSE(stored("glucose").contains("07.03.2004|07:30|120|0|abc |0|0||0|0|0"));
}

// The menu's Delete removes the entry the user was asked about from the file
// its row was read from, also when the host names and loads another file
// while the question is shown: that file's entry of the same key stays.
TEST_F(GlucoseSaves, TheMenusDeleteRemovesTheEntryAskedAboutFromItsOwnFile) {
  PatientDb other;
  other.glucose("3/7/2004", "07:30", 180, 0, 0, "anderswo ").glucose("3/7/2004", "12:00", 60, 0, 0, "auch ");
  control.setConfirmDelete(true);
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  const std::int32_t asked = control.rows()[0].id;
  const QStringList otherBefore = stored(other, QStringLiteral("glucose"));
  deleteFirstRowWhileTheHostLoads(control, other);
  EXPECT_FALSE(storedIds().contains(asked));
  EXPECT_EQ(stored("glucose").size(), 3);
  EXPECT_EQ(stored(other, QStringLiteral("glucose")), otherBefore);
  EXPECT_EQ(control.count(), 2);
}

// While the question is shown the host names a file that is not there and
// loads it, or destroys the grid and goes on with another one. The entry the
// user said Yes to goes from its own file and no file is made at the name
// the host gave; a grid that went deletes nothing.
TEST_F(GlucoseSaves, TheMenusDeleteWhileTheHostNamesNoFileOrDestroysTheGrid) {
  control.setConfirmDelete(true);
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  const std::int32_t asked = control.rows()[0].id;
  const QString nowhere = db.path() + QStringLiteral(".nicht-da");
  {
    HostActsAtTheBox user([&] {
      control.setDatabaseName(nowhere);
      control.RefreshData();
    });
    user.answer(ui::MessageAnswer::Yes);
    control.grid()->setRow(0);
    control.menuChoice(2);
    EXPECT_EQ(user.messages().size(), 1);
  }
  EXPECT_FALSE(storedIds().contains(asked));
  EXPECT_EQ(stored("glucose").size(), 3);
  EXPECT_FALSE(QFile::exists(nowhere));
  EXPECT_EQ(control.count(), 0);

  auto doomed = std::make_unique<BGDataEntry>();
  prepare(*doomed, QDate(2004, 3, 7));
  doomed->setConfirmDelete(true);
  show(*doomed);
  doomed->RefreshData();
  ASSERT_EQ(doomed->count(), 1);
  const QStringList before = stored("glucose");
  bool next = false;
  HostActsAtTheBox user([&] {
    doomed.reset();
    control.setDatabaseName(db.path());
    control.RefreshData();
    next = true;
  });
  user.answer(ui::MessageAnswer::Yes);
  doomed->grid()->setRow(0);
  doomed->menuChoice(2);
  EXPECT_TRUE(next);
  EXPECT_FALSE(doomed);
  EXPECT_EQ(stored("glucose"), before);
  EXPECT_EQ(control.count(), 1);
}

TEST_F(GlucoseSaves, TypingIsSavedBeforeTheMenuOpensADialog) {
  control.RefreshData();
  type(control, 0, 5, "nach Sport");
  type(control, 2, 2, "66", false);
  control.menuChoice(0);
  ASSERT_EQ(dialogLog->size(), 1);
  EXPECT_EQ(dialogLog->at(0), "Edit id=0 addnew=1 locked=0 field=0");
  const QStringList rows = stored("glucose");
  EXPECT_TRUE(rows.contains("07.03.2004|07:30|120|0|nach Sport |0|0||0|0|0"));
  EXPECT_EQ(rows.count("07.03.2004|12:00|95|0| |0|0||0|0|0"), 1);
  EXPECT_EQ(rows.size(), 5);
  EXPECT_EQ(control.count(), 3);  // read again, with the new entry

  // Edit opens the entry that is in the file.
  const std::int32_t id = control.rows()[0].id;
  EXPECT_TRUE(storedIds().contains(id));
  control.grid()->setRow(0);
  control.menuChoice(1);
  EXPECT_EQ(dialogLog->last(), QString("Edit id=%1 addnew=0 locked=0 field=0").arg(id));
}

TEST_F(GlucoseSaves, ARefusedPendingRowStopsTheSaveAndIsReported) {
  control.RefreshData();
  const QStringList before = stored("glucose");
  type(control, 0, 2, "130");
  // A new row with a comment and no value stays pending.
  type(control, 2, 5, "nur Text", false);
  QSignalSpy status(&control, &BGDataEntry::StatusChanged);
  EXPECT_FALSE(control.Action(1));
  EXPECT_EQ(ui.messages().last().text, "Wert in mg/dl ungültig");
  ASSERT_GE(status.count(), 1);
  EXPECT_EQ(status.last()[0].toString(), "Zeile 3 nicht gespeichert");
  EXPECT_EQ(stored("glucose"), before);
}

TEST_F(GlucoseSaves, ARowTheFileRefusesIsNamedAndNothingChanges) {
  control.RefreshData();
  db.refuseInserts("glucose", "NEW.value = 666");
  const QStringList before = stored("glucose");
  type(control, 0, 2, "130");
  type(control, 2, 2, "666");
  control.grid()->setRow(0);
  QSignalSpy status(&control, &BGDataEntry::StatusChanged);
  EXPECT_FALSE(control.Action(1));
  EXPECT_EQ(stored("glucose"), before);
  ASSERT_GE(status.count(), 1);
  const QString reason = status.last()[0].toString();
  // One message, naming the row.
  EXPECT_EQ(ui.messages().last().text, reason);
  EXPECT_FALSE(messageTexts().contains("Nicht speicherbar"));
  EXPECT_TRUE(reason.startsWith("Zeile 3 (07.03.2004 ") && reason.contains("666 mg/dl"))
      << reason.toStdString();
  EXPECT_EQ(control.rows()[2].id, 0);  // no key of an entry that was not stored
}

// A write the host makes to the same file in its answer to the save's
// progress is not taken into the save, to be undone when a later row is
// refused: it fails and says so.
TEST_F(GlucoseSaves, AWriteOfTheHostDuringASaveIsNotUndoneWithIt) {
  control.RefreshData();
  db.refuseInserts("glucose", "NEW.value = 666");
  type(control, 0, 2, "130");
  type(control, 2, 2, "666");
  control.grid()->setRow(0);
  std::optional<bool> reported;
  QObject::connect(&control, &BGDataEntry::StatusChanged, &control, [&] {
    if (reported) return;
    database::DatabaseSession session(db.path(), database::DatabaseSession::Mode::Write);
    reported = session.execute(QStringLiteral("INSERT INTO glucose (vdate, vtime, value, bloodtype) "
                                              "VALUES (#3/9/2004#, #09:00#, 77, 0)")) &&
               session.finish();
  });
  EXPECT_FALSE(control.Action(1));
  ASSERT_TRUE(reported.has_value());
  EXPECT_FALSE(*reported);
  EXPECT_FALSE(stored("glucose").join(' ').contains("|77|"));
}

TEST_F(GlucoseSaves, CommentCellsTakeWhatTheColumnHolds) {
  control.RefreshData();
  const QString typed = QString(300, QLatin1Char('x'));
  type(control, 0, 5, typed, false);
  ASSERT_NE(control.grid()->cellEditor(), nullptr);
  EXPECT_EQ(control.grid()->cellEditor()->text().size(), 254);
  QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Return);
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(stored("glucose").contains("07.03.2004|07:30|120|0|" + QString(254, QLatin1Char('x')) +
                                         " |0|0||0|0|0"));
}

// A reading stored without an event (imported readings carry none) shows no
// event and keeps none when a comment is typed into its row and saved.
TEST_F(GlucoseSaves, AReadingWithoutAnEventKeepsNoneThroughASave) {
  db.execute(QStringLiteral("UPDATE glucose SET event = NULL"));
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  EXPECT_EQ(control.grid()->model()->index(0, 4).data().toString(), "");  // the event column
  type(control, 0, 5, "ohne Ereignis");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("glucose", {"value", "comment"}, "event IS NULL"),
            (QStringList{"101|vorher ", "120|ohne Ereignis ", "95| ", "140|danach "}));
}

TEST_F(GlucoseSaves, EveryPrintableFirstKeyStartsTheEditorWithItsCharacter) {
  control.RefreshData();
  for (const QString& typed : {QString("(nach Sport)"), QString("-"), QString(".5"), QString(",5"),
                               QString("äpfel"), QString("Übung")}) {
    type(control, 0, 5, typed, false);
    ASSERT_NE(control.grid()->cellEditor(), nullptr) << typed.toStdString();
    EXPECT_EQ(control.grid()->cellEditor()->text(), typed);
    QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Escape);
    QTest::keyClick(control.grid(), Qt::Key_Escape);
  }
  type(control, 0, 5, "(nach Sport)");
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(stored("glucose").contains("07.03.2004|07:30|120|0|(nach Sport) |0|0||0|0|0"));
}

TEST_F(GlucoseSaves, AGlucoseTextIsCheckedAndStoredByOneReading) {
  control.RefreshData();
  struct Case {
    QString typed;
    int stored;  // 0: refused, the file keeps 120
  };
  for (const Case& c : {Case{"120.5", 120}, Case{"121,5", 122}, Case{"1e40", 0}, Case{"99.", 99}}) {
    const qsizetype shown = ui.messages().size();
    type(control, 0, 2, c.typed);
    if (c.stored == 0) {
      ASSERT_NE(control.grid()->cellEditor(), nullptr) << c.typed.toStdString();
      EXPECT_EQ(ui.messages().size(), shown + 1);
      QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Escape);
      QTest::keyClick(control.grid(), Qt::Key_Escape);
    } else {
      EXPECT_EQ(control.grid()->cellEditor(), nullptr) << c.typed.toStdString();
    }
    EXPECT_TRUE(control.Action(1));
    const int expected = c.stored == 0 ? control.rows()[0].value : c.stored;
    EXPECT_EQ(control.rows()[0].value, expected) << c.typed.toStdString();
    EXPECT_EQ(control.grid()->cellText(2), QString::number(expected)) << c.typed.toStdString();
    EXPECT_TRUE(stored("glucose").contains(QString("07.03.2004|07:30|%1|0|abc |0|0||0|0|0").arg(expected)))
        << c.typed.toStdString();
  }
}

TEST_F(GlucoseSaves, ANewReadingIsADuplicateOnlyToTheSecond) {
  db.glucose("3/7/2004", "09:15:30", 130);  // a sensor reading with seconds
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  for (const char* value : {"130", "95"}) {
    const int row = control.count();
    type(control, row, 0, "07.03.04", false);
    QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Tab);
    type(control, row, 1, value == QLatin1String("130") ? "0915" : "1200");
    type(control, row, 2, value);
    control.grid()->setRow(0);
  }
  EXPECT_TRUE(control.Action(1));
  const QStringList rows = stored("glucose");
  // 09:15:00 is another reading than 09:15:30; 12:00 with 95 is stored already.
  EXPECT_EQ(
      rows.count("07.03.2004|09:15|130|0||0|0||0|0|0") + rows.count("07.03.2004|09:15|130|0| |0|0||0|0|0"),
      2);
  EXPECT_EQ(rows.count("07.03.2004|12:00|95|0| |0|0||0|0|0"), 1);
  EXPECT_EQ(rows.size(), 6);
}

TEST_F(GlucoseSaves, TheListsFollowTheDatabase) {
  db.row("COMMENTS", {{"desc", "Patient A"}});
  zevaro::testing::PatientDb other(QString::fromLatin1(zevaro::testing::PatientDb::kPassword));
  other.row("COMMENTS", {{"desc", "Patient B"}});
  control.RefreshData();
  EXPECT_GE(control.commentList()->findText("Patient A"), 0);
  control.setDatabaseName(other.path());
  // The lists are those of the rows shown until the other file's rows are read.
  EXPECT_GE(control.commentList()->findText("Patient A"), 0);
  control.RefreshData();
  EXPECT_LT(control.commentList()->findText("Patient A"), 0);
  EXPECT_GE(control.commentList()->findText("Patient B"), 0);
}

// Ends the line being typed in one of four ways: Down from the open cell,
// Enter on the closed cell, Tab on along the line past its last cell, or a
// click below the rows.
void leaveLine(grid::UnboundGrid* grid, int way, int column) {
  ASSERT_NE(grid->cellEditor(), nullptr);
  if (way == 0) {
    QTest::keyClick(grid->cellEditor(), Qt::Key_Down);
  } else if (way == 1) {
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Return);
  } else if (way == 2) {
    const int line = grid->row();
    QTest::keyClick(grid->cellEditor(), Qt::Key_Tab);
    for (int step = 0; step < 20 && grid->row() == line; ++step) QTest::keyClick(grid, Qt::Key_Tab);
  } else {
    const QRect cell = grid->visualRect(grid->model()->index(grid->row(), column));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.center().x(), cell.bottom() + 8));
  }
}

TEST_F(GlucoseSaves, LinesTypedOneAfterAnotherAreAllStored) {
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  const char* lines[][2] = {{"0800", "101"}, {"0900", "102"}, {"1000", "103"}, {"1100", "104"}};
  for (int line = 0; line < 4; ++line) {
    const int row = 2 + line;
    type(control, row, 0, "07.03.2004");
    type(control, row, 1, lines[line][0]);
    type(control, row, 2, lines[line][1], false);
    leaveLine(control.grid(), line, 2);
    EXPECT_TRUE(control.grid()->addNewMode());
    EXPECT_EQ(control.grid()->row(), row + 1);
  }
  EXPECT_EQ(control.count(), 6);
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join("; ").toStdString();
  EXPECT_TRUE(control.Action(1));
  const QStringList rows = stored("glucose", {"vtime", "value"}, "vdate = #3/7/2004#");
  EXPECT_EQ(rows, (QStringList{"07:30|120", "08:00|101", "09:00|102", "10:00|103", "11:00|104", "12:00|95"}));
}

// The host names another day after the rows were read: a line typed into the
// grid belongs to the day shown. Its date is taken and stored; the named
// day's date is refused as outside the rows shown.
TEST_F(GlucoseSaves, ALineTypedAfterTheHostNamedAnotherDayBelongsToTheDayShown) {
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  setDay(QDate(2004, 3, 9), QDate(2004, 3, 9));
  type(control, 2, 0, "07.03.2004");
  type(control, 2, 1, "1100");
  type(control, 2, 2, "150", false);
  leaveLine(control.grid(), 0, 2);
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join("; ").toStdString();
  EXPECT_TRUE(control.Action(1));
  const QStringList rows = stored("glucose");
  EXPECT_EQ(rows.filter(QRegularExpression("^07\\.03\\.2004\\|11:00\\|150\\|")).size(), 1)
      << rows.join("; ").toStdString();
  EXPECT_TRUE(rows.filter(QRegularExpression("^09\\.03\\.2004")).isEmpty());
  type(control, 3, 0, "09.03.2004");
  EXPECT_FALSE(messageTexts().isEmpty()) << "a date outside the day shown is taken";
}

// A host that loads one patient, names another file (and its password) and
// saves before a reload: the rows go back into the file they came from, with
// its password; the other file is not touched (its entries have the same
// keys).
TEST_F(GlucoseSaves, TheSaveGoesIntoTheFileTheRowsCameFrom) {
  PatientDb other{QStringLiteral("kennwort-b")};
  other.glucose("3/7/2004", "06:00", 200, 0, 0, "B1 ").glucose("3/7/2004", "07:30", 210, 0, 0, "B2 ");
  const QStringList otherBefore = stored(other, "glucose");
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  type(control, 0, 2, "121");
  type(control, 2, 0, "07.03.2004");
  type(control, 2, 1, "2000");
  type(control, 2, 2, "88");
  control.setDBPW(other.password());
  control.setDatabaseName(other.path());
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));  // saved twice: the same
  EXPECT_EQ(stored(other, "glucose"), otherBefore);
  EXPECT_EQ(stored("glucose", {"vtime", "value"}, "vdate = #3/7/2004#"),
            (QStringList{"07:30|121", "12:00|95", "20:00|88"}));
  // The next load reads the file named now.
  control.RefreshData();
  EXPECT_EQ(control.count(), 2);
  EXPECT_EQ(control.rows()[0].value, 200);
}

// A save with nothing typed writes nothing: before the first load, right
// after it, a second time, and after another patient's file of the same
// password (its entries have the same keys) was put in place of the file
// shown. Each file reads back as it was, row for row.
TEST_F(GlucoseSaves, AnUntouchedSaveWritesNothingWhateverTheFileHoldsNow) {
  PatientDb other;
  other.glucose("3/7/2004", "06:00", 200, 0, 0, "B1 ").glucose("3/7/2004", "07:30", 210, 0, 0, "B2 ");
  const QStringList before = stored("glucose");
  const QStringList otherBefore = stored(other, "glucose");
  EXPECT_TRUE(control.Action(1));  // before the load
  EXPECT_EQ(stored("glucose"), before);
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  EXPECT_TRUE(control.Action(1));
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("glucose"), before);

  QFile source(other.path());
  ASSERT_TRUE(source.open(QIODevice::ReadOnly));
  const QByteArray bytes = source.readAll();
  QFile target(db.path());
  ASSERT_TRUE(target.open(QIODevice::ReadWrite));  // in place, as a copy over it does
  ASSERT_EQ(target.write(bytes), bytes.size());
  ASSERT_TRUE(target.resize(bytes.size()));
  target.close();
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("glucose"), otherBefore);
  EXPECT_EQ(stored(other, "glucose"), otherBefore);
}

// The edit dialog of a row shown edits that row in the file it came from,
// with its password, also after the host named another file; a new entry
// begun in the grid goes to that file too, among the rows shown.
TEST_F(GlucoseSaves, TheDialogOfARowShownEditsTheFileTheRowCameFrom) {
  PatientDb other{QStringLiteral("kennwort-b")};
  other.glucose("3/7/2004", "06:00", 200, 0, 0, "B1 ");
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  control.setDBPW(other.password());
  control.setDatabaseName(other.path());
  control.setMenuPopupModal(false);
  control.grid()->setRow(0);
  control.ShowContextMenu();
  control.menuEntry(1)->trigger();
  ASSERT_EQ(dialogFiles->size(), 1);
  EXPECT_EQ(dialogFiles->at(0), db.path() + "|" + db.password());
  control.setEditMode(1);
  type(control, control.count(), 0, "1");
  ASSERT_EQ(dialogFiles->size(), 2);
  EXPECT_EQ(dialogFiles->at(1), db.path() + "|" + db.password());
  // The host's password stays after the dialogs.
  EXPECT_EQ(control.DBPW(), other.password());
}

// A load that cannot read the file says so; a save after it removes nothing.
TEST_F(GlucoseSaves, AFailedLoadIsSaidAndTheSaveAfterItRemovesNothing) {
  const QStringList before = stored("glucose");
  QSignalSpy status(&control, &BGDataEntry::StatusChanged);
  const QString password = common::library().sDBPassword;
  common::library().sDBPassword = QStringLiteral("falsch");
  control.RefreshData();
  common::library().sDBPassword = password;
  EXPECT_FALSE(control.lastLoadSucceeded());
  EXPECT_EQ(control.count(), 0);
  EXPECT_EQ(control.statusText(), "Nicht gelesen");
  ASSERT_FALSE(status.isEmpty());
  EXPECT_EQ(status.last()[0].toString(), "Nicht gelesen");
  type(control, 0, 0, "07.03.2004");
  type(control, 0, 1, "2100");
  type(control, 0, 2, "150");
  EXPECT_TRUE(control.Action(1));
  const QStringList after = stored("glucose");
  EXPECT_EQ(after.size(), before.size() + 1);
  for (const QString& row : before) EXPECT_TRUE(after.contains(row)) << row.toStdString();
  // Still said after the save: the grid does not show the patient's entries.
  EXPECT_EQ(control.statusText(), "Nicht gelesen");
  control.RefreshData();
  EXPECT_TRUE(control.lastLoadSucceeded());
  EXPECT_EQ(control.statusText(), "");
  EXPECT_EQ(control.count(), 3);
}

// A file that opens but whose glucose table meets a damaged page: the grid
// says it could not read the day rather than showing the readings before the
// damage as the whole day, and a save after it removes nothing.
TEST_F(GlucoseSaves, ADamagedTableIsSaidNotShownAsAShorterDay) {
  const zevaro::testing::PageRange pages = zevaro::testing::fillGlucose(db, 600, "3/7/2004", 1);
  const QString damaged = db.folder() + QStringLiteral("/damaged.pxd");
  zevaro::testing::writeDamagedCopy(db.path(), pages, damaged);
  control.setDatabaseName(damaged);
  control.RefreshData();
  EXPECT_FALSE(control.lastLoadSucceeded());
  EXPECT_EQ(control.count(), 0);
  EXPECT_EQ(control.statusText(), "Nicht gelesen");
}

class PressureSaves : public GridFixture {
 protected:
  void SetUp() override {
    db.pressure("3/7/2004", "08:00", 120, 80, 0, 0, "ohne Puls ").pressure("3/7/2004", "09:00", 130, 85, 70);
    control.initProperties();
    control.setDatabaseName(db.path());
    control.setdatefrom(toOleDate(QDate(2004, 3, 7)));
    control.setDateUntil(toOleDate(QDate(2004, 3, 7)));
    control.setEditMode(0);
    show(control);
  }

  BPDataEntry control;
};

TEST_F(PressureSaves, AnEntryWithoutPulseStaysEditableAndANegativePulseIsRefused) {
  const QStringList before = stored("pressure");
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  type(control, 0, 7, "neu");
  EXPECT_TRUE(control.grid()->updateRow());
  type(control, 1, 4, "-5");
  ASSERT_NE(control.grid()->cellEditor(), nullptr);
  EXPECT_EQ(control.grid()->cellEditor()->text(), "-5");
  QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Escape);
  QTest::keyClick(control.grid(), Qt::Key_Escape);
  EXPECT_TRUE(control.Action(1));
  const QStringList rows = stored("pressure");
  ASSERT_EQ(rows.size(), 2);
  // Only the comment typed is stored: the flag and import id stay unset.
  EXPECT_EQ(rows[0], "07.03.2004|08:00|120|80|0|0|neu |0|||");
  EXPECT_EQ(rows[1], before[1]);
}

TEST_F(PressureSaves, AReadingWithoutAnEventKeepsNoneThroughASave) {
  db.execute(QStringLiteral("UPDATE pressure SET event = NULL"));
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  EXPECT_EQ(control.grid()->model()->index(1, 6).data().toString(), "");  // the event column
  type(control, 1, 7, "ohne Ereignis");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("pressure", {"BPSys", "comment"}, "event IS NULL"),
            (QStringList{"120|ohne Puls ", "130|ohne Ereignis "}));
}

TEST_F(PressureSaves, LinesTypedOneAfterAnotherAreAllStored) {
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  for (int line = 0; line < 4; ++line) {
    const int row = 2 + line;
    type(control, row, 0, "07.03.2004");
    type(control, row, 1, QStringLiteral("1%1:00").arg(line));
    type(control, row, 2, QString::number(140 + line));
    type(control, row, 3, "90");
    type(control, row, 4, "60", false);
    leaveLine(control.grid(), line, 4);
    EXPECT_TRUE(control.grid()->addNewMode());
    EXPECT_EQ(control.grid()->row(), row + 1);
  }
  EXPECT_TRUE(messageTexts().isEmpty()) << messageTexts().join("; ").toStdString();
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("pressure", {"vtime", "BPsys"}),
            (QStringList{"08:00|120", "09:00|130", "10:00|140", "11:00|141", "12:00|142", "13:00|143"}));
}

// The menu's Delete removes the reading the user was asked about from the
// file its row was read from, also when the host names and loads another
// file while the question is shown: that file's reading of the same key stays.
TEST_F(PressureSaves, TheMenusDeleteRemovesTheEntryAskedAboutFromItsOwnFile) {
  PatientDb other;
  other.pressure("3/7/2004", "06:00", 150, 95, 80).pressure("3/7/2004", "07:00", 160, 99, 81);
  control.setConfirmDelete(true);
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);
  ASSERT_EQ(control.grid()->model()->index(0, 2).data().toString(), "120");
  const QStringList otherBefore = stored(other, "pressure");
  deleteFirstRowWhileTheHostLoads(control, other);
  EXPECT_EQ(stored("pressure", {"vtime", "BPsys"}), (QStringList{"09:00|130"}));
  EXPECT_EQ(stored(other, "pressure"), otherBefore);
  EXPECT_EQ(control.count(), 2);
}

TEST_F(PressureSaves, TheSaveGoesIntoTheFileTheRowsCameFromAndAFailedLoadIsSaid) {
  PatientDb other;
  other.pressure("3/7/2004", "06:00", 150, 95, 80).pressure("3/7/2004", "07:00", 160, 99, 81);
  const QStringList otherBefore = stored(other, "pressure");
  control.RefreshData();
  type(control, 1, 2, "135");
  control.setDatabaseName(other.path());
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored(other, "pressure"), otherBefore);
  EXPECT_EQ(stored("pressure", {"vtime", "BPsys"}), (QStringList{"08:00|120", "09:00|135"}));

  // Now with the wrong password: said, and the save after it removes nothing.
  control.setDatabaseName(db.path());
  const QString password = common::library().sDBPassword;
  common::library().sDBPassword = QStringLiteral("falsch");
  QSignalSpy status(&control, &BPDataEntry::StatusChanged);
  control.RefreshData();
  common::library().sDBPassword = password;
  EXPECT_FALSE(control.lastLoadSucceeded());
  ASSERT_FALSE(status.isEmpty());
  EXPECT_EQ(status.last()[0].toString(), "Nicht gelesen");
  EXPECT_TRUE(control.Action(1));
  EXPECT_EQ(stored("pressure", {"vtime", "BPsys"}), (QStringList{"08:00|120", "09:00|135"}));
}

}  // namespace
}  // namespace zevaro::grids::testing
