/*
 * Turns "key=value" texts into typed property settings on a chart control, and hands such a
 * control a report entry's selection. ParameterToControl cuts the text into elements, looks each
 * key up in a fixed table that gives type and property names, converts the value and sets it by
 * name; an element that fails at one of these steps is skipped and the next one is tried.
 * ParseParameter shares the splitting but not the table, so it can find keys the table lacks.
 * setup_control uses neither and sets a fixed row of properties from ReportParams.
 */
#include "common/parameter_text.h"

#include <QLocale>
#include <optional>

#include "common/text_routines.h"
#include "common/trace_log.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::common {

namespace {

enum class ValueType { Boolean, Integer16, Single };

// One row of the lookup table. Key and property are held apart because they can differ: the key
// "igAutoscale" sets the property "igAutoScale".
struct ParameterKey {
  const char* key;
  ValueType type;
  // The properties set, in this order; the second is empty for most keys.
  const char* property;
  const char* secondProperty = nullptr;
};

// The keys a parameter text may carry, in the order they are tested.
constexpr ParameterKey kParameterKeys[] = {
    {"ShowGlucose", ValueType::Boolean, "ShowGlucose"},
    {"ShowGlucoseCont", ValueType::Boolean, "ShowGlucoseCont"},
    {"ShowInsulin1", ValueType::Boolean, "ShowInsulin1"},
    {"ShowInsulin2", ValueType::Boolean, "ShowInsulin2"},
    {"ShowInsulinRapid", ValueType::Boolean, "ShowInsulinRapid"},
    {"ShowIntakes", ValueType::Boolean, "ShowIntakes"},
    {"ShowMedicalData", ValueType::Boolean, "ShowMedicalData"},
    {"ShowActivities", ValueType::Boolean, "ShowActivities"},
    {"ShowPressure", ValueType::Boolean, "ShowPressure"},
    {"ShowSystole", ValueType::Boolean, "ShowSystole"},
    {"ShowDiastole", ValueType::Boolean, "ShowDiastole"},
    {"ShowPulse", ValueType::Boolean, "ShowPulse"},
    {"ShowMAP", ValueType::Boolean, "ShowMAP"},
    {"ShowBattery", ValueType::Boolean, "ShowBattery"},
    {"ShowCartridge", ValueType::Boolean, "ShowCartridge"},
    {"ShowTube", ValueType::Boolean, "ShowTube"},
    {"ShowGlucoseHyperLine", ValueType::Boolean, "ShowGlucoseHyperLine", "ShowHyperLine"},
    {"ShowGlucoseHypoLine", ValueType::Boolean, "ShowGlucoseHypoLine", "ShowHypoLine"},
    {"ShowGlucoseMaxLine", ValueType::Boolean, "ShowGlucoseMaxLine"},
    {"ShowGlucoseMinLine", ValueType::Boolean, "ShowGlucoseMinLine"},
    {"ShowGlucoseAVGLine", ValueType::Boolean, "ShowGlucoseAVGLine"},
    {"ShowBars", ValueType::Boolean, "ShowBars"},
    {"ShowDots", ValueType::Boolean, "ShowDots"},
    {"ConnectBG", ValueType::Boolean, "ConnectBG"},
    {"igAutoscale", ValueType::Boolean, "igAutoScale"},
    {"Target", ValueType::Single, "Target"},
    {"StatInterval", ValueType::Integer16, "StatInterval"},
    {"FlipInsulin", ValueType::Boolean, "FlipInsulin"},
    {"StartTime", ValueType::Integer16, "StartTime"},
};

struct Element {
  QString key;
  QString value;
};

QStringList elementsOf(const QString& parameterText) {
  QStringList elements;
  Split(parameterText, elements, QStringLiteral("|"));
  return elements;
}

// The key and value of one element; nothing for an element without "=".
std::optional<Element> splitElement(const QString& element) {
  // "Target=a=b" gives the key "Target" and the value "a=b", and "Target=" gives an empty value;
  // blanks around either part are kept.
  const qsizetype equals = element.indexOf(QLatin1Char('='));
  if (equals < 0) return std::nullopt;
  return Element{element.left(equals), element.mid(equals + 1)};
}

// The value text converted to the property's type; nothing when it does not convert.
std::optional<QVariant> convertValue(const QString& text, ValueType type) {
  const QVariant value(text);
  switch (type) {
    case ValueType::Boolean:
      if (auto converted = automation::cBool(value)) return QVariant(converted.value());
      break;
    case ValueType::Integer16:
      // fromValue keeps the variant a 16-bit number; the plain constructor would widen it to int.
      if (auto converted = automation::cInt(value)) return QVariant::fromValue<qint16>(converted.value());
      break;
    case ValueType::Single:
      if (auto converted = automation::cSng(value)) return QVariant(converted.value());
      break;
  }
  return std::nullopt;
}

// Gives a pointer into the constant table, so it stays valid and must not be freed. The comparison
// is case-sensitive, unlike the one in ParseParameter.
const ParameterKey* findKey(const QString& key) {
  for (const ParameterKey& entry : kParameterKeys)
    if (key == QLatin1String(entry.key)) return &entry;
  return nullptr;
}

}  // namespace

