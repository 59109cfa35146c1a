#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <vector>

#include "common/row_records.h"
#include "platform/automation/ole_date.h"

// The record writers: they store diary rows that a caller holds in memory as
// new records, one per row, after asking the duplicate check of the row's
// kind. They add rows only and never change a stored one.
//
// Each call writes its rows in one transaction: when a row cannot be stored,
// the call stores none of its rows, warns that the data cannot be stored and
// returns 0 (false). Inside a ReplaceTransaction (write_session.h) the failure
// also undoes the deletion that preceded the write.
//
// Status display and status label: objects reached by member name (a settable
// `Caption`, a `Refresh` method, optionally a settable `value`); may be null.
namespace zevaro::database {

using automation::OleDate;
using common::ActivityRow;
using common::GlucoseRow;
using common::InsulinRow;
using common::IntakeRow;
using common::MedicationRow;
using common::PressureRow;

// One entry of the event protocol `EventProt`.
struct EventRow {
  OleDate vdate = 0;  // day of the event (date part only)
  OleDate vtime = 0;  // time of day (time part only)
  common::EventCode event = 0;
  QString comment;
  std::int16_t skip = 0;  // not 0: the row is not written

  bool operator==(const EventRow&) const = default;
};

// Batch writers. Flag-bit number and import id: -1 for none; a flag-bit
// number sets that bit in every written row's flag word (also in the
// caller's row), an import id replaces every written row's `importid`.
std::int32_t db_WriteGlucose(const QString& path, std::int16_t patid, std::vector<GlucoseRow>& rows,
                             QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                             std::int32_t importId);
std::int32_t db_WritePressure(const QString& path, std::int16_t patid, std::vector<PressureRow>& rows,
                              QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                              std::int32_t importId);
// Insulin rows with a dose are stored in `insulin` (amounts rounded to one
// decimal); dose-less rows with a comment or an event go to `EventProt`.
// Returns the insulin rows plus the event-protocol rows written.
std::int32_t db_WriteInsulin(const QString& path, std::int16_t patid, std::vector<InsulinRow>& rows,
                             QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                             std::int32_t importId);
std::int32_t db_WriteEventProt(const QString& path, std::int16_t patid, std::vector<EventRow>& rows,
                               QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                               std::int32_t importId);
std::int16_t db_WriteMedicalData(const QString& path, std::int16_t patid, std::vector<MedicationRow>& rows,
                                 QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                                 std::int32_t importId);
std::int16_t db_WriteActivities(const QString& path, std::int16_t patid, std::vector<ActivityRow>& rows,
                                QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                                std::int32_t importId);
// Every meal with its nutrient row.
std::int16_t db_WriteIntakes(const QString& path, std::int16_t patid, std::vector<IntakeRow>& rows,
                             QObject* statusDisplay, QObject* statusLabel, std::int32_t flagBit,
                             std::int32_t importId);

// What a grid save does with an entry that was changed or deleted in the file
// since the grid read it (by a dialog, another grid, a chart) where the user
// changed it too.
enum class ChangedElsewhere {
  Refuse,     // nothing is stored; the save returns kSaveChangedElsewhere
  Overwrite,  // the user's cells are stored over it; a deleted entry is added again
};

// The result of a grid save refused under ChangedElsewhere::Refuse.
inline constexpr std::int32_t kSaveChangedElsewhere = -2;

// The save of a grid that shows stored entries: the file's entries become the
// grid's rows (the first `count` of `rows`). `loaded` holds the rows as the
// grid read them. An entry loaded and no longer among the rows is deleted; a
// loaded row that was changed is updated under its ID in the columns the user
// changed (the others keep what the file holds now, and the row takes them
// over), without the pass-over rules and the duplicate check; a loaded row
// left as it was is not touched (so stored duplicates and values the batch
// writer would pass over stay as they are); a new row (ID 0) is added as the
// batch writer adds it and takes the ID of its entry. Entries the grid never
// loaded are not touched.
//
// Where the file's entry differs from the loaded row in a column the user
// changed too, where an entry the user changed is no longer in the file, and
// where an entry the user removed was changed in the file meanwhile, the
// `elsewhere` rule decides (by default nothing is stored); under Refuse the
// entries whose ids are in `overwritten` (those the user said go over the
// change) are handled as under Overwrite.
//
// All in one transaction: the number of rows written, or -1 when the file
// refused something, kSaveChangedElsewhere when the rule refused the save
// (nothing is changed then, and db_LastRefusedRow gives the row's index when
// a row was refused). The caller tells the user: these saves show no warning
// of their own.
std::int32_t db_SaveGlucoseRows(const QString& path, std::int16_t patid, std::vector<GlucoseRow>& rows,
                                std::int32_t count, const std::vector<GlucoseRow>& loaded,
                                QObject* statusDisplay, ChangedElsewhere elsewhere = ChangedElsewhere::Refuse,
                                const std::vector<std::int32_t>& overwritten = {});
std::int32_t db_SavePressureRows(const QString& path, std::int16_t patid, std::vector<PressureRow>& rows,
                                 std::int32_t count, const std::vector<PressureRow>& loaded,
                                 QObject* statusDisplay,
                                 ChangedElsewhere elsewhere = ChangedElsewhere::Refuse,
                                 const std::vector<std::int32_t>& overwritten = {});
// The same for the therapy grids, in the diary (template id 0) or as the
// rows of a day template (template id 1 or more; no duplicate check, no day).
// A changed meal keeps its food items and nutrients; a meal gone from the
// grid takes them with it. A new insulin row without units but with a
// comment or an event goes to the event protocol, as in db_WriteInsulin.
std::int32_t db_SaveInsulinRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                                std::vector<InsulinRow>& rows, std::int32_t count,
                                const std::vector<InsulinRow>& loaded, QObject* statusDisplay,
                                ChangedElsewhere elsewhere = ChangedElsewhere::Refuse,
                                const std::vector<std::int32_t>& overwritten = {});
