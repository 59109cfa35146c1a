// The glucose grid driven as a user drives it: load a range, edit cells with
// the keyboard, be refused, save, and read the file back.
#include "grids/bg_data_entry.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "common/units.h"
#include "grid_fixture.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;

class GlucoseGrid : public GridFixture {
 protected:
  void SetUp() override {
    // Comments as the writers store them: followed by one blank.
    db.glucose("3/6/2004", "07:00", 101, 0, 1, "vorher ")
        .glucose("3/7/2004", "07:30", 120, 0, 0, "abc ")
        .glucose("3/7/2004", "12:00", 95, 0, 0, " ", 5)
        .glucose("3/7/2004", "23:00", 180, 0, 0, " ")
        .glucose("3/8/2004", "08:00", 140, 0, 2, "danach ");
    control.initProperties();
    control.setDatabaseName(db.path());
    control.setdatefrom(toOleDate(QDate(2004, 3, 7)));
    control.setDateUntil(toOleDate(QDate(2004, 3, 7)));
    control.setTimeFrom(0.0);
    control.setTimeUntil(toOleTime(QTime(23, 59)));
    control.setEditMode(0);
    show(control);
  }

  QString cell(int row, int column) const {
    return control.grid()->model()->index(row, column).data().toString();
  }

  BGDataEntry control;
};

TEST_F(GlucoseGrid, LoadsTheRangeAndReportsItsProgress) {
  QSignalSpy status(&control, &BGDataEntry::StatusChanged);
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  EXPECT_EQ(cell(0, 0), "07.03.2004");
  EXPECT_EQ(cell(0, 1), "07:30");
  EXPECT_EQ(cell(0, 2), "120");
  EXPECT_EQ(cell(0, 5), "abc");  // without the blank the writers add
  EXPECT_EQ(cell(1, 8), QString::number(control.rows()[1].id));
  EXPECT_EQ(control.grid()->model()->rowCount(), 4);  // and the row for adding
  ASSERT_EQ(status.count(), 2);
  EXPECT_EQ(status[0][0].toString(), "Lade");
  EXPECT_EQ(status[1][0].toString(), "");

  control.setbgUnit(1);
  EXPECT_EQ(cell(2, 2), "10,0");  // 180 mg/dl
}

// A reading in mmol/l reads as the chart's tool tip gives it: the nearest
// tenth, 71 mg/dl (3.94) as 3,9.
TEST_F(GlucoseGrid, MmolCellsShowTheNearestTenth) {
  db.glucose("3/7/2004", "06:00", 71).glucose("3/7/2004", "06:30", 100);
  control.setbgUnit(1);
  control.RefreshData();
  EXPECT_EQ(cell(0, 2), "3,9");
  EXPECT_EQ(cell(1, 2), "5,6");
}

TEST_F(GlucoseGrid, WithoutDatabaseNameALoadChangesNothing) {
  control.setDatabaseName(QString());
  QSignalSpy status(&control, &BGDataEntry::StatusChanged);
  control.RefreshData();
  EXPECT_EQ(control.count(), 0);
  EXPECT_EQ(status.count(), 0);
}

TEST_F(GlucoseGrid, LoadedAndSavedUnchangedGivesBackTheRowsItRead) {
  const QStringList before = stored("glucose");
  control.RefreshData();
  control.Action(1);
  EXPECT_EQ(stored("glucose"), before);
  control.RefreshData();
  control.Action(1);
  EXPECT_EQ(stored("glucose"), before);
}

TEST_F(GlucoseGrid, ACellEditedWithTheKeyboardIsSaved) {
  control.RefreshData();
  QSignalSpy modified(&control, &BGDataEntry::DataModified);
  type(control, 0, 2, "135");
  EXPECT_GE(modified.count(), 1);
  EXPECT_EQ(cell(0, 2), "135");
  QSignalSpy status(&control, &BGDataEntry::StatusChanged);
  const std::int32_t firstId = control.rows()[0].id;
  EXPECT_TRUE(control.Action(1));
  // Each stored row is reported, without the line break of the caption; the
  // rows left as they were are not written again.
  ASSERT_EQ(status.count(), 2);
  EXPECT_EQ(status[0][0].toString(), "Speichere 1");
  EXPECT_EQ(status[1][0].toString(), "");
  EXPECT_TRUE(stored("glucose").contains("07.03.2004|07:30|135|0|abc |0|0||0|0|0"));
  // The changed entry keeps its key.
  EXPECT_EQ(control.rows()[0].id, firstId);
}

