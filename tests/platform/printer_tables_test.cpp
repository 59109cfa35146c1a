// The printing control's tables, page events, footer, tags, action codes and
// dispatch identifiers.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QTemporaryDir>

#include "platform/automation/dispatch_table.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/printer/page_units.h"
#include "platform/printer/printer.h"

using zevaro::printer::CellAlign;
using zevaro::printer::PageDocument;
using zevaro::printer::PageOp;
using zevaro::printer::parseColumnFormat;
using zevaro::printer::Printer;

namespace {

// Positions are in twips, 1440 to the inch, and an inch is 25.4 mm. One millimetre is thus about
// 56.69 twips, and 20 mm about 1133.9.
constexpr double kMm = 1440 / 25.4;

// Keeps the order in which the page recorded its operations. The tests index into the result and
// compare whole lists, so a sorted or regrouped result would break them.
QList<PageOp> opsOf(const Printer& vsp, int page, PageOp::Kind kind) {
  QList<PageOp> found;
  for (const PageOp& op : vsp.pageOps(page))
    if (op.kind == kind) found.append(op);
  return found;
}

// Gives one entry per printed line, not per cell: a cell whose text is broken or holds a line feed
// contributes several.
QStringList textsOf(const Printer& vsp, int page) {
  QStringList texts;
  for (const PageOp& op : opsOf(vsp, page, PageOp::Kind::Text)) texts.append(op.text);
  return texts;
}

}  // namespace

TEST(ColumnFormatTest, ReadsAlignmentsAndWidths) {
  const auto columns = parseColumnFormat("<30mm|>110.5mm|^+30mm;");
  ASSERT_TRUE(columns);
  ASSERT_EQ(columns->size(), 3);
  EXPECT_EQ((*columns)[0].align, CellAlign::Left);
  EXPECT_EQ((*columns)[1].align, CellAlign::Right);
  // 110.5 mm comes to about 6264.6 twips, so the fraction of a millimetre has to survive the
  // parsing.
  EXPECT_NEAR((*columns)[1].width, 110.5 * kMm, 1e-6);
  EXPECT_EQ((*columns)[2].align, CellAlign::Centre);
  // A width that is no length yields no value at all, whereas an empty format yields a value
  // holding no columns. Callers can therefore tell a bad format from an empty one.
  EXPECT_FALSE(parseColumnFormat("<30mm|breit"));
  EXPECT_TRUE(parseColumnFormat("")->isEmpty());
}

TEST(PrinterTableTest, AddTablePrintsHeaderAndRowsAtThePositionAndMovesBelow) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setMarginLeft("20mm");
  vsp.setCurrentY("50mm");
  vsp.setTableBorder(7);
  // Outside StartTable and EndTable the table is printed at once, so the operations can be read
  // straight after the call.
  vsp.AddTable("<30mm|>40mm", "Zeit|Wert", "07:30|120;12:00|95", 0xE0E0E0);
  EXPECT_EQ(textsOf(vsp, 0), (QStringList{"Zeit", "Wert", "07:30", "120", "12:00", "95"}));
  const auto texts = opsOf(vsp, 0, PageOp::Kind::Text);
  // The 50 twips are the gap between the cell's edge and its text: 1133.9 + 50 puts the first text
  // at about 1183.9.
  EXPECT_NEAR(texts[0].x1, 20 * kMm + 50, 1e-6) << "left column, left aligned";
  // The second column runs from 50 mm to 90 mm. The bound lies at 70 mm, its middle, so a
  // left-aligned text would fail here.
  EXPECT_GT(texts[1].x1, 20 * kMm + 50 * kMm) << "right aligned in the second column";
  EXPECT_GT(texts[2].y1, texts[0].y1);
  const auto boxes = opsOf(vsp, 0, PageOp::Kind::Rectangle);
  // The header's two shades come on top of the boxes of three rows by two columns, which makes
  // eight. The shade is recorded first, as boxes[0], so the cell boxes are drawn over it.
  ASSERT_EQ(boxes.size(), 2 + 6) << "header shade per cell and one box per cell";
  EXPECT_EQ(boxes[0].brushColor, 0xE0E0E0u);
  EXPECT_NEAR(vsp.currentY(), boxes.last().y2, 1e-6);
  EXPECT_NEAR(vsp.currentX(), 20 * kMm, 1e-6);
}