void ParameterToControl(const QString& parameterText, QObject* control) {
  enterProcedure(QStringLiteral("code!ParameterToControl"));
  if (control == nullptr) return;
  for (const QString& text : elementsOf(parameterText)) {
    const auto element = splitElement(text);
    if (!element) continue;
    const ParameterKey* key = findKey(element->key);
    if (key == nullptr) continue;
    const auto value = convertValue(element->value, key->type);
    if (!value) continue;
    // Elements are applied in text order, so of "Target=100|Target=120" the value 120 is set last.
    automation::setByName(control, QLatin1String(key->property), *value);
    if (key->secondProperty != nullptr)
      automation::setByName(control, QLatin1String(key->secondProperty), *value);
  }
}

QString ParseParameter(const QString& key, const QString& parameterText) {
  enterProcedure(QStringLiteral("code!ParseParameter"));
  const QLocale locale;
  // Both keys go through upper case in the same locale, so the comparison does not depend on the
  // case in which either was typed.
  const QString wanted = locale.toUpper(key);
  for (const QString& text : elementsOf(parameterText)) {
    const auto element = splitElement(text);
    // The first match ends the search, whereas ParameterToControl applies a later duplicate as
    // well. A key with nothing after its "=" gives the same empty text as a missing key.
    if (element && locale.toUpper(element->key) == wanted) return element->value;
  }
  return QString();
}

// The property names are passed exactly as spelled here, "datefrom" in lower case included,
// because the control is addressed by name at run time and the compiler cannot check them.
void setup_control(QObject* control, const ReportParams& params) {
  enterProcedure(QStringLiteral("code!setup_control"));
  if (control == nullptr) return;
  automation::setByName(control, QStringLiteral("PatientID"), QVariant::fromValue<qint32>(params.PatientID));
  automation::setByName(control, QStringLiteral("datefrom"),
                        QVariant(automation::oleToDateTime(params.datefrom)));
  automation::setByName(control, QStringLiteral("DateUntil"),
                        QVariant(automation::oleToDateTime(params.DateUntil)));
  // OLE dates count days with the time of day as the fraction, so a TimeFrom of 0.25 is 06:00.
  automation::setByName(control, QStringLiteral("TimeFrom"),
                        QVariant(automation::oleToDateTime(params.TimeFrom)));
  automation::setByName(control, QStringLiteral("TimeUntil"),
                        QVariant(automation::oleToDateTime(params.TimeUntil)));
  automation::setByName(control, QStringLiteral("Days"), params.Days);
  automation::setByName(control, QStringLiteral("Criteria"), params.Criteria);
  automation::setByName(control, QStringLiteral("bgUnit"), QVariant::fromValue<quint8>(params.bgUnit));
}

}  // namespace zevaro::common