TEST_F(GlucoseGrid, ValuesOutsideOneToThousandAreRefusedWithTheUnit) {
  control.RefreshData();
  struct Case {
    QString typed;
    bool accepted;
  };
  for (const Case& c :
       {Case{"0", false}, Case{"1001", false}, Case{"abc", false}, Case{"1", true}, Case{"1000", true}}) {
    const qsizetype shown = ui.messages().size();
    type(control, 0, 2, c.typed);
    QLineEdit* editor = control.grid()->cellEditor();
    if (c.accepted) {
      EXPECT_EQ(editor, nullptr) << c.typed.toStdString();
      EXPECT_EQ(ui.messages().size(), shown);
    } else {
      ASSERT_NE(editor, nullptr) << c.typed.toStdString();
      EXPECT_EQ(editor->text(), c.typed);
      ASSERT_EQ(ui.messages().size(), shown + 1);
      EXPECT_EQ(ui.messages().last().text, "Wert in mg/dl ungültig");
      QTest::keyClick(editor, Qt::Key_Escape);
    }
  }
  EXPECT_EQ(ui.beeps(), 0);
}

TEST_F(GlucoseGrid, InMmolAnUnchangedTextKeepsTheStoredValue) {
  db.glucose("3/7/2004", "09:00", 101);
  control.setbgUnit(1);
  control.RefreshData();
  EXPECT_EQ(cell(1, 2), "5,6");
  type(control, 1, 2, "5,6");
  type(control, 0, 2, "5.7");
  control.grid()->updateRow();
  EXPECT_EQ(control.rows()[1].value, 101);
  EXPECT_EQ(control.rows()[0].value, 103);  // 102.69: the nearest mg/dl
  type(control, 0, 2, "55,6");              // 1001 mg/dl
  EXPECT_EQ(ui.messages().last().text, "Wert in mmol/l ungültig");
}

// A shown value retyped as the same number (without its ",0", with a leading
// or trailing zero, the other decimal sign, blanks) keeps the stored mg/dl,
// also where the shown tenth would convert to another one (109 shows 6,0,
// which converts to 108); a changed number is converted.
TEST_F(GlucoseGrid, InMmolTheShownNumberRetypedOtherwiseKeepsTheStoredValue) {
  db.glucose("3/10/2004", "07:00", 109).glucose("3/10/2004", "08:00", 127).glucose("3/10/2004", "09:00", 71);
  control.setdatefrom(toOleDate(QDate(2004, 3, 10)));
  control.setDateUntil(toOleDate(QDate(2004, 3, 10)));
  control.setbgUnit(1);
  control.RefreshData();
  ASSERT_EQ(control.count(), 3);
  ASSERT_EQ(QStringList({cell(0, 2), cell(1, 2), cell(2, 2)}), QStringList({"6,0", "7,0", "3,9"}));
  const struct {
    int row;
    QString typed;
    int stored;
  } cases[] = {
      {0, "6", 109},     {0, "06,0", 109}, {0, "6.00", 109}, {1, "7", 127},
      {1, "007,0", 127}, {2, "3.90", 71},  {2, "3,8", 68},   {0, "6,1", 110},
  };
  for (const auto& c : cases) {
    type(control, c.row, 2, c.typed);
    ASSERT_EQ(control.grid()->cellEditor(), nullptr) << c.typed.toStdString();
    control.grid()->updateRow();
    EXPECT_EQ(control.rows()[size_t(c.row)].value, c.stored) << c.typed.toStdString();
  }
  control.grid()->setRow(0);
  ASSERT_TRUE(control.Action(1));
  EXPECT_EQ(stored("glucose", {"value"}, QStringLiteral("vdate = #3/10/2004#")),
            QStringList({"110", "127", "68"}));
}

