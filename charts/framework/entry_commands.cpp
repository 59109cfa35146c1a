#include "charts/framework/entry_commands.h"

#include "common/edit_dispatcher.h"
#include "database/delete_data.h"
#include "platform/automation/error_state.h"
#include "platform/ui/ui_service.h"

namespace zevaro::charts {

bool editChartEntry(QObject* chart, qint16 kind, qint32 id, automation::OleDate dateFrom,
                    automation::OleDate dateUntil, automation::OleDate timeFrom,
                    automation::OleDate timeUntil, bool locked) {
  if (kind < 0 || id <= 0) return false;
  return common::EditEntry(chart, kind, 0, id, dateFrom, dateUntil, timeFrom, timeUntil, 0, 0, false, locked);
}

DeleteOutcome deleteChartEntry(const QString& databaseName, qint16 kind, qint32 id, bool confirm,
                               const QString& question, QString& failure) {
  failure.clear();
  if (confirm) {
    ui::ui().beep();
    if (ui::messageBox(question, ui::MessageButtons::YesNo) != ui::MessageAnswer::Yes)
      return DeleteOutcome::Declined;
  }
  if (kind < 0 || id <= 0) return DeleteOutcome::Refused;
  automation::errorState().clear();
  if (database::db_DeleteData(databaseName, kind, id, 0, 0, 0, 0, QString(), QString()))
    return DeleteOutcome::Deleted;
  const auto& error = automation::errorState();
  failure =
      !error.description().isEmpty() ? error.description() : QStringLiteral("Error %1").arg(error.number());
  return DeleteOutcome::Refused;
}

}  // namespace zevaro::charts
