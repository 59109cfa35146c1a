#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <utility>

#include "platform/grid/grid_drop_down.h"
#include "platform/grid/unbound_grid.h"
#include "platform/grid/virtual_keys.h"
#include "platform/ui/scripted_ui_service.h"

namespace zevaro::grid {
namespace {

// A row source over a list of rows of texts, with the bookmark scheme of the
// controls (the row index as text) and a log of the requests.
class ListSource : public UnboundRowSource {
 public:
  std::vector<QStringList> rows;
  QStringList log;
  // A column whose writes are refused.
  int refuseColumn = -1;
  UnboundGrid* grid = nullptr;

  int rowOf(const QVariant& bookmark, int offset) const {
    const int count = static_cast<int>(rows.size());
    int row = bookmark.isNull() ? (offset < 0 ? count + offset : offset - 1) : bookmark.toInt() + offset;
    return row < 0 || row >= count ? -9999 : row;
  }
  void unboundReadData(const QVariant& bookmark, int column, QVariant& value) override {
    const int row = rowOf(bookmark, 0);
    value = row < 0 ? QVariant() : QVariant(rows[static_cast<size_t>(row)].value(column));
  }
  void unboundWriteData(QVariant& bookmark, int column, const QVariant& value) override {
    log << QStringLiteral("write %1 %2 %3").arg(bookmark.toString()).arg(column).arg(value.toString());
    const int row = rowOf(bookmark, 0);
    if (row < 0 || column == refuseColumn) {
      bookmark = QVariant();
      return;
    }
    rows[static_cast<size_t>(row)][column] = value.toString();
    if (afterWrite) afterWrite();
  }
  // What the owner does after a write (tells the host, whose answer may reload).
  std::function<void()> afterWrite;
  void unboundAddData(QVariant& bookmark, int column, const QVariant& value) override {
    log << QStringLiteral("add %1 %2 %3")
               .arg(bookmark.isNull() ? "null" : bookmark.toString())
               .arg(column)
               .arg(value.toString());
    if (bookmark.isNull()) {
      rows.push_back(QStringList{"", "", ""});
      bookmark = QString::number(rows.size() - 1);
      grid->setApproxCount(static_cast<int>(rows.size()));
    }
    if (column == refuseColumn) {
      rows.pop_back();
      grid->setApproxCount(static_cast<int>(rows.size()));
      bookmark = QVariant();
      return;
    }
    rows[static_cast<size_t>(bookmark.toInt())][column] = value.toString();
  }
  void unboundDeleteRow(QVariant& bookmark) override {
    const int row = rowOf(bookmark, 0);
    if (row < 0) {
      bookmark = QVariant();
      return;
    }
    rows.erase(rows.begin() + row);
    grid->setApproxCount(static_cast<int>(rows.size()));
  }
  void unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                  int& position) override {
    const int row = rowOf(start, offset);
    bookmark = row < 0 ? QVariant() : QVariant(QString::number(row));
    if (row >= 0) position = row;
  }
};

class UnboundGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    source.rows = {{"a", "1", "x"}, {"b", "2", "y"}, {"c", "3", "z"}};
    source.grid = &grid;
    grid.setRowSource(&source);
    grid.setColumnCount(3);
    grid.resize(400, 300);
    grid.show();
    grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&grid));
    grid.setApproxCount(3);
    grid.rebind();
    grid.setRow(0);
  }

  // Types a text into a cell: the first key starts the editor, the rest goes to it.
  void type(int row, int column, const QString& text) {
    grid.setRow(row);
    grid.setCol(column);
    QTest::keyClick(&grid, text.at(0).toLatin1());
    if (grid.cellEditor() != nullptr) QTest::keyClicks(grid.cellEditor(), text.mid(1));
  }
  void enter() {
    QWidget* target = grid.cellEditor() != nullptr ? static_cast<QWidget*>(grid.cellEditor()) : &grid;
    QTest::keyClick(target, Qt::Key_Return);
  }

  ui::ScriptedUiService ui;
  ListSource source;
  UnboundGrid grid;
};

