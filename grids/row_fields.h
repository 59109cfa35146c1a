#pragma once

#include <QHash>
#include <QString>
#include <QVariant>
#include <cstdint>

#include "platform/automation/ole_date.h"

namespace zevaro::database {
class ReaderQuery;
}

namespace zevaro::grids {

// The cells of the current row of a grid's load query, read by column name.
// A column the query lacks, a Null cell and a value that does not convert
// read as zero, false or the empty text; the other columns are still read.
class RowFields {
 public:
  explicit RowFields(const database::ReaderQuery& query) : query_(query) {}

  QVariant value(const char* column) const;
  std::int32_t lng(const char* column) const;
  std::int16_t integer(const char* column) const;
  // The entry's method as every view reads it: a Null method is 0, typed by hand.
  std::int16_t method() const;
  double dbl(const char* column) const;
  float single(const char* column) const;
  bool boolean(const char* column) const;
  automation::OleDate date(const char* column) const;
  QString text(const char* column) const;
  // A stored text without the blanks the writers put after it, so that a
  // text loaded and saved again does not grow.
  QString storedText(const char* column) const;

 private:
  const database::ReaderQuery& query_;
  mutable QHash<const char*, int> columns_;
};

}  // namespace zevaro::grids
