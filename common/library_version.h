#pragma once

#include <QString>

namespace zevaro::common {

// The library's version as its controls report it: major, minor and revision
// numbers joined by ".".
inline QString libraryVersion() {
  return QStringLiteral("4.0.0");
}

}  // namespace zevaro::common
