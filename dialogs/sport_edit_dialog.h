#pragma once

#include "dialogs/edit_dialog_base.h"

namespace zevaro::dialogs {

// frmSPEdit: edits or adds one sport entry of table activities, or a sport
// row of a day template (template_activities). The user gives a start and an
// end time; the row stores the start and the minutes between them.
class SportEditDialog : public TemplateEditDialog {
  Q_OBJECT
  Q_PROPERTY(short bgUnit MEMBER bgUnit)

 public:
  explicit SportEditDialog(QWidget* parent = nullptr);

  short bgUnit = 0;

 protected:
  void loadRecord() override;
  bool storeRecord() override;

 private:
  // Checks a time box and writes the accepted time back in the short form.
  std::optional<automation::OleDate> checkAndRewrite(QLineEdit* input);
  // Whole minutes from the start box's time to the end box's time.
  int durationMinutes() const;

  QLineEdit* txtTimeUntil = nullptr;
  QLineEdit* txtDesc = nullptr;
};

}  // namespace zevaro::dialogs