TEST(PrinterTableTest, CellSettingsDefineATableBetweenStartAndEnd) {
  Printer vsp;
  vsp.StartDoc();
  vsp.StartTable();
  vsp.setTableCell(2, 3);
  vsp.setTableCell(1, 2);
  // A column width belongs to no single row, so the row argument is left empty and only the column
  // is given.
  vsp.setTableCell(13, QVariant(), 2, "110mm");
  vsp.setTableCell(18, 1, 1, "Patient");
  // 14737632 is 0xE0E0E0. This is the one rectangle counted at the end, since no border is set.
  vsp.setTableCell(20, 1, 1, 14737632);
  vsp.setTableCell(25, 1, 1, true);
  vsp.setTableCell(24, 1, 1, 8);
  vsp.setTableCell(13, QVariant(), 3, "60mm");
  // The line break inside the cell splits it into two text operations, which is why three texts
  // are expected from two filled cells.
  vsp.setTableCell(18, 2, 3, "01.03.2024 - 31.03.2024\r\n00:00 - 23:59");
  EXPECT_EQ(vsp.TableCell(1).toInt(), 2);
  EXPECT_EQ(vsp.TableCell(18, 1, 1).toString(), "Patient");
  EXPECT_EQ(vsp.pageOps(0).size(), 0) << "nothing prints before EndTable";
  vsp.EndTable();
  EXPECT_EQ(textsOf(vsp, 0), (QStringList{"Patient", "01.03.2024 - 31.03.2024", "00:00 - 23:59"}));
  const auto texts = opsOf(vsp, 0, PageOp::Kind::Text);
  EXPECT_TRUE(texts[0].font.bold);
  EXPECT_EQ(texts[0].font.size, 8);
  EXPECT_FALSE(texts[1].font.bold);
  // The left margin and the first column, which was given no width, take 1440 twips each. With the
  // 110 mm of column two, about 6236.2 twips, the third column starts near 9116.2.
  EXPECT_GT(texts[1].x1, 1440 + 1440 + 110 * kMm) << "third column after 1in + 110mm";
  EXPECT_EQ(opsOf(vsp, 0, PageOp::Kind::Rectangle).size(), 1u) << "one back colour, no border";
}

TEST(PrinterTableTest, LongTableBreaksOntoNewPagesRepeatingTheHeader) {
  Printer vsp;
  int newPages = 0;
  // Connected before StartDoc, because the first page raises the event too. Connected later, the
  // count would be one short of pageCount().
  QObject::connect(&vsp, &Printer::NewPageEvent, [&] { ++newPages; });
  vsp.StartDoc();
  QStringList rows;
  for (int i = 0; i < 120; ++i) rows.append(QStringLiteral("Zeile %1|x").arg(i));
  vsp.AddTable("<50mm|<20mm", "Kopf|K2", rows.join(';'));
  ASSERT_GE(vsp.pageCount(), 2);
  EXPECT_EQ(newPages, vsp.pageCount());
  EXPECT_EQ(textsOf(vsp, 1).first(), "Kopf");
  for (int page = 0; page < vsp.pageCount(); ++page) {
    for (const PageOp& op : opsOf(vsp, page, PageOp::Kind::Text))
      EXPECT_LT(op.y1, vsp.PageHeight() - vsp.marginBottom()) << op.text.toStdString();
  }
  EXPECT_TRUE(textsOf(vsp, vsp.pageCount() - 1).contains("Zeile 119"));
}

// Measuring the same long table: nothing drawn, no page, no event, and the
// position ends where a print without page breaks would end.
TEST(PrinterTableTest, MeasuringAdvancesThePositionAndDrawsNothing) {
  Printer vsp;
  vsp.StartDoc();
  int events = 0;
  // Connected after StartDoc, so the events of the first page are not counted and the expected
  // number is zero.
  QObject::connect(&vsp, &Printer::Working, [&] { ++events; });
  QObject::connect(&vsp, &Printer::NewPageEvent, [&] { ++events; });
  QStringList rows;
  for (int i = 0; i < 120; ++i) rows.append(QStringLiteral("Zeile %1|x").arg(i));
  const double top = vsp.currentY();
  // Measuring is a state of the control and not an argument of AddTable, so it has to be switched
  // off again before something is to be drawn.
  vsp.setMeasuring(true);
  vsp.AddTable("<50mm|<20mm", "Kopf|K2", rows.join(';'));
  vsp.setMeasuring(false);
  EXPECT_EQ(vsp.pageCount(), 1);
  EXPECT_TRUE(vsp.pageOps(0).isEmpty());
  EXPECT_EQ(events, 0);
  EXPECT_GT(vsp.currentY() - top, vsp.PageHeight()) << "121 rows are taller than a page";
}

