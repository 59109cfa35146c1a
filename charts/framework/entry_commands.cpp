#include "charts/framework/entry_commands.h"

#include <cmath>

#include "common/edit_dispatcher.h"
#include "database/delete_data.h"
#include "platform/automation/error_state.h"
#include "platform/automation/locale_conventions.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/ui/ui_service.h"

namespace zevaro::charts {

database::EntryFile currentEntryFile(const DataPoint& point, qint32 currentId,
                                     const database::EntryFile& drawn) {
  if (currentId > 0 && point.id == currentId && !point.file.empty()) return point.file;
  return drawn;
}

bool editChartEntry(QObject* chart, const database::EntryFile& file, qint16 kind, qint32 id,
                    automation::OleDate dateFrom, automation::OleDate dateUntil, automation::OleDate timeFrom,
                    automation::OleDate timeUntil, bool locked) {
  if (kind < 0 || id <= 0) return false;
  return common::EditEntry(chart, kind, 0, id, dateFrom, dateUntil, timeFrom, timeUntil, 0, 0, false, locked,
                           file.path, file.password);
}

QString deleteQuestion(const QString& question, const DataPoint& point, qint32 id) {
  if (id <= 0 || point.id != id) return question;
  const automation::LocaleConventions& locale = automation::LocaleConventions::current();
  QString entry = locale.shortDate(automation::oleToDate(point.date)) + QStringLiteral("  ") +
                  locale.shortTime(automation::oleToTime(point.time));
  // Whole values (readings, pressures) as such, units and bread units with their tenth.
  if (std::isfinite(point.value) && point.value != 0) {
    const bool whole =
        std::fabs(point.value - std::round(point.value)) < 1e-9 && std::fabs(point.value) < 1e15;
    entry += QStringLiteral("  ") + (whole ? QString::number(qint64(std::round(point.value)))
                                           : automation::oleFormat(point.value, QStringLiteral("0.0")));
  }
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
  if (kind < 0 || id <= 0) return DeleteOutcome::Refused;
  automation::errorState().clear();
  const database::PasswordOfFile password(file);
  if (database::db_DeleteData(file.path, kind, id, 0, 0, 0, 0, QString(), QString()))
    return DeleteOutcome::Deleted;
  failure = automation::errorState().failureText();
  return DeleteOutcome::Refused;
}

}  // namespace zevaro::charts
