// The quick entry as a user drives it, and every way its store can end.
#include <QDate>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <functional>
#include <utility>

#include "database/write_session.h"
#include "quick_entry_fixture.h"

namespace quick_entry_test {
namespace {

using zevaro::automation::oleFormat;
using zevaro::automation::toOleDate;

const QStringList kGlucose{"vdate", "vtime", "value", "event", "comment", "method"};
const QStringList kInsulin{"vdate", "vtime", "bolusie", "basalie", "desc", "rapid", "comment"};
const QStringList kIntakes{"vdate", "vtime", "value", "comment"};
const QStringList kPressure{"vdate", "BPsys", "BPdia", "BPpulse", "comment"};

QString today() {
  return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Everything the quick entry can write, to compare the file before and after.
QStringList everything(QuickEntryTest& test) {
  QStringList all;
  all << test.stored("glucose", kGlucose) << test.stored("insulin", kInsulin)
      << test.stored("intakes", kIntakes) << test.stored("pressure", kPressure)
      << test.stored("activities", {"vdate", "value"}) << test.stored("medicaldata", {"vdate", "value"});
  return all;
}

TEST_F(QuickEntryTest, ARowTypedByTheUserIsStoredIntoEachKindsTable) {
  show();
  type(0, QuickEntry::kGlucose, "120");
  type(0, QuickEntry::kInsulinTotal, "10");
  choose(0, QuickEntry::kInsulinName, {Qt::Key_Down, Qt::Key_Down});  // the second insulin: 30 % bolus
  type(0, QuickEntry::kBreadUnits, "3,5");
  type(0, QuickEntry::kComment, "nach Sport");
  QTest::keyClick(entry->grid(), Qt::Key_Return);
  EXPECT_GT(modified, 0);

  entry->Action(1);

  ASSERT_EQ(entry->count(), 1);
  const QString time = oleFormat(entry->rows()[0].vtime, QStringLiteral("hh:nn"));
  EXPECT_EQ(stored("glucose", kGlucose), QStringList{today() + "|" + time + "|120|0|nach Sport |0"});
  EXPECT_EQ(stored("insulin", kInsulin),
            QStringList{today() + "|" + time + "|3|7|Mischinsulin |false|nach Sport "});
  EXPECT_EQ(stored("intakes", kIntakes), QStringList{today() + "|" + time + "|3.5|nach Sport "});
  EXPECT_TRUE(stored("pressure", kPressure).isEmpty());
  EXPECT_TRUE(statuses.isEmpty() || statuses.last().isEmpty());
  EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join("; ").toStdString();
  // The row stays in the grid; storing it again writes nothing new.
  entry->Action(1);
  EXPECT_EQ(stored("glucose", kGlucose).size(), 1);
  EXPECT_EQ(stored("insulin", kInsulin).size(), 1);
  EXPECT_EQ(stored("intakes", kIntakes).size(), 1);
  EXPECT_FALSE(entry->hasUnstoredRows());
}

// A user types line after line: each way of moving off the new line (Down
// from the cell, Enter on the closed cell, Tab past the last cell, a click
// below the rows) keeps the line and opens the next one.
TEST_F(QuickEntryTest, LinesTypedOneAfterAnotherAreAllStored) {
  show();
  auto* grid = entry->grid();
  keys(QuickEntry::kGlucose, "120");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Down);
  keys(QuickEntry::kGlucose, "130");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
  QTest::keyClick(grid, Qt::Key_Return);
  keys(QuickEntry::kGlucose, "140");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
  keys(QuickEntry::kComment, "abends");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Tab);
  keys(QuickEntry::kBreadUnits, "2");
  const QRect last = grid->visualRect(grid->model()->index(grid->row(), QuickEntry::kBreadUnits));
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 8));
  EXPECT_TRUE(grid->addNewMode());
  EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join("; ").toStdString();

  entry->Action(1);
  ASSERT_EQ(entry->count(), 4);
  QStringList values;
  for (const QString& row : stored("glucose", {"value", "comment"})) values << row;
  values.sort();
  EXPECT_EQ(values, (QStringList{"120| ", "130| ", "140|abends "}));
  EXPECT_EQ(stored("intakes", {"value"}), QStringList{"2"});

  // A line the row check refuses keeps the focus with its message.
  keys(QuickEntry::kComment, "nur Text");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Down);
  EXPECT_EQ(messageTexts(), QStringList{text(629)});
  EXPECT_TRUE(grid->addNewMode());
  EXPECT_EQ(grid->row(), 4);
  EXPECT_EQ(grid->cellText(QuickEntry::kComment), "nur Text");
  EXPECT_EQ(entry->count(), 4);
}

