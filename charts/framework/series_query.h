#pragma once

#include <QString>

#include "platform/jet/recordset.h"

namespace zevaro::charts {

class ChartControl;

// One series drawer's query, the way every chart series reads its rows: opens
// the patient database (read only) and the query in the library-wide slots;
// when both opened, the busy pointer shows over the chart until the query
// ends, and the end closes the database again. An empty query text stands for
// a condition that matches no row: nothing is opened. A database or query that
// does not open is noted on the chart as a failed read.
// Counts the rows of a query just opened and stands on its first row again:
// false when the count meets a damaged page. A drawer checks this before it
// draws, since a query that meets a damaged page ends early and the rows
// before the damage would be drawn as the whole period.
bool rowsReadWhole(jet::Recordset& rows);

class SeriesQuery {
 public:
  SeriesQuery(ChartControl& chart, const QString& databaseName, const QString& sql);
  ~SeriesQuery();
  SeriesQuery(const SeriesQuery&) = delete;
  SeriesQuery& operator=(const SeriesQuery&) = delete;

  // False when the database or the query could not be opened.
  bool isOpen() const { return rows_ != nullptr; }
  jet::Recordset& rows() { return *rows_; }

  // Column position by name, -1 when the query has no such column.
  int column(const QString& name) const { return rows_ ? rows_->FieldIndex(name) : -1; }
  // The value of a column of the current row; empty for a column of -1.
  QVariant value(int column) const;
  // The value as a number; 0 when it is empty or no number.
  double number(int column) const;

 private:
  ChartControl& chart_;
  jet::Recordset* rows_ = nullptr;
};

}  // namespace zevaro::charts