TEST(PrinterEventsTest, PagesRaiseTheirEventsInOrderAndTakeTheirFooter) {
  Printer vsp;
  QStringList events;
  QObject::connect(&vsp, &Printer::StartDocEvent, [&] { events << "20"; });
  QObject::connect(&vsp, &Printer::NewPageEvent, [&] { events << "27"; });
  QObject::connect(&vsp, &Printer::AfterHeader, [&] {
    events << "29";
    // The line drawn here does not count as content: the footer set after StartDoc still reaches
    // the first page.
    vsp.DrawLine("20mm", vsp.currentY(), "190mm", vsp.currentY());
  });
  QObject::connect(&vsp, &Printer::BeforeFooter, [&] { events << "28"; });
  QObject::connect(&vsp, &Printer::AfterFooter, [&] { events << "30"; });
  vsp.setFooter("alt");
  vsp.StartDoc();
  vsp.setFooter("Datei|Titel|1");  // nothing printed yet: the first page takes it
  vsp.setText("Inhalt");
  vsp.setFooter("zweite");  // for the pages that follow
  vsp.NewPage();
  vsp.EndDoc();
  // The numbers are labels given to the signals above. The document's start comes once, followed
  // for each page by 27, 28, 30 and 29. The footer events are therefore raised as a page begins,
  // before the header hook, and not when the page is finished.
  EXPECT_EQ(events, (QStringList{"20", "27", "28", "30", "29", "27", "28", "30", "29"}));
  // Although its events come first, the footer's text is recorded after the content. That is how
  // the footer set after StartDoc can still replace "alt", while "zweite", set after the first
  // text, waits for page two.
  EXPECT_EQ(textsOf(vsp, 0), (QStringList{"Inhalt", "Datei", "Titel", "1"}));
  EXPECT_EQ(textsOf(vsp, 1), (QStringList{"zweite"}));
  const auto footer = opsOf(vsp, 0, PageOp::Kind::Text);
  EXPECT_GT(footer[2].x1, footer[1].x1);
  EXPECT_GT(footer[3].x1, footer[2].x1) << "left, centred and right parts";
  EXPECT_EQ(opsOf(vsp, 0, PageOp::Kind::Line).size(), 1u) << "the header hook drew on its page";
  vsp.setOrientation(zevaro::printer::kLandscape);
  vsp.StartDoc();
  EXPECT_EQ(vsp.document().pages[0].width, vsp.PageWidth());
}

TEST(PrinterEventsTest, StartedPageKeepsTheOrientationItsFrameWasDrawnIn) {
  Printer vsp;
  QObject::connect(&vsp, &Printer::AfterHeader, [&] { vsp.DrawLine(0, 0, vsp.PageWidth(), 0); });
  vsp.StartDoc();
  vsp.setOrientation(zevaro::printer::kLandscape);
  // 11906 by 16838 twips is A4, 210 mm by 297 mm. The page in progress keeps its width and the new
  // orientation takes effect with the next one. Otherwise the line already drawn across 11906
  // twips would end short of the paper's edge.
  EXPECT_EQ(vsp.document().pages[0].width, 11906);
  vsp.NewPage();
  EXPECT_EQ(vsp.document().pages[1].width, 16838);
  EXPECT_EQ(vsp.pageOps(0)[0].x2, 11906) << "each frame drawn across its own page";
  EXPECT_EQ(vsp.pageOps(1)[0].x2, 16838);
}

TEST(PrinterActionTest, EndAbandonAndTagsSavedWithTheDocument) {
  QTemporaryDir dir;
  Printer vsp;
  vsp.StartDoc();
  vsp.StartTag("%PDFHeader|1|Statistik");
  vsp.EndTag();
  vsp.setText("Seite");
  vsp.setAction(Printer::kActionEndDoc);
  EXPECT_FALSE(vsp.inDocument());
  // Ending keeps the pages for saving, whereas abandoning, further down, drops them and leaves a
  // count of 0.
  EXPECT_EQ(vsp.pageCount(), 1);
  ASSERT_TRUE(vsp.SaveDoc(dir.filePath("r.z4p"), true));
  // Loaded into a separate document, so the tag found there can only have come from the saved
  // file.
  PageDocument loaded;
  ASSERT_TRUE(loaded.load(dir.filePath("r.z4p")));
  ASSERT_EQ(loaded.tags.size(), 1);
  EXPECT_EQ(loaded.tags[0].text, "%PDFHeader|1|Statistik");
  vsp.StartDoc();
  vsp.setAction(Printer::kActionAbandon);
  EXPECT_EQ(vsp.pageCount(), 0);
  EXPECT_FALSE(vsp.inDocument());
  zevaro::automation::errorState().clear();
  // An unknown action code is reported as error 380 in errorState(). The state is cleared before
  // and after, so that the number belongs to this call and does not stay set for later checks.
  vsp.setAction(99);
  EXPECT_EQ(zevaro::automation::errorState().number(), 380);
  zevaro::automation::errorState().clear();
}

