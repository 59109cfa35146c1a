// Two patient files whose entries share record ids and whose passwords
// differ: a control shows A's entries, the host names B and B's password (as
// it does when the user switches patients) and the control is not read again
// before the user acts on a row it still shows. The edit goes through the
// real record dialog. Afterwards B is byte for byte what it was, and A holds
// what the user did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/form_controls.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/entry_file.h"
#include "database/reader_session.h"
#include "dialogs/edit_dispatcher.h"
#include "dialogs/register_dialogs.h"
#include "diary/chrono_prot.h"
#include "fixtures/patient_db.h"
#include "grids/bg_data_entry.h"
#include "grids/bp_data_entry.h"
#include "grids/sp_data_entry.h"
#include "grids/therapy_templates.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_grid.h"
#include "platform/ui/scripted_ui_service.h"

namespace zevaro::grids::testing {
namespace {

using zevaro::testing::PatientDb;

// Patient A and patient B, each with a glucose reading, a pressure reading,
// a sport entry in the diary and a day template with one sport row: the same
// record ids in both files, and the template row has the id of the diary's
// sport entry.
class ShownEntries : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = common::library();
    common::library().sDBPassword = QString::fromLatin1(PatientDb::kPassword);
    common::library().bLockImported = false;
    common::createLanguageComponent(QStringLiteral("de"));
    common::releaseEditDialogs();
    dialogs::registerRecordEditDialogs();
  }

  void TearDown() override {
    common::releaseEditDialogs();
    common::library() = saved_;
  }

  static void fill(PatientDb& file, int glucose, int systolic, const char* sport, const char* templateSport) {
    file.glucose("3/7/2004", "07:30", glucose)
        .pressure("3/7/2004", "09:00", systolic, systolic - 50, 70)
        .sport("3/7/2004", "18:00", 30, QString::fromUtf8(sport));
    file.row("templates",
             {{"template_id", 1}, {"desc", "Alltag"}, {"isactive", -1}, {"type", 0}, {"applyon", ""}});
    file.row("template_activities", {{"template_id", 1},
                                     {"vtime", PatientDb::time("08:00")},
                                     {"value", 20},
                                     {"desc", QString::fromUtf8(templateSport)},
                                     {"event", 0},
                                     {"comment", ""},
                                     {"method", 0}});
  }

  static QByteArray bytes(const PatientDb& file) {
    QFile in(file.path());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("not readable");
  }

