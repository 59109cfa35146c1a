// Cells of the quick entry: what they show, what an edit stores, the checks
// of a typed cell and the look of the glucose and insulin cells.
#include <QDate>

#include "common/units.h"
#include "database/event_names.h"
#include "grids/quickentry/insulin_pictogram.h"
#include "grids/quickentry/quick_entry_rows.h"
#include "platform/automation/memory_property_bag.h"
#include "quick_entry_fixture.h"

namespace quick_entry_test {
namespace {

using zevaro::database::PreferredInsulin;
using zevaro::grids::quickentry::QuickEntryRow;
using zevaro::grids::quickentry::QuickEntryRows;
using zevaro::grids::quickentry::splitInsulinTotal;
using zevaro::grids::quickentry::splitInsulinTotalRounded;
using zevaro::grids::quickentry::splitIntoEntries;

TEST(QuickEntryRowsTest, BookmarksCountFromEitherEnd) {
  QuickEntryRows rows;
  // Five rows, numbered 0 to 4.
  for (int i = 0; i < 5; ++i) rows.append(38000);
  struct Case {
    QVariant bookmark;
    int offset;
    int row;
  };
  // Without a bookmark the count starts outside the list: +1 gives the first row, -1 the last, and
  // 0 stays outside. From a bookmark the offset is added to its row, so "3" and 1 give 4, while
  // "3" and 2 would be 5, past the end. Text that is no number is outside too.
  for (const Case& c : std::vector<Case>{{QVariant(), 1, 0},
                                         {QVariant(), -1, 4},
                                         {QVariant(), 0, QuickEntryRows::kOutside},
                                         {QString("3"), 1, 4},
                                         {QString("3"), 2, QuickEntryRows::kOutside},
                                         {QString("0"), -1, QuickEntryRows::kOutside},
                                         {QString("x"), 0, QuickEntryRows::kOutside}}) {
    SCOPED_TRACE(c.bookmark.toString().toStdString() + " " + std::to_string(c.offset));
    EXPECT_EQ(rows.RowFromBookmark(c.bookmark, c.offset), c.row);
  }
  // A bookmark is the row number as text, and stepping past the last row gives a null one.
  EXPECT_EQ(rows.GetRelativeBookmark(QVariant(), 1), QVariant(QString("0")));
  EXPECT_TRUE(rows.GetRelativeBookmark(QString("4"), 1).isNull());
}

TEST(QuickEntryRowsTest, RowsAndEntriesAreCountedBeyondSixteenBits) {
  QuickEntryRows list;
  // 40000 lies above 32767, the largest signed 16-bit number, so a count or index kept in 16 bits
  // would overflow here.
  std::vector<QuickEntryRow> rows(40000);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].vdate = 38000;
    // Spreads the rows over one day: the fraction stays below 1, so every row has its own time on
    // the same date.
    rows[i].vtime = double(i) / 40000;
    rows[i].glucose = 100;
    list.append(38000);
  }
  EXPECT_EQ(list.count(), 40000);
  EXPECT_EQ(list.RowFromBookmark(QString("39998"), 1), 39999);
  EXPECT_EQ(splitIntoEntries(rows).glucose.size(), 40000u);
}

TEST(QuickEntryRowsTest, ANewRowTakesTheDateOfTheRowAbove) {
  QuickEntryRows rows;
  rows.append(40000);
  // With no row above, the date passed to append is taken.
  EXPECT_EQ(rows.rows()[0].vdate, 40000);
  // rows() gives read-only access; the cast changes the date directly, without going through a
  // control.
  const_cast<QuickEntryRow&>(rows.rows()[0]).vdate = 38000;
  rows.append(40000);
  // The 38000 of the row above wins over the 40000 passed in. The other cells start out empty,
  // with -1 for a value not entered, which leaves 0 free as a value someone may type.
  EXPECT_EQ(rows.rows()[1], (QuickEntryRow{38000, 0, -1, -1, -1, false, {}, -1, -1, 0, -1, -1, -1, 0, {}}));
}

