/*
 * Checks, edits, deletes and describes the single diary entry that a chart's pointer, tool tip or
 * menu refers to. The existence checks query the entry's file and, when the record is gone, reset
 * the point or tip so that a later command finds no entry. Editing and deleting turn away a
 * negative kind or a record id of 0 or less before they reach the dispatcher or the database. The
 * text functions build the value and the question shown before a delete.
 */
#include "charts/framework/entry_commands.h"

#include <QObject>
#include <cmath>

#include "charts/framework/hit_test.h"
#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/delete_data.h"
#include "database/entry_file.h"
#include "database/sql_diary.h"
#include "dialogs/edit_dispatcher.h"
#include "platform/automation/error_state.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/ui/ui_service.h"

namespace zevaro::charts {

database::EntryFile currentEntryFile(const DataPoint& point, qint32 currentId,
                                     const database::EntryFile& drawn) {
  // The ids must agree because the chart's current id can change apart from the point: with point
  // id 12 and current id 15 the point's file says nothing about entry 15, so the drawn file is
  // used.
  if (currentId > 0 && point.id == currentId && !point.file.empty()) return point.file;
  return drawn;
}

bool editChartEntry(QObject* chart, const database::EntryFile& file, qint16 kind, qint32 id,
                    automation::OleDate dateFrom, automation::OleDate dateUntil, automation::OleDate timeFrom,
                    automation::OleDate timeUntil, bool locked) {
  // A tip reset by tipEntryStillThere has kind -1 and ends here.
  if (kind < 0 || id <= 0) return false;
  return common::EditEntry(chart, kind, 0, id, dateFrom, dateUntil, timeFrom, timeUntil, 0, 0, false, locked,
                           file.path, file.password);
}

bool entryStillThere(const database::EntryFile& file, qint16 kind, qint32 id) {
  if (id <= 0) return false;
  const QString table = database::tableOfEntryKind(kind);
  if (table.isEmpty() || file.empty()) return true;
  const database::PasswordOfFile password(file);
  bool gone = false;
  if (database::db_init(database::objDBEngine(), database::objDatabase(), file.path, true) == 0) {
    database::db_OpenRecordset(
        database::objDatabase(), database::objRecordset(),
        QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" WHERE ID=") + QString::number(id), 2);
    // Only a query that ran without error and came back empty proves the entry gone. A failed open
    // or query leaves `gone` false, so the caller goes on to its command.
    gone =
        !automation::errorState().failed() && database::objRecordset() && database::objRecordset()->isEOF();
  }
  // A failure of this check must not be taken for one of the command that follows.
  automation::errorState().clear();
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
  return !gone;
}

bool currentEntryStillThere(QObject* chart, const database::EntryFile& file, DataPoint& point) {
  const qint32 id = chart->property("CurrentID").toInt();
  // Without a current entry there is nothing to lose, so the answer is true and the point stays as
  // it is.
  if (id <= 0 || entryStillThere(file, qint16(chart->property("CurrentDataType").toInt()), id)) return true;
  const qint16 series = point.series;
  // The reset also empties the point's file, so currentEntryFile falls back to the drawn one.
  point = DataPoint{};
  point.series = series;
  return currentUnlessNotFound(chart, false);
}

TipEntry tipEntry(qint16 kind, const DataPoint& point, const database::EntryFile& drawn) {
  TipEntry tip{kind, point};
  // Filled in now because the later check and edit of the tip read only the tip's own file.
  if (tip.point.file.empty()) tip.point.file = drawn;
  return tip;
}

bool tipEntryStillThere(QObject* chart, TipEntry& tip) {
  if (tip.kind < 0 || tip.point.id <= 0 || entryStillThere(tip.point.file, tip.kind, tip.point.id))
    return true;
  const qint16 series = tip.point.series;
  tip = TipEntry{};
  tip.point.series = series;
  return currentUnlessNotFound(chart, false);
}

bool editTipEntry(QObject* chart, const TipEntry& tip) {
  return editChartEntry(chart, tip.point.file, tip.kind, tip.point.id, 0, 0, 0, 0, tip.point.locked);
}