  // One column of a table of a file, one text per row in id order (read
  // with the file's own password).
  static QStringList column(const PatientDb& file, const QString& table, const QString& name) {
    QStringList values;
    const database::PasswordOfFile password({file.path(), file.password()});
    database::ReaderSession session(file.path(), true);
    database::ReaderQuery query = session.open(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    if (!query.isOpen()) return {QStringLiteral("not readable")};
    for (query.moveFirst(); !query.atEnd(); query.moveNext())
      values << query.field(name).toString().trimmed();
    return values;
  }

  // Runs the user's steps on the record dialog once it is shown; a dialog the
  // steps leave open is cancelled. `shown` receives the text box's text.
  void onDialog(const char* textBox, const QString& typed, QString* shown) {
    QTimer::singleShot(0, [textBox, typed, shown] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog shown";
        return;
      }
      auto* box = dialog->findChild<QLineEdit*>(QLatin1String(textBox));
      if (box != nullptr) {
        *shown = box->text();
        box->clear();
        QTest::keyClicks(box, typed);
        QTest::mouseClick(qobject_cast<QPushButton*>(common::controlArrayElement(dialog, "Command1", 0)),
                          Qt::LeftButton);
      } else {
        ADD_FAILURE() << "no " << textBox;
      }
      if (dialog->isVisible()) dialog->reject();
    });
  }

  // The host names a patient: its password, then its file.
  static void hostNames(QObject& control, const PatientDb& file) {
    control.setProperty("DBPW", file.password());
    control.setProperty("DatabaseName", file.path());
  }

  std::unique_ptr<diary::ChronoProt> protocolOfA() {
    QWidget* widget = automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.ChronoProt"));
    std::unique_ptr<diary::ChronoProt> prot(qobject_cast<diary::ChronoProt*>(widget));
    prot->initProperties();
    prot->resize(520, 300);
    hostNames(*prot, *a);
    prot->setdatefrom(PatientDb::date(QStringLiteral("3/7/2004")));
    prot->setDateUntil(PatientDb::date(QStringLiteral("3/7/2004")));
    prot->setTimeUntil(PatientDb::time(QStringLiteral("23:59")));
    prot->RefreshData();
    return prot;
  }
  static int rowWith(const diary::ChronoProt& prot, const QString& text) {
    for (std::size_t i = 0; i < prot.rows().size(); ++i)
      if (prot.rows()[i].sEntry.contains(text)) return static_cast<int>(i);
    return -1;
  }

  // A grid of A over 7 March 2004 (a therapy grid: or over day template 1).
  template <typename Grid>
  std::unique_ptr<Grid> gridOfA(short templateId = 0) {
    auto grid = std::make_unique<Grid>();
    grid->initProperties();
    hostNames(*grid, *a);
    if constexpr (requires { grid->settemplateid(templateId); }) grid->settemplateid(templateId);
    grid->setdatefrom(automation::toOleDate(QDate(2004, 3, 7)));
    grid->setDateUntil(automation::toOleDate(QDate(2004, 3, 7)));
    grid->setTimeFrom(0.0);
    grid->setTimeUntil(automation::toOleTime(QTime(23, 59)));
    grid->setEditMode(0);
    grid->setMenuPopupModal(false);
    grid->RefreshData();
    return grid;
  }
  std::unique_ptr<SPDataEntry> sportGridOfA(short templateId) { return gridOfA<SPDataEntry>(templateId); }
  // The pop-up menu's entry (1 edit, 2 delete) on the grid's first row.
  static void menu(MeasurementGrid& grid, int entry) {
    grid.grid()->setRow(0);
    grid.ShowContextMenu();
    grid.menuEntry(entry)->trigger();
    grid.contextMenu()->hide();
  }

  // A reading grid of A, B named: the menu's Edit on A's reading (the dialog
  // shows `shown`, the user types `typed`), then the menu's Delete.
  template <typename Grid>
  void readingGridSession(const char* field, const char* shown, const char* typed, const char* table,
                          const char* name) {
    auto grid = gridOfA<Grid>();
    hostNames(*grid, *b);
    QString inDialog;
    onDialog(field, QLatin1String(typed), &inDialog);
    menu(*grid, 1);
    EXPECT_EQ(inDialog, QLatin1String(shown));
    EXPECT_EQ(column(*a, QLatin1String(table), QLatin1String(name)), QStringList{QLatin1String(typed)});

    auto again = gridOfA<Grid>();
    hostNames(*again, *b);
    menu(*again, 2);
    EXPECT_TRUE(column(*a, QLatin1String(table), QLatin1String(name)).isEmpty());
  }

  ui::ScriptedUiService user;
  // The two files of the case running.
  PatientDb* a = nullptr;
  PatientDb* b = nullptr;

 private:
  common::LibraryState saved_;
};

