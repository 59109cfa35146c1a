/*
 * Runs the read queries for patient data, laboratory definitions, insulins, default antidiabetics,
 * comments and event names, and copies the cells into the caller's variables. db_GetLabDefinition
 * works on the caller's database slot and draws on the shared patient settings, which must be
 * filled beforehand for the target weight to count; the other functions open a ReaderSession of
 * their own. A failed read shows differently in each: as an error number, an index of -1, false,
 * an empty list, or values left as they were.
 */
#include "database/patient_reads.h"

#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/trace_log.h"
#include "database/patient_settings.h"
#include "database/reader_fields.h"
#include "database/reader_session.h"
#include "database/sql_diary.h"
#include "platform/automation/error_state.h"

namespace zevaro::database {

namespace {

// Error number of reading a row that does not exist.
constexpr long kNoCurrentRecord = 3021;

QString trimmedText(const QVariant& cell) {
  QString text;
  readInto(text, cell);
  return common::trim(text);
}

}  // namespace

int16_t db_GetPatient(const QString& DatabaseName, PatientRecord& patient) {
  common::enterProcedure("sql!db_GetPatient");
  // Filled apart from the caller's record and copied over it at the end even after a failure, so
  // no value of an earlier patient survives.
  PatientRecord fresh;
  long lastError = 0;
  {
    ReaderSession session(DatabaseName, true);
    if (!session.isOpen()) lastError = session.openResult();
    ReaderQuery row = session.open("SELECT * FROM patdat");
    if (!row.isOpen()) {
      lastError = row.error();
    } else if (!row.moveFirst() || row.atEnd()) {
      // No row, or a first row that could not be read (a damaged page).
      lastError = session.damage() != 0 ? session.damage() : kNoCurrentRecord;
    } else {
      readInto(fresh.firstname, row.field("firstname"));
      readInto(fresh.name, row.field("name"));
      readInto(fresh.street, row.field("street"));
      readInto(fresh.zip, row.field("zip"));
      readInto(fresh.city, row.field("city"));
      readInto(fresh.phone, row.field("phone"));
      readInto(fresh.fax, row.field("fax"));
      readInto(fresh.birthday, row.field("birthday"));
      readInto(fresh.height, row.field("height"));
      readInto(fresh.gender, row.field("gender"));
      readInto(fresh.email, row.field("email"));
      readInto(fresh.typ, row.field("typ"));
      readInto(fresh.number, row.field("number"));
      readInto(fresh.insurance, row.field("insurance"));
      readInto(fresh.insurancenumber, row.field("insurancenumber"));
      readInto(fresh.DiabetesSince, row.field("DiabetesSince"));
      readInto(fresh.OADSince, row.field("OADSince"));
      readInto(fresh.InsulinSince, row.field("InsulinSince"));
      readInto(fresh.CPeptid, row.field("CPeptid"));
    }
  }
  // Must come before the assignment below, which would otherwise replace the caller's id with 0.
  fresh.lPatientID = patient.lPatientID;
  patient = fresh;
  // An error number outside the int16_t range becomes -1 instead of being cut to an unrelated
  // value: 3021 is returned as it is, 40000 as -1.
  return static_cast<int16_t>(lastError > 32767 || lastError < -32768 ? -1 : lastError);
}

namespace {

// A text as an SQL text literal: between apostrophes, each apostrophe doubled.
QString textLiteral(const QString& text) {
  // A'B becomes 'A''B'; a single apostrophe inside would end the literal early.
  QString quoted = text;
  quoted.replace('\'', "''");
  return '\'' + quoted + '\'';
}

// A type above 0 selects from labdefs by type and ignores the name; a negative type, or type 0
// with a tableSwitch, selects there by name. Type 0 with an empty tableSwitch goes to
// LABORDEFINITIONEN, where a laborNumber of 0 or less sets no condition on the laboratory.
QString labDefinitionSql(const QString& name, int32_t laborNumber, int16_t type, const QString& tableSwitch) {
  if (type != 0 || !tableSwitch.isEmpty()) {
    if (type > 0) return "SELECT * FROM labdefs WHERE type= " + QString::number(type);
    return "SELECT * FROM labdefs WHERE field=" + textLiteral(name);
  }
  QString sql = "SELECT * FROM LABORDEFINITIONEN WHERE field=" + textLiteral(name);
  if (laborNumber > 0) sql += " AND LaborID=" + QString::number(laborNumber);
  return sql;
}

}  // namespace

void db_GetLabDefinition(DatabaseSlot& database, const QString& name, LabDefinition& definition,
                         int32_t laborNumber, int16_t type, const QString& tableSwitch,
                         const QString& DatabaseName) {
  common::enterProcedure("sql!db_GetLabDefinition");
  if (!DatabaseName.isEmpty()) db_init(objDBEngine(), database, DatabaseName, true, false);
  if (!database) return;
  RecordsetSlot recordset;
  db_OpenRecordset(database, recordset, labDefinitionSql(name, laborNumber, type, tableSwitch), 4);
  // Nothing has been written to definition yet, so on an error or without a row the caller keeps
  // the values it passed in.
  if (automation::errorState().failed() || !recordset || !recordset->MoveFirst()) return;

  const auto text = [&](const char* column, QString& field) {
    if (readInto(field, recordset->Fields(column))) field = common::trim(field);
  };
  text("field", definition.field);
  readInto(definition.rangefrom, recordset->Fields("rangefrom"));
  readInto(definition.rangeuntil, recordset->Fields("rangeuntil"));
  // For type 1 the patient's TargetWeight replaces the upper bound just read, so this must follow
  // the rangeuntil read. A shared record that was never filled has BGTargetMax 0, and the test
  // then keeps the stored bound.
  if (type == 1 && udtPatientSettings().BGTargetMax > 0)
    definition.rangeuntil = static_cast<float>(udtPatientSettings().TargetWeight);
  readInto(definition.CriticalThreshold, recordset->Fields("CriticalThreshold"));
  readInto(definition.Display, recordset->Fields("Display"));
  readInto(definition.unit, recordset->Fields("unit"));
  readInto(definition.displayunit, recordset->Fields("displayunit"));
  text("BDTKEY", definition.BDTKEY);
  text("LongDesc", definition.LongDesc);
  text("comments", definition.comments);
  // Zeroed first, so that a read which sets nothing gives 0 and not the caller's earlier type.
  definition.type = 0;
  readInto(definition.type, recordset->Fields("type"));

  if (type > 0) {
    RecordsetSlot count;
    db_OpenRecordset(database, count,
                     "SELECT count(value) as icnt FROM labvalues WHERE type= " + QString::number(type), 4);
    if (!automation::errorState().failed() && count && count->MoveFirst())
      readInto(definition.icnt, count->Fields("icnt"));
    if (count) count->Close();
  }
  recordset->Close();
  if (!DatabaseName.isEmpty()) {
    RecordsetSlot none;
    db_cleanup(objDBEngine(), database, none);
  }
}

int16_t db_GetPreferredInsulin(QString& DatabaseName, std::vector<PreferredInsulin>& list, bool all) {
  common::enterProcedure("sql!db_GetPreferredInsulin");
  common::RemoveSlashes(DatabaseName);
  ReaderSession session(DatabaseName, true);
  QString sql = SQL_GetPreferredInsulin();
  if (!all) sql += " WHERE bSelectable=true ";
  sql += " ORDER BY iSortOrder,manufacturer";
  ReaderQuery rows = session.open(sql);

  // One blank entry is there from the start and stays when no row is found, so the return value,
  // not the list size, tells whether there are insulins: no rows give -1 and size 1, three rows
  // give 2 and size 3.
  list.assign(1, PreferredInsulin{});
  int16_t last = -1;
  if (rows.isOpen() && rows.moveFirst()) {
    // Stops at index 32767, the largest an int16_t holds, before ++last could overflow.
    for (; !rows.atEnd() && last < 32767; rows.moveNext()) {
      ++last;
      if (last > 0) list.emplace_back();
      PreferredInsulin& insulin = list.back();
      readInto(insulin.rapid, rows.field("rapid"));
      readInto(insulin.bolusie, rows.field("bolusie"));
      readInto(insulin.basalie, rows.field("basalie"));
      readInto(insulin.desc, rows.field("desc"));
      readInto(insulin.manufacturer, rows.field("manufacturer"));
    }
  }
  return last;
}

void db_GetDefaultOAD(QString& DatabaseName, QString& name1, QString& name2, QString& name3) {
  common::enterProcedure("sql!db_GetDefaultOAD");
  common::RemoveSlashes(DatabaseName);
  {
    ReaderSession session(DatabaseName, true);
    ReaderQuery row = session.open("SELECT * FROM DEFAULTOAD");
    // With several rows the last one decides.
    if (row.isOpen() && row.moveLast()) {
      QString* names[] = {&name1, &name2, &name3};
      for (int i = 0; i < 3; ++i) {
        const QVariant cell = row.field("DefaultOAD" + QString::number(i + 1));
        // A present cell replaces the caller's name even with blank text, which the loop below
        // then fills from the language.
        if (cellPresent(cell)) *names[i] = trimmedText(cell);
      }
    }
  }
  QString* names[] = {&name1, &name2, &name3};
  for (int i = 0; i < 3; ++i) {
    // Names still empty get texts 4359 to 4361, without their colons; a name the caller passed in
    // stays if the table gave none.
    if (!names[i]->isEmpty()) continue;
    if (const auto text = common::loadres(4359 + i)) {
      QString name = *text;
      common::replace(name, ":", "");
      *names[i] = name;
    }
  }
}

QStringList db_ReadComments(const QString& DatabaseName) {
  common::enterProcedure("sql!db_FillComments");
  QStringList comments;
  ReaderSession session(DatabaseName, true);
  ReaderQuery rows = session.open("SELECT * FROM COMMENTS");
  if (!rows.isOpen() || !rows.moveFirst()) return comments;
  for (; !rows.atEnd(); rows.moveNext()) {
    QString comment;
    if (readInto(comment, rows.field("desc"))) comments.append(comment);
  }
  return comments;
}

bool db_GetCustomEvents(const QString& DatabaseName, QStringList& names, bool readOnly) {
  common::enterProcedure("sql!db_GetCustomEvents");
  // The names are read from a file opened for writing when it can be; a
  // read-only file still gives its names.
  auto session = std::make_unique<ReaderSession>(DatabaseName, readOnly);
  // Tried again only if the first attempt asked for writing; the failed session is released before
  // the second one opens the same file.
  if (!session->isOpen() && !readOnly) {
    session.reset();
    session = std::make_unique<ReaderSession>(DatabaseName, true);
  }
  ReaderQuery rows = session->open("SELECT * FROM customevents ORDER BY evno ASC");
  const long count = rows.countRows().value_or(0);
  QStringList read;
  // Holds count + 1 entries because evno itself is the index: three rows allow 0 to 3, and a row
  // with evno 7 is skipped below. Numbers without a row keep an empty name.
  for (long i = 0; i <= count; ++i) read.append(QString(""));
  if (count > 0 && rows.moveFirst()) {
    for (; !rows.atEnd(); rows.moveNext()) {
      int16_t index = -1;
      if (!readInto(index, rows.field("evno")) || index < 0 || index > count) continue;
      QString name;
      if (readInto(name, rows.field("Event"))) read[index] = name;
    }
  }
  names = read;
  // Asked after the loop, so a failure met while walking the rows also gives false, although names
  // has been replaced by then.
  return session->isOpen() && rows.isOpen() && !rows.failed();
}

}  // namespace zevaro::database