// Every tenth of mmol/l the grid takes (0,1 to 55,5: 1 to 1000 mg/dl), typed
// with either decimal sign, is stored, read back from the file and shown
// again as typed; the tenths above are refused.
TEST_F(GlucoseGrid, EveryTypedTenthOfMmolIsShownAgainAsTyped) {
  // A day without readings: every row of the grid is one typed here.
  control.setdatefrom(toOleDate(QDate(2004, 3, 10)));
  control.setDateUntil(toOleDate(QDate(2004, 3, 10)));
  control.setbgUnit(1);
  control.RefreshData();
  ASSERT_EQ(control.count(), 0);
  const qint64 lastBefore = db.lastId();
  QStringList typedTenths;
  for (int tenths = 1; tenths <= 555; ++tenths) {
    const QString shown = QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
    QString typed = shown;
    if (tenths % 2 == 1) typed.replace(u',', u'.');
    type(control, control.count(), 2, typed);
    ASSERT_EQ(control.grid()->cellEditor(), nullptr) << typed.toStdString();
    control.grid()->updateRow();
    ASSERT_EQ(control.count(), tenths);
    typedTenths << shown;
  }
  control.grid()->setRow(0);
  ASSERT_TRUE(control.Action(1));
  const QStringList stored = this->stored("glucose", {"value"}, QStringLiteral("ID > %1").arg(lastBefore));
  ASSERT_EQ(stored.size(), typedTenths.size());
  for (qsizetype i = 0; i < stored.size(); ++i)
    EXPECT_EQ(common::mmol(stored[i].toInt()), typedTenths[i]) << stored[i].toStdString();

  control.RefreshData();
  QStringList shown;
  for (int row = 0; row < control.count(); ++row) shown << cell(row, 2);
  EXPECT_EQ(shown, typedTenths);

  for (int tenths = 556; tenths <= 699; ++tenths) {
    const QString typed = QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
    type(control, 0, 2, typed);
    QLineEdit* editor = control.grid()->cellEditor();
    ASSERT_NE(editor, nullptr) << typed.toStdString();
    EXPECT_EQ(ui.messages().last().text, "Wert in mmol/l ungültig");
    QTest::keyClick(editor, Qt::Key_Escape);
  }
}

// A glucose typed while the grid shows one unit keeps that unit. Before the
// row is left (Enter pressed on the cell, or its editor still open) the host
// writes the other unit and names patient B with its password; the save
// gives A the value as typed and leaves B, whose readings have the same
// record ids, byte for byte as it was. Every other member the host may write
// meanwhile (from the control's meta-object: a switch turned over, any other
// written as it is) leaves the typed value as typed too.
TEST_F(GlucoseGrid, ATypedGlucoseIsSavedInTheUnitItWasTypedIn) {
  zevaro::testing::PatientDb b{QStringLiteral("kennwort-b")};
  b.glucose("3/6/2004", "07:00", 45).glucose("3/7/2004", "07:30", 46);
  const auto bytesOfB = [&b] {
    QFile in(b.path());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("not readable");
  };
  const QByteArray bBefore = bytesOfB();
  const QString passwordOfA = db.password();
  const QMetaObject& meta = *control.metaObject();
  const auto write = [&](const char* member, const QVariant& value) {
    meta.property(meta.indexOfProperty(member)).write(&control, value);
  };
  const auto showA = [&](short unit) {
    control.setDBPW(passwordOfA);
    control.setDatabaseName(db.path());
    control.setbgUnit(QVariant::fromValue(unit));
    control.RefreshData();
  };

  struct Case {
    short shown;  // unit while typing: 0 mg/dl, 1 mmol/l
    const char* typed;
    const char* saved;  // mg/dl
    bool enter;
  };
  const Case cases[] = {
      {1, "10", "180", true}, {1, "2,8", "50", false}, {0, "121", "121", true}, {0, "6,7", "7", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 typed in unit %2, %3")
                     .arg(QLatin1String(c.typed))
                     .arg(c.shown)
                     .arg(c.enter ? "Enter pressed" : "editor open")
                     .toStdString());
    showA(c.shown);
    type(control, 0, 2, QLatin1String(c.typed), c.enter);
    write("bgUnit", QVariant::fromValue<short>(1 - c.shown));
    write("DBPW", b.password());
    write("DatabaseName", b.path());
    EXPECT_TRUE(control.Action(1));
    EXPECT_EQ(stored("glucose", {"value"}), (QStringList{"101", QLatin1String(c.saved), "95", "180", "140"}));
    EXPECT_TRUE(bytesOfB() == bBefore) << "patient B's file was written";
    db.execute(QStringLiteral("UPDATE glucose SET value = 120 WHERE ID = 2"));
  }

  const QStringList unused{"LanguageDLL", "REGROOT", "DBPW", "DatabaseName"};
  for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    if (!property.isWritable() || unused.contains(QLatin1String(property.name()))) continue;
    SCOPED_TRACE(property.name());
    showA(1);
    type(control, 0, 2, QStringLiteral("10"));
    const QVariant before = property.read(&control);
    QVariant value = before;
    if (value.typeId() == QMetaType::Bool) value = !value.toBool();
    if (QLatin1String(property.name()) == QLatin1String("bgUnit")) value = QVariant::fromValue<short>(0);
    property.write(&control, value);
    EXPECT_TRUE(control.grid()->updateRow());
    EXPECT_EQ(control.rows()[0].value, 180);
    property.write(&control, before);
  }
}

