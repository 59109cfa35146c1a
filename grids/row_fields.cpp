/*
 * Reads cells by column name and converts them to the type asked for. The typed readers all start
 * from value, which finds the column and yields an empty QVariant when the query lacks it, and
 * each then replaces a failed conversion with its own default.
 */
#include "grids/row_fields.h"

#include "common/row_records.h"
#include "database/reader_session.h"
#include "grids/measurement_grid_support.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::grids {

QVariant RowFields::value(const char* column) const {
  // The hash compares the name's address, not its text, so pass string literals and never a reused
  // buffer. A negative index is remembered too, so a missing column is searched for only once.
  auto found = columns_.constFind(column);
  if (found == columns_.cend()) found = columns_.insert(column, query_.column(QLatin1String(column)));
  return *found < 0 ? QVariant() : query_.field(*found);
}

std::int32_t RowFields::lng(const char* column) const {
  return automation::cLng(value(column)).valueOr(0);
}

std::int16_t RowFields::integer(const char* column) const {
  return automation::cInt(value(column)).valueOr(0);
}

std::int16_t RowFields::method() const {
  return common::methodOf(value("method"));
}

double RowFields::dbl(const char* column) const {
  return automation::cDbl(value(column)).valueOr(0);
}

float RowFields::single(const char* column) const {
  return automation::cSng(value(column)).valueOr(0);
}

bool RowFields::boolean(const char* column) const {
  return automation::cBool(value(column)).valueOr(false);
}

automation::OleDate RowFields::date(const char* column) const {
  return automation::cDate(value(column)).valueOr(0);
}

QString RowFields::text(const char* column) const {
  return automation::cStr(value(column)).valueOr(QString());
}

QString RowFields::storedText(const char* column) const {
  return withoutTrailingBlanks(text(column));
}

}  // namespace zevaro::grids
