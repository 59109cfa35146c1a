/*
 * Shows progress on a display object reached by member name, reports data that cannot be stored,
 * and writes one nutrient row through a TableAppender. Failures travel through the shared
 * automation error state: refuseRow sets it, and addIntakeInfo takes its return value from it.
 */
#include "database/writer_support.h"

#include <QMetaObject>
#include <QPointer>

#include "common/language_text.h"
#include "database/write_session.h"
#include "database/writer_rules.h"
#include "platform/automation/error_state.h"
#include "platform/jet/jet_errors.h"
#include "platform/ui/ui_service.h"

namespace zevaro::database {

namespace {

// Looks for a declared property first, because setProperty would otherwise add a dynamic one under
// that name.
void setMember(QObject* object, const char* name, const QVariant& value) {
  if (object && object->metaObject()->indexOfProperty(name) >= 0) object->setProperty(name, value);
}

}  // namespace

QString progressText(long number, bool lineBreak) {
  QString text = common::loadres(2007, {QString::number(number)}).value_or(QString());
  if (lineBreak) text += QStringLiteral("\r\n");
  return text;
}

bool showStatus(QObject* display, const QString& caption, const long* value) {
  if (!display) return true;
  // A property change can run code that deletes the display, so the guarded pointer is tested
  // after each step, before the raw pointer is used again.
  const QPointer<QObject> shown(display);
  if (value) setMember(display, "value", QVariant::fromValue(*value));
  if (!shown) return false;
  setMember(display, "Caption", caption);
  if (!shown) return false;
  if (display->metaObject()->indexOfMethod("Refresh()") >= 0) QMetaObject::invokeMethod(display, "Refresh");
  return !shown.isNull();
}

void warnCannotStore() {
  ui::ui().beep();
  ui::messageBox(common::loadres(627).value_or(QString()), ui::MessageButtons::Ok,
                 ui::MessageIcon::Exclamation);
}

void refuseRow() {
  jet::fail(jet::error::kDataConversion, QStringLiteral("Data type conversion error."));
}

automation::OleDate dayPart(automation::OleDate value) {
  if (value == 0) return 0;
  return automation::toOleDate(automation::oleToDate(value));
}

automation::OleDate timePart(automation::OleDate value) {
  if (value == 0) return 0;
  return automation::toOleTime(automation::oleToTime(value));
}

long addIntakeInfo(TableAppender& items, const NutrientRow& row) {
  auto& error = automation::errorState();
  TableAppender* table = &items;
  // 3027 is returned when a call fails without marking the error state, so that the failure is not
  // reported as 0.
  if (!table->addNew()) return error.failed() ? error.number() : 3027;
  bool ok = true;
  auto amount = [&](const char* column, float value) {
    // The call stands before && so that later columns are still set after one has failed, while ok
    // stays false. NaN fails the comparison too and leaves its column alone.
    if (value >= 0) ok = table->set(column, decimalValue(value)) && ok;
  };
  amount("be", row.be);
  amount("ballast", row.ballast);
  amount("fett", row.fett);
  amount("kcal", row.kcal);
  amount("kh", row.kh);
  amount("Protein", row.protein);
  amount("Chol", row.chol);
  amount("Wasser", row.wasser);
  ok = table->set("Desc", row.desc) && ok;
  ok = table->set("lID", row.lID) && ok;
  ok = table->update() && ok;
  if (ok) return 0;
  return error.failed() ? error.number() : 3027;
}

}  // namespace zevaro::database
