#pragma once

#include <QObject>
#include <QString>

#include "platform/automation/ole_date.h"

namespace zevaro::common {

// Parameter texts carry chart switches for the report's hosted charts:
// elements separated by "|", each a key, "=" and a value ("ShowGlucose=1|
// ShowBars=True"). The key is the text before the first "=", the value
// everything after it; an element without "=" carries no key.

// Applies the switches of a parameter text to the control's properties of the
// same names. Keys are compared exactly; a key the library does not know, a
// value that does not convert and a property the control does not publish set
// nothing. A key given twice is applied twice.
void ParameterToControl(const QString& parameterText, QObject* control);

// The value of the first element whose key equals the wanted key, compared
// without regard to case; the empty text when no element has it.
QString ParseParameter(const QString& key, const QString& parameterText);

// The selection of one report entry that a hosted chart draws.
struct ReportParams {
  qint32 PatientID = 0;
  automation::OleDate datefrom = 0;
  automation::OleDate DateUntil = 0;
  // Times of day (the fraction of an OLE date).
  automation::OleDate TimeFrom = 0;
  automation::OleDate TimeUntil = 0;
  QString Criteria;
  QString Days;
  quint8 bgUnit = 0;
};

// Hands the report entry's patient, period, time window, weekdays, value
// condition and glucose unit to a hosted chart, each property by name and on
// its own: a control that lacks one takes the others.
void setup_control(QObject* control, const ReportParams& params);

}  // namespace zevaro::common
