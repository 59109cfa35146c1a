// A grid's pop-up menu acts on the rows the grid shows: the host writes a
// member that names what to show (another file, password, period, time
// window, template or unit) and does not read the grid again before the user
// chooses New, Edit, Delete or a day template. The dialog is handed the file
// with its password, the template and a day of the rows shown, the delete and
// the template reach the file shown, and the grid reads the rows shown again
// afterwards. Patient B, named by the host, stays byte for byte.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <cmath>
#include <functional>
#include <memory>

#include "common/library_state.h"
#include "database/entry_file.h"
#include "database/reader_session.h"
#include "dialogs/edit_dispatcher.h"
#include "diary/chrono_prot.h"
#include "grid_fixture.h"
#include "grids/bg_data_entry.h"
#include "grids/bp_data_entry.h"
#include "grids/ig_data_entry.h"
#include "grids/med_data_entry.h"
#include "grids/mz_data_entry.h"
#include "grids/sp_data_entry.h"
#include "grids/therapy_templates.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_date.h"
#include "platform/grid/unbound_grid.h"

namespace zevaro::grids::testing {
namespace {

using zevaro::testing::PatientDb;

// The same day as the text 3/7/2004 in fill(); the two have to change together, and the dates the
// host writes lie outside it.
const QDate kShownDay(2004, 3, 7);

// The diary tables and their template tables.
constexpr const char* kDiaryTables[] = {"glucose", "pressure",   "insulin",
                                        "intakes", "activities", "medicaldata"};
constexpr const char* kTemplateTables[] = {"template_insulin", "template_intakes", "template_activities",
                                           "template_medicaldata"};

// Holds two patients' files with the same record ids but different comments and passwords. A
// command that strays to file B would find a matching record there, so only the comments, the path
// and the bytes tell which file was used.
class MenuOnShownRows : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = common::library();
    common::library().bLockImported = false;
    // These six names get a dialog that notes its opening in openings, so the arguments New and
    // Edit hand over can be compared after the command.
    for (const char* name : {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit"}) {
      common::registerEditDialog(QLatin1String(name),
                                 [this] { return std::make_unique<RecordingDialog>(openings); });
    }
    fill(a, "A");
    fill(b, "B");
    // Taken once the files are filled and before a grid opens them: aBefore is what restoreA()
    // writes back, bBefore what B must still equal.
    aBefore = bytes(a);
    bBefore = bytes(b);
    common::library().sDBPassword = a.password();
  }

  void TearDown() override {
    // The registered functions hold a pointer to this fixture, so they must go before it does.
    common::releaseEditDialogs();
    common::library() = saved_;
  }

  // One entry of each kind on the shown day and a day template with a row of
  // each therapy kind: the same record ids in both files, the comment names
  // the file (and "-Vorlage" the template).
  static void fill(PatientDb& file, const char* name) {
    const QString comment = QLatin1String(name);
    file.glucose("3/7/2004", "07:30", 120, 0, 0, comment)
        .pressure("3/7/2004", "09:00", 140, 90, 70, 0, comment)
        .insulin("3/7/2004", "07:35", 6, 0, true, QStringLiteral("Kurz"), 0, comment)
        .meal("3/7/2004", "07:40", 4, QStringLiteral("Brot"), 0, comment)
        .sport("3/7/2004", "18:00", 30, QStringLiteral("Rad"), 0, comment)
        .medication("3/7/2004", "08:00", 1, QStringLiteral("Metformin"), 1, 0, comment);
    // A second entry of each kind late on the same day, which stays shown.
    file.glucose("3/7/2004", "23:00", 130, 0, 0, comment)
        .pressure("3/7/2004", "23:00", 130, 80, 60, 0, comment)
        .insulin("3/7/2004", "23:00", 8, 0, true, QStringLiteral("Kurz"), 0, comment)
        .meal("3/7/2004", "23:00", 1, QStringLiteral("Apfel"), 0, comment)
        .sport("3/7/2004", "23:00", 10, QStringLiteral("Gehen"), 0, comment)
        .medication("3/7/2004", "23:00", 1, QStringLiteral("Metformin"), 1, 0, comment);
    // Template 1 is the one the template rows below belong to through template_id; the day
    // template command brings the grid's row of it into the diary.
    file.row("templates",
             {{"template_id", 1}, {"desc", "Alltag"}, {"isactive", -1}, {"type", 0}, {"applyon", ""}});
    // The suffix tells a row that came from the template apart from a diary entry: A-Vorlage
    // against A.
    const QString templateComment = comment + QStringLiteral("-Vorlage");
    const QVariant time = PatientDb::time(QStringLiteral("12:00"));
    file.row("template_insulin", {{"template_id", 1},
                                  {"vtime", time},
                                  {"bolusie", 4.0},
                                  {"basalie", 0.0},
                                  {"desc", "Kurz"},
                                  {"comment", templateComment},
                                  {"method", 0},
                                  {"rapid", true}});
    file.row(
        "template_intakes",
        {{"template_id", 1}, {"vtime", time}, {"value", 5}, {"desc", "Reis"}, {"comment", templateComment}});
    file.row("template_activities", {{"template_id", 1},
                                     {"vtime", time},
                                     {"value", 20},
                                     {"desc", "Gymnastik"},
                                     {"event", 0},
                                     {"comment", templateComment},
                                     {"method", 0}});
    file.row("template_medicaldata", {{"template_id", 1},
                                      {"vtime", time},
                                      {"value", 1},
                                      {"desc", "Metformin"},
                                      {"event", 0},
                                      {"comment", templateComment},
                                      {"oadtype", 1},
                                      {"method", 0}});
  }

