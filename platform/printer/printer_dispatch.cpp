// The dispatch identifiers of the printing control's members.
#include "platform/automation/dispatch_table.h"
#include "platform/printer/printer.h"

namespace zevaro::printer {

// Pairs each numeric identifier with a member name, so 161 stands for "TableCell", and hands out
// the whole list by reference. The table is a function-local static: the first call builds it, and
// later calls return the same const object, which lasts until the program ends. Entries hold only
// a number and a name, with no link to the method itself. Numbers rise with gaps and none repeats;
// a caller that has stored a number relies on it keeping its meaning.
const automation::DispatchTable& Printer::dispatchTable() {
  // One member a line.
  // clang-format off
  static const automation::DispatchTable table{
      {9, "Orientation"},
      {13, "PaperSize"},
      {14, "PrintQuality"},
      {15, "ColorMode"},
      {17, "Duplex"},
      {27, "Device"},
      {31, "PageWidth"},
      {32, "PageHeight"},
      {33, "Zoom"},
      {49, "MarginLeft"},
      {50, "MarginTop"},
      {51, "MarginRight"},
      {52, "MarginBottom"},
      {65, "StartDoc"},
      {66, "EndDoc"},
      {67, "Refresh"},
      {68, "NewPage"},
      {72, "Action"},
      {74, "BrushStyle"},
      {76, "PenWidth"},
      {83, "DrawLine"},
      {87, "DrawPicture"},
      {88, "PreviewPage"},
      {90, "PageCount"},
      {95, "Footer"},
      {96, "Font"},
      {98, "fontsize"},
      {105, "Text"},
      {106, "CurrentX"},
      {107, "CurrentY"},
      {109, "TextAngle"},
      {123, "SaveDoc"},
      {126, "Preview"},
      {132, "TableBorder"},
      {148, "AbortCaption"},
      {149, "AbortTextButton"},
      {150, "AbortText"},
      {151, "AbortTextDevice"},
      {152, "AbortWindow"},
      {159, "StartTable"},
      {160, "EndTable"},
      {161, "TableCell"},
      {171, "TextHeight"},
      {189, "StartTag"},
      {190, "EndTag"},
      {192, "PageCaption"},
  };
  // clang-format on
  return table;
}

}  // namespace zevaro::printer
