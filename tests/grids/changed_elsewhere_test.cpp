// A grid save stores the cells the user changed and nothing else: an entry
// changed in the file by another control between the grid's load and its
// save keeps that change where the user did not type; where the user typed
// into the same cell, or the entry was deleted meanwhile, the user is asked
// and nothing is overwritten on a No. Every typed cell of each grid, crossed
// with every kind of change elsewhere, read back from the grid's file and
// from a second file that shares the record ids under another password.
#include <QComboBox>
#include <functional>
#include <utility>

#include "common/language_text.h"
#include "database/write_session.h"
#include "grid_fixture.h"
#include "grids/bg_data_entry.h"
#include "grids/bp_data_entry.h"
#include "grids/ig_data_entry.h"
#include "grids/med_data_entry.h"
#include "grids/mz_data_entry.h"
#include "grids/sp_data_entry.h"
#include "platform/automation/ole_date.h"
#include "platform/ui/scripted_ui_service.h"

namespace zevaro::grids::testing {
namespace {

using zevaro::testing::PatientDb;

// A stored column and the value it holds, as an SQL literal and as it reads back.
struct Value {
  QString column;
  QString sql;
  QString shown;
};

// A grid kind: its control, table and read-back columns, and its one entry
// (7 March, 07:30, comment "abc") in a file.
struct Kind {
  const char* name;
  std::function<std::unique_ptr<MeasurementGrid>()> make;
  const char* table;
  QStringList columns;
  // The statement that stores it, given its id and its comment (literals).
  QString entry;
  // A change of another control in a column the cases do not type into
  // when they type into the comment, and in the comment otherwise.
  Value otherChange;
};

template <typename Control>
std::unique_ptr<MeasurementGrid> make() {
  return std::make_unique<Control>();
}

QString day(const char* text) {
  return QString::number(PatientDb::date(QLatin1String(text)), 'g', 17);
}
QString time(const char* text) {
  return QString::number(PatientDb::time(QLatin1String(text)), 'g', 17);
}

const std::vector<Kind>& kinds() {
  // The day and time of every entry: 7 March 2004, 07:30.
  const QString at = day("3/7/2004") + QStringLiteral(", ") + time("07:30");
  static const std::vector<Kind> all{
      {"glucose",
       make<BGDataEntry>,
       "glucose",
       QStringList{"vdate", "vtime", "value", "event", "comment", "method", "bloodtype", "extdata", "mark",
                   "flag", "importid"},
       QStringLiteral(
           "INSERT INTO glucose (ID, pat_id, vdate, vtime, value, bloodtype, event, comment, method, "
           "mark, flag, importid) VALUES (%1, 0, ") +
           at + QStringLiteral(", 120, 0, 0, %2, 0, 0, 0, 0)"),
       {"value", "130", "130"}},
      {"pressure",
       make<BPDataEntry>,
       "pressure",
       QStringList{"vdate", "vtime", "BPSys", "BPDia", "BPPulse", "event", "comment", "method", "extdata",
                   "flag", "importid"},
       QStringLiteral(
           "INSERT INTO pressure (ID, pat_id, vdate, vtime, BPSys, BPDia, BPPulse, event, comment, "
           "method) VALUES (%1, 0, ") +
           at + QStringLiteral(", 130, 80, 70, 0, %2, 0)"),
       {"BPSys", "150", "150"}},
      // An imported pump dose of 0,35 + 0,4 units, unlocked.
      {"insulin",
       make<IGDataEntry>,
       "insulin",
       QStringList{"vdate", "vtime", "bolusie", "basalie", "desc", "event", "comment", "method", "rapid",
                   "extdata", "flag", "importid"},
       QStringLiteral(
           "INSERT INTO insulin (ID, pat_id, vdate, vtime, bolusie, basalie, desc, event, comment, "
           "method, rapid, extdata, flag, importid) VALUES (%1, 0, ") +
           at + QStringLiteral(", 0.35, 0.4, 'Pumpe ', 0, %2, 0, 0, 'dev=7', 5, 42)"),
       {"bolusie", "2", "2"}},
      {"meal",
       make<MZDataEntry>,
       "intakes",
       QStringList{"vdate", "vtime", "value", "desc", "event", "comment", "method", "extdata", "flags",
                   "importid"},
       QStringLiteral("INSERT INTO intakes (ID, pat_id, vdate, vtime, value, desc, event, comment, method) "
                      "VALUES (%1, 0, ") +
           at + QStringLiteral(", 4, 'Brot ', 0, %2, 0)"),
       {"value", "5", "5"}},
      {"medication",
       make<MedDataEntry>,
       "medicaldata",
       QStringList{"vdate", "vtime", "value", "desc", "oadtype", "event", "comment", "method", "extdata",
                   "flag", "importid"},
       QStringLiteral(
           "INSERT INTO medicaldata (ID, pat_id, vdate, vtime, value, desc, oadtype, event, comment, "
           "method) VALUES (%1, 0, ") +
           at + QStringLiteral(", 0.25, 'Tablette ', 0, 0, %2, 0)"),
       {"value", "3", "3"}},
      {"sport",
       make<SPDataEntry>,
       "activities",
       QStringList{"vdate", "vtime", "value", "desc", "event", "comment", "method", "extdata", "flag",
                   "importid"},
       QStringLiteral(
           "INSERT INTO activities (ID, pat_id, vdate, vtime, value, desc, event, comment, method) "
           "VALUES (%1, 0, ") +
           at + QStringLiteral(", 30, 'Laufen ', 0, %2, 0)"),
       {"value", "45", "45"}},
  };
  return all;
}

// Typed into an event cell: the list over it opens and event 1 is chosen.
constexpr const char* kChooseEvent = "<event 1>";

// A cell the user types into: what the cell stores, and what another
// control stores in the same column meanwhile.
struct TypedCell {
  int kind;
  int column;
  const char* typed;
  std::vector<Value> stores;
  Value sameChange;
};

enum class Elsewhere { Nothing, OtherCell, SameCell, Deleted };
const char* nameOf(Elsewhere elsewhere) {
  switch (elsewhere) {
    case Elsewhere::Nothing:
      return "nothing";
    case Elsewhere::OtherCell:
      return "another cell";
    case Elsewhere::SameCell:
      return "the same cell";
    case Elsewhere::Deleted:
      return "a deletion";
  }
  return "";
}

std::vector<TypedCell> typedCells() {
  const Value comment{"comment", "'nach Sport '", "nach Sport "};
  const Value commentElsewhere{"comment", "'Dialog '", "Dialog "};
  const Value nextDay{"vdate", day("3/8/2004"), "08.03.2004"};
  const Value dayBefore{"vdate", day("3/6/2004"), "06.03.2004"};
  const Value quarterPast{"vtime", time("08:15"), "08:15"};
  const Value quarterTo{"vtime", time("07:45"), "07:45"};
  const Value event{"event", "1", "1"};
  const Value eventElsewhere{"event", "2", "2"};
  const Value descElsewhere{"desc", "'Dialog '", "Dialog "};
  enum { kGlucose, kPressure, kInsulin, kMeal, kMedication, kSport };
  return {
      {kGlucose, 0, "08.03.2004", {nextDay}, dayBefore},
      {kGlucose, 4, kChooseEvent, {event}, eventElsewhere},
      {kGlucose, 1, "0815", {quarterPast}, quarterTo},
      {kGlucose, 2, "135", {{"value", "135", "135"}}, {"value", "130", "130"}},
      {kGlucose, 5, "nach Sport", {comment}, commentElsewhere},
      {kPressure, 0, "08.03.2004", {nextDay}, dayBefore},
      {kPressure, 1, "0815", {quarterPast}, quarterTo},
      {kPressure, 2, "140", {{"BPSys", "140", "140"}}, {"BPSys", "150", "150"}},
      {kPressure, 3, "85", {{"BPDia", "85", "85"}}, {"BPDia", "90", "90"}},
      {kPressure, 4, "75", {{"BPPulse", "75", "75"}}, {"BPPulse", "72", "72"}},
      {kPressure, 6, kChooseEvent, {event}, eventElsewhere},
      {kPressure, 7, "nach Sport", {comment}, commentElsewhere},
      {kInsulin, IGDataEntry::kDate, "08.03.2004", {nextDay}, dayBefore},
      {kInsulin, IGDataEntry::kTime, "08:15", {quarterPast}, quarterTo},
      {kInsulin,
       IGDataEntry::kTotal,
       "1,5",
       {{"bolusie", "1.5", "1.5"}, {"basalie", "0", "0"}},
       {"bolusie", "0.5", "0.5"}},
      {kInsulin, IGDataEntry::kInsulin, "Fremd", {{"desc", "'Fremd '", "Fremd "}}, descElsewhere},
      {kInsulin, IGDataEntry::kEvent, kChooseEvent, {event}, eventElsewhere},
      {kInsulin, IGDataEntry::kComment, "nach Sport", {comment}, commentElsewhere},
      {kMeal, MZDataEntry::kDate, "08.03.2004", {nextDay}, dayBefore},
      {kMeal, MZDataEntry::kTime, "08:15", {quarterPast}, quarterTo},
      {kMeal, MZDataEntry::kBreadUnits, "6,5", {{"value", "6.5", "6.5"}}, {"value", "5", "5"}},
      {kMeal, MZDataEntry::kDesc, "Apfel", {{"desc", "'Apfel '", "Apfel "}}, descElsewhere},
      {kMeal, MZDataEntry::kEvent, kChooseEvent, {event}, eventElsewhere},
      {kMeal, MZDataEntry::kComment, "nach Sport", {comment}, commentElsewhere},
      {kMedication, MedDataEntry::kDate, "08.03.2004", {nextDay}, dayBefore},
      {kMedication, MedDataEntry::kTime, "08:15", {quarterPast}, quarterTo},
      {kMedication, MedDataEntry::kAmount, "1,5", {{"value", "1.5", "1.5"}}, {"value", "3", "3"}},
      {kMedication, MedDataEntry::kName, "Salbe", {{"desc", "'Salbe '", "Salbe "}}, descElsewhere},
      {kMedication, MedDataEntry::kEvent, kChooseEvent, {event}, eventElsewhere},
      {kMedication, MedDataEntry::kComment, "nach Sport", {comment}, commentElsewhere},
      {kSport, SPDataEntry::kDate, "08.03.2004", {nextDay}, dayBefore},
      {kSport, SPDataEntry::kStart, "08:15", {quarterPast}, quarterTo},
      {kSport, SPDataEntry::kMinutes, "65", {{"value", "65", "65"}}, {"value", "45", "45"}},
      {kSport, SPDataEntry::kEnd, "08:30", {{"value", "60", "60"}}, {"value", "45", "45"}},
      {kSport, SPDataEntry::kDesc, "Rad", {{"desc", "'Rad '", "Rad "}}, descElsewhere},
      {kSport, SPDataEntry::kEvent, kChooseEvent, {event}, eventElsewhere},
      {kSport, SPDataEntry::kComment, "nach Sport", {comment}, commentElsewhere},
  };
}

class ChangedElsewhere : public GridFixture {
 protected:
  ChangedElsewhere() { common::createLanguageComponent(QStringLiteral("de")); }

