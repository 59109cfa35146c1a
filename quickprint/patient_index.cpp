// The patient index database and the result file.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/files/regular_file.h"
#include "platform/ini/profile_file.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"
#include "quickprint/quick_print.h"

namespace zevaro::quickprint {

// Looks patients up in the index database and maintains the text file that carries a run's
// outcome. ReadIndex loads the rows, MatchPatients narrows them and PatientDatabaseFile turns the
// id of the chosen one into a file path. On the result side, isResultText decides whether an
// existing file may be touched; ClearResult has to run before the status writers, since they add
// to what is there. The functions share no state beyond the files themselves and report failure
// through return values or the opened flag.
QList<IndexPatient> ReadIndex(const QString& indexDatabase, bool* opened) {
  QList<IndexPatient> patients;
  if (opened) *opened = false;
  auto engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  if (!engine) engine = jet::DBEngine::create(QStringLiteral("DAO.DBEngine.35"));
  if (!engine) return patients;
  // Read-only and without a password: the index holds no diary data.
  const auto database = engine->OpenDatabase(indexDatabase, false, true, QStringLiteral("MS Access;"));
  if (!database) return patients;
  const auto rows = database->OpenRecordset(
      QStringLiteral("SELECT ID, Name, FirstName, dateofbirth FROM [INDEX]"), jet::dbOpenSnapshot);
  if (!rows) {
    database->Close();
    return patients;
  }
  // Set only once the recordset is open, so a caller can tell an empty index from one that could
  // not be read; a failed step below takes it back.
  if (opened) *opened = true;
  while (!rows->isEOF()) {
    IndexPatient patient;
    patient.id = automation::cLng(rows->Fields("ID")).valueOr(0);
    patient.name = rows->Fields("Name").toString();
    patient.firstName = rows->Fields("FirstName").toString();
    const QVariant born = rows->Fields("dateofbirth");
    // A missing or unconvertible birth date becomes 0, which PatientListEntry takes as no date.
    patient.birthDate = born.isNull() ? 0 : automation::cDate(born).valueOr(0);
    patients.append(patient);
    // Leaving on a failed move keeps the loop from repeating the same row; failedStep() below then
    // decides whether the list counts.
    if (!rows->MoveNext()) break;
  }
  if (rows->failedStep() != 0) {
    // An index read up to a damaged page would not find the patients after
    // it: it is an index that cannot be read.
    patients.clear();
    if (opened) *opened = false;
  }
  rows->Close();
  database->Close();
  automation::errorState().clear();
  return patients;
}

// The criteria are combined with AND, and an empty string or a birth date of 0 leaves its
// criterion out. With none given every patient matches, so callers must check for exactly one
// result.
QList<IndexPatient> MatchPatients(const QList<IndexPatient>& patients, const QString& id, const QString& name,
                                  const QString& firstName, OleDate birthDate) {
  QList<IndexPatient> found;
  std::optional<qint32> number;
  if (!id.isEmpty()) {
    bool ok = false;
    number = id.trimmed().toInt(&ok);
    if (!ok) return found;  // a number that is not whole matches nobody
  }
  for (const IndexPatient& patient : patients) {
    if (number && patient.id != *number) continue;
    if (!name.isEmpty() && patient.name.compare(name, Qt::CaseInsensitive) != 0) continue;
    if (!firstName.isEmpty() && patient.firstName.compare(firstName, Qt::CaseInsensitive) != 0) continue;
    // The whole part of an OLE date is the day and the fraction the time, so 20000.0 and 20000.75
    // count as the same birth date.
    if (birthDate != 0 && std::floor(patient.birthDate) != std::floor(birthDate)) continue;
    found.append(patient);
  }
  return found;
}

// The id is padded with zeros to six digits: 42 gives ZV4_000042.pxd. A longer id is not cut.
QString PatientDatabaseFile(const QString& patientDataFolder, qint32 id) {
  return QDir(patientDataFolder).filePath(QStringLiteral("ZV4_%1.pxd").arg(id, 6, 10, QLatin1Char('0')));
}

QString PatientListEntry(const IndexPatient& patient) {
  QString entry;
  if (!patient.firstName.isEmpty()) entry = patient.firstName + QLatin1Char(' ');
  entry += patient.name;
  if (patient.birthDate != 0)
    entry += QStringLiteral(" (") +
             QLocale().toString(automation::oleToDate(patient.birthDate), QLocale::ShortFormat) +
             QLatin1Char(')');
  return entry;
}

namespace {

const QByteArray kByteOrderMark("\xEF\xBB\xBF");

}  // namespace

// Accepts blank lines, comments, section headers and key lines, plus JA or NEIN as the first line
// with content. "Status=OK" passes, while "=OK" fails because its equals sign is at position 0. An
// empty file passes too, and bytes above 0x7f are allowed, so umlauts in a one-byte encoding do no
// harm.
bool isResultText(const QByteArray& bytes) {
  const QByteArray text = bytes.startsWith(kByteOrderMark) ? bytes.mid(kByteOrderMark.size()) : bytes;
  for (const char c : text)
    if ((uchar(c) < 0x20 && c != '\t' && c != '\r' && c != '\n') || uchar(c) == 0x7f) return false;
  bool first = true;
  for (const QByteArray& raw : text.split('\n')) {
    const QByteArray line = raw.trimmed();
    if (line.isEmpty()) continue;
    const bool statusLine = first && (line == "JA" || line == "NEIN");
    first = false;
    if (statusLine || line.startsWith(';') || (line.startsWith('[') && line.endsWith(']'))) continue;
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0 || line.left(equals).trimmed().isEmpty()) return false;
  }
  return true;
}