// The event typed into a line's event cell is the one stored, not the one
// last chosen from the list on another line.
TEST_F(QuickEntryTest, TheEventNamedInTheCellIsStored) {
  show();
  type(0, QuickEntry::kGlucose, "120");
  choose(0, QuickEntry::kEvent, {Qt::Key_Down, Qt::Key_Down});
  QComboBox* events = entry->eventList();
  const QString chosen = entry->grid()->cellText(QuickEntry::kEvent);
  const int chosenCode = events->currentData().toInt();
  ASSERT_EQ(events->currentText(), chosen);
  ASSERT_TRUE(entry->grid()->updateRow());
  // Another event of the list, typed by its name.
  int other = -1;
  for (int i = 0; i < events->count() && other < 0; ++i) {
    const QString name = events->itemText(i);
    bool plain = !name.isEmpty() && name != chosen;
    for (const QChar c : name) plain = plain && c.unicode() < 0x80 && c.isPrint();
    if (plain) other = i;
  }
  ASSERT_GE(other, 0);
  const int typedCode = events->itemData(other).toInt();
  ASSERT_NE(chosenCode, typedCode);
  type(1, QuickEntry::kGlucose, "130");
  type(1, QuickEntry::kEvent, events->itemText(other));
  ASSERT_TRUE(entry->grid()->updateRow());
  entry->Action(1);
  EXPECT_EQ(stored("glucose", {"value", "event"}),
            (QStringList{QStringLiteral("120|%1").arg(chosenCode), QStringLiteral("130|%1").arg(typedCode)}));
}

TEST_F(QuickEntryTest, ARapidInsulinWithBreadUnitsIsAcceptedAndTheFlagAloneIsRefused) {
  show();
  // Only the rapid insulin chosen, without a dose: nothing to store.
  choose(0, QuickEntry::kInsulinName, {Qt::Key_Down});
  entry->Action(1);
  EXPECT_EQ(messageTexts(), QStringList{text(629)});
  EXPECT_EQ(entry->count(), 0);

  type(0, QuickEntry::kBreadUnits, "1");
  entry->Action(1);
  EXPECT_EQ(messageTexts().size(), 1);
  ASSERT_EQ(entry->count(), 1);
  EXPECT_TRUE(entry->rows()[0].rapid);
  EXPECT_EQ(stored("intakes", {"value"}), QStringList{"1"});
  EXPECT_TRUE(stored("insulin", kInsulin).isEmpty());
}

TEST_F(QuickEntryTest, AStoreTheFileRefusesKeepsEveryRowAndSaysSo) {
  db.refuseInserts("insulin", "NEW.bolusie > 50");
  const QStringList before = everything(*this);
  show();
  type(0, QuickEntry::kGlucose, "95");
  type(0, QuickEntry::kBolus, "60");
  entry->Action(1);

  // Nothing of the store is kept, not even the glucose written before the insulin.
  EXPECT_EQ(everything(*this), before);
  EXPECT_EQ(messageTexts(), QStringList{text(627)});
  ASSERT_FALSE(statuses.isEmpty());
  EXPECT_EQ(statuses.last(), text(5795));
  EXPECT_EQ(entry->statusText(), text(5795));
  ASSERT_EQ(entry->count(), 1);
  EXPECT_EQ(entry->rows()[0].glucose, 95);
  EXPECT_TRUE(entry->hasUnstoredRows());

  // Refreshing asks first; No keeps the rows.
  ui.answer(zevaro::ui::MessageAnswer::No);
  entry->RefreshData();
  EXPECT_EQ(messageTexts().last(), text(5796));
  EXPECT_EQ(entry->count(), 1);
  // Yes gives them up.
  ui.answer(zevaro::ui::MessageAnswer::Yes);
  entry->RefreshData();
  EXPECT_EQ(entry->count(), 0);
  EXPECT_EQ(everything(*this), before);
}