TEST_F(UnboundGridTest, ShowsTheOwnersRowsAndTheRowForAdding) {
  EXPECT_EQ(grid.model()->rowCount(), 4);
  EXPECT_EQ(grid.model()->index(1, 2).data().toString(), "y");
  EXPECT_EQ(grid.model()->index(3, 0).data().toString(), "");
  grid.setRow(2);
  EXPECT_EQ(grid.bookmark().toString(), "2");
  EXPECT_FALSE(grid.addNewMode());
  grid.setRow(3);
  EXPECT_TRUE(grid.bookmark().isNull());
  EXPECT_TRUE(grid.addNewMode());
  grid.setBookmark(QStringLiteral("1"));
  EXPECT_EQ(grid.row(), 1);
  grid.setAllowAddNew(false);
  EXPECT_EQ(grid.model()->rowCount(), 3);
}

TEST_F(UnboundGridTest, AChangedCellIsWrittenWhenTheRowIsLeft) {
  QSignalSpy change(&grid, &UnboundGrid::change);
  type(0, 1, "42");
  enter();
  EXPECT_EQ(grid.cellText(1), "42");
  EXPECT_TRUE(source.log.isEmpty());  // kept with the row until it is left
  EXPECT_GE(change.count(), 1);
  grid.setRow(1);
  EXPECT_EQ(source.log, QStringList{"write 0 1 42"});
  EXPECT_EQ(source.rows[0][1], "42");
}

TEST_F(UnboundGridTest, TheKeyThatStartsAnEditReachesTheCheck) {
  std::vector<std::pair<int, int>> asked;
  QObject::connect(&grid, &UnboundGrid::beforeColumnEdit, [&](int column, int key, bool* cancel) {
    asked.emplace_back(column, key);
    *cancel = column == 0;
  });
  type(0, 0, "q");
  EXPECT_EQ(grid.cellEditor(), nullptr);
  EXPECT_EQ(grid.row(), 0);  // a refused key does not search for a row
  type(0, 2, "k");
  ASSERT_NE(grid.cellEditor(), nullptr);
  EXPECT_EQ(grid.cellEditor()->text(), "k");
  EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{0, 'q'}, {2, 'k'}}));
}

// In overtype a typed character replaces the one after the caret; at the
// end of the text, or over a selection, typing is as usual.
TEST_F(UnboundGridTest, OvertypeReplacesTheCharacterAfterTheCaret) {
  source.rows[0][2] = "abcd";
  grid.setOvertype(true);
  grid.setRow(0);
  grid.setCol(2);
  QTest::keyClick(&grid, Qt::Key_F2);
  QLineEdit* editor = grid.cellEditor();
  ASSERT_NE(editor, nullptr);
  editor->setCursorPosition(1);
  QTest::keyClicks(editor, "XY");
  EXPECT_EQ(editor->text(), "aXYd");
  QTest::keyClicks(editor, "ZW");
  EXPECT_EQ(editor->text(), "aXYZW");
  grid.setOvertype(false);
  editor->setCursorPosition(0);
  QTest::keyClick(editor, 'q');
  EXPECT_EQ(editor->text(), "qaXYZW");
}

TEST_F(UnboundGridTest, ARefusedCellKeepsTheEditorWithTheUsersText) {
  QObject::connect(&grid, &UnboundGrid::beforeColumnUpdate,
                   [&](int column, const QVariant& old, bool* cancel) {
                     EXPECT_EQ(column, 1);
                     EXPECT_EQ(old.toString(), "1");
                     *cancel = grid.cellText(1) == "bad";
                     if (grid.cellText(1) == "7") grid.setCellText(1, "07");
                   });
  type(0, 1, "bad");
  enter();
  ASSERT_NE(grid.cellEditor(), nullptr);
  EXPECT_EQ(grid.cellEditor()->text(), "bad");
  grid.setRow(2);  // moving away is refused too
  EXPECT_EQ(grid.row(), 0);
  grid.cellEditor()->setText("7");
  enter();
  EXPECT_EQ(grid.cellEditor(), nullptr);
  EXPECT_EQ(grid.cellText(1), "07");
}

TEST_F(UnboundGridTest, RowCheckCanRefuseAndCompleteTheRow) {
  int asked = 0;
  QObject::connect(&grid, &UnboundGrid::beforeRowUpdate, [&](bool* cancel) {
    ++asked;
    if (grid.cellText(2).isEmpty()) grid.setCellText(2, "filled");
    *cancel = grid.cellText(0) == "stop";
  });
  type(3, 0, "stop");
  enter();
  EXPECT_FALSE(grid.updateRow());
  EXPECT_EQ(source.rows.size(), 3u);
  type(3, 0, "d");
  enter();
  grid.setRow(0);
  EXPECT_EQ(asked, 2);
  ASSERT_EQ(source.rows.size(), 4u);
  EXPECT_EQ(source.rows[3], (QStringList{"d", "", "filled"}));
  EXPECT_EQ(source.log, (QStringList{"add null 0 d", "add 3 2 filled"}));
  EXPECT_EQ(grid.model()->rowCount(), 5);
}

