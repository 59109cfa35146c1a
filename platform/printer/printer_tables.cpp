// Tables, document tags, print settings, preview and action codes of the
// printing control.
#include <QFontMetricsF>
#include <QPixmap>
#include <QPrinter>
#include <QRegularExpression>
#include <cmath>
#include <limits>

#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/int_range.h"
#include "platform/canvas/ole_color.h"
#include "platform/printer/page_units.h"
#include "platform/printer/printer.h"

namespace zevaro::printer {

namespace {

constexpr long kInvalidPropertyValue = 380;
constexpr double kCellPaddingX = kTableCellPaddingX;
constexpr double kCellPaddingY = kTableCellPaddingY;

void invalidValue() {
  automation::errorState().set(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

// The lines of a cell text within a width: explicit line breaks, then words.
QStringList wrapText(const QString& text, TableFonts::Font& font, double width) {
  QString normalised = text;
  normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  QStringList lines;
  for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
    QString line;
    for (const QString& word : paragraph.split(QLatin1Char(' '))) {
      const QString candidate = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
      if (!line.isEmpty() && font.advance(candidate) > width) {
        lines.append(line);
        line = word;
      } else {
        line = candidate;
      }
      // A word wider than the cell is broken (after a hyphen where one fits),
      // so that it never runs into the next cell.
      while (width > 0 && line.size() > 1 && font.advance(line) > width) {
        qsizetype cut = 1;
        while (cut + 1 < line.size() && font.advance(line.left(cut + 1)) <= width) ++cut;
        const qsizetype hyphen = line.left(cut).lastIndexOf(QLatin1Char('-'));
        if (hyphen > 0 && hyphen + 1 < cut) cut = hyphen + 1;
        lines.append(line.left(cut));
        line = line.mid(cut);
      }
    }
    lines.append(line);
  }
  return lines;
}

std::optional<int> wholeNumber(const QVariant& value) {
  if (!value.isValid()) return std::nullopt;
  const auto number = automation::cInt(value);
  if (!number) return std::nullopt;
  return int(number.value());
}

}  // namespace

void Printer::StartTable() {
  table_ = PageTable();
  table_.rows.append(QStringList());
  tableOpen_ = true;
}

void Printer::addTableRow(const QStringList& cells, const QVariant& shade) {
  table_.rows.append(cells);
  const int row = table_.bodyRowCount();
  if (shade.isValid()) {
    const auto colour = automation::cOleColor(shade);
    if (colour) table_.at(row, 0).backColor = colour.value();
  }
  if (state_.nextRowHeight) {
    table_.rowHeights[row] = *state_.nextRowHeight;
    state_.nextRowHeight.reset();
  }
}

void Printer::AddTable(const QString& format, const QString& header, const QString& body,
                       const QVariant& headerShade, const QVariant& bodyShade, bool append) {
  const std::optional<QList<TableColumn>> columns = parseColumnFormat(format, state_.tableSep);
  if (!columns) {
    invalidValue();
    return;
  }
  const bool standalone = !tableOpen_;
  const bool continues = standalone && append;
  if (standalone || !append) {
    // A table printed on its own with append continues the table before it:
    // its columns and its header row, which is not printed again here but
    // heads the rows on a page they begin or run onto.
    PageTable previous = std::move(table_);
    table_ = PageTable();
    table_.rows.append(QStringList());
    if (continues) {
      table_.columns = previous.columns;
      table_.continued = true;
      if (previous.hasHeader && !previous.rows.isEmpty()) {
        table_.hasHeader = true;
        table_.rows[0] = previous.rows[0];
        for (auto it = previous.settings.cbegin(); it != previous.settings.cend(); ++it)
          if (it.key().first == 0) table_.settings.insert(it.key(), it.value());
        if (const auto height = previous.rowHeights.constFind(0); height != previous.rowHeights.constEnd())
          table_.rowHeights.insert(0, *height);
      }
    }
  }
  if (!columns->isEmpty()) table_.columns = *columns;
  const QList<QStringList> headerRows = splitTableRows(header, state_.tableSep);
  if (!headerRows.isEmpty()) {
    table_.hasHeader = true;
    table_.rows[0] = headerRows.first();
    if (headerShade.isValid()) {
      const auto colour = automation::cOleColor(headerShade);
      if (colour) table_.at(0, 0).backColor = colour.value();
    }
  }
  for (const QStringList& row : splitTableRows(body, state_.tableSep)) addTableRow(row, bodyShade);
  if (standalone) printDefinedTable();
}

void Printer::EndTable() {
  if (!tableOpen_) return;
  tableOpen_ = false;
  printDefinedTable();
}

void Printer::printDefinedTable() {
  // The last step of AddTable and EndTable.
  asOperation([this] {
    // A copy: the page and progress events of the table let the host define
    // and print tables of its own (a page header, a heading for what
    // follows), and those replace the definition while its rows are still
    // printing.
    const PageTable table = table_;
    printTable(table);
  });
}

QVariant Printer::TableCell(int setting, const QVariant& row, const QVariant& column) const {
  const int r = wholeNumber(row).value_or(-1);
  const int c = wholeNumber(column).value_or(0);
  switch (setting) {
    case 1:
      return table_.bodyRowCount() < 0 ? 0 : table_.bodyRowCount();
    case 2:
      return int(table_.columns.size());
    case 13:
      return c >= 1 && c <= table_.columns.size() ? QVariant(table_.columns[c - 1].width) : QVariant();
    case 18:
      return table_.cellText(r, c);
    default: {
      const CellSettings cell = table_.resolved(r, c);
      if (setting == 19 && cell.alignment) return *cell.alignment;
      if (setting == 20 && cell.backColor) return *cell.backColor;
      if (setting == 21 && cell.textColor) return *cell.textColor;
      if (setting == 23 && cell.fontName) return *cell.fontName;
      if (setting == 24 && cell.fontSize) return *cell.fontSize;
      if (setting == 25 && cell.bold) return *cell.bold;
      if (setting == 26 && cell.italic) return *cell.italic;
      return {};
    }
  }
}

QVariant Printer::TableCell(int setting, const QVariant& row, const QVariant& column, const QVariant& row2,
                            const QVariant& column2) const {
  Q_UNUSED(row2);
  Q_UNUSED(column2);
  // A range reads as its first cell.
  return TableCell(setting, row, column);
}

void Printer::setTableCell(int setting, const QVariant& row, const QVariant& column, const QVariant& row2,
                           const QVariant& column2, const QVariant& value) {
  const auto r1 = wholeNumber(row), c1 = wholeNumber(column), r2 = wholeNumber(row2),
             c2 = wholeNumber(column2);
  if (!r1 || !c1 || !r2 || !c2 || *r1 < 0 || *c1 < 1 || *r2 < 0 || *c2 < 1) {
    invalidValue();
    return;
  }
  // Bounded by the table: a range never makes more cells than it names.
  constexpr int kMaxCells = 100000;
  const int top = std::min(*r1, *r2), bottom = std::max(*r1, *r2);
  const int left = std::min(*c1, *c2), right = std::max(*c1, *c2);
  if (qint64(bottom - top + 1) * (right - left + 1) > kMaxCells) {
    invalidValue();
    return;
  }
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c)
      if (!setTableCellAt(setting, r, c, value)) return;
}

void Printer::setTableCell(int setting, const QVariant& value) {
  setTableCellAt(setting, QVariant(), QVariant(), value);
}

void Printer::setTableCell(int setting, const QVariant& row, const QVariant& value) {
  setTableCellAt(setting, row, QVariant(), value);
}

void Printer::setTableCell(int setting, const QVariant& row, const QVariant& column, const QVariant& value) {
  setTableCellAt(setting, row, column, value);
}

bool Printer::setTableCellAt(int setting, const QVariant& rowValue, const QVariant& columnValue,
                             const QVariant& value) {
  // An omitted row addresses the whole column (or, without a column, the table).
  return setTableCellAt(setting, wholeNumber(rowValue).value_or(-1), wholeNumber(columnValue).value_or(0),
                        value);
}

bool Printer::setTableCellAt(int setting, int row, int column, const QVariant& value) {
  if (table_.rows.isEmpty()) table_.rows.append(QStringList());
  auto fail = [] {
    invalidValue();
    return false;
  };
  switch (setting) {
    case 0: {
      const auto flag = automation::cBool(value);
      if (!flag) return fail();
      table_.rowFlags[row] = flag.value();
      return true;
    }
    case 8:
      // Accepted as a row flag that binds no rows together: tables that give
      // it to every row still break between any two rows.
      if (!automation::cBool(value)) return fail();
      return true;
    case 1: {
      const auto count = wholeNumber(value);
      if (!count || *count < 0) return fail();
      table_.setBodyRowCount(*count);
      return true;
    }
    case 2: {
      const auto count = wholeNumber(value);
      if (!count || *count < 0) return fail();
      table_.setColumnCount(*count);
      return true;
    }
    case 7: {
      const auto height = parseLength(value);
      if (!height || *height < 0) return fail();
      // Without a row: the height of the row added last, or of the next row
      // when the table has none yet.
      if (row >= 0)
        table_.rowHeights[row] = *height;
      else if (tableOpen_ && table_.bodyRowCount() > 0)
        table_.rowHeights[table_.bodyRowCount()] = *height;
      else
        state_.nextRowHeight = *height;
      return true;
    }
    case 14:
    case 17: {
      const auto span = wholeNumber(value);
      if (!span || *span < 1 || row < 0 || column < 1) return fail();
      table_.at(row, column).span = *span;
      return true;
    }
    case 29: {
      QImage image = value.value<QImage>();
      if (image.isNull() && value.canConvert<QPixmap>()) image = value.value<QPixmap>().toImage();
      if (image.isNull() && !value.isNull() && value.isValid()) return fail();
      table_.at(row, column).picture = image;
      return true;
    }
    case 30: {
      const auto alignment = wholeNumber(value);
      if (!alignment || *alignment < 0 || *alignment > 8) return fail();
      table_.at(row, column).pictureAlignment = *alignment;
      return true;
    }
    case 13: {
      const auto width = parseLength(value);
      if (!width || column < 1) return fail();
      if (column > table_.columns.size()) table_.setColumnCount(column);
      table_.columns[column - 1].width = *width;
      return true;
    }
    case 18: {
      if (row < 0 || column < 1) return fail();
      if (row > table_.bodyRowCount()) table_.setBodyRowCount(row);
      QStringList& cells = table_.rows[row];
      while (cells.size() < column) cells.append(QString());
      cells[column - 1] = value.toString();
      return true;
    }
    case 19: {
      const auto alignment = wholeNumber(value);
      if (!alignment) return fail();
      table_.at(row, column).alignment = *alignment;
      return true;
    }
    case 20:
    case 21: {
      const auto colour = automation::cOleColor(value);
      if (!colour) return fail();
      (setting == 20 ? table_.at(row, column).backColor : table_.at(row, column).textColor) = colour.value();
      return true;
    }
    case 23:
      table_.at(row, column).fontName = value.toString();
      return true;
    case 24: {
      const auto size = automation::cDbl(value);
      if (!size || !(size.value() > 0 && size.value() <= canvas::kLargestFontPoints)) return fail();
      table_.at(row, column).fontSize = size.value();
      return true;
    }
    case 25:
    case 26: {
      const auto flag = automation::cBool(value);
      if (!flag) return fail();
      (setting == 25 ? table_.at(row, column).bold : table_.at(row, column).italic) = flag.value();
      return true;
    }
    default:
      // Settings without an effect on this page model are accepted.
      return true;
  }
}

namespace {

// The cells of a row as printed: each cell's first column, its column count
// (spans) and its width.
struct RowCell {
  int column;
  int span;
  double left;
  double width;
};

QList<RowCell> rowCells(const PageTable& table, int row, double left) {
  QList<RowCell> cells;
  const int count = int(table.columns.size());
  for (int c = 1; c <= count;) {
    int span = 1;
    const auto found = table.settings.constFind({row, c});
    if (found != table.settings.constEnd() && found->span) span = std::clamp(*found->span, 1, count - c + 1);
    double width = 0;
    for (int k = c; k < c + span; ++k) width += table.columns[k - 1].width;
    cells.append(RowCell{c, span, left, width});
    left += width;
    c += span;
  }
  return cells;
}

PageFont cellPageFont(const PageFont& base, const CellSettings& cell) {
  PageFont pageFont = base;
  if (cell.fontName) pageFont.name = *cell.fontName;
  if (cell.fontSize) pageFont.size = *cell.fontSize;
  if (cell.bold) pageFont.bold = *cell.bold;
  if (cell.italic) pageFont.italic = *cell.italic;
  return pageFont;
}

// The cell's font; a short text (a heading or label of a few words) with a
// word wider than the cell is set smaller, down to 5 points, so that it
// breaks between words and not inside one.
PageFont fittedCellFont(TableFonts& fonts, const PageFont& base, const CellSettings& cell,
                        const QString& text, double width) {
  PageFont pageFont = cellPageFont(base, cell);
  constexpr double kSmallest = 5;
  constexpr qsizetype kShortText = 8;
  if (width <= 0 || pageFont.size <= kSmallest) return pageFont;
  static const QRegularExpression kBlanks(QStringLiteral("\\s+"));
  const QStringList words = text.split(kBlanks, Qt::SkipEmptyParts);
  if (words.isEmpty() || words.size() > kShortText) return pageFont;
  const auto widest = [&](const PageFont& candidate) {
    const std::shared_ptr<TableFonts::Font> font = fonts.of(candidate);
    double most = 0;
    for (const QString& word : words) most = std::max(most, font->advance(word));
    return most;
  };
  while (pageFont.size > kSmallest && widest(pageFont) > width)
    pageFont.size = std::max(kSmallest, pageFont.size - 0.5);
  return pageFont;
}

}  // namespace

double Printer::tableRowHeight(const PageTable& table, int row) const {
  double height = 0;
  for (const RowCell& rc : rowCells(table, row, 0)) {
    const CellSettings cell = table.resolved(row, rc.column);
    const QString text = table.cellText(row, rc.column);
    const double width = rc.width - 2 * kCellPaddingX;
    const std::shared_ptr<TableFonts::Font> font =
        tableFonts_.of(fittedCellFont(tableFonts_, state_.font, cell, text, width));
    const QStringList lines = wrapText(text, *font, width);
    height = std::max(height, lines.size() * std::round(font->metrics().height()) + 2 * kCellPaddingY);
  }
  const auto fixed = table.rowHeights.constFind(row);
  if (fixed != table.rowHeights.constEnd()) height = std::max(height, *fixed);
  return height;
}

void Printer::printTableRow(const PageTable& table, int row, double top, double height,
                            const QList<int>* from, const QList<int>* count) {
  int index = 0;
  for (const RowCell& rc : rowCells(table, row, state_.marginLeft)) {
    const int first = from ? from->value(index) : 0;
    const int most = count ? count->value(index) : std::numeric_limits<int>::max();
    ++index;
    const double left = rc.left;
    const CellSettings cell = table.resolved(row, rc.column);
    if (cell.backColor) {
      PageOp fill = makeOp(PageOp::Kind::Rectangle);
      fill.penStyle = kPenTransparent;
      fill.brushStyle = kBrushSolid;
      fill.brushColor = canvas::translateColor(*cell.backColor);
      fill.x1 = left;
      fill.y1 = top;
      fill.x2 = left + rc.width;
      fill.y2 = top + height;
      addOp(std::move(fill));
    }
    if (first == 0 && cell.picture && !cell.picture->isNull()) {
      // Fitted into the cell inside its padding, keeping its proportions.
      const double boxW = std::max(1.0, rc.width - 2 * kCellPaddingX);
      const double boxH = std::max(1.0, height - 2 * kCellPaddingY);
      const double scale = std::min(boxW / cell.picture->width(), boxH / cell.picture->height());
      const double w = cell.picture->width() * scale, h = cell.picture->height() * scale;
      const int code = cell.pictureAlignment.value_or(4);
      const double x = left + kCellPaddingX + (code % 3) * (boxW - w) / 2;
      const double y = top + kCellPaddingY + (code / 3) * (boxH - h) / 2;
      PageOp picture = makeOp(PageOp::Kind::Picture);
      picture.x1 = x;
      picture.y1 = y;
      picture.x2 = x + w;
      picture.y2 = y + h;
      picture.picture = *cell.picture;
      addOp(std::move(picture));
    }
    const QString cellText = table.cellText(row, rc.column);
    const PageFont pageFont =
        fittedCellFont(tableFonts_, state_.font, cell, cellText, rc.width - 2 * kCellPaddingX);
    const std::shared_ptr<TableFonts::Font> font = tableFonts_.of(pageFont);
    const QStringList lines = wrapText(cellText, *font, rc.width - 2 * kCellPaddingX)
                                  .mid(first, most == std::numeric_limits<int>::max() ? -1 : most);
    const double lineHeight = std::round(font->metrics().height());
    CellAlign align = table.columns[rc.column - 1].align;
    double y = top + kCellPaddingY;
    if (cell.alignment) {
      const int horizontal = *cell.alignment % 3;
      align = horizontal == 0 ? CellAlign::Left : horizontal == 1 ? CellAlign::Centre : CellAlign::Right;
      const double spare = height - 2 * kCellPaddingY - lines.size() * lineHeight;
      if (!from && *cell.alignment / 3 == 1) y += spare / 2;
      if (!from && *cell.alignment / 3 == 2) y += spare;
    }
    for (const QString& line : lines) {
      if (!line.isEmpty()) {
        const double width = font->advance(line);
        PageOp text = makeOp(PageOp::Kind::Text);
        text.font = pageFont;
        text.textAngle = 0;
        if (cell.textColor) text.textColor = canvas::translateColor(*cell.textColor);
        text.x1 = align == CellAlign::Left     ? left + kCellPaddingX
                  : align == CellAlign::Centre ? left + (rc.width - width) / 2
                                               : left + rc.width - kCellPaddingX - width;
        text.y1 = y;
        text.text = line;
        addOp(std::move(text));
      }
      y += lineHeight;
    }
    if (state_.tableBorder != 0) {
      PageOp box = makeOp(PageOp::Kind::Rectangle);
      box.brushStyle = kBrushTransparent;
      box.penStyle = kPenSolid;
      box.x1 = left;
      box.y1 = top;
      box.x2 = left + rc.width;
      box.y2 = top + height;
      addOp(std::move(box));
    }
  }
}

void Printer::printSplitRow(const PageTable& table, int row, double& y,
                            const std::function<void()>& newPage) {
  // Each cell's lines and line height; every page takes, of each cell, the
  // lines that end above the footer. A cell whose lines all went on an
  // earlier page (the date or time beside a long note) stands again beside
  // the lines that go on, where it fits.
  QList<int> total, next, lineHeights;
  for (const RowCell& rc : rowCells(table, row, 0)) {
    const CellSettings cell = table.resolved(row, rc.column);
    const QString text = table.cellText(row, rc.column);
    const double width = rc.width - 2 * kCellPaddingX;
    const std::shared_ptr<TableFonts::Font> font =
        tableFonts_.of(fittedCellFont(tableFonts_, state_.font, cell, text, width));
    total.append(int(wrapText(text, *font, width).size()));
    lineHeights.append(int(std::max(1.0, std::round(font->metrics().height()))));
    next.append(0);
  }
  const auto remaining = [&] {
    for (qsizetype i = 0; i < total.size(); ++i)
      if (next[i] < total[i]) return true;
    return false;
  };
  bool atTop = y <= state_.marginTop;
  bool continuing = false;
  while (remaining()) {
    const double room = document_.pages.last().height - state_.marginBottom - y - 2 * kCellPaddingY;
    QList<int> from, count;
    bool any = false;
    double height = 0;
    for (qsizetype i = 0; i < total.size(); ++i) {
      int n = std::clamp(int(room / lineHeights[i]), 0, total[i] - next[i]);
      // A line taller than a whole page still goes on one, so that the row ends.
      if (n == 0 && atTop && next[i] < total[i] && !any) n = 1;
      any = any || n > 0;
      const bool again = continuing && next[i] >= total[i] && total[i] * lineHeights[i] <= room;
      from.append(again ? 0 : next[i]);
      count.append(again ? total[i] : n);
      height = std::max(height, count.last() * double(lineHeights[i]));
    }
    if (!any) {
      newPage();
      atTop = true;
      continuing = true;
      continue;
    }
    height += 2 * kCellPaddingY;
    printTableRow(table, row, y, height, &from, &count);
    y += height;
    for (qsizetype i = 0; i < total.size(); ++i)
      if (from[i] == next[i]) next[i] += count[i];
    if (remaining()) {
      newPage();
      atTop = true;
      continuing = true;
    }
  }
}

void Printer::flushHeldTable() {
  if (!heldTable_) return;
  HeldTable held = std::move(*heldTable_);
  heldTable_.reset();
  const PageFont font = state_.font;
  const int border = state_.tableBorder;
  state_.font = held.font;
  state_.tableBorder = held.border;
  printTable(held.table);
  state_.font = font;
  state_.tableBorder = border;
}

double Printer::tableBodyHeight(const QString& format, const QString& body) const {
  const std::optional<QList<TableColumn>> columns = parseColumnFormat(format, state_.tableSep);
  if (!columns || columns->isEmpty()) return 0;
  PageTable table;
  table.columns = *columns;
  table.rows.append(QStringList());
  for (const QStringList& row : splitTableRows(body, state_.tableSep)) table.rows.append(row);
  double height = 0;
  for (int row = 1; row < table.rows.size(); ++row) height += tableRowHeight(table, row);
  return height;
}

void Printer::printTable(const PageTable& table) {
  if (table.columns.isEmpty() || table.rows.isEmpty()) return;
  if (holdTable_) {
    holdTable_ = false;
    flushHeldTable();
    heldTable_ = HeldTable{table, state_.font, state_.tableBorder};
    return;
  }
  std::optional<HeldTable> heading = std::move(heldTable_);
  heldTable_.reset();
  currentPage();
  auto bottom = [this] { return document_.pages.last().height - state_.marginBottom; };
  double y = currentY_;
  // The held heading's rows, printed in the font and border it was defined in.
  const auto withHeading = [&](const auto& action) {
    const PageFont font = state_.font;
    const int border = state_.tableBorder;
    state_.font = heading->font;
    state_.tableBorder = heading->border;
    action(heading->table);
    state_.font = font;
    state_.tableBorder = border;
  };
  double headingHeight = 0;
  if (heading) {
    withHeading([&](const PageTable& lead) {
      for (int row = lead.hasHeader ? 0 : 1; row < lead.rows.size(); ++row)
        headingHeight += tableRowHeight(lead, row);
    });
  }
  const auto printHeading = [&] {
    if (!heading) return;
    withHeading([&](const PageTable& lead) {
      for (int row = lead.hasHeader ? 0 : 1; row < lead.rows.size(); ++row) {
        const double height = tableRowHeight(lead, row);
        printTableRow(lead, row, y, height);
        y += height;
      }
    });
  };
  // Each row's height, measured once.
  QList<double> heights(table.rows.size(), -1);
  const auto rowHeight = [&](int row) {
    if (heights[row] < 0) heights[row] = tableRowHeight(table, row);
    return heights[row];
  };
  const double headerHeight = table.hasHeader ? rowHeight(0) : 0;
  // Rows go on the page while they fit; a row that does not fit begins a new
  // page (the heading and header row repeated), unless it already stands at
  // the top of a page, where it could fit nowhere better.
  bool atPageTop = y <= state_.marginTop;
  const auto newPage = [&] {
    NewPage();
    y = currentY_;
    printHeading();
    if (headerHeight > 0) {
      printTableRow(table, 0, y, headerHeight);
      y += headerHeight;
    }
  };
  const double pageRoom = bottom() - state_.marginTop - headingHeight - headerHeight;
  // A row flagged with setting 0 stays on the page of the row before it: a
  // row and the flagged rows under it begin the next page together when they
  // would not fit below the position, unless they are taller than a page.
  const auto keptWithPrevious = [&](int row) {
    const auto flag = table.rowFlags.constFind(row);
    return row > 1 && flag != table.rowFlags.constEnd() && *flag;
  };
  // A row taller than a page goes on line by line from where it stands: of
  // it, only its first line must fit below the position.
  const auto firstLine = [&](int row) {
    double line = 0;
    for (const RowCell& rc : rowCells(table, row, 0)) {
      const CellSettings cell = table.resolved(row, rc.column);
      const PageFont font = fittedCellFont(tableFonts_, state_.font, cell, table.cellText(row, rc.column),
                                           rc.width - 2 * kCellPaddingX);
      line = std::max(line, std::round(tableFonts_.of(font)->metrics().height()));
    }
    return line + 2 * kCellPaddingY;
  };
  const auto splits = [&](int row) { return row != 0 && rowHeight(row) > pageRoom; };
  // What must stand below the position with a row: the row, the rows kept
  // with it where they fit on a page together, and for the header row the
  // first body row.
  const auto neededWith = [&](int row) {
    const double height = splits(row) ? firstLine(row) : rowHeight(row);
    if (row == 0) {
      if (table.rows.size() < 2) return height;
      return height + (splits(1) ? firstLine(1) : rowHeight(1));
    }
    if (keptWithPrevious(row) || splits(row)) return height;
    double together = height;
    for (int next = row + 1; next < table.rows.size() && keptWithPrevious(next); ++next)
      together += rowHeight(next);
    return together <= pageRoom ? together : height;
  };
  auto place = [&](int row) {
    const double height = rowHeight(row);
    if (!measuring_ && !atPageTop && y + neededWith(row) > bottom()) {
      if (row == 0) {
        NewPage();
        y = currentY_;
      } else {
        newPage();
      }
    }
    if (!measuring_ && splits(row)) {
      printSplitRow(table, row, y, newPage);
    } else {
      printTableRow(table, row, y, height);
      y += height;
    }
    atPageTop = false;
    if (!measuring_) emitEvent(&Printer::Working);
  };
  // The heading begins the page of the table's first row.
  if (heading) {
    const bool header = table.hasHeader && !table.continued;
    const double first = header ? neededWith(0) : table.rows.size() > 1 ? neededWith(1) : 0;
    if (!measuring_ && !atPageTop &&
        y + std::min(headingHeight + first, bottom() - state_.marginTop) > bottom()) {
      NewPage();
      y = currentY_;
    }
    printHeading();
    atPageTop = false;
  }
  // Rows that continue a table begin with its header row only where they
  // begin a page nothing has been printed on yet.
  if (table.hasHeader && (!table.continued || (pageFresh_ && atPageTop))) place(0);
  for (int row = 1; row < table.rows.size(); ++row) place(row);
  currentX_ = state_.marginLeft;
  currentY_ = y;
}

void Printer::StartTag(const QString& text) {
  asOperation([&] {
    currentPage();
    document_.tags.append(DocumentTag{int(document_.pages.size()) - 1, text});
  });
}

void Printer::EndTag() {}

void Printer::setZoom(double percent) {
  if (!(percent > 0) || !std::isfinite(percent)) {
    invalidValue();
    return;
  }
  zoom_ = percent;
}

void Printer::setPreviewPage(int page) {
  if (page < 0) {
    invalidValue();
    return;
  }
  previewPage_ = page;
}

QImage Printer::previewImage() const {
  const int index = std::clamp(previewPage_, 1, std::max(1, pageCount())) - 1;
  return document_.renderPage(index, 96.0 * zoom_ / 100.0);
}

void Printer::setAction(int code) {
  asOperation([&] {
    if (orderRefused()) return;
    switch (code) {
      case kActionEndDoc:
        EndDoc();
        return;
      case kActionAbandon:
        hideAbortWindow();
        document_ = PageDocument();
        inDocument_ = false;
        tableOpen_ = false;
        holdTable_ = false;
        heldTable_.reset();
        return;
      case kActionPrint:
        if (inDocument_) EndDoc();
        if (!printToSystemPrinter()) automation::errorState().set(482, QStringLiteral("Printer error"));
        return;
      default:
        invalidValue();
        return;
    }
  });
}

bool Printer::printToSystemPrinter() {
  if (document_.isEmpty()) return false;
  QPrinter printer(QPrinter::HighResolution);
  if (!device_.isEmpty()) printer.setPrinterName(device_);
  printer.setColorMode(colorMode_ == 1 ? QPrinter::GrayScale : QPrinter::Color);
  printer.setDuplex(duplex_ == 2 ? QPrinter::DuplexAuto : QPrinter::DuplexNone);
  if (printQuality_ == -4) printer.setResolution(600);
  if (printQuality_ == -3) printer.setResolution(300);
  if (printQuality_ == -2) printer.setResolution(150);
  return document_.print(printer);
}

}  // namespace zevaro::printer
