#pragma once

#include <QHash>
#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>

namespace zevaro::automation {

// The dispatch identifiers of one control: each id names one member (a
// property or a method) by its published name. A call by id goes through the
// table to the same member a call by name reaches. Each control builds its
// table once, from one list, and hands it out through Control::dispatchTable().
class DispatchTable {
 public:
  using DispatchId = qint32;

  DispatchTable() = default;
  DispatchTable(std::initializer_list<std::pair<DispatchId, const char*>> entries);

  void add(DispatchId id, const QString& memberName);
  // The member an id names; empty when the table lacks it.
  std::optional<QString> memberName(DispatchId id) const;
  // The id of a member, its name compared without regard to case.
  std::optional<DispatchId> id(const QString& memberName) const;
  qsizetype size() const { return names_.size(); }

 private:
  QHash<DispatchId, QString> names_;
  QHash<QString, DispatchId> ids_;  // by lower-case name
};

}  // namespace zevaro::automation