  static QByteArray bytes(const PatientDb& file) {
    QFile in(file.path());
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("not readable");
  }
  void restoreA() {
    // Truncating drops whatever a command added beyond the old length. The file is overwritten in
    // place, so the grid has to be closed by then.
    QFile out(a.path());
    ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
    out.write(aBefore);
  }

  // The comments of a table's rows (template rows: the template's).
  static QStringList comments(const PatientDb& file, const QString& table) {
    QStringList values;
    const database::PasswordOfFile password({file.path(), file.password()});
    database::ReaderSession session(file.path(), true);
    // By record id, not by time: a row that a template adds comes last, giving A, A, A-Vorlage.
    database::ReaderQuery query = session.open(QStringLiteral("SELECT * FROM %1 ORDER BY ID").arg(table));
    // An empty list is a proper result, namely after the only template row is deleted, so a failed
    // query must return something else.
    if (!query.isOpen()) return {QStringLiteral("not readable")};
    for (query.moveFirst(); !query.atEnd(); query.moveNext())
      values << query.field("comment").toString().trimmed();
    return values;
  }
  // The days of the diary rows of A that are not on the day shown.
  static QStringList daysElsewhere(const PatientDb& file) {
    QStringList days;
    const database::PasswordOfFile password({file.path(), file.password()});
    database::ReaderSession session(file.path(), true);
    for (const char* table : kDiaryTables) {
      database::ReaderQuery query =
          session.open(QStringLiteral("SELECT vdate FROM %1").arg(QLatin1String(table)));
      for (query.moveFirst(); query.isOpen() && !query.atEnd(); query.moveNext()) {
        // An OLE date counts days in its whole part and the time in its fraction, so floor leaves
        // the day: 38053.5, noon on 7 March 2004, becomes 38053. A value that does not convert
        // counts as day 0 and is therefore listed.
        const double day = std::floor(automation::cDate(query.field("vdate")).valueOr(0));
        if (day != automation::toOleDate(kShownDay))
          days << QLatin1String(table) + QLatin1Char(' ') + QString::number(day);
      }
    }
    return days;
  }

  // The host's writes that name what to show, by member; a grid meets those
  // its meta-object publishes.
  struct HostWrite {
    const char* member;
    // Gets the value the grid has now, so that a switch such as templateid can be given the other
    // one; writing the same value again would test nothing.
    std::function<QVariant(const QVariant& before)> value;
  };
  std::vector<HostWrite> hostWrites() const {
    // Days well away from the shown one: a day template that took the host's period would add its
    // row in April, which daysElsewhere() lists.
    const auto april = [](int day) { return QVariant(automation::toOleDate(QDate(2004, 4, day))); };
    return {
        {"DatabaseName", [this](const QVariant&) { return QVariant(b.path()); }},
        {"DBPW", [this](const QVariant&) { return QVariant(b.password()); }},
        {"datefrom", [april](const QVariant&) { return april(1); }},
        {"DateUntil", [april](const QVariant&) { return april(14); }},
        {"TimeFrom", [](const QVariant&) { return QVariant(automation::toOleTime(QTime(22, 0))); }},
        {"TimeUntil", [](const QVariant&) { return QVariant(automation::toOleTime(QTime(5, 0))); }},
        {"templateid",
         [](const QVariant& before) { return QVariant::fromValue<short>(before.toInt() == 0 ? 1 : 0); }},
        {"bgUnit",
         [](const QVariant& before) { return QVariant::fromValue<short>(before.toInt() == 0 ? 1 : 0); }},
    };
  }
  // Writes one member (nullptr: every one the control publishes); the names written.
  QStringList write(QObject& control, const char* only) const {
    QStringList written;
    const QMetaObject& meta = *control.metaObject();
    for (const HostWrite& host : hostWrites()) {
      if (only != nullptr && qstrcmp(only, host.member) != 0) continue;
      // A member the grid does not publish is skipped rather than failed, so one list serves all
      // six grids.
      const int index = meta.indexOfProperty(host.member);
      if (index < 0 || !meta.property(index).isWritable()) continue;
      const QMetaProperty property = meta.property(index);
      EXPECT_TRUE(property.write(&control, host.value(property.read(&control)))) << host.member;
      written << QLatin1String(host.member);
    }
    return written;
  }