  // The read-back row with the columns of the values replaced.
  static QString with(const Kind& kind, const QString& row, const std::vector<Value>& values) {
    QStringList cells = row.split(QLatin1Char('|'));
    for (const Value& value : values) {
      const auto column = kind.columns.indexOf(value.column);
      if (column >= 0) cells[column] = value.shown;
    }
    return cells.join(QLatin1Char('|'));
  }

  // Enter on the first row's event cell opens the list over it; the event is
  // chosen and the row ended.
  static void chooseEvent(MeasurementGrid& control, int column, int code) {
    control.grid()->setFocus();
    control.grid()->setRow(0);
    control.grid()->setCol(column);
    QTest::keyClick(control.grid(), Qt::Key_Return);
    ASSERT_TRUE(control.eventDropDown()->isShown());
    QComboBox* list = control.eventList();
    const int chosen = list->findData(code);
    ASSERT_GE(chosen, 0);
    list->setCurrentIndex(chosen);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(control.grid()->updateRow());
  }

  // A statement on a file as another control of the library runs it.
  static void write(const PatientDb& file, const QString& sql) {
    const database::PasswordOfFile password({file.path(), file.password()});
    database::DatabaseSession session(file.path(), database::DatabaseSession::Mode::Write);
    EXPECT_TRUE(session.execute(sql)) << sql.toStdString();
    EXPECT_TRUE(session.finish()) << sql.toStdString();
  }

