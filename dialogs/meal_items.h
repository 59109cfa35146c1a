#pragma once

#include <QString>
#include <QVariant>
#include <vector>

#include "database/day_info.h"
#include "database/patient_settings.h"

namespace zevaro::dialogs {

// The food items of the meal dialog, as its item grid shows them: columns 0
// description, 1 bread units, 2 carbohydrate, 3 kilocalories, 4 fat,
// 5 protein, 6 cholesterol. An amount below 0 is unknown: shown as "-", left
// out of the totals and not stored. A grid names a row by a bookmark, the row's
// index as text; a null bookmark is no row.
class MealItems {
 public:
  static constexpr int kColumns = 7;
  static constexpr int kOutside = -9999;

  // The rows; rows 0 to nItems - 1 are shown, further elements are cleared ones.
  std::vector<database::NutrientRow> Items{1};
  int nItems = 0;
  // The sums of the day's other meals.
  database::NutrientRow OtherMealsTotal;
  // False when the day's other meals or the meal's own items could not be
  // read: a day total would then be too small, so none is shown.
  bool dayRead = true;

  // The text of a cell (a number for column 3); null for no row, empty for a
  // column above 6.
  QVariant GetCellText(const QVariant& bookmark, int column) const;
  // Stores an entered value; false for no row or a value the column cannot take.
  bool SetCellValue(const QVariant& bookmark, int column, const QVariant& value);
  // Whether a text typed into an amount cell reads as an amount: a number,
  // "-" or nothing (both: no amount).
  static bool amountAccepted(int column, const QString& typed);
  // Appends a row with an empty description and every amount unknown.
  QVariant AppendRow();
  // Removes a row; false for no row.
  bool DeleteRow(const QVariant& bookmark);

  int RowFromBookmark(const QVariant& bookmark, int offset) const;
  QVariant GetRelativeBookmark(const QVariant& bookmark, int offset) const;
  static QVariant BookmarkFromRow(int row);

  // The day total of an amount column (1 to 6) as footer text, and whether it
  // is above the patient's daily maximum for it; no text while the day could
  // not be read.
  struct Total {
    QString text;
    bool exceeded = false;
  };
  Total columnTotal(int column, const database::PatientSettings& limits) const;

  // Every element cleared; the list keeps its size.
  void clear();
};

}  // namespace zevaro::dialogs
