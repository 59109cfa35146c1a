/*
 * Holds the rows behind the meal dialog's item grid and turns them into cell values, stored
 * amounts and footer totals. Reads, writes and deletions first resolve the grid's bookmark to a
 * row index through RowFromBookmark and stop if it gives kOutside. An amount column then selects a
 * member of the row through amountOf, with -1 standing for an unknown amount throughout. Items can
 * hold more elements than nItems, so nItems decides which rows exist and has to change together
 * with the list.
 */
#include "dialogs/meal_items.h"

#include <cmath>

#include "common/text_routines.h"
#include "common/units.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"

namespace zevaro::dialogs {

namespace {

using database::NutrientRow;

// The member of a row that an amount column shows.
float& amountOf(NutrientRow& row, int column) {
  // Every column outside 1 to 5 ends at cholesterol, not just 6, so GetCellText and SetCellValue
  // check the range before they call this.
  switch (column) {
    case 1:
      return row.be;
    case 2:
      return row.kh;
    case 3:
      return row.kcal;
    case 4:
      return row.fett;
    case 5:
      return row.protein;
    default:
      return row.chol;
  }
}

// The cast only lets both overloads share one switch; the row is read, never written.
float amountOf(const NutrientRow& row, int column) {
  return amountOf(const_cast<NutrientRow&>(row), column);
}

// The daily maximum of an amount column; below 0 none.
double maximumOf(const database::PatientSettings& limits, int column) {
  switch (column) {
    case 1:
      return limits.BUPerDayMax;
    case 2:
      return limits.KHPerDayMax;
    case 3:
      return limits.KCalPerDayMax;
    case 4:
      return limits.FatPerDayMax;
    case 5:
      return limits.ProtPerDayMax;
    default:
      return limits.CholPerDayMax;
  }
}

}  // namespace

QVariant MealItems::GetCellText(const QVariant& bookmark, int column) const {
  const int row = RowFromBookmark(bookmark, 0);
  if (row == kOutside) return QVariant::fromValue(nullptr);
  if (column > 6 || column < 0) return {};
  const NutrientRow& item = Items[size_t(row)];
  if (column == 0) return item.desc;
  const float amount = amountOf(item, column);
  if (amount < 0) return QStringLiteral("-");
  if (column == 3) return amount;
  return common::amountText(amount);
}

bool MealItems::SetCellValue(const QVariant& bookmark, int column, const QVariant& entered) {
  const int row = RowFromBookmark(bookmark, 0);
  if (row == kOutside) return false;
  // "-" becomes -1 here, so a cell shown as "-" can be written back unchanged and stays unknown.
  const QVariant value = entered.toString() == QLatin1String("-") ? QVariant(-1) : entered;
  NutrientRow& item = Items[size_t(row)];
  if (column == 0) {
    // A description is a text: "-" stays "-".
    item.desc = entered.toString();
  } else if (column >= 1 && column <= 6) {
    const QString text = value.toString().trimmed();
    if (text.isEmpty()) {
      amountOf(item, column) = -1;  // no amount
      return true;
    }
    // This has to come before the conversion below: replacedecimal can throw an AutomationError,
    // which is caught in amountAccepted but not here.
    if (!amountAccepted(column, text)) return false;
    const auto number = automation::cDbl(QVariant(common::replacedecimal(QVariant(text))));
    if (!number) return false;
    // Kilocalories are whole numbers.
    const double amount = column == 3 ? automation::roundHalfEven(number.value()) : number.value();
    amountOf(item, column) = static_cast<float>(amount);
  }
  return true;
}

bool MealItems::amountAccepted(int column, const QString& typed) {
  const QString text = typed.trimmed();
  if (text.isEmpty() || text == QLatin1String("-")) return true;
  QString decimal;
  try {
    decimal = common::replacedecimal(QVariant(text));
  } catch (const automation::AutomationError&) {
    return false;
  }
  // The limit applies to the number before rounding: 32767.4 kilocalories are refused, although
  // they would round to 32767.
  const auto number = automation::cDbl(QVariant(decimal));
  // Kilocalories are whole numbers of at most 32767.
  const double limit = column == 3 ? 32767 : 1e9;
  return number && std::isfinite(number.value()) && std::abs(number.value()) <= limit;
}

QVariant MealItems::AppendRow() {
  // With no rows, the list may still hold one spare element; it is reused here, which is why the
  // row is reset before its amounts are set.
  Items.resize(size_t(nItems) + 1);
  NutrientRow& row = Items[size_t(nItems)];
  row = NutrientRow();
  row.be = row.kh = row.chol = row.fett = row.ballast = row.protein = row.kcal = row.wasser = -1;
  const QVariant bookmark = BookmarkFromRow(nItems);
  ++nItems;
  return bookmark;
}

bool MealItems::DeleteRow(const QVariant& bookmark) {
  const int row = RowFromBookmark(bookmark, 0);
  if (row == kOutside) return false;
  // Later rows move up by one, so bookmarks held for them now name the next row: after deleting
  // row 1 of 3, "1" is the former row 2 and "2" is outside.
  Items.erase(Items.begin() + row);
  --nItems;
  if (nItems > 0) {
    Items.resize(size_t(nItems));
  } else {
    Items.assign(1, NutrientRow());
  }
  return true;
}

int MealItems::RowFromBookmark(const QVariant& bookmark, int offset) const {
  int row = 0;
  if (!bookmark.isValid() || bookmark.isNull()) {
    // Without a bookmark, counting starts outside the list: offset 1 gives row 0, offset -1 the
    // last row, and offset 0 gives -1, which is no row.
    row = offset < 0 ? nItems + offset : offset - 1;
  } else {
    // The number at the start of the bookmark text.
    const QString text = bookmark.toString().trimmed();
    int length = 0;
    while (length < text.size() && (text.at(length).isDigit() || (length == 0 && text.at(0) == u'-')))
      ++length;
    row = text.left(length).toInt() + offset;
  }
  return row >= 0 && row < nItems ? row : kOutside;
}

QVariant MealItems::GetRelativeBookmark(const QVariant& bookmark, int offset) const {
  const int row = RowFromBookmark(bookmark, offset);
  return row == kOutside ? QVariant::fromValue(nullptr) : BookmarkFromRow(row);
}

QVariant MealItems::BookmarkFromRow(int row) {
  return QString::number(row);
}

MealItems::Total MealItems::columnTotal(int column, const database::PatientSettings& limits) const {
  if (!dayRead) return {};
  float sum = 0;
  for (int row = 0; row < nItems && row < int(Items.size()); ++row) {
    const float amount = amountOf(Items[size_t(row)], column);
    // Unknown amounts must not lower the sum: 10, -1 and 5 give 15, not 14.
    if (amount > 0) sum += amount;
  }
  const float other = amountOf(OtherMealsTotal, column);
  const double maximum = maximumOf(limits, column);
  Total total;
  // No daily maximum configured (0 or less): nothing is too high.
  total.exceeded = maximum > 0 && static_cast<float>(sum + other) > static_cast<float>(maximum);
  const float day = sum + other;
  // Whole totals appear without decimals, others with one: 12.5 + 2.5 gives 15, while 12.5 + 3 is
  // formatted with "0.0".
  total.text = day == std::floor(day) ? automation::cStr(QVariant(day)).valueOr(QString())
                                      : automation::oleFormat(day, QStringLiteral("0.0"));
  return total;
}

void MealItems::clear() {
  // nItems is left as it is, so the same number of rows still counts as present.
  common::EraseArrayMZI(Items);
}

}  // namespace zevaro::dialogs
