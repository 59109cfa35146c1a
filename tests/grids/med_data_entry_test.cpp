// The medication grid as a German user sees it: its columns, the default oral
// antidiabetics that give a row its kind, cells it refuses, and its saved form.
#include "grids/med_data_entry.h"

#include <QLineEdit>

#include "common/language_text.h"
#include "fixtures/render_output.h"
#include "grid_fixture.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/automation/ole_date.h"

namespace zevaro::grids::testing {
namespace {

using automation::toOleDate;
using automation::toOleTime;
using zevaro::testing::PatientDb;

// Each test starts from a grid that already shows the two entries of 7 March 2030, at 08:00 and
// 20:00, so rows 0 and 1 are stored rows and row 2 is the line for a new one.
class MedicationGrid : public GridFixture {
 protected:
  void SetUp() override {
    common::createLanguageComponent(QStringLiteral("de"));
    // The place in this record is the kind a name stands for: DefaultOAD1 gives 1, DefaultOAD2
    // gives 2, DefaultOAD3 gives 3, and a name found in none of them gives 0.
    db.row("DEFAULTOAD",
           {{"DefaultOAD1", "Metformin"}, {"DefaultOAD2", "Glibenclamid"}, {"DefaultOAD3", "Acarbose"}});
    // Names are stored with a trailing blank, which the grid must not show. Ramipril is no default
    // antidiabetic and yet carries kind 3, so a load that worked the kind out from the name
    // instead of reading it would be noticed.
    db.medication("3/7/2030", "08:00", 500, "Metformin ", 1, 0, "zum Frühstück ")
        .medication("3/7/2030", "20:00", 1.5, "Ramipril ", 3, 0, " ");
    control.initProperties();
    control.setDatabaseName(db.path());
    control.setdatefrom(toOleDate(QDate(2030, 3, 7)));
    control.setDateUntil(toOleDate(QDate(2030, 3, 7)));
    control.setTimeFrom(0.0);
    control.setTimeUntil(toOleTime(QTime(23, 59)));
    control.setEditMode(0);
    show(control);
    control.RefreshData();
  }

  QString cell(int row, int column) const {
    return control.grid()->model()->index(row, column).data().toString();
  }