TEST(PrinterDispatchTest, MembersAreReachedByTheirIds) {
  using namespace zevaro::automation;
  Printer vsp;
  const DispatchTable& ids = Printer::dispatchTable();
  ASSERT_TRUE(setById(&vsp, ids, 49, "20mm"));
  EXPECT_NEAR(vsp.marginLeft(), 20 * kMm, 1e-6);
  ASSERT_TRUE(setById(&vsp, ids, 13, 1));
  // 12240 twips are 8.5 inches, the width of US Letter paper, so setting id 13 to 1 has changed
  // the width that id 31 reads.
  EXPECT_EQ(getById(&vsp, ids, 31).value().toDouble(), 12240);
  ASSERT_TRUE(callById(&vsp, ids, 65));
  ASSERT_TRUE(setById(&vsp, ids, 95, "Fuss"));
  ASSERT_TRUE(callById(&vsp, ids, 159));
  ASSERT_TRUE(setById(&vsp, ids, 161, 1, {2}));
  ASSERT_TRUE(setById(&vsp, ids, 161, 3, {1, 2, 3}).ok());
  // By id the value comes before the index list: {18, 1, 2} stands for setting 18, row 1, column
  // 2, which setTableCell takes as its leading arguments.
  ASSERT_TRUE(setById(&vsp, ids, 161, "Titel", {18, 1, 2}));
  ASSERT_TRUE(setById(&vsp, ids, 161, "30mm", {13, QVariant(), 2}));
  ASSERT_TRUE(callById(&vsp, ids, 160));
  EXPECT_TRUE(textsOf(vsp, 0).contains("Titel"));
  // Twice as wide as high on purpose. Fitted into a square of 30 mm, the picture is limited by its
  // width, and its height becomes 30 * 5 / 10 = 15 mm.
  QImage logo(10, 5, QImage::Format_RGB32);
  logo.fill(Qt::blue);
  ASSERT_TRUE(callById(&vsp, ids, 87, {logo, "157mm", 1000, "30mm", "30mm", 5}));
  const auto pictures = opsOf(vsp, 0, PageOp::Kind::Picture);
  ASSERT_EQ(pictures.size(), 1);
  EXPECT_NEAR(pictures[0].y2 - pictures[0].y1, 15 * kMm, 1e-6) << "mode 5 keeps the proportions";
  ASSERT_TRUE(setById(&vsp, ids, 72, 6));
  EXPECT_EQ(getById(&vsp, ids, 90).value().toInt(), 1);
  // An id outside the table is told apart from a member that failed: the result itself says that
  // the member is missing.
  EXPECT_TRUE(callById(&vsp, ids, 4242).memberMissing());
  zevaro::automation::errorState().clear();
}

// What the report pages rely on when they build tables row by row.
TEST(PrinterTableTest, OneRowTablesBreakOntoNewPagesAndStayOnThePaper) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setMarginTop("20mm");
  vsp.setMarginBottom("20mm");
  vsp.setTableBorder(1);
  // Prints the header row and one body row right away. The 200 calls that follow pass no header of
  // their own and lean on this one.
  vsp.AddTable("<40mm|>30mm", "Tag|Wert", "Kopf|0", 0xE0E0E0);
  for (int i = 1; i <= 200; ++i)
    vsp.AddTable("<40mm|>30mm", "", QStringLiteral("Zeile %1|%1;").arg(i), {}, {}, true);
  ASSERT_GT(vsp.pageCount(), 3);
  QStringList rows;
  for (int p = 0; p < vsp.pageCount(); ++p) {
    const double bottom = vsp.document().pages[p].height - 20 * kMm;
    for (const PageOp& op : opsOf(vsp, p, PageOp::Kind::Rectangle))
      EXPECT_LE(op.y2, bottom + 1) << "page " << p;
    for (const QString& text : textsOf(vsp, p))
      if (text.startsWith("Zeile")) rows.append(text);
  }
  ASSERT_EQ(rows.size(), 200) << "every row printed once, no empty row from the final \";\"";
  EXPECT_EQ(rows.first(), "Zeile 1");
  EXPECT_EQ(rows.last(), "Zeile 200");
  // The appended rows continue the table below its header row, and every
  // page they run onto begins with that header row.
  for (int p = 0; p < vsp.pageCount(); ++p) {
    const QStringList texts = textsOf(vsp, p);
    EXPECT_EQ(texts.count("Tag"), 1) << "page " << p;
    EXPECT_EQ(texts.indexOf("Tag"), 0) << "page " << p;
  }
}

// Appended rows outside a definition take the header row passed with them, or
// else the one of the table they continue: printed atop a page they begin or
// run onto, never again where they follow on the same page.
TEST(PrinterTableTest, AppendedRowsGetTheHeaderRowOnPagesTheyBeginOrRunOnto) {
  struct Case {
    const char* name;
    QString appendedHeader;  // passed with every appended row
    QString expectedHeader;
  };
  const Case cases[] = {
      {"own header", "Datum|Wert", "Datum"},
      {"header of the continued table", "", "Tag"},
  };
  for (const Case& c : cases) {
    Printer vsp;
    vsp.StartDoc();
    vsp.setMarginTop("20mm");
    vsp.setMarginBottom("20mm");
    // A table of nothing but a header row. It gives the appended rows a table to continue and, in
    // the second case, the header they inherit.
    vsp.AddTable("<40mm|>30mm", "Tag|Wert", "", 0xE0E0E0);
    // 30 mm above the paper's end and with a bottom margin of 20 mm, 10 mm remain. That is room
    // for some of the four rows but not for all, so the break falls among them.
    vsp.setCurrentY(vsp.PageHeight() - 30 * kMm);
    for (int i = 1; i <= 4; ++i)
      vsp.AddTable("<40mm|>30mm", c.appendedHeader, QStringLiteral("Zeile %1|%1").arg(i), 0xC0C0C0, {}, true);
    ASSERT_EQ(vsp.pageCount(), 2) << c.name;
    const QStringList second = textsOf(vsp, 1);
    ASSERT_FALSE(second.isEmpty()) << c.name;
    EXPECT_EQ(second.first(), c.expectedHeader) << c.name << ": the page the rows run onto";
    EXPECT_EQ(second.count(c.expectedHeader), 1) << c.name;
    // The rows on page 0 follow the first table directly, so the header passed with them is held
    // back there, though each call names it.
    EXPECT_EQ(textsOf(vsp, 0).count("Datum"), 0) << c.name << ": not repeated where the rows follow";

    // Rows that begin a fresh page begin it with the header row.
    vsp.NewPage();
    // No break happens inside this call. The header appears because the row is the first thing on
    // its page, so the page has exactly four texts.
    vsp.AddTable("<40mm|>30mm", c.appendedHeader, "Zeile 5|5", 0xC0C0C0, {}, true);
    EXPECT_EQ(textsOf(vsp, 2), (QStringList{c.expectedHeader, "Wert", "Zeile 5", "5"})) << c.name;
  }
}

