// The host loads another patient's file or another day into a grid in its
// answer to the user's typing (DataModified of a key typed into a cell of
// the first row). What the user had typed belongs to the rows shown before:
// the grid then shows the loaded rows as their file holds them, with nothing
// of the typing handed to the row that took the typed row's place, and a
// save afterwards writes nothing into either file.
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTime>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/patient_db.h"
#include "grid_fixture.h"
#include "grids/bg_data_entry.h"
#include "grids/bp_data_entry.h"
#include "grids/ig_data_entry.h"
#include "grids/med_data_entry.h"
#include "grids/mz_data_entry.h"
#include "grids/sp_data_entry.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using zevaro::testing::PatientDb;

// The cells of the rows shown, column 0 to 2.
QStringList shown(MeasurementGrid& control) {
  QStringList rows;
  const QAbstractItemModel* model = control.grid()->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    QStringList cells;
    for (int column = 0; column < 3; ++column) cells << model->index(row, column).data().toString();
    rows << cells.join(u'|');
  }
  return rows;
}

// Entries of each kind on 6 and 7 March, the first of each day at `first`,
// the second at 12:00.
void twoDaysOfEachKind(PatientDb& file, const char* first) {
  for (const char* day : {"3/6/2004", "3/7/2004"}) {
    file.glucose(day, first, 120).glucose(day, "12:00", 95);
    file.pressure(day, first, 130, 85, 70).pressure(day, "12:00", 125, 80, 66);
    file.sport(day, first, 30, QStringLiteral("Rad")).sport(day, "12:00", 45, QStringLiteral("Laufen"));
    file.insulin(day, first, 6, 0).insulin(day, "12:00", 0, 12);
    file.meal(day, first, 4, "Mittag").meal(day, "12:00", 2, "Apfel");
    file.medication(day, first, 500, "Metformin").medication(day, "12:00", 250, "Metformin");
  }
}

// The host names, by name as a script does, the other patient's file with its
// password, or else 6 March of the same file.
void hostNames(MeasurementGrid& control, bool otherFile, const PatientDb& other) {
  if (otherFile) {
    automation::setByName(&control, QStringLiteral("DBPW"), other.password());
    automation::setByName(&control, QStringLiteral("DatabaseName"), other.path());
  } else {
    control.setdatefrom(automation::toOleDate(QDate(2004, 3, 6)));
    control.setDateUntil(automation::toOleDate(QDate(2004, 3, 6)));
  }
}

// Types "09:" into the time of the first row, key by key, until the host's
// answer to a key has loaded.
void typeTimeUntilLoaded(grid::UnboundGrid* cells, const bool& loaded) {
  cells->setFocus();
  cells->setRow(0);
  cells->setCol(1);
  QTest::keyClick(cells, '0');
  for (const char key : {'9', ':'}) {
    if (loaded) return;
    ASSERT_NE(cells->cellEditor(), nullptr);
    QTest::keyClick(cells->cellEditor(), key);
  }
}