// The host writes to the same file while the warning of a refused store is
// shown: its write is its own, kept as it was told.
TEST_F(QuickEntryTest, AWriteOfTheHostWhileTheRefusalIsShownIsKept) {
  struct HostWritesWhenAsked : zevaro::ui::ScriptedUiService {
    std::function<void()> write;
    zevaro::ui::MessageAnswer showMessage(const zevaro::ui::MessageBox& box) override {
      if (write) std::exchange(write, nullptr)();
      return ScriptedUiService::showMessage(box);
    }
  } host;
  bool reported = false;
  host.write = [&] {
    zevaro::database::DatabaseSession session(db.path(), zevaro::database::DatabaseSession::Mode::Write);
    reported = session.execute(QStringLiteral("INSERT INTO glucose (vdate, vtime, value, bloodtype) "
                                              "VALUES (#3/9/2004#, #09:00#, 77, 0)")) &&
               session.finish();
  };
  db.refuseInserts("insulin", "NEW.bolusie > 50");
  show();
  type(0, QuickEntry::kGlucose, "95");
  type(0, QuickEntry::kBolus, "60");
  entry->Action(1);
  ASSERT_EQ(host.messages().size(), 1);
  EXPECT_TRUE(reported);
  EXPECT_EQ(stored("glucose", {"value"}), QStringList{"77"});
}

TEST_F(QuickEntryTest, AStoreWithoutADatabaseSaysSoAndKeepsTheRows) {
  for (const QVariant& name : {QVariant(db.folder() + "/missing.mdb"), QVariant(QString())}) {
    SCOPED_TRACE(name.toString().toStdString());
    auto control = create();
    control->setDatabaseName(name);
    QSignalSpy status(control.get(), &QuickEntry::StatusChanged);
    const QVariant mark = control->AppendRow();
    ASSERT_TRUE(control->SetCellValue(mark, QuickEntry::kGlucose, "110"));
    control->Action(1);
    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).toString(), text(5795));
    EXPECT_EQ(control->count(), 1);
    EXPECT_TRUE(control->hasUnstoredRows());
  }
}

// The bytes of a file, to see that nothing wrote to it.
QByteArray bytes(const PatientDb& file) {
  QFile in(file.path());
  return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("not readable");
}

