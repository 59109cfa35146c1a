/*
 * Maps ProgIDs to creator functions in one process-wide table. Registration fills it, and lookups
 * trim and lower-case the given id before searching.
 */
#include "platform/automation/control_factory.h"

#include <QWidget>

#include "platform/automation/automation_error.h"

namespace zevaro::automation {

const QString& ControlFactory::progIdPrefix() {
  static const QString prefix = QStringLiteral("ZEVARO4OCX.");
  return prefix;
}

QString ControlFactory::progId(const QString& controlName) {
  return progIdPrefix() + controlName;
}

ControlFactory& ControlFactory::instance() {
  // Built on first use, so a control registering during static initialisation in another source
  // file finds the table ready.
  static ControlFactory factory;
  return factory;
}

void ControlFactory::registerControl(const QString& controlName, Creator creator) {
  const QString id = progId(controlName);
  // The key is lower-cased for lookup, while the registration keeps the published spelling for
  // progIds().
  controls_.insert(id.toLower(), Registration{id, std::move(creator)});
}

bool ControlFactory::isRegistered(const QString& progId) const {
  return controls_.contains(progId.trimmed().toLower());
}

QStringList ControlFactory::progIds() const {
  QStringList ids;
  for (const Registration& registration : controls_) ids.append(registration.progId);
  ids.sort();
  return ids;
}

QWidget* ControlFactory::create(const QString& progId, QWidget* parent) const {
  const auto found = controls_.constFind(progId.trimmed().toLower());
  // An empty creator counts as unregistered, since calling an empty std::function would throw.
  if (found == controls_.constEnd() || !found->creator) {
    AutomationError(AutomationError::kCannotCreateObject).toErrorState();
    return nullptr;
  }
  return found->creator(parent);
}

}  // namespace zevaro::automation
