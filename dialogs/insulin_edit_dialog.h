#pragma once

#include <vector>

#include "database/patient_reads.h"
#include "dialogs/edit_dialog_base.h"

class QCheckBox;

namespace zevaro::dialogs {

// frmIGEdit: edits or adds one insulin entry of table insulin, or an insulin
// row of a day template (template_insulin). One units input takes the total of
// bolus and basal units; the chosen insulin's bolus and basal shares divide it.
class InsulinEditDialog : public TemplateEditDialog {
  Q_OBJECT

 public:
  explicit InsulinEditDialog(QWidget* parent = nullptr);

 protected:
  void formLoad() override;
  void loadRecord() override;
  bool storeRecord() override;
  bool handleKey(QObject* target, QKeyEvent* event) override;

 private:
  // Shows the shares of the chosen insulin (ShowInsulinSplit).
  void ShowInsulinSplit();
  // The chosen item of the insulin list: -1 when the box holds free text.
  int chosenInsulin() const;
  // The preferred-insulin entry of the chosen item; null for free text.
  const database::PreferredInsulin* chosenEntry() const;
  void selectOwnInsulin(const QString& description, double units);

  std::vector<database::PreferredInsulin> preferred_;
  // The record's own insulin when it is not a preferred one: its entry in
  // preferred_ (-1 none) and its stored units, which keep their exact split.
  const database::PreferredInsulin* ownEntry() const;
  int ownEntry_ = -1;
  double ownBolus_ = 0;
  double ownBasal_ = 0;
  // An existing row as it was shown: the units text, the insulin's name and
  // the stored units, kept when neither input is changed.
  QString shownUnits_;
  QString shownInsulin_;
  double storedBolus_ = 0;
  double storedBasal_ = 0;
  QLineEdit* txtValue = nullptr;
  QComboBox* cbInsulin = nullptr;
  QWidget* frmBolus = nullptr;
  QWidget* frmBasal = nullptr;
  QLabel* lblNBolus = nullptr;
  QLabel* lblNBasal = nullptr;
  QCheckBox* chkRapid = nullptr;
};

}  // namespace zevaro::dialogs
