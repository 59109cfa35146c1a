#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <type_traits>

#include "database/stat_figures.h"

namespace zevaro::database {

// Reading one database cell into a record field. A cell that is empty (Null
// or missing), that does not convert, or whose value does not fit the field
// leaves the field as it was and the call answers false: the readers skip
// such a step and go on.
template <typename Int>
requires std::is_integral_v<Int> &&
    (!std::is_same_v<Int, bool>)bool readInto(Int& field, const QVariant& cell) {
  const auto number = cellNumber(cell);
  return number && storeNearest(field, *number);
}

inline bool readInto(double& field, const QVariant& cell) {
  const auto number = cellNumber(cell);
  if (!number) return false;
  field = *number;
  return true;
}

inline bool readInto(float& field, const QVariant& cell) {
  const auto number = cellNumber(cell);
  return number && storeSingle(field, *number);
}

// Yes/no columns: any non-zero number is true.
inline bool readInto(bool& field, const QVariant& cell) {
  const auto number = cellNumber(cell);
  if (!number) return false;
  field = *number != 0;
  return true;
}

inline bool readInto(QString& field, const QVariant& cell) {
  if (!cellPresent(cell)) return false;
  field = cell.toString();
  return true;
}

}  // namespace zevaro::database
