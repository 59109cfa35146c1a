#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

#include "platform/printer/page_document.h"

namespace zevaro::printer {

// The room a table cell keeps free left and right of its text, and above and
// below it, twips.
inline constexpr double kTableCellPaddingX = 50;
inline constexpr double kTableCellPaddingY = 25;

// Horizontal alignment of a table column or cell.
enum class CellAlign : quint8 { Left, Centre, Right };

// One column of a column format: "<" left, ">" right, "^" centred, an optional
// "+", "!" or "_" (kept, not drawn differently), and a width such as "30mm".
struct TableColumn {
  CellAlign align = CellAlign::Left;
  double width = 0;  // twips
};

// Parses a column format ("<30mm|>110mm|^30mm;"): columns separated by "|",
// the format ended by ";" or not. A column whose width cannot be read gives no
// format at all.
// `separators` holds the column separator first and the row separator second
// (normally "|;").
std::optional<QList<TableColumn>> parseColumnFormat(const QString& format,
                                                    const QString& separators = QStringLiteral("|;"));

// Splits a header or body text into rows and cells at the separators; an
// empty text gives no rows, and a row separator at the end adds no empty row.
QList<QStringList> splitTableRows(const QString& text, const QString& separators = QStringLiteral("|;"));

// The settings of one cell; unset values fall back to the row, the column and
// the table, in this order.
struct CellSettings {
  std::optional<QString> text;
  std::optional<int>
      alignment;  // 0..8: horizontal v % 3 (left, centre, right), vertical v / 3 (top, middle, bottom)
  std::optional<quint32> backColor;
  std::optional<quint32> textColor;
  std::optional<QString> fontName;
  std::optional<double> fontSize;
  std::optional<bool> bold;
  std::optional<bool> italic;
  // Number of columns the cell spans (itself included); the cells it covers
  // are not printed.
  std::optional<int> span;
  // A picture drawn in the cell, fitted into it keeping its proportions and
  // placed by `pictureAlignment` (the codes of `alignment`; centred when unset).
  std::optional<QImage> picture;
  std::optional<int> pictureAlignment;
};

// A table being defined between StartTable and EndTable: its columns, rows and
// cell settings. Row 0 is the header row (present when `hasHeader`), body rows
// count from 1; columns count from 1.
struct PageTable {
  QList<TableColumn> columns;
  bool hasHeader = false;
  QList<QStringList> rows;  // index 0 is the header row (empty when there is none)
  // Settings by (row, column); column 0 stands for the whole row, row -1 for
  // the whole column; (-1, 0) for the whole table.
  QHash<QPair<int, int>, CellSettings> settings;
  QHash<int, double> rowHeights;  // twips, setting 7
  QHash<int, bool> rowFlags;      // settings 0 and 8
  // The rows continue a table printed before (appended outside a definition):
  // its header row stands above them only on a page they begin or run onto.
  bool continued = false;

  int bodyRowCount() const { return int(rows.size()) - 1; }
  void setBodyRowCount(int count);
  void setColumnCount(int count);
  CellSettings& at(int row, int column) { return settings[{row, column}]; }
  // The effective settings of a cell.
  CellSettings resolved(int row, int column) const;
  QString cellText(int row, int column) const;
};

}  // namespace zevaro::printer
