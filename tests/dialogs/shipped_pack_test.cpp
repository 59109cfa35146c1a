// The edit dialogs as a German user sees them: the shipped language pack.
#include <QAbstractButton>

#include "common/language_text.h"
#include "dialog_fixture.h"
#include "dialogs/edit_dispatcher.h"
#include "fixtures/render_output.h"

namespace dialogs_test {
namespace {

using namespace zevaro::common;

// Loads the German texts on top of the common fixture. The fatal check in SetUp keeps the test
// body from running without a language object, where missing texts would look like faults of the
// dialogs.
class ShippedPackDialog : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    createLanguageComponent(QStringLiteral("de"));
    ASSERT_TRUE(library().objLanguage);
  }
};

TEST_F(ShippedPackDialog, EveryDialogShowsItsTitleButtonsAndLabels) {
  struct Kind {
    qint16 kind;
    const char* name;
  };
  for (const Kind& k : {Kind{kEntryGlucose, "glucose"}, Kind{kEntryPressure, "pressure"},
                        Kind{kEntryInsulin, "insulin"}, Kind{kEntryMeal, "meal"}, Kind{kEntrySport, "sport"},
                        Kind{kEntryMedication, "medication"}, Kind{kEntryDoctorVisit, "doctor-visit"}}) {
    Opening opening;
    opening.kind = k.kind;
    opening.addNew = true;
    // Month first: 7 March 2030, which the German date box has to show as 07.03.2030.
    opening.day = QStringLiteral("3/7/2030");
    open(opening, [&](QDialog& dialog) {
      EXPECT_FALSE(dialog.windowTitle().trimmed().isEmpty()) << k.name;
      EXPECT_FALSE(okButton(dialog)->text().isEmpty()) << k.name;
      EXPECT_FALSE(cancelButton(dialog)->text().isEmpty()) << k.name;
      // Counts only labels a user can read; hidden or blank ones do not help to reach the minimum
      // of two.
      int labelled = 0;
      for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->isVisible() && !label->text().trimmed().isEmpty()) ++labelled;
      EXPECT_GE(labelled, 2) << k.name;
      // The date is checked only in dialogs that have such a box; a kind without one passes.
      if (auto* date = dialog.findChild<QLineEdit*>(QStringLiteral("txtDate"))) {
        EXPECT_EQ(date->text(), "07.03.2030") << k.name;
      }
      zevaro::test::saveRender(dialog, QStringLiteral("dialog-%1").arg(QLatin1String(k.name)));
    });
  }
}

}  // namespace
}  // namespace dialogs_test
