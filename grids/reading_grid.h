/*
 * Holds the settings that reading grids share and publishes them as Qt properties. Getters return
 * the protected members directly, so derived grids can also read them without a call, while the
 * setters are defined in the source file and report the property by name. The accessors of
 * REGROOT, ShowMethod, LockImportedData and ShowPic are inherited, and only their properties are
 * declared here.
 */
#pragma once

#include "grids/measurement_grid.h"

namespace zevaro::grids {

// The published members that the glucose and blood-pressure grids have beyond
// those every diary grid has: the glucose colours and limits, the unit, the
// device list, the grid's appearance, the pictures and the lock of imported
// rows.
class ReadingGrid : public MeasurementGrid {
  Q_OBJECT
  Q_PROPERTY(QString REGROOT READ regRootUnreadable WRITE setREGROOT)
  Q_PROPERTY(bool ShowMethod READ ShowMethod WRITE setShowMethod)
  Q_PROPERTY(QVariant lstMethods READ lstMethods WRITE setlstMethods)
  Q_PROPERTY(quint32 colorBGHypo READ colorBGHypo WRITE setcolorBGHypo)
  Q_PROPERTY(quint32 colorBGTarget READ colorBGTarget WRITE setcolorBGTarget)
  Q_PROPERTY(quint32 colorBGHyper READ colorBGHyper WRITE setcolorBGHyper)
  Q_PROPERTY(short bgHypo READ bgHypo WRITE setbgHypo)
  Q_PROPERTY(short bgHyper READ bgHyper WRITE setbgHyper)
  Q_PROPERTY(QVariant bgUnit READ bgUnit WRITE setbgUnit)
  Q_PROPERTY(bool bgHighLight READ bgHighLight WRITE setbgHighLight)
  Q_PROPERTY(bool LockImportedData READ LockImportedData WRITE setLockImportedData)
  Q_PROPERTY(qint32 AppearanceGrid READ AppearanceGrid WRITE setAppearanceGrid)
  Q_PROPERTY(bool ShowPic READ ShowPic WRITE setShowPic)

 public:
  QVariant lstMethods() const { return lstMethods_; }
  void setlstMethods(const QVariant& value);
  quint32 colorBGHypo() const { return colorBGHypo_; }
  void setcolorBGHypo(quint32 value);
  quint32 colorBGTarget() const { return colorBGTarget_; }
  void setcolorBGTarget(quint32 value);
  quint32 colorBGHyper() const { return colorBGHyper_; }
  void setcolorBGHyper(quint32 value);
  short bgHypo() const { return bgHypo_; }
  void setbgHypo(short value);
  short bgHyper() const { return bgHyper_; }
  void setbgHyper(short value);
  QVariant bgUnit() const { return bgUnit_; }
  // Virtual, so a derived grid can do further work when the unit changes.
  virtual void setbgUnit(const QVariant& value);
  bool bgHighLight() const { return bgHighLight_; }
  void setbgHighLight(bool value);
  // Has no member below: the inner grid holds the value, so the two cannot differ.
  qint32 AppearanceGrid() const;
  void setAppearanceGrid(qint32 value);

 protected:
  using MeasurementGrid::MeasurementGrid;

  // Holds a QString from the start, so the property gives a valid variant before it is first set.
  QVariant lstMethods_ = QString();
  quint32 colorBGHypo_ = 0xFFFF00;
  quint32 colorBGTarget_ = 0xFFFF;
  quint32 colorBGHyper_ = 0xFF;
  short bgHypo_ = 50;
  short bgHyper_ = 170;
  // The explicit short fixes the variant's type; a plain 0 would make it an int.
  QVariant bgUnit_ = QVariant::fromValue<short>(0);
  bool bgHighLight_ = true;
};

}  // namespace zevaro::grids
