#pragma once

// The rows of a table of the fixture file and the rows a grid shows, one text
// per row with its cells joined by "|", so that tests compare what the file
// holds with what the user saw.
#include <QString>
#include <QStringList>

#include "database/reader_session.h"
#include "grids/measurement_grid.h"
#include "platform/automation/ole_format.h"

namespace zevaro::grids::testing {

// The rows of an SQL query, the columns named: vdate as dd.mm.yyyy, vtime
// as hh:nn, every other column as its text.
inline QStringList storedRows(const QString& path, const QString& sql, const QStringList& columns) {
  QStringList result;
  database::ReaderSession session(path, true);
  database::ReaderQuery query = session.open(sql);
  if (!query.isOpen()) return {QStringLiteral("not readable")};
  for (query.moveFirst(); !query.atEnd(); query.moveNext()) {
    QStringList cells;
    for (const QString& column : columns) {
      const QVariant value = query.field(column);
      if (column == QLatin1String("vdate")) {
        cells << automation::oleFormat(value, QStringLiteral("dd.mm.yyyy"));
      } else if (column == QLatin1String("vtime")) {
        cells << automation::oleFormat(value, QStringLiteral("hh:nn"));
      } else {
        cells << value.toString();
      }
    }
    result << cells.join(QLatin1Char('|'));
  }
  return result;
}

// The texts of the visible cells of every row the grid shows, by column index.
inline QStringList shownRows(const MeasurementGrid& control) {
  QStringList result;
  const grid::UnboundGrid* grid = control.grid();
  for (int row = 0; row < control.count(); ++row) {
    QStringList cells;
    for (int column = 0; column < grid->columnCount(); ++column) {
      if (!grid->isColumnVisible(column)) continue;
      cells << grid->model()->index(row, column).data().toString();
    }
    result << cells.join(QLatin1Char('|'));
  }
  return result;
}

}  // namespace zevaro::grids::testing
