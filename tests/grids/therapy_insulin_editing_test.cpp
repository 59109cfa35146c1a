// The insulin grid edited with keys and its floating insulin list, its share
// pictogram and lock mark, and its record dialog opened from a cell; each
// checked in the file or in the picture the cell gets.
#include <QComboBox>

#include "common/language_text.h"
#include "dialogs/edit_dispatcher.h"
#include "fixtures/render_output.h"
#include "grid_fixture.h"
#include "grids/ig_data_entry.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;
using zevaro::testing::PatientDb;

const QStringList kInsulinColumns{"vtime", "bolusie", "basalie", "desc", "rapid"};

class InsulinEditing : public GridFixture {
 protected:
  void SetUp() override {
    common::createLanguageComponent(QStringLiteral("de"));
    common::registerEditDialog(QStringLiteral("frmIGEdit"), [this] {
      return std::unique_ptr<QObject>(new DialogStandIn(dialogLog, &cancelDialog, dialogFiles));
    });
    preferredInsulin("Mix 30/70", 30, 70, false, true, 1);
    preferredInsulin("Kurz", 100, 0, true, true, 2);
    preferredInsulin("Alt", 50, 50, false, false, 3);  // not selectable: not in the list
    db.insulin("3/7/2030", "07:30", 8, 0, true, "Kurz", 0, "Frühstück")
        .insulin("3/7/2030", "09:00", 10, 0, false, "Mix 30/70")  // units not yet split
        .insulin("3/7/2030", "12:00", 3, 7, false, "Mix 30/70")
        .insulin("3/7/2030", "18:00", 4, 6, false, "Alt");
    db.row("insulin", {{"vdate", PatientDb::date("3/7/2030")},
                       {"vtime", PatientDb::time("20:00")},
                       {"bolusie", 2.0},
                       {"basalie", 0.0},
                       {"desc", "Kurz"},
                       {"comment", "Pumpe"},
                       {"method", 3},
                       {"rapid", true}});
    prepare(control, QDate(2030, 3, 7));
    control.setShowIGType(true);
    control.setShowBolus(true);
    control.setShowBasal(true);
    control.setShowPic(true);
    control.setLockImportedData(true);
    show(control);
    control.RefreshData();
  }

  // Enter on the insulin name cell of a row (the cell not in editing).
  void enterOnName(int row) {
    control.grid()->setFocus();
    control.grid()->setRow(row);
    control.grid()->setCol(IGDataEntry::kInsulin);
    QTest::keyClick(control.grid(), Qt::Key_Return);
  }

  QStringList insulin() {
    QStringList rows = stored("insulin", kInsulinColumns);
    for (QString& row : rows) row.replace(QStringLiteral(" |"), QStringLiteral("|"));
    return rows;
  }

  QPixmap styleOf(int row, int column) {
    grid::CellStyle style;
    emit control.grid()->fetchCellStyle(0, 0, QVariant(QStringLiteral(" %1").arg(row)), column, &style);
    return style.foregroundPicture;
  }

  IGDataEntry control;
};

// A key typed in the open insulin list moves it to the next name that begins
// with the current name and the key's character; Escape leaves it open.
TEST_F(InsulinEditing, TheInsulinListSearchesOnFromTheCurrentNameAndStaysOnEscape) {
  QComboBox* list = control.insulinList();
  list->clear();
  list->addItems({"Kurz", "KurzA", "Lang"});
  control.grid()->setFocus();
  control.grid()->setRow(0);
  control.grid()->setCol(IGDataEntry::kInsulin);
  QTest::keyClick(control.grid(), Qt::Key_F2);
  ASSERT_TRUE(control.insulinDropDown()->isShown());
  ASSERT_EQ(list->currentText(), "Kurz") << "the row's insulin is chosen when the list opens";
  QTest::keyClick(list, Qt::Key_A);
  EXPECT_EQ(list->currentText(), "KurzA");
  QTest::keyClick(list, Qt::Key_Q);
  EXPECT_EQ(list->currentText(), "KurzA") << "no name begins with \"KurzAQ\"";
  QTest::keyClick(list, Qt::Key_Escape);
  EXPECT_TRUE(control.insulinDropDown()->isShown());
}