  static void change(const PatientDb& file, const Kind& kind, const Value& value, std::int64_t id) {
    write(file, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE ID = %4")
                    .arg(QLatin1String(kind.table), value.column, value.sql)
                    .arg(id));
  }
};

TEST_F(ChangedElsewhere, EveryTypedCellAgainstEveryChangeOfItsEntryElsewhere) {
  // Two patient files whose entries share their ids, other passwords.
  PatientDb mine;
  PatientDb other(QStringLiteral("other-pw"));
  std::int64_t id = 100;
  for (const TypedCell& cell : typedCells()) {
    const Kind& kind = kinds()[static_cast<size_t>(cell.kind)];
    for (Elsewhere elsewhere :
         {Elsewhere::Nothing, Elsewhere::OtherCell, Elsewhere::SameCell, Elsewhere::Deleted}) {
      const bool asked = elsewhere == Elsewhere::SameCell || elsewhere == Elsewhere::Deleted;
      for (ui::MessageAnswer answer : {ui::MessageAnswer::No, ui::MessageAnswer::Yes}) {
        if (!asked && answer == ui::MessageAnswer::Yes) continue;
        SCOPED_TRACE(QStringLiteral("%1 column %2 typed \"%3\", changed elsewhere: %4, answer %5")
                         .arg(QLatin1String(kind.name))
                         .arg(cell.column)
                         .arg(QLatin1String(cell.typed), QLatin1String(nameOf(elsewhere)))
                         .arg(answer == ui::MessageAnswer::Yes ? "yes" : "no")
                         .toStdString());
        // The one entry of the kind in each file, under the same id.
        ++id;
        for (const PatientDb* file : {&mine, &other}) {
          write(*file, QStringLiteral("DELETE FROM %1").arg(QLatin1String(kind.table)));
          write(*file, kind.entry.arg(id).arg(file == &mine ? QStringLiteral("'abc '")
                                                            : QStringLiteral("'andere Datei '")));
        }
        const QStringList otherFile = stored(other, QLatin1String(kind.table), kind.columns);
        const QString loaded = stored(mine, QLatin1String(kind.table), kind.columns).value(0);
        common::library().sDBPassword = mine.password();

        std::unique_ptr<MeasurementGrid> control = kind.make();
        control->initProperties();
        control->setDatabaseName(mine.path());
        control->setdatefrom(automation::toOleDate(QDate(2004, 3, 6)));
        control->setDateUntil(automation::toOleDate(QDate(2004, 3, 8)));
        control->setTimeFrom(0.0);
        control->setTimeUntil(automation::toOleTime(QTime(23, 59)));
        control->setEditMode(0);
        // The insulin grid shows its name column.
        if (auto* insulin = dynamic_cast<IGDataEntry*>(control.get())) insulin->setShowIGType(true);
        show(*control);
        control->RefreshData();
        ASSERT_EQ(control->count(), 1);
        if (cell.typed == kChooseEvent) {
          chooseEvent(*control, cell.column, 1);
        } else if (cell.column == IGDataEntry::kInsulin && dynamic_cast<IGDataEntry*>(control.get())) {
          // The name as the insulin list puts it into the cell.
          control->grid()->setRow(0);
          control->grid()->setCellText(cell.column, QLatin1String(cell.typed));
          EXPECT_TRUE(control->grid()->updateRow());
        } else {
          type(*control, 0, cell.column, QLatin1String(cell.typed));
        }

        // Between the grid's load and its save, another control stores.
        const Value& otherChange = cell.stores.front().column == QLatin1String("comment")
                                       ? kind.otherChange
                                       : Value{"comment", "'Dialog '", "Dialog "};
        QString changed = loaded;
        if (elsewhere == Elsewhere::OtherCell) {
          change(mine, kind, otherChange, id);
          changed = with(kind, loaded, {otherChange});
        } else if (elsewhere == Elsewhere::SameCell) {
          change(mine, kind, cell.sameChange, id);
          changed = with(kind, loaded, {cell.sameChange});
        } else if (elsewhere == Elsewhere::Deleted) {
          write(mine, QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(QLatin1String(kind.table)).arg(id));
        }
        // Another control's write in the second file, and the host naming it.
        common::library().sDBPassword = other.password();

        const qsizetype shownBefore = ui.messages().size();
        if (asked) ui.answer(answer);
        const bool saved = control->Action(1);
        const bool overwrite = !asked || answer == ui::MessageAnswer::Yes;
        EXPECT_EQ(saved, overwrite);
        const QStringList boxes = messageTexts().mid(shownBefore);
        if (asked) {
          ASSERT_EQ(boxes.size(), 1);
          EXPECT_TRUE(boxes[0].contains(QStringLiteral("an anderer Stelle geändert oder gelöscht")))
              << boxes[0].toStdString();
        } else {
          EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u'/').toStdString();
        }
        EXPECT_EQ(ui.pendingAnswers(), 0);

        const QStringList file = stored(mine, QLatin1String(kind.table), kind.columns);
        if (elsewhere == Elsewhere::Deleted && !overwrite) {
          EXPECT_TRUE(file.isEmpty()) << file.join(u'/').toStdString();
        } else if (elsewhere == Elsewhere::Deleted) {
          // Added again as a new entry is added: what the user typed.
          ASSERT_EQ(file.size(), 1);
          EXPECT_EQ(with(kind, file[0], cell.stores), file[0]);
        } else if (overwrite) {
          EXPECT_EQ(file, QStringList{with(kind, changed, cell.stores)});
        } else {
          EXPECT_EQ(file, QStringList{changed});
        }
        EXPECT_EQ(stored(other, QLatin1String(kind.table), kind.columns), otherFile);
      }
    }
  }
}

TEST_F(ChangedElsewhere, ARowRemovedInTheGridWhoseEntryWasChangedElsewhere) {
  PatientDb mine;
  std::int64_t id = 500;
  enum class Elsewhere { Nothing, Changed, Deleted };
  for (const Kind& kind : kinds()) {
    for (Elsewhere elsewhere : {Elsewhere::Nothing, Elsewhere::Changed, Elsewhere::Deleted}) {
      for (ui::MessageAnswer answer : {ui::MessageAnswer::No, ui::MessageAnswer::Yes}) {
        const bool asked = elsewhere == Elsewhere::Changed;
        if (!asked && answer == ui::MessageAnswer::Yes) continue;
        SCOPED_TRACE(QStringLiteral("%1, elsewhere %2, answer %3")
                         .arg(QLatin1String(kind.name))
                         .arg(int(elsewhere))
                         .arg(answer == ui::MessageAnswer::Yes ? "yes" : "no")
                         .toStdString());
        ++id;
        write(mine, QStringLiteral("DELETE FROM %1").arg(QLatin1String(kind.table)));
        write(mine, kind.entry.arg(id).arg(QStringLiteral("'abc '")));
        common::library().sDBPassword = mine.password();
        std::unique_ptr<MeasurementGrid> control = kind.make();
        control->initProperties();
        control->setDatabaseName(mine.path());
        control->setdatefrom(automation::toOleDate(QDate(2004, 3, 7)));
        control->setDateUntil(automation::toOleDate(QDate(2004, 3, 7)));
        control->setTimeFrom(0.0);
        control->setTimeUntil(automation::toOleTime(QTime(23, 59)));
        control->setEditMode(0);
        show(*control);
        control->RefreshData();
        ASSERT_EQ(control->count(), 1);
        control->grid()->setAllowDelete(true);
        control->grid()->setRow(0);
        control->grid()->selectRow(0);
        QTest::keyClick(control->grid(), Qt::Key_Delete);
        ASSERT_EQ(control->count(), 0);

        if (elsewhere == Elsewhere::Changed) change(mine, kind, {"comment", "'Dialog '", "Dialog "}, id);
        if (elsewhere == Elsewhere::Deleted)
          write(mine, QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(QLatin1String(kind.table)).arg(id));
        const QStringList before = stored(mine, QLatin1String(kind.table), kind.columns);

        const qsizetype shownBefore = ui.messages().size();
        if (asked) ui.answer(answer);
        const bool removed = !asked || answer == ui::MessageAnswer::Yes;
        EXPECT_EQ(control->Action(1), removed);
        EXPECT_EQ(messageTexts().mid(shownBefore),
                  asked ? QStringList{common::loadres(common::kChangedElsewhereText).value_or(QString())}
                        : QStringList{});
        EXPECT_EQ(stored(mine, QLatin1String(kind.table), kind.columns), removed ? QStringList{} : before);
        EXPECT_EQ(ui.pendingAnswers(), 0);
      }
    }
  }
}

TEST_F(ChangedElsewhere, EachEntryChangedElsewhereIsAskedAboutOnItsOwn) {
  // Two entries, the comment of both typed in the grid and changed by another
  // control: the user is asked about each, and an entry goes over only where
  // the user said Yes to it.
  PatientDb mine;
  const Kind& glucose = kinds().front();
  const QString typed = QStringLiteral("nach Sport ");
  const QString elsewhere = QStringLiteral("Dialog ");
  struct Case {
    std::vector<ui::MessageAnswer> answers;
    // The comments stored afterwards, of the first and the second entry.
    QStringList comments;
    bool saved;
  };
  using ui::MessageAnswer;
  const std::vector<Case> cases{
      {{MessageAnswer::Yes, MessageAnswer::Yes}, {typed, typed}, true},
      {{MessageAnswer::Yes, MessageAnswer::No}, {elsewhere, elsewhere}, false},
      {{MessageAnswer::No}, {elsewhere, elsewhere}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases.data());
    write(mine, QStringLiteral("DELETE FROM glucose"));
    write(mine, glucose.entry.arg(11).arg(QStringLiteral("'abc '")));
    write(mine, glucose.entry.arg(12).arg(QStringLiteral("'def '")));
    common::library().sDBPassword = mine.password();
    std::unique_ptr<MeasurementGrid> control = glucose.make();
    control->initProperties();
    control->setDatabaseName(mine.path());
    control->setdatefrom(automation::toOleDate(QDate(2004, 3, 7)));
    control->setDateUntil(automation::toOleDate(QDate(2004, 3, 7)));
    control->setTimeFrom(0.0);
    control->setTimeUntil(automation::toOleTime(QTime(23, 59)));
    control->setEditMode(0);
    show(*control);
    control->RefreshData();
    ASSERT_EQ(control->count(), 2);
    type(*control, 0, 5, "nach Sport");
    type(*control, 1, 5, "nach Sport");
    write(mine, QStringLiteral("UPDATE glucose SET comment = 'Dialog '"));

    const qsizetype shownBefore = ui.messages().size();
    for (MessageAnswer answer : c.answers) ui.answer(answer);
    EXPECT_EQ(control->Action(1), c.saved);
    EXPECT_EQ(ui.messages().size() - shownBefore, static_cast<qsizetype>(c.answers.size()));
    EXPECT_EQ(ui.pendingAnswers(), 0);
    EXPECT_EQ(stored(mine, QStringLiteral("glucose"), {"comment"}), c.comments);
  }
}

// The user's answer, given while the host's events run: the steps of the
// host at the question, then the answer.
class AnswerAfter : public ui::ScriptedUiService {
 public:
  explicit AnswerAfter(std::function<void()> host) : host_(std::move(host)) {}
  ui::MessageAnswer showMessage(const ui::MessageBox& box) override {
    ScriptedUiService::showMessage(box);
    if (host_) std::exchange(host_, nullptr)();
    return ui::MessageAnswer::Yes;
  }

