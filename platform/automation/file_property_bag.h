#pragma once

#include <QString>

#include "platform/automation/memory_property_bag.h"

namespace zevaro::automation {

// A property bag kept in a file of our own (JSON: a format name, a version
// and the list of keys with their type and value), for hosts that save a
// control's properties between runs. Values keep their type across a save
// and a load: yes/no, whole numbers, numbers, texts, byte arrays, dates and
// times, colours, fonts and text lists.
class FilePropertyBag : public MemoryPropertyBag {
 public:
  explicit FilePropertyBag(QString path);

  const QString& path() const { return path_; }
  // Reads the file. A missing or damaged file leaves the bag empty and
  // returns false; the file itself is left as it is.
  bool load();
  // Writes the bag to the file in one step (a partly written file never
  // replaces the old one). False when the file cannot be written or a value's
  // type cannot be saved (the file then stays as it was).
  bool save() const;

 private:
  QString path_;
};

}  // namespace zevaro::automation