TEST(QuickEntryRowsTest, ARowGivesOnlyTheEntriesItHolds) {
  QuickEntryRow dated;
  dated.vdate = 38000;
  // A comment and an event alone make no entry of any kind: they need a value to go with.
  QuickEntryRow onlyComment = dated;
  onlyComment.comment = "nur Text";
  onlyComment.event = 3;
  // A glucose value without a date is dropped as well.
  QuickEntryRow undated;
  undated.glucose = 120;
  QuickEntryRow systolic = dated;
  systolic.BPsys = 130;
  const auto entries = splitIntoEntries({onlyComment, undated, systolic});
  EXPECT_TRUE(entries.glucose.empty());
  EXPECT_TRUE(entries.insulin.empty());
  ASSERT_EQ(entries.pressure.size(), 1u);
  EXPECT_EQ(entries.pressure[0].BPsys, 130);
  // One reading of the pressure is enough for an entry; the readings not entered are given as 0,
  // not as the -1 the row holds.
  EXPECT_EQ(entries.pressure[0].BPdia, 0);
  EXPECT_EQ(entries.pressure[0].BPpulse, 0);
}

TEST(QuickEntryRowsTest, AnInsulinTotalIsSplitByTheChosenInsulin) {
  // The two numbers are the bolus and basal shares in percent.
  const PreferredInsulin mixed{"Misch", 30, 70, true, {}};
  const PreferredInsulin noShares{"Leer", 0, 0, true, {}};
  const PreferredInsulin odd{"Drittel", 33, 33, false, {}};
  struct Case {
    const PreferredInsulin* choice;
    double total, bolus, basal;
    bool rapid;
  };
  // Shares of 30 and 70 split 10 into 3 and 7. With no shares, or no insulin chosen, the whole
  // total counts as bolus and rapid is false, even though the insulin without shares is marked
  // rapid. Shares of 33 and 33 are used as they stand and not scaled up to 100, giving 3.3 each.
  for (const Case& c : std::vector<Case>{{&mixed, 10, 3, 7, true},
                                         {&noShares, 10, 10, 0, false},
                                         {nullptr, 10, 10, 0, false},
                                         {&odd, 10, 3.3, 3.3, false}}) {
    const auto parts = splitInsulinTotalRounded(c.total, c.choice);
    EXPECT_DOUBLE_EQ(parts.bolus, c.bolus);
    EXPECT_DOUBLE_EQ(parts.basal, c.basal);
    EXPECT_EQ(parts.rapid, c.rapid);
  }
  EXPECT_DOUBLE_EQ(splitInsulinTotal(10, &odd).bolus, 3.3);
}

