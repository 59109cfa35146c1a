/*
 * Keeps two hashes in step, one from id to published name and one from lower-cased name to id.
 */
#include "platform/automation/dispatch_table.h"

namespace zevaro::automation {

DispatchTable::DispatchTable(std::initializer_list<std::pair<DispatchId, const char*>> entries) {
  for (const auto& [id, name] : entries) add(id, QString::fromLatin1(name));
}

void DispatchTable::add(DispatchId id, const QString& memberName) {
  names_.insert(id, memberName);
  // If two ids share a name, both still lead to it, but the name yields the id added last.
  ids_.insert(memberName.toLower(), id);
}

std::optional<QString> DispatchTable::memberName(DispatchId id) const {
  const auto found = names_.constFind(id);
  if (found == names_.constEnd()) return std::nullopt;
  return *found;
}

std::optional<DispatchTable::DispatchId> DispatchTable::id(const QString& memberName) const {
  const auto found = ids_.constFind(memberName.toLower());
  if (found == ids_.constEnd()) return std::nullopt;
  return *found;
}

}  // namespace zevaro::automation
