#pragma once

#include <QString>
#include <optional>

#include "platform/automation/ole_date.h"

namespace zevaro::grids::quickentry {

// The day a typed text names (a two-digit year read in the usual window);
// nothing when the text is no date.
std::optional<automation::OleDate> typedDate(const QString& typed);

}  // namespace zevaro::grids::quickentry
