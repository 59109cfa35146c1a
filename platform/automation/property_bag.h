#pragma once

#include <QString>
#include <QVariant>

namespace zevaro::automation {

// The host's store of a control's saved properties. A control reads each
// property with its default and writes it with its default; a value equal to
// its default is not stored, so a read of it gives the default back. Keys are
// compared without regard to case.
class PropertyBag {
 public:
  virtual ~PropertyBag() = default;

  // The stored value of `key`, or `defaultValue` when none is stored.
  virtual QVariant read(const QString& key, const QVariant& defaultValue = {}) const = 0;
  // Stores `value` under `key`; a value equal to `defaultValue` removes the key instead.
  virtual void write(const QString& key, const QVariant& value, const QVariant& defaultValue = {}) = 0;
  virtual bool contains(const QString& key) const = 0;

  // Whether a value equals its default in the bag's sense: numbers compare by
  // value whatever their type, everything else by QVariant equality.
  static bool equalsDefault(const QVariant& value, const QVariant& defaultValue);
};

}  // namespace zevaro::automation