TEST_F(QuickEntryTest, CellsShowAndStoreWhatIsTyped) {
  const QVariant mark = entry->AppendRow();
  auto cell = [&](int column) { return entry->GetCellText(mark, column).toString(); };
  // A reference into the list, read again after each edit below. It holds because no further row
  // is appended in this test.
  const QuickEntryRow& row = entry->rows()[0];
  // A new row: today with four digits of the year, midnight, no values.
  EXPECT_EQ(cell(QuickEntry::kDate), QDate::currentDate().toString("dd.MM.yyyy"));
  EXPECT_EQ(cell(QuickEntry::kTime), "00:00");
  // The rapid and picture columns are left out of the check for empty text.
  for (int column = QuickEntry::kGlucose; column <= QuickEntry::kMedication; ++column)
    if (column != QuickEntry::kRapid && column != QuickEntry::kPicture) {
      EXPECT_EQ(cell(column), "") << column;
    }
  // Event 0 is expected under the name that the patient file gives it.
  EXPECT_EQ(cell(QuickEntry::kEvent), zevaro::common::GetEvent(0, db.path()));

  struct Case {
    int column;
    QString typed;
    int shownColumn;
    QString shown;
  };
  // The cases run in order on one row and build on each other: "kein Datum" leaves the date of the
  // case before. Halves are rounded to the even number, 120,5 to 120 and 121.5 to 122, and either
  // decimal sign is read. The total follows the bolus, "2,0" after 2 and empty again once the
  // bolus is emptied, while a comment keeps its point as typed.
  for (const Case& c : std::vector<Case>{
           {QuickEntry::kDate, "7.3.04", QuickEntry::kDate, "07.03.2004"},
           {QuickEntry::kDate, "kein Datum", QuickEntry::kDate, "07.03.2004"},
           {QuickEntry::kDate, "07.03.1998", QuickEntry::kDate, "07.03.1998"},
           {QuickEntry::kGlucose, "120,5", QuickEntry::kGlucose, "120"},
           {QuickEntry::kGlucose, "121.5", QuickEntry::kGlucose, "122"},
           {QuickEntry::kBolus, "2", QuickEntry::kBolus, "2"},
           {QuickEntry::kBolus, "2", QuickEntry::kInsulinTotal, "2,0"},
           {QuickEntry::kBolus, "", QuickEntry::kInsulinTotal, ""},
           {QuickEntry::kBasal, "0", QuickEntry::kBasal, "0"},
           {QuickEntry::kBreadUnits, "2.25", QuickEntry::kBreadUnits, "2,25"},
           {QuickEntry::kSport, "abc", QuickEntry::kSport, ""},
           {QuickEntry::kComment, "Brot, 2.5 Stück", QuickEntry::kComment, "Brot, 2.5 Stück"}}) {
    SCOPED_TRACE(c.typed.toStdString());
    ASSERT_TRUE(entry->SetCellValue(mark, c.column, c.typed));
    EXPECT_EQ(cell(c.shownColumn), c.shown);
  }
  // A typed 0 is stored as 0; an emptied cell goes back to -1, no value.
  EXPECT_EQ(row.basalie, 0);
  EXPECT_EQ(row.bolusie, -1);
  // A total written back is split by the row's insulin.
  entry->SetCellValue(mark, QuickEntry::kInsulinName, " Mischinsulin ");
  entry->SetCellValue(mark, QuickEntry::kInsulinTotal, "10");
  EXPECT_FLOAT_EQ(row.bolusie, 3);
  EXPECT_FLOAT_EQ(row.basalie, 7);
  // There is only row 0, so writing through a bookmark for row 7 is turned down.
  EXPECT_FALSE(entry->SetCellValue(QString("7"), QuickEntry::kGlucose, "100"));
}

// Glucose is stored in whole mg/dl whatever unit is shown, so several stored values can share one
// shown tenth. Writing a cell back must therefore not convert the shown text again, or a value
// would drift just by being visited.
TEST_F(QuickEntryTest, GlucoseInMmolKeepsTheStoredMgDlWhenWrittenBackUnchanged) {
  entry->setbgUnit(1);
  const QVariant mark = entry->AppendRow();
  entry->SetCellValue(mark, QuickEntry::kGlucose, "5,6");
  const QuickEntryRow& row = entry->rows()[0];
  const int first = row.glucose;
  EXPECT_EQ(entry->GetCellText(mark, QuickEntry::kGlucose).toString(), "5,6");
  // The same number with the other decimal sign counts as unchanged too.
  for (const char* typed : {"5,6", "5.6"}) {
    entry->SetCellValue(mark, QuickEntry::kGlucose, typed);
    EXPECT_EQ(row.glucose, first);
  }
  // A reading of 100 mg/dl written back as shown stays 100.
  entry->setbgUnit(0);
  // Stored in mg/dl first, so that the value did not come from a conversion; only then is the
  // display switched to mmol/l.
  entry->SetCellValue(mark, QuickEntry::kGlucose, "100");
  entry->setbgUnit(1);
  entry->SetCellValue(mark, QuickEntry::kGlucose, entry->GetCellText(mark, QuickEntry::kGlucose));
  EXPECT_EQ(row.glucose, 100);
  entry->SetCellValue(mark, QuickEntry::kGlucose, "5,7");
  EXPECT_EQ(row.glucose, 103);  // 102.69: the nearest mg/dl
  // 109 mg/dl shows 6,0, which converts to 108: the shown number written
  // otherwise keeps 109.
  entry->setbgUnit(0);
  entry->SetCellValue(mark, QuickEntry::kGlucose, "109");
  entry->setbgUnit(1);
  // The comparison is by number, not by text: a missing decimal, a leading zero, a further zero
  // and outer blanks all mean the shown 6,0.
  for (const char* typed : {"6", "06,0", "6.00", " 6,0 "}) {
    entry->SetCellValue(mark, QuickEntry::kGlucose, typed);
    EXPECT_EQ(row.glucose, 109) << typed;
  }
  // Another tenth than the shown one is a real change and is converted: 6,1 gives about 109.9,
  // stored as 110.
  entry->SetCellValue(mark, QuickEntry::kGlucose, "6,1");
  EXPECT_EQ(row.glucose, 110);
}

