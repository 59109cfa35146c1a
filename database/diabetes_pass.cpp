#include "database/diabetes_pass.h"

#include <QDate>

namespace zevaro::database {

namespace diabetes_pass {

QuarterSpan quarterSpan(int quarter, int year) {
  const QDate first = QDate(year, 1, 1).addMonths(3 * (quarter - 1));
  const QDate last = first.addMonths(3).addDays(-1);
  QuarterSpan span;
  span.first = automation::toOleDate(first);
  span.last = automation::toOleDate(last);
  span.days = static_cast<int>(first.daysTo(last)) + 1;
  return span;
}

}  // namespace diabetes_pass

}  // namespace zevaro::database
