#pragma once

// A measurement grid over a small patient database, shown and active so that
// Qt Test can type into it, with a stand-in for the edit dialogs, scripted
// message boxes and a language component with recognisable texts.
#include <gtest/gtest.h>

#include <QDate>
#include <QObject>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "common/library_state.h"
#include "database/entry_file.h"
#include "dialogs/edit_dispatcher.h"
#include "fixtures/patient_db.h"
#include "grids/measurement_grid.h"
#include "platform/language/language_dll.h"
#include "platform/ui/scripted_ui_service.h"

// Texts in failure messages as text.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace zevaro::grids::testing {

// The dialog's data binding: the file and record source the dispatcher binds.
class BindingStandIn : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(QString Connect MEMBER Connect)
  Q_PROPERTY(QString RecordSource MEMBER RecordSource)

 public:
  using QObject::QObject;
  QString DatabaseName;
  QString Connect;
  QString RecordSource;
};

// The edit dialog as the grids reach it through the dispatcher: records each
// opening with the members the dispatcher wrote, and the file it was bound to.
class DialogStandIn : public QObject {
  Q_OBJECT
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(bool bAddnew MEMBER bAddnew)
  Q_PROPERTY(bool bIsLocked MEMBER bIsLocked)
  Q_PROPERTY(double vDatefrom MEMBER vDatefrom)
  Q_PROPERTY(short iCurrentField MEMBER iCurrentField)

 public:
  DialogStandIn(std::shared_ptr<QStringList> log, bool* cancel, std::shared_ptr<QStringList> files)
      : log_(std::move(log)), cancel_(cancel), files_(std::move(files)), binding_(new BindingStandIn(this)) {
    binding_->setObjectName(QStringLiteral("Data1"));
  }
  Q_INVOKABLE void Edit();

  int id = 0;
  bool bAddnew = false;
  bool bIsLocked = false;
  double vDatefrom = 0;
  short iCurrentField = 0;

 private:
  std::shared_ptr<QStringList> log_;
  bool* cancel_;
  std::shared_ptr<QStringList> files_;
  BindingStandIn* binding_;
};

// What the dispatcher handed an edit dialog: the file its data binding was
// given and the password that file opens with, the template, record and day, and whether it adds.
struct DialogOpening {
  QString file;
  QString connect;
  int templateId = 0;
  int id = 0;
  bool addNew = false;
  QVariant day;
};

// An edit dialog that keeps what it was handed and closes with OK, storing
// nothing itself.
class RecordingDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(int templateid MEMBER templateid)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(bool bAddnew MEMBER bAddnew)
  Q_PROPERTY(QVariant vDatefrom MEMBER vDatefrom)

 public:
  explicit RecordingDialog(std::shared_ptr<std::vector<DialogOpening>> openings)
      : openings_(std::move(openings)), binding_(new BindingStandIn(this)) {
    binding_->setObjectName(QStringLiteral("Data1"));
  }
  Q_INVOKABLE void Edit() {
    // The password is the one the dialog's file opens with while it is shown.
    openings_->push_back({binding_->DatabaseName,
                          QStringLiteral(";PWD=") + database::passwordToOpen(binding_->DatabaseName),
                          templateid, id, bAddnew, vDatefrom});
  }

  int templateid = 0;
  int id = 0;
  bool bAddnew = false;
  QVariant vDatefrom;

 private:
  std::shared_ptr<std::vector<DialogOpening>> openings_;
  BindingStandIn* binding_;
};

// Puts a language component with the given texts in place while it lives.
class LanguageTexts {
 public:
  LanguageTexts();
  ~LanguageTexts();
  LanguageTexts(const LanguageTexts&) = delete;
  LanguageTexts& operator=(const LanguageTexts&) = delete;

 private:
  std::shared_ptr<language::LanguageDLL> previous_;
};

// The user's answers to the message boxes, where the host acts while the
// next box is shown (its timer, its answer to another control) before the
// user answers it.
class HostActsAtTheBox : public ui::ScriptedUiService {
 public:
  explicit HostActsAtTheBox(std::function<void()> whileShown) : whileShown_(std::move(whileShown)) {}
  ui::MessageAnswer showMessage(const ui::MessageBox& box) override {
    if (const std::function<void()> act = std::exchange(whileShown_, nullptr)) act();
    return ScriptedUiService::showMessage(box);
  }

 private:
  std::function<void()> whileShown_;
};

class GridFixture : public ::testing::Test {
 protected:
  GridFixture();
  ~GridFixture() override;

  // Shows the control with a size and makes it the active window.
  void show(MeasurementGrid& control);
  // A new-instance control over the fixture file for one whole day, edited
  // in the grid (EditMode 0); not loaded yet.
  void prepare(MeasurementGrid& control, const QDate& day);
  // The same over another file, with that file's password for the library,
  // shown and loaded.
  void openOver(MeasurementGrid& control, const zevaro::testing::PatientDb& file, const QDate& day);
  // A preferred insulin of the patient (shares of a dose in percent).
  void preferredInsulin(const char* name, int bolus, int basal, bool rapid, bool selectable, int order);
  // The stored entries of a table, one text per row (without the keys), in
  // date and time order.
  QStringList stored(const QString& table);
  // The same for any table: the columns named, the rows that meet the
  // condition (all when empty), in date, time and key order. Days read
  // dd.mm.yyyy, times hh:nn, other cells as text.
  QStringList stored(const QString& table, const QStringList& columns, const QString& condition = {});
  // The same of another file.
  QStringList stored(const zevaro::testing::PatientDb& file, const QString& table);
  QStringList stored(const zevaro::testing::PatientDb& file, const QString& table, const QStringList& columns,
                     const QString& condition = {});
  // Types a text into a cell: the first key starts the edit, the rest goes
  // into the cell editor; Enter ends it when `enter` is true. When the key
  // opens a list over the cell instead, the whole text goes into the list.
  void type(MeasurementGrid& control, int row, int column, const QString& text, bool enter = true);
  // The menu's Delete of the first row, answered Yes by the user after the
  // host named and loaded the other file while the question was shown.
  static void deleteFirstRowWhileTheHostLoads(MeasurementGrid& control,
                                              const zevaro::testing::PatientDb& other) {
    HostActsAtTheBox user([&] {
      control.setDatabaseName(other.path());
      control.RefreshData();
    });
    user.answer(ui::MessageAnswer::Yes);
    control.grid()->setRow(0);
    control.menuChoice(2);
    EXPECT_EQ(user.messages().size(), 1);
  }
  // The texts of the message boxes shown so far.
  QStringList messageTexts() const;

  ui::ScriptedUiService ui;
  LanguageTexts texts;
  zevaro::testing::PatientDb db;
  std::shared_ptr<QStringList> dialogLog = std::make_shared<QStringList>();
  // The file each dialog opening was bound to, and the password the library
  // opened files with meanwhile ("path|password").
  std::shared_ptr<QStringList> dialogFiles = std::make_shared<QStringList>();
  bool cancelDialog = false;
};

}  // namespace zevaro::grids::testing
