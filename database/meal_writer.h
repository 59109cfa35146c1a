#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "common/row_records.h"
#include "database/day_info.h"
#include "database/write_session.h"

// The meal writer that the meal batch writer, the single meal writer and the
// meal-template writer share: one meal row and its nutrient row, on a session
// that the caller opened (so that a set of meals is one transaction).
namespace zevaro::database {

// The meal table and its nutrient table, opened for adding rows.
struct MealTables {
  std::unique_ptr<TableAppender> meals;
  std::unique_ptr<TableAppender> items;
  // Opens `intakes` with `detailed_intakes`, or for a template id other than 0
  // `template_intakes` with `template_detailed_intakes`; false (the session
  // marked failed) when either cannot be written.
  bool open(DatabaseSession& db, std::int32_t templateId);
};

struct MealOptions {
  std::int32_t templateId = 0;  // 0 diary; 1 or more: a row of that template
  std::int16_t patid = -1;      // -1: no `pat_id` written
  bool duplicateTest = false;
  std::int32_t importId = -1;        // -1: the row's own import id
  std::int32_t* storedId = nullptr;  // when given: the ID of the stored meal (0 when passed over)
};

// 1 when the meal and its nutrient row were stored, 0 when the row was passed
// over (skipped, or equal to a stored meal), -1 when a store failed (the
// session is then marked failed).
int writeMeal(DatabaseSession& db, MealTables& tables, const common::IntakeRow& row,
              const MealOptions& options);

// Whether a meal's food items are only the nutrient row made from its value
// (as writeMeal makes it): one row that holds no amount but bread units.
// Such a row stands for the meal's value and follows it when the value is
// corrected; food items the user chose are kept as they are.
bool itemsMadeFromValue(const std::vector<NutrientRow>& items);

// After a meal's value was corrected to `value`: the nutrient row made from
// the value takes it; chosen food items stay. `itemTable` is the meal's
// nutrient table (the diary's or a template's). False when the file refused
// the read or the change (the session is then marked failed).
bool followMealValue(DatabaseSession& db, const QString& itemTable, std::int32_t mealId, double value);

}  // namespace zevaro::database