// Lines are typed one after another into the row for adding: moving off it
// hands the line over (after the row check) and opens the next one, whether
// by Down from the cell editor, Enter on the closed cell, Tab past the last
// cell or a click below the rows. A refused line stays with its text.
TEST_F(UnboundGridTest, LineAfterLineIsTypedIntoTheRowForAdding) {
  int checks = 0;
  QObject::connect(&grid, &UnboundGrid::beforeRowUpdate, [&](bool* cancel) {
    ++checks;
    *cancel = grid.cellText(0) == "stop";
  });
  type(3, 0, "d1");
  QTest::keyClick(grid.cellEditor(), Qt::Key_Down);
  EXPECT_EQ(grid.row(), 4);
  EXPECT_TRUE(grid.addNewMode());
  EXPECT_EQ(grid.col(), 0);

  type(4, 1, "d2");
  enter();  // closes the cell
  EXPECT_EQ(grid.row(), 4);
  enter();  // finishes the line
  EXPECT_EQ(grid.row(), 5);
  EXPECT_TRUE(grid.addNewMode());

  type(5, 2, "d3");
  QTest::keyClick(grid.cellEditor(), Qt::Key_Tab);
  EXPECT_EQ(grid.row(), 6);
  EXPECT_EQ(grid.col(), 0);

  type(6, 0, "d4");
  const QRect last = grid.visualRect(grid.model()->index(6, 0));
  ASSERT_LT(last.bottom() + 10, grid.viewport()->height());
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(last.center().x(), last.bottom() + 10));
  EXPECT_EQ(grid.row(), 7);
  EXPECT_TRUE(grid.addNewMode());

  // Nothing typed: Down and Enter leave the row for adding as it is.
  QTest::keyClick(&grid, Qt::Key_Down);
  QTest::keyClick(&grid, Qt::Key_Return);
  EXPECT_EQ(grid.row(), 7);

  type(7, 0, "stop");
  QTest::keyClick(grid.cellEditor(), Qt::Key_Down);
  EXPECT_EQ(grid.row(), 7);
  EXPECT_EQ(grid.cellText(0), "stop");

  ASSERT_EQ(source.rows.size(), 7u);
  EXPECT_EQ(source.rows[3], (QStringList{"d1", "", ""}));
  EXPECT_EQ(source.rows[4], (QStringList{"", "d2", ""}));
  EXPECT_EQ(source.rows[5], (QStringList{"", "", "d3"}));
  EXPECT_EQ(source.rows[6], (QStringList{"d4", "", ""}));
  EXPECT_EQ(checks, 5);
  EXPECT_EQ(grid.model()->rowCount(), 8);
}

// Tab goes from cell to cell along a line and on to the next line, with or
// without an open cell editor; Shift+Tab goes back.
TEST_F(UnboundGridTest, TabMovesAlongTheLineAndOnToTheNext) {
  grid.setFocus();
  grid.setRow(0);
  grid.setCol(1);
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(grid.col(), 2);
  QTest::keyClick(&grid, Qt::Key_Tab);
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(grid.col(), 0);
  QTest::keyClick(&grid, Qt::Key_Backtab);
  EXPECT_EQ(grid.row(), 0);
  EXPECT_EQ(grid.col(), 2);
  type(0, 2, "q");
  QTest::keyClick(grid.cellEditor(), Qt::Key_Tab);
  EXPECT_EQ(grid.cellEditor(), nullptr);
  EXPECT_EQ(grid.row(), 1);
  EXPECT_EQ(source.rows[0][2], "q");  // the line left is written
}

