#pragma once

#include "dialogs/edit_dialog_base.h"

namespace zevaro::dialogs {

// frmMedEdit: edits or adds one medication entry of table medicaldata, or a
// medication row of a day template (template_medicaldata). The name list
// offers the patient's three default oral antidiabetics; a name equal to one of
// them stores its number as OADType.
class MedicationEditDialog : public TemplateEditDialog {
  Q_OBJECT
  Q_PROPERTY(short bgUnit MEMBER bgUnit)

 public:
  explicit MedicationEditDialog(QWidget* parent = nullptr);

  short bgUnit = 0;

 protected:
  void loadRecord() override;
  bool storeRecord() override;

 private:
  QLineEdit* txtValue = nullptr;
  QComboBox* cbMeds = nullptr;
};

}  // namespace zevaro::dialogs
