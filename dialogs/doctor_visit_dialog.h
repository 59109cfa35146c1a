#pragma once

#include <QStringList>

#include "dialogs/edit_dialog_base.h"

class QCheckBox;

namespace zevaro::dialogs {

// frmDocEdit: edits or adds one doctor visit of table patdat_doctor: date,
// time, kind of doctor, whether the examination found nothing, and a memo. It
// has no event list, no comment chooser, no template rows and no lock.
class DoctorVisitDialog : public EditDialogBase {
  Q_OBJECT

 public:
  explicit DoctorVisitDialog(QWidget* parent = nullptr);

 protected:
  void formLoad() override;
  void loadRecord() override;
  bool storeRecord() override;
  bool localizesOnActivation() const override { return false; }

 private:
  void showTypePicture(int position);

  // The eight doctor-type texts, type 1 first.
  QStringList docTypes_;
  QComboBox* cbDocType = nullptr;
  QLabel* imgDocType = nullptr;
  QCheckBox* chkBefund = nullptr;
  QPlainTextEdit* txtDocDesc = nullptr;
};

}  // namespace zevaro::dialogs