 private:
  std::function<void()> host_;
};

TEST_F(ChangedElsewhere, AtTheQuestionTheHostClosesOrReloadsTheGrid) {
  // The glucose grid's comment typed, the same comment changed by another
  // control; at the question the host closes the grid, reloads it or names
  // another file and reloads; the user says Yes: nothing goes over the entry.
  PatientDb mine;
  PatientDb other(QStringLiteral("other-pw"));
  const Kind& glucose = kinds().front();
  enum class Host { Closes, Reloads, OtherFile };
  for (Host host : {Host::Closes, Host::Reloads, Host::OtherFile}) {
    SCOPED_TRACE(int(host));
    for (const PatientDb* file : {&mine, &other}) {
      write(*file, QStringLiteral("DELETE FROM glucose"));
      write(*file, glucose.entry.arg(7).arg(QStringLiteral("'abc '")));
    }
    common::library().sDBPassword = mine.password();
    std::unique_ptr<MeasurementGrid> control = glucose.make();
    control->initProperties();
    control->setDatabaseName(mine.path());
    control->setdatefrom(automation::toOleDate(QDate(2004, 3, 7)));
    control->setDateUntil(automation::toOleDate(QDate(2004, 3, 7)));
    control->setTimeFrom(0.0);
    control->setTimeUntil(automation::toOleTime(QTime(23, 59)));
    control->setEditMode(0);
    show(*control);
    control->RefreshData();
    ASSERT_EQ(control->count(), 1);
    type(*control, 0, 5, "nach Sport");
    change(mine, glucose, {"comment", "'Dialog '", "Dialog "}, 7);
    const QStringList changed = stored(mine, QStringLiteral("glucose"), glucose.columns);
    const QStringList otherFile = stored(other, QStringLiteral("glucose"), glucose.columns);

    AnswerAfter user([&] {
      if (host == Host::Closes) {
        control.reset();
        return;
      }
      if (host == Host::OtherFile) {
        control->setDatabaseName(other.path());
        common::library().sDBPassword = other.password();
      }
      control->RefreshData();
    });
    MeasurementGrid* grid = control.get();
    const bool saved = grid->Action(1);
    EXPECT_EQ(user.messages().size(), 1);
    if (control) {
      EXPECT_FALSE(saved);
    }
    EXPECT_EQ(stored(mine, QStringLiteral("glucose"), glucose.columns), changed);
    EXPECT_EQ(stored(other, QStringLiteral("glucose"), glucose.columns), otherFile);
  }
}

// Answers Yes to every box; at the first box whose text holds the given
// words the host runs its steps first.
class HostAtBox : public ui::ScriptedUiService {
 public:
  HostAtBox(QString words, std::function<void()> host) : words_(std::move(words)), host_(std::move(host)) {}
  ui::MessageAnswer showMessage(const ui::MessageBox& box) override {
    ScriptedUiService::showMessage(box);
    if (host_ && box.text.contains(words_)) std::exchange(host_, nullptr)();
    return ui::MessageAnswer::Yes;
  }

