#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace zevaro::database {

// Validation of the conditions that reach the SQL builders from outside (the
// controls' Criteria and Days properties, the bloodtype list of a print method,
// the report definition, the event filter and order text of a caller). Each
// condition is parsed into one normalised form; only that form is written into
// an SQL text, so no outside text can change what a statement does.
//
// Each normaliser answers:
//   - an empty text when the condition adds no clause,
//   - the normalised condition when it is valid,
//   - std::nullopt when it is invalid (the query must then match no row).

// Weekday list: "" or "0" means every day; otherwise comma-separated numbers 1
// (Sunday) to 7 (Saturday), blanks around the numbers allowed. Normal form:
// the numbers joined by "," ("2,3,4").
std::optional<QString> normalizeWeekdays(const QString& days);

// Value condition (the part of a comparison that follows the column `value`):
// an operator (=, <>, <, <=, >, >=) and a number, BETWEEN number AND number, or
// IN (number, ...); keywords in any case, numbers with an optional sign and a
// "." decimal point. Normal forms: "> 180", "BETWEEN 70 AND 180", "IN (1,2)".
std::optional<QString> normalizeValueCondition(const QString& criteria);

// Bloodtype list: "" adds no clause; otherwise comma-separated whole numbers
// 0 to 255. Normal form: "0,255".
std::optional<QString> normalizeBloodTypes(const QString& bloodTypes);

// List of doctor-visit types: "" or "0" means every type; otherwise
// comma-separated whole numbers 0 to 32767. Normal form: "1,2".
std::optional<QString> normalizeTypeList(const QString& types);

// Ordering text of the insulin and meal lists: "" means the default order;
// otherwise comma-separated column names (letters, digits and "_", optionally
// qualified by a table name), each optionally followed by ASC or DESC.
// Normal form: "vdate, vtime DESC".
std::optional<QString> normalizeOrderText(const QString& order);

// Event filter of the event query: a text containing "BET" must be a range
// " BETWEEN n and m" of whole numbers (normal form exactly that, with the
// leading blank); anything else must be a 16-bit whole number.
struct EventFilter {
  bool isRange = false;
  int number = 0;     // the code (or selector 0, 1, 2) when not a range
  QString rangeText;  // " BETWEEN n and m" when a range
};
std::optional<EventFilter> normalizeEventFilter(const QVariant& filter);

// SQL clauses built from the normal forms, with the blanks and parentheses the
// builders write. An invalid condition gives a clause that matches no row.
QString weekdayClause(const QString& days);     // " AND (weekday(vdate) IN (...) )" or ""
QString valueClause(const QString& criteria);   // " AND (value ...) " or ""
QString bloodTypeClause(const QString& types);  // " AND (<stored blood type> IN (...) ) " or ""

// The blood type of a stored reading as every query selects on it. A reading
// stored without one (files written before every writer stored it) is a plain
// meter reading, 0, as the writers store it now.
inline constexpr const char* kStoredBloodType = "IIf(bloodtype IS NULL, 0, bloodtype)";

// For a table without a `value` column the value condition cannot apply: a
// valid condition adds nothing there, an invalid one still matches no row.
QString valueClauseWithoutValueColumn(const QString& criteria);

}  // namespace zevaro::database
