#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>

#include "platform/automation/ole_date.h"

namespace zevaro::common {

using automation::OleDate;

// The row records of the measurement and therapy grids: one record per row,
// kept by the grids in lists indexed from 0 and handed to the record writers.
// The empty record has every number 0, every text empty and every Boolean
// false. A row carries every column the writers store, so that rows loaded and
// saved unchanged give back what was read.
//
// `skip` not 0 makes the writers pass the row over. `flag` is the row's flag
// word (bit 31 the sign bit), `importid` the number of the import that
// delivered it. `method` 0 means typed by hand.

// An entry's event code; none for an entry stored without one (imported
// readings carry none), which a save keeps so. A new row starts with 0.
using EventCode = std::optional<std::int16_t>;

// The stored form of an event code: the number, or Null for none.
inline QVariant eventValue(const EventCode& event) {
  return event ? QVariant(*event) : QVariant();
}

// The event code of a stored value: none for Null, empty or a value that is
// not a whole number.
inline EventCode eventOf(const QVariant& stored) {
  if (!stored.isValid() || stored.isNull()) return std::nullopt;
  bool isNumber = false;
  const int code = stored.toInt(&isNumber);
  if (!isNumber || code < -32768 || code > 32767) return std::nullopt;
  return static_cast<std::int16_t>(code);
}

// The entry method of a stored value, read alike by every view: 0 (typed by
// hand) for Null, as for an entry the dialogs, a template copy or an older
// file stored without one; a value that is no whole number reads as 0 too.
// An entry is imported (and locked where the views lock imported entries)
// only with a method other than 0.
inline std::int16_t methodOf(const QVariant& stored) {
  if (!stored.isValid() || stored.isNull()) return 0;
  bool isNumber = false;
  const int code = stored.toInt(&isNumber);
  if (!isNumber || code < -32768 || code > 32767) return 0;
  return static_cast<std::int16_t>(code);
}

struct GlucoseRow {
  std::int32_t id = 0;
  OleDate vdate = 0;       // the day
  OleDate vtime = 0;       // the time of day
  std::int16_t value = 0;  // glucose in mg/dl
  EventCode event = 0;
  QString desc;  // kept with the row, not used by the library
  QString comment;
  QString extdata;
  std::int16_t mark = 0;
  std::int16_t method = 0;
  std::int16_t bloodtype = 0;  // 0 plain, 1 to 3 marked, 255 sensor
  std::int16_t skip = 0;
  std::int32_t flag = 0;
  std::int32_t importid = 0;

  bool operator==(const GlucoseRow&) const = default;
};

struct PressureRow {
  std::int32_t id = 0;
  OleDate vdate = 0;
  OleDate vtime = 0;
  std::int16_t BPsys = 0;     // systolic
  std::int16_t BPdia = 0;     // diastolic
  std::int16_t BPpulse = 0;   // pulse
  std::int16_t reserved = 0;  // kept with the row, not used by the library
  EventCode event = 0;
  QString comment;
  QString extdata;
  std::int16_t method = 0;
  std::int16_t skip = 0;
  std::int32_t flag = 0;
  std::int32_t importid = 0;

  bool operator==(const PressureRow&) const = default;
};

struct InsulinRow {
  std::int32_t id = 0;
  OleDate vdate = 0;
  OleDate vtime = 0;
  double bolusie = 0;         // bolus units
  double basalie = 0;         // basal units
  QString desc;               // insulin name
  std::int16_t reserved = 0;  // kept with the row, not used by the library
  EventCode event = 0;
  QString reservedText;  // kept with the row, not used by the library
  QString extdata;
  QString comment;
  bool rapid = false;  // rapid-acting bolus
  std::int16_t method = 0;
  std::int16_t skip = 0;
  std::int32_t flag = 0;
  std::int32_t importid = 0;

  bool operator==(const InsulinRow&) const = default;
};

// A meal; after `skip` the nutrient amounts the meal writer stores as the
// meal's nutrient row. `flags` and `importid` carry the stored columns of the
// same names so that a meal saved again keeps them.
struct IntakeRow {
  std::int32_t id = 0;
  OleDate vdate = 0;
  OleDate vtime = 0;
  double value = 0;  // bread units
  QString desc;
  EventCode event = 0;
  QString reservedText;  // kept with the row, not used by the library
  QString comment;
  QString extdata;
  std::int16_t method = 0;
  std::int16_t skip = 0;
  float kh = 0;      // carbohydrate
  float kcal = 0;    // kilocalories, stored as a single like the other amounts
  float fett = 0;    // fat
  float chol = 0;    // cholesterol
  float wasser = 0;  // water
  float protein = 0;
  float ballast = 0;  // dietary fibre
  std::int32_t flags = 0;
  std::int32_t importid = 0;

  bool operator==(const IntakeRow&) const = default;
};

struct MedicationRow {
  std::int32_t id = 0;
  OleDate vdate = 0;
  OleDate vtime = 0;
  float value = 0;  // dose
  QString desc;     // medication name
  EventCode event = 0;
  QString comment;
  QString extdata;
  std::int16_t method = 0;
  std::int16_t oadtype = 0;  // kind of medication
  std::int16_t skip = 0;
  std::int32_t flag = 0;
  std::int32_t importid = 0;

  bool operator==(const MedicationRow&) const = default;
};

struct ActivityRow {
  std::int32_t id = 0;
  OleDate vdate = 0;
  OleDate vtime = 0;
  std::int16_t value = 0;  // minutes
  QString desc;
  EventCode event = 0;
  QString comment;
  QString extdata;
  std::int16_t method = 0;
  std::int16_t skip = 0;
  std::int32_t flag = 0;
  std::int32_t importid = 0;

  bool operator==(const ActivityRow&) const = default;
};

// The nutrient amounts of one meal or food item, or their sums over a period.
struct NutrientRow {
  std::int32_t lID = 0;
  QString desc;
  float be = 0;
  float kh = 0;
  float kcal = 0;
  float fett = 0;
  float chol = 0;
  float wasser = 0;
  float protein = 0;
  float ballast = 0;

  bool operator==(const NutrientRow&) const = default;
};

}  // namespace zevaro::common
