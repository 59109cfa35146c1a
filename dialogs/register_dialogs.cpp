/*
 * Tells the edit dispatcher how to make each record dialog. registerDialog files a maker under the
 * form's name, and each call of that maker builds a new dialog without a parent and hands its
 * ownership to the caller. The constant kRegistered runs the registration while static objects are
 * initialised, before anything has to ask for a dialog.
 */
#include "dialogs/register_dialogs.h"

#include <memory>

#include "dialogs/doctor_visit_dialog.h"
#include "dialogs/edit_dispatcher.h"
#include "dialogs/glucose_edit_dialog.h"
#include "dialogs/insulin_edit_dialog.h"
#include "dialogs/meal_edit_dialog.h"
#include "dialogs/medication_edit_dialog.h"
#include "dialogs/pressure_edit_dialog.h"
#include "dialogs/sport_edit_dialog.h"

namespace zevaro::dialogs {

namespace {

template <typename Dialog>
void registerDialog(const char* name) {
  common::registerEditDialog(QLatin1String(name), [] { return std::make_unique<Dialog>(); });
}

// The dialogs are there as soon as the library is loaded.
[[maybe_unused]] const bool kRegistered = [] {
  registerRecordEditDialogs();
  return true;
}();

}  // namespace

void registerRecordEditDialogs() {
  registerDialog<GlucoseEditDialog>("frmBGEdit");
  registerDialog<PressureEditDialog>("frmBPEdit");
  registerDialog<InsulinEditDialog>("frmIGEdit");
  registerDialog<MealEditDialog>("frmBUEdit");
  registerDialog<SportEditDialog>("frmSPEdit");
  registerDialog<MedicationEditDialog>("frmMedEdit");
  registerDialog<DoctorVisitDialog>("frmDocEdit");
}

}  // namespace zevaro::dialogs