// A user types lines for patient A; the host switches to patient B (whose
// entries have the ids A's will get, and whose file has another password)
// and resets the control, the user keeps the lines; they are stored into A's
// file, opened with A's password. A line corrected after the store
// and stored again replaces the entry it stored, under its id; storing once
// more writes nothing. Once the lines are stored, the next reset starts
// lines for B.
TEST_F(QuickEntryTest, KeptLinesGoToTheirPatientAndACorrectionReplacesItsEntry) {
  PatientDb other{QStringLiteral("kennwort-b")};
  other.glucose("3/7/2004", "06:00", 45).meal("3/7/2004", "06:00", 1);
  const QByteArray otherBefore = bytes(other);
  show();
  auto* grid = entry->grid();
  keys(QuickEntry::kGlucose, "210");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Down);
  keys(QuickEntry::kGlucose, "95");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Tab);
  keys(QuickEntry::kBreadUnits, "3");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
  QTest::keyClick(grid, Qt::Key_Return);
  ASSERT_TRUE(ui.messages().isEmpty()) << messageTexts().join("; ").toStdString();

  // The host names B and resets; the user keeps the lines.
  entry->setDBPW(other.password());
  entry->setDatabaseName(other.path());
  ui.answer(zevaro::ui::MessageAnswer::No);
  entry->RefreshData();
  EXPECT_EQ(messageTexts(), QStringList{text(5796)});
  ASSERT_EQ(entry->count(), 2);

  entry->Action(1);
  EXPECT_TRUE(entry->statusText().isEmpty());
  const QStringList first = stored("glucose", {"ID", "value"});
  ASSERT_EQ(first.size(), 2);
  EXPECT_TRUE(first[0].endsWith("|210")) << first.join("; ").toStdString();
  EXPECT_TRUE(first[1].endsWith("|95")) << first.join("; ").toStdString();
  EXPECT_EQ(stored("intakes", {"value"}), QStringList{"3"});
  EXPECT_TRUE(bytes(other) == otherBefore) << "patient B's file was written";

  // 210 was a slip: the user corrects it and stores again.
  type(0, QuickEntry::kGlucose, "120");
  ASSERT_TRUE(grid->updateRow());
  EXPECT_TRUE(entry->hasUnstoredRows());
  entry->Action(1);
  QStringList corrected = first;
  corrected.replaceInStrings("|210", "|120");
  EXPECT_EQ(stored("glucose", {"ID", "value"}), corrected);
  entry->Action(1);
  EXPECT_EQ(stored("glucose", {"ID", "value"}), corrected);
  EXPECT_EQ(stored("intakes", {"value"}), QStringList{"3"});
  EXPECT_TRUE(bytes(other) == otherBefore) << "patient B's file was written";

  // Stored: the next reset asks nothing, and the lines typed then are B's.
  entry->RefreshData();
  EXPECT_EQ(ui.messages().size(), 1);
  EXPECT_EQ(entry->count(), 0);
  type(0, QuickEntry::kGlucose, "77");
  ASSERT_TRUE(grid->updateRow());
  entry->Action(1);
  QStringList inOther;
  zevaro::database::ReaderSession session(other.path(), true);
  auto query = session.open(QStringLiteral("SELECT value FROM glucose ORDER BY value"));
  for (query.moveFirst(); query.isOpen() && !query.atEnd(); query.moveNext())
    inOther << query.field("value").toString();
  EXPECT_EQ(inOther, (QStringList{"45", "77"}));
  EXPECT_EQ(stored("glucose", {"ID", "value"}), corrected);
}

// Lines kept over a patient switch whose patient's file is gone stay in the
// grid, the status says they were not stored, and B is not written.
TEST_F(QuickEntryTest, KeptLinesWhosePatientCannotBeWrittenStayAndTheFailureIsSaid) {
  PatientDb other;
  other.glucose("3/7/2004", "06:00", 45);
  const QByteArray otherBefore = bytes(other);
  show();
  type(0, QuickEntry::kGlucose, "140");
  ASSERT_TRUE(entry->grid()->updateRow());
  entry->setDatabaseName(other.path());
  ui.answer(zevaro::ui::MessageAnswer::No);
  entry->RefreshData();
  ASSERT_TRUE(QFile::remove(db.path()));

  entry->Action(1);
  EXPECT_EQ(entry->statusText(), text(5795));
  ASSERT_EQ(entry->count(), 1);
  EXPECT_EQ(entry->rows()[0].glucose, 140);
  EXPECT_TRUE(entry->hasUnstoredRows());
  EXPECT_TRUE(bytes(other) == otherBefore) << "patient B's file was written";
}

