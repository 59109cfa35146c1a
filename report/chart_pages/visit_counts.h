#pragma once

#include <QString>
#include <array>

#include "platform/automation/ole_date.h"

namespace zevaro::report::pages {

// The doctor visits of a period: all of them and per visit type 1 to 8, with
// the patient's gender that names type 5. A count whose query fails is 0.
struct VisitCounts {
  qint64 total = 0;
  std::array<qint64, 9> byType{};
  qint16 gender = 0;
};
VisitCounts countVisits(const QString& databaseName, automation::OleDate first, automation::OleDate last);

// The name of a kind of doctor: types 1 to 8, type 5 by the patient's gender;
// any other type is named as a visit.
QString doctorTypeName(qint64 type, qint16 gender);

}  // namespace zevaro::report::pages