// A dose typed for a row's insulin, or for the insulin chosen again from the
// list, is split by the shares that insulin had then, also when the host
// hands over other insulin lists before the row is left, when the user then
// begins to type the dose over and takes it back with Esc, and when the user
// corrects its last digit (20 to 25) after the lists changed. A dose typed
// anew over the whole text after the lists changed is split by the shares of
// the row's insulin now (100 and 0), unless the user chose the insulin; one
// corrected (25), then typed anew over the whole text (30) and undone to 25
// is split by the shares of 25's insulin again.
TEST_F(InsulinEditing, ADoseBeingTypedKeepsTheSharesOfItsInsulin) {
  enum class After { EnterPressed, EditorOpen, RetypingTakenBack, CorrectedInPart, TypedAnew, AnewUndone };
  for (const bool chosen : {false, true}) {
    for (const After after : {After::EnterPressed, After::EditorOpen, After::RetypingTakenBack,
                              After::CorrectedInPart, After::TypedAnew, After::AnewUndone}) {
      SCOPED_TRACE(std::string(chosen ? "chosen again, " : "") +
                   (after == After::EnterPressed      ? "Enter pressed"
                    : after == After::EditorOpen      ? "editor open"
                    : after == After::CorrectedInPart ? "last digit corrected with F2"
                    : after == After::TypedAnew       ? "typed anew with F2"
                    : after == After::AnewUndone      ? "corrected, typed anew and undone with F2"
                                                      : "retyping taken back"));
      control.RefreshData();
      if (chosen) enterOnName(2);
      type(control, 2, IGDataEntry::kTotal, QStringLiteral("20"), after != After::EditorOpen);
      control.setlstInsulinBolus(QStringLiteral("100|100"));
      control.setlstInsulinBasal(QStringLiteral("0|0"));
      control.setlstInsulinDesc(QStringLiteral("Mix 30/70|Kurz"));
      if (after == After::RetypingTakenBack) {
        type(control, 2, IGDataEntry::kTotal, QStringLiteral("5"), false);
        ASSERT_NE(control.grid()->cellEditor(), nullptr);
        QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Escape);
        EXPECT_EQ(control.grid()->cellText(IGDataEntry::kTotal), QStringLiteral("20"));
      }
      double total = 20, bolusShare = 0.3;
      if (after == After::CorrectedInPart || after == After::TypedAnew || after == After::AnewUndone) {
        control.grid()->setCol(IGDataEntry::kTotal);
        QTest::keyClick(control.grid(), Qt::Key_F2);
        ASSERT_NE(control.grid()->cellEditor(), nullptr);
        if (after == After::CorrectedInPart || after == After::AnewUndone) {
          QTest::keyClick(control.grid()->cellEditor(), Qt::Key_End);
          QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Backspace);
          QTest::keyClicks(control.grid()->cellEditor(), QStringLiteral("5"));
        }
        if (after == After::AnewUndone) {
          QTest::keyClick(control.grid()->cellEditor(), Qt::Key_A, Qt::ControlModifier);
          QTest::keyClicks(control.grid()->cellEditor(), QStringLiteral("30"));
          QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Z, Qt::ControlModifier);
          EXPECT_EQ(control.grid()->cellEditor()->text(), QStringLiteral("25"));
        } else if (after == After::TypedAnew) {
          QTest::keyClicks(control.grid()->cellEditor(), QStringLiteral("25"));
          if (!chosen) bolusShare = 1;
        }
        QTest::keyClick(control.grid()->cellEditor(), Qt::Key_Return);
        total = 25;
      }
      ASSERT_TRUE(control.grid()->updateRow());
      EXPECT_DOUBLE_EQ(control.rows()[2].bolusie, total * bolusShare);
      EXPECT_DOUBLE_EQ(control.rows()[2].basalie, total * (1 - bolusShare));
    }
  }
}

TEST_F(InsulinEditing, EnterOnTheNameReappliesAListedInsulinAndKeepsAnother) {
  ASSERT_EQ(control.count(), 5);
  const QStringList before = insulin();
  QSignalSpy modified(&control, &IGDataEntry::DataModified);

  // An insulin of the list: the row's total is split by its shares again.
  enterOnName(1);
  EXPECT_FALSE(control.insulinDropDown()->isShown());
  EXPECT_EQ(control.grid()->cellText(IGDataEntry::kTotal), "10,0");
  EXPECT_EQ(modified.count(), 1);

  ASSERT_TRUE(control.grid()->updateRow());

  // An insulin that is not among the preferred ones: name and units stay,
  // and nothing is reported changed.
  const qsizetype changes = modified.count();
  enterOnName(3);
  EXPECT_FALSE(control.insulinDropDown()->isShown());
  EXPECT_EQ(control.grid()->cellText(IGDataEntry::kInsulin), "Alt");
  EXPECT_FALSE(control.grid()->rowChanged());
  EXPECT_EQ(modified.count(), changes);

  ASSERT_TRUE(control.Action(1));
  const QStringList after = insulin();
  ASSERT_EQ(after.size(), 5);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], "09:00|3|7|Mix 30/70|false");
  EXPECT_EQ(after[2], before[2]);
  EXPECT_EQ(after[3], "18:00|4|6|Alt|false");
  EXPECT_EQ(after[3], before[3]);

  // An imported row stays locked: a beep and the message, nothing changes.
  const int beeps = ui.beeps();
  enterOnName(4);
  EXPECT_FALSE(control.insulinDropDown()->isShown());
  EXPECT_EQ(ui.beeps(), beeps + 1);
  ASSERT_FALSE(messageTexts().isEmpty());
  EXPECT_EQ(messageTexts().last(), common::loadres(688).value_or(QString()));
}

