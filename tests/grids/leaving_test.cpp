// What the user typed into a cell of any grid or of the quick entry counts
// however the cell is left for the host's widgets: the host's save in its own
// answer to the click, key, page change or focus change stores it once, as
// typed, and so does a save after events ran; the focus stays where the user
// put it. The file is read back past the library, with SQLCipher.
//
// The suite leaves the glucose grid and the quick entry in every way, and
// each other grid (the same cell editor, another save) in a share of the ways,
// each way in one grid at least; scripts/grid-leaving.sh runs every grid in
// every way (ZEVARO4_GRID_LEAVING_ALL).
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "common/library_state.h"
#include "fixtures/leaving_host.h"
#include "fixtures/patient_db.h"
#include "grid_fixture.h"
#include "grids/quickentry/quick_entry.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_grid.h"

namespace zevaro::grids::testing {
namespace {

using zevaro::testing::allWaysOfLeaving;
using zevaro::testing::Leave;
using zevaro::testing::LeavingHost;
using zevaro::testing::PatientDb;

// One control the user types into: a correction of the time of the day's
// entry in the grids, a glucose on a new line of the quick entry.
struct Typing {
  const char* progId;
  const char* table;
  int column;
  const char* typed;
  const char* query;     // what the file holds afterwards, read past the library
  QStringList expected;  // the rows of the query
};

const Typing kTypings[] = {
    {"ZEVARO4OCX.BGDataEntry",
     "glucose",
     1,
     "0915",
     "SELECT strftime('%H:%M', round(vtime * 86400), 'unixepoch'), value FROM glucose",
     {"09:15|120"}},
    {"ZEVARO4OCX.BPDataEntry",
     "pressure",
     1,
     "0915",
     "SELECT strftime('%H:%M', round(vtime * 86400), 'unixepoch'), BPSys FROM pressure",
     {"09:15|130"}},
    {"ZEVARO4OCX.IGDataEntry",
     "insulin",
     1,
     "0915",
     "SELECT strftime('%H:%M', round(vtime * 86400), 'unixepoch'), bolusie FROM insulin",
     {"09:15|4.0"}},
    {"ZEVARO4OCX.MZDataEntry",
     "intakes",
     1,
     "0915",
     "SELECT strftime('%H:%M', round(vtime * 86400), 'unixepoch'), value FROM intakes",
     {"09:15|3.0"}},
    {"ZEVARO4OCX.SPDataEntry",
     "activities",
     1,
     "0915",
     "SELECT strftime('%H:%M', round(vtime * 86400), 'unixepoch'), value FROM activities",
     {"09:15|30"}},
    {"ZEVARO4OCX.MedDataEntry",
     "medicaldata",
     1,
     "0915",
     "SELECT strftime('%H:%M', round(vtime * 86400), 'unixepoch'), value FROM medicaldata",
     {"09:15|500.0"}},
    {"ZEVARO4OCX.QuickEntry",
     "glucose",
     quickentry::QuickEntry::kGlucose,
     "123",
     "SELECT value FROM glucose ORDER BY ID",
     {"120", "123"}},
};

// The ways that put the focus on another widget (or none).
const QList<Leave> kFocusElsewhere{Leave::ListRowClicked, Leave::ListRowPressed, Leave::ButtonClicked,
                                   Leave::OtherWindow, Leave::NoWindow};

class GridLeaving : public GridFixture {
 protected:
  void fill(PatientDb& file) {
    file.glucose("3/7/2004", "07:30", 120)
        .pressure("3/7/2004", "07:30", 130, 80, 70)
        .insulin("3/7/2004", "07:30", 4, 0, false, "Normal")
        .meal("3/7/2004", "07:30", 3, "Brot")
        .sport("3/7/2004", "07:30", 30, "Laufen")
        .medication("3/7/2004", "07:30", 500, "Metformin");
  }