  // A grid of A over the day shown, the diary or template 1.
  template <typename Grid>
  static std::unique_ptr<MeasurementGrid> gridOf(const PatientDb& file, short templateId) {
    auto grid = std::make_unique<Grid>();
    grid->initProperties();
    grid->setDBPW(file.password());
    grid->setDatabaseName(file.path());
    // A grid class without settemplateid still compiles here and shows the diary whatever
    // templateId says; the test asks for template 1 only where the kind has a template table.
    if constexpr (requires { grid->settemplateid(templateId); }) grid->settemplateid(templateId);
    grid->setdatefrom(automation::toOleDate(kShownDay));
    grid->setDateUntil(automation::toOleDate(kShownDay));
    grid->setTimeFrom(0.0);
    grid->setTimeUntil(automation::toOleTime(QTime(23, 59)));
    grid->setEditMode(0);
    // The menu must not block: the test needs ShowContextMenu to return while the menu is open in
    // order to trigger an entry itself.
    grid->setMenuPopupModal(false);
    // From here on the rows shown belong to the file, template and day set above; the test makes
    // its host writes after this and calls no load of its own.
    grid->RefreshData();
    return grid;
  }
  // The cast is unchecked, so Grid must be the class that gridOf made; each entry of kinds names
  // the same class for both.
  template <typename Grid>
  static QStringList shownComments(const MeasurementGrid& grid) {
    QStringList values;
    for (std::int32_t i = 0; i < grid.count(); ++i)
      values << static_cast<const Grid&>(grid).rows()[static_cast<size_t>(i)].comment.trimmed();
    return values;
  }

  std::shared_ptr<std::vector<DialogOpening>> openings = std::make_shared<std::vector<DialogOpening>>();
  ui::ScriptedUiService user;
  LanguageTexts texts;
  PatientDb a{QStringLiteral("passwort-a")};
  PatientDb b{QStringLiteral("kennwort-b")};
  QByteArray aBefore, bBefore;

