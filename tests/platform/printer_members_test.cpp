// Members of the printing control that callers reach by name or id only: the
// fill style, a line's own colour, the row height of the row just added, the
// members 67, 171 and 192, and the abort window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

#include "platform/automation/dispatch_table.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/printer/printer.h"

namespace {

using namespace zevaro::automation;
using zevaro::printer::PageOp;
using zevaro::printer::Printer;

// Reads page 0 only, so shapes drawn after a page break are not seen. The order of pageOps is
// kept, which lets a caller take last() as the shape drawn most recently.
QList<PageOp> opsOf(const Printer& vsp, PageOp::Kind kind) {
  QList<PageOp> found;
  for (const PageOp& op : vsp.pageOps(0))
    if (op.kind == kind) found.append(op);
  return found;
}

TEST(PrinterByNameTest, FillStyleAndTheColourOfOneLine) {
  Printer vsp;
  vsp.StartDoc();
  ASSERT_TRUE(setByName(&vsp, "PenColor", 0x00FF00u));
  // A fifth argument colours that line only; the pen keeps its colour.
  ASSERT_TRUE(callByName(&vsp, "DrawLine", {0, 0, 1000, 0, 10526880}));
  // Without the fifth argument the line falls back to the pen. The earlier value 10526880 is
  // 0xA0A0A0, which differs from the pen's 0x00FF00, so a colour that leaked from one line to the
  // next would show.
  ASSERT_TRUE(callByName(&vsp, "DrawLine", {0, 100, 1000, 100}));
  const auto lines = opsOf(vsp, PageOp::Kind::Line);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0].penColor, 10526880u);
  EXPECT_EQ(lines[1].penColor, 0x00FF00u);
  EXPECT_EQ(vsp.PenColor(), 0x00FF00u);
  errorState().clear();
  // The call itself succeeds, because the member exists and was reached. The unusable colour is
  // reported only through errorState(), which is why that state is cleared just before.
  EXPECT_TRUE(callByName(&vsp, "DrawLine", {0, 0, 10, 10, "grün"}));
  EXPECT_TRUE(errorState().failed()) << "a colour that is none draws no line";
  EXPECT_EQ(opsOf(vsp, PageOp::Kind::Line).size(), 2);

  // FillStyle is the fill of the shapes that follow, as BrushStyle is.
  ASSERT_TRUE(setByName(&vsp, "FillStyle", 1));
  EXPECT_EQ(vsp.BrushStyle(), zevaro::printer::kBrushTransparent);
  ASSERT_TRUE(setByName(&vsp, "FillStyle", 0));
  ASSERT_TRUE(callByName(&vsp, "DrawRectangle", {0, 0, 500, 500}));
  EXPECT_EQ(opsOf(vsp, PageOp::Kind::Rectangle).last().brushStyle, zevaro::printer::kBrushSolid);
  errorState().clear();
  setByName(&vsp, "FillStyle", 9);
  EXPECT_TRUE(errorState().failed());
  // The refused 9 leaves the last accepted value, 0, in place.
  EXPECT_EQ(getByName(&vsp, "FillStyle").value().toInt(), 0);
  errorState().clear();
}

TEST(PrinterByIdTest, MembersWithoutAFixedRoleInTheReport) {
  Printer vsp;
  const DispatchTable& ids = Printer::dispatchTable();
  vsp.StartDoc();
  // Attached after StartDoc, so that a signal raised while the document starts cannot enter the
  // count of one.
  QSignalSpy repainted(&vsp, &Printer::PreviewChanged);
  EXPECT_TRUE(callById(&vsp, ids, 67)) << "repaints the preview";
  EXPECT_EQ(repainted.size(), 1);
  EXPECT_EQ(vsp.pageCount(), 1) << "and leaves the document as it was";
  const auto height = getById(&vsp, ids, 171, {"X"});
  ASSERT_TRUE(height);
  EXPECT_GT(height.value().toDouble(), 0);
  ASSERT_TRUE(setById(&vsp, ids, 192, "Seite"));
  EXPECT_EQ(getById(&vsp, ids, 192).value().toString(), "Seite");
  // The text put in through id 192 is the prefix of the page label: "Seite" and page 1 give "Seite
  // 1".
  EXPECT_EQ(vsp.previewPageText(), "Seite 1");
}

TEST(PrinterTableTest, RowHeightWithoutARowIsTheLastAddedRowsOnceThereIsOne) {
  Printer vsp;
  vsp.StartDoc();
  vsp.StartTable();
  vsp.setTableCell(7, 300);  // no row yet: the next row added
  vsp.AddTable("^20mm|<80mm", "", "a|b", {}, {}, true);
  vsp.AddTable("^20mm|<80mm", "", "c|d", {}, {}, true);
  // 480 * 1.2 is 576. Two rows exist by now, so the value goes to row 2, while the 300 set before
  // there was a row has gone to row 1. Rows count from 1, and the absence of an entry for row 3
  // shows that nothing is left waiting for a later row.
  vsp.setTableCell(7, 480 * 1.2);  // the row just added
  EXPECT_EQ(vsp.table().rowHeights.value(1), 300);
  EXPECT_EQ(vsp.table().rowHeights.value(2), 576);
  EXPECT_FALSE(vsp.table().rowHeights.contains(3));
  vsp.EndTable();
}

TEST(PrinterAbortWindowTest, ShownWhileTheDocumentIsMadeAndItsCancelIsNoted) {
  Printer vsp;
  vsp.setAbortCaption("Statistik wird gedruckt...");
  ASSERT_TRUE(setByName(&vsp, "AbortTextButton", "&Abbrechen"));
  ASSERT_TRUE(setByName(&vsp, "AbortText", "Der Bericht wird erstellt..."));
  ASSERT_TRUE(setByName(&vsp, "AbortTextDevice", "Drucker:"));
  vsp.StartDoc();
  EXPECT_EQ(vsp.abortWindow(), nullptr) << "not asked for: no window";
  // Ends the first document, so that the StartDoc below begins a new one and reads the AbortWindow
  // setting made in between.
  vsp.setAction(Printer::kActionEndDoc);

  ASSERT_TRUE(setByName(&vsp, "AbortWindow", true));
  vsp.StartDoc();
  QWidget* window = vsp.abortWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), "Statistik wird gedruckt...");
  // The label and the button carry the names of the members that set their texts as their object
  // names. Renaming either one breaks this lookup.
  EXPECT_EQ(window->findChild<QLabel*>("AbortText")->text(), "Der Bericht wird erstellt...");
  auto* cancel = window->findChild<QPushButton*>("AbortTextButton");
  EXPECT_EQ(cancel->text(), "&Abbrechen");
  QSignalSpy requested(&vsp, &Printer::AbortRequested);
  cancel->click();
  EXPECT_EQ(requested.size(), 1);
  EXPECT_TRUE(vsp.abortRequested());
  vsp.NewPage();
  EXPECT_TRUE(vsp.abortRequested()) << "noted until the document ends";
  vsp.setAction(Printer::kActionAbandon);
  // The same pointer is read again after the next document, so the control has to hide the window
  // and keep the object alive when a document ends.
  EXPECT_FALSE(window->isVisible());
  vsp.StartDoc();
  EXPECT_FALSE(vsp.abortRequested()) << "a new document starts uncancelled";
  vsp.EndDoc();
  EXPECT_FALSE(window->isVisible());
}

}  // namespace
