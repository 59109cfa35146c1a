/*
 * Turns table text and column formats into rows, cells and column widths, and works out what a
 * cell shows. Both parsers get their separators from the same two helpers, so a format and its
 * text split alike. Settings stay sparse, keyed by row and column, and are layered only when a
 * cell is read, so they can be made in any order.
 */
#include "platform/printer/page_table.h"

#include "platform/printer/page_units.h"

namespace zevaro::printer {

namespace {

QChar columnSeparator(const QString& separators) {
  return separators.isEmpty() ? QLatin1Char('|') : separators.at(0);
}

// A one-character string replaces only the column separator; rows then still end at ";".
QChar rowSeparator(const QString& separators) {
  return separators.size() < 2 ? QLatin1Char(';') : separators.at(1);
}

}  // namespace

QList<QStringList> splitTableRows(const QString& text, const QString& separators) {
  QList<QStringList> rows;
  if (text.isEmpty()) return rows;
  QStringList parts = text.split(rowSeparator(separators));
  // Drops one empty part only: "a|b;c;" gives (a, b) and (c), while "a;;" keeps an empty second
  // row.
  if (parts.size() > 1 && parts.last().isEmpty()) parts.removeLast();
  for (const QString& row : parts) rows.append(row.split(columnSeparator(separators)));
  return rows;
}

// A blank format gives an empty list, but one unreadable or negative width gives nullopt for the
// whole format.
std::optional<QList<TableColumn>> parseColumnFormat(const QString& format, const QString& separators) {
  QString body = format.trimmed();
  if (body.endsWith(rowSeparator(separators))) body.chop(1);
  QList<TableColumn> columns;
  if (body.isEmpty()) return columns;
  for (QString part : body.split(columnSeparator(separators))) {
    TableColumn column;
    part = part.trimmed();
    // Strips marks until the width begins; the last alignment mark wins, so "<>30mm" is
    // right-aligned.
    while (!part.isEmpty()) {
      const QChar c = part.front();
      if (c == QLatin1Char('<')) {
        column.align = CellAlign::Left;
      } else if (c == QLatin1Char('>')) {
        column.align = CellAlign::Right;
      } else if (c == QLatin1Char('^')) {
        column.align = CellAlign::Centre;
      } else if (c != QLatin1Char('+') && c != QLatin1Char('!') && c != QLatin1Char('_') &&
                 c != QLatin1Char('~')) {
        break;
      }
      part.remove(0, 1);
    }
    const std::optional<double> width = parseLength(part);
    if (!width || *width < 0) return std::nullopt;
    column.width = *width;
    columns.append(column);
  }
  return columns;
}

void PageTable::setBodyRowCount(int count) {
  if (count < 0) return;
  // The header entry must exist before the loops count, since bodyRowCount is the list size less
  // one.
  if (rows.isEmpty()) rows.append(QStringList());
  while (bodyRowCount() < count) rows.append(QStringList());
  while (bodyRowCount() > count) rows.removeLast();
}

void PageTable::setColumnCount(int count) {
  if (count < 0) return;
  while (columns.size() < count) columns.append(TableColumn{CellAlign::Left, 1440});
  while (columns.size() > count) columns.removeLast();
}

namespace {

// Copies set values only, so unset ones keep the wider scope's value. A new CellSettings field
// needs its line here to reach resolved.
void overlay(CellSettings& into, const CellSettings& from) {
  if (from.text) into.text = from.text;
  if (from.alignment) into.alignment = from.alignment;
  if (from.backColor) into.backColor = from.backColor;
  if (from.textColor) into.textColor = from.textColor;
  if (from.fontName) into.fontName = from.fontName;
  if (from.fontSize) into.fontSize = from.fontSize;
  if (from.bold) into.bold = from.bold;
  if (from.italic) into.italic = from.italic;
  if (from.span) into.span = from.span;
  if (from.picture) into.picture = from.picture;
  if (from.pictureAlignment) into.pictureAlignment = from.pictureAlignment;
}

}  // namespace

CellSettings PageTable::resolved(int row, int column) const {
  CellSettings result;
  // Widest scope first, so later ones override: size 8 on column 3 and 12 on row 2 give cell (2,
  // 3) size 12.
  for (const QPair<int, int>& key : {QPair<int, int>{-1, 0}, {-1, column}, {row, 0}, {row, column}}) {
    const auto found = settings.constFind(key);
    if (found != settings.constEnd()) overlay(result, *found);
  }
  return result;
}

// Text set on the cell itself wins, even when empty; row, column and table texts are not
// consulted.
QString PageTable::cellText(int row, int column) const {
  const auto found = settings.constFind({row, column});
  if (found != settings.constEnd() && found->text) return *found->text;
  if (row < 0 || row >= rows.size()) return {};
  const QStringList& cells = rows[row];
  return column >= 1 && column <= cells.size() ? cells[column - 1] : QString();
}

}  // namespace zevaro::printer