// Every tenth of mmol/l the quick entry takes (0,1 to 55,5), typed with
// either decimal sign, is shown as typed, stored, and read back from the
// file as the same tenth.
TEST_F(QuickEntryTest, EveryTypedTenthOfMmolIsShownAgainAsTyped) {
  entry->setbgUnit(1);
  show();
  QStringList typedTenths;
  // Counts in whole tenths to avoid adding up fractions: 56 gives "5,6", the last one, 555,
  // "55,5".
  for (int tenths = 1; tenths <= 555; ++tenths) {
    const QString shown = QStringLiteral("%1,%2").arg(tenths / 10).arg(tenths % 10);
    QString typed = shown;
    // Odd tenths are typed with a point, even ones with a comma; both must be shown with the
    // comma.
    if (tenths % 2 == 1) typed.replace(u',', u'.');
    // The row for new entries moves down as rows are added, so tenth number n is typed into row n
    // - 1.
    const int row = tenths - 1;
    type(row, QuickEntry::kGlucose, typed);
    // An editor still open would mean that the value was refused.
    ASSERT_FALSE(entry->grid()->editActive()) << typed.toStdString();
    // Commits the row, which is what brings forth the next row for new entries.
    entry->grid()->updateRow();
    ASSERT_EQ(entry->count(), tenths);
    typedTenths << shown;
  }
  entry->grid()->updateRow();
  for (int row = 0; row < entry->count(); ++row)
    EXPECT_EQ(entry->grid()->model()->index(row, QuickEntry::kGlucose).data().toString(), typedTenths[row]);
  entry->Action(1);
  EXPECT_TRUE(ui.messages().isEmpty()) << messageTexts().join("; ").toStdString();
  QStringList stored;
  // The file holds mg/dl. One tenth of mmol/l is about 1.8 mg/dl, more than one whole step, so
  // rounding to whole mg/dl does not make two tenths fall together.
  for (const QString& value : this->stored("glucose", {"value"}))
    stored << zevaro::common::mmol(value.toInt());
  // Both lists are sorted as text, which puts "10,0" before "2,0" in either of them. The
  // comparison is thus free of the order in the file but still notices a lost or doubled value.
  stored.sort();
  typedTenths.sort();
  EXPECT_EQ(stored, typedTenths);
}

