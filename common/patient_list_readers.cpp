/*
 * Holds one program-wide set of reader functions and passes each request on to the one that serves
 * it.
 */
#include "common/patient_list_readers.h"

#include <utility>

namespace zevaro::common {

namespace {

PatientListReaders& readers() {
  static PatientListReaders installed;
  return installed;
}

}  // namespace

void installPatientListReaders(PatientListReaders newReaders) {
  // Both readers are replaced together, so an empty one removes its predecessor.
  readers() = std::move(newReaders);
}

void refreshCustomEventNames(const QString& databaseName) {
  if (readers().getCustomEvents) readers().getCustomEvents(databaseName);
}

void fillCommentList(const QString& databaseName, QComboBox* list) {
  if (readers().fillComments) readers().fillComments(databaseName, list);
}

}  // namespace zevaro::common