TEST_F(InsulinEditing, AnInsulinPickedFromTheListSplitsTheTotal) {
  // Any key on the name cell opens the list over it, preselecting the row's insulin.
  control.grid()->setFocus();
  control.grid()->setRow(0);
  control.grid()->setCol(IGDataEntry::kInsulin);
  QTest::keyClick(control.grid(), Qt::Key_M);
  ASSERT_TRUE(control.insulinDropDown()->isShown());
  QComboBox* list = control.insulinList();
  EXPECT_EQ(list->currentText(), "Kurz");
  list->setCurrentIndex(list->findText("Mix 30/70"));
  QTest::keyClick(list, Qt::Key_Return);
  EXPECT_EQ(control.grid()->cellText(IGDataEntry::kBolus), "2,4");
  EXPECT_EQ(control.grid()->cellText(IGDataEntry::kBasal), "5,6");
  // The pictogram is drawn from the changed, not yet stored values.
  const QImage picture = styleOf(0, IGDataEntry::kPicture).toImage();
  EXPECT_EQ(picture.pixelColor(4, 1), QColor(Qt::white));  // basal band (white by default)
  EXPECT_EQ(picture.pixelColor(4, 8), QColor(Qt::green));  // bolus band below 70 %
  ASSERT_TRUE(control.Action(1));
  EXPECT_EQ(insulin()[0], "07:30|2.4|5.6|Mix 30/70|false");
}

TEST_F(InsulinEditing, PictogramAndLockMarkInTheirCells) {
  // Kurz, 8 bolus units, rapid: all green, framed in magenta.
  QImage picture = styleOf(0, IGDataEntry::kPicture).toImage();
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.pixelColor(4, 4), QColor(Qt::green));
  EXPECT_EQ(picture.pixelColor(0, 4), QColor(Qt::magenta));
  // 3 bolus and 7 basal units: the basal share on top, framed in black.
  control.setcolorInsulin2(0xFF0000);  // blue, read at the next drawing
  picture = styleOf(2, IGDataEntry::kPicture).toImage();
  EXPECT_EQ(picture.pixelColor(4, 2), QColor(Qt::blue));
  EXPECT_EQ(picture.pixelColor(4, 8), QColor(Qt::green));
  EXPECT_EQ(picture.pixelColor(0, 4), QColor(Qt::black));
  // The lock mark on the imported row only, and only while imported rows are locked.
  EXPECT_FALSE(styleOf(4, IGDataEntry::kLock).isNull());
  EXPECT_TRUE(styleOf(0, IGDataEntry::kLock).isNull());
  control.setLockImportedData(false);
  EXPECT_TRUE(styleOf(4, IGDataEntry::kLock).isNull());
  control.setLockImportedData(true);
  control.setcolorInsulin2(0xFFFFFF);
  control.grid()->setRow(0);
  zevaro::test::saveRender(control, QStringLiteral("insulin-grid-pictograms"));
}

TEST_F(InsulinEditing, ACellDialogRaisesDataModifiedOnlyWhenItSaved) {
  control.setEditMode(1);
  QSignalSpy modified(&control, &IGDataEntry::DataModified);
  control.grid()->setFocus();
  control.grid()->setRow(4);  // the imported row: the dialog opens locked
  control.grid()->setCol(IGDataEntry::kTime);
  cancelDialog = true;
  QTest::keyClick(control.grid(), Qt::Key_A);
  ASSERT_EQ(dialogLog->size(), 1);
  EXPECT_TRUE(dialogLog->at(0).contains("locked=1")) << dialogLog->at(0).toStdString();
  EXPECT_EQ(modified.count(), 0);
  cancelDialog = false;
  control.grid()->setRow(4);
  control.grid()->setCol(IGDataEntry::kTime);
  QTest::keyClick(control.grid(), Qt::Key_A);
  ASSERT_EQ(dialogLog->size(), 2);
  EXPECT_EQ(modified.count(), 1);
}

}  // namespace
}  // namespace zevaro::grids::testing