// Every kind of a stored line that the user corrects is rewritten under the
// id of its entry; a meal keeps its one nutrient row, which takes the
// corrected bread units.
TEST_F(QuickEntryTest, ACorrectedLineReplacesTheEntryOfEveryKind) {
  struct Kind {
    int column;
    const char* typed;
    const char* corrected;
    const char* table;
    const char* field;
  };
  const Kind kinds[] = {
      {QuickEntry::kGlucose, "210", "120", "glucose", "value"},
      {QuickEntry::kBolus, "4", "6", "insulin", "bolusie"},
      {QuickEntry::kBreadUnits, "3", "2", "intakes", "value"},
      {QuickEntry::kSport, "30", "45", "activities", "value"},
      {QuickEntry::kSystolic, "130", "125", "pressure", "BPsys"},
      {QuickEntry::kMedication, "1", "2", "medicaldata", "value"},
  };
  const QVariant mark = entry->AppendRow();
  ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kDate, "07.03.2004"));
  ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kTime, "12:15"));
  for (const Kind& kind : kinds) ASSERT_TRUE(entry->SetCellValue(mark, kind.column, kind.typed));
  entry->Action(1);
  QStringList ids;
  for (const Kind& kind : kinds) {
    const QStringList rows = stored(kind.table, {"ID", kind.field});
    ASSERT_EQ(rows, QStringList{rows.value(0).section('|', 0, 0) + "|" + kind.typed}) << kind.table;
    ids << rows[0].section('|', 0, 0);
  }
  for (const Kind& kind : kinds) ASSERT_TRUE(entry->SetCellValue(mark, kind.column, kind.corrected));
  entry->Action(1);
  for (std::size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i].table);
    EXPECT_EQ(stored(kinds[i].table, {"ID", "vtime", kinds[i].field}),
              QStringList{ids[int(i)] + "|12:15|" + kinds[i].corrected});
  }
  zevaro::database::ReaderSession session(db.path(), true);
  auto query = session.open(QStringLiteral("SELECT COUNT(*) AS n FROM detailed_intakes"));
  ASSERT_TRUE(query.isOpen() && query.moveFirst());
  EXPECT_EQ(query.field("n").toInt(), 1);
  // The nutrient row made from the meal's value follows the corrected value.
  auto item = session.open(QStringLiteral("SELECT be FROM detailed_intakes"));
  ASSERT_TRUE(item.isOpen() && item.moveFirst());
  EXPECT_EQ(item.field("be").toString(), "2");
}

// A value the user clears in a stored line is cleared from the diary too:
// its entry goes (a meal with its nutrient row), the line's other entries
// stay, and a value typed again is stored anew.
TEST_F(QuickEntryTest, AValueClearedInAStoredLineRemovesItsEntry) {
  struct Kind {
    int column;
    const char* typed;
    const char* table;
    const char* field;
  };
  const Kind kinds[] = {
      {QuickEntry::kGlucose, "210", "glucose", "value"},
      {QuickEntry::kBolus, "4", "insulin", "bolusie"},
      {QuickEntry::kBreadUnits, "3", "intakes", "value"},
      {QuickEntry::kSport, "30", "activities", "value"},
      {QuickEntry::kSystolic, "130", "pressure", "BPsys"},
      {QuickEntry::kMedication, "1", "medicaldata", "value"},
  };
  const auto mealItems = [this] {
    zevaro::database::ReaderSession session(db.path(), true);
    auto query = session.open(QStringLiteral("SELECT COUNT(*) AS n FROM detailed_intakes"));
    return query.isOpen() && query.moveFirst() ? query.field("n").toInt() : -1;
  };
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.table);
    // The line's other entry: a sport entry beside the glucose, else a glucose.
    const bool glucose = kind.column == QuickEntry::kGlucose;
    const Kind& other = glucose ? kinds[3] : kinds[0];
    const QVariant mark = entry->AppendRow();
    ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kDate, "07.03.2004"));
    ASSERT_TRUE(entry->SetCellValue(mark, QuickEntry::kTime, "12:15"));
    ASSERT_TRUE(entry->SetCellValue(mark, kind.column, kind.typed));
    ASSERT_TRUE(entry->SetCellValue(mark, other.column, other.typed));
    entry->Action(1);
    const QStringList otherStored = stored(other.table, {"ID", other.field});
    ASSERT_EQ(stored(kind.table, {kind.field}), QStringList{kind.typed});

    ASSERT_TRUE(entry->SetCellValue(mark, kind.column, ""));
    entry->Action(1);
    EXPECT_TRUE(entry->statusText().isEmpty()) << entry->statusText().toStdString();
    EXPECT_TRUE(stored(kind.table, {kind.field}).isEmpty());
    EXPECT_EQ(stored(other.table, {"ID", other.field}), otherStored);
    EXPECT_EQ(mealItems(), 0);
    entry->Action(1);
    EXPECT_TRUE(stored(kind.table, {kind.field}).isEmpty());

    ASSERT_TRUE(entry->SetCellValue(mark, kind.column, kind.typed));
    entry->Action(1);
    EXPECT_EQ(stored(kind.table, {kind.field}), QStringList{kind.typed});
    EXPECT_EQ(mealItems(), kind.column == QuickEntry::kBreadUnits ? 1 : 0);

    // The next case starts from files without the line's entries.
    ASSERT_TRUE(entry->DeleteRow(mark));
    for (const char* table : {kind.table, other.table})
      db.execute(QStringLiteral("DELETE FROM %1").arg(table));
    db.execute(QStringLiteral("DELETE FROM detailed_intakes"));
  }
}

