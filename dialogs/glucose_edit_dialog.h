#pragma once

#include "dialogs/edit_dialog_base.h"

namespace zevaro::dialogs {

// frmBGEdit: edits or adds one blood-glucose reading of table glucose. The
// value is shown and typed in the display unit (bgUnit 0 mg/dl, otherwise
// mmol/l) and stored in mg/dl.
class GlucoseEditDialog : public DiaryEditDialog {
  Q_OBJECT
  Q_PROPERTY(short bgUnit MEMBER bgUnit)

 public:
  explicit GlucoseEditDialog(QWidget* parent = nullptr);

  short bgUnit = 0;

 protected:
  void formLoad() override;
  void loadRecord() override;
  bool storeRecord() override;
  void beforeKeyReplay() override;

 private:
  void showBloodType();
  void showMark();
  // The stored mg/dl value the typed text gives; none when it does not read.
  std::optional<qint16> typedMgDl(const QString& text) const;

  QLineEdit* txtValue = nullptr;
  QLabel* lblUnit = nullptr;
  QLabel* lblBloodType = nullptr;
  QLabel* lblMarkType = nullptr;
  QComboBox* cbMethod = nullptr;
};

}  // namespace zevaro::dialogs