TEST_F(QuickEntryTest, BadCellsGetTheirMessages) {
  entry->setAppTitle("Tagebuch");
  show();
  using zevaro::ui::MessageIcon;
  const QString unit = "mg/dl";
  struct Case {
    int column;
    QString typed;
    QString message;  // empty: accepted
    MessageIcon icon;
    QString title;
  };
  const QString date = text(600, {"10.12.2000"});
  const QString glucose = text(689, {unit});
  // Date and glucose messages carry the application title, time and negative amounts an empty one.
  // The bounds of glucose apply to the rounded value: "1000,5" becomes 1000 and passes, 1001 does
  // not. Text that is no number is refused for glucose but accepted for bread units.
  const std::vector<Case> cases{
      {QuickEntry::kDate, "32.13.2004", date, MessageIcon::None, "Tagebuch"},
      {QuickEntry::kDate, "", date, MessageIcon::None, "Tagebuch"},
      {QuickEntry::kDate, "05.03.2004", "", {}, {}},
      {QuickEntry::kTime, "8:60", text(658, {"21:00"}), MessageIcon::Critical, ""},
      {QuickEntry::kTime, "8:30", "", {}, {}},
      {QuickEntry::kTime, "0830", "", {}, {}},
      {QuickEntry::kGlucose, "0", glucose, MessageIcon::Exclamation, "Tagebuch"},
      {QuickEntry::kGlucose, "1001", glucose, MessageIcon::Exclamation, "Tagebuch"},
      {QuickEntry::kGlucose, "abc", glucose, MessageIcon::Exclamation, "Tagebuch"},
      {QuickEntry::kGlucose, "1000,5", "", {}, {}},
      {QuickEntry::kBreadUnits, "-1", text(629), MessageIcon::Exclamation, ""},
      {QuickEntry::kSport, "-5", text(629), MessageIcon::Exclamation, ""},
      {QuickEntry::kBreadUnits, "xy", "", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    const qsizetype before = ui.messages().size();
    if (c.typed.isEmpty()) {
      // An emptied cell: the edit is begun with a blank and the blank taken away.
      type(0, c.column, " ");
    } else {
      type(0, c.column, c.typed);
    }
    // A refused cell stays in its editor; an accepted one closes it.
    const bool refused = entry->grid()->editActive();
    if (c.message.isEmpty()) {
      EXPECT_FALSE(refused);
      EXPECT_EQ(ui.messages().size(), before);
    } else {
      EXPECT_TRUE(refused);
      // Exactly one message per refusal: a check run twice would show two.
      ASSERT_EQ(ui.messages().size(), before + 1);
      EXPECT_EQ(ui.messages().last().text, c.message);
      EXPECT_EQ(ui.messages().last().icon, c.icon);
      EXPECT_EQ(ui.messages().last().title, c.title);
      // Gives up the refused text, so the next case starts with no editor open and the cells
      // accepted so far remain.
      QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Escape);
    }
  }
  // Guards the comparisons above: if a text were missing from the language pack, expected and
  // shown message could both be the same placeholder and still agree.
  for (const QString& shipped : {text(600), text(629), text(658), text(689)}) {
    EXPECT_FALSE(shipped.isEmpty());
    EXPECT_NE(shipped, "<missing>");
  }
  // "0830" was typed without a colon and is read as 08:30.
  EXPECT_EQ(entry->grid()->cellText(QuickEntry::kTime), "08:30");
  entry->grid()->updateRow();
  // All cases were typed into the same row, so the commit yields a single one, with the accepted
  // glucose of 1000.
  EXPECT_EQ(entry->count(), 1);
  EXPECT_EQ(entry->rows()[0].glucose, 1000);
}

TEST_F(QuickEntryTest, GlucoseInMmolIsCheckedInMgDl) {
  entry->setbgUnit(1);
  show();
  // The limits are those of the stored mg/dl after rounding: 55,5 comes to 1000 and passes, 55,6
  // to 1002 and 0,02 to 0, which are refused. The message names the unit shown.
  for (auto [typed, accepted] :
       std::vector<std::pair<QString, bool>>{{"55,5", true}, {"55,6", false}, {"0,02", false}}) {
    SCOPED_TRACE(typed.toStdString());
    type(0, QuickEntry::kGlucose, typed);
    EXPECT_EQ(entry->grid()->editActive(), !accepted);
    if (!accepted) {
      EXPECT_EQ(ui.messages().last().text, text(689, {"mmol/l"}));
      QTest::keyClick(entry->grid()->cellEditor(), Qt::Key_Escape);
    }
  }
}

