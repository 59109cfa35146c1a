#pragma once

#include <QComboBox>
#include <vector>

#include "common/row_records.h"
#include "database/patient_reads.h"
#include "grids/therapy_grid.h"
#include "grids/typed_values.h"

namespace zevaro::grids {

// The insulin grid (ProgID ZEVARO4OCX.IGDataEntry): the insulin entries of one
// period and time window, or the rows of one day template, in an unbound
// grid; a total dose typed in is split into bolus and basal units by the
// chosen insulin's shares (the insulin catalogue).
//
// Columns by index: 0 date, 1 time, 2 bolus, 3 basal, 4 insulin, 5 total
// units, 6 event, 7 comment, 8 share pictogram, 9 id, 10 lock, 11 rapid flag,
// 12 device. Shown left to right: lock, pictogram, date, time, total, bolus,
// basal, insulin, event, comment, device.
class IGDataEntry : public TherapyGrid<common::InsulinRow> {
  Q_OBJECT
  Q_PROPERTY(QString REGROOT READ regRootUnreadable WRITE setREGROOT)
  Q_PROPERTY(bool ShowIGType READ ShowIGType WRITE setShowIGType)
  Q_PROPERTY(bool ShowPic READ ShowPic WRITE setShowPic)
  Q_PROPERTY(bool ShowMethod READ ShowMethod WRITE setShowMethod)
  Q_PROPERTY(bool ShowBolus READ ShowBolus WRITE setShowBolus)
  Q_PROPERTY(bool ShowBasal READ ShowBasal WRITE setShowBasal)
  Q_PROPERTY(bool ShowIG READ ShowIG WRITE setShowIG)
  Q_PROPERTY(QVariant lstInsulinDesc READ lstInsulinDesc WRITE setlstInsulinDesc)
  Q_PROPERTY(quint32 colorInsulin1 READ colorInsulin1 WRITE setcolorInsulin1)
  Q_PROPERTY(quint32 colorInsulin2 READ colorInsulin2 WRITE setcolorInsulin2)
  Q_PROPERTY(quint32 colorInsulinRapid READ colorInsulinRapid WRITE setcolorInsulinRapid)
  Q_PROPERTY(bool igHighlight READ igHighlight WRITE setigHighlight)
  Q_PROPERTY(QString lstInsulinBolus READ lstInsulinBolus WRITE setlstInsulinBolus)
  Q_PROPERTY(QString lstInsulinBasal READ lstInsulinBasal WRITE setlstInsulinBasal)
  Q_PROPERTY(bool LockImportedData READ LockImportedData WRITE setLockImportedData)

 public:
  enum Column {
    kDate = 0,
    kTime = 1,
    kBolus = 2,
    kBasal = 3,
    kInsulin = 4,
    kTotal = 5,
    kEvent = 6,
    kComment = 7,
    kPicture = 8,
    kId = 9,
    kLock = 10,
    kRapid = 11,
    kMethod = 12,
  };

  explicit IGDataEntry(QWidget* parent = nullptr);

  bool ShowIGType() const { return showIGType_; }
  void setShowIGType(bool value);
  void setShowPic(bool value) override;
  bool ShowBolus() const { return showBolus_; }
  void setShowBolus(bool value);
  bool ShowBasal() const { return showBasal_; }
  void setShowBasal(bool value);
  bool ShowIG() const { return showIG_; }
  void setShowIG(bool value);
  QVariant lstInsulinDesc() const { return lstInsulinDesc_; }
  void setlstInsulinDesc(const QVariant& value);
  quint32 colorInsulin1() const { return colorInsulin1_; }
  void setcolorInsulin1(quint32 value);
  quint32 colorInsulin2() const { return colorInsulin2_; }
  void setcolorInsulin2(quint32 value);
  quint32 colorInsulinRapid() const { return colorInsulinRapid_; }
  void setcolorInsulinRapid(quint32 value);
  bool igHighlight() const { return igHighlight_; }
  void setigHighlight(bool value);
  QString lstInsulinBolus() const { return lstInsulinBolus_; }
  void setlstInsulinBolus(const QString& value);
  QString lstInsulinBasal() const { return lstInsulinBasal_; }
  void setlstInsulinBasal(const QString& value);

  // The insulins that can be picked, element i behind entry i of the hidden
  // insulin list.
  const std::vector<database::PreferredInsulin>& InsulinCatalogue() const { return catalogue_; }
  QComboBox* insulinList() const { return cbInsulinDesc_; }
  grid::GridDropDown* insulinDropDown() const { return insulinDropDown_; }

  const automation::DispatchTable* dispatchTable() const override;

 protected:
  QString loadQuery() const override;
  void fillRow(common::InsulinRow& row, const RowFields& fields) const override;
  void refillKindLists() override;
  bool SetCellValue(const QVariant& bookmark, int column, const QVariant& value) override;
  QVariant GetCellText(const QVariant& bookmark, int column) const override;
  std::vector<ColumnSpec> columnSpecs() const override;
  std::vector<std::pair<int, int>> laterColumnMoves() const override;
  bool columnShown(int column) const override;
  int switchColumn(const char* name) const override;
  void readKindKeys(const BagReader& in, BagSlot slot) override;
  void writeKindKeys(BagWriter& out, BagSlot slot) const override;
  // The share pictogram (column 8) and the lock of imported rows (column 10).
  void fetchStyle(const QVariant& bookmark, int column, grid::CellStyle* style) override;
  int nameColumn() const override { return kInsulin; }
  grid::GridDropDown* nameDropDown() const override { return insulinDropDown_; }
  // The chosen insulin splits the row's total into bolus and basal units.
  void nameTaken() override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The filter itself; eventFilter runs it guarded.
  bool filterEvent(QObject* watched, QEvent* event);

 private:
  void searchInsulin(QChar typed);
  // Splits a total dose typed into the total column by the row's insulin.
  void splitDose(common::InsulinRow& row, const QVariant& typed) const;
  // The catalogue's insulin of that name; null for none.
  const database::PreferredInsulin* catalogueEntryNamed(const QString& name) const;
  // The catalogue and the insulin list from the patient's selectable insulins.
  void readCatalogue();

  bool showIGType_ = false;
  bool showBolus_ = false;
  bool showBasal_ = false;
  bool showIG_ = true;
  QVariant lstInsulinDesc_ = QVariant::fromValue<short>(0);
  quint32 colorInsulin1_ = 0xFF00;
  quint32 colorInsulin2_ = 0xFFFFFF;
  quint32 colorInsulinRapid_ = 0xFF00FF;
  bool igHighlight_ = true;
  QString lstInsulinBolus_;
  QString lstInsulinBasal_;
  std::vector<database::PreferredInsulin> catalogue_{1};
  TypedInsulinChoice typedInsulin_{kInsulin, kTotal};
  QComboBox* cbInsulinDesc_;
  grid::GridDropDown* insulinDropDown_;
};

}  // namespace zevaro::grids
