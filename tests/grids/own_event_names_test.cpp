// The patient's own events are named by each patient file: A names own event
// 30 "Arbeit", B names it "Urlaub", and both files hold an entry of every
// kind with event 30 under the same record ids (their passwords differ). A
// control showing A's entries goes on naming them with A's names after
// another control read B, and B's control names its rows with B's.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <functional>
#include <memory>

#include "common/event_codes.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/event_names.h"
#include "diary/chrono_prot.h"
#include "fixtures/patient_db.h"
#include "grids/bg_data_entry.h"
#include "grids/bp_data_entry.h"
#include "grids/ig_data_entry.h"
#include "grids/med_data_entry.h"
#include "grids/mz_data_entry.h"
#include "grids/quickentry/quick_entry.h"
#include "grids/sp_data_entry.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_grid.h"
#include "platform/ui/scripted_ui_service.h"

namespace zevaro::grids::testing {
namespace {

using zevaro::testing::PatientDb;

class OwnEventNames : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = common::library();
    common::library().customEventNames.clear();
    common::createLanguageComponent(QStringLiteral("de"));
    fill(a, "Arbeit");
    fill(b, "Urlaub");
  }
  void TearDown() override { common::library() = saved_; }

  static void fill(PatientDb& file, const char* ownName) {
    file.row("customevents", {{"evno", 0}, {"Event", QString::fromUtf8(ownName)}});
    file.row("COMMENTS", {{"desc", QStringLiteral("Kommentar ") + QString::fromUtf8(ownName)}});
    file.glucose("3/7/2004", "07:30", 120, 0, 30)
        .pressure("3/7/2004", "08:00", 140, 90, 70, 30)
        .insulin("3/7/2004", "08:30", 4, 0, false, "Actrapid", 30)
        .meal("3/7/2004", "09:00", 3, "Brot", 30)
        .sport("3/7/2004", "10:00", 30, "Rad", 30)
        .medication("3/7/2004", "11:00", 1, "Metformin", 1, 30);
  }

  // The host names a patient: its password, then its file.
  static void hostNames(QObject& control, const PatientDb& file) {
    control.setProperty("DBPW", file.password());
    control.setProperty("DatabaseName", file.path());
  }

  // A grid of a file over 7 March 2004, read.
  template <typename Grid>
  static std::unique_ptr<Grid> gridOf(const PatientDb& file, QDate day = QDate(2004, 3, 7)) {
    auto grid = std::make_unique<Grid>();
    grid->initProperties();
    hostNames(*grid, file);
    grid->setdatefrom(automation::toOleDate(day));
    grid->setDateUntil(automation::toOleDate(day));
    grid->setTimeFrom(0.0);
    grid->setTimeUntil(automation::toOleTime(QTime(23, 59)));
    grid->setEditMode(0);
    grid->RefreshData();
    return grid;
  }

  // Every cell text of a grid's first row, joined.
  static QString firstRow(grid::UnboundGrid& grid) {
    QStringList cells;
    for (int column = 0; column < grid.model()->columnCount(); ++column)
      cells << grid.model()->index(0, column).data().toString();
    return cells.join(u'|');
  }

  static std::unique_ptr<diary::ChronoProt> protocolOf(const PatientDb& file) {
    QWidget* widget = automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.ChronoProt"));
    std::unique_ptr<diary::ChronoProt> prot(qobject_cast<diary::ChronoProt*>(widget));
    prot->initProperties();
    hostNames(*prot, file);
    prot->setdatefrom(PatientDb::date(QStringLiteral("3/7/2004")));
    prot->setDateUntil(PatientDb::date(QStringLiteral("3/7/2004")));
    prot->setTimeUntil(PatientDb::time(QStringLiteral("23:59")));
    prot->RefreshData();
    return prot;
  }

  // The first column's texts of the protocol's listed entries (time and event).
  static QStringList protocolTexts(const diary::ChronoProt& prot) {
    QStringList texts;
    for (std::size_t row = 0; row < prot.rows().size(); ++row) {
      if (prot.rows()[row].iKind == -1 || prot.rows()[row].sEntry.isEmpty()) continue;
      texts << prot.GetCellText(diary::ChronoProt::BookmarkFromRow(static_cast<qint32>(row)), 0).toString();
    }
    return texts;
  }

  static std::unique_ptr<quickentry::QuickEntry> quickEntryOf(const PatientDb& file) {
    QWidget* widget = automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.QuickEntry"));
    std::unique_ptr<quickentry::QuickEntry> entry(qobject_cast<quickentry::QuickEntry*>(widget));
    entry->initProperties();
    hostNames(*entry, file);
    entry->RefreshData();
    return entry;
  }