TEST_F(QuickEntryTest, ListsOverTheCellsFillTheRow) {
  show();
  // The total is typed before an insulin is chosen; choosing one afterwards has to split it.
  type(0, QuickEntry::kInsulinTotal, "10");
  // Typing in the insulin list finds a name by its first letter.
  entry->grid()->setCol(QuickEntry::kInsulinName);
  // Return on the insulin cell opens the list instead of a text editor.
  QTest::keyClick(entry->grid(), Qt::Key_Return);
  ASSERT_TRUE(entry->insulinDropDown()->isShown());
  QTest::keyClick(entry->insulinList(), Qt::Key_M);
  EXPECT_EQ(entry->insulinList()->currentText(), "Mischinsulin");
  // Escape neither closes the list nor takes a name; Return does both.
  QTest::keyClick(entry->insulinList(), Qt::Key_Escape);
  EXPECT_TRUE(entry->insulinDropDown()->isShown());
  QTest::keyClick(entry->insulinList(), Qt::Key_Return);
  EXPECT_FALSE(entry->insulinDropDown()->isShown());
  EXPECT_EQ(entry->grid()->cellText(QuickEntry::kBolus), "3");
  EXPECT_EQ(entry->grid()->cellText(QuickEntry::kBasal), "7");
  EXPECT_EQ(entry->grid()->cellText(QuickEntry::kInsulinTotal), "10");

  choose(0, QuickEntry::kEvent, {Qt::Key_Down});
  const QString eventName = entry->eventList()->currentText();
  EXPECT_EQ(entry->grid()->cellText(QuickEntry::kEvent), eventName);
  choose(0, QuickEntry::kComment, {Qt::Key_Down});
  EXPECT_EQ(entry->grid()->cellText(QuickEntry::kComment), "nach dem Essen");
  // Until the row is committed the values stand only in the grid's cells; rows() is read after
  // this.
  ASSERT_TRUE(entry->grid()->updateRow());
  const QuickEntryRow& row = entry->rows()[0];
  // The cell shows the event's name, the row stores the number that the list holds with it.
  EXPECT_EQ(row.event, entry->eventList()->currentData().toInt());
  EXPECT_EQ(row.comment, "nach dem Essen");
  EXPECT_EQ(row.desc, "Mischinsulin");
  EXPECT_FLOAT_EQ(row.bolusie, 3);
  EXPECT_FLOAT_EQ(row.basalie, 7);
  // The comment list keeps its text for the next row.
  type(1, QuickEntry::kGlucose, "100");
  // No key is sent to choose another comment, so the one left from row 0 is taken.
  choose(1, QuickEntry::kComment, {});
  EXPECT_EQ(entry->grid()->cellText(QuickEntry::kComment), "nach dem Essen");
}

TEST_F(QuickEntryTest, KeysAndTheRightClick) {
  show();
  auto* grid = entry->grid();
  // Tab goes on to the insulin total, which stands after the glucose.
  grid->setFocus();
  grid->setRow(0);
  grid->setCol(QuickEntry::kGlucose);
  // The first key opens the editor, and the remaining digits have to go to that editor, not to the
  // grid.
  QTest::keyClick(grid, '1');
  QTest::keyClicks(grid->cellEditor(), "00");
  QTest::keyClick(grid->cellEditor(), Qt::Key_Tab);
  EXPECT_EQ(grid->col(), QuickEntry::kInsulinTotal);
  grid->setCol(QuickEntry::kDate);
  // F5 on the date cell puts in today's date.
  QTest::keyClick(grid, Qt::Key_F5);
  EXPECT_EQ(grid->cellText(QuickEntry::kDate), QDate::currentDate().toString("dd.MM.yyyy"));
  ASSERT_TRUE(grid->updateRow());
  type(1, QuickEntry::kGlucose, "110");
  ASSERT_TRUE(grid->updateRow());
  ASSERT_EQ(entry->count(), 2);
  // The pictogram cell opens no editor.
  grid->setRow(0);
  grid->setCol(QuickEntry::kPicture);
  QTest::keyClick(grid, Qt::Key_1);
  EXPECT_FALSE(grid->editActive());
  // Delete removes the current row.
  grid->setRow(0);
  grid->setCol(QuickEntry::kGlucose);
  // No cell is being edited, so the key removes the whole row; the 110 of the second row moves up
  // to row 0.
  QTest::keyClick(grid, Qt::Key_Delete);
  ASSERT_EQ(entry->count(), 1);
  EXPECT_EQ(entry->rows()[0].glucose, 110);

  QSignalSpy configure(entry.get(), &QuickEntry::ConfigureColumns);
  QHeaderView* header = grid->horizontalHeader();
  // Only a right click on the header asks for the column setup. The point lies 5 pixels inside the
  // glucose column's header.
  QTest::mouseClick(header->viewport(), Qt::RightButton, {},
                    QPoint(header->sectionViewportPosition(QuickEntry::kGlucose) + 5, 5));
  EXPECT_EQ(configure.size(), 1);
  const QRect cell = grid->visualRect(grid->model()->index(0, QuickEntry::kGlucose));
  QTest::mouseClick(grid->viewport(), Qt::RightButton, {}, cell.center());
  // Still 1: the right click on a cell has added no signal.
  EXPECT_EQ(configure.size(), 1);
}

