#pragma once

#include <QString>
#include <QVariant>

#include "platform/registry/registry_store.h"

namespace zevaro::common {

using registry::Hive;
using registry::HKEY_CURRENT_USER;
using registry::HKEY_LOCAL_MACHINE;

// The key can be opened for reading.
bool RegKeyExists(Hive hive, const QString& keyPath);

// Reads a text, an expandable text (as stored) or a 32-bit number (as its
// decimal text) and trims it. The caller puts its default into value: it is
// overwritten only when a non-empty text was read. True whenever key and
// value exist, also when the value is empty or of a type that is not read.
bool RegReadValue(Hive hive, const QString& keyPath, const QString& valueName, QVariant& value);

// Creates the key; true only when it did not exist and was created.
bool RegCreateKey(Hive hive, const QString& keyPath, const QString& className);

// Writes the value as a text, creating the key when needed; an empty text is
// stored as one blank. True when the value was written.
bool RegWriteString(Hive hive, const QString& keyPath, const QString& valueName, const QVariant& value);

// The trimming rule of texts read from the registry.
QString vtrim(const QString& text);

}  // namespace zevaro::common
