#include "stand_ins.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "common/library_state.h"
#include "dialogs/edit_dispatcher.h"

namespace standin {

QString describe(const QVariant& value) {
  if (value.metaType() == QMetaType::fromType<QDateTime>())
    return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"));
  if (value.metaType() == QMetaType::fromType<bool>()) return value.toBool() ? "true" : "false";
  // Unwrapped first, so a nested value gets the same text as a plain one.
  if (value.metaType() == QMetaType::fromType<QVariant>()) return describe(value.value<QVariant>());
  // Small whole numbers, not characters.
  if (value.metaType() == QMetaType::fromType<uchar>() ||
      value.metaType() == QMetaType::fromType<signed char>())
    return QString::number(value.toInt());
  return value.toString();
}

EditDialog::EditDialog(Log sharedLog, bool withListsAndLockPanel) : log(std::move(sharedLog)) {
  // Takes the member, as sharedLog is already moved from; the binding thus writes to the dialog's
  // log.
  auto* binding = new DataBinding(log, this);
  binding->setObjectName("Data1");
  auto* value = new QLineEdit(this);
  value->setObjectName("txtValue");
  new QLabel(QStringLiteral("Wert"), this);
  for (int index = 0; index < 2; ++index) {
    auto* button = new QPushButton(index == 0 ? "OK" : "Abbrechen", this);
    button->setObjectName("Command1");
    // Both buttons are named Command1, so Index tells OK (0) from Abbrechen (1).
    button->setProperty("Index", index);
  }
  if (withListsAndLockPanel) {
    auto* events = new QComboBox(this);
    events->setObjectName("cbEvents");
    events->setEditable(true);  // its inner line edit follows the drop-down
    auto* comments = new QComboBox(this);
    comments->setObjectName("cbComments");
    auto* locked = new QFrame(this);
    locked->setObjectName("contLocked");
    // Without an explicit hide, a child appears together with its dialog.
    locked->setVisible(false);
  }
}

void EditDialog::Edit() {
  ++editCalls;
  log->append("Edit");
  if (auto* events = findChild<QComboBox*>("cbEvents")) {
    // Noted before the lock and the closing, so the copy shows what the caller had filled in.
    eventsAtEdit.clear();
    for (int i = 0; i < events->count(); ++i) eventsAtEdit.append(events->itemData(i).toString());
  }
  if (auto* comments = findChild<QComboBox*>("cbComments")) commentsAtEdit = comments->count();
  zevaro::common::LockFormControls(this, bIsLocked());

  switch (closing) {
    case Closing::Ok:
      accept();
      return;
    case Closing::CancelButton:
      zevaro::common::library().bEditCancelled = true;
      reject();
      return;
    case Closing::Escape:
      // Queued before exec, which blocks: the nested event loop delivers the key press.
      QTimer::singleShot(0, this, [this] {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &escape);
      });
      exec();
      return;
    case Closing::CloseButton:
      QTimer::singleShot(0, this, [this] { close(); });
      exec();
      return;
  }
}

void EditDialog::changeEvent(QEvent* event) {
  if (event->type() == QEvent::WindowTitleChange) log->append("windowTitle=" + windowTitle());
  QDialog::changeEvent(event);
}

}  // namespace standin