TEST_F(GridFixture, ALoadInTheAnswerToTypingShowsTheLoadedRowsWithNothingTyped) {
  PatientDb other(QStringLiteral("kennwort-b"));
  // Both files hold entries of each kind on 6 and 7 March, A's first at
  // 07:30, B's at 06:00; the first row of each day takes the typed time.
  twoDaysOfEachKind(db, "07:30");
  twoDaysOfEachKind(other, "06:00");
  const struct {
    const char* kind;
    std::function<MeasurementGrid*()> make;
  } kinds[] = {{"glucose", [] { return new BGDataEntry; }},
               {"pressure", [] { return new BPDataEntry; }},
               {"sport", [] { return new SPDataEntry; }}};
  const struct {
    const char* name;
    bool otherFile;  // else another day of the same file
    int change;      // the key's change notice the host answers: 1 after "09", 2 after "09:"
  } loads[] = {{"patient B at the first change", true, 1},
               {"patient B at a later change", true, 2},
               {"another day at the first change", false, 1},
               {"another day at a later change", false, 2}};
  const QStringList fileA = PatientDb::plainTables(db.path(), db.password());
  const QStringList fileB = PatientDb::plainTables(other.path(), other.password());
  for (const auto& kind : kinds) {
    for (const auto& load : loads) {
      SCOPED_TRACE(std::string(kind.kind) + ", " + load.name);
      common::library().sDBPassword = db.password();
      std::unique_ptr<MeasurementGrid> control(kind.make());
      prepare(*control, QDate(2004, 3, 7));
      show(*control);
      control->RefreshData();
      const auto name = [&] { hostNames(*control, load.otherFile, other); };
      // The rows the load shows when nothing is typed.
      std::unique_ptr<MeasurementGrid> fresh(kind.make());
      prepare(*fresh, QDate(2004, 3, 7));
      if (load.otherFile) {
        fresh->setDBPW(other.password());
        fresh->setDatabaseName(other.path());
      } else {
        fresh->setdatefrom(automation::toOleDate(QDate(2004, 3, 6)));
        fresh->setDateUntil(automation::toOleDate(QDate(2004, 3, 6)));
      }
      fresh->RefreshData();
      const QStringList expected = shown(*fresh);
      fresh.reset();
      common::library().sDBPassword = db.password();

      int changes = 0;
      bool loaded = false;
      QObject::connect(control.get(), &MeasurementGrid::DataModified, control.get(), [&] {
        if (++changes != load.change) return;
        name();
        control->RefreshData();
        loaded = true;
      });
      grid::UnboundGrid* cells = control->grid();
      typeTimeUntilLoaded(cells, loaded);
      ASSERT_TRUE(loaded);
      EXPECT_EQ(shown(*control), expected);
      EXPECT_EQ(cells->cellEditor(), nullptr);
      EXPECT_FALSE(cells->rowChanged());
      EXPECT_TRUE(control->Action(1));
      EXPECT_EQ(PatientDb::plainTables(db.path(), db.password()), fileA);
      EXPECT_EQ(PatientDb::plainTables(other.path(), other.password()), fileB);
    }
  }
}

// The user goes on typing into the rows the host loaded and saves: what is
// typed after the load is stored in the file loaded, the first file keeps
// what it held, and the typing before the load goes nowhere.
TEST_F(GridFixture, TypingAfterTheHostsLoadIsStoredInTheFileLoaded) {
  db.glucose("3/7/2004", "07:30", 120).glucose("3/7/2004", "12:00", 95);
  const QStringList fileA = PatientDb::plainTables(db.path(), db.password());
  for (const int change : {1, 2}) {
    SCOPED_TRACE(change);
    PatientDb b(QStringLiteral("kennwort-b"));
    b.glucose("3/7/2004", "06:00", 180).glucose("3/7/2004", "12:00", 60);
    common::library().sDBPassword = db.password();
    BGDataEntry control;
    prepare(control, QDate(2004, 3, 7));
    show(control);
    control.RefreshData();
    int changes = 0;
    bool loaded = false;
    QObject::connect(&control, &MeasurementGrid::DataModified, &control, [&] {
      if (++changes != change) return;
      automation::setByName(&control, QStringLiteral("DBPW"), b.password());
      automation::setByName(&control, QStringLiteral("DatabaseName"), b.path());
      control.RefreshData();
      loaded = true;
    });
    typeTimeUntilLoaded(control.grid(), loaded);
    ASSERT_TRUE(loaded);
    type(control, 0, 2, QStringLiteral("133"));
    type(control, 2, 2, QStringLiteral("77"));
    EXPECT_TRUE(control.Action(1));
    const QStringList rows = stored(b, QStringLiteral("glucose"));
    EXPECT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows.filter(QStringLiteral("07.03.2004|06:00|133|")).size(), 1)
        << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows.filter(QStringLiteral("|77|")).size(), 1) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows.filter(QStringLiteral("07.03.2004|12:00|60|")).size(), 1);
    EXPECT_EQ(PatientDb::plainTables(db.path(), db.password()), fileA);
  }
}

