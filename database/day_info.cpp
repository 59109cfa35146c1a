#include "database/day_info.h"

namespace zevaro::database {

bool DayInfo::hasInformation() const {
  return !memo.trimmed().isEmpty() || iWeight > 0 || dBodyFat > 0 || bHospital || bIllness || bMenstruation ||
         bPumpBatteryChanged || bPumpInsulinChanged || bPumpNeedleChanged;
}

}  // namespace zevaro::database
