#pragma once

#include <QString>
#include <memory>

namespace zevaro::jet {

class Database;

// The database engine object. Created by automation class name: both
// "DAO.DBEngine.36" and "DAO.DBEngine.35" give it. It opens databases; the
// databases it opened stay usable after the engine is closed, as before.
class DBEngine {
 public:
  // The engine for a class name, or nullptr with error 429 in the error state
  // when the class is not available.
  static std::shared_ptr<DBEngine> create(const QString& className);

  // Makes a class name available or not, as on a machine that has or lacks
  // that engine version (both are available unless a test says otherwise).
  static void setClassAvailable(const QString& className, bool available);

  // Opens an existing database file. connect is "MS Access;pwd=" followed
  // directly by the password (everything after "pwd=" is the password, ";"
  // and quotes included), or "MS Access;" / "" for a file without password.
  // exclusive is accepted and not enforced. On failure: nullptr and the error
  // state holds 3024 (missing file), 3031 (wrong password), 3343 (not a
  // database: foreign, empty or damaged), 3051 (cannot be read), 3260 (locked).
  std::shared_ptr<Database> OpenDatabase(const QString& path, bool exclusive = false, bool readOnly = false,
                                         const QString& connect = QString());

  void Close() { open_ = false; }
  bool isOpen() const { return open_; }

 private:
  bool open_ = true;
};

// The password of a connect text ("MS Access;pwd=secret" gives "secret").
QString passwordOfConnect(const QString& connect);

}  // namespace zevaro::jet
