#include "common/registry_access.h"

#include "common/library_state.h"
#include "common/text_routines.h"
#include "common/trace_log.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::common {

using registry::RegistryStore;
using registry::RegistryValue;
using registry::ValueType;

bool RegKeyExists(Hive hive, const QString& keyPath) {
  if (const auto& held = library().registry) return held->keyExists(hive, keyPath);
  return RegistryStore::keyExists(hive, keyPath);
}

bool RegReadValue(Hive hive, const QString& keyPath, const QString& valueName, QVariant& value) {
  if (!RegKeyExists(hive, keyPath)) return false;
  const auto& held = library().registry;
  const auto stored =
      held ? held->queryValue(hive, keyPath, valueName) : RegistryStore::queryValue(hive, keyPath, valueName);
  if (!stored) return false;

  QString text;
  switch (stored->type) {
    case ValueType::String:
    case ValueType::ExpandString:
      // The stored characters, their terminating character and the blank the
      // read buffer was prefilled with.
      text = stored->data.toString() + QChar(0) + u' ';
      break;
    case ValueType::Number:
      text = QString::number(static_cast<qint32>(stored->data.toUInt()));
      break;
    default:
      break;
  }
  if (!text.isEmpty() && text.back().unicode() < 20) text.chop(1);
  text = vtrim(text);
  if (!text.isEmpty()) value = text;
  return true;
}

bool RegCreateKey(Hive hive, const QString& keyPath, const QString& className) {
  return RegistryStore::createKey(hive, keyPath, className) == RegistryStore::CreateResult::Created;
}

bool RegWriteString(Hive hive, const QString& keyPath, const QString& valueName, const QVariant& value) {
  traceCurrentLocation();
  // Writes go to the store, also while an operation reads the registry as it
  // held it.
  if (!RegistryStore::keyExists(hive, keyPath)) RegCreateKey(hive, keyPath, QStringLiteral("string"));
  if (!RegistryStore::keyExists(hive, keyPath)) return false;
  // A value without a text form is written like an empty one.
  QString text = automation::cStr(value).valueOr({});
  if (text.isEmpty()) text = QStringLiteral(" ");
  return RegistryStore::setValue(hive, keyPath, valueName, RegistryValue{ValueType::String, text});
}

QString vtrim(const QString& text) {
  setErrorLocation(QStringLiteral("registry!vtrim"));
  return trimText(text);
}

}  // namespace zevaro::common
