/*
 * Finds a language pack by name, parses it into a table of numbered texts and serves these with
 * insertions filled in. create() runs findPack() and then parsePack(), and returns a component or
 * sets the error state. loadres() turns its variants into strings for text(), which does the
 * lookup. The observer is shared by all components, while the Probe depth that silences it is
 * counted per thread.
 */
#include "platform/language/language_dll.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/files/regular_file.h"
#include "platform/installation/share_folders.h"

namespace zevaro::language {

namespace {

// A pack name is a plain file name: it never carries a folder, so that a
// LanguageDLL value from the host cannot reach a file outside the search path.
bool isPlainPackName(const QString& name) {
  // The first character cannot be a dot and no slash is admitted: "de.v2" passes, ".de" and "a/b"
  // fail, and "a..b" falls to the second check.
  static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
  return plain.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
}

QString unescape(QStringView raw) {
  QString text;
  text.reserve(raw.size());
  for (qsizetype i = 0; i < raw.size(); ++i) {
    const QChar c = raw[i];
    // A backslash at the very end has no partner to read and is kept.
    if (c != u'\\' || i + 1 == raw.size()) {
      text += c;
      continue;
    }
    const QChar next = raw[i + 1];
    if (next == u'n') {
      text += u'\n';
    } else if (next == u't') {
      text += u'\t';
    } else if (next == u'\\') {
      text += u'\\';
    } else {
      // Only the backslash is added here; the character after it is handled by the next round, so
      // "\q" stays "\q".
      text += c;
      continue;
    }
    ++i;
  }
  return text;
}

}  // namespace

LanguageDLL::LanguageDLL(QHash<int, QString> texts, QObject* parent)
    : QObject(parent), texts_(std::move(texts)) {}

QHash<int, QString> LanguageDLL::parsePack(const QByteArray& content) {
  QHash<int, QString> texts;
  // The line views below point into this string, so it has to outlive the loop.
  const QString all = QString::fromUtf8(content);
  for (QStringView line : QStringView(all).split(u'\n')) {
    if (line.endsWith(u'\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u';')) continue;
    const qsizetype equals = line.indexOf(u'=');
    // Covers both a line without "=" (-1) and one with nothing before it (0).
    if (equals <= 0) continue;
    bool ok = false;
    const int number = line.left(equals).trimmed().toInt(&ok);
    if (!ok || texts.contains(number)) continue;
    // Only the first "=" separates, and spaces after it are kept: "7 = a=b" gives number 7 the
    // text " a=b".
    texts.insert(number, unescape(line.mid(equals + 1)));
  }
  return texts;
}

QStringList LanguageDLL::searchPath() {
  QStringList folders;
  for (const QString& folder : qEnvironmentVariable("ZEVARO4_LANG_PATH").split(u':', Qt::SkipEmptyParts))
    folders << folder;
  if (QCoreApplication::instance()) {
    const QString programFolder = QCoreApplication::applicationDirPath();
    folders << programFolder << QDir(programFolder).filePath(QStringLiteral("lang"));
  }
  for (const QString& share : installation::shareFolders())
    folders << QDir(share).filePath(QStringLiteral("lang"));
  return folders;
}

QString LanguageDLL::findPack(const QString& name) {
  if (!isPlainPackName(name)) return {};
  const QString wanted = name + QStringLiteral(".lng");
  for (const QString& folder : searchPath()) {
    const QDir dir(folder);
    if (!dir.exists()) continue;
    // The folder is listed instead of opening the name directly, since the file system may
    // distinguish case.
    const QStringList packs = dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable);
    for (const QString& pack : packs)
      if (pack.compare(wanted, Qt::CaseInsensitive) == 0) return dir.filePath(pack);
  }
  return {};
}

std::shared_ptr<LanguageDLL> LanguageDLL::create(const QString& name) {
  auto& error = automation::errorState();
  const QString path = findPack(name);
  // A file that gives no text (empty, binary, of another format) is no pack:
  // taken, it would print every caption, heading and label empty. A path
  // that names no regular file (a pipe) is no pack either.
  QHash<int, QString> texts;
  if (const auto bytes = path.isEmpty() ? std::nullopt : files::readRegularFile(path))
    texts = parsePack(*bytes);
  if (texts.isEmpty()) {
    error.set(kNotRegistered, QStringLiteral("Class not registered: %1.LanguageDLL").arg(name));
    return nullptr;
  }
  auto component = std::make_shared<LanguageDLL>(std::move(texts));
  component->file_ = path;
  return component;
}

namespace {
LanguageDLL::TextRequestObserver& textRequestObserver() {
  static LanguageDLL::TextRequestObserver observer;
  return observer;
}
// A count, not a flag: the end of an inner Probe must not wake the observer while an outer one is
// held.
thread_local int probeDepth = 0;
}  // namespace

LanguageDLL::Probe::Probe() {
  ++probeDepth;
}
LanguageDLL::Probe::~Probe() {
  --probeDepth;
}

void LanguageDLL::setTextRequestObserver(TextRequestObserver observer) {
  textRequestObserver() = std::move(observer);
}

QString LanguageDLL::text(int number, const QStringList& inserts) const {
  // Runs before the lookup, so numbers the pack lacks are observed too.
  if (const auto& observer = textRequestObserver(); observer && probeDepth == 0) observer(number);
  const QString pattern = texts_.value(number);
  if (!pattern.contains(u'%')) return pattern;
  // One pass over the pattern, so that an insertion that itself holds "%2" is
  // taken as it is.
  QString result;
  result.reserve(pattern.size() + 32);
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    if (c == u'%' && i + 1 < pattern.size()) {
      // Gives -1 for a character that is no digit, so "100% x" and "%4" stay as written.
      const int slot = pattern[i + 1].digitValue();
      if (slot >= 1 && slot <= 3) {
        // A place without an insertion vanishes: "%1 of %2" with only "3" gives "3 of ".
        if (slot <= inserts.size()) result += inserts[slot - 1];
        ++i;
        continue;
      }
    }
    result += c;
  }
  return result;
}

QString LanguageDLL::loadres(int number, const QVariant& insert1, const QVariant& insert2,
                             const QVariant& insert3) const {
  QStringList inserts;
  // An invalid or unconvertible variant still adds an empty string, so later insertions keep their
  // places: a value given only as insert2 fills "%2".
  for (const QVariant* insert : {&insert1, &insert2, &insert3})
    inserts << (insert->isValid() ? automation::cStr(*insert).valueOr({}) : QString());
  return text(number, inserts);
}

}  // namespace zevaro::language
