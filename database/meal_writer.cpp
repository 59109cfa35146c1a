/*
 * Stores one meal as two linked rows, a meal row and a nutrient row that carries the meal's ID in
 * lID, and later keeps that nutrient row in step with a corrected value. MealTables must be opened
 * first, on the session that is then passed to writeMeal. followMealValue reads the stored
 * nutrient rows back and changes them only if itemsMadeFromValue finds a lone row with no amount
 * but bread units.
 */
#include "database/meal_writer.h"

#include "database/duplicate_checks.h"
#include "database/writer_rules.h"
#include "database/writer_support.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

bool MealTables::open(DatabaseSession& db, std::int32_t templateId) {
  if (db.isOpen()) {
    bool diary = templateId == 0;
    meals = db.openTable(diary ? QStringLiteral("intakes") : QStringLiteral("template_intakes"));
    items = db.openTable(diary ? QStringLiteral("detailed_intakes")
                               : QStringLiteral("template_detailed_intakes"));
  }
  if (meals && items && meals->updatable() && items->updatable()) return true;
  db.fail();
  return false;
}

int writeMeal(DatabaseSession& db, MealTables& tables, const common::IntakeRow& row,
              const MealOptions& options) {
  if (options.storedId != nullptr) *options.storedId = 0;
  // Value 0 at time 0 is passed over as empty, while value 2 at time 0, or value 0 at another
  // time, goes on.
  if (row.skip != 0 || (row.vtime == 0 && row.value <= 0)) return 0;
  if (!isStorableRow(row)) {
    refuseRow();
    db.fail();
    return -1;
  }
  if (options.duplicateTest && db_IntakeEntryExists(db, options.patid, row) > 0) return 0;

  auto& error = automation::errorState();
  TableAppender& meal = *tables.meals;
  error.clear();
  if (!meal.addNew()) {
    db.fail();
    return -1;
  }
  // The result of this set is left out of ok and the error state cleared, so a refused pat_id does
  // not stop the meal from being stored.
  if (options.patid >= 0) {
    meal.set(QStringLiteral("pat_id"), options.patid);
    error.clear();
  }
  auto set = [&](const char* column, const QVariant& value) { return meal.set(column, value); };
  // Each set stands before && ok, so the remaining columns are still tried after one is refused,
  // and a single refusal prevents the update below.
  bool ok = set("vtime", timePart(row.vtime));
  ok = set("value", row.value) && ok;
  ok = set("desc", storedText(row.desc)) && ok;
  ok = set("event", common::eventValue(row.event)) && ok;
  ok = set("comment", storedText(row.comment)) && ok;
  ok = set("extdata", row.extdata) && ok;
  ok = set("flags", row.flags) && ok;
  ok = set("importid", options.importId != -1 ? options.importId : row.importid) && ok;
  if (options.templateId < 1) {
    ok = set("vdate", dayPart(row.vdate)) && ok;
    ok = set("method", row.method) && ok;
  } else {
    ok = set("template_id", options.templateId) && ok;
  }
  const long mealId = meal.newId();
  if (!ok || !meal.update()) {
    db.fail();
    return -1;
  }

  NutrientRow nutrients;
  nutrients.lID = static_cast<std::int32_t>(mealId);
  nutrients.desc = comparedText(row.desc);
  nutrients.be = static_cast<float>(row.value);
  nutrients.kh = row.kh;
  nutrients.fett = row.fett;
  nutrients.chol = row.chol;
  nutrients.wasser = row.wasser;
  nutrients.protein = row.protein;
  nutrients.ballast = row.ballast;
  nutrients.kcal = row.kcal;
  // The meal row is already updated here, so a refused nutrient row has to fail the session too;
  // -1 alone would leave a meal without its nutrients.
  if (addIntakeInfo(*tables.items, nutrients) != 0) {
    db.fail();
    return -1;
  }
  if (options.storedId != nullptr) *options.storedId = static_cast<std::int32_t>(mealId);
  return 1;
}

bool itemsMadeFromValue(const std::vector<NutrientRow>& items) {
  if (items.size() != 1) return false;
  const NutrientRow& row = items.front();
  // Both -1 (a null column) and 0 count as no amount: kh -1 with fett 0 still gives true, kh 12
  // gives false.
  for (const float amount : {row.kh, row.kcal, row.fett, row.chol, row.wasser, row.protein, row.ballast}) {
    if (amount > 0) return false;
  }
  return true;
}

bool followMealValue(DatabaseSession& db, const QString& itemTable, std::int32_t mealId, double value) {
  const QString ofMeal = QStringLiteral(" WHERE lID=") + QString::number(mealId);
  std::vector<QueryRow> rows;
  if (!db.query(QStringLiteral("SELECT * FROM ") + itemTable + ofMeal, rows)) {
    db.fail();
    return false;
  }
  std::vector<NutrientRow> items;
  for (const QueryRow& stored : rows) {
    NutrientRow item;
    const auto amount = [&stored](const char* column) {
      const QVariant cell = stored.value(QLatin1String(column));
      return cell.isNull() ? -1.0f : cell.toFloat();
    };
    item.be = amount("be");
    item.kh = amount("kh");
    item.kcal = amount("kcal");
    item.fett = amount("fett");
    item.chol = amount("chol");
    item.wasser = amount("wasser");
    item.protein = amount("protein");
    item.ballast = amount("ballast");
    items.push_back(item);
  }
  if (!itemsMadeFromValue(items)) return true;
  // Narrowed to float first, as writeMeal does for be, so both start from the same precision.
  // QString::number writes a decimal point in every locale, which the SQL text needs.
  const QString be = QString::number(decimalValue(static_cast<float>(value)), 'g', 15);
  if (db.execute(QStringLiteral("UPDATE ") + itemTable + QStringLiteral(" SET be=") + be + ofMeal))
    return true;
  db.fail();
  return false;
}

}  // namespace zevaro::database