// Numbers are shown in the user's notation.
TEST_F(UnboundGridTest, NumbersAreShownWithTheLocalesDecimalSign) {
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct NumberSource : ListSource {
    void unboundReadData(const QVariant& bookmark, int column, QVariant& value) override {
      ListSource::unboundReadData(bookmark, column, value);
      if (column == 1 && !value.isNull()) value = value.toDouble() + 0.5;
    }
  } numbers;
  numbers.rows = source.rows;
  numbers.grid = &grid;
  grid.setRowSource(&numbers);
  grid.rebind();
  EXPECT_EQ(grid.model()->index(0, 1).data().toString(), "1,5");
  EXPECT_EQ(grid.model()->index(2, 1).data().toString(), "3,5");
  EXPECT_EQ(grid.model()->index(0, 0).data().toString(), "a");
  grid.setRowSource(&source);
  QLocale::setDefault(saved);
}

TEST_F(UnboundGridTest, ARefusedAddLeavesTheRowForAddingWithItsText) {
  source.refuseColumn = 1;
  QObject::connect(&grid, &UnboundGrid::dataError, [](int, int* response) { *response = 0; });
  type(3, 0, "n");
  enter();
  type(3, 1, "9");
  enter();
  EXPECT_FALSE(grid.updateRow());
  EXPECT_EQ(source.rows.size(), 3u);
  EXPECT_EQ(grid.model()->rowCount(), 4);
  EXPECT_TRUE(grid.addNewMode());
  EXPECT_EQ(grid.cellText(0), "n");
  EXPECT_TRUE(ui.messages().isEmpty());
  QTest::keyClick(&grid, Qt::Key_Escape);  // gives the row up
  EXPECT_EQ(grid.cellText(0), "");
  EXPECT_FALSE(grid.rowChanged());
}

TEST_F(UnboundGridTest, KeysCanBeSwallowedAndEscapeUndoesTheTyping) {
  QObject::connect(&grid, &UnboundGrid::keyDown, [](int* key, int) {
    if (*key == kKeyDelete) *key = 0;
  });
  grid.setAllowDelete(true);
  QTest::keyClick(&grid, Qt::Key_Delete);
  EXPECT_EQ(source.rows.size(), 3u);
  type(1, 2, "new");
  QTest::keyClick(grid.cellEditor(), Qt::Key_Escape);
  EXPECT_EQ(grid.cellEditor(), nullptr);
  EXPECT_EQ(grid.cellText(2), "y");
}

TEST_F(UnboundGridTest, PointsAndMouseNoticesUseGridPixels) {
  grid.setRecordSelectors(true);
  QApplication::processEvents();
  const QRect header = grid.horizontalHeader()->geometry();
  EXPECT_EQ(grid.pointAt(header.left() + 5, header.center().y()), kAreaColumnHeader);
  EXPECT_EQ(grid.pointAt(grid.viewport()->geometry().center().x(), grid.viewport()->geometry().center().y()),
            kAreaDataArea);
  EXPECT_EQ(grid.pointAt(grid.verticalHeader()->geometry().center().x(),
                         grid.verticalHeader()->geometry().center().y()),
            kAreaRecordSelector);
  EXPECT_EQ(grid.pointAt(-3, 5), kAreaNotInGrid);

  QSignalSpy mouse(&grid, &UnboundGrid::mouseUp);
  grid.setRow(1);
  const QPoint cell = grid.visualRect(grid.model()->index(0, 1)).center();
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, cell);
  ASSERT_EQ(mouse.count(), 1);
  EXPECT_EQ(mouse[0][0].toInt(), 2);
  EXPECT_EQ(grid.pointAt(mouse[0][2].toDouble(), mouse[0][3].toDouble()), kAreaDataArea);
  EXPECT_EQ(grid.row(), 1);  // the right button leaves the current row
}