std::int32_t db_SaveIntakeRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                               std::vector<IntakeRow>& rows, std::int32_t count,
                               const std::vector<IntakeRow>& loaded, QObject* statusDisplay,
                               ChangedElsewhere elsewhere = ChangedElsewhere::Refuse,
                               const std::vector<std::int32_t>& overwritten = {});
std::int32_t db_SaveMedicationRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                                   std::vector<MedicationRow>& rows, std::int32_t count,
                                   const std::vector<MedicationRow>& loaded, QObject* statusDisplay,
                                   ChangedElsewhere elsewhere = ChangedElsewhere::Refuse,
                                   const std::vector<std::int32_t>& overwritten = {});
std::int32_t db_SaveActivityRows(const QString& path, std::int16_t patid, std::int32_t templateId,
                                 std::vector<ActivityRow>& rows, std::int32_t count,
                                 const std::vector<ActivityRow>& loaded, QObject* statusDisplay,
                                 ChangedElsewhere elsewhere = ChangedElsewhere::Refuse,
                                 const std::vector<std::int32_t>& overwritten = {});
// The index of the row the last grid save could not store (or found changed
// elsewhere); -1 when the save stored every row or failed before a row.
std::int32_t db_LastRefusedRow();
// The id of the entry changed or deleted elsewhere that ended the last grid
// save (kSaveChangedElsewhere); 0 when the save did not end so.
std::int32_t db_LastChangedElsewhereId();

// Single-entry writers. Template id: 0 for the diary; otherwise the kind's
// template table, and for 1 or more the row becomes a row of that template.
// With the duplicate test on, a row equal to a stored entry is not written.
bool db_WriteGlucoseEntry(const QString& path, const GlucoseRow& row, QObject* statusDisplay,
                          bool duplicateTest);
bool db_WriteInsulinEntry(const QString& path, const InsulinRow& row, std::int32_t templateId,
                          QObject* statusDisplay, bool duplicateTest);
bool db_WriteActivityEntry(const QString& path, const ActivityRow& row, std::int32_t templateId,
                           QObject* statusDisplay, bool duplicateTest);
// 1 when the meal and its nutrient row were written, 0 when the row was
// passed over or could not be stored.
std::int16_t db_WriteIntakeEntry(const QString& path, const IntakeRow& row, std::int32_t templateId,
                                 QObject* statusDisplay, bool duplicateTest, std::int32_t flagBit = -1,
                                 std::int32_t importId = -1);

}  // namespace zevaro::database
