/*
 * Deletes one diary entry by record id, asking the user first when told to, and turns a failed
 * deletion into a text for the caller.
 */
#include "charts/framework/entry_delete.h"

#include "common/language_text.h"
#include "database/delete_data.h"
#include "platform/automation/error_state.h"
#include "platform/ui/ui_service.h"

namespace zevaro::charts {

bool deleteChartEntry(const QString& databaseName, qint16 kind, qint32 id, bool confirm, QString& failure) {
  failure.clear();
  if (confirm) {
    ui::ui().beep();
    const QString question = common::loadres(687).value_or(QString());
    if (ui::messageBox(question, ui::MessageButtons::YesNo) != ui::MessageAnswer::Yes) return false;
  }
  // An error left by an earlier step would otherwise be reported as the reason for this deletion's
  // failure.
  automation::errorState().clear();
  // An id of 0 or below skips the deletion and still returns true with no failure text.
  if (id > 0 && !database::db_DeleteData(databaseName, kind, id, 0, 0, 0, 0, QString(), QString())) {
    const auto& error = automation::errorState();
    failure =
        !error.description().isEmpty() ? error.description() : QStringLiteral("Error %1").arg(error.number());
  }
  return true;
}

}  // namespace zevaro::charts
