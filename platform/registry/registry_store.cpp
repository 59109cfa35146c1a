#include "platform/registry/registry_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

#include "platform/files/regular_file.h"

namespace zevaro::registry {

namespace {

constexpr auto kFormat = "zevaro4 registry hive";
constexpr int kVersion = 1;
constexpr int kMaxKeyNameLength = 255;
// How long a write waits for another program's write of the same hives.
int hiveLockWaitMs = 5000;

struct Key {
  QString path;  // as created, steps separated by backslashes
  QString className;
  QList<QPair<QString, RegistryValue>> values;
};

struct HiveData {
  QList<Key> keys;
  QHash<QString, qsizetype> index;  // folded path -> position in keys
  bool damaged = false;
  // The file names one key twice (in two spellings): the keys are merged,
  // and the file is kept aside before the first write.
  bool merged = false;
};

// The steps of a key path, or nothing when the path names no key.
std::optional<QStringList> keySteps(const QString& keyPath) {
  if (keyPath.startsWith(u'\\')) return std::nullopt;
  QString path = keyPath;
  if (path.endsWith(u'\\')) path.chop(1);
  if (path.isEmpty()) return QStringList{};
  const QStringList steps = path.split(u'\\');
  for (const QString& step : steps)
    if (step.isEmpty() || step.size() > kMaxKeyNameLength) return std::nullopt;
  return steps;
}

QString folded(const QString& text) {
  return text.toCaseFolded();
}

QString hiveFileName(Hive hive) {
  return hive == Hive::CurrentUser ? QStringLiteral("current_user.reg") : QStringLiteral("local_machine.reg");
}

QString defaultFolder(Hive hive) {
  if (hive == Hive::CurrentUser) {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/zevaro4/registry");
  }
  QString base = qEnvironmentVariable("XDG_CONFIG_DIRS").section(u':', 0, 0);
  if (base.isEmpty() || QDir::isRelativePath(base)) base = QStringLiteral("/etc/xdg");
  return base + QStringLiteral("/zevaro4/registry");
}

// --- reading and writing the hive file ---

std::optional<RegistryValue> valueFromJson(const QJsonObject& object) {
  if (!object.value(u"name").isString() || !object.value(u"type").isDouble()) return std::nullopt;
  RegistryValue value;
  value.type = static_cast<ValueType>(object.value(u"type").toInteger());
  const QJsonValue data = object.value(u"data");
  switch (value.type) {
    case ValueType::String:
    case ValueType::ExpandString:
      if (!data.isString()) return std::nullopt;
      value.data = data.toString();
      break;
    case ValueType::Number: {
      const qint64 number = data.toInteger(-1);
      if (!data.isDouble() || number < 0 || number > 0xffffffffLL) return std::nullopt;
      value.data = static_cast<quint32>(number);
      break;
    }
    case ValueType::MultiString: {
      if (!data.isArray()) return std::nullopt;
      QStringList texts;
      for (const QJsonValue& text : data.toArray()) {
        if (!text.isString()) return std::nullopt;
        texts << text.toString();
      }
      value.data = texts;
      break;
    }
    default:
      if (!data.isString()) return std::nullopt;
      value.data = QByteArray::fromHex(data.toString().toLatin1());
      break;
  }
  return value;
}

QJsonObject valueToJson(const QString& name, const RegistryValue& value) {
  QJsonObject object{{"name", name}, {"type", static_cast<qint64>(value.type)}};
  switch (value.type) {
    case ValueType::String:
    case ValueType::ExpandString:
      object.insert("data", value.data.toString());
      break;
    case ValueType::Number:
      object.insert("data", static_cast<qint64>(value.data.toUInt()));
      break;
    case ValueType::MultiString:
      object.insert("data", QJsonArray::fromStringList(value.data.toStringList()));
      break;
    default:
      object.insert("data", QString::fromLatin1(value.data.toByteArray().toHex()));
      break;
  }
  return object;
}

void addKey(HiveData& hive, Key key) {
  const QString id = folded(key.path);
  hive.index.insert(id, hive.keys.size());
  hive.keys.append(std::move(key));
}

// A key of the file: a second spelling of a key already read is merged into
// it, its values after the first key's (a value name both hold is read from
// the first), so that no value is lost when the hive is written again.
void addFileKey(HiveData& hive, Key key) {
  const auto existing = hive.index.constFind(folded(key.path));
  if (existing == hive.index.constEnd()) return addKey(hive, std::move(key));
  Key& first = hive.keys[*existing];
  if (key.path.isEmpty()) {
    // Earlier writes of a value under the root key added a root key of its
    // own each time, holding the value written then: the later one holds the
    // later write. They read as one root key with the last value of each
    // name, and the next write stores that one key; nothing is lost.
    for (auto& [name, value] : key.values) {
      const QString wanted = folded(name);
      auto same = std::find_if(first.values.begin(), first.values.end(),
                               [&](const auto& entry) { return folded(entry.first) == wanted; });
      if (same != first.values.end())
        same->second = std::move(value);
      else
        first.values.append({std::move(name), std::move(value)});
    }
    return;
  }
  hive.merged = true;
  if (first.className.isEmpty()) first.className = key.className;
  first.values.append(key.values);
}

bool parseHive(const QByteArray& content, HiveData& hive) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(content, &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  const QJsonObject root = document.object();
  if (root.value(u"format").toString() != QLatin1String(kFormat) ||
      root.value(u"version").toInt() != kVersion || !root.value(u"keys").isArray())
    return false;
  for (const QJsonValue& entry : root.value(u"keys").toArray()) {
    const QJsonObject object = entry.toObject();
    const auto steps = keySteps(object.value(u"path").toString());
    if (!entry.isObject() || !object.value(u"path").isString() || !steps) return false;
    Key key{steps->join(u'\\'), object.value(u"class").toString(), {}};
    for (const QJsonValue& item : object.value(u"values").toArray()) {
      const auto value = valueFromJson(item.toObject());
      if (!value) return false;
      key.values.append({item.toObject().value(u"name").toString(), *value});
    }
    addFileKey(hive, std::move(key));
  }
  return true;
}

QByteArray serializeHive(const HiveData& hive) {
  QJsonArray keys;
  for (const Key& key : hive.keys) {
    QJsonArray values;
    for (const auto& [name, value] : key.values) values.append(valueToJson(name, value));
    keys.append(QJsonObject{{"path", key.path}, {"class", key.className}, {"values", values}});
  }
  const QJsonObject root{{"format", kFormat}, {"version", kVersion}, {"keys", keys}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Hives read before, kept while their file holds the same bytes (a time
// stamp and a size can stay the same when another writer replaces the file
// within the same moment).
struct CachedHive {
  QByteArray content;
  HiveData data;
};

QHash<QString, CachedHive>& hiveCache() {
  static QHash<QString, CachedHive> cache;
  return cache;
}

HiveData loadHive(const QString& file) {
  auto& cache = hiveCache();
  QFile in(file);
  if (!in.exists()) {
    cache.remove(file);
    return {};
  }
  HiveData hive;
  if (!files::openRegularFile(in, file)) {
    cache.remove(file);
    hive.damaged = true;
    return hive;
  }
  const QByteArray content = in.readAll();
  auto cached = cache.constFind(file);
  if (cached != cache.constEnd() && cached->content == content) return cached->data;
  if (!parseHive(content, hive)) {
    hive = HiveData{};
    hive.damaged = true;
  }
  cache.insert(file, CachedHive{content, hive});
  return hive;
}

// Makes a rename in the folder last through a crash of the machine.
void syncFolder(const QString& folder) {
  const int descriptor = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  ::fsync(descriptor);
  ::close(descriptor);
}

// Holds the lock of the hive's folder while a write reads the hive and
// replaces it: two programs writing at once would otherwise each replace the
// hive with what it read before the other's write, and the other's values
// would be lost. The folder is locked, not the hive, as the hive is replaced
// by another file at every write; the lock goes with the program, also when
// it is killed. Another program's write takes milliseconds: a lock held for
// longer than the wait is held by a program that hangs, and the write is
// refused with a warning (the hive is left as it was).
class HiveWriteLock {
 public:
  explicit HiveWriteLock(const QString& file) {
    const QString folder = QFileInfo(file).absolutePath();
    QDir().mkpath(folder);
    descriptor_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that cannot be opened takes no hive either.
    if (descriptor_ < 0) return;
    const qint64 deadline = QDateTime::currentMSecsSinceEpoch() + hiveLockWaitMs;
    for (int pause = 1;; pause = std::min(pause * 2, 50)) {
      if (::flock(descriptor_, LOCK_EX | LOCK_NB) == 0) {
        held_ = true;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (QDateTime::currentMSecsSinceEpoch() >= deadline) {
        qWarning(
            "zevaro4: the registry file %s was not written: another program has held its folder "
            "locked for more than %g seconds",
            qUtf8Printable(file), hiveLockWaitMs / 1000.0);
        break;
      }
      ::usleep(static_cast<useconds_t>(pause) * 1000);
    }
  }
  ~HiveWriteLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  HiveWriteLock(const HiveWriteLock&) = delete;
  HiveWriteLock& operator=(const HiveWriteLock&) = delete;

  bool held() const { return held_; }

 private:
  int descriptor_ = -1;
  bool held_ = false;
};

bool saveHive(const QString& file, const HiveData& hive) {
  // Neither put aside nor replaced: a device node or a pipe stays as it is.
  if (!files::mayReplaceFile(file)) return false;
  const QString folder = QFileInfo(file).absolutePath();
  if (!QDir().mkpath(folder)) return false;
  if ((hive.damaged || hive.merged) && QFileInfo::exists(file)) {
    // A copy, so that the file stays in place until its replacement is
    // complete: a crash in between leaves the old file, not none.
    const QString aside = file + QStringLiteral(".damaged-") +
                          QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmsszzz"));
    if (!QFile::copy(file, aside)) return false;
    qWarning("zevaro4: the registry file %s %s; it is kept as %s and written anew", qUtf8Printable(file),
             hive.damaged ? "cannot be read as a hive" : "names a key in two spellings",
             qUtf8Printable(aside));
  }
  // The new content goes to a temporary file of the same folder, is synced to
  // the disk and then takes the hive's name in one step: a crash at any
  // point of the write leaves the old hive or the new one.
  QSaveFile out(file);
  if (!out.open(QIODevice::WriteOnly)) return false;
  const QByteArray content = serializeHive(hive);
  out.write(content);
  if (!out.commit()) return false;
  syncFolder(folder);
  HiveData saved = hive;
  saved.damaged = false;
  saved.merged = false;
  hiveCache().insert(file, CachedHive{content, std::move(saved)});
  return true;
}

const Key* findKey(const HiveData& hive, const QStringList& steps) {
  const auto position = hive.index.constFind(folded(steps.join(u'\\')));
  return position == hive.index.constEnd() ? nullptr : &hive.keys[*position];
}

}  // namespace

void RegistryStore::setLockWait(int milliseconds) {
  hiveLockWaitMs = milliseconds;
}

QString RegistryStore::hiveFile(Hive hive) {
  QString folder = qEnvironmentVariable("ZEVARO4_REGISTRY_DIR");
  if (folder.isEmpty()) folder = defaultFolder(hive);
  return QDir(folder).filePath(hiveFileName(hive));
}

namespace {

bool keyIn(const HiveData& data, const QString& keyPath) {
  const auto steps = keySteps(keyPath);
  if (!steps) return false;
  if (steps->isEmpty()) return true;
  return findKey(data, *steps) != nullptr;
}

std::optional<RegistryValue> valueIn(const HiveData& data, const QString& keyPath, const QString& name) {
  const auto steps = keySteps(keyPath);
  if (!steps) return std::nullopt;
  const Key* key = findKey(data, *steps);
  if (!key) return std::nullopt;
  const QString wanted = folded(name);
  for (const auto& [valueName, value] : key->values)
    if (folded(valueName) == wanted) return value;
  return std::nullopt;
}

}  // namespace

bool RegistryStore::keyExists(Hive hive, const QString& keyPath) {
  // The root key exists without reading the hive.
  const auto steps = keySteps(keyPath);
  if (!steps) return false;
  if (steps->isEmpty()) return true;
  return keyIn(loadHive(hiveFile(hive)), keyPath);
}

std::optional<RegistryValue> RegistryStore::queryValue(Hive hive, const QString& keyPath,
                                                       const QString& name) {
  if (!keySteps(keyPath)) return std::nullopt;
  return valueIn(loadHive(hiveFile(hive)), keyPath, name);
}

struct RegistrySnapshot::Hives {
  HiveData currentUser;
  HiveData localMachine;
  const HiveData& of(Hive hive) const { return hive == Hive::CurrentUser ? currentUser : localMachine; }
};

RegistrySnapshot::RegistrySnapshot(std::unique_ptr<Hives> hives) : hives_(std::move(hives)) {}
RegistrySnapshot::~RegistrySnapshot() = default;

std::shared_ptr<const RegistrySnapshot> RegistrySnapshot::take() {
  auto hives = std::make_unique<Hives>();
  hives->currentUser = loadHive(RegistryStore::hiveFile(Hive::CurrentUser));
  hives->localMachine = loadHive(RegistryStore::hiveFile(Hive::LocalMachine));
  return std::shared_ptr<const RegistrySnapshot>(new RegistrySnapshot(std::move(hives)));
}

bool RegistrySnapshot::keyExists(Hive hive, const QString& keyPath) const {
  return keyIn(hives_->of(hive), keyPath);
}

std::optional<RegistryValue> RegistrySnapshot::queryValue(Hive hive, const QString& keyPath,
                                                          const QString& name) const {
  return valueIn(hives_->of(hive), keyPath, name);
}

RegistryStore::CreateResult RegistryStore::createKey(Hive hive, const QString& keyPath,
                                                     const QString& className) {
  const auto steps = keySteps(keyPath);
  if (!steps) return CreateResult::Failed;
  if (steps->isEmpty()) return CreateResult::Existed;
  const QString file = hiveFile(hive);
  const HiveWriteLock lock(file);
  if (!lock.held()) return keyIn(loadHive(file), keyPath) ? CreateResult::Existed : CreateResult::Failed;
  HiveData data = loadHive(file);
  if (findKey(data, *steps)) return CreateResult::Existed;
  for (qsizetype depth = 1; depth <= steps->size(); ++depth) {
    const QStringList upTo = steps->mid(0, depth);
    if (!findKey(data, upTo))
      addKey(data, Key{upTo.join(u'\\'), depth == steps->size() ? className : QString(), {}});
  }
  return saveHive(file, data) ? CreateResult::Created : CreateResult::Failed;
}

bool RegistryStore::setValue(Hive hive, const QString& keyPath, const QString& name,
                             const RegistryValue& value) {
  const auto steps = keySteps(keyPath);
  if (!steps) return false;
  const QString file = hiveFile(hive);
  const HiveWriteLock lock(file);
  if (!lock.held()) return false;
  HiveData data = loadHive(file);
  // The root key always exists; it enters the file with its first value.
  if (steps->isEmpty() && !data.index.contains(QString())) addKey(data, Key{});
  const auto position = data.index.constFind(folded(steps->join(u'\\')));
  if (position == data.index.constEnd()) return false;
  Key& key = data.keys[*position];
  const QString wanted = folded(name);
  auto existing = std::find_if(key.values.begin(), key.values.end(),
                               [&](const auto& entry) { return folded(entry.first) == wanted; });
  if (existing != key.values.end())
    existing->second = value;
  else
    key.values.append({name, value});
  return saveHive(file, data);
}

}  // namespace zevaro::registry
