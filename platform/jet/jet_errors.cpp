/*
 * Sets the shared error state and keeps process-wide counts of failed reads, in total and per
 * file. A failure is first set with fail, then noteReadFailure copies number and text from that
 * state into both records.
 */
#include "platform/jet/jet_errors.h"

#include <QFileInfo>
#include <QHash>

#include "platform/automation/error_state.h"

namespace zevaro::jet {

bool fail(long number, const QString& description) {
  automation::errorState().set(number, description);
  return false;
}

namespace {

ReadFailure& allFailures() {
  static ReadFailure record;
  return record;
}

// By file: a report reads a common database besides the patient's file.
QHash<QString, ReadFailure>& failuresByFile() {
  static QHash<QString, ReadFailure> records;
  return records;
}

// Relative and absolute spellings of one path share a record; symbolic links are not resolved.
QString fileKey(const QString& file) {
  return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
}

void note(ReadFailure& record, const QString& tables) {
  ++record.count;
  record.number = automation::errorState().number();
  record.description = automation::errorState().description();
  record.tables = tables;
}

// A count rather than a flag, so nested guards keep recording off until the last one ends.
int unrecorded = 0;  // UnrecordedReads standing

}  // namespace

UnrecordedReads::UnrecordedReads() {
  ++unrecorded;
}

UnrecordedReads::~UnrecordedReads() {
  --unrecorded;
}

// The reference shows later failures too, so copy the count to compare before and after.
const ReadFailure& readFailures() {
  return allFailures();
}

ReadFailure readFailuresOf(const QString& file) {
  // A file without failures gives a default record with count 0, and none is inserted.
  return failuresByFile().value(fileKey(file));
}

void noteReadFailure(const QString& file, const QString& tables) {
  if (unrecorded > 0) return;
  note(allFailures(), tables);
  note(failuresByFile()[fileKey(file)], tables);
}

}  // namespace zevaro::jet
