#include "platform/jet/db_engine.h"

#include <QSet>

#include "platform/jet/database.h"
#include "platform/jet/jet_errors.h"
#include "platform/jet/sqlite_connection.h"

namespace zevaro::jet {
namespace {

QSet<QString>& unavailableClasses() {
  static QSet<QString> classes;
  return classes;
}

bool knownClass(const QString& className) {
  return className.compare(QLatin1String("DAO.DBEngine.36"), Qt::CaseInsensitive) == 0 ||
         className.compare(QLatin1String("DAO.DBEngine.35"), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::shared_ptr<DBEngine> DBEngine::create(const QString& className) {
  if (!knownClass(className) || unavailableClasses().contains(className.toLower())) {
    fail(error::kCannotCreateObject, QStringLiteral("ActiveX component can't create object."));
    return nullptr;
  }
  return std::make_shared<DBEngine>();
}

void DBEngine::setClassAvailable(const QString& className, bool available) {
  if (available) {
    unavailableClasses().remove(className.toLower());
  } else {
    unavailableClasses().insert(className.toLower());
  }
}

QString passwordOfConnect(const QString& connect) {
  const qsizetype at = connect.indexOf(QLatin1String("pwd="), 0, Qt::CaseInsensitive);
  return at < 0 ? QString() : connect.mid(at + 4);
}

std::shared_ptr<Database> DBEngine::OpenDatabase(const QString& path, bool /*exclusive*/, bool readOnly,
                                                 const QString& connect) {
  // A file that does not open is a file whose data cannot be read: the
  // failure is recorded with the file's reads, so that an operation of many
  // reads sees it however its steps treat the error state.
  if (path.isEmpty()) {
    fail(error::kFileMissing, QStringLiteral("Could not find file ''."));
    noteReadFailure(path);
    return nullptr;
  }
  OpenResult opened = openConnection(path, passwordOfConnect(connect));
  if (!opened.connection) {
    fail(opened.error, opened.errorText);
    noteReadFailure(path);
    return nullptr;
  }
  const bool onlyRead = readOnly || !opened.connection->writable();
  return std::make_shared<Database>(std::move(opened.connection), path, onlyRead);
}

}  // namespace zevaro::jet
