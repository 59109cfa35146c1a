#pragma once

// The one grouping of stored insulin units. Every stored unit belongs to
// exactly one group:
//  - the basal column is basal insulin, whatever the entry's event;
//  - the bolus column of an entry marked rapid is rapid bolus;
//  - the bolus column of any other entry is basal when the entry is a pump
//    rate (event 77 or 114 and above: the pump's basal rates hold their units
//    there) and bolus otherwise.
// An amount of 0 or less, or none, is no dose: it adds nothing to its group
// and is not counted among the group's doses.
// The pump table (insulinpump) holds units of its own (a host's import, the
// copy of a pump template): type 1 is a basal rate, types 2 and 3 a bolus;
// a row of another type is no dose. Each of its units is counted once, in
// the group of its type, by every figure that counts the groups: the period
// and hourly statistics, the per-hour insulin query, the daily sums and the
// charts. The writers store a dose in one table only (the template copy
// sends a pump template's rows to the pump table instead of the insulin
// table), so no dose stands in both.
//
// The SQL expressions below and insulinUnits() are the same rule, the one for
// queries over the insulin table and the other for rows already read; every
// statistic, chart and page takes its groups from here.

#include <QVariant>

namespace zevaro::database {

// Whether an entry's event marks a pump basal rate.
bool isPumpRateEvent(const QVariant& event);

struct InsulinUnits {
  double bolus = 0;  // non-rapid bolus
  double basal = 0;  // basal column plus the non-rapid pump rates
  double rapid = 0;  // bolus column of rapid entries
  double total() const { return bolus + basal + rapid; }
};

// The groups of one stored entry from its columns bolusie, basalie, event and
// rapid (values as read; an empty or unreadable value counts as none).
InsulinUnits insulinUnits(const QVariant& bolusie, const QVariant& basalie, const QVariant& event,
                          const QVariant& rapid);

// The groups of one row of the pump table from its columns amount and type.
InsulinUnits pumpUnits(const QVariant& amount, const QVariant& type);

namespace insulin_sql {

// The units of each group in one row of the insulin table (0 for none), as
// SQL expressions over insulin.bolusie, insulin.basalie, insulin.event and
// insulin.rapid.
inline constexpr const char* kBolus =
    "IIf(insulin.rapid<>0, 0, IIf(insulin.event=77 OR insulin.event>=114, 0, "
    "IIf(insulin.bolusie>0, insulin.bolusie, 0)))";
inline constexpr const char* kBasal =
    "(IIf(insulin.basalie>0, insulin.basalie, 0) + IIf(insulin.rapid<>0, 0, "
    "IIf(insulin.event=77 OR insulin.event>=114, IIf(insulin.bolusie>0, insulin.bolusie, 0), 0)))";
inline constexpr const char* kRapid = "IIf(insulin.rapid<>0, IIf(insulin.bolusie>0, insulin.bolusie, 0), 0)";
// The bolus column less the pump rates: the bolus and rapid groups together,
// for the charts that draw rapid boluses as marked boluses.
inline constexpr const char* kBolusAndRapid =
    "IIf(insulin.rapid<>0, IIf(insulin.bolusie>0, insulin.bolusie, 0), IIf(insulin.event=77 OR "
    "insulin.event>=114, 0, IIf(insulin.bolusie>0, insulin.bolusie, 0)))";
// The units of each group in one row of the pump table, as SQL expressions
// over insulinpump.amount and insulinpump.type: type 1 basal, types 2 and 3
// bolus. The figures that read the pump table (the per-hour insulin query)
// take them from here.
inline constexpr const char* kPumpBasal =
    "IIf(insulinpump.type=1, IIf(insulinpump.amount>0, insulinpump.amount, 0), 0)";
inline constexpr const char* kPumpBolus =
    "IIf(insulinpump.type=2 OR insulinpump.type=3, IIf(insulinpump.amount>0, insulinpump.amount, 0), 0)";
// Every unit of the row.
inline constexpr const char* kAll =
    "(IIf(insulin.bolusie>0, insulin.bolusie, 0) + IIf(insulin.basalie>0, insulin.basalie, 0))";

// The expression of a statistics mode: 1 bolus, 2 basal, 3 rapid, 11 bolus
// and rapid together (kBolusAndRapid); any other mode every unit.
const char* forMode(int mode);
// The pump table's part of a statistics mode: 1 and 11 its boluses, 2 its
// basal rates; nullptr for a mode the pump table holds no units of (3 rapid).
const char* pumpForMode(int mode);

}  // namespace insulin_sql

}  // namespace zevaro::database
