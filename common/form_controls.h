#pragma once

#include <QObject>

class QWidget;

namespace zevaro::common {

// How the forms of the library map the kinds of controls their routines tell
// apart onto Qt's widgets.

// A command button: a push button or a tool button (not a check box or an
// option button).
bool isCommandButton(const QObject* control);

// A text box: a line or text input, or a spin box such as a date or time input.
bool isTextBox(const QObject* control);

// A drop-down list.
bool isComboBox(const QObject* control);

// The child of a form with the given object name, at any depth; null when none.
QObject* formMember(QObject* form, const char* name);

// Element `index` of a control array: the children that share the array's
// object name carry their position in the property "Index".
QObject* controlArrayElement(QObject* form, const char* name, int index);

}  // namespace zevaro::common