  // The control over the fixture file on 7 March 2004, loaded and edited in place.
  QWidget* control(const Typing& typing, PatientDb& file) {
    QWidget* made = automation::ControlFactory::instance().create(QLatin1String(typing.progId));
    if (made == nullptr) return nullptr;
    if (auto* grid = qobject_cast<MeasurementGrid*>(made)) {
      prepare(*grid, QDate(2004, 3, 7));
    } else {
      static_cast<automation::Control*>(made)->initProperties();
    }
    automation::setByName(made, QStringLiteral("DBPW"), file.password());
    automation::setByName(made, QStringLiteral("DatabaseName"), file.path());
    automation::callByName(made, QStringLiteral("RefreshData"));
    return made;
  }

  static grid::UnboundGrid* cellsOf(QWidget* control) {
    if (auto* grid = qobject_cast<MeasurementGrid*>(control)) return grid->grid();
    return static_cast<quickentry::QuickEntry*>(control)->grid();
  }

  // Types the text into the cell, the editor left open.
  static void typeOpen(grid::UnboundGrid* cells, int column, const QString& text) {
    cells->setFocus();
    cells->setRow(0);
    cells->setCol(column);
    QTest::keyClick(cells, text.at(0).toLatin1());
    if (QLineEdit* editor = cells->cellEditor()) QTest::keyClicks(editor, text.mid(1));
  }

  static QStringList rows(const PatientDb& file, const char* query) {
    QStringList result;
    for (const QStringList& row : file.plainRows(QLatin1String(query))) result << row.join(u'|');
    return result;
  }
};

TEST_F(GridLeaving, ATypedCellIsStoredOnceAsTypedWhateverLeavesIt) {
  const bool everyWay = !qEnvironmentVariableIsEmpty("ZEVARO4_GRID_LEAVING_ALL");
  const auto& ways = allWaysOfLeaving();
  for (std::size_t which = 0; which < std::size(kTypings); ++which) {
    const Typing& typing = kTypings[which];
    const bool allOfThem = everyWay || which == 0 || which + 1 == std::size(kTypings);
    for (std::size_t index = 0; index < ways.size(); ++index) {
      const auto& [way, name] = ways[index];
      if (way == Leave::Tab || way == Leave::Backtab) continue;  // they move from cell to cell
      if (!allOfThem && index % (std::size(kTypings) - 2) != which - 1) continue;
      for (const bool inTheAnswer : {true, false}) {
        SCOPED_TRACE(std::string(typing.progId) + ", " + name +
                     (inTheAnswer ? ", saved in the answer" : ", saved after"));
        PatientDb file;
        fill(file);
        QWidget* made = control(typing, file);
        ASSERT_NE(made, nullptr);
        const QPointer<QWidget> held(made);
        LeavingHost host(made);
        grid::UnboundGrid* cells = cellsOf(made);
        typeOpen(cells, typing.column, QLatin1String(typing.typed));
        ASSERT_NE(cells->cellEditor(), nullptr);
        QStringList storedInTheAnswer;
        host.answer(way, [&] {
          if (!inTheAnswer) return;
          automation::callByName(made, QStringLiteral("Action"), {1});
          storedInTheAnswer = rows(file, typing.query);
        });
        host.leave(way);
        EXPECT_TRUE(host.answered());
        if (inTheAnswer) {
          EXPECT_EQ(storedInTheAnswer, typing.expected) << "saved in the answer";
        }
        QCoreApplication::processEvents();
        // Where the user or the host put the focus elsewhere, it stays there.
        if (kFocusElsewhere.contains(way)) {
          QWidget* focus = QApplication::focusWidget();
          EXPECT_TRUE(focus == nullptr || !cells->isAncestorOf(focus))
              << "the grid took the focus back: " << focus->metaObject()->className();
        }
        ASSERT_TRUE(held);
        automation::callByName(made, QStringLiteral("Action"), {1});
        EXPECT_EQ(rows(file, typing.query), typing.expected);
      }
    }
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
