#pragma once

#include <QVariant>

namespace zevaro::grid {

// The owning control's side of an unbound grid: the grid holds no data and
// asks for every cell it shows and hands every change back as a request.
//
// A bookmark is the control's handle of one row; only the control interprets
// it. A Null bookmark means "no row": given to a request it asks for the rows
// counted from the start (positive offset) or the end (negative offset);
// given back it refuses the request.
class UnboundRowSource {
 public:
  virtual ~UnboundRowSource() = default;

  // Read request: the value of a cell (Null outside the rows).
  virtual void unboundReadData(const QVariant& bookmark, int column, QVariant& value) = 0;
  // Write request: a changed cell of an existing row; set the bookmark to Null
  // to refuse the value.
  virtual void unboundWriteData(QVariant& bookmark, int column, const QVariant& value) = 0;
  // Add request: one cell of a row being added, the first with a Null
  // bookmark, for which the control creates the row and gives its bookmark
  // back; the later cells come with that bookmark. Null given back refuses.
  virtual void unboundAddData(QVariant& bookmark, int column, const QVariant& value) = 0;
  // Delete request; Null given back refuses.
  virtual void unboundDeleteRow(QVariant& bookmark) = 0;
  // Relative-bookmark request: the row at an offset from a start row (offset
  // 1 from Null is the first row, -1 from Null the last); Null when there is
  // none. The approximate position is the row's index, counted from 0.
  virtual void unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                          int& approximatePosition) = 0;
};

}  // namespace zevaro::grid