  MedDataEntry control;
};

TEST_F(MedicationGrid, ColumnsAndTheListOfDefaultAntidiabetics) {
  ASSERT_EQ(control.count(), 2);
  EXPECT_EQ(control.grid()->columnCount(), 7);
  QStringList captions;
  for (int column : control.grid()->columnOrder()) {
    if (control.grid()->isColumnVisible(column)) captions << control.grid()->columnSettings(column).caption;
  }
  EXPECT_EQ(captions.join('|'), QString::fromUtf8("Datum|Zeit|Menge|Beschreibung|Ereignis|Kommentar"));
  EXPECT_EQ(cell(0, MedDataEntry::kAmount), "500,0");
  EXPECT_EQ(cell(0, MedDataEntry::kName), "Metformin");
  EXPECT_EQ(cell(1, MedDataEntry::kTime), "20:00");
  ASSERT_EQ(control.medicationList()->count(), 3);
  EXPECT_EQ(control.medicationList()->itemText(1), "Glibenclamid");
  // The data of an entry is its kind, one more than its index: entry 1, Glibenclamid, holds 2.
  EXPECT_EQ(control.medicationList()->itemData(1).toInt(), 2);
  // The kind is loaded as stored.
  EXPECT_EQ(control.rows()[1].oadtype, 3);
  zevaro::test::saveRender(control, QStringLiteral("medication-grid"));
  // A second load must reuse the columns rather than add them again.
  control.RefreshData();
  EXPECT_EQ(control.grid()->columnCount(), 7);
}

// Amounts show as stored: a quarter tablet is "0,25", not "0,3".
TEST_F(MedicationGrid, AmountsShowAsStored) {
  db.medication("3/7/2030", "12:00", 0.25, "Ramipril ", 3)
      .medication("3/7/2030", "13:00", 1.25, "Ramipril ", 3);
  control.RefreshData();
  ASSERT_EQ(control.count(), 4);
  QStringList amounts;
  for (int row = 0; row < control.count(); ++row) amounts << cell(row, MedDataEntry::kAmount);
  // Rows come in order of time, so the new ones at 12:00 and 13:00 stand between 08:00 and 20:00.
  // At least one decimal is shown (500 as 500,0) and a second one where the value has it.
  EXPECT_EQ(amounts, (QStringList{"500,0", "0,25", "1,25", "1,5"}));
}

// Row 1 takes the names one after another, and they are compared with regard to case: acarbose
// comes right after Acarbose has set kind 3 and must bring it back to 0, so a kind left over from
// the former name would fail here.
TEST_F(MedicationGrid, ANameGivesTheRowItsKind) {
  struct Case {
    const char* name;
    short oadtype;
  };
  for (const Case& c :
       {Case{"Glibenclamid", 2}, Case{"Acarbose", 3}, Case{"acarbose", 0}, Case{"Aspirin", 0}}) {
    type(control, 1, MedDataEntry::kName, QString::fromUtf8(c.name));
    control.grid()->updateRow();
    EXPECT_EQ(control.rows()[1].desc, c.name);
    EXPECT_EQ(control.rows()[1].oadtype, c.oadtype) << c.name;
  }
}

TEST_F(MedicationGrid, AValueThatDoesNotConvertIsRefused) {
  type(control, 0, MedDataEntry::kAmount, "2,5");
  control.grid()->updateRow();
  EXPECT_FLOAT_EQ(control.rows()[0].value, 2.5f);
  // On a stored row the value stays; a row being added goes again.
  type(control, 0, MedDataEntry::kAmount, "viel");
  control.grid()->updateRow();
  EXPECT_FLOAT_EQ(control.rows()[0].value, 2.5f);
  type(control, 2, MedDataEntry::kAmount, "viel");
  control.grid()->updateRow();
  EXPECT_EQ(control.count(), 2);
  type(control, 2, MedDataEntry::kDate, "kein Datum");
  control.grid()->updateRow();
  EXPECT_EQ(control.count(), 2);
}

TEST_F(MedicationGrid, PublishedMembersAndTheSavedForm) {
  EXPECT_TRUE(automation::setByName(&control, "ShowMed", false).ok());
  EXPECT_FALSE(control.grid()->isColumnVisible(MedDataEntry::kAmount));
  EXPECT_TRUE(automation::setByName(&control, "ShowDesc", false).ok());
  EXPECT_FALSE(control.grid()->isColumnVisible(MedDataEntry::kName));
  for (const char* missing : {"LockImportedData", "REGROOT", "ShowMethod", "bgUnit"})
    EXPECT_FALSE(automation::setByName(&control, missing, true).ok()) << missing;
  ASSERT_NE(control.dispatchTable(), nullptr);
  // The size pins the whole published interface: adding or dropping a member changes it, and this
  // number has to follow.
  EXPECT_EQ(control.dispatchTable()->size(), 35);

  automation::MemoryPropertyBag bag;
  bag.write("lstInsulinTypes", QStringLiteral("a|b"), QString());
  control.writeProperties(bag);
  // The default handed in is true, so false can only come from the value written.
  EXPECT_FALSE(bag.read("ShowMed", true).toBool());
  EXPECT_FALSE(bag.contains("ShowMethod"));
  MedDataEntry loaded;
  loaded.readProperties(bag);
  EXPECT_FALSE(loaded.ShowMed());
  EXPECT_FALSE(loaded.ShowDesc());

  // A stored value that no property exposes goes back as it came.
  automation::MemoryPropertyBag hostBag;
  hostBag.write("lstInsulinTypes", QStringLiteral("a|b"), QString());
  loaded.readProperties(hostBag);
  // hostBag has no ShowMed, so reading it resets the false from the first bag to the default true
  // instead of keeping it.
  EXPECT_TRUE(loaded.ShowMed());
  automation::MemoryPropertyBag saved;
  loaded.writeProperties(saved);
  EXPECT_EQ(saved.read("lstInsulinTypes", QString()).toString(), "a|b");
}

}  // namespace
}  // namespace zevaro::grids::testing