TEST_F(UnboundGridTest, CellStylesAreAskedPerCellAndColumnsFollowTheirSettings) {
  std::vector<std::pair<QString, int>> asked;
  QObject::connect(&grid, &UnboundGrid::fetchCellStyle,
                   [&](int, int, const QVariant& bookmark, int column, CellStyle* style) {
                     asked.emplace_back(bookmark.toString(), column);
                     style->backColor = Qt::cyan;
                   });
  grid.setColumnFetchStyle(2, true);
  grid.setColumnCaption(0, "Datum");
  grid.setColumnWidthTwips(0, 1500);
  grid.setColumnVisible(1, false);
  grid.viewport()->repaint();
  EXPECT_FALSE(asked.empty());
  for (const auto& [bookmark, column] : asked) EXPECT_EQ(column, 2);
  EXPECT_EQ(grid.model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Datum");
  EXPECT_EQ(grid.columnWidthPixels(0), 100);
  EXPECT_TRUE(grid.isColumnHidden(1));
  grid.setColumnFooters(true);
  grid.setColumnFooterText(2, "Summe");
  QApplication::processEvents();
  EXPECT_EQ(grid.pointAt(grid.width() / 2, grid.viewport()->geometry().bottom() + 3), kAreaColumnFooter);
}

TEST_F(UnboundGridTest, SettingsAreReachedByName) {
  EXPECT_TRUE(grid.setProperty("MarqueeStyle", 1));
  EXPECT_TRUE(grid.setProperty("RecordSelectors", true));
  EXPECT_TRUE(grid.setProperty("MultiSelect", 0));
  EXPECT_EQ(grid.marqueeStyle(), 1);
  EXPECT_TRUE(grid.recordSelectors());
  EXPECT_TRUE(QMetaObject::invokeMethod(&grid, "Refresh"));
}

TEST(GridDropDownTest, EnterTakesEscapeAndFocusLossDismiss) {
  QWidget host;
  host.resize(300, 200);
  auto* list = new QComboBox(&host);
  list->addItems({"eins", "zwei"});
  auto* other = new QLineEdit(&host);
  GridDropDown dropDown(list);
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  QSignalSpy taken(&dropDown, &GridDropDown::taken);
  QSignalSpy dismissed(&dropDown, &GridDropDown::dismissed);
  EXPECT_FALSE(dropDown.isShown());
  dropDown.showOver(QRect(10, 20, 100, 18));
  EXPECT_TRUE(dropDown.isShown());
  EXPECT_EQ(list->geometry().topLeft(), QPoint(10, 20));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(taken.count(), 1);
  EXPECT_FALSE(dropDown.isShown());
  dropDown.showOver(QRect(10, 20, 100, 18));
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_EQ(dismissed.count(), 1);
  dropDown.showOver(QRect(10, 20, 100, 18));
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(dismissed.count(), 2);
  EXPECT_FALSE(dropDown.isShown());
}

// A list that stays on Escape and takes its choice when the focus leaves.
TEST(GridDropDownTest, EscapeMayKeepTheListAndFocusLossMayTake) {
  QWidget host;
  host.resize(300, 200);
  auto* list = new QComboBox(&host);
  list->addItems({"eins", "zwei"});
  auto* other = new QLineEdit(&host);
  GridDropDown dropDown(list);
  dropDown.setEscapeKeepsList(true);
  dropDown.setFocusLossTakes(true);
  host.show();
  host.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host));
  QSignalSpy taken(&dropDown, &GridDropDown::taken);
  QSignalSpy dismissed(&dropDown, &GridDropDown::dismissed);
  dropDown.showOver(QRect(10, 20, 100, 18));
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_TRUE(dropDown.isShown());
  EXPECT_EQ(dismissed.count(), 0);
  other->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(taken.count(), 1);
  EXPECT_EQ(dismissed.count(), 0);
  EXPECT_FALSE(dropDown.isShown());
}

// A grid of its own over the two rows of `source`, shown, at the second
// cell of the first row; the test deletes it.
UnboundGrid* shownGrid(ListSource& source) {
  auto* grid = new UnboundGrid;
  source.grid = grid;
  grid->setRowSource(&source);
  grid->setColumnCount(3);
  grid->resize(400, 300);
  grid->show();
  grid->setApproxCount(2);
  grid->rebind();
  grid->setRow(0);
  grid->setCol(1);
  return grid;
}

