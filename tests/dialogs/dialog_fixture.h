#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <memory>

#include "common/library_state.h"
#include "fixtures/patient_db.h"
#include "platform/ui/scripted_ui_service.h"

namespace dialogs_test {

// The control that asks for an edit: what the dispatcher reads of it, and how
// often it was told to refresh.
class Caller : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString DatabaseName MEMBER DatabaseName)
  Q_PROPERTY(QString UserEventList MEMBER UserEventList)
  Q_PROPERTY(short bgUnit MEMBER bgUnit)
 public:
  Q_INVOKABLE void RefreshData() { ++refreshes; }
  QString DatabaseName;
  QString UserEventList;
  short bgUnit = 0;
  int refreshes = 0;
};

// What an opening of a dialog through the dispatcher gave.
struct Outcome {
  bool changed = false;     // the dispatcher's result
  bool stayedOpen = false;  // the user's steps left the dialog open (closed then with Cancel)
};

// How a dialog is opened.
struct Opening {
  qint16 kind = 0;
  qint32 recordId = 0;
  bool addNew = false;
  qint16 currentField = 0;
  qint16 lastKey = 0;
  bool locked = false;
  qint32 templateId = 0;
  QString day = QStringLiteral("3/7/2004");
};

// The opening of an entry of a kind: an existing record (id), or a new one.
inline Opening opening(qint16 kind, qint32 id, bool addNew = false, qint32 templateId = 0) {
  Opening o;
  o.kind = kind;
  o.recordId = id;
  o.addNew = addNew;
  o.templateId = templateId;
  return o;
}

// A patient database, the real dialogs registered with the dispatcher, a
// language pack of the texts the dialogs show, and a scripted user for the
// message boxes.
class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens the dialog through the dispatcher and runs the user's steps while it
  // is shown; a dialog the steps left open is cancelled afterwards.
  Outcome open(const Opening& opening, const std::function<void(QDialog&)>& steps);

  // A child of the dialog by name; fails the test when there is none.
  template <typename Widget>
  static Widget* child(QDialog& dialog, const char* name) {
    auto* widget = dialog.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static QPushButton* okButton(QDialog& dialog);
  static QPushButton* cancelButton(QDialog& dialog);
  static void clickOk(QDialog& dialog);
  // Replaces the text of a text box by typing.
  static void type(QWidget* input, const QString& text);

  // The first row's field of a query on the patient database; null without a row.
  QVariant value(const QString& sql, const char* field) const;
  int count(const QString& table) const;
  // Runs an action statement on the patient database.
  void execute(const QString& sql) const;

  // A new scripted user: no message boxes shown yet.
  void freshUser() {
    user.reset();
    user = std::make_unique<zevaro::ui::ScriptedUiService>();
  }

  // The texts of the message boxes shown so far.
  QStringList messages() const;

  zevaro::testing::PatientDb db;
  std::unique_ptr<zevaro::ui::ScriptedUiService> user;
  Caller caller;

 private:
  zevaro::common::LibraryState saved_;
};

// The time of day of an OLE date, "hh:mm".
QString timeText(const QVariant& oleTime);
// The day of an OLE date, "d.M.yyyy".
QString dateText(const QVariant& oleDate);

}  // namespace dialogs_test