TEST_F(QuickEntryTest, GlucoseCellsAreColouredByTheStoredValue) {
  struct Case {
    int glucose;
    quint32 colour;  // 0: none
  };
  // Values on both sides of each limit: 49 is below, 50 and 170 are the ends of the middle range
  // and belong to it, 171 is above. -1 means no glucose and gets no colour.
  for (const Case& c : std::vector<Case>{{49, 0xFFFF00}, {50, 0xFFFF}, {170, 0xFFFF}, {171, 0xFF}, {-1, 0}}) {
    const QVariant mark = entry->AppendRow();
    entry->SetCellValue(mark, QuickEntry::kGlucose, QString::number(c.glucose));
    for (bool highlight : {true, false}) {
      entry->setbgHighLight(highlight);
      zevaro::grid::CellStyle style;
      // Emits the grid's own request for a cell's style, so the colours are checked without
      // showing or painting anything. The bookmark tells the control which row is meant.
      emit entry->grid()->fetchCellStyle(0, 0, mark, QuickEntry::kGlucose, &style);
      // With highlighting switched off, no background may be set at all.
      const bool coloured = highlight && c.colour != 0;
      EXPECT_EQ(style.backColor.isValid(), coloured) << c.glucose;
      if (coloured) {
        EXPECT_EQ(style.backColor, zevaro::canvas::toQColor(c.colour)) << c.glucose;
      }
    }
  }
}

TEST(InsulinPictogramTest, SharesFromTheTopAndAFrame) {
  const zevaro::grids::quickentry::PictogramColours colours{Qt::blue, Qt::yellow, Qt::green};
  const QSize size(100, 100);
  // 6 bolus and 4 basal make 10, so on a height of 100 basal takes the upper 40 pixels and bolus
  // the 60 below. The sampled points keep clear of the border between them at 40.
  const QImage mixed = zevaro::grids::quickentry::drawInsulinPictogram(6, 4, false, colours, size);
  EXPECT_EQ(mixed.pixelColor(50, 20), QColor(Qt::yellow));  // basal 40 at the top
  EXPECT_EQ(mixed.pixelColor(50, 70), QColor(Qt::blue));    // bolus 60 below
  EXPECT_EQ(mixed.pixelColor(90, 50), QColor(Qt::black));   // the frame
  const QImage rapid = zevaro::grids::quickentry::drawInsulinPictogram(6, 4, true, colours, size);
  // Rapid changes the frame from black to the third colour.
  EXPECT_EQ(rapid.pixelColor(90, 50), QColor(Qt::green));
  const QImage bolusOnly = zevaro::grids::quickentry::drawInsulinPictogram(5, 0, false, colours, size);
  // Without basal the bolus colour reaches up to the top, here sampled at pixel 5.
  EXPECT_EQ(bolusOnly.pixelColor(50, 5), QColor(Qt::blue));
  // With no insulin there are no shares to work out: the picture stays white, without even a
  // frame.
  const QImage none = zevaro::grids::quickentry::drawInsulinPictogram(0, 0, false, colours, size);
  EXPECT_EQ(none.pixelColor(90, 50), QColor(Qt::white));
  EXPECT_EQ(none.pixelColor(50, 50), QColor(Qt::white));
}

}  // namespace
}  // namespace quick_entry_test
