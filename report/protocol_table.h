#pragma once

#include <QObject>
#include <QVariant>

namespace zevaro::report {

// The display switches of one protocol page: every entry kind shown unless the
// user's settings below the registry root or the report's ParameterProt say
// otherwise. They belong to the page: the report's own Show... properties and
// their saved state stay as the host set them.
class ProtocolSwitches : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool ShowGlucose MEMBER ShowGlucose)
  Q_PROPERTY(bool ShowGlucoseCont MEMBER ShowGlucoseCont)
  Q_PROPERTY(bool ShowInsulin1 MEMBER ShowInsulin1)
  Q_PROPERTY(bool ShowInsulin2 MEMBER ShowInsulin2)
  Q_PROPERTY(bool ShowInsulinRapid MEMBER ShowInsulinRapid)
  Q_PROPERTY(bool ShowIntakes MEMBER ShowIntakes)
  Q_PROPERTY(bool ShowActivities MEMBER ShowActivities)
  Q_PROPERTY(bool ShowMedicalData MEMBER ShowMedicalData)
  Q_PROPERTY(bool ShowPressure MEMBER ShowPressure)
  Q_PROPERTY(bool ShowDoctor MEMBER ShowDoctor)

 public:
  bool ShowGlucose = true;
  bool ShowGlucoseCont = true;
  bool ShowInsulin1 = true;
  bool ShowInsulin2 = true;
  bool ShowInsulinRapid = true;
  bool ShowIntakes = true;
  bool ShowActivities = true;
  bool ShowMedicalData = true;
  bool ShowPressure = true;
  bool ShowDoctor = true;
  bool multiLine = false;

  // Reads the user's settings, then applies the parameter text.
  void load(const QString& parameterProt);
  // The entry-kind mask and the sensor mask of the protocol query.
  qint16 kindMask() const;
  qint16 sensorMask() const;
};

}  // namespace zevaro::report
