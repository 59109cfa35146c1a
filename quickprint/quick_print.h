#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/automation/ole_date.h"

namespace zevaro::quickprint {

using automation::OleDate;

// A switch given with a value that does not read: a quoted value without its
// closing quote, a date that is none.
struct UnreadableSwitch {
  QString name;   // "/geb="
  QString value;  // as written
};

// The values of the switches of one start. Values keep their case; file names
// are compared by the file system.
struct QuickPrintRequest {
  QStringList arguments;
  QString name;
  QString firstName;
  OleDate birthDate = 0;
  QString patientId;
  QString databaseFile;
  QString reportFile;
  QString action;
  QString resultFile;
  QString startDate;
  QString pdfFile;
  OleDate fromDate = 0;
  OleDate untilDate = 0;
  bool statusOnly = false;
  QString reportDescription = QStringLiteral("TAMREL");
  QString indexDatabase;
  // Switches of the start-up itself.
  QString log;
  QString languageDll;
  QString noConfig;
  // The switches whose values do not read, in the order of the fields above;
  // each stands as not given.
  QList<UnreadableSwitch> unreadable;
};

// The value of a switch ("/name=" without regard to case) among the program's
// arguments, one argument at a time: the first argument that begins with the
// switch gives the text after it, without the double quotes around it;
// absent or empty: nothing.
std::optional<QString> switchValue(const QStringList& arguments, const QString& name);
// Reads every switch into a request (dates in the system's date format).
QuickPrintRequest readRequest(const QStringList& arguments);
// A date typed in the system's short date format (a two-digit year is one of
// 1930 to 2029), or as dd.mm.yyyy or yyyy-mm-dd; 0 when it does not read.
OleDate readUserDate(const QString& text);
// A day written ddmmyyyy (the start date, the days of a definition text);
// nothing when its fields name no day.
std::optional<QDate> readDdmmyyyy(const QString& text);
// The mode: automatic when the switches name the patient or the database, or
// when a switch that names them does not read.
bool isAutomatic(const QuickPrintRequest& request);
// The outcome of an unattended run with a switch that does not read.
QString unreadableSwitchText(const UnreadableSwitch& given);

// The configuration read from the registry.
struct QuickPrintConfig {
  QString programFolder;  // ends with "/"
  QString databaseName;
  QString importFolder;
  QString dataFolder;
  QString modulesFolder;
  QString lookupDatabase;
  QString patientDataFolder;  // ends with "/"
  QString indexDatabase;
  QString helpFile;
  QString reportFolder;  // ends with "/"
};

// The registry root of the program, and the key of the user's display settings.
QString registryRoot();
QString userSettingsKey();
// The program folder when nothing is configured: the per-user data folder.
QString defaultProgramFolder();
// The per-user state folder: default result file and trace log.
QString stateFolder();
// Reads the configuration; the folders that are missing are created (one level).
QuickPrintConfig ReadConfiguration();
// The report folder of the user's settings, created when missing.
QString ReadReportFolder(const QuickPrintConfig& config);
// Normalises a folder (trimmed, "/" separators, a final "/"), creates it when
// missing; true when it exists afterwards.
bool CheckDirExist(QString& folder, bool create = true);
bool FileExists(const QString& path);

// Report definition files.
struct ReportFileEntry {
  QString path;
  QString description;
};
// Reads a text file as UTF-8, or as Windows-1252 when it is not valid UTF-8.
QString readTextFile(const QString& path, bool* ok = nullptr);
// One value of a report file's section (names without regard to case); the
// default when the file, the section or the key is missing.
QString GetIni(const QString& section, const QString& key, const QString& defaultValue, const QString& file);
// The ".rpt" files of a folder (without regard to case), sorted by name, with
// their descriptions.
QList<ReportFileEntry> ListReportFiles(const QString& folder);
// The file whose description matches (without regard to case; the last match wins).
QString FindReportFile(const QString& folder, const QString& description);
// The report definition text of a file, with the start date text (ddmmyyyy,
// else today) and the from and until dates (0: not given). A file without
// entries gives the empty text; an entry without a period rule takes the
// one before it, rule 0 before the first. A file that is there but cannot
// be read, or an entry whose period cannot be read (its section missing, a
// rule that is no number or outside 0 to 8 with no period before it), gives
// no text; so does an entry with a day outside the years 100 to 9999;
// `failure` then says why, naming the entry.
QString GetReportDef(const QString& file, const QString& startDate, OleDate fromDate, OleDate untilDate,
                     const QDate& today = QDate::currentDate(), QString* failure = nullptr);
// The failures of a report file: it cannot be read; an entry's period cannot be read.
QString reportFileNotReadText(const QString& file);
QString entryNotReadText(const QString& file, const QString& section);
// An entry whose period, from the start date or the from and until dates,
// has a day outside the years 100 to 9999.
QString entryOutOfRangeText(const QString& file, const QString& section);

// The patient index database.
struct IndexPatient {
  qint32 id = 0;
  QString name;
  QString firstName;
  OleDate birthDate = 0;
};
// The patients of the index (read-only, without password); empty when it does not open.
QList<IndexPatient> ReadIndex(const QString& indexDatabase, bool* opened = nullptr);
// Patients matching the given criteria (empty ones are not compared); names
// compare without regard to case, non-ASCII letters included.
QList<IndexPatient> MatchPatients(const QList<IndexPatient>& patients, const QString& id, const QString& name,
                                  const QString& firstName, OleDate birthDate);
// The patient's database file in the patient data folder: "ZV4_" + six digits + ".pxd".
QString PatientDatabaseFile(const QString& patientDataFolder, qint32 id);
// The entry of the patient list.
QString PatientListEntry(const IndexPatient& patient);

// Result file: the status section and the report action's sections. The
// caller's file may hold content of its own: the program replaces only what
// it writes. A file that is there but is no text of keys (a patient file or a
// document named by a slip) is never written: every writer below refuses it.
//
// Whether bytes are such a text: no control character but tabs and line
// ends, and every line a section, a key with its value, a comment, blank, or
// the status-only line at the start.
bool isResultText(const QByteArray& bytes);
// The message of a result file that is there but no such text; nothing for
// one that may be written (missing, or a text of keys).
std::optional<QString> refusedResultFile(const QString& resultFile);
bool WriteStatus(const QString& resultFile, const QString& status);
// Removes the sections from the result file and, with `statusLine`, the
// status-only line ("JA" or "NEIN") at its start; everything else stays. A
// file left without content goes. False when the file could not be written.
bool ClearResult(const QString& resultFile, const QStringList& sections, bool statusLine);
// Writes the status-only line at the start of the result file, before the
// content it holds.
bool WriteStatusLine(const QString& resultFile, const QString& line);

}  // namespace zevaro::quickprint