// A line half typed (its time and glucose); the host switches the unit, the
// caption names the new one, and the user types the glucose again: typed over
// the cell with a key or replaced whole in an editor opened on it with F2, it
// is read in the unit shown while it was typed. Changed in part (typed on in
// the editor still open from before the switch, or its last digit corrected
// there or in an editor opened with F2), it stays in the unit of the text it
// was made from. F2 and Enter alone keep the text's own unit, and so does a
// retyping the user takes back (Esc, or undone to the text typed before), and a text undone to one
// the editor showed before (after replacing it whole) has the unit it had then. A
// holds the value as meant; B, named before the save, is not written.
TEST_F(GlucoseGrid, AGlucoseTypedAnewAfterAUnitSwitchIsReadInTheUnitShown) {
  zevaro::testing::PatientDb b{QStringLiteral("kennwort-b")};
  b.glucose("3/7/2004", "07:30", 46);
  const auto bytesOfB = [&b] {
    QFile in(b.path());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("not readable");
  };
  const QByteArray bBefore = bytesOfB();
  const QString passwordOfA = db.password();
  enum class Again {
    KeyOverCell,
    F2Replaced,
    F2Enter,
    TypedOn,
    Corrected,
    F2Corrected,
    KeyThenEsc,
    F2Undone,
    ReplacedUndone,
    CorrectedUndone
  };
  struct Case {
    const char* name;
    short first;  // unit while the first text was typed: 0 mg/dl, 1 mmol/l
    const char* typed;
    Again again;
    const char* retyped;
    const char* saved;  // mg/dl
  };
  const Case cases[] = {
      {"mg/dl, 7,2 typed over it in mmol/l", 0, "120", Again::KeyOverCell, "7,2", "130"},
      {"mmol/l, 45 typed over it in mg/dl", 1, "6,7", Again::KeyOverCell, "45", "45"},
      {"mg/dl, replaced with F2 in mmol/l", 0, "120", Again::F2Replaced, "7,2", "130"},
      {"mg/dl, looked at with F2 in mmol/l", 0, "120", Again::F2Enter, "", "120"},
      {"mmol/l, looked at with F2 in mg/dl", 1, "6,7", Again::F2Enter, "", "121"},
      {"5 in an editor open in mg/dl, 5,5 typed on in mmol/l", 0, "5", Again::TypedOn, "5,5", "56"},
      {"6,7 in an editor open in mmol/l, corrected to 6,8 in mg/dl", 1, "6,7", Again::Corrected, "8", "123"},
      {"6,7 in mmol/l, corrected to 6,8 with F2 in mg/dl", 1, "6,7", Again::F2Corrected, "8", "123"},
      {"120 in mg/dl, corrected to 125 with F2 in mmol/l", 0, "120", Again::F2Corrected, "5", "125"},
      {"mg/dl, 7,2 begun over it in mmol/l, Esc", 0, "120", Again::KeyThenEsc, "7,2", "120"},
      {"mmol/l, 45 begun over it in mg/dl, Esc", 1, "6,7", Again::KeyThenEsc, "45", "121"},
      {"mg/dl, replaced with F2 in mmol/l, undone", 0, "120", Again::F2Undone, "7,2", "120"},
      {"mmol/l, replaced with F2 in mg/dl, undone", 1, "6,7", Again::F2Undone, "45", "121"},
      {"6,7 in an editor open in mmol/l, replaced whole in mg/dl, undone", 1, "6,7", Again::ReplacedUndone,
       "45", "121"},
      {"120 in an editor open in mg/dl, replaced whole in mmol/l, undone", 0, "120", Again::ReplacedUndone,
       "7,2", "120"},
      {"6,7 corrected to 6,8 with F2 in mg/dl, replaced whole, undone", 1, "6,7", Again::CorrectedUndone,
       "45", "123"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control.setDBPW(passwordOfA);
    control.setDatabaseName(db.path());
    control.setbgUnit(QVariant::fromValue(c.first));
    control.RefreshData();
    type(control, 3, 1, QStringLiteral("0800"));
    type(control, 3, 2, QLatin1String(c.typed),
         c.again != Again::TypedOn && c.again != Again::Corrected && c.again != Again::ReplacedUndone);
    control.setbgUnit(QVariant::fromValue<short>(1 - c.first));
    const QString unitShown = c.first == 0 ? QStringLiteral("mmol/l") : QStringLiteral("mg/dl");
    EXPECT_TRUE(control.grid()->model()->headerData(2, Qt::Horizontal).toString().contains(unitShown));
    grid::UnboundGrid* grid = control.grid();
    switch (c.again) {
      case Again::KeyOverCell:
        type(control, 3, 2, QLatin1String(c.retyped), false);
        break;
      case Again::KeyThenEsc:
        type(control, 3, 2, QLatin1String(c.retyped), false);
        QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
        break;
      case Again::F2Replaced:
      case Again::F2Enter:
      case Again::F2Undone:
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_NE(grid->cellEditor(), nullptr);
        EXPECT_EQ(grid->cellEditor()->text(), QLatin1String(c.typed));
        QTest::keyClicks(grid->cellEditor(), QLatin1String(c.retyped));
        if (c.again == Again::F2Undone) {
          QTest::keyClick(grid->cellEditor(), Qt::Key_Z, Qt::ControlModifier);
          EXPECT_EQ(grid->cellEditor()->text(), QLatin1String(c.typed));
        }
        break;
      case Again::TypedOn:
        QTest::keyClicks(grid->cellEditor(), QLatin1String(c.retyped));
        break;
      case Again::Corrected:
        QTest::keyClick(grid->cellEditor(), Qt::Key_Backspace);
        QTest::keyClicks(grid->cellEditor(), QLatin1String(c.retyped));
        break;
      case Again::F2Corrected:
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_NE(grid->cellEditor(), nullptr);
        QTest::keyClick(grid->cellEditor(), Qt::Key_End);
        QTest::keyClick(grid->cellEditor(), Qt::Key_Backspace);
        QTest::keyClicks(grid->cellEditor(), QLatin1String(c.retyped));
        break;
      case Again::ReplacedUndone:
        // Still open from before the switch: all of it replaced, then undone.
        QTest::keyClick(grid->cellEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(grid->cellEditor(), QLatin1String(c.retyped));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(grid->cellEditor()->text(), QLatin1String(c.typed));
        break;
      case Again::CorrectedUndone:
        // 6,8 in the unit of 6,7; replaced whole in the unit shown; undone to 6,8.
        QTest::keyClick(grid, Qt::Key_F2);
        ASSERT_NE(grid->cellEditor(), nullptr);
        QTest::keyClick(grid->cellEditor(), Qt::Key_End);
        QTest::keyClick(grid->cellEditor(), Qt::Key_Backspace);
        QTest::keyClicks(grid->cellEditor(), QStringLiteral("8"));
        QTest::keyClick(grid->cellEditor(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(grid->cellEditor(), QLatin1String(c.retyped));
        QTest::keyClick(grid->cellEditor(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(grid->cellEditor()->text(), QStringLiteral("6,8"));
        break;
    }
    if (grid->cellEditor() != nullptr) QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    control.setDBPW(b.password());
    control.setDatabaseName(b.path());
    EXPECT_TRUE(control.Action(1));
    EXPECT_EQ(stored("glucose", {"vtime", "value"}, QStringLiteral("vdate = #3/7/2004#")),
              (QStringList{"07:30|120", QStringLiteral("08:00|") + QLatin1String(c.saved), "12:00|95",
                           "23:00|180"}));
    EXPECT_TRUE(bytesOfB() == bBefore) << "patient B's file was written";
    db.execute(QStringLiteral("DELETE FROM glucose WHERE ID > 5"));
  }
}

TEST_F(GlucoseGrid, DatesOutsideThePeriodAndUnreadableTimesAreRefused) {
  control.RefreshData();
  type(control, 0, 0, "08.03.04");
  ASSERT_NE(control.grid()->cellEditor(), nullptr);
  EXPECT_EQ(ui.messages().last().text, "Datum? z. B. 10.12.2000");
  QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Escape);
  type(control, 0, 0, "07.03.04");
  EXPECT_EQ(control.grid()->cellEditor(), nullptr);

  struct Case {
    QString typed;
    QString shown;
  };
  for (const Case& c : {Case{"7", "07:00"}, Case{"0730", "07:30"}, Case{"07.30", "07:30"}}) {
    type(control, 0, 1, c.typed);
    EXPECT_EQ(control.grid()->cellText(1), c.shown) << c.typed.toStdString();
  }
  const int beeps = ui.beeps();
  type(control, 0, 1, "2460");
  ASSERT_NE(control.grid()->cellEditor(), nullptr);
  EXPECT_TRUE(ui.messages().last().text.startsWith("Zeit?"));
  EXPECT_EQ(ui.beeps(), beeps + 1);
}

TEST_F(GlucoseGrid, ImportedRowsAreLockedButTheirCommentMayChange) {
  control.RefreshData();
  ASSERT_EQ(control.rows()[1].method, 5);
  type(control, 1, 2, "99");
  EXPECT_EQ(control.grid()->cellEditor(), nullptr);
  EXPECT_EQ(ui.messages().last().text, "Gesperrt");
  EXPECT_EQ(ui.messages().last().icon, ui::MessageIcon::Information);
  EXPECT_EQ(ui.beeps(), 1);
  type(control, 1, 5, "neu");
  control.grid()->updateRow();
  EXPECT_EQ(control.rows()[1].comment, "neu");
  EXPECT_EQ(control.rows()[1].value, 95);
  // The device column is never edited in the grid.
  type(control, 0, 3, "x");
  EXPECT_EQ(control.grid()->cellEditor(), nullptr);
}

TEST_F(GlucoseGrid, ANewRowGetsTheLastDayAndIsSaved) {
  control.RefreshData();
  type(control, 3, 2, "77");
  control.grid()->setRow(0);
  ASSERT_EQ(control.count(), 4);
  EXPECT_EQ(control.rows()[3].vdate, toOleDate(QDate(2004, 3, 7)));
  EXPECT_EQ(control.rows()[3].value, 77);
  control.Action(1);
  EXPECT_EQ(stored("glucose").size(), 6);
}

TEST_F(GlucoseGrid, ARowWithoutValueIsStoppedAtTheValueCell) {
  control.RefreshData();
  type(control, 3, 5, "nur Text");
  control.grid()->setRow(0);
  EXPECT_EQ(control.count(), 3);
  EXPECT_EQ(control.grid()->row(), 3);
  EXPECT_EQ(control.grid()->col(), 2);
  EXPECT_TRUE(control.grid()->editActive());
  EXPECT_EQ(ui.messages().last().text, "Wert in mg/dl ungültig");
  EXPECT_EQ(ui.messages().last().title, "");
}

TEST_F(GlucoseGrid, ASaveReplacesOnlyTheLoadedSelection) {
  db.glucose("3/7/2004", "03:00", 60);
  control.setTimeFrom(toOleTime(QTime(22, 0)));
  control.setTimeUntil(toOleTime(QTime(6, 0)));
  control.RefreshData();
  ASSERT_EQ(control.count(), 2);  // 03:00 and 23:00
  type(control, 0, 2, "61");
  control.Action(1);
  const QStringList rows = stored("glucose");
  EXPECT_EQ(rows.size(), 6);
  // The value typed is stored; the empty comment stays as it was stored.
  EXPECT_TRUE(rows.contains("07.03.2004|03:00|61|0||0|0||0|0|0")) << rows.join(u'/').toStdString();
  EXPECT_TRUE(rows.contains("07.03.2004|12:00|95|0| |5|0||0|0|0"));

  control.setTimeFrom(0.0);
  control.setTimeUntil(toOleTime(QTime(23, 59)));
  control.setCriteria("> 150");
  control.RefreshData();
  ASSERT_EQ(control.count(), 1);
  control.Action(1);
  EXPECT_EQ(stored("glucose").size(), 6);
}

TEST_F(GlucoseGrid, AFailingSaveLeavesTheFileAsItWas) {
  control.RefreshData();
  db.refuseUpdates("glucose", "NEW.value = 666");
  const QStringList before = stored("glucose");
  // A row removed, one added and one changed: the file refuses the change.
  control.grid()->setAllowDelete(true);
  control.grid()->setRow(2);
  control.grid()->selectRow(2);
  QTest::keyClick(control.grid(), Qt::Key_Delete);
  ASSERT_EQ(control.count(), 2);
  type(control, 2, 2, "77");
  type(control, 0, 2, "666");
  EXPECT_FALSE(control.Action(1));
  EXPECT_EQ(stored("glucose"), before);
  // Once the refused value is mended, the same rows are saved.
  type(control, 0, 2, "130");
  EXPECT_TRUE(control.Action(1));
  const QStringList after = stored("glucose");
  EXPECT_EQ(after.size(), 5);
  EXPECT_TRUE(after.contains("07.03.2004|07:30|130|0|abc |0|0||0|0|0"));
  EXPECT_FALSE(after.contains("07.03.2004|23:00|180|0| |0|0||0|0|0"));
}

TEST_F(GlucoseGrid, TwoEqualRowsAreStoredOnce) {
  control.RefreshData();
  type(control, 3, 0, "07.03.04", false);
  QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Tab);
  type(control, 3, 1, "0730");
  type(control, 3, 2, "120");
  control.Action(1);
  EXPECT_EQ(stored("glucose").size(), 5);
}

TEST_F(GlucoseGrid, InDialogModeAKeyOpensTheDialogAndReloads) {
  control.setEditMode(1);
  control.RefreshData();
  QSignalSpy modified(&control, &BGDataEntry::DataModified);
  cancelDialog = true;
  type(control, 1, 5, "x");
  ASSERT_EQ(dialogLog->size(), 1);
  EXPECT_EQ(dialogLog->at(0), QString("Edit id=%1 addnew=0 locked=1 field=5").arg(control.rows()[1].id));
  EXPECT_EQ(control.grid()->col(), 5);
  EXPECT_EQ(modified.count(), 1);  // also after a cancelled dialog
  type(control, 3, 0, "1");
  EXPECT_EQ(dialogLog->at(1), "Edit id=0 addnew=1 locked=0 field=0");
}

TEST_F(GlucoseGrid, ContextMenuOffersWhatTheCurrentRowAllows) {
  control.RefreshData();
  control.setMenuPopupModal(false);
  struct Case {
    int row;
    bool edit;
    QString editCaption;
  };
  for (const Case& c : {Case{0, true, "Bearbeiten"}, Case{1, true, "Ansehen"}, Case{3, false, ""}}) {
    control.grid()->setRow(c.row);
    control.ShowContextMenu();
    EXPECT_TRUE(control.menuEntry(0)->isVisible());
    EXPECT_EQ(control.menuEntry(1)->isVisible(), c.edit) << c.row;
    EXPECT_EQ(control.menuEntry(2)->isVisible(), c.edit) << c.row;
    if (c.edit) {
      EXPECT_EQ(control.menuEntry(1)->text(), c.editCaption);
    }
    control.contextMenu()->hide();
  }
}

TEST_F(GlucoseGrid, DeleteAsksAndRemovesTheEntryAtOnce) {
  control.setConfirmDelete(true);
  control.RefreshData();
  control.grid()->setRow(0);
  ui.answer(ui::MessageAnswer::No);
  control.menuChoice(2);
  EXPECT_EQ(ui.messages().last().text, "Löschen: 07.03.2004   07:30   120 mg/dl?");
  EXPECT_EQ(stored("glucose").size(), 5);
  QSignalSpy modified(&control, &BGDataEntry::DataModified);
  ui.answer(ui::MessageAnswer::Yes);
  control.grid()->setRow(0);
  control.menuChoice(2);
  EXPECT_EQ(stored("glucose").size(), 4);
  EXPECT_EQ(control.count(), 2);
  EXPECT_EQ(modified.count(), 1);
}

TEST_F(GlucoseGrid, EventsAreChosenFromTheList) {
  control.RefreshData();
  type(control, 0, 4, "n");
  ASSERT_TRUE(control.eventDropDown()->isShown());
  const int index = control.eventList()->findData(1);
  ASSERT_GE(index, 0);
  control.eventList()->setCurrentIndex(index);
  QTest::keyClick(control.eventList(), Qt::Key_Return);
  EXPECT_FALSE(control.eventDropDown()->isShown());
  control.grid()->updateRow();
  EXPECT_EQ(control.rows()[0].event, 1);
}

TEST_F(GlucoseGrid, CellColoursFollowTheGlucoseClass) {
  for (const auto& [value, expected] :
       std::vector<std::pair<int, int>>{{49, -1}, {50, 0}, {170, 0}, {171, 1}}) {
    EXPECT_EQ(control.glucoseClass(std::int16_t(value)), expected) << value;
  }
}

TEST(GlucoseGridInterface, CreatedByProgIdAndSavedWithoutPassword) {
  ui::ScriptedUiService ui;
  std::unique_ptr<QWidget> widget(automation::ControlFactory::instance().create("ZEVARO4OCX.BGDataEntry"));
  auto* control = qobject_cast<BGDataEntry*>(widget.get());
  ASSERT_NE(control, nullptr);
  common::library().sDBPassword.clear();
  control->initProperties();
  EXPECT_EQ(control->DBPW(), "0");
  EXPECT_FALSE(control->ConfirmDelete());
  control->setCriteria("> 100");
  control->setbgHypo(60);
  control->setDBPW("secret-pw");
  automation::MemoryPropertyBag bag;
  control->writeProperties(bag);
  EXPECT_FALSE(bag.contains("DBPW"));
  EXPECT_FALSE(bag.read("ConfirmDelete", true).toBool());
  EXPECT_EQ(bag.read("bgHypo", 50).toInt(), 60);

  BGDataEntry loaded;
  loaded.readProperties(bag);
  EXPECT_EQ(loaded.bgHypo(), 60);
  EXPECT_EQ(loaded.Criteria(), "");
  EXPECT_FALSE(loaded.ConfirmDelete());
  automation::MemoryPropertyBag empty;
  loaded.readProperties(empty);
  EXPECT_TRUE(loaded.ConfirmDelete());
  EXPECT_EQ(loaded.grid()->borderStyle(), 1);
  EXPECT_EQ(loaded.BorderStyle(), 0);
  EXPECT_EQ(*control->dispatchTable()->memberName(0x68030002), "Criteria");
}

}  // namespace
}  // namespace zevaro::grids::testing
