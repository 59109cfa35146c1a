#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>

#include "common/event_codes.h"
#include "common/library_state.h"
#include "database/sql_diary.h"
#include "database/sql_templates.h"
#include "dialogs/edit_dispatcher.h"
#include "fixtures/patient_db.h"
#include "platform/automation/ole_date.h"
#include "platform/language/language_dll.h"
#include "stand_ins.h"

using namespace zevaro::common;
using zevaro::automation::toOleDate;
using zevaro::automation::toOleTime;
namespace sql = zevaro::database;

namespace {

// Dates count days and times are fractions of a day, so 6:00 is 0.25 and 1 March 2004 is 38047.
// The same doubles go into EditEntry and into the expected queries, so the query texts can be
// compared literally.
const double kMarch1 = toOleDate(QDate(2004, 3, 1));
const double kMarch31 = toOleDate(QDate(2004, 3, 31));
const double kSix = toOleTime(QTime(6, 0));
const double kTen = toOleTime(QTime(22, 0));

// Stand-in dialogs for every kind, one shared log for dialogs, bindings and
// callers, and a patient database with one own event and two stock comments.
class EditDispatcher : public ::testing::Test {
 protected:
  // Built once for the suite, so a test that changed these rows would change the lists later tests
  // see. The own event with evno 0 turns up in the expected event lists as code 30.
  static void SetUpTestSuite() {
    patient = new zevaro::testing::PatientDb();
    patient->row("customevents", {{"evno", 0}, {"Event", "Eigen"}});
    patient->row("COMMENTS", {{"desc", "nüchtern"}}).row("COMMENTS", {{"desc", "nach Sport"}});
  }
  static void TearDownTestSuite() {
    delete patient;
    patient = nullptr;
  }

  void SetUp() override {
    // The copy must be taken before the first change below, because TearDown restores the library
    // from it.
    saved_ = library();
    // 5610 to 5620 name the kinds, and 5621 and 5622 wrap such a name: 5610 put into 5622 gives
    // "Blutzucker bearbeiten".
    library().objLanguage = std::make_shared<zevaro::language::LanguageDLL>(QHash<int, QString>{
        {5610, "Blutzucker"},
        {5611, "Blutdruck"},
        {5612, "Insulin"},
        {5613, "Insulin (Vorlage)"},
        {5614, "Mahlzeit"},
        {5615, "Mahlzeit (Vorlage)"},
        {5616, "Sport"},
        {5617, "Sport (Vorlage)"},
        {5618, "Medikament"},
        {5619, "Medikament (Vorlage)"},
        {5620, "Arztbesuch"},
        {5621, "%1 (gesperrt)"},
        {5622, "%1 bearbeiten"},
    });
    library().sDBPassword = patient->password();
    library().bLockImported = false;
    releaseEditDialogs();
    // The inner lambda keeps only the pointer `name`, which stays valid because the names passed
    // in are string literals. It also captures the fixture, so it must not run once the test is
    // over.
    const auto plain = [this](const char* name) {
      registerEditDialog(name, [this, name] {
        ++made_[name];
        return std::make_unique<standin::EditDialog>(log, true);
      });
    };
    registerEditDialog("frmBGEdit", [this] {
      ++made_["frmBGEdit"];
      return std::make_unique<standin::GlucoseDialog>(log);
    });
    for (const char* name : {"frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit"}) plain(name);
    // Made with false where the other plain dialogs get true: this one has no event or comment
    // lists.
    registerEditDialog("frmDocEdit", [this] {
      ++made_["frmDocEdit"];
      return std::make_unique<standin::EditDialog>(log, false);
    });
    caller.DatabaseName = patient->path();
  }
  // The dialogs go first, while the fixture that their factories count into still exists and the
  // library still holds the test's state.
  void TearDown() override {
    releaseEditDialogs();
    library() = saved_;
  }

  // The cast is unchecked and holds because every factory in SetUp makes an EditDialog or a
  // GlucoseDialog, which derives from it. The dialog returned is the one the next edit of that
  // kind uses, so a test can prepare it beforehand.
  standin::EditDialog* dialogOf(qint16 kind) {
    return static_cast<standin::EditDialog*>(editDialog(editDialogName(kind)));
  }