// The footer stands between the margins the page's footer event left, whatever
// margin the content set later, and its centred part never covers the left or
// the right one.
TEST(PrinterEventsTest, FooterKeepsThePageMarginsAndItsPartsApart) {
  Printer vsp;
  vsp.setMarginLeft("20mm");
  vsp.setMarginRight("20mm");
  // File name and title are both long, so that the title cannot stand on one line between the
  // outer parts and has to be broken.
  const QString file = "Muster_Erika_mit_einem_langen_Dateinamen.mdb vom 17.12.2026 23:59";
  const QString title =
      "Kompaktbericht Blutzucker, Blutdruck, Insulin und Mahlzeiten über den ganzen Zeitraum";
  vsp.setFooter(file + "|" + title + "|Seite %d");
  // The footer event lays the footer out from 20 mm and gives the content its
  // margin back afterwards.
  QVariant contentMargin;
  QObject::connect(&vsp, &Printer::BeforeFooter, [&] {
    // The margin is read before it is changed, and AfterFooter puts it back. On the second page
    // 105 mm is saved, replaced by 20 mm for the footer and restored, which the check after
    // NewPage relies on.
    contentMargin = vsp.marginLeft();
    vsp.setMarginLeft("20mm");
  });
  QObject::connect(&vsp, &Printer::AfterFooter, [&] { vsp.setMarginLeft(contentMargin); });
  vsp.StartDoc();
  // Set after the first page's footer event has run. The footer of that page must still use the 20
  // mm in force during the event, not the margin in force when the page ends.
  vsp.setMarginLeft("105mm");  // a block further right left its margin behind
  vsp.setText("Inhalt");
  vsp.NewPage();
  EXPECT_NEAR(vsp.marginLeft(), 105 * kMm, 1e-6) << "the content keeps its margin";
  vsp.EndDoc();
  for (int page = 0; page < 2; ++page) {
    const double foot = vsp.document().pages[page].height - vsp.marginBottom();
    QList<PageOp> footer;
    for (const PageOp& op : opsOf(vsp, page, PageOp::Kind::Text))
      if (op.y1 > foot) footer.append(op);
    ASSERT_GE(footer.size(), 3) << "page " << page;
    EXPECT_NEAR(footer.first().x1, 20 * kMm, 1) << "page " << page << ": the left part at the left margin";
    QStringList centre;
    for (const PageOp& op : footer) {
      // Operations hold a start but no width, so the width is measured again with the font stored
      // in the operation.
      const double width = QFontMetricsF(zevaro::printer::toQFont(op.font)).horizontalAdvance(op.text);
      EXPECT_LE(op.x1 + width, vsp.document().pages[page].width - 20 * kMm + 1) << op.text.toStdString();
      for (const PageOp& other : footer) {
        // Skips the text itself, texts on another line and those that do not start further right.
        // A pair on one line is thus compared from its left member. The address comparison works
        // because both loops run by reference over the same list.
        if (&other == &op || std::abs(other.y1 - op.y1) > 1 || other.x1 <= op.x1) continue;
        EXPECT_LT(op.x1 + width, other.x1) << op.text.toStdString() << " covers " << other.text.toStdString();
      }
      if (op.text != file && !op.text.startsWith("Seite")) centre << op.text;
    }
    // Joining the pieces with a blank restores the title only if it was broken at blanks and
    // nothing was cut off. A broken file name would land among the pieces and fail here as well.
    EXPECT_EQ(centre.join(' '), title) << "page " << page << ": the whole title";
  }
}

