#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zevaro::database {

// The files of the patient data, created empty with every table the library
// reads or writes. Column types are declared as the engine of platform/jet
// understands them: SMALLINT (16-bit), INTEGER (32-bit), FLOAT (single),
// DOUBLE, REALDATE (an OLE date or time), YESNO (-1 / 0), VARCHAR(255) and
// LONGTEXT (memo); every ID is INTEGER PRIMARY KEY AUTOINCREMENT, texts
// compare without regard to case.
//
// Each creator fails (false, error state set) when the file exists already.

// A patient's database, encrypted with the password. A salt of 16 bytes may be
// given for tools and tests that copy one file many times; by default it is
// random.
bool createPatientDatabase(const QString& path, const QString& password,
                           const QByteArray& salt = QByteArray());

// The common database with the laboratory definitions LABORDEFINITIONEN.
bool createCommonDatabase(const QString& path, const QString& password);

// The patient index database "index.mdb": table "INDEX", no password.
bool createPatientIndexDatabase(const QString& path);

// The statements that make each schema (for tests and tools).
QStringList patientSchema();
QStringList commonSchema();
QStringList patientIndexSchema();

}  // namespace zevaro::database