QString medicationAmount(double value) {
  // Narrowing to float drops the digits that widening added: a single 0.1 held as 0.10000000149
  // reads as 0.1 again.
  return automation::cStr(QVariant(float(value))).valueOr(QString());
}

namespace {

QString oneDecimal(double value) {
  return automation::oleFormat(value, QStringLiteral("0.0"));
}

// A whole value as such, any other with its tenth.
QString plainValue(double value) {
  // The tolerance absorbs floating-point noise: 5.9999999999 counts as 6, while 7.5 keeps its
  // tenth. The upper bound keeps the cast to qint64 within range.
  const bool whole = std::fabs(value - std::round(value)) < 1e-9 && std::fabs(value) < 1e15;
  return whole ? QString::number(qint64(std::round(value))) : oneDecimal(value);
}

QString withText(const QString& value, int textNumber) {
  const QString unit = common::loadres(textNumber).value_or(QString());
  // Without a unit text the value stands alone, with no trailing space.
  return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit;
}

}  // namespace

QString shownEntryValue(const DataPoint& point, qint16 kind, qint16 bgUnit, bool pulse) {
  const double value = point.value;
  if (!std::isfinite(value) || value == 0) return QString();
  switch (kind) {
    case common::kEntryGlucose:
    case common::kEntryGlucoseAlias:
      return common::cvUnit(value, bgUnit == 1 ? common::kMmolL : common::kMgDl, true, common::kStoredUnit);
    case common::kEntryPressure:
      return plainValue(value) + (pulse ? QStringLiteral(" P /min") : QStringLiteral(" mmHg"));
    case common::kEntryInsulin:
      return withText(common::amountText(value), 1033);
    case common::kEntryMeal:
      return withText(common::amountText(value), 1034);
    case common::kEntrySport: {
      // Minutes that do not convert to an integer are shown as a plain number instead of hours and
      // minutes.
      const auto minutes = automation::cInt(value);
      return minutes ? common::Minutes2Hour(minutes.value()) : plainValue(value);
    }
    case common::kEntryMedication:
      return medicationAmount(value);
    default:
      return plainValue(value);
  }
}

QString deleteQuestion(const QString& question, const DataPoint& point, qint32 id, qint16 kind, qint16 bgUnit,
                       bool pulse) {
  // A point with another id describes a different entry, and its details would mislead the user
  // about what is deleted.
  if (id <= 0 || point.id != id) return question;
  const automation::LocaleConventions& locale = automation::LocaleConventions::current();
  QString entry = locale.shortDate(automation::oleToDate(point.date)) + QStringLiteral("  ") +
                  locale.shortTime(automation::oleToTime(point.time));
  if (const QString value = shownEntryValue(point, kind, bgUnit, pulse); !value.isEmpty())
    entry += QStringLiteral("  ") + value;
  if (!point.desc.trimmed().isEmpty()) entry += QLatin1Char(' ') + point.desc.trimmed();
  return question + QStringLiteral("\n\n") + entry;
}

DeleteOutcome deleteChartEntry(const database::EntryFile& file, qint16 kind, qint32 id, bool confirm,
                               const QString& question, QString& failure) {
  failure.clear();
  if (confirm) {
    ui::ui().beep();
    if (ui::messageBox(question, ui::MessageButtons::YesNo) != ui::MessageAnswer::Yes)
      return DeleteOutcome::Declined;
  }
  // `failure` is still empty here, which lets the caller tell an unnamed entry from a delete that
  // failed with a reason.
  if (kind < 0 || id <= 0) return DeleteOutcome::Refused;
  // Clears earlier errors, so the text read after a failed delete belongs to this one.
  automation::errorState().clear();
  const database::PasswordOfFile password(file);
  if (database::db_DeleteData(file.path, kind, id, 0, 0, 0, 0, QString(), QString()))
    return DeleteOutcome::Deleted;
  failure = automation::errorState().failureText();
  return DeleteOutcome::Refused;
}

}  // namespace zevaro::charts
