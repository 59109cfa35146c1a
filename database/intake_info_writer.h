#pragma once

#include <QString>
#include <cstdint>

#include "database/day_info.h"

namespace zevaro::database {

// Adds one nutrient row to `detailed_intakes`, or for a template id other than
// 0 to `template_detailed_intakes`. Amounts below 0 are not written (their
// columns keep their defaults). Returns the error number, 0 when stored.
std::int16_t db_AddIntakeInfo(const QString& DatabaseName, const NutrientRow& row, std::int32_t templateid);

}  // namespace zevaro::database