 private:
  QString words_;
  std::function<void()> host_;
};

TEST_F(ChangedElsewhere, AGridDestroyedAtTheQuestionOfTheSaveBeforeACommand) {
  // The comment typed, the same comment changed by another control; a menu
  // command saves the rows first, and at one of its boxes (the question on
  // the entry changed elsewhere, the therapy grids' question whether to save,
  // their delete confirmation) the host destroys the grid: the command ends
  // there and nothing is stored.
  PatientDb mine;
  // The boxes, by words of their texts.
  static constexpr const char* kQuestion = "an anderer Stelle";
  static constexpr const char* kSaveFirst = "noch nicht gespeichert";
  static constexpr const char* kDelete = "wirklich löschen";
  struct Case {
    int kind;
    int commentColumn;
    std::function<void(MeasurementGrid&)> command;
    // Words of the box at which the host destroys the grid.
    const char* box = kQuestion;
    // The rows were saved over the change before the box: the entry holds
    // what the user typed, and it is not deleted.
    bool savedBefore = false;
  };
  enum { kGlucose = 0, kSport = 5 };
  const auto menu = [](int index) { return [index](MeasurementGrid& grid) { grid.menuChoice(index); }; };
  const std::vector<Case> cases{
      {kGlucose, 5, menu(0)},
      {kGlucose, 5, menu(1)},
      {kGlucose, 5, menu(2)},
      {kGlucose, 5, menu(2), kDelete, true},
      {kSport, SPDataEntry::kComment, menu(0)},
      {kSport, SPDataEntry::kComment, menu(1)},
      {kSport, SPDataEntry::kComment, menu(2)},
      {kSport, SPDataEntry::kComment, menu(0), kSaveFirst},
      {kSport, SPDataEntry::kComment, menu(2), kSaveFirst},
      {kSport, SPDataEntry::kComment, menu(2), kDelete},
  };
  std::int64_t id = 900;
  for (const Case& c : cases) {
    const Kind& kind = kinds()[static_cast<size_t>(c.kind)];
    SCOPED_TRACE(
        QStringLiteral("%1, case %2").arg(QLatin1String(kind.name)).arg(&c - cases.data()).toStdString());
    ++id;
    write(mine, QStringLiteral("DELETE FROM %1").arg(QLatin1String(kind.table)));
    write(mine, kind.entry.arg(id).arg(QStringLiteral("'abc '")));
    common::library().sDBPassword = mine.password();
    std::unique_ptr<MeasurementGrid> control = kind.make();
    control->initProperties();
    control->setDatabaseName(mine.path());
    control->setdatefrom(automation::toOleDate(QDate(2004, 3, 7)));
    control->setDateUntil(automation::toOleDate(QDate(2004, 3, 7)));
    control->setTimeFrom(0.0);
    control->setTimeUntil(automation::toOleTime(QTime(23, 59)));
    control->setEditMode(0);
    control->setMenuPopupModal(false);
    control->setConfirmDelete(true);
    show(*control);
    control->RefreshData();
    ASSERT_EQ(control->count(), 1);
    type(*control, 0, c.commentColumn, "nach Sport");
    change(mine, kind, {"comment", "'Dialog '", "Dialog "}, id);
    const QStringList changed = stored(mine, QLatin1String(kind.table), kind.columns);

    HostAtBox user(QString::fromUtf8(c.box), [&] { control.reset(); });
    MeasurementGrid* grid = control.get();
    grid->grid()->setRow(0);
    c.command(*grid);
    EXPECT_FALSE(control);
    EXPECT_EQ(stored(mine, QLatin1String(kind.table), kind.columns),
              c.savedBefore ? QStringList{with(kind, changed.value(0), {{"comment", "", "nach Sport "}})}
                            : changed);
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
