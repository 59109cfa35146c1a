/*
 * Swaps the captions of a form for language texts, sets fonts and builds the error texts of
 * ResLoader. SetLanguage walks the form's descendants, reads a text number from tags that begin
 * with L, loads the text through loadres and hands it to the setter that fits the control's type;
 * the form itself comes last, because the walk does not include it. A tag or text that cannot be
 * read leaves the caption as it stands. ResLoader works apart from this: RaiseUserError derives a
 * text number from an error number, takes the template from the string table, fills in the
 * parameters and throws.
 */
#include "common/localized_forms.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QWidget>
#include <optional>

#include "common/form_controls.h"
#include "common/language_text.h"
#include "common/text_routines.h"
#include "common/trace_log.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"

namespace zevaro::common {

namespace {

const char kTagProperty[] = "Tag";

QString tagOf(const QObject* object) {
  return object->property(kTagProperty).toString();
}

// The text number of a tag: every letter L removed, the rest read as a 16-bit
// whole number; nothing when the rest does not read.
std::optional<int> tagTextNumber(QString tag) {
  // Both cases of the letter go, wherever they stand: "L120" gives "120", and "L" alone leaves
  // nothing to read.
  tag.remove(QLatin1Char('L'), Qt::CaseInsensitive);
  if (tag.isEmpty()) return std::nullopt;
  const auto number = automation::cInt(QVariant(tag));
  if (!number) return std::nullopt;
  return number.value();
}

// Sets the caption of a control that has one; false for a control without.
bool setCaption(QObject* object, const QString& caption) {
  if (auto* label = qobject_cast<QLabel*>(object)) {
    label->setText(caption);
  } else if (auto* button = qobject_cast<QAbstractButton*>(object)) {
    button->setText(caption);
  } else if (auto* frame = qobject_cast<QGroupBox*>(object)) {
    frame->setTitle(caption);
  } else if (auto* menu = qobject_cast<QMenu*>(object)) {
    menu->setTitle(caption);
  } else if (auto* action = qobject_cast<QAction*>(object)) {
    action->setText(caption);
  } else {
    return false;
  }
  return true;
}

void setFontName(QWidget* widget, const QString& fontName) {
  QFont font = widget->font();
  font.setFamily(fontName);
  widget->setFont(font);
}

// The controls of a form in the order they were created: its widgets and the
// entries of its menus.
QList<QObject*> formControls(QWidget* form) {
  QList<QObject*> controls;
  // The search is recursive, so controls inside frames are found too, but the form itself is not
  // among them. Actions are not widgets and need the separate cast.
  for (QObject* child : form->findChildren<QObject*>()) {
    if (child->isWidgetType() || qobject_cast<QAction*>(child) != nullptr) controls.append(child);
  }
  return controls;
}

void applyLanguageText(QObject* control, int number) {
  const std::optional<QString> text = loadres(number);
  if (!text) return;
  if (isCommandButton(control)) {
    // The cast is unchecked and relies on isCommandButton accepting nothing but QAbstractButton
    // objects.
    auto* button = static_cast<QAbstractButton*>(control);
    QStringList parts;
    Split(*text, parts, QStringLiteral("|"));
    // value() gives an empty text for a part that is absent, so "Save" alone changes the caption
    // and keeps the tool tip, while "|Stores the entry" does the opposite.
    if (!parts.value(0).isEmpty()) button->setText(parts.value(0));
    if (!parts.value(1).isEmpty()) button->setToolTip(parts.value(1));
    return;
  }
  setCaption(control, *text);
}

}  // namespace

void SetLanguage(QWidget* form) {
  enterProcedure(QStringLiteral("code!SetLanguage"));
  if (form == nullptr) return;
  const QString fontName = QStringLiteral("Arial");

  for (QObject* control : formControls(form)) {
    if (control->isWidgetType()) setFontName(static_cast<QWidget*>(control), fontName);
    const QString tag = tagOf(control);
    // Only a capital L marks a language tag here; "l120" is passed over although tagTextNumber
    // would read it. The font has been set by then.
    if (!tag.startsWith(QLatin1Char('L'))) continue;
    if (const auto number = tagTextNumber(tag)) applyLanguageText(control, *number);
  }

  const QString formTag = tagOf(form);
  if (!formTag.startsWith(QLatin1Char('L'))) return;
  const auto number = tagTextNumber(formTag);
  if (!number) return;
  if (const auto text = loadres(*number)) form->setWindowTitle(*text);
}

void InitFrmFont(QWidget* form, const QString& fontName) {
  enterProcedure(QStringLiteral("code!InitFrmFont"));
  // Cleared ahead of the null check, so the error state is reset even when there is no form.
  automation::errorState().clear();
  if (form == nullptr) return;
  setFontName(form, fontName);
  for (QWidget* control : form->findChildren<QWidget*>()) setFontName(control, fontName);
}

namespace {

// The library's string table.
QString stringTableText(qint32 number) {
  switch (number) {
    case 1:
      return QStringLiteral(
          "Invalid Property Value.  The value passed is not a valid value for the %1 property.");
    case 2:
      return QStringLiteral(
          "Invalid Property Value.  The value for the %1 property must be between %2 and %3.");
    case 3:
      return QStringLiteral("The %1 property cannot be changed at this time.");
    default:
      return QString();
  }
}

}  // namespace

QString ResLoader::LoadResString(qint32 number) const {
  setErrorLocation(QStringLiteral("Resload!LoadResString"));
  return stringTableText(number);
}

void ResLoader::RaiseUserError(qint32 errorNumber, const QVariantList& parameters) const {
  setErrorLocation(QStringLiteral("Resload!RaiseUserError"));
  // The subtraction is done in 64 bits because the base is negative and a large error number would
  // overflow 32. For -2147221502 it gives text number 2.
  QString text = LoadResString(static_cast<qint32>(static_cast<qint64>(errorNumber) - kObjectErrorBase));
  for (qsizetype k = 0; k < parameters.size(); ++k) {
    const QString placeholder = QLatin1Char('%') + QString::number(k + 1);
    const qsizetype at = text.indexOf(placeholder);
    if (at < 0) continue;
    const QString parameter = automation::cStr(parameters.at(k)).value();
    text = text.left(at) + parameter + text.mid(at + placeholder.size());
  }
  throw automation::AutomationError(errorNumber, text, QStringLiteral("MSVBCalendar"));
}

}  // namespace zevaro::common
