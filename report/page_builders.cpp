#include "report/page_builders.h"

#include <QHash>

namespace zevaro::report {

namespace {

QHash<QString, PageBuilder>& builders() {
  static QHash<QString, PageBuilder> table;
  return table;
}

}  // namespace

void registerPageBuilder(const QString& name, PageBuilder builder) {
  builders().insert(name, std::move(builder));
}

PageBuilder pageBuilder(const QString& name) {
  return builders().value(name);
}

}  // namespace zevaro::report