TEST_F(QuickEntryTest, SavePathsReadBackAsTyped) {
  struct Case {
    const char* name;
    std::function<void(QuickEntry&)> rows;
    int actions;
    QStringList glucose;
  };
  const QString day = QStringLiteral("07.03.2004");
  auto row = [](QuickEntry& control, const QString& date, const QString& time, const QString& glucose) {
    const QVariant mark = control.AppendRow();
    control.SetCellValue(mark, QuickEntry::kDate, date);
    control.SetCellValue(mark, QuickEntry::kTime, time);
    control.SetCellValue(mark, QuickEntry::kGlucose, glucose);
  };
  const std::vector<Case> cases{
      {"no rows", [](QuickEntry&) {}, 1, {}},
      {"saved twice", [&](QuickEntry& c) { row(c, day, "07:30", "120"); }, 2, {day + "|07:30|120"}},
      {"two rows of one minute",
       [&](QuickEntry& c) {
         row(c, day, "07:30", "120");
         row(c, day, "07:30", "120");
         row(c, day, "07:30", "121");
       },
       1,
       {day + "|07:30|120", day + "|07:30|121"}},
      {"a row without a value", [&](QuickEntry& c) { row(c, day, "08:00", ""); }, 1, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PatientDb file;
    zevaro::common::library().sDBPassword = file.password();
    auto control = create();
    control->setDatabaseName(file.path());
    test.rows(*control);  // rows typed before any RefreshData
    const auto rowsBefore = control->rows();
    for (int i = 0; i < test.actions; ++i) control->Action(1);
    QStringList read;
    zevaro::database::ReaderSession session(file.path(), true);
    auto query = session.open(QStringLiteral("SELECT * FROM glucose ORDER BY vtime, value"));
    for (query.moveFirst(); query.isOpen() && !query.atEnd(); query.moveNext())
      read << oleFormat(query.field("vdate"), "dd.mm.yyyy") + "|" + oleFormat(query.field("vtime"), "hh:nn") +
                  "|" + query.field("value").toString();
    EXPECT_EQ(read, test.glucose);
    EXPECT_EQ(control->rows(), rowsBefore);
    EXPECT_TRUE(control->statusText().isEmpty());
  }
}

TEST_F(QuickEntryTest, OneRowGivesAnEntryOfEveryKindItHolds) {
  const QVariant mark = entry->AppendRow();
  for (auto [column, value] : std::vector<std::pair<int, QString>>{{QuickEntry::kDate, "07.03.2004"},
                                                                   {QuickEntry::kTime, "12:15"},
                                                                   {QuickEntry::kGlucose, "140"},
                                                                   {QuickEntry::kBolus, "4"},
                                                                   {QuickEntry::kBreadUnits, "3"},
                                                                   {QuickEntry::kSport, "45"},
                                                                   {QuickEntry::kSystolic, "130"},
                                                                   {QuickEntry::kMedication, "0.5"},
                                                                   {QuickEntry::kComment, "Mittag"}})
    ASSERT_TRUE(entry->SetCellValue(mark, column, value));
  entry->Action(1);
  const QString at = QStringLiteral("07.03.2004|12:15|");
  EXPECT_EQ(stored("glucose", {"vdate", "vtime", "value", "comment"}), QStringList{at + "140|Mittag "});
  EXPECT_EQ(stored("insulin", {"vdate", "vtime", "bolusie", "basalie", "comment"}),
            QStringList{at + "4|0|Mittag "});
  EXPECT_EQ(stored("intakes", {"vdate", "vtime", "value", "comment"}), QStringList{at + "3|Mittag "});
  EXPECT_EQ(stored("activities", {"vdate", "vtime", "value", "comment"}), QStringList{at + "45|Mittag "});
  EXPECT_EQ(stored("pressure", {"vdate", "vtime", "BPsys", "BPdia", "BPpulse"}), QStringList{at + "130|0|0"});
  EXPECT_EQ(stored("medicaldata", {"vdate", "vtime", "value", "comment"}), QStringList{at + "0.5|Mittag "});
}

TEST_F(QuickEntryTest, ThePictureOfTheControlShowsTheTypedRow) {
  entry->setcolorInsulin1(0x0000C0);
  entry->setcolorInsulin2(0xC08000);
  entry->setcolorInsulinRapid(0x00A000);
  show();
  type(0, QuickEntry::kGlucose, "45");
  type(0, QuickEntry::kInsulinTotal, "10");
  choose(0, QuickEntry::kInsulinName, {Qt::Key_Down, Qt::Key_Down});
  type(0, QuickEntry::kBreadUnits, "4");
  entry->Action(1);
  type(1, QuickEntry::kGlucose, "180");
  type(1, QuickEntry::kBolus, "6");
  type(1, QuickEntry::kSystolic, "135");
  entry->grid()->updateRow();
  type(2, QuickEntry::kGlucose, "110");
  QTest::qWait(20);
  const QImage picture = entry->grab().toImage();
  const QString path =
      QStringLiteral("%1/quick_entry.png").arg(qEnvironmentVariable("ZEVARO4_PICTURES", "/tmp"));
  EXPECT_TRUE(picture.save(path));
  EXPECT_FALSE(picture.isNull());
}

}  // namespace
}  // namespace quick_entry_test

namespace quick_entry_test {
namespace {

TEST_F(QuickEntryTest, MoreRowsThanSixteenBitsCountAreAllStored) {
  constexpr int kRows = 32770;
  for (int i = 0; i < kRows; ++i) {
    const QVariant mark = entry->AppendRow();
    entry->SetCellValue(mark, QuickEntry::kDate, "07.03.2004");
    // Minutes from 00:01 on (00:00 would mean "now"), a bread unit more each day.
    const int minute = i % 1439 + 1;
    entry->SetCellValue(mark, QuickEntry::kTime, QString("%1:%2").arg(minute / 60).arg(minute % 60));
    entry->SetCellValue(mark, QuickEntry::kBreadUnits, QString::number(1 + i / 1439));
  }
  ASSERT_EQ(entry->count(), kRows);
  entry->Action(1);
  EXPECT_TRUE(entry->statusText().isEmpty());
  zevaro::database::ReaderSession session(db.path(), true);
  auto query = session.open(QStringLiteral("SELECT COUNT(*) AS n FROM intakes"));
  ASSERT_TRUE(query.isOpen() && query.moveFirst());
  EXPECT_EQ(query.field("n").toInt(), kRows);
}

}  // namespace
}  // namespace quick_entry_test