  // A quick entry line with the own event 30, chosen by its name in the
  // line's list; the event cell's text.
  static QString ownEventLine(quickentry::QuickEntry& entry, const QString& name) {
    const QVariant mark = entry.AppendRow();
    entry.SetCellValue(mark, quickentry::QuickEntry::kEvent, name);
    return entry.GetCellText(mark, quickentry::QuickEntry::kEvent).toString();
  }

  PatientDb a{QStringLiteral("passwort-a")};
  PatientDb b{QStringLiteral("kennwort-b")};
  ui::ScriptedUiService user;

 private:
  common::LibraryState saved_;
};

TEST_F(OwnEventNames, EveryControlNamesItsRowsEventsWithItsOwnFilesNames) {
  struct Case {
    const char* name;
    // The first row's texts of a control of A and of B, B read after A.
    std::function<std::pair<QString, QString>()> rowsOfAThenB;
  };
  const auto grids = [this]<typename Grid>() -> std::pair<QString, QString> {
    auto ofA = gridOf<Grid>(a);
    auto ofB = gridOf<Grid>(b);
    return {firstRow(*ofA->grid()), firstRow(*ofB->grid())};
  };
  const std::vector<Case> cases{
      {"glucose grid", [&] { return grids.template operator()<BGDataEntry>(); }},
      {"pressure grid", [&] { return grids.template operator()<BPDataEntry>(); }},
      {"insulin grid", [&] { return grids.template operator()<IGDataEntry>(); }},
      {"meal grid", [&] { return grids.template operator()<MZDataEntry>(); }},
      {"sport grid", [&] { return grids.template operator()<SPDataEntry>(); }},
      {"medication grid", [&] { return grids.template operator()<MedDataEntry>(); }},
      {"protocol",
       [&] {
         auto ofA = protocolOf(a);
         auto ofB = protocolOf(b);
         const QStringList textsOfA = protocolTexts(*ofA);
         // Every kind's entry is listed with its event.
         EXPECT_EQ(textsOfA.size(), 6) << textsOfA.join(u',').toStdString();
         return std::pair{textsOfA.join(u','), protocolTexts(*ofB).join(u',')};
       }},
      {"quick entry",
       [&] {
         auto ofA = quickEntryOf(a);
         auto ofB = quickEntryOf(b);
         const QString lineOfB = ownEventLine(*ofB, QStringLiteral("Urlaub"));
         // A's line was begun before B's control read B.
         return std::pair{ownEventLine(*ofA, QStringLiteral("Arbeit")), lineOfB};
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    common::library().customEventNames.clear();
    const auto [ofA, ofB] = test.rowsOfAThenB();
    EXPECT_TRUE(ofA.contains(QStringLiteral("Arbeit"))) << ofA.toStdString();
    EXPECT_FALSE(ofA.contains(QStringLiteral("Urlaub"))) << ofA.toStdString();
    EXPECT_TRUE(ofB.contains(QStringLiteral("Urlaub"))) << ofB.toStdString();
    EXPECT_FALSE(ofB.contains(QStringLiteral("Arbeit"))) << ofB.toStdString();
  }
}

// The names a file gives are read anew with each read of that file; a read
// of another file leaves them.
TEST_F(OwnEventNames, AFilesNamesFollowItsOwnReadsOnly) {
  common::library().sDBPassword = a.password();
  ASSERT_TRUE(common::readCustomEventNames(a.path()));
  EXPECT_EQ(common::GetEvent(30, a.path()), "Arbeit");
  a.execute(QStringLiteral("UPDATE customevents SET Event = 'Büro' WHERE evno = 0"));
  common::library().sDBPassword = b.password();
  ASSERT_TRUE(common::readCustomEventNames(b.path()));
  EXPECT_EQ(common::GetEvent(30, a.path()), "Arbeit");
  EXPECT_EQ(common::GetEvent(30, b.path()), "Urlaub");
  common::library().sDBPassword = a.password();
  ASSERT_TRUE(common::readCustomEventNames(a.path()));
  EXPECT_EQ(common::GetEvent(30, a.path()), "Büro");
  // A file whose names were never read is read when first asked.
  common::library().customEventNames.clear();
  EXPECT_EQ(common::GetEvent(30, a.path()), "Büro");
}

// A grid's lists offer the own events and stock comments of the file its
// rows were read from: naming another patient (password first or file first)
// changes them only with the load of that patient's rows, so that a row of A
// is never given an event by a name of B.
TEST_F(OwnEventNames, AGridsListsAreThoseOfTheFileItShows) {
  struct Case {
    const char* name;
    std::function<std::unique_ptr<MeasurementGrid>()> showA;
  };
  const auto shown = [this]<typename Grid>() -> std::unique_ptr<MeasurementGrid> { return gridOf<Grid>(a); };
  const std::vector<Case> cases{
      {"glucose grid", [&] { return shown.template operator()<BGDataEntry>(); }},
      {"pressure grid", [&] { return shown.template operator()<BPDataEntry>(); }},
      {"insulin grid", [&] { return shown.template operator()<IGDataEntry>(); }},
      {"meal grid", [&] { return shown.template operator()<MZDataEntry>(); }},
      {"sport grid", [&] { return shown.template operator()<SPDataEntry>(); }},
      {"medication grid", [&] { return shown.template operator()<MedDataEntry>(); }},
  };
  // Whether a grid's lists are those of the patient with the own name.
  const auto listsOf = [](const MeasurementGrid& grid, const char* ownName) {
    const QString name = QString::fromUtf8(ownName);
    return grid.eventList()->findText(name) >= 0 &&
           grid.commentList()->findText(QStringLiteral("Kommentar ") + name) >= 0;
  };
  for (const Case& test : cases) {
    for (const bool passwordFirst : {true, false}) {
      SCOPED_TRACE(std::string(test.name) + (passwordFirst ? ", password first" : ", file first"));
      common::library().customEventNames.clear();
      auto grid = test.showA();
      ASSERT_TRUE(listsOf(*grid, "Arbeit"));
      if (passwordFirst) {
        hostNames(*grid, b);
      } else {
        grid->setProperty("DatabaseName", b.path());
        grid->setProperty("DBPW", b.password());
      }
      EXPECT_TRUE(listsOf(*grid, "Arbeit"));
      EXPECT_FALSE(listsOf(*grid, "Urlaub"));
      grid->RefreshData();
      EXPECT_TRUE(listsOf(*grid, "Urlaub"));
      EXPECT_FALSE(listsOf(*grid, "Arbeit"));
    }
  }
}

// A read of a file that fails (the host's password of the moment is wrong)
// tells nothing of its names: a control still showing rows it read from
// that file goes on naming their events, and a file asked while it could
// not be read is read again once it can.
TEST_F(OwnEventNames, AFailedReadKeepsNoNamesOfItsFile) {
  auto shown = gridOf<BGDataEntry>(a);
  ASSERT_TRUE(firstRow(*shown->grid()).contains(QStringLiteral("Arbeit")));
  common::library().sDBPassword = QStringLiteral("falsches-wort");
  auto failed = std::make_unique<BGDataEntry>();
  failed->initProperties();
  failed->setDatabaseName(a.path());
  failed->RefreshData();
  ASSERT_EQ(failed->count(), 0);
  EXPECT_TRUE(firstRow(*shown->grid()).contains(QStringLiteral("Arbeit")))
      << firstRow(*shown->grid()).toStdString();

  common::library().customEventNames.clear();
  common::library().sDBPassword = b.password();
  EXPECT_EQ(common::GetEvent(30, a.path()), QString());
  common::library().sDBPassword = a.password();
  EXPECT_EQ(common::GetEvent(30, a.path()), QStringLiteral("Arbeit"));
}

// A grid or the quick entry that read its rows soundly, a day of entries or
// a day of none, leaves no error behind in the library's error state: a
// report run or another control that lets the host reload it in an event
// takes the state for its own read's.
TEST_F(OwnEventNames, ASoundReadLeavesNoError) {
  const auto errorAfter = [](const std::function<void()>& read) {
    automation::errorState().clear();
    read();
    return automation::errorState().number();
  };
  for (const QDate day : {QDate(2004, 3, 7), QDate(2004, 3, 8)}) {
    const std::string when = day.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(errorAfter([&] { gridOf<BGDataEntry>(a, day); }), 0) << "BGDataEntry " << when;
    EXPECT_EQ(errorAfter([&] { gridOf<BPDataEntry>(a, day); }), 0) << "BPDataEntry " << when;
    EXPECT_EQ(errorAfter([&] { gridOf<IGDataEntry>(a, day); }), 0) << "IGDataEntry " << when;
    EXPECT_EQ(errorAfter([&] { gridOf<MZDataEntry>(a, day); }), 0) << "MZDataEntry " << when;
    EXPECT_EQ(errorAfter([&] { gridOf<SPDataEntry>(a, day); }), 0) << "SPDataEntry " << when;
    EXPECT_EQ(errorAfter([&] { gridOf<MedDataEntry>(a, day); }), 0) << "MedDataEntry " << when;
  }
  EXPECT_EQ(errorAfter([&] { quickEntryOf(a); }), 0) << "QuickEntry";
}

}  // namespace
}  // namespace zevaro::grids::testing
