#pragma once

// What a user reaches on a chart that shows entries: one entry of every kind
// in a patient file, the table behind a mark of a series or an icon family,
// and a file's bytes to tell it unchanged.
#include <QFile>
#include <QString>

#include "charts/framework/chart_control.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/data_point.h"
#include "fixtures/patient_db.h"

namespace chart_test {

using zevaro::charts::ChartControl;
using zevaro::charts::ChartIcon;
using zevaro::charts::ChartLabel;
using zevaro::charts::DrawnMark;
using zevaro::testing::PatientDb;

inline QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The table of the entries a mark's series or an icon family stands for.
inline QString tableOfSeries(qint16 series) {
  switch (series) {
    case zevaro::charts::kSeriesGlucose:
      return QStringLiteral("glucose");
    case zevaro::charts::kSeriesBolus:
    case zevaro::charts::kSeriesBasal:
    case zevaro::charts::kSeriesRapid:
      return QStringLiteral("insulin");
    case zevaro::charts::kSeriesMeal:
      return QStringLiteral("intakes");
    default:
      return QStringLiteral("pressure");
  }
}

inline QString tableOfIcons(const QString& family) {
  if (family == QLatin1String("picSport")) return QStringLiteral("activities");
  if (family == QLatin1String("picMedical")) return QStringLiteral("medicaldata");
  return QStringLiteral("insulin");  // the pump's changes
}

// An icon's family: its name without the element number.
inline QString familyOf(const zevaro::charts::ChartIcon& icon) {
  QString name = icon.objectName();
  while (!name.isEmpty() && name.back().isDigit()) name.chop(1);
  return name;
}

// One entry of every kind in a file: A's on 2 March, B's (with the same
// record ids) on 9 March with other values. The insulin entries carry a
// battery and a cartridge change of the pump.
inline void everyEntry(PatientDb& db, bool a) {
  const QString day = a ? QStringLiteral("3/2/2004") : QStringLiteral("3/9/2004");
  db.glucose(day, "08:00", a ? 120 : 45);
  db.pressure(day, "09:00", a ? 140 : 110, a ? 90 : 60, a ? 70 : 50);
  // The icons stand 6 hours (some 17 pixels) apart, so that none covers another.
  db.insulin(day, "02:00", a ? 4 : 9, 0, false, QString(), 70);
  db.insulin(day, "08:00", a ? 6 : 2, 0, false, QString(), 73);
  db.meal(day, "12:00", a ? 2 : 5).mealItem("Brot", a ? 2 : 5, a ? 24 : 60, a ? 120 : 300);
  db.sport(day, "14:00", a ? 30 : 90, "Lauf");
  db.medication(day, "20:00", a ? 1 : 3, "Tablette");
  db.dayInfo(day, a ? 80 : 60);
}

}  // namespace chart_test
