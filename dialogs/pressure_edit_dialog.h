#pragma once

#include "dialogs/edit_dialog_base.h"

namespace zevaro::dialogs {

// frmBPEdit: edits or adds one blood-pressure reading of table pressure:
// systolic and diastolic pressure (each 1 to 400 mmHg) and pulse.
class PressureEditDialog : public DiaryEditDialog {
  Q_OBJECT
  Q_PROPERTY(short bgUnit MEMBER bgUnit)

 public:
  explicit PressureEditDialog(QWidget* parent = nullptr);

  short bgUnit = 0;

 protected:
  void formLoad() override;
  void loadRecord() override;
  bool storeRecord() override;

 private:
  // The pressure check: a whole number from 1 to 400, else message 629.
  bool checkPressure(QLineEdit* input);

  QLineEdit* txtSys = nullptr;
  QLineEdit* txtDia = nullptr;
  QLineEdit* txtPuls = nullptr;
  QComboBox* cbMethod = nullptr;
};

}  // namespace zevaro::dialogs
