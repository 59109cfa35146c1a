#pragma once

#include <QDate>
#include <QString>

#include "common/row_records.h"

// The rules the record and template writers apply to the rows they store and
// to the comparisons their duplicate tests make. Pure functions, no database.
namespace zevaro::database {

// The values a writer stores as they were given, or refuses (the whole batch
// with them) before any duplicate check:
// - a day: 0 (no date) or a date from 1 January 100 to 31 December 9999
//   that is not the day 0 itself, so that no bad value lands on day 0;
// - a time: a finite date value whose time of day (00:00:00 to 23:59:59)
//   is stored;
// - an amount: a finite number within what the duplicate checks compare
//   as whole tenths (far beyond any dose, meal or count of a diary).
bool isStorableDay(double value);
bool isStorableTime(double value);
bool isStorableAmount(double value);

// The day, the time and every amount of a row of any kind.
template <typename Row>
bool isStorableRow(const Row& row) {
  if (!isStorableDay(row.vdate) || !isStorableTime(row.vtime)) return false;
  if constexpr (requires { row.bolusie; }) {
    if (!isStorableAmount(row.bolusie) || !isStorableAmount(row.basalie)) return false;
  }
  if constexpr (requires { row.value; }) {
    if (!isStorableAmount(static_cast<double>(row.value))) return false;
  }
  if constexpr (requires { row.kh; }) {
    for (const float amount : {row.kh, row.kcal, row.fett, row.chol, row.wasser, row.protein, row.ballast}) {
      if (!isStorableAmount(amount)) return false;
    }
  }
  return true;
}

// A text as the writers store it in `desc` and `comment`: with one trailing
// blank, so a stored text is never empty. A text that already ends in a blank
// (one loaded from the database and saved again) is stored unchanged.
QString storedText(const QString& text);

// A text as the duplicate tests compare it: without its trailing blanks.
QString comparedText(const QString& text);

// An amount rounded to one decimal as the number format "0.0" rounds it:
// halves away from zero on the decimal value (2.75 gives 2.8, 1.04 gives 1.0).
double roundToTenth(double value);
double roundToTenth(float value);

// The double a single-precision amount stands for: the number its shortest
// decimal form names (0.1f gives 0.1, not 0.10000000149), so that a stored
// amount reads back as the number that was entered.
double decimalValue(float value);

// An SQL text literal: the text between single quotes with each quote doubled,
// so no character of it can end the literal.
QString textLiteral(const QString& text);

// Where the insulin batch writer sends a row that passed its skip rules.
enum class InsulinRoute {
  Insulin,        // a dose, or nothing at all: an insulin entry (of 0 units)
  EventProtocol,  // no dose, but a comment or an event: an event-protocol entry
};

// A row has a dose when bolus + basal is not 0. A dose-less row with a comment
// (not counting the stored trailing blank) or an event code above 0 goes to
// the event protocol, whatever the code; every other row is an insulin entry.
InsulinRoute routeInsulinRow(double bolusie, double basalie, const QString& comment,
                             const common::EventCode& event);

// Weekday number of a day as the database's weekday function counts it:
// 1 Sunday, 2 Monday .. 7 Saturday.
int jetWeekday(const QDate& day);

// A template applies on a day when its `applyon` text holds the digit of the
// day's weekday anywhere, or when `applyon` is empty or "0".
bool templateAppliesOn(const QString& applyon, const QDate& day);

// The caption of a template in a grid's insert menu: its description, cut to
// 25 characters and "..." when it has 26 or more; for a pump kind (100 and
// above) followed by " (" + the type's letter (1 = A, 2 = B, ..) + ")".
QString templateMenuCaption(const QString& desc, int kind, int type);

}  // namespace zevaro::database
