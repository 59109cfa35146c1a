/*
 * Keeps values in a map under the lower-case key, so read, write and contains ignore case.
 */
#include "platform/automation/memory_property_bag.h"

namespace zevaro::automation {

QVariant MemoryPropertyBag::read(const QString& key, const QVariant& defaultValue) const {
  const auto found = entries_.constFind(key.toLower());
  return found == entries_.constEnd() ? defaultValue : found->value;
}

void MemoryPropertyBag::write(const QString& key, const QVariant& value, const QVariant& defaultValue) {
  // Removing the entry matters when another value was stored before; read() then returns the
  // default its own caller passes.
  if (equalsDefault(value, defaultValue)) {
    entries_.remove(key.toLower());
  } else {
    store(key, value);
  }
}

bool MemoryPropertyBag::contains(const QString& key) const {
  return entries_.contains(key.toLower());
}

QStringList MemoryPropertyBag::keys() const {
  QStringList keys;
  for (const Entry& entry : entries_) keys.append(entry.key);
  return keys;
}

void MemoryPropertyBag::store(const QString& key, const QVariant& value) {
  // Replaces an existing entry, its spelling included.
  entries_.insert(key.toLower(), Entry{key, value});
}

}  // namespace zevaro::automation