TEST_F(ShownEntries, EveryRowActsOnTheFileAndTemplateItWasShownFrom) {
  struct Case {
    const char* name;
    std::function<void()> session;
  };
  const std::vector<Case> cases{
      {"protocol: edit, then delete",
       [&] {
         auto prot = protocolOfA();
         hostNames(*prot, *b);
         prot->grid()->setRow(rowWith(*prot, QStringLiteral("120")));
         QString shown;
         onDialog("txtValue", QStringLiteral("250"), &shown);
         prot->mnu_Click(3);
         EXPECT_EQ(shown, QStringLiteral("120"));
         EXPECT_EQ(column(*a, QStringLiteral("glucose"), QStringLiteral("value")), QStringList{"250"});

         // Shown from A again, B named again: Delete on A's sport row.
         hostNames(*prot, *a);
         prot->RefreshData();
         hostNames(*prot, *b);
         prot->grid()->setRow(rowWith(*prot, QStringLiteral("Rad")));
         user.answer(ui::MessageAnswer::Yes);
         prot->mnu_Click(4);
         ASSERT_FALSE(user.messages().isEmpty());
         EXPECT_TRUE(user.messages().last().text.contains(QStringLiteral("Rad")));
         EXPECT_TRUE(column(*a, QStringLiteral("activities"), QStringLiteral("desc")).isEmpty());
         EXPECT_EQ(column(*a, QStringLiteral("template_activities"), QStringLiteral("desc")),
                   QStringList{"Gymnastik"});
       }},
      {"sport grid of the diary: edit",
       [&] {
         auto grid = sportGridOfA(0);
         hostNames(*grid, *b);
         QString shown;
         onDialog("txtDesc", QStringLiteral("Rennrad"), &shown);
         menu(*grid, 1);
         EXPECT_EQ(shown, QStringLiteral("Rad"));
         EXPECT_EQ(column(*a, QStringLiteral("activities"), QStringLiteral("desc")), QStringList{"Rennrad"});
       }},
      {"sport grid of a template, the diary named: edit, then delete",
       [&] {
         auto grid = sportGridOfA(1);
         hostNames(*grid, *b);
         grid->settemplateid(0);
         QString shown;
         onDialog("txtDesc", QStringLiteral("Dehnen"), &shown);
         menu(*grid, 1);
         EXPECT_EQ(shown, QStringLiteral("Gymnastik"));
         EXPECT_EQ(column(*a, QStringLiteral("template_activities"), QStringLiteral("desc")),
                   QStringList{"Dehnen"});
         EXPECT_EQ(column(*a, QStringLiteral("activities"), QStringLiteral("desc")), QStringList{"Rad"});

         auto again = sportGridOfA(1);
         hostNames(*again, *b);
         again->settemplateid(0);
         user.answer(ui::MessageAnswer::Yes);
         menu(*again, 2);
         EXPECT_TRUE(column(*a, QStringLiteral("template_activities"), QStringLiteral("desc")).isEmpty());
         EXPECT_EQ(column(*a, QStringLiteral("activities"), QStringLiteral("desc")), QStringList{"Rad"});
       }},
      {"sport grid of the diary: a day template inserted from the menu",
       [&] {
         auto grid = sportGridOfA(0);
         hostNames(*grid, *b);
         grid->grid()->setRow(0);
         grid->ShowContextMenu();
         QAction* offered = grid->templateMenu()->entry(2);
         ASSERT_NE(offered, nullptr);
         EXPECT_TRUE(offered->isVisible());
         offered->trigger();
         grid->contextMenu()->hide();
         EXPECT_EQ(column(*a, QStringLiteral("activities"), QStringLiteral("desc")),
                   (QStringList{"Rad", "Gymnastik"}));
       }},
      {"glucose grid: edit, then delete",
       [&] { readingGridSession<BGDataEntry>("txtValue", "120", "250", "glucose", "value"); }},
      {"pressure grid: edit, then delete",
       [&] { readingGridSession<BPDataEntry>("txtSys", "140", "150", "pressure", "BPSys"); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PatientDb fileA{QStringLiteral("passwort-a")};
    PatientDb fileB{QStringLiteral("kennwort-b")};
    fill(fileA, 120, 140, "Rad", "Gymnastik");
    fill(fileB, 45, 110, "Laufen", "Yoga");
    a = &fileA;
    b = &fileB;
    const QByteArray before = bytes(fileB);
    test.session();
    EXPECT_TRUE(bytes(fileB) == before) << "patient B's file was written";
    EXPECT_EQ(column(fileB, QStringLiteral("glucose"), QStringLiteral("value")), QStringList{"45"});
    // The host's password stays B's after the actions on A.
    EXPECT_EQ(common::library().sDBPassword, fileB.password());
  }
}

// A day template chosen from the menu goes into the day shown, not into the
// day the host named after the rows were read.
TEST_F(ShownEntries, ADayTemplateGoesIntoTheDayShown) {
  PatientDb fileA{QStringLiteral("passwort-a")};
  fill(fileA, 120, 140, "Rad", "Gymnastik");
  a = &fileA;
  auto grid = sportGridOfA(0);
  grid->setdatefrom(automation::toOleDate(QDate(2004, 3, 9)));
  grid->setDateUntil(automation::toOleDate(QDate(2004, 3, 9)));
  grid->grid()->setRow(0);
  grid->ShowContextMenu();
  QAction* offered = grid->templateMenu()->entry(2);
  ASSERT_NE(offered, nullptr);
  offered->trigger();
  grid->contextMenu()->hide();
  EXPECT_EQ(column(fileA, QStringLiteral("activities"), QStringLiteral("desc")),
            (QStringList{"Rad", "Gymnastik"}));
  const QStringList days = column(fileA, QStringLiteral("activities"), QStringLiteral("vdate"));
  EXPECT_EQ(days.size(), 2);
  EXPECT_EQ(days.value(0), days.value(1)) << "the template's entry is not on the day shown";
}

// The day-template submenu is offered in a grid that shows the diary and
// hidden in one that shows a template: the rows shown decide, not the
// template id the host names before reading again.
TEST_F(ShownEntries, DayTemplatesAreOfferedWhereTheDiaryIsShown) {
  PatientDb fileA{QStringLiteral("passwort-a")};
  fill(fileA, 120, 140, "Rad", "Gymnastik");
  a = &fileA;
  auto grid = sportGridOfA(1);
  const auto offered = [&grid] {
    grid->grid()->setRow(0);
    grid->ShowContextMenu();
    const bool visible = grid->templateMenu()->menuItem()->isVisible();
    grid->contextMenu()->hide();
    return visible;
  };
  EXPECT_FALSE(offered()) << "template shown";
  grid->settemplateid(0);
  EXPECT_FALSE(offered()) << "template shown, the diary named";
  grid->RefreshData();
  EXPECT_TRUE(offered()) << "diary shown";
  grid->settemplateid(1);
  EXPECT_TRUE(offered()) << "diary shown, a template named";
}

// The protocol's "go to a date" is offered when the rows listed cover
// several days, whatever period the host names after they were read.
TEST_F(ShownEntries, GoingToADateIsOfferedForTheDaysListed) {
  PatientDb fileA{QStringLiteral("passwort-a")};
  fill(fileA, 120, 140, "Rad", "Gymnastik");
  fileA.glucose("3/6/2004", "07:30", 110);
  a = &fileA;
  const double sixth = PatientDb::date(QStringLiteral("3/6/2004"));
  const double seventh = PatientDb::date(QStringLiteral("3/7/2004"));
  struct Case {
    const char* name;
    double readFrom, namedFrom;
    bool offered;
  };
  for (const Case& c : {Case{"two days read, one day named", sixth, seventh, true},
                        Case{"one day read, two days named", seventh, sixth, false}}) {
    SCOPED_TRACE(c.name);
    auto prot = protocolOfA();
    prot->setdatefrom(c.readFrom);
    prot->RefreshData();
    prot->setdatefrom(c.namedFrom);
    prot->UpdateMenus();
    EXPECT_EQ(prot->mnu()[0]->isVisible(), c.offered);
  }
}

// A delete the file refuses (a rule of the file keeps the entry) changes
// nothing, tells the host of no change and is said in the status text; the
// list shows the entry again.
TEST_F(ShownEntries, ADeleteTheFileRefusesIsSaid) {
  struct Case {
    const char* name;
    // The table whose deletes the file refuses, and the column and rows it keeps.
    const char* table;
    const char* column;
    QStringList kept;
    // Deletes A's row of the table as a user; the status texts said.
    std::function<QStringList()> session;
  };
  const auto said = [](const QSignalSpy& spy) {
    QStringList texts;
    for (const QList<QVariant>& arguments : spy) texts << arguments[0].toString();
    return texts;
  };
  const std::vector<Case> cases{
      {"protocol",
       "glucose",
       "value",
       {"120"},
       [&] {
         auto prot = protocolOfA();
         QSignalSpy status(prot.get(), &diary::ChronoProt::StatusChanged);
         QSignalSpy modified(prot.get(), &diary::ChronoProt::DataModified);
         prot->setConfirmDelete(false);
         prot->grid()->setRow(rowWith(*prot, QStringLiteral("120")));
         prot->mnu_Click(4);
         EXPECT_TRUE(modified.isEmpty());
         EXPECT_NE(rowWith(*prot, QStringLiteral("120")), -1) << "the entry is listed again";
         return said(status);
       }},
      {"glucose grid",
       "glucose",
       "value",
       {"120"},
       [&] {
         auto grid = gridOfA<BGDataEntry>();
         QSignalSpy status(grid.get(), &BGDataEntry::StatusChanged);
         QSignalSpy modified(grid.get(), &BGDataEntry::DataModified);
         menu(*grid, 2);
         EXPECT_TRUE(modified.isEmpty());
         EXPECT_EQ(grid->count(), 1) << "the entry is shown again";
         return said(status);
       }},
      {"sport grid of a day template",
       "template_activities",
       "desc",
       {"Gymnastik"},
       [&] {
         auto grid = sportGridOfA(1);
         QSignalSpy status(grid.get(), &SPDataEntry::StatusChanged);
         QSignalSpy modified(grid.get(), &SPDataEntry::DataModified);
         user.answer(ui::MessageAnswer::Yes);
         menu(*grid, 2);
         EXPECT_TRUE(modified.isEmpty());
         EXPECT_EQ(grid->count(), 1) << "the template row is shown again";
         return said(status);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PatientDb fileA{QStringLiteral("passwort-a")};
    PatientDb fileB{QStringLiteral("kennwort-b")};
    fill(fileA, 120, 140, "Rad", "Gymnastik");
    fileA.execute(QStringLiteral("CREATE TRIGGER keep_rows BEFORE DELETE ON %1 BEGIN "
                                 "SELECT RAISE(ABORT, 'refused'); END")
                      .arg(QLatin1String(test.table)));
    a = &fileA;
    b = &fileB;
    const QStringList texts = test.session();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_TRUE(texts.last().contains(QStringLiteral("refused"))) << texts.join("; ").toStdString();
    EXPECT_EQ(column(fileA, QLatin1String(test.table), QLatin1String(test.column)), test.kept);
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
