#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zevaro::ini {

// Ini files with the profile-string rules the library and the quick print
// program rely on:
// - a section starts with a line "[name]"; a key line is "key=value";
//   section and key names are compared without regard to case;
// - blanks around names and values are ignored, and a value enclosed in a
//   pair of double or single quotes is read without them;
// - the first matching section and, in it, the first matching key count;
// - lines starting with ";" are comments;
// - a missing file, section or key gives the caller's default.
// A backslash in a file path is a folder separator, as the callers write paths.
// Files are read as UTF-8, or as Latin-1 when they are not valid UTF-8
// throughout, and written back in the form they were read: byte-order mark,
// line ends and every line that was not changed stay as they were; a new file
// is UTF-8 with carriage return and line feed at the line ends.

// The value of the key, cut to maxLength characters (a negative maxLength
// takes the value whole).
QString readProfileString(const QString& section, const QString& key, const QString& defaultValue,
                          const QString& file, int maxLength = -1);

// The names of the keys of the first matching section, in file order.
QStringList profileKeys(const QString& section, const QString& file);

// The names of all sections, in file order.
QStringList profileSections(const QString& file);

// Writes the value of the key, creating the section (at the end of the file)
// and the key (after the last line of the section) when they are missing, and
// the file when it does not exist. Without a value the key is removed; without
// a key the whole section is removed. True when the file was written; a name
// or value that would not read back as written (blanks around a name, a line
// break, a "=" in the key, a "]" in the section, a character a Latin-1 file
// cannot hold) is refused with false and the file is not touched; so is a
// file that is there but cannot be read.
bool writeProfileString(const QString& section, const std::optional<QString>& key,
                        const std::optional<QString>& value, const QString& file);

}  // namespace zevaro::ini
