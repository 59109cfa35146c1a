#pragma once

// A quick entry made as a host makes it, over a fixture patient with two
// selectable insulins and two stock comments, shown and active so that Qt
// Test can type into it, with the shipped German texts and scripted message
// boxes.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <memory>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/entry_file.h"
#include "database/reader_session.h"
#include "fixtures/patient_db.h"
#include "grids/quickentry/quick_entry.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/ole_format.h"
#include "platform/canvas/ole_color.h"
#include "platform/ui/scripted_ui_service.h"

namespace quick_entry_test {

using zevaro::grids::quickentry::QuickEntry;
using zevaro::testing::PatientDb;

class QuickEntryTest : public ::testing::Test {
 public:
  void SetUp() override {
    db.row("PreferredInsulin", {{"desc", "Actrapid"},
                                {"manufacturer", "A"},
                                {"bolusie", 100},
                                {"basalie", 0},
                                {"rapid", -1},
                                {"bSelectable", -1},
                                {"iSortOrder", 1}});
    db.row("PreferredInsulin", {{"desc", "Mischinsulin"},
                                {"manufacturer", "B"},
                                {"bolusie", 30},
                                {"basalie", 70},
                                {"rapid", 0},
                                {"bSelectable", -1},
                                {"iSortOrder", 2}});
    db.row("PreferredInsulin", {{"desc", "Alt"}, {"bolusie", 50}, {"basalie", 50}, {"bSelectable", 0}});
    db.row("COMMENTS", {{"desc", "vor dem Sport"}});
    db.row("COMMENTS", {{"desc", "nach dem Essen"}});
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    entry = create();
    entry->setDatabaseName(db.path());
    entry->setShowIG(true);
    entry->setShowIGType(true);
    entry->setShowBU(true);
    entry->setShowBP(true);
    entry->setShowSP(true);
    entry->setShowMed(true);
    entry->RefreshData();
    QObject::connect(entry.get(), &QuickEntry::StatusChanged, entry.get(),
                     [this](const QString& text) { statuses.append(text); });
    QObject::connect(entry.get(), &QuickEntry::DataModified, entry.get(), [this] { ++modified; });
  }

  static std::unique_ptr<QuickEntry> create() {
    QWidget* widget =
        zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.QuickEntry"));
    std::unique_ptr<QuickEntry> control(qobject_cast<QuickEntry*>(widget));
    if (control) control->initProperties();
    return control;
  }

  void show() {
    entry->resize(1200, 260);
    entry->show();
    entry->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(entry.get()));
  }

  // Types a text into a cell: the first key starts the edit, the rest goes
  // into the cell editor, Enter ends it.
  void type(int row, int column, const QString& text) {
    auto* grid = entry->grid();
    grid->setFocus();
    grid->setRow(row);
    grid->setCol(column);
    QTest::keyClick(grid, text.at(0).toLatin1());
    if (QLineEdit* editor = grid->cellEditor()) {
      QTest::keyClicks(editor, text.mid(1));
      QTest::keyClick(editor, Qt::Key_Return);
    }
  }

  // The keys of one cell of the current row: the first starts the editor,
  // the rest go into it, which stays open.
  void keys(int column, const QString& text) {
    auto* grid = entry->grid();
    grid->setFocus();
    grid->setCol(column);
    QTest::keyClick(grid, text.at(0).toLatin1());
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClicks(grid->cellEditor(), text.mid(1));
  }

  // Enter on a list cell opens its list; the keys choose, Enter takes.
  void choose(int row, int column, const QList<Qt::Key>& keys) {
    auto* grid = entry->grid();
    grid->setFocus();
    grid->setRow(row);
    grid->setCol(column);
    QTest::keyClick(grid, Qt::Key_Return);
    QWidget* list = QApplication::focusWidget();
    ASSERT_NE(list, grid);
    for (Qt::Key key : keys) QTest::keyClick(list, key);
    QTest::keyClick(list, Qt::Key_Return);
  }

  // The rows of a table, one text per row, the columns joined by "|".
  QStringList stored(const QString& table, const QStringList& columns) {
    QStringList result;
    // Read with the file's own password, whatever file the host named.
    const zevaro::database::PasswordOfFile password({db.path(), db.password()});
    zevaro::database::ReaderSession session(db.path(), true);
    auto query = session.open(QStringLiteral("SELECT * FROM %1 ORDER BY vdate, vtime, ID").arg(table));
    if (!query.isOpen()) return {QStringLiteral("not readable")};
    for (query.moveFirst(); !query.atEnd(); query.moveNext()) {
      QStringList cells;
      for (const QString& column : columns) {
        const QVariant value = query.field(column);
        if (column == QLatin1String("vdate")) {
          cells << zevaro::automation::oleFormat(value, QStringLiteral("dd.mm.yyyy"));
        } else if (column == QLatin1String("vtime")) {
          cells << zevaro::automation::oleFormat(value, QStringLiteral("hh:nn"));
        } else {
          cells << value.toString();
        }
      }
      result << cells.join(QLatin1Char('|'));
    }
    return result;
  }

  QStringList messageTexts() const {
    QStringList texts;
    for (const auto& box : ui.messages()) texts << box.text;
    return texts;
  }

  static QString text(int number, const QStringList& inserts = {}) {
    return zevaro::common::loadres(number, inserts).value_or(QStringLiteral("<missing>"));
  }

  zevaro::ui::ScriptedUiService ui;
  PatientDb db;
  std::unique_ptr<QuickEntry> entry;
  QStringList statuses;
  int modified = 0;
};

}  // namespace quick_entry_test