  // An edit of an existing record from the caller's March range.
  bool edit(QObject* from, qint16 kind, qint32 templateId = 0, qint32 recordId = 42, bool locked = false) {
    // Also drops what a test logged while preparing a dialog, such as a caption write. The 2 and 0
    // in the call arrive in the dialog as iCurrentField and iLastKey, and the first false as
    // bAddnew.
    log->clear();
    return EditEntry(from, kind, templateId, recordId, kMarch1, kMarch31, kSix, kTen, 2, 0, false, locked);
  }

  static zevaro::testing::PatientDb* patient;
  // Must stay declared before `caller`, which is initialised from it; members are initialised in
  // the order of declaration.
  standin::Log log = std::make_shared<QStringList>();
  standin::DataEntry caller{log};
  QHash<QString, int> made_;

 private:
  LibraryState saved_;
};

// Builds an expected event list: the default codes that pass the filter, in default order, then
// the extras at the end. With c < 27 and {30}, the codes below 27 come first and "30" last.
QStringList codesOf(const std::function<bool(int)>& offered, const QList<int>& extras = {}) {
  QStringList codes;
  for (qint16 code : defaultEventOrder())
    if (offered(code)) codes.append(QString::number(code));
  for (int code : extras) codes.append(QString::number(code));
  return codes;
}

zevaro::testing::PatientDb* EditDispatcher::patient = nullptr;

}  // namespace

// The whole log is compared, so an extra, missing or reordered write fails. The query is set after
// the other properties and before Edit, and the caller is refreshed only once Edit has returned.
TEST_F(EditDispatcher, GlucoseEditWritesTheDialogInOrder) {
  caller.bgUnit = 1;
  EXPECT_TRUE(edit(&caller, kEntryGlucose));
  EXPECT_EQ(*log, (QStringList{
                      "bgUnit=1",
                      "Connect=;PWD=" + patient->password(),
                      "DatabaseName=" + patient->path(),
                      "templateid=0",
                      "isTemplate=false",
                      "id=42",
                      "bAddnew=false",
                      "vDatefrom=2004-03-01 00:00",
                      "iCurrentField=2",
                      "iLastKey=0",
                      "bIsLocked=false",
                      "windowTitle=Blutzucker bearbeiten",
                      "RecordSource=" + sql::SQL_Glucose(42, kMarch1, kMarch31, kSix, kTen, "", "0", ""),
                      "Edit",
                      "RefreshData",
                  }));
  // The glucose list: every default code but 57 and those from 77, then the own event.
  EXPECT_EQ(dialogOf(kEntryGlucose)->eventsAtEdit, codesOf([](int c) { return c != 57 && c < 77; }, {30}));
  EXPECT_FALSE(library().bEditCancelled);
}

TEST_F(EditDispatcher, EveryWayOfCancellingReportsNoChange) {
  // All rounds use the same dialog object, so the later OK also shows that nothing of a cancelled
  // edit lingers in it.
  for (standin::Closing closing :
       {standin::Closing::CancelButton, standin::Closing::Escape, standin::Closing::CloseButton}) {
    dialogOf(kEntrySport)->closing = closing;
    EXPECT_FALSE(edit(&caller, kEntrySport)) << static_cast<int>(closing);
    EXPECT_FALSE(log->contains("RefreshData"));
    EXPECT_TRUE(log->contains("Edit"));
    // The return value alone reports the cancel; the library flag is down again by the time
    // EditEntry returns.
    EXPECT_FALSE(library().bEditCancelled);
  }
  // The same dialog closed with OK afterwards refreshes the caller once.
  dialogOf(kEntrySport)->closing = standin::Closing::Ok;
  EXPECT_TRUE(edit(&caller, kEntrySport));
  EXPECT_EQ(log->count("RefreshData"), 1);
}

