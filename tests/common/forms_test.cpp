/*
 * Checks that tags on a form's controls are turned into language texts, that a font reaches a form
 * and its controls, and that numbered error texts are looked up, filled in and thrown. The
 * language tests put a small text table into the shared library state, build a dialog with draft
 * captions, call SetLanguage and then read the widgets back. A caption that still reads "Entwurf"
 * or "OK" was therefore left alone. The font and error tests do not use that table and run without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "common/library_state.h"
#include "common/localized_forms.h"
#include "fixtures/shipped_texts.h"
#include "platform/automation/automation_error.h"
#include "platform/language/language_dll.h"

using namespace zevaro::common;
using zevaro::automation::AutomationError;

namespace {

// library() is shared by the tests, so a language set here would leak into later ones if TearDown
// did not put the saved copy back.
class LocalizedForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The copy has to be taken before objLanguage is replaced; otherwise TearDown would restore
    // the test's own table.
    saved_ = library();
    // The bar in a text separates caption from tooltip: 121 has both parts, 122 only a caption,
    // and 123 begins with the bar, so its caption part is empty.
    library().objLanguage = std::make_shared<zevaro::language::LanguageDLL>(QHash<int, QString>{
        {120, "Blutzucker"},
        {121, "Speichern|Eintrag speichern"},
        {122, "Nur Beschriftung"},
        {123, "|Nur Hinweis"},
        {124, "Datum"},
        {125, "Blutzucker bearbeiten"},
        {126, "Markiert"},
        {127, "Bearbeiten"},
        {128, "Ansicht"},
    });
  }
  void TearDown() override { library() = saved_; }

  // Builds a control with its tag and draft text. The form is the parent and deletes the control,
  // so callers must not delete the returned pointer.
  template <typename Widget>
  static Widget* tagged(QDialog& form, const QString& tag, const QString& text) {
    auto* widget = new Widget(&form);
    widget->setProperty("Tag", tag);
    // QGroupBox has a title and no setText, so the choice must be made at compile time; a plain if
    // would not compile for either kind of widget.
    if constexpr (std::is_base_of_v<QGroupBox, Widget>) {
      widget->setTitle(text);
    } else {
      widget->setText(text);
    }
    return widget;
  }

 private:
  LibraryState saved_;
};

}  // namespace

TEST_F(LocalizedForms, TagsPutLanguageTextsInPlace) {
  const zevaro::test::MissingTextsAllowed unknownNumbersOnPurpose;
  QDialog form;
  form.setProperty("Tag", "L125");
  form.setWindowTitle("Entwurf");
  auto* label = tagged<QLabel>(form, "L120", "Entwurf");
  auto* lowerCase = tagged<QLabel>(form, "l120", "Entwurf");
  auto* doubled = tagged<QLabel>(form, "LL124", "Entwurf");  // every L is removed
  auto* notANumber = tagged<QLabel>(form, "L12x", "Entwurf");
  auto* onlyL = tagged<QLabel>(form, "L", "Entwurf");
  auto* missingText = tagged<QLabel>(form, "L999", "Entwurf");  // the pack lacks it: empty caption
  auto* untagged = new QLabel("Entwurf", &form);
  auto* frame = tagged<QGroupBox>(form, "L124", "Entwurf");
  auto* check = tagged<QCheckBox>(form, "L126", "Entwurf");
  auto* both = tagged<QPushButton>(form, "L121", "OK");
  auto* captionOnly = tagged<QPushButton>(form, "L122", "OK");
  auto* tipOnly = tagged<QPushButton>(form, "L123", "OK");
  // All three start with the same old tooltip, so a replaced tip can be told from a kept one.
  for (QPushButton* button : {both, captionOnly, tipOnly}) button->setToolTip("alt");
  auto* menu = new QMenu(&form);
  menu->setProperty("Tag", "L128");
  // The action hangs under the menu, not directly under the form, so its caption changes only if
  // nested objects are reached too.
  auto* entry = new QAction("Entwurf", menu);
  entry->setProperty("Tag", "L127");

  SetLanguage(&form);

  EXPECT_EQ(form.windowTitle(), "Blutzucker bearbeiten");
  EXPECT_EQ(label->text(), "Blutzucker");
  EXPECT_EQ(lowerCase->text(), "Entwurf");
  EXPECT_EQ(doubled->text(), "Datum");
  EXPECT_EQ(notANumber->text(), "Entwurf");
  EXPECT_EQ(onlyL->text(), "Entwurf");
  // L999 yields a number, so the caption is replaced even though there is no text for it. "L12x"
  // and "L" yield none and keep their draft.
  EXPECT_EQ(missingText->text(), "");
  EXPECT_EQ(untagged->text(), "Entwurf");
  EXPECT_EQ(frame->title(), "Datum");
  EXPECT_EQ(check->text(), "Markiert");
  EXPECT_EQ(menu->title(), "Ansicht");
  EXPECT_EQ(entry->text(), "Bearbeiten");
  // An empty or absent part changes nothing: L122 has no tip and keeps "alt", while L123 has no
  // caption and keeps "OK" but swaps "alt" for "Nur Hinweis".
  struct {
    QPushButton* button;
    const char* caption;
    const char* tip;
  } buttons[] = {{both, "Speichern", "Eintrag speichern"},
                 {captionOnly, "Nur Beschriftung", "alt"},
                 {tipOnly, "OK", "Nur Hinweis"}};
  for (const auto& b : buttons) {
    EXPECT_EQ(b.button->text(), b.caption);
    EXPECT_EQ(b.button->toolTip(), b.tip);
  }
  // Every control gets the font "Arial".
  EXPECT_EQ(label->font().family(), "Arial");
  EXPECT_EQ(both->font().family(), "Arial");
}

TEST_F(LocalizedForms, WithoutLanguageEveryTextStays) {
  // The tags below are the valid ones of the test above, so captions that survive show that the
  // absent language stops the replacement, not a bad tag.
  library().objLanguage.reset();
  QDialog form;
  form.setProperty("Tag", "L125");
  form.setWindowTitle("Entwurf");
  auto* label = tagged<QLabel>(form, "L120", "Entwurf");
  auto* button = tagged<QPushButton>(form, "L121", "OK");
  SetLanguage(&form);
  EXPECT_EQ(form.windowTitle(), "Entwurf");
  EXPECT_EQ(label->text(), "Entwurf");
  EXPECT_EQ(button->text(), "OK");
  EXPECT_EQ(button->toolTip(), "");
}

// The tag holds no digit, so no text number can come from it although a language is present. The
// title must stay and not turn empty as with L999.
TEST_F(LocalizedForms, FormTagOfOnlyLettersLeavesTheCaption) {
  QDialog form;
  form.setProperty("Tag", "Ll");
  form.setWindowTitle("Entwurf");
  SetLanguage(&form);
  EXPECT_EQ(form.windowTitle(), "Entwurf");
}

TEST(InitFrmFont, GivesFormAndControlsTheFont) {
  QDialog form;
  auto* input = new QLineEdit(&form);
  auto* button = new QPushButton("OK", &form);
  InitFrmFont(&form, "Liberation Serif");
  // font().family() returns the requested name, not the font Qt finds for it, so the check holds
  // where that font is not installed.
  for (QWidget* widget :
       {static_cast<QWidget*>(&form), static_cast<QWidget*>(input), static_cast<QWidget*>(button)})
    EXPECT_EQ(widget->font().family(), "Liberation Serif");
  InitFrmFont(nullptr, "Arial");  // no form: nothing happens
}

TEST(ResLoader, StringTable) {
  ResLoader loader;
  EXPECT_EQ(loader.LoadResString(1),
            "Invalid Property Value.  The value passed is not a valid value for the %1 property.");
  EXPECT_EQ(loader.LoadResString(3), "The %1 property cannot be changed at this time.");
  // Numbers on either side of the texts 1 to 3 give an empty string and raise no error.
  EXPECT_EQ(loader.LoadResString(0), "");
  EXPECT_EQ(loader.LoadResString(4), "");
}

// The number less the base selects the text, and the parameters replace %1, %2 and %3 in order:
// base + 2 with Year, 100, 9999 gives "Year property must be between 100 and 9999". Placeholders
// without a parameter stay visible, and surplus parameters are dropped.
TEST(ResLoader, RaiseUserErrorFillsPlaceholders) {
  ResLoader loader;
  const qint32 base = ResLoader::kObjectErrorBase;
  // The value has its top bit set, so as a qint32 the base is negative and error numbers count
  // upwards from it: base + 3 is 0x80040003.
  EXPECT_EQ(base, static_cast<qint32>(0x80040000u));
  struct Case {
    qint32 number;
    QVariantList parameters;
    const char* description;
  } cases[] = {
      {base + 2,
       {"Year", 100, 9999},
       "Invalid Property Value.  The value for the Year property must be between 100 and 9999."},
      {base + 2,
       {"Month"},
       "Invalid Property Value.  The value for the Month property must be between %2 and %3."},
      {base + 3, {"Value"}, "The Value property cannot be changed at this time."},
      {base + 3, {}, "The %1 property cannot be changed at this time."},
      {base + 3, {"a", "b"}, "The a property cannot be changed at this time."},
      {base + 1,
       {"%1"},
       "Invalid Property Value.  The value passed is not a valid value for the %1 property."},
      {base + 9, {"x"}, ""},  // a number without text: empty description
  };
  for (const auto& c : cases) {
    try {
      loader.RaiseUserError(c.number, c.parameters);
      // Reached only if the call returns without throwing. It records the failure and lets the
      // loop go on with the remaining cases.
      ADD_FAILURE() << "no error raised for " << c.number;
    } catch (const AutomationError& error) {
      // The error carries the full number including the base, not the small number of the text.
      EXPECT_EQ(error.number(), c.number);
      EXPECT_EQ(error.source(), "MSVBCalendar");
      EXPECT_EQ(error.description(), c.description);
    }
  }
}