// A handler of the grid's events may show a dialog in which the host
// destroys the grid (a typed character or F2 asks whether the cell may be
// edited, a key and a double click are told first): the key or the click
// ends there, with nothing of the grid touched.
TEST(UnboundGridGone, DestroyedInTheAnswerToAKeyOrDoubleClickTheEventEndsThere) {
  enum class Answer { KeyDown, BeforeEdit, DoubleClick, BeforeEditOfADoubleClick };
  struct Case {
    const char* name;
    Answer answer;
    Qt::Key key;
    const char* text;
  };
  ui::ScriptedUiService ui;
  for (const Case& c : {Case{"a character typed, asked before the edit", Answer::BeforeEdit, Qt::Key_7, "7"},
                        Case{"the space, asked before the edit", Answer::BeforeEdit, Qt::Key_Space, " "},
                        Case{"F2, asked before the edit", Answer::BeforeEdit, Qt::Key_F2, ""},
                        Case{"a character, told as a key", Answer::KeyDown, Qt::Key_7, "7"},
                        Case{"a double click", Answer::DoubleClick, Qt::Key_unknown, ""},
                        Case{"a double click, asked before the edit", Answer::BeforeEditOfADoubleClick,
                             Qt::Key_unknown, ""}}) {
    SCOPED_TRACE(c.name);
    ListSource source;
    source.rows = {{"a", "1", "x"}, {"b", "2", "y"}};
    UnboundGrid* grid = shownGrid(source);
    QPointer<UnboundGrid> alive(grid);
    const auto destroy = [&] { delete grid; };
    if (c.answer == Answer::BeforeEdit || c.answer == Answer::BeforeEditOfADoubleClick)
      QObject::connect(grid, &UnboundGrid::beforeColumnEdit, destroy);
    if (c.answer == Answer::KeyDown) QObject::connect(grid, &UnboundGrid::keyDown, destroy);
    if (c.answer == Answer::DoubleClick) QObject::connect(grid, &UnboundGrid::doubleClick, destroy);
    if (c.answer == Answer::DoubleClick || c.answer == Answer::BeforeEditOfADoubleClick) {
      // A double click is a press, a release and the double click itself.
      const QPoint at = grid->visualRect(grid->model()->index(0, 1)).center();
      for (const QEvent::Type type :
           {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent click(type, at, grid->viewport()->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &click);
      }
    } else {
      QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier, QString::fromLatin1(c.text));
      QApplication::sendEvent(grid, &press);
      EXPECT_TRUE(press.isAccepted());
    }
    EXPECT_FALSE(alive);
    delete alive.data();
  }
}

// The host's answer to a key typed into a cell may end the edit (the row
// written, a reload, the grid destroyed) and let events run there, which
// carries out what was deferred: the editor whose handling of that key is
// still running goes only after it has returned.
TEST(UnboundGridGone, AnEditorLetGoInTheAnswerToItsOwnKeyGoesAfterTheKey) {
  enum class Answer { RowWritten, Reload, GridDeleted };
  ui::ScriptedUiService ui;
  for (const auto& [name, answer] :
       {std::pair{"the row written", Answer::RowWritten}, std::pair{"a reload", Answer::Reload},
        std::pair{"the grid destroyed", Answer::GridDeleted}}) {
    SCOPED_TRACE(name);
    ListSource source;
    source.rows = {{"a", "1", "x"}, {"b", "2", "y"}};
    UnboundGrid* grid = shownGrid(source);
    const QPointer<UnboundGrid> alive(grid);
    QTest::keyClick(grid, '4');
    const QPointer<QLineEdit> editor(grid->cellEditor());
    ASSERT_TRUE(editor);
    bool answered = false;
    QObject::connect(grid, &UnboundGrid::change, [&, answer = answer] {
      if (std::exchange(answered, true)) return;
      if (answer == Answer::RowWritten) grid->updateRow();
      if (answer == Answer::Reload) grid->rebind();
      if (answer == Answer::GridDeleted) delete grid;
      // Events the host lets run in its answer.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      QCoreApplication::processEvents();
    });
    QKeyEvent press(QEvent::KeyPress, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    QApplication::sendEvent(editor, &press);
    EXPECT_TRUE(answered);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor);
    if (answer == Answer::RowWritten) EXPECT_EQ(source.rows[0][1], QStringLiteral("42"));
    if (answer != Answer::GridDeleted) EXPECT_EQ(grid->cellEditor(), nullptr);
    delete alive.data();
  }
}

// The owner tells the host of each cell the row's commit writes; the host's
// answer may reload the grid. The commit then writes nothing more of the
// row typed (its bookmark may name another row now) and ends.
TEST_F(UnboundGridTest, AReloadInTheAnswerToACellsWriteEndsTheRowsCommit) {
  type(0, 1, QStringLiteral("7"));
  enter();
  type(0, 2, QStringLiteral("w"));
  enter();
  int reloads = 0;
  source.afterWrite = [&] {
    ++reloads;
    grid.rebind();
  };
  grid.updateRow();
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(source.log, QStringList{QStringLiteral("write 0 1 7")});
  EXPECT_EQ(source.rows[0], (QStringList{"a", "7", "x"}));
  EXPECT_FALSE(grid.cellTyped(2));
}

}  // namespace
}  // namespace zevaro::grid
