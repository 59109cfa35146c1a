#include "platform/ini/profile_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include "platform/files/regular_file.h"

namespace zevaro::ini {

namespace {

// One file as lines, each with its own line end, and what is needed to write
// it back byte for byte: lines that are not changed keep every byte.
struct ProfileText {
  QStringList lines;
  QStringList ends;  // the line end of each line: "\r\n", "\n", or "" for a last line without one
  bool latin1 = false;
  bool byteOrderMark = false;
  QString lineEnd = QStringLiteral("\r\n");  // for new lines

  void insert(qsizetype at, const QString& line) {
    // A last line without line end gets one before a line follows it.
    if (at == lines.size() && at > 0 && ends.back().isEmpty()) ends.back() = lineEnd;
    lines.insert(at, line);
    ends.insert(at, lineEnd);
  }
  void remove(qsizetype at, qsizetype count = 1) {
    lines.remove(at, count);
    ends.remove(at, count);
  }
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

// The file's text; a file that is not there (also one a link names, the
// link being there) reads as empty, one that is there but cannot be read as
// nothing.
std::optional<ProfileText> readFile(const QString& file) {
  ProfileText text;
  const QString path = filePath(file);
  QFile in;
  if (!QFileInfo::exists(path)) return text;
  if (!files::openRegularFile(in, path)) return std::nullopt;
  const QByteArray bytes = in.readAll();
  if (in.error() != QFileDevice::NoError) return std::nullopt;
  // A file that is not UTF-8 throughout (also one that ends inside a
  // character) is read as Latin-1, which gives every byte back on writing.
  QStringDecoder utf8(QStringDecoder::Utf8,
                      QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
  QString content = utf8.decode(bytes);
  if (utf8.hasError()) {
    content = QString::fromLatin1(bytes);
    text.latin1 = true;
  }
  if (!text.latin1 && content.startsWith(QChar(0xFEFF))) {
    content.remove(0, 1);
    text.byteOrderMark = true;
  }
  if (!content.contains(QStringLiteral("\r\n")) && content.contains(u'\n'))
    text.lineEnd = QStringLiteral("\n");
  qsizetype start = 0;
  while (start < content.size()) {
    qsizetype end = content.indexOf(u'\n', start);
    if (end < 0) {
      text.lines << content.mid(start);
      text.ends << QString();
      break;
    }
    const bool crlf = end > start && content[end - 1] == u'\r';
    text.lines << content.mid(start, end - start - (crlf ? 1 : 0));
    text.ends << (crlf ? QStringLiteral("\r\n") : QStringLiteral("\n"));
    start = end + 1;
  }
  return text;
}

// For the readers a file that cannot be read holds nothing.
ProfileText readText(const QString& file) {
  return readFile(file).value_or(ProfileText{});
}

bool writeText(const QString& file, const ProfileText& text) {
  if (!files::mayReplaceFile(filePath(file))) return false;
  QSaveFile out(filePath(file));
  // A file the caller may write in a folder that takes no new file (the
  // temporary file the replacement is written to) is written in place.
  out.setDirectWriteFallback(true);
  if (!out.open(QIODevice::WriteOnly)) return false;
  QString content;
  if (text.byteOrderMark) content += QChar(0xFEFF);
  for (qsizetype i = 0; i < text.lines.size(); ++i) content += text.lines[i] + text.ends[i];
  out.write(text.latin1 ? content.toLatin1() : content.toUtf8());
  return out.commit();
}

// A text the file can hold on one line: no line break, and in a Latin-1
// file no character beyond Latin-1 (which would be written as "?").
bool fitsOnALine(const ProfileText& text, const QString& part) {
  for (const QChar c : part) {
    if (c == u'\n' || c == u'\r') return false;
    if (text.latin1 && c.unicode() > 0xff) return false;
  }
  return true;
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
  // The reader takes the names in the file without the blanks around them:
  // a name given with blanks would never be found again (and each write
  // would add another section or key).
  if (section != section.trimmed() || (key && *key != key->trimmed())) return false;
  // A file that is there but cannot be read is not rewritten: what it holds
  // besides the change would be lost.
  std::optional<ProfileText> read = readFile(file);
  if (!read) return false;
  ProfileText& text = *read;
  QStringList& lines = text.lines;
  const auto range = findSection(lines, section);

  if (!key) {  // remove the section
    if (!range) return true;
    text.remove(range->header, range->end - range->header);
    return writeText(file, text);
  }
  std::optional<qsizetype> existing;
  if (range) existing = findKey(lines, *range, *key);
  if (!value) {  // remove the key
    if (!existing) return true;
    text.remove(*existing);
    return writeText(file, text);
  }

  // Names and values that would read back as something else (another key, a
  // new section, a changed text) are refused and the file is left as it was.
  const QString trimmedKey = key->trimmed();
  if (!fitsOnALine(text, section) || !fitsOnALine(text, *key) || !fitsOnALine(text, *value) ||
      section.contains(u']') || trimmedKey.isEmpty() || key->contains(u'=') || trimmedKey.startsWith(u'[') ||
      trimmedKey.startsWith(u';'))
    return false;
  const QString newLine = *key + u'=' + *value;
  if (existing) {
    // Keep the key's own spelling.
    lines[*existing] = keyLine(lines[*existing])->key + u'=' + *value;
  } else if (range) {
    // After the last non-empty line of the section.
    qsizetype at = range->end;
    while (at > range->first && lines[at - 1].trimmed().isEmpty()) --at;
    text.insert(at, newLine);
  } else {
    text.insert(lines.size(), u'[' + section + u']');
    text.insert(lines.size(), newLine);
  }
  return writeText(file, text);
}

}  // namespace zevaro::ini
