#include "platform/ini/profile_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace zevaro::ini {

namespace {

// One file as lines, with what is needed to write it back in its own form.
struct ProfileText {
  QStringList lines;
  bool latin1 = false;
  QString lineEnd = QStringLiteral("\r\n");
};

struct KeyLine {
  QString key;
  QString value;
};

// The callers join paths with backslashes, as the system's own paths are
// written; on this platform they are folder separators.
QString filePath(const QString& file) {
  QString path = file;
  return path.replace(u'\\', u'/');
}

ProfileText readText(const QString& file) {
  ProfileText text;
  QFile in(filePath(file));
  if (!in.open(QIODevice::ReadOnly)) return text;
  const QByteArray bytes = in.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString content = utf8.decode(bytes);
  if (utf8.hasError()) {
    content = QString::fromLatin1(bytes);
    text.latin1 = true;
  }
  if (content.startsWith(QChar(0xFEFF))) content.remove(0, 1);
  if (!content.contains(QStringLiteral("\r\n")) && content.contains(u'\n'))
    text.lineEnd = QStringLiteral("\n");
  text.lines = content.split(u'\n');
  for (QString& line : text.lines)
    if (line.endsWith(u'\r')) line.chop(1);
  // The split leaves an empty piece after the last line end.
  if (!text.lines.isEmpty() && text.lines.back().isEmpty()) text.lines.removeLast();
  return text;
}

bool writeText(const QString& file, const ProfileText& text) {
  QSaveFile out(filePath(file));
  if (!out.open(QIODevice::WriteOnly)) return false;
  QString content;
  for (const QString& line : text.lines) content += line + text.lineEnd;
  out.write(text.latin1 ? content.toLatin1() : content.toUtf8());
  return out.commit();
}

// The section a line opens, if it opens one.
std::optional<QString> sectionName(const QString& line) {
  const QString trimmed = line.trimmed();
  if (!trimmed.startsWith(u'[')) return std::nullopt;
  const qsizetype close = trimmed.indexOf(u']');
  return (close < 0 ? trimmed.mid(1) : trimmed.mid(1, close - 1)).trimmed();
}

std::optional<KeyLine> keyLine(const QString& line) {
  const QString trimmed = line.trimmed();
  if (trimmed.startsWith(u';')) return std::nullopt;
  const qsizetype equals = trimmed.indexOf(u'=');
  if (equals <= 0) return std::nullopt;
  QString value = trimmed.mid(equals + 1).trimmed();
  if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
    value = value.mid(1, value.size() - 2);
  return KeyLine{trimmed.left(equals).trimmed(), value};
}

bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Line range [first, end) of the body of the first matching section.
struct SectionRange {
  qsizetype header = -1;
  qsizetype first = -1;
  qsizetype end = -1;
};

std::optional<SectionRange> findSection(const QStringList& lines, const QString& section) {
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const auto name = sectionName(lines[i]);
    if (!name || !sameName(*name, section)) continue;
    qsizetype end = i + 1;
    while (end < lines.size() && !sectionName(lines[end])) ++end;
    return SectionRange{i, i + 1, end};
  }
  return std::nullopt;
}

std::optional<qsizetype> findKey(const QStringList& lines, const SectionRange& range, const QString& key) {
  for (qsizetype i = range.first; i < range.end; ++i) {
    const auto entry = keyLine(lines[i]);
    if (entry && sameName(entry->key, key)) return i;
  }
  return std::nullopt;
}

}  // namespace

QString readProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file, int maxLength) {
  const ProfileText text = readText(file);
  QString value = defaultValue;
  if (const auto range = findSection(text.lines, section)) {
    if (const auto line = findKey(text.lines, *range, key)) value = keyLine(text.lines[*line])->value;
  }
  if (maxLength >= 0 && value.size() > maxLength) value.truncate(maxLength);
  return value;
}

QStringList profileKeys(const QString& section, const QString& file) {
  const ProfileText text = readText(file);
  QStringList keys;
  if (const auto range = findSection(text.lines, section)) {
    for (qsizetype i = range->first; i < range->end; ++i)
      if (const auto entry = keyLine(text.lines[i])) keys << entry->key;
  }
  return keys;
}

QStringList profileSections(const QString& file) {
  QStringList sections;
  for (const QString& line : readText(file).lines)
    if (const auto name = sectionName(line)) sections << *name;
  return sections;
}

bool writeProfileString(const QString& section, const std::optional<QString>& key,
                        const std::optional<QString>& value, const QString& file) {
  ProfileText text = readText(file);
  QStringList& lines = text.lines;
  const auto range = findSection(lines, section);

  if (!key) {  // remove the section
    if (!range) return true;
    lines.remove(range->header, range->end - range->header);
    return writeText(file, text);
  }
  std::optional<qsizetype> existing;
  if (range) existing = findKey(lines, *range, *key);
  if (!value) {  // remove the key
    if (!existing) return true;
    lines.removeAt(*existing);
    return writeText(file, text);
  }

  const QString newLine = *key + u'=' + *value;
  if (existing) {
    // Keep the key's own spelling.
    lines[*existing] = keyLine(lines[*existing])->key + u'=' + *value;
  } else if (range) {
    // After the last non-empty line of the section.
    qsizetype at = range->end;
    while (at > range->first && lines[at - 1].trimmed().isEmpty()) --at;
    lines.insert(at, newLine);
  } else {
    lines << u'[' + section + u']' << newLine;
  }
  return writeText(file, text);
}

}  // namespace zevaro::ini
