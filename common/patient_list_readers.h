#pragma once

#include <QString>
#include <functional>

class QComboBox;

namespace zevaro::common {

// The two readers of the patient database that the event lists and the edit
// dispatcher need: the patient's own event names (into the library-wide list)
// and the stock comments (into a drop-down). They belong to the database
// layer, which installs them; until it does, the event lists use the names the
// library already holds and the comment lists stay empty.
struct PatientListReaders {
  // Refills the library-wide names of the patient's own events from the database.
  std::function<void(const QString& databaseName)> getCustomEvents;
  // Clears the list and appends the stock comments of the database.
  std::function<void(const QString& databaseName, QComboBox* list)> fillComments;
};

// Installs the readers (an empty function leaves that reader out).
void installPatientListReaders(PatientListReaders readers);

// Refills the patient's own event names, where a reader is installed.
void refreshCustomEventNames(const QString& databaseName);

// Fills a comment drop-down from the database, where a reader is installed.
void fillCommentList(const QString& databaseName, QComboBox* list);

}  // namespace zevaro::common
