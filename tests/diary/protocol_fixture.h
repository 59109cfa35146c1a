/*
 * Puts a ChronoProt over a small database and gives tests ways to find a row, read a cell and
 * select a row. An edit started in the control ends in StandInDialog::Edit, which appends to the
 * fixture's calls list and answers by its acceptDialogs flag, so a test sets the flag first,
 * triggers the edit and then reads calls. SetUp leaves the control without rows: a test calls
 * RefreshData before it looks at any.
 */
#pragma once

// A protocol made as a host makes it, over a fixture patient of three days
// (Friday 5 to Sunday 7 March 2004), with stand-in edit dialogs registered
// with the edit dispatcher.
#include <gtest/gtest.h>

#include <QDialog>
#include <QTest>
#include <memory>

#include "common/language_text.h"
#include "common/library_state.h"
#include "dialogs/edit_dispatcher.h"
#include "diary/chrono_prot.h"
#include "fixtures/patient_db.h"
#include "platform/automation/control_factory.h"
#include "platform/grid/unbound_grid.h"

namespace protocol_test {

using zevaro::diary::ChronoProt;
using zevaro::testing::PatientDb;

// What the stand-in dialogs were handed, one entry per Edit call.
struct EditCall {
  QString dialog;
  int id = -1;
  bool addNew = false;
  bool locked = false;
  QVariant dateFrom;
};

// An edit dialog with the members the dispatcher hands values to; Edit
// records them and closes with OK or cancel as the test asks.
class StandInDialog : public QDialog {
  Q_OBJECT
  Q_PROPERTY(int templateid MEMBER templateid)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(bool bAddnew MEMBER bAddnew)
  Q_PROPERTY(QVariant vDatefrom MEMBER vDatefrom)
  Q_PROPERTY(short iCurrentField MEMBER iCurrentField)
  Q_PROPERTY(short iLastKey MEMBER iLastKey)
  Q_PROPERTY(bool bIsLocked MEMBER bIsLocked)
  Q_PROPERTY(short bgUnit MEMBER bgUnit)

 public:
  // Both pointers must outlive the dialog. The flag is read when Edit runs, not here, so a test
  // can change the answer between two edits.
  StandInDialog(QString name, QList<EditCall>* calls, bool* accept)
      : name_(std::move(name)), calls_(calls), accept_(accept) {}

  Q_INVOKABLE void Edit() {
    // Filled by position, so the order must match EditCall's fields. Recording comes before the
    // answer, so a cancelled edit is listed too.
    calls_->append({name_, id, bAddnew, bIsLocked, vDatefrom});
    if (*accept_) {
      accept();
    } else {
      reject();
    }
  }

  int templateid = 0;
  int id = 0;
  bool bAddnew = false;
  QVariant vDatefrom;
  short iCurrentField = 0;
  short iLastKey = 0;
  bool bIsLocked = false;
  short bgUnit = 0;

 private:
  QString name_;
  QList<EditCall>* calls_;
  bool* accept_;
};

class ProtocolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lists as eight rows, one separator per day plus five entries; tests rely on the positions:
    // row 0 is Friday's separator, row 1 the 07:30 value, row 3 Saturday's separator.
    db.glucose("3/5/2004", "07:30", 120)
        .insulin("3/5/2004", "08:00", 4, 0, false, "Actrapid")
        .meal("3/6/2004", "12:00", 3.5, "Mittag")
        .mealItem("Brot", 2.0)
        .glucose("3/6/2004", "13:00", 95, 0, 5, QStringLiteral("nach dem Essen"), 1)
        .sport("3/7/2004", "18:00", 30, "Laufen");
    // Shared by every control, so a test that sets another file's password has to put this one
    // back.
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    zevaro::common::releaseEditDialogs();
    for (const char* name :
         {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit", "frmDocEdit"}) {
      const QString dialog = QString::fromLatin1(name);
      zevaro::common::registerEditDialog(
          dialog, [this, dialog] { return std::make_unique<StandInDialog>(dialog, &calls, &acceptDialogs); });
    }
    QWidget* widget =
        zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.ChronoProt"));
    prot.reset(qobject_cast<ChronoProt*>(widget));
    ASSERT_TRUE(prot);
    prot->initProperties();
    prot->resize(520, 300);
    prot->setDatabaseName(db.path());
    prot->setdatefrom(PatientDb::date(QStringLiteral("3/5/2004")));
    prot->setDateUntil(PatientDb::date(QStringLiteral("3/7/2004")));
    prot->setTimeUntil(PatientDb::time(QStringLiteral("23:59")));
    // Connected after the setters, so the counters hold only what the test itself causes.
    QObject::connect(prot.get(), &ChronoProt::DataModified, prot.get(), [this] { ++dataModified; });
    QObject::connect(prot.get(), &ChronoProt::ParameterChanged, prot.get(), [this] { ++parameterChanged; });
    QObject::connect(prot.get(), &ChronoProt::StatusChanged, prot.get(),
                     [this](const QString& text) { statuses.append(text); });
  }

  void TearDown() override {
    // The registered factories capture this fixture and must not stay behind once it is gone.
    zevaro::common::releaseEditDialogs();
    zevaro::common::library().bLockImported = false;
  }

  // The index of the first row whose entry text contains the text.
  int rowWith(const QString& text) const {
    // Searches the raw entry, which has \r between its lines even where the cell shows a blank:
    // "30 min" finds the sport row, "Sport 30" finds nothing.
    for (std::size_t i = 0; i < prot->rows().size(); ++i)
      if (prot->rows()[i].sEntry.contains(text)) return static_cast<int>(i);
    return -1;
  }
  // An invalid value, such as column 1 of a separator, becomes an empty string.
  QString cell(int row, int column) const {
    return prot->GetCellText(ChronoProt::BookmarkFromRow(row), column).toString();
  }
  void makeCurrent(int row) { prot->grid()->setRow(row); }

  // Declared before prot, so the control is destroyed while the database still exists.
  PatientDb db;
  std::unique_ptr<ChronoProt> prot;
  QList<EditCall> calls;
  bool acceptDialogs = true;
  int dataModified = 0;
  int parameterChanged = 0;
  QStringList statuses;
};

}  // namespace protocol_test
