#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

class QWidget;

namespace zevaro::common {

// The edit dialogs are designed with German captions; at run time their texts
// come from the language component. A control or form that needs a text carries
// its number in the property "Tag" as "L" followed by the number ("L120").
// The caption of a control is its text (labels, buttons, check boxes, option
// buttons, menu entries), its title (frames, menus) or, for the form, its
// window title. A command button's language text holds caption and tool tip
// separated by "|".

// Puts the language texts in place on the form and its controls and gives every
// control the font "Arial". Without a language component every control keeps
// its text.
void SetLanguage(QWidget* form);

// Gives the form and each of its controls the named font.
void InitFrmFont(QWidget* form, const QString& fontName);

// The library's own messages, used by the calendar to report an invalid
// property value: three texts of the library's string table in US English,
// with the places "%1" to "%9" for parameters.
class ResLoader : public QObject {
  Q_OBJECT

 public:
  // Error numbers are this base plus the text number.
  static constexpr qint32 kObjectErrorBase = -2147221504;  // hexadecimal 80040000
  // The text number of a value outside its range (property, lower and upper limit)...
  static constexpr qint32 kValueOutOfRange = 2;
  // ...and of a value that was refused (property).
  static constexpr qint32 kValueRefused = 3;

  using QObject::QObject;

  // The text of the number, the empty text for a number the table lacks.
  Q_INVOKABLE QString LoadResString(qint32 number) const;

  // Throws the automation error of the number (base plus text number) with the
  // source "MSVBCalendar"; its description is the number's text with the k-th
  // parameter in place of the first "%k". Never returns normally.
  Q_INVOKABLE void RaiseUserError(qint32 errorNumber, const QVariantList& parameters) const;
};

}  // namespace zevaro::common
