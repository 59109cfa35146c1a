#pragma once

#include <QPointer>
#include <QString>

#include "platform/jet/recordset.h"

namespace zevaro::charts {

class ChartControl;

// Reads every row of a query just opened before any of it is drawn, and
// stands on its first row again: false when the walk met a failed step (a
// damaged page), and then the rows are empty. Every chart reader walks its
// query through this, since a query that meets a damaged page ends early and
// the rows before the damage would otherwise be drawn as the whole period.
// The end of the walk itself tells: a count of the rows can be answered from
// an index without the damaged pages.
bool rowsReadWhole(jet::Recordset& rows);

// One series drawer's query, the way every chart series reads its rows: opens
// the patient database (read only) and the query in the library-wide slots,
// and reads the rows whole; when all of that succeeded, the busy pointer shows
// over the chart until the query ends, and the end closes the database again.
// An empty query text stands for a condition that matches no row: nothing is
// opened. A database or query that does not open, or whose rows end at a
// failed step, is noted on the chart as a failed read and has no rows.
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
  // The end of the query puts the pointer back only on a chart that is still
  // there: a host that destroyed it in an answer during the drawing ended the
  // drawing's operation while the query lived.
  QPointer<ChartControl> shownOn_;
  jet::Recordset* rows_ = nullptr;
};

}  // namespace zevaro::charts