// One thing the user does in a typing session: a click on a cell (row >= 0)
// or a key, which goes to the cell's editor while one is open, else to the
// grid.
struct UserStep {
  int row;
  int column;
  int key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// A session written as words: "@row,column" a click, T Tab, E Enter, D Down,
// U the editor's Undo (Ctrl+Z), any other word the keys of its characters.
std::vector<UserStep> stepsOf(const char* words) {
  std::vector<UserStep> steps;
  for (const QString& word : QString::fromLatin1(words).split(u' ', Qt::SkipEmptyParts)) {
    if (word.startsWith(u'@')) {
      const QStringList cell = word.mid(1).split(u',');
      steps.push_back({cell.at(0).toInt(), cell.at(1).toInt(), 0});
    } else if (word == u"T") {
      steps.push_back({-1, 0, Qt::Key_Tab});
    } else if (word == u"E") {
      steps.push_back({-1, 0, Qt::Key_Return});
    } else if (word == u"D") {
      steps.push_back({-1, 0, Qt::Key_Down});
    } else if (word == u"U") {
      steps.push_back({-1, 0, Qt::Key_Z, Qt::ControlModifier});
    } else {
      for (const QChar c : word) steps.push_back({-1, 0, c.toLatin1()});
    }
  }
  return steps;
}

// A session of the therapy grids whose value stands in `column`: two rows
// corrected, a new line begun by its time, an Undo.
std::vector<UserStep> valueSession(int column) {
  const std::string v = std::to_string(column);
  const std::string words =
      "@0," + v + " 5 E D @1," + v + " 3 E @2,1 15:00 E @2," + v + " 4 E @0," + v + " 6 U 8 E D";
  return stepsOf(words.c_str());
}

void doStep(grid::UnboundGrid* cells, const UserStep& step) {
  if (step.row >= 0) {
    // One move of the current cell, as a click makes it.
    cells->setFocus();
    cells->setCurrentIndex(cells->model()->index(step.row, step.column));
    return;
  }
  QWidget* target = cells->cellEditor() != nullptr ? static_cast<QWidget*>(cells->cellEditor()) : cells;
  QTest::keyClick(target, Qt::Key(step.key), step.modifiers);
}

// Whole typing sessions over several rows (Tab, Enter, Down, a new line, an
// Undo in the editor), with the host loading another file or another day in
// its answer to the n-th notice of a kind. The files then hold what they hold
// when the host makes the same load right after the step whose notice it
// answered: what was typed before belongs to the rows shown before, what is
// typed after goes into the rows loaded.
// Each grid's sessions are a test of their own: under the sanitizers the
// whole table runs for minutes.
class TypingSession : public GridFixture, public ::testing::WithParamInterface<int> {};

TEST_P(TypingSession, WithTheHostsLoadInAnAnswerStoresWhatALoadBetweenTheStepsStores) {
  const struct {
    const char* kind;
    std::function<MeasurementGrid*()> make;
    std::vector<UserStep> steps;
  } kinds[] = {
      {"glucose", [] { return new BGDataEntry; },
       stepsOf("@0,2 133 T D @1,2 77 E @2,1 15:00 T 88 E @0,2 20 U 5 E D")},
      {"pressure", [] { return new BPDataEntry; },
       stepsOf("@0,2 140 T 90 D @1,4 71 E @2,1 15:00 T 135 T 85 E @0,3 88 U 7 E D")},
      {"sport", [] { return new SPDataEntry; },
       stepsOf("@0,2 50 E D @1,1 13:15 T 40 E @2,1 18:00 T 20 E @0,2 55 U 6 E D")},
      // The other therapy grids, by a click on the value column (the column
      // after the time may be a list).
      {"insulin", [] { return new IGDataEntry; }, valueSession(IGDataEntry::kTotal)},
      {"medication", [] { return new MedDataEntry; }, valueSession(MedDataEntry::kAmount)},
      {"meal", [] { return new MZDataEntry; }, valueSession(MZDataEntry::kBreadUnits)},
  };
  const struct {
    const char* name;
    bool otherFile;  // else another day of the same file
    bool status;     // the n-th StatusChanged, else the n-th DataModified
  } loads[] = {{"patient B at a change", true, false},
               {"another day at a change", false, false},
               {"patient B at a status", true, true},
               {"another day at a status", false, true}};
  struct Outcome {
    QStringList a, b, shown;
    bool saved = false;
  };
  // One session over new files; the host loads in its answer to the n-th
  // notice (n > 0), or right after step `after` (n == 0). Gives the step at
  // which the load was made, -1 when none was.
  const auto run = [&](const auto& kind, const auto& load, int n, int after, Outcome& outcome) {
    PatientDb a;
    PatientDb b(QStringLiteral("kennwort-b"));
    twoDaysOfEachKind(a, "07:30");
    twoDaysOfEachKind(b, "06:00");
    std::unique_ptr<MeasurementGrid> control(kind.make());
    openOver(*control, a, QDate(2004, 3, 7));
    int step = 0;
    int loadedAt = -1;
    int notices = 0;
    const auto hostLoads = [&] {
      hostNames(*control, load.otherFile, b);
      control->RefreshData();
      loadedAt = step;
    };
    const auto answer = [&] {
      if (n > 0 && loadedAt < 0 && ++notices == n) hostLoads();
    };
    if (load.status) {
      QObject::connect(control.get(), &MeasurementGrid::StatusChanged, control.get(), answer);
    } else {
      QObject::connect(control.get(), &MeasurementGrid::DataModified, control.get(), answer);
    }
    grid::UnboundGrid* cells = control->grid();
    for (; step < static_cast<int>(kind.steps.size()); ++step) {
      doStep(cells, kind.steps[static_cast<size_t>(step)]);
      if (step == after) hostLoads();
    }
    outcome.saved = control->Action(1);
    outcome.shown = shown(*control);
    control.reset();
    outcome.a = PatientDb::plainTables(a.path(), a.password());
    outcome.b = PatientDb::plainTables(b.path(), b.password());
    return loadedAt;
  };
  {
    const auto& kind = kinds[GetParam()];
    for (const auto& load : loads) {
      for (int n = 1;; ++n) {
        SCOPED_TRACE(std::string(kind.kind) + ", " + load.name + ", notice " + std::to_string(n));
        const int minute = QTime::currentTime().minute();
        Outcome nested;
        const int at = run(kind, load, n, -1, nested);
        // The loads in answer to the save's notices are the saves' own cases.
        if (at < 0 || at == static_cast<int>(kind.steps.size())) break;
        Outcome between;
        ASSERT_EQ(run(kind, load, 0, at, between), at);
        // A new line the user gives no time takes the present one: runs that
        // went over the turn of a minute are made once more.
        const auto same = [](const Outcome& x, const Outcome& y) {
          return x.shown == y.shown && x.saved == y.saved && x.a == y.a && x.b == y.b;
        };
        if (!same(nested, between) && QTime::currentTime().minute() != minute) {
          ASSERT_EQ(run(kind, load, n, -1, nested), at);
          ASSERT_EQ(run(kind, load, 0, at, between), at);
        }
        EXPECT_EQ(nested.shown, between.shown) << "step " << at;
        EXPECT_EQ(nested.saved, between.saved) << "step " << at;
        EXPECT_EQ(nested.a, between.a) << "step " << at;
        EXPECT_EQ(nested.b, between.b) << "step " << at;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGrid, TypingSession, ::testing::Range(0, 6));

// The user leaves a new line that lacks a value; while the box that says so is
// shown, the host loads another patient's file. The grid then puts no editor
// over the rows loaded: the user's next keys type into none of them, and a
// save writes nothing into either file, as when the host loads before the
// user leaves the line.
TEST_F(GridFixture, ALoadWhileTheMissingValueIsToldPutsNoEditorOverTheRowsLoaded) {
  const struct {
    const char* kind;
    std::function<MeasurementGrid*()> make;
    int column;  // a value typed into the new line; another one is missing
    const char* value;
  } kinds[] = {{"glucose", [] { return new BGDataEntry; }, 1, "15:00"},
               {"pressure", [] { return new BPDataEntry; }, 2, "140"}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    PatientDb a;
    PatientDb b(QStringLiteral("kennwort-b"));
    a.glucose("3/7/2004", "07:30", 120).pressure("3/7/2004", "07:30", 130, 85, 70);
    b.glucose("3/7/2004", "06:00", 180).pressure("3/7/2004", "06:00", 125, 80, 66);
    const QStringList fileA = PatientDb::plainTables(a.path(), a.password());
    const QStringList fileB = PatientDb::plainTables(b.path(), b.password());
    std::unique_ptr<MeasurementGrid> control(kind.make());
    openOver(*control, a, QDate(2004, 3, 7));
    HostActsAtTheBox user([&] {
      hostNames(*control, true, b);
      control->RefreshData();
    });
    type(*control, 1, kind.column, QString::fromLatin1(kind.value));
    // The user clicks the row above.
    grid::UnboundGrid* cells = control->grid();
    cells->setCurrentIndex(cells->model()->index(0, kind.column));
    ASSERT_EQ(user.messages().size(), 1);
    EXPECT_EQ(cells->cellEditor(), nullptr);
    // The user types on where the cursor stands.
    QWidget* target = cells->cellEditor() != nullptr ? static_cast<QWidget*>(cells->cellEditor()) : cells;
    QTest::keyClicks(target, QStringLiteral("99"));
    QTest::keyClick(target, Qt::Key_Return);
    control->Action(1);
    control.reset();
    EXPECT_EQ(PatientDb::plainTables(a.path(), a.password()), fileA);
    EXPECT_EQ(PatientDb::plainTables(b.path(), b.password()), fileB);
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