TEST(PrinterTableTest, DefinedTableRowsHeightsSpansPicturesAndRanges) {
  using namespace zevaro::automation;
  Printer vsp;
  vsp.StartDoc();
  vsp.setMarginLeft("20mm");
  vsp.setCurrentY("40mm");
  vsp.StartTable();
  vsp.AddTable("<30mm|<30mm|<30mm", "A|B|C", "1|2|3;4|5|6;");
  // The header row is not counted: two body rows give 2, and the row appended next makes it 3.
  EXPECT_EQ(vsp.TableCell(1).toInt(), 2) << "a final row separator adds no row";
  vsp.AddTable("<30mm|<30mm|<30mm", "", "7|8|9", {}, {}, true);
  vsp.setTableCell(7, "15mm");  // no row: the row added last
  EXPECT_EQ(vsp.TableCell(1).toInt(), 3);
  ASSERT_TRUE(
      setById(&vsp, Printer::dispatchTable(), 161, 2, {14, 1, 1}));  // row 1: cell 1 spans two columns
  // The list reads setting, first row, first column, last row, last column. Rows 2 to 3 by columns
  // 1 to 3 are six cells, the number of red rectangles expected below.
  ASSERT_TRUE(setById(&vsp, Printer::dispatchTable(), 161, 0xFF, {20, 2, 1, 3, 3}));  // range: rows 2-3 red
  QImage swatch(4, 2, QImage::Format_RGB32);
  swatch.fill(Qt::green);
  vsp.setTableCell(29, 3, 3, swatch);
  vsp.setTableCell(30, 3, 3, 2);  // right, top
  vsp.EndTable();

  const auto texts = opsOf(vsp, 0, PageOp::Kind::Text);
  QStringList printed;
  for (const PageOp& op : texts) printed.append(op.text);
  // Cell 1 of row 1 spans two columns, so the text of the second is not printed.
  EXPECT_FALSE(printed.contains("2")) << "the spanned cell is covered";
  const auto rects = opsOf(vsp, 0, PageOp::Kind::Rectangle);
  int red = 0;
  for (const PageOp& op : rects)
    if (op.brushStyle == zevaro::printer::kBrushSolid && op.brushColor == 0xFF) ++red;
  EXPECT_EQ(red, 6) << "each cell of the range";
  const auto pictures = opsOf(vsp, 0, PageOp::Kind::Picture);
  ASSERT_EQ(pictures.size(), 1);
  // The left margin of 20 mm and three columns of 30 mm put the table's right edge at 110 mm. The
  // picture ends 50 twips before it, the same gap that text keeps on the left.
  const double cellRight = 20 * kMm + 90 * kMm;
  EXPECT_NEAR(pictures[0].x2, cellRight - 50, 1) << "right aligned in its cell";
  double row3Top = 0, row3Bottom = 0;
  for (const PageOp& op : texts)
    if (op.text == "7") row3Top = op.y1;
  // A text starts 25 twips below the top of its cell, so the cell of "7" is the red box whose top
  // is row3Top - 25. The same 25 are added back when the height is compared with 15 mm, about
  // 850.4 twips.
  for (const PageOp& op : rects)
    if (op.brushColor == 0xFF && std::abs(op.y1 - row3Top + 25) < 1) row3Bottom = op.y2;
  EXPECT_NEAR(row3Bottom - row3Top + 25, 15 * kMm, 1) << "the height set after the row was added";
}

TEST(PrinterTest, FontObjectSeparatorsAndTextAlignment) {
  using namespace zevaro::automation;
  Printer vsp;
  // The font is an object with properties of its own, and writing to them changes the printer's
  // font directly. No call is needed to hand it back.
  QObject* font = getById(&vsp, Printer::dispatchTable(), 96).value().value<QObject*>();
  ASSERT_NE(font, nullptr);
  ASSERT_TRUE(setByName(font, "Name", "Liberation Serif"));
  ASSERT_TRUE(setByName(font, "Size", 14));
  ASSERT_TRUE(setByName(font, "Bold", true));
  EXPECT_EQ(vsp.fontname(), "Liberation Serif");
  EXPECT_EQ(vsp.fontsize(), 14);
  EXPECT_TRUE(vsp.FontBold());

  // The first character separates columns and the second rows, in the column format as well as in
  // the header and the body.
  vsp.setTableSep("!#");
  vsp.StartDoc();
  vsp.AddTable("<30mm!>30mm#", "X!Y", "a!b#c!d#");
  EXPECT_EQ(textsOf(vsp, 0), (QStringList{"X", "Y", "a", "b", "c", "d"}));
  errorState().clear();
  // With the same character twice, columns and rows could not be told apart. The pair is refused
  // and the former one stays in force.
  vsp.setTableSep("||");
  EXPECT_EQ(errorState().number(), 380);
  EXPECT_EQ(vsp.TableSep(), "!#");
  errorState().clear();

  vsp.setMarginLeft("20mm");
  vsp.setMarginRight("20mm");
  vsp.setTextAlign(1);
  vsp.setText("rechts");
  // Taken as a copy, since opsOf returns a temporary list and a reference from last() would
  // outlive it.
  const PageOp right = opsOf(vsp, 0, PageOp::Kind::Text).last();
  EXPECT_NEAR(right.x1 + vsp.TextWidth("rechts"), vsp.PageWidth() - 20 * kMm, 1);
  vsp.setTextAlign(2);
  vsp.setText("mitte");
  const PageOp centre = opsOf(vsp, 0, PageOp::Kind::Text).last();
  // Both margins are 20 mm, so the middle of the space between them is also the middle of the
  // page.
  EXPECT_NEAR(centre.x1 + vsp.TextWidth("mitte") / 2, vsp.PageWidth() / 2, 1);
}

