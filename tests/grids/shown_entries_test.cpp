// Two patient files whose entries share record ids: a control shows A's
// entries, the host names B (as it does when the user switches patients) and
// the control is not read again before the user acts on a row it still
// shows. The edit goes through the real record dialog. Afterwards B is byte
// for byte what it was, and A holds what the user did.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "common/edit_dispatcher.h"
#include "common/form_controls.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/reader_session.h"
#include "dialogs/register_dialogs.h"
#include "diary/chrono_prot.h"
#include "fixtures/patient_db.h"
#include "grids/sp_data_entry.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_grid.h"
#include "platform/ui/scripted_ui_service.h"

namespace zevaro::grids::testing {
namespace {

using zevaro::testing::PatientDb;

// Patient A and patient B, each with a glucose reading, a sport entry in the
// diary and a day template with one sport row: the same record ids in both
// files, and the template row has the id of the diary's sport entry.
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

  static void fill(PatientDb& file, int glucose, const char* sport, const char* templateSport) {
    file.glucose("3/7/2004", "07:30", glucose).sport("3/7/2004", "18:00", 30, QString::fromUtf8(sport));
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

  // One column of a table of a file, one text per row in id order.
  static QStringList column(const PatientDb& file, const QString& table, const QString& name) {
    QStringList values;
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

  std::unique_ptr<diary::ChronoProt> protocolOfA() {
    QWidget* widget = automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.ChronoProt"));
    std::unique_ptr<diary::ChronoProt> prot(qobject_cast<diary::ChronoProt*>(widget));
    prot->initProperties();
    prot->resize(520, 300);
    prot->setDatabaseName(a->path());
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

  // A sport grid of A, over 7 March 2004 or over day template 1.
  std::unique_ptr<SPDataEntry> sportGridOfA(short templateId) {
    auto grid = std::make_unique<SPDataEntry>();
    grid->initProperties();
    grid->setDatabaseName(a->path());
    grid->settemplateid(templateId);
    grid->setdatefrom(automation::toOleDate(QDate(2004, 3, 7)));
    grid->setDateUntil(automation::toOleDate(QDate(2004, 3, 7)));
    grid->setTimeFrom(0.0);
    grid->setTimeUntil(automation::toOleTime(QTime(23, 59)));
    grid->setEditMode(0);
    grid->setMenuPopupModal(false);
    grid->RefreshData();
    return grid;
  }
  // The pop-up menu's entry (1 edit, 2 delete) on the grid's first row.
  static void menu(SPDataEntry& grid, int entry) {
    grid.grid()->setRow(0);
    grid.ShowContextMenu();
    grid.menuEntry(entry)->trigger();
    grid.contextMenu()->hide();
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
         prot->setDatabaseName(b->path());
         prot->grid()->setRow(rowWith(*prot, QStringLiteral("120")));
         QString shown;
         onDialog("txtValue", QStringLiteral("250"), &shown);
         prot->mnu_Click(3);
         EXPECT_EQ(shown, QStringLiteral("120"));
         EXPECT_EQ(column(*a, QStringLiteral("glucose"), QStringLiteral("value")), QStringList{"250"});

         // Shown from A again, B named again: Delete on A's sport row.
         prot->setDatabaseName(a->path());
         prot->RefreshData();
         prot->setDatabaseName(b->path());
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
         grid->setDatabaseName(b->path());
         QString shown;
         onDialog("txtDesc", QStringLiteral("Rennrad"), &shown);
         menu(*grid, 1);
         EXPECT_EQ(shown, QStringLiteral("Rad"));
         EXPECT_EQ(column(*a, QStringLiteral("activities"), QStringLiteral("desc")), QStringList{"Rennrad"});
       }},
      {"sport grid of a template, the diary named: edit, then delete",
       [&] {
         auto grid = sportGridOfA(1);
         grid->setDatabaseName(b->path());
         grid->settemplateid(0);
         QString shown;
         onDialog("txtDesc", QStringLiteral("Dehnen"), &shown);
         menu(*grid, 1);
         EXPECT_EQ(shown, QStringLiteral("Gymnastik"));
         EXPECT_EQ(column(*a, QStringLiteral("template_activities"), QStringLiteral("desc")),
                   QStringList{"Dehnen"});
         EXPECT_EQ(column(*a, QStringLiteral("activities"), QStringLiteral("desc")), QStringList{"Rad"});

         auto again = sportGridOfA(1);
         again->setDatabaseName(b->path());
         again->settemplateid(0);
         user.answer(ui::MessageAnswer::Yes);
         menu(*again, 2);
         EXPECT_TRUE(column(*a, QStringLiteral("template_activities"), QStringLiteral("desc")).isEmpty());
         EXPECT_EQ(column(*a, QStringLiteral("activities"), QStringLiteral("desc")), QStringList{"Rad"});
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    PatientDb fileA;
    PatientDb fileB;
    fill(fileA, 120, "Rad", "Gymnastik");
    fill(fileB, 45, "Laufen", "Yoga");
    a = &fileA;
    b = &fileB;
    const QByteArray before = bytes(fileB);
    test.session();
    EXPECT_TRUE(bytes(fileB) == before) << "patient B's file was written";
    EXPECT_EQ(column(fileB, QStringLiteral("glucose"), QStringLiteral("value")), QStringList{"45"});
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
