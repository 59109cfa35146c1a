#include "database/event_names.h"

#include <QComboBox>
#include <QHash>

#include "common/library_state.h"
#include "common/text_routines.h"
#include "database/patient_reads.h"

namespace zevaro::common {

namespace {

// The key of a file in the kept names: its path as the database layer opens it.
QString fileKey(const QString& databaseName) {
  QString path = databaseName;
  RemoveSlashes(path);
  return path;
}

// The files whose own event names could not be read, with the password the
// read failed with: without names kept of them, they are asked again only
// with another password.
QHash<QString, QString>& failedNameReads() {
  static QHash<QString, QString> failed;
  return failed;
}

}  // namespace

bool readCustomEventNames(const QString& databaseName) {
  LibraryState& state = library();
  const QString key = fileKey(databaseName);
  QStringList names;
  // A read that failed (a wrong password of the moment, a file away) tells
  // nothing of the file's names: the names kept stay.
  if (!database::db_GetCustomEvents(databaseName, names)) {
    failedNameReads().insert(key, state.sDBPassword);
    return false;
  }
  state.customEventNames.insert(key, names);
  failedNameReads().remove(key);
  return true;
}

const QStringList& customEventNames(const QString& databaseName) {
  static const QStringList none;
  const QString key = fileKey(databaseName);
  if (key.isEmpty()) return none;
  LibraryState& state = library();
  if (const auto kept = state.customEventNames.constFind(key); kept != state.customEventNames.cend())
    return *kept;
  // A file whose read failed is read again once the password is another.
  const auto failed = failedNameReads().constFind(key);
  if (failed != failedNameReads().cend() && *failed == state.sDBPassword) return none;
  if (!readCustomEventNames(databaseName)) return none;
  return *state.customEventNames.constFind(key);
}

QString GetEvent(const QVariant& code, const QString& databaseName) {
  // The file's names are read only for one of its own events.
  return eventDisplayText(code, [&]() -> const QStringList& { return customEventNames(databaseName); });
}

QString eventText(const std::optional<std::int16_t>& code, const QString& databaseName) {
  return code ? GetEvent(QVariant(*code), databaseName) : QString();
}

void FillEventCombo(const QString& databaseName, QComboBox* list, const QString& userEventList, qint16 kind) {
  if (list == nullptr) return;
  list->clear();
  readCustomEventNames(databaseName);
  addEventItems(list, userEventList, kind, customEventNames(databaseName));
}

}  // namespace zevaro::common
