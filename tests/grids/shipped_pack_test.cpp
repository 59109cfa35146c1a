// The measurement grids as a German user sees them: the shipped language pack,
// not a table written for the tests.
#include <QLineEdit>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "database/event_names.h"
#include "fixtures/render_output.h"
#include "grid_fixture.h"
#include "grids/bg_data_entry.h"
#include "grids/bp_data_entry.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;

// Creates the German language pack and checks the texts that reach the screen: column captions,
// the message for a refused value and the names in the event lists. Each grid test writes one
// reading for 7 March 2030 into the fixture's patient file, hands its control to load, then looks
// for the German words among the captions of the visible columns. The event test does not use the
// fixture, so it creates the pack itself.
class ShippedPackGrid : public GridFixture {
 protected:
  void SetUp() override {
    common::createLanguageComponent(QStringLiteral("de"));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no grid is checked without
    // a pack.
    ASSERT_TRUE(common::library().objLanguage);
  }
  template <typename Control>
  void load(Control& control) {
    control.initProperties();
    control.setDatabaseName(db.path());
    // The period must be set before RefreshData: one day at both ends, 0.0 (midnight) to 23:59,
    // takes in the readings at 07:30 and 08:00.
    control.setdatefrom(toOleDate(QDate(2030, 3, 7)));
    control.setDateUntil(toOleDate(QDate(2030, 3, 7)));
    control.setTimeFrom(0.0);
    control.setTimeUntil(automation::toOleTime(QTime(23, 59)));
    control.setEditMode(0);
    show(control);
    control.RefreshData();
  }
  static QStringList visibleCaptions(const MeasurementGrid& control) {
    QStringList captions;
    for (int column = 0; column < control.grid()->columnCount(); ++column)
      if (control.grid()->isColumnVisible(column)) captions << control.grid()->columnSettings(column).caption;
    return captions;
  }
};

TEST_F(ShippedPackGrid, PressureColumnsCanBeToldApart) {
  db.pressure("3/7/2030", "08:00", 130, 85, 70, 0, "morgens");
  BPDataEntry control;
  load(control);
  const QStringList captions = visibleCaptions(control);
  for (const char* caption : {"Datum", "Zeit", "Systole", "Diastole", "Puls", "Ereignis", "Kommentar"})
    EXPECT_TRUE(captions.contains(QString::fromUtf8(caption)))
        << caption << ": " << captions.join("|").toStdString();
  // The reading was given month first, so 3/7/2030 must show as 7 March, not 3 July.
  EXPECT_EQ(control.grid()->model()->index(0, 0).data().toString(), "07.03.2030");
  zevaro::test::saveRender(control, QStringLiteral("pressure-grid"));
}

TEST_F(ShippedPackGrid, GlucoseGridCaptionsAndARefusedValueSayWhatIsWrong) {
  db.glucose("3/7/2030", "07:30", 120, 0, 1, "vor dem Sport ");
  BGDataEntry control;
  load(control);
  const QStringList captions = visibleCaptions(control);
  for (const char* caption : {"Datum", "Zeit", "mg/dl", "Ereignis", "Kommentar"})
    EXPECT_TRUE(captions.contains(QString::fromUtf8(caption)))
        << caption << ": " << captions.join("|").toStdString();
  zevaro::test::saveRender(control, QStringLiteral("glucose-grid"));
  type(control, 0, 2, "0");
  ASSERT_FALSE(ui.messages().isEmpty());
  EXPECT_EQ(ui.messages().last().text, "Bitte geben Sie einen gültigen Blutzuckerwert in mg/dl ein.");
  // If the refusal leaves the cell editor open, Escape goes to it before the control is destroyed.
  if (QLineEdit* editor = control.grid()->cellEditor()) QTest::keyClick(editor, Qt::Key_Escape);
}

TEST(ShippedPackEvents, EveryEventOfEveryListHasItsName) {
  common::createLanguageComponent(QStringLiteral("de"));
  for (qint16 kind = 0; kind <= 6; ++kind) {
    QComboBox list;
    common::FillEventCombo(QString(), &list, QString(), kind);
    // With an empty list the loop below would pass without checking a name.
    ASSERT_GT(list.count(), 0) << kind;
    for (int i = 0; i < list.count(); ++i)
      EXPECT_FALSE(list.itemText(i).trimmed().isEmpty())
          << "kind " << kind << " code " << list.itemData(i).toInt();
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
