/*
 * Sorts controls into kinds by their Qt class and finds a form's children by object name, giving
 * null for a missing form or child.
 */
#include "common/form_controls.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>

namespace zevaro::common {

bool isCommandButton(const QObject* control) {
  // Tests the two classes rather than QAbstractButton, a base that check boxes and radio buttons
  // share.
  return qobject_cast<const QPushButton*>(control) != nullptr ||
         qobject_cast<const QToolButton*>(control) != nullptr;
}

bool isTextBox(const QObject* control) {
  // Spin boxes need their own test because QAbstractSpinBox does not derive from QLineEdit.
  return qobject_cast<const QLineEdit*>(control) != nullptr ||
         qobject_cast<const QTextEdit*>(control) != nullptr ||
         qobject_cast<const QPlainTextEdit*>(control) != nullptr ||
         qobject_cast<const QAbstractSpinBox*>(control) != nullptr;
}

bool isComboBox(const QObject* control) {
  return qobject_cast<const QComboBox*>(control) != nullptr;
}

QObject* formMember(QObject* form, const char* name) {
  return form == nullptr ? nullptr : form->findChild<QObject*>(QLatin1String(name));
}

QObject* controlArrayElement(QObject* form, const char* name, int index) {
  if (form == nullptr) return nullptr;
  for (QObject* element : form->findChildren<QObject*>(QLatin1String(name))) {
    bool isNumber = false;
    const int position = element->property("Index").toInt(&isNumber);
    // Without the isNumber test, an element lacking the property would convert to 0 and pass for
    // element 0.
    if (isNumber && position == index) return element;
  }
  return nullptr;
}

}  // namespace zevaro::common