TEST(PrinterEventsTest, FooterNumbersEachPageItIsPrintedOn) {
  Printer vsp;
  // Set once for both pages. The "%d" therefore has to be filled in page by page and not when the
  // footer is assigned.
  vsp.setFooter("links|Mitte|Seite %d");
  vsp.StartDoc();
  vsp.setText("eins");
  vsp.NewPage();
  vsp.setText("zwei");
  vsp.EndDoc();
  EXPECT_TRUE(textsOf(vsp, 0).contains("Seite 1"));
  EXPECT_TRUE(textsOf(vsp, 1).contains("Seite 2"));
}

TEST(PrinterTableTest, AWordWiderThanItsCellBreaksInsideTheCell) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setMarginLeft("20mm");
  vsp.setFontsize(8);
  const QString note = "Schlafengehenszeit (22:00-05:59) mit einer Bemerkung von mehr als acht Worten";
  vsp.AddTable("^14mm|^14mm", "", note + "|120");
  const QStringList texts = textsOf(vsp, 0);
  // Blanks may vanish where a line is broken, so they are removed on both sides. The remaining
  // characters must match in order.
  EXPECT_EQ(texts.join("").remove(' '), QString(note + "120").remove(' ')) << "nothing is lost";
  // "120" takes one line, so more than three texts means that the note was broken into at least
  // three.
  EXPECT_GT(texts.size(), 3) << texts.join(" / ").toStdString();
  EXPECT_TRUE(texts.contains("(22:00-")) << "broken after the hyphen: " << texts.join(" / ").toStdString();
  // A centred text wider than its cell would start left of the cell.
  for (const PageOp& op : opsOf(vsp, 0, PageOp::Kind::Text)) {
    if (op.text != "120") {
      EXPECT_GE(op.x1, 20 * kMm) << op.text.toStdString();
      EXPECT_EQ(op.font.size, 8) << "a long text keeps its size";
    }
  }

  // A short heading is set smaller rather than broken inside a word.
  vsp.NewPage();
  // The same cell logic takes the other way here: the three words stay whole and the font goes
  // below 8, whereas the long note above kept size 8 and was broken.
  vsp.AddTable("^18mm", "", "vor dem Schlafengehen");
  const QList<PageOp> heading = opsOf(vsp, 1, PageOp::Kind::Text);
  ASSERT_FALSE(heading.isEmpty());
  QStringList words;
  for (const PageOp& op : heading) {
    words += op.text.split(' ');
    EXPECT_LT(op.font.size, 8);
  }
  EXPECT_EQ(words, (QStringList{"vor", "dem", "Schlafengehen"}));
}

// Row setting 8 binds no rows together: a table that gives it to every row
// fills each page and begins the next one with its header row.
TEST(PrinterTableTest, RowsFlaggedWithSettingEightBreakBetweenAnyTwoRows) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setMarginTop("20mm");
  vsp.setMarginBottom("20mm");
  // 60 mm above the paper's end less the 20 mm margin leaves 40 mm, too little for the header and
  // 30 rows, so the table must break.
  vsp.setCurrentY(vsp.PageHeight() - 60 * kMm);
  vsp.StartTable();
  vsp.AddTable("<40mm|>30mm", "Tag|Wert", "");
  for (int i = 1; i <= 30; ++i) {
    vsp.AddTable("<40mm|>30mm", "Tag|Wert", QStringLiteral("Zeile %1|%1").arg(i), {}, {}, true);
    // Rows of the definition count from 1 without the header, so i is the row appended just
    // before. The row has to exist before the flag is set on it.
    vsp.setTableCell(8, i, true);
  }
  vsp.EndTable();
  ASSERT_EQ(vsp.pageCount(), 2);
  const QStringList first = textsOf(vsp, 0);
  EXPECT_EQ(first.first(), "Tag");
  // Rows tied into one block could not start in the space left and would go to the next page
  // together, and "Zeile 1" would be missing here.
  EXPECT_TRUE(first.contains("Zeile 1")) << "the header row stands with the rows that follow it";
  EXPECT_EQ(textsOf(vsp, 1).first(), "Tag");
}