// Returns the refusal text, or nullopt when nothing speaks against the file. A file that is absent
// or cannot be read also gives nullopt, so nullopt alone does not promise that a write will
// succeed.
std::optional<QString> refusedResultFile(const QString& resultFile) {
  if (!QFileInfo(resultFile).isFile()) return std::nullopt;
  const std::optional<QByteArray> bytes = files::readRegularFile(resultFile);
  if (!bytes || isResultText(*bytes)) return std::nullopt;
  return QStringLiteral("Ergebnisdatei wird nicht geschrieben, sie ist keine Textdatei mit Schlüsseln: ") +
         resultFile;
}

bool WriteStatus(const QString& resultFile, const QString& status) {
  if (resultFile.isEmpty() || refusedResultFile(resultFile)) return false;
  return ini::writeProfileString(QStringLiteral("STATUS"), QStringLiteral("Status"), status, resultFile);
}

namespace {

// The bytes of the result file; nothing for a file that is not there or
// cannot be read.
std::optional<QByteArray> resultBytes(const QString& resultFile) {
  return files::readRegularFile(resultFile);
}

bool writeResultBytes(const QString& resultFile, const QByteArray& bytes) {
  // Asked before opening, because Truncate empties the file as soon as it is opened.
  if (!files::mayReplaceFile(resultFile)) return false;
  QFile file(resultFile);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

}  // namespace

// True means that nothing of the named sections is left, which includes a file that does not
// exist. On false, some sections may already be gone, as they are removed one at a time.
bool ClearResult(const QString& resultFile, const QStringList& sections, bool statusLine) {
  if (!QFileInfo(resultFile).isFile()) return true;
  if (refusedResultFile(resultFile)) return false;
  for (const QString& section : sections) {
    // Every section of the name: a file written by hand may hold it twice.
    for (const QString& present : ini::profileSections(resultFile)) {
      if (present.compare(section, Qt::CaseInsensitive) != 0) continue;
      if (!ini::writeProfileString(section, std::nullopt, std::nullopt, resultFile)) return false;
    }
  }
  // Read only after the sections are deleted; bytes taken earlier would bring them back when
  // written below.
  std::optional<QByteArray> bytes = resultBytes(resultFile);
  if (!bytes) return false;
  const qsizetype start = bytes->startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
  if (statusLine) {
    // For "JA\r\n[X]" without a byte order mark, end is 3: trimming drops the \r for the
    // comparison, and the removal takes 4 bytes, line break included. Without any \n the rest of
    // the file is the line.
    const qsizetype end = bytes->indexOf('\n', start);
    const QByteArray first = bytes->mid(start, end < 0 ? -1 : end - start).trimmed();
    if (first == "JA" || first == "NEIN")
      bytes->remove(start, end < 0 ? bytes->size() - start : end + 1 - start);
  }
  // A file left without content goes; where its folder keeps it, it is
  // left empty.
  if (bytes->mid(start).trimmed().isEmpty())
    return QFile::remove(resultFile) || writeResultBytes(resultFile, QByteArray());
  return writeResultBytes(resultFile, *bytes);
}

// Puts the line in front without replacing an older one. ClearResult must have removed that first:
// a second JA or NEIN has no equals sign, so isResultText would refuse the file from then on.
bool WriteStatusLine(const QString& resultFile, const QString& line) {
  // A file that is there but cannot be read is not replaced by the line alone.
  std::optional<QByteArray> read = resultBytes(resultFile);
  if (!read && QFileInfo::exists(resultFile)) return false;
  if (read && !isResultText(*read)) return false;
  QByteArray bytes = read.value_or(QByteArray());
  // The line goes behind a byte order mark, which has to stay the first bytes of the file.
  const qsizetype start = bytes.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0;
  bytes.insert(start, line.toLatin1() + "\r\n");
  return writeResultBytes(resultFile, bytes);
}

}  // namespace zevaro::quickprint