// A dialog is locked only if the library's lock and the record's own lock are both set; the rows
// cover all four combinations. The last row follows the locked one on the same dialog, so it also
// shows that the lock comes off again.
TEST_F(EditDispatcher, LockAndCaptionFollowTheLibraryLock) {
  struct Case {
    bool lockImported;
    bool locked;
    bool dialogLocked;
    const char* caption;
  } cases[] = {
      {false, true, false, "windowTitle=Blutdruck bearbeiten"},
      {false, false, false, "windowTitle=Blutdruck bearbeiten"},
      {true, true, true, "windowTitle=Blutdruck (gesperrt)"},
      {true, false, false, "windowTitle=Blutdruck bearbeiten"},
  };
  for (const auto& c : cases) {
    library().bLockImported = c.lockImported;
    standin::EditDialog* dialog = dialogOf(kEntryPressure);
    dialog->setWindowTitle("");  // so each caption write shows as a change
    EXPECT_TRUE(edit(&caller, kEntryPressure, 0, 42, c.locked));
    EXPECT_EQ(dialog->bIsLocked(), c.dialogLocked);
    EXPECT_TRUE(log->contains(c.caption)) << log->join(", ").toStdString();
    // The dialog applied the lock: only its cancel button stays usable.
    EXPECT_EQ(dialog->findChild<QLineEdit*>("txtValue")->isEnabled(), !c.dialogLocked);
    EXPECT_EQ(dialog->findChild<QComboBox*>("cbEvents")->isEnabled(), !c.dialogLocked);
    // isHidden() reports the panel's own state, whereas isVisible() would also be false whenever
    // the dialog itself is not on screen.
    EXPECT_EQ(dialog->findChild<QWidget*>("contLocked")->isHidden(), !c.dialogLocked);
  }
}

TEST_F(EditDispatcher, WithoutLanguageTheDialogKeepsItsCaption) {
  library().objLanguage.reset();
  standin::EditDialog* dialog = dialogOf(kEntryMedication);
  dialog->setWindowTitle("Medikament");
  EXPECT_TRUE(edit(&caller, kEntryMedication));
  EXPECT_EQ(dialog->windowTitle(), "Medikament");
  EXPECT_TRUE(log->contains("Edit"));
}