// A row taller than a page goes on over pages from where it stands, every
// line ending above the bottom margin, its one-line cells beside each part.
// A table held as the heading of the next stands on the page of that table's
// first row and atop every page it runs onto.
TEST(PrinterTableTest, TallRowsGoOnOverPagesUnderTheirHeldHeading) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setMarginTop("20mm");
  vsp.setMarginBottom("25mm");
  QStringList words;
  // The words are numbered, so one that is lost, doubled or out of place at a page break shows in
  // the final comparison.
  for (int i = 1; i <= 1200; ++i) words.append(QStringLiteral("w%1").arg(i));
  vsp.setCurrentY(vsp.PageHeight() - 60 * kMm);
  vsp.setFontsize(12);
  vsp.setFontBold(true);
  // Must come before the AddTable it applies to: that table is stored and not printed. The next
  // table then prints it.
  vsp.HoldTableAsHeading();
  vsp.AddTable("<100mm", "Montag, 01.03.2024", "");
  EXPECT_TRUE(textsOf(vsp, 0).isEmpty()) << "held, not printed";
  // Changed only after the heading was handed over. The heading keeps the bold font it was given,
  // although it is printed once the control is back to plain 10.
  vsp.setFontsize(10);
  vsp.setFontBold(false);
  vsp.AddTable("<20mm|<100mm", "Zeit|Notiz", "08:00|" + words.join(' '));
  ASSERT_GE(vsp.pageCount(), 3);
  QStringList printed;
  for (int p = 0; p < vsp.pageCount(); ++p) {
    const double bottom = vsp.document().pages[p].height - 25 * kMm;
    const QList<PageOp> texts = opsOf(vsp, p, PageOp::Kind::Text);
    for (const PageOp& op : texts) {
      // The lower edge of a line is its top plus the font's height. Checking y1 alone would let a
      // last line hang into the margin.
      EXPECT_LE(op.y1 + QFontMetricsF(zevaro::printer::toQFont(op.font)).height(), bottom + 1)
          << "page " << p;
      printed += op.text.split(' ');
    }
    for (const PageOp& op : opsOf(vsp, p, PageOp::Kind::Rectangle))
      EXPECT_LE(op.y2, bottom + 1) << "page " << p;
    // Heading, header row and the row's time atop each page.
    ASSERT_GE(texts.size(), 4) << p;
    EXPECT_EQ(texts[0].text, "Montag, 01.03.2024") << "page " << p;
    EXPECT_TRUE(texts[0].font.bold);
    EXPECT_EQ(texts[1].text, "Zeit") << "page " << p;
    EXPECT_TRUE(textsOf(vsp, p).contains("08:00")) << "page " << p;
  }
  // The position was 60 mm above the paper's end. A bound of 55 mm allows a small offset, but
  // fails if heading and row did not begin there.
  EXPECT_LT(opsOf(vsp, 0, PageOp::Kind::Text).first().y1, vsp.PageHeight() - 55 * kMm)
      << "the row begins where the heading stood";
  // Heading, header and time are repeated on the pages and were split at blanks along with the
  // note, so their pieces are removed to leave the note's words alone.
  printed.removeAll("Montag,");
  printed.removeAll("01.03.2024");
  printed.removeAll("Zeit");
  printed.removeAll("Notiz");
  printed.removeAll("08:00");
  EXPECT_EQ(printed, words) << "every word once, in order";

  // A held heading that no table follows prints before what comes next.
  vsp.NewPage();
  vsp.HoldTableAsHeading();
  vsp.AddTable("<100mm", "Allein", "");
  // Text output also releases a held heading, so "Allein" comes out ahead of "danach" and is not
  // lost.
  vsp.setText("danach");
  EXPECT_EQ(textsOf(vsp, vsp.pageCount() - 1), (QStringList{"Allein", "danach"}));
}

// A heading held in the Working event after a row is printed at the first
// text of the next row, while that row still has lines to print. The heading
// fits its long words down through many sizes of its font; the row's lines go
// on in their own font, placed by their own widths.
TEST(PrinterTableTest, AHeadingHeldAfterARowPrintsInsideTheNextRowsLines) {
  Printer vsp;
  vsp.StartDoc();
  vsp.setFontsize(10);
  int events = 0;
  QObject::connect(&vsp, &Printer::Working, [&] {
    // Acts on the first event only, which comes after "eins". The heading is then waiting when the
    // second, many-lined row starts.
    if (events++ != 0) return;
    // Size 40 in columns of 4 mm forces the fitting to try many sizes. The handler runs while the
    // outer AddTable is still at work, so it sets the size back to 10 before it returns.
    vsp.setFontsize(40);
    vsp.HoldTableAsHeading();
    vsp.AddTable("<4mm|<4mm", "Blutzuckerwerte|Insulineinheiten", "");
    vsp.setFontsize(10);
  });
  vsp.AddTable(">25mm", "", "eins;zwei drei vier fuenf sechs sieben acht neun zehn elf zwoelf dreizehn");
  // Only the size is set above, so these metrics hold as long as the control starts out with
  // Arial.
  const QFontMetricsF metrics(zevaro::printer::toQFont(zevaro::printer::PageFont{"Arial", 10}));
  QList<PageOp> cellLines;
  for (const PageOp& op : opsOf(vsp, 0, PageOp::Kind::Text))
    if (op.font.size == 10) cellLines.append(op);
  ASSERT_GE(cellLines.size(), 4);
  EXPECT_LT(cellLines.size(), opsOf(vsp, 0, PageOp::Kind::Text).size()) << "the heading printed too";
  // Right-aligned: every line ends where the first one does, whatever was
  // printed between two of them.
  const double end = cellLines.first().x1 + metrics.horizontalAdvance(cellLines.first().text);
  // The start of a right-aligned line depends on its measured width. Had a line been measured in
  // the heading's font, its end would be off by the difference in width and miss the half twip
  // allowed here.
  for (const PageOp& op : cellLines)
    EXPECT_NEAR(op.x1 + metrics.horizontalAdvance(op.text), end, 0.5) << op.text.toStdString();
}
