// A text the user takes back in a cell editor (Undo) or has again (Redo), by
// whatever route (the keys, the editor's own menu, a call of code), keeps the
// unit or the insulin shares it had when the editor showed it, whatever the
// host switched meanwhile. Every value is read back past the library, with
// SQLCipher.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <array>
#include <functional>
#include <memory>

#include "grid_fixture.h"
#include "grids/bg_data_entry.h"
#include "grids/ig_data_entry.h"
#include "grids/quickentry/quick_entry.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_grid.h"

namespace zevaro::grids::testing {
namespace {

using zevaro::testing::PatientDb;

enum class Route { Keys, EditorMenu, Code };

const std::pair<Route, const char*> kRoutes[] = {
    {Route::Keys, "the keys"},
    {Route::EditorMenu, "the editor's menu"},
    {Route::Code, "a call of code"},
};

// Takes the editor's last change back (or has it again) by the route, as the
// user or the host's code does it.
void giveBack(QLineEdit* editor, bool redo, Route route) {
  switch (route) {
    case Route::Keys:
      QTest::keySequence(editor, QKeySequence(redo ? QKeySequence::Redo : QKeySequence::Undo));
      break;
    case Route::EditorMenu: {
      const QPoint at = editor->rect().center();
      QContextMenuEvent event(QContextMenuEvent::Mouse, at, editor->mapToGlobal(at));
      QApplication::sendEvent(editor, &event);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      ASSERT_NE(menu, nullptr);
      // The menu stays open a while before the user picks the entry.
      QCoreApplication::processEvents();
      // The editor's own entries, named by their captions ("&Undo\tCtrl+Z").
      QAction* entry = nullptr;
      for (QAction* action : menu->actions())
        if (action->text().remove(u'&').startsWith(QLatin1String(redo ? "Redo" : "Undo"))) entry = action;
      ASSERT_NE(entry, nullptr);
      ASSERT_TRUE(entry->isEnabled());
      // A menu hides itself before the entry picked acts.
      menu->hide();
      entry->trigger();
      menu->close();
      break;
    }
    case Route::Code:
      if (redo) {
        editor->redo();
      } else {
        editor->undo();
      }
      break;
  }
}

// The moments of a cell's text at which the host switches what a text
// means (the glucose unit, the insulin shares), and the text is given back.
enum class Moment {
  CorrectedReplacedUndone,  // corrected in part after the switch, replaced whole, undone
  OpenReplacedUndone,       // the editor open from before the switch, replaced whole, undone
  ReopenedReplacedUndone,   // the editor opened again after the switch, replaced, undone
  UndoneSwitchedRedone,     // replaced after the switch, undone, switched back, redone
};

const std::pair<Moment, const char*> kMoments[] = {
    {Moment::CorrectedReplacedUndone, "corrected in part after the switch, replaced whole, undone"},
    {Moment::OpenReplacedUndone, "open from before the switch, replaced whole, undone"},
    {Moment::ReopenedReplacedUndone, "opened again after the switch, replaced, undone"},
    {Moment::UndoneSwitchedRedone, "replaced after the switch, undone, switched back, redone"},
};

// A cell whose text the host can make mean something else.
struct Subject {
  const char* name;
  std::function<void(PatientDb&)> fill;
  std::function<QWidget*(PatientDb&)> make;
  std::function<grid::UnboundGrid*(QWidget*)> cells;
  std::function<void(QWidget*, bool back)> hostSwitch;
  int row;
  int column;
  const char* first;        // typed before the switch
  const char* correction;   // the last digit, after the switch
  const char* replacement;  // typed over the whole text after the switch
  const char* query;        // the cell's stored value, past the library
  // What the file holds, for each moment in the order of kMoments.
  std::array<const char*, 4> stored;
};

// A grid over the file for one whole day, edited in the grid; not loaded yet.
template <class Control>
Control* measurementGrid(PatientDb& file, QDate day) {
  auto* control = new Control;
  control->initProperties();
  control->setDatabaseName(file.path());
  control->setdatefrom(automation::toOleDate(day));
  control->setDateUntil(automation::toOleDate(day));
  control->setTimeFrom(0.0);
  control->setTimeUntil(automation::toOleTime(QTime(23, 59)));
  control->setEditMode(0);
  return control;
}

quickentry::QuickEntry* quickEntry(PatientDb& file) {
  auto* control = qobject_cast<quickentry::QuickEntry*>(
      automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.QuickEntry")));
  if (control == nullptr) return nullptr;
  control->initProperties();
  control->setDatabaseName(file.path());
  return control;
}

void switchInsulinShares(IGDataEntry* control, bool back) {
  // The first insulin's shares: 100 and 0 after the switch, 30 and 70 before.
  control->setlstInsulinBolus(back ? QStringLiteral("30|100") : QStringLiteral("100|100"));
  control->setlstInsulinBasal(back ? QStringLiteral("70|0") : QStringLiteral("0|0"));
  control->setlstInsulinDesc(QStringLiteral("Mix 30/70|Kurz"));
}

const Subject kSubjects[] = {
    {"the glucose grid, mmol/l switched to mg/dl",
     [](PatientDb& file) { file.glucose("3/7/2004", "07:30", 120); },
     [](PatientDb& file) -> QWidget* {
       auto* control = measurementGrid<BGDataEntry>(file, QDate(2004, 3, 7));
       control->setbgUnit(QVariant::fromValue<short>(1));
       return control;
     },
     [](QWidget* control) { return static_cast<BGDataEntry*>(control)->grid(); },
     [](QWidget* control, bool back) {
       static_cast<BGDataEntry*>(control)->setbgUnit(QVariant::fromValue<short>(back ? 1 : 0));
     },
     1,
     2,
     "6,7",
     "8",
     "130",
     "SELECT value FROM glucose ORDER BY ID",
     // 6,8 and 6,7 mmol/l; 130 mg/dl
     {"120\n123", "120\n121", "120\n121", "120\n130"}},
    {"the quick entry's glucose, mmol/l switched to mg/dl",
     [](PatientDb&) {},
     [](PatientDb& file) -> QWidget* {
       quickentry::QuickEntry* control = quickEntry(file);
       if (control != nullptr) control->setbgUnit(QVariant::fromValue<short>(1));
       return control;
     },
     [](QWidget* control) { return static_cast<quickentry::QuickEntry*>(control)->grid(); },
     [](QWidget* control, bool back) {
       static_cast<quickentry::QuickEntry*>(control)->setbgUnit(QVariant::fromValue<short>(back ? 1 : 0));
     },
     0,
     quickentry::QuickEntry::kGlucose,
     "6,7",
     "8",
     "130",
     "SELECT value FROM glucose ORDER BY ID",
     {"123", "121", "121", "130"}},
    {"the insulin grid's total, the insulin's shares switched",
     [](PatientDb& file) {
       for (const auto& [name, bolus, basal, rapid, order] :
            {std::tuple{"Mix 30/70", 30, 70, false, 1}, std::tuple{"Kurz", 100, 0, true, 2}}) {
         file.row("PreferredInsulin", {{"pat_id", 0},
                                       {"desc", QString::fromUtf8(name)},
                                       {"bolusie", bolus},
                                       {"basalie", basal},
                                       {"rapid", rapid},
                                       {"bSelectable", true},
                                       {"iSortOrder", order}});
       }
       file.insulin("3/7/2030", "12:00", 3, 7, false, "Mix 30/70");
     },
     [](PatientDb& file) -> QWidget* {
       auto* control = measurementGrid<IGDataEntry>(file, QDate(2030, 3, 7));
       control->setShowBolus(true);
       control->setShowBasal(true);
       return control;
     },
     [](QWidget* control) { return static_cast<IGDataEntry*>(control)->grid(); },
     [](QWidget* control, bool back) { switchInsulinShares(static_cast<IGDataEntry*>(control), back); },
     0,
     IGDataEntry::kTotal,
     "20",
     "5",
     "30",
     "SELECT bolusie || '/' || basalie FROM insulin ORDER BY ID",
     // 25 and 20 by 30/70; 30 by 100/0
     {"7.5/17.5", "6.0/14.0", "6.0/14.0", "30.0/0.0"}},
};

class GivenBack : public GridFixture {
 protected:
  // Types the text into the cell of the row: the first key opens the editor.
  static void typeInto(grid::UnboundGrid* cells, int row, int column, const QString& text) {
    cells->setFocus();
    cells->setRow(row);
    cells->setCol(column);
    QTest::keyClick(cells, text.at(0).toLatin1());
    ASSERT_NE(cells->cellEditor(), nullptr);
    QTest::keyClicks(cells->cellEditor(), text.mid(1));
  }

  // The subject's control over its filled file, shown and loaded.
  static std::unique_ptr<QWidget> shown(const Subject& subject, PatientDb& file) {
    subject.fill(file);
    std::unique_ptr<QWidget> control(subject.make(file));
    if (!control) return control;
    control->resize(1000, 300);
    control->show();
    control->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(control.get()));
    automation::callByName(control.get(), QStringLiteral("RefreshData"));
    return control;
  }

  // A new line of the grid: its time first.
  static void startLine(grid::UnboundGrid* cells, int row) {
    typeInto(cells, row, 1, QStringLiteral("0800"));
    QTest::keyClick(cells->cellEditor(), Qt::Key_Return);
  }

  static QLineEdit* reopen(grid::UnboundGrid* cells) {
    QTest::keyClick(cells, Qt::Key_F2);
    return cells->cellEditor();
  }

  static QString plain(const PatientDb& file, const char* query) {
    QStringList values;
    for (const QStringList& row : file.plainRows(QLatin1String(query))) values << row.join(u'|');
    return values.join(u'\n');
  }
};

TEST_F(GivenBack, ATextGivenBackByAnyRouteKeepsWhatItMeantWhenShown) {
  for (const Subject& subject : kSubjects) {
    for (std::size_t moment = 0; moment < std::size(kMoments); ++moment) {
      for (const auto& [route, routeName] : kRoutes) {
        SCOPED_TRACE(std::string(subject.name) + "; " + kMoments[moment].second + "; by " + routeName);
        PatientDb file;
        std::unique_ptr<QWidget> control = shown(subject, file);
        ASSERT_NE(control, nullptr);
        grid::UnboundGrid* cells = subject.cells(control.get());
        const QString first = QLatin1String(subject.first);
        const QString replacement = QLatin1String(subject.replacement);

        if (subject.row > 0) startLine(cells, subject.row);
        typeInto(cells, subject.row, subject.column, first);
        const Moment at = kMoments[moment].first;
        if (at != Moment::OpenReplacedUndone) QTest::keyClick(cells->cellEditor(), Qt::Key_Return);
        subject.hostSwitch(control.get(), false);
        QLineEdit* editor = at == Moment::OpenReplacedUndone ? cells->cellEditor() : reopen(cells);
        ASSERT_NE(editor, nullptr);
        QString givenBack = first;
        if (at == Moment::CorrectedReplacedUndone) {
          QTest::keyClick(editor, Qt::Key_End);
          QTest::keyClick(editor, Qt::Key_Backspace);
          QTest::keyClicks(editor, QLatin1String(subject.correction));
          givenBack = editor->text();
        }
        if (at != Moment::ReopenedReplacedUndone) QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, replacement);
        ASSERT_EQ(editor->text(), replacement);
        giveBack(editor, false, route);
        ASSERT_EQ(cells->cellEditor(), editor) << "the editor was closed";
        EXPECT_EQ(editor->text(), givenBack);
        if (at == Moment::UndoneSwitchedRedone) {
          subject.hostSwitch(control.get(), true);
          giveBack(editor, true, route);
          EXPECT_EQ(editor->text(), replacement);
        }
        QTest::keyClick(editor, Qt::Key_Return);
        // The host stores what the control holds.
        EXPECT_TRUE(automation::callByName(control.get(), QStringLiteral("Action"), {1}).ok());
        EXPECT_EQ(plain(file, subject.query), QLatin1String(subject.stored[moment]));
      }
    }
  }
}

// The texts an editor showed are told apart by when they were shown, not by
// what they read: the same text shown under another unit or other shares,
// and a text typed anew that reads as one just undone, each keep the meaning
// of their own moment, whichever route took the text back.
TEST_F(GivenBack, ATextThatReadsLikeAnotherKeepsTheMeaningOfItsOwnMoment) {
  // Per subject: the text typed first (before the switch), the other text,
  // a third one, and what the file holds for each case below.
  struct Texts {
    const char* first;
    const char* other;
    const char* third;
    std::array<const char*, 5> stored;
  };
  const Texts texts[] = {
      // 6,7 and 7 mmol/l, 6,7 mg/dl
      {"6,7", "7", "9", {"120\n121", "120\n126", "120\n126", "120\n7", "120\n121"}},
      {"6,7", "7", "9", {"121", "126", "126", "7", "121"}},
      // 20 and 5 by 30/70, 20 by 100/0
      {"20", "5", "9", {"6.0/14.0", "1.5/3.5", "1.5/3.5", "20.0/0.0", "6.0/14.0"}},
  };
  struct Case {
    const char* name;
    // From the first text typed, before the switch.
    std::function<void(const Subject&, QWidget*, QLineEdit*, const Texts&, Route)> steps;
    // A call of code that redoes, with more left to redo, leaves the editor
    // as an Undo to the same text would: it cannot tell them apart.
    bool byCode = true;
  };
  const auto replace = [](QLineEdit* editor, const char* text) {
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, QLatin1String(text));
  };
  const auto undoUntil = [](QLineEdit* editor, const char* text, Route route) {
    for (int i = 0; i < 6 && editor->text() != QLatin1String(text); ++i) giveBack(editor, false, route);
    EXPECT_EQ(editor->text(), QLatin1String(text));
  };
  const Case cases[] = {
      {"the first text typed again after the switch, the first one given back",
       [&](const Subject& subject, QWidget* control, QLineEdit* editor, const Texts& t, Route route) {
         subject.hostSwitch(control, false);
         replace(editor, t.other);
         replace(editor, t.first);
         undoUntil(editor, t.other, route);
         undoUntil(editor, t.first, route);
       }},
      {"the other text typed after the switch and undone, typed anew after the switch back",
       [&](const Subject& subject, QWidget* control, QLineEdit* editor, const Texts& t, Route route) {
         subject.hostSwitch(control, false);
         replace(editor, t.other);
         undoUntil(editor, t.first, route);
         subject.hostSwitch(control, true);
         replace(editor, t.other);
       }},
      {"the other text typed with nothing switched or undone",
       [&](const Subject&, QWidget*, QLineEdit* editor, const Texts& t, Route) { replace(editor, t.other); }},
      {"the other, the first and a third text typed after the switch, all undone, redone but the last",
       [&](const Subject& subject, QWidget* control, QLineEdit* editor, const Texts& t, Route route) {
         subject.hostSwitch(control, false);
         for (const char* text : {t.other, t.first, t.third}) replace(editor, text);
         for (int i = 0; i < 3; ++i) giveBack(editor, false, route);
         EXPECT_EQ(editor->text(), QLatin1String(t.first));
         for (int i = 0; i < 2; ++i) giveBack(editor, true, route);
         EXPECT_EQ(editor->text(), QLatin1String(t.first));
       },
       false},
      // The editor takes back the whole replacement at once, to the text
      // shown before it, past the same text typed on the way.
      {"the first text typed over itself after the switch and added to, undone",
       [&](const Subject& subject, QWidget* control, QLineEdit* editor, const Texts& t, Route route) {
         subject.hostSwitch(control, false);
         replace(editor, t.first);
         QTest::keyClicks(editor, QLatin1String(t.third));
         giveBack(editor, false, route);
         EXPECT_EQ(editor->text(), QLatin1String(t.first));
       }},
  };
  for (std::size_t s = 0; s < std::size(kSubjects); ++s) {
    const Subject& subject = kSubjects[s];
    for (std::size_t n = 0; n < std::size(cases); ++n) {
      for (const auto& [route, routeName] : kRoutes) {
        if (route == Route::Code && !cases[n].byCode) continue;
        SCOPED_TRACE(std::string(subject.name) + "; " + cases[n].name + "; by " + routeName);
        PatientDb file;
        std::unique_ptr<QWidget> control = shown(subject, file);
        ASSERT_NE(control, nullptr);
        grid::UnboundGrid* cells = subject.cells(control.get());
        if (subject.row > 0) startLine(cells, subject.row);
        typeInto(cells, subject.row, subject.column, QLatin1String(texts[s].first));
        QLineEdit* editor = cells->cellEditor();
        ASSERT_NE(editor, nullptr);
        cases[n].steps(subject, control.get(), editor, texts[s], route);
        ASSERT_EQ(cells->cellEditor(), editor) << "the editor was closed";
        QTest::keyClick(editor, Qt::Key_Return);
        EXPECT_TRUE(automation::callByName(control.get(), QStringLiteral("Action"), {1}).ok());
        EXPECT_EQ(plain(file, subject.query), QLatin1String(texts[s].stored[n]));
      }
    }
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