// A template id other than 0 sets isTemplate in these rows, but its effect differs by kind.
// Insulin, meal, sport and medication switch to a template query without a date range and to a
// "(Vorlage)" caption. Pressure, here with template 3, keeps its ordinary query and caption. The
// doctor query takes the dates but no times.
TEST_F(EditDispatcher, KindsPickDialogQueryAndEventList) {
  struct Case {
    qint16 kind;
    qint32 templateId;
    const char* dialog;
    QString recordSource;
    bool isTemplate;
    const char* caption;
  } cases[] = {
      {kEntryGlucoseAlias, 0, "frmBGEdit", sql::SQL_Glucose(42, kMarch1, kMarch31, kSix, kTen, "", "0", ""),
       false, "Blutzucker bearbeiten"},
      {kEntryPressure, 3, "frmBPEdit", sql::SQL_Pressure(42, kMarch1, kMarch31, kSix, kTen, "", "0"), true,
       "Blutdruck bearbeiten"},
      {kEntryInsulin, 0, "frmIGEdit", sql::SQL_Insulin(42, 0, kMarch1, kMarch31, kSix, kTen, "", "0", ""),
       false, "Insulin bearbeiten"},
      {kEntryInsulin, 7, "frmIGEdit", sql::SQL_Insulin_Template(42, 7), true, "Insulin (Vorlage) bearbeiten"},
      {kEntryMeal, 7, "frmBUEdit", sql::SQL_Intakes_Template(42, 7), true, "Mahlzeit (Vorlage) bearbeiten"},
      {kEntrySport, 0, "frmSPEdit", sql::SQL_activities(42, kMarch1, kMarch31, kSix, kTen, "", "0"), false,
       "Sport bearbeiten"},
      {kEntrySport, 7, "frmSPEdit", sql::SQL_Activities_Template(42, 7), true, "Sport (Vorlage) bearbeiten"},
      {kEntryMedication, 0, "frmMedEdit", sql::SQL_medicaldata(42, kMarch1, kMarch31, kSix, kTen, "", "0"),
       false, "Medikament bearbeiten"},
      {kEntryMedication, 7, "frmMedEdit", sql::SQL_medicaldata_Template(42, 7), true,
       "Medikament (Vorlage) bearbeiten"},
      {kEntryDoctorVisit, 0, "frmDocEdit", sql::SQL_Doctor(42, kMarch1, kMarch31, 0, ""), false,
       "Arztbesuch bearbeiten"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(editDialogName(c.kind), c.dialog);
    EXPECT_TRUE(edit(&caller, c.kind, c.templateId));
    auto* dialog = static_cast<standin::EditDialog*>(editDialog(c.dialog));
    EXPECT_EQ(dialog->findChild<standin::DataBinding*>("Data1")->RecordSource(), c.recordSource) << c.dialog;
    EXPECT_EQ(dialog->isTemplate(), c.isTemplate) << c.dialog;
    EXPECT_EQ(dialog->windowTitle(), c.caption);
    EXPECT_EQ(log->count("Edit"), 1);
  }
  // Kind 255 offers every code (list kind 256), the doctor-visit dialog has no lists.
  EXPECT_EQ(dialogOf(kEntryGlucoseAlias)->eventsAtEdit, codesOf([](int) { return true; }, {30}));
  EXPECT_TRUE(dialogOf(kEntryDoctorVisit)->eventsAtEdit.isEmpty());
}

TEST_F(EditDispatcher, NewMealIsLookedUpAtTheCurrentMinute) {
  // A new meal uses the current minute as both time bounds instead of the 6:00 to 22:00 handed in.
  // At 14:07:35 both bounds are 14:07, with the seconds dropped.
  const auto sourceAt = [](const QTime& now) {
    const double minute = toOleTime(QTime(now.hour(), now.minute()));
    return sql::SQL_intakes(0, kMarch1, kMarch31, minute, minute, "", "0", "");
  };
  // The minute may turn during the call: started at 14:07:59, the edit may use 14:07 or 14:08. The
  // query is therefore built before and after, and either one is accepted.
  const QString before = sourceAt(QTime::currentTime());
  log->clear();
  // Called directly because edit() passes false for a new entry; here the record id is 0 and the
  // add flag true.
  EXPECT_TRUE(EditEntry(&caller, kEntryMeal, 0, 0, kMarch1, kMarch31, kSix, kTen, 0, 0, true, false));
  const QString after = sourceAt(QTime::currentTime());
  const QString used = dialogOf(kEntryMeal)->findChild<standin::DataBinding*>("Data1")->RecordSource();
  EXPECT_TRUE(used == before || used == after) << used.toStdString();
  EXPECT_TRUE(log->contains("bAddnew=true"));
  EXPECT_TRUE(log->contains("id=0"));
}

TEST_F(EditDispatcher, KindsWithoutDialogChangeNothing) {
  for (qint16 kind : {qint16(kEntryNone), qint16(6), qint16(7), qint16(11), qint16(-5)}) {
    EXPECT_EQ(editDialogName(kind), "");
    EXPECT_FALSE(edit(&caller, kind)) << kind;
    EXPECT_TRUE(log->isEmpty()) << kind;  // no dialog was written and the caller was not refreshed
  }
  // No factory ran either, so an unknown kind is turned away before a dialog is made.
  EXPECT_TRUE(made_.isEmpty());
}

TEST_F(EditDispatcher, UnregisteredDialogChangesNothing) {
  // The kind still has a dialog name, but nothing can be made for it. The next SetUp registers a
  // working factory again.
  registerEditDialog("frmSPEdit", nullptr);
  EXPECT_FALSE(edit(&caller, kEntrySport));
  EXPECT_FALSE(log->contains("RefreshData"));
}

TEST_F(EditDispatcher, CallersWithoutSomeMembers) {
  // The insulin and intake graph has no event order and no glucose unit.
  standin::InsulinGraph graph{log};
  graph.DatabaseName = patient->path();
  // Without an order from the caller the list follows the default one: for sport the codes below
  // 27, then the own event.
  EXPECT_TRUE(edit(&graph, kEntrySport));
  EXPECT_EQ(dialogOf(kEntrySport)->eventsAtEdit, codesOf([](int c) { return c < 27; }, {30}));
  EXPECT_TRUE(log->contains("RefreshData"));

  // The order matters: the first edit gives the shared glucose dialog unit 1, then the graph,
  // which has no unit, opens the same dialog. The log was emptied in between, so the missing entry
  // concerns the graph's edit alone.
  caller.bgUnit = 1;
  EXPECT_TRUE(edit(&caller, kEntryGlucose));
  EXPECT_TRUE(edit(&graph, kEntryGlucose));
  EXPECT_FALSE(log->contains("bgUnit=1"));  // not written again: the dialog keeps its unit
  EXPECT_EQ(static_cast<standin::GlucoseDialog*>(dialogOf(kEntryGlucose))->bgUnit(), 1);

  // The blood-pressure chart has nothing to refresh by name; the edit still counts.
  standin::PressureChart chart{log};
  chart.UserEventList = "*";
  EXPECT_TRUE(edit(&chart, kEntryPressure));
  // value(0) yields an empty string for an empty list, so a missing list fails the comparison
  // instead of reading out of range.
  EXPECT_EQ(dialogOf(kEntryPressure)->eventsAtEdit.value(0), "2");  // the chart's own order
}

TEST_F(EditDispatcher, OneDialogPerKindAndListsFromTheDatabase) {
  // An ordinary edit and a template edit of one kind share a dialog: the factory runs once and
  // Edit twice.
  EXPECT_TRUE(edit(&caller, kEntryInsulin));
  EXPECT_TRUE(edit(&caller, kEntryInsulin, 7));
  EXPECT_EQ(made_.value("frmIGEdit"), 1);
  standin::EditDialog* dialog = dialogOf(kEntryInsulin);
  EXPECT_EQ(dialog->editCalls, 2);
  // The comment list holds the stock comments once, however often it was filled.
  EXPECT_EQ(dialog->commentsAtEdit, 2);
  // Index 1 is the second comment inserted in SetUpTestSuite. Had the second edit added to the
  // list without emptying it, the count above would be 4.
  EXPECT_EQ(dialog->findChild<QComboBox*>("cbComments")->itemText(1), "nach Sport");
  // The insulin list: own event, then the pump and alarm codes with texts (none in this pack but 101 and
  // 102).
  EXPECT_EQ(dialog->eventsAtEdit, codesOf([](int c) { return c < 27 || c > 69; }, {30, 101, 102}));
}

TEST(LockFormControls, LocksInputsButKeepsCancel) {
  QDialog dialog;
  auto* input = new QLineEdit(&dialog);
  auto* list = new QComboBox(&dialog);
  // An editable drop-down owns an inner line edit, which is a text box in its own right. Unlocking
  // has to leave it usable too, hence the check on lineEdit() at the end.
  list->setEditable(true);
  auto* check = new QCheckBox(&dialog);
  auto* label = new QLabel(&dialog);
  // Both buttons carry the same object name and differ only in their Index property. Index 1 is
  // the cancel button that stays usable under the lock; index 0 is disabled.
  QPushButton* buttons[2];
  for (int index = 0; index < 2; ++index) {
    buttons[index] = new QPushButton(&dialog);
    buttons[index]->setObjectName("Command1");
    buttons[index]->setProperty("Index", index);
  }
  auto* panel = new QFrame(&dialog);
  panel->setObjectName("contLocked");
  panel->hide();

  LockFormControls(&dialog, true);
  EXPECT_FALSE(input->isEnabled());
  EXPECT_FALSE(list->isEnabled());
  EXPECT_FALSE(buttons[0]->isEnabled());
  EXPECT_TRUE(buttons[1]->isEnabled());
  EXPECT_TRUE(check->isEnabled());  // neither text box, drop-down nor command button
  EXPECT_TRUE(label->isEnabled());
  EXPECT_FALSE(panel->isHidden());

  // Run on the widgets just locked, so it shows that a lock can be undone in full, panel included.
  LockFormControls(&dialog, false);
  for (QWidget* widget : {static_cast<QWidget*>(input), static_cast<QWidget*>(list),
                          static_cast<QWidget*>(buttons[0]), static_cast<QWidget*>(buttons[1])})
    EXPECT_TRUE(widget->isEnabled());
  EXPECT_TRUE(list->lineEdit()->isEnabled());
  EXPECT_TRUE(panel->isHidden());
}

// Modes 1 and 2 give the same writes, and mode 0 changes the marquee and shows the record
// selectors. Refresh comes last, after the properties are set. Each case has a fresh grid, so its
// log holds only that call.
TEST(SetGridEditMode, MarqueeAndRecordSelectorsByMode) {
  struct Case {
    qint16 mode;
    QStringList writes;
  } cases[] = {
      {1, {"MarqueeStyle=4", "RecordSelectors=false", "MultiSelect=0", "Refresh"}},
      {2, {"MarqueeStyle=4", "RecordSelectors=false", "MultiSelect=0", "Refresh"}},
      {0, {"MarqueeStyle=1", "RecordSelectors=true", "MultiSelect=0", "Refresh"}},
  };
  for (const auto& c : cases) {
    standin::Grid grid;
    SetGridEditMode(&grid, c.mode);
    EXPECT_EQ(*grid.log, c.writes) << c.mode;
  }
  // A null grid must be accepted; the test passes if the call simply returns.
  SetGridEditMode(nullptr, 1);
}
