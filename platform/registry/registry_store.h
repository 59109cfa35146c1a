#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>
#include <memory>
#include <optional>

namespace zevaro::registry {

// The two hives the library uses, by their predefined key handles.
enum class Hive : std::uint32_t { CurrentUser = 0x80000001u, LocalMachine = 0x80000002u };
inline constexpr Hive HKEY_CURRENT_USER = Hive::CurrentUser;
inline constexpr Hive HKEY_LOCAL_MACHINE = Hive::LocalMachine;

// Value types of the store.
enum class ValueType : std::uint32_t {
  None = 0,
  String = 1,
  ExpandString = 2,
  Binary = 3,
  Number = 4,  // 32-bit number
  MultiString = 7,
};

struct RegistryValue {
  ValueType type = ValueType::None;
  // String and ExpandString: the text; MultiString: a QStringList;
  // Number: a 32-bit unsigned number; Binary and None: a QByteArray.
  QVariant data;
};

// The registry: each hive is one file of our own (JSON), in the folder given
// by the environment variable ZEVARO4_REGISTRY_DIR, by default the user's
// configuration folder ($XDG_CONFIG_HOME/zevaro4/registry) for the current
// user and the system's (/etc/xdg/zevaro4/registry) for the local machine.
//
// Keys are backslash paths below the hive ("SOFTWARE\Norbrix\Tool\modules"),
// compared without regard to case, as are value names. A key path is only a
// name inside the hive file: no part of it ever reaches the file system. A
// path that starts with a backslash, holds an empty step ("a\\b") or a step
// longer than 255 characters names no key; one trailing backslash is ignored;
// the empty path is the hive's root key, which always exists.
//
// A hive file that cannot be read as a hive reads as an empty hive. Before the
// first write into such a file a copy of it is kept aside under the name
// "<file>.damaged-<timestamp>", so that nothing in it is lost, and a warning
// names both files. A file that names one key in two spellings (which differ
// only in case) reads as one key with the values of both, and is kept aside
// the same way before the first write stores the merged key. A file that holds
// the root key more than once (as earlier writes of root values left it) is
// sound: it reads as one root key with the value written last of each name.
//
// Every write replaces the hive file as a whole in one step (a temporary file
// of the same folder, synced, then renamed): a crash at any point leaves the
// old hive or the new one. Programs writing at once write one after another
// (the hives' folder is locked from the read to the rename). A write waits up
// to five seconds for the lock another program holds; then it fails (false,
// or Failed) with a warning that names the hive, which is left as it was.
class RegistryStore {
 public:
  enum class CreateResult { Failed, Created, Existed };

  // The hive's file.
  static QString hiveFile(Hive hive);
  // How long a write waits for another program's lock (five seconds; tests
  // wait less).
  static void setLockWait(int milliseconds);

  // The key can be opened.
  static bool keyExists(Hive hive, const QString& keyPath);
  // A value of an existing key; no value when the key or the value is missing.
  static std::optional<RegistryValue> queryValue(Hive hive, const QString& keyPath, const QString& name);
  // Creates the key and every missing key above it; tells whether it was new.
  static CreateResult createKey(Hive hive, const QString& keyPath, const QString& className = {});
  // Sets a value of an existing key (created or replaced); false when the key
  // is missing or the hive cannot be written.
  static bool setValue(Hive hive, const QString& keyPath, const QString& name, const RegistryValue& value);
};

// Both hives as they stood when the snapshot was taken: its reads answer as
// the store's did then, whatever is written into the store since.
class RegistrySnapshot {
 public:
  static std::shared_ptr<const RegistrySnapshot> take();
  ~RegistrySnapshot();

  bool keyExists(Hive hive, const QString& keyPath) const;
  std::optional<RegistryValue> queryValue(Hive hive, const QString& keyPath, const QString& name) const;

 private:
  struct Hives;
  explicit RegistrySnapshot(std::unique_ptr<Hives> hives);
  std::unique_ptr<Hives> hives_;
};

}  // namespace zevaro::registry