 private:
  common::LibraryState saved_;
};

// Every grid, every menu command, after every host write of its meta-object
// and after all of them at once.
TEST_F(MenuOnShownRows, EveryCommandActsOnTheFileTemplateAndDayShown) {
  struct Kind {
    const char* name;
    std::function<std::unique_ptr<MeasurementGrid>(const PatientDb&, short)> make;
    std::function<QStringList(const MeasurementGrid&)> shown;
    const char* table;
    const char* templateTable;  // nullptr: no day templates
  };
  const std::vector<Kind> kinds{
      {"glucose", gridOf<BGDataEntry>, shownComments<BGDataEntry>, "glucose", nullptr},
      {"pressure", gridOf<BPDataEntry>, shownComments<BPDataEntry>, "pressure", nullptr},
      {"insulin", gridOf<IGDataEntry>, shownComments<IGDataEntry>, "insulin", "template_insulin"},
      {"meals", gridOf<MZDataEntry>, shownComments<MZDataEntry>, "intakes", "template_intakes"},
      {"sport", gridOf<SPDataEntry>, shownComments<SPDataEntry>, "activities", "template_activities"},
      {"medication", gridOf<MedDataEntry>, shownComments<MedDataEntry>, "medicaldata",
       "template_medicaldata"},
  };
  // The first three values serve as the argument of menuEntry and all four as index into
  // commandNames, so their order must stay.
  enum Command { New, Edit, Delete, DayTemplate };
  const char* commandNames[] = {"New", "Edit", "Delete", "day template"};
  const QString aConnect = QStringLiteral(";PWD=") + a.password();

  for (const Kind& kind : kinds) {
    for (short shownTemplate : {0, 1}) {
      if (shownTemplate != 0 && kind.templateTable == nullptr) continue;
      const QString table = QLatin1String(shownTemplate != 0 ? kind.templateTable : kind.table);
      // The template has a single row, the diary two. Within this loop the name hides the
      // fixture's function template shownComments.
      const QStringList shownComments = shownTemplate != 0 ? QStringList{"A-Vorlage"} : QStringList{"A", "A"};
      // Each member the grid publishes alone, then all of them.
      std::vector<const char*> writes{nullptr};
      {
        // Built only to ask which members are published, by the same check that write() makes, so
        // no round for a named member runs without its write.
        auto probe = kind.make(a, shownTemplate);
        const QMetaObject& meta = *probe->metaObject();
        for (const HostWrite& host : hostWrites()) {
          const int index = meta.indexOfProperty(host.member);
          if (index >= 0 && meta.property(index).isWritable()) writes.push_back(host.member);
        }
      }
      for (Command command : {New, Edit, Delete, DayTemplate}) {
        // A day template fills the diary, so it is tried only on grids that have templates and are
        // showing the diary.
        if (command == DayTemplate && (kind.templateTable == nullptr || shownTemplate != 0)) continue;
        for (const char* only : writes) {
          SCOPED_TRACE(
              QStringLiteral("%1 grid of %2, %3 after %4")
                  .arg(QLatin1String(kind.name),
                       shownTemplate != 0 ? QStringLiteral("template 1") : QStringLiteral("the diary"),
                       QLatin1String(commandNames[command]),
                       only != nullptr ? QLatin1String(only) : QStringLiteral("every write"))
                  .toStdString());
          openings->clear();
          {
            // The enclosing block closes the grid before the files are checked and A is written
            // back.
            auto grid = kind.make(a, shownTemplate);
            ASSERT_EQ(kind.shown(*grid), shownComments);
            write(*grid, only);
            // Read after the writes, as the host's DBPW may have changed it; the command must
            // leave behind whatever stood here.
            const QString hostPassword = common::library().sDBPassword;
            // Row 0 is the earliest entry, the one fill() wrote first, so its id is 1 and Edit and
            // Delete below have a known target.
            grid->grid()->setRow(0);
            grid->ShowContextMenu();
            QStringList expected = shownComments;
            if (command == DayTemplate) {
              auto* therapy = static_cast<TherapyGridBase*>(grid.get());
              QAction* offered = therapy->templateMenu()->entry(2);
              ASSERT_NE(offered, nullptr);
              ASSERT_TRUE(offered->isVisible());
              offered->trigger();
              expected << QStringLiteral("A-Vorlage");
              EXPECT_EQ(comments(a, table), expected);
            } else {
              // The answer has to be ready before trigger(), which runs the command and, for
              // Delete, its question before it returns.
              user.answer(ui::MessageAnswer::Yes);
              grid->menuEntry(command)->trigger();
            }
            grid->contextMenu()->hide();
            if (command == Delete) {
              expected.removeFirst();
              EXPECT_EQ(comments(a, table), expected);
            }
            if (command == New || command == Edit) {
              ASSERT_EQ(openings->size(), 1u);
              const DialogOpening& opened = openings->front();
              // Path, connect string and template are those of the load, even in rounds where the
              // host has named B's file, B's password or the other template.
              EXPECT_EQ(opened.file, a.path());
              EXPECT_EQ(opened.connect, aConnect);
              EXPECT_EQ(opened.templateId, shownTemplate);
              EXPECT_EQ(opened.addNew, command == New);
              if (command == Edit) {
                EXPECT_EQ(opened.id, 1);
              }
              // Template rows are filled with a time but no date, so a day is compared for the
              // diary alone.
              if (shownTemplate == 0) {
                EXPECT_EQ(opened.day.toDateTime().date(), kShownDay);
              }
            } else {
              EXPECT_TRUE(openings->empty());
            }
            // The rows shown are read again, and the host's password stays.
            EXPECT_TRUE(grid->lastLoadSucceeded());
            // The grid lists by time, expected by record id: a template row of 12:00 stands before
            // an entry of 23:00, so both lists are sorted before they are compared.
            QStringList shownAfter = kind.shown(*grid);
            shownAfter.sort();
            expected.sort();
            EXPECT_EQ(shownAfter, expected);
            EXPECT_EQ(common::library().sDBPassword, hostPassword);
          }
          EXPECT_EQ(daysElsewhere(a), QStringList{});
          // A failure prints this message instead of the bytes of both files, as EXPECT_EQ would.
          EXPECT_TRUE(bytes(b) == bBefore) << "patient B's file was written";
          // Undoes the round: the host's write may have left B's password, and a delete or a
          // template has changed A. The next grid then finds the rows and ids its expectations
          // count on.
          common::library().sDBPassword = a.password();
          restoreA();
        }
      }
    }
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
