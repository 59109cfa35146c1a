#pragma once

#include <QMap>
#include <QStringList>

#include "platform/automation/property_bag.h"

namespace zevaro::automation {

// A property bag held in memory, for hosts that keep the properties
// themselves and for tests.
class MemoryPropertyBag : public PropertyBag {
 public:
  QVariant read(const QString& key, const QVariant& defaultValue = {}) const override;
  void write(const QString& key, const QVariant& value, const QVariant& defaultValue = {}) override;
  bool contains(const QString& key) const override;

  // The stored keys, in the spelling of their last write, sorted.
  QStringList keys() const;
  qsizetype size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 protected:
  // Stores without the default rule (used when loading a saved bag).
  void store(const QString& key, const QVariant& value);

 private:
  struct Entry {
    QString key;
    QVariant value;
  };
  QMap<QString, Entry> entries_;  // by lower-case key
};

}  // namespace zevaro::automation
