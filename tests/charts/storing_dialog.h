#pragma once

// An edit dialog as the charts reach it through the dispatcher, which stores
// what the user typed: a new entry on the day it was handed, or the entry it
// was opened on marked as changed, in the file its binding names, opened with
// the password that file opens with while the dialog is shown. The host may
// take its turn while the dialog is shown. The dialog then closes as
// cancelled, so that the chart is not drawn anew and the user's session goes
// on over the same picture.
#include <QDateTime>
#include <QObject>
#include <QString>
#include <functional>

#include "common/library_state.h"
#include "database/entry_file.h"
#include "database/write_session.h"
#include "platform/automation/ole_date.h"

namespace chart_test {

class BindingOfDialog : public QObject {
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

// Runs the host's answer to a signal of a control.
class HostAnswer : public QObject {
  Q_OBJECT

 public:
  HostAnswer(QObject* control, const char* signal, std::function<void()> answer)
      : QObject(control), answer_(std::move(answer)) {
    connect(control, signal, this, SLOT(answer()));
  }

 public slots:
  void answer() {
    if (answer_) answer_();
  }

 private:
  std::function<void()> answer_;
};

class StoringDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(int templateid MEMBER templateid)
  Q_PROPERTY(bool isTemplate MEMBER isTemplate)
  Q_PROPERTY(int id MEMBER id)
  Q_PROPERTY(bool bAddnew MEMBER bAddnew)
  Q_PROPERTY(QDateTime vDatefrom MEMBER vDatefrom)
  Q_PROPERTY(short iCurrentField MEMBER iCurrentField)
  Q_PROPERTY(short iLastKey MEMBER iLastKey)
  Q_PROPERTY(bool bIsLocked MEMBER bIsLocked)
  Q_PROPERTY(short bgUnit MEMBER bgUnit)

 public:
  // `table` is the diary table of the dialog's kind; `hostTurn` runs while it is shown.
  StoringDialog(QString name, QString table, std::function<void()> hostTurn)
      : name_(std::move(name)), table_(std::move(table)), hostTurn_(std::move(hostTurn)) {
    (new BindingOfDialog(this))->setObjectName(QStringLiteral("Data1"));
  }

  Q_INVOKABLE void Edit() {
    if (hostTurn_) hostTurn_();
    const QString path = findChild<BindingOfDialog*>(QStringLiteral("Data1"))->DatabaseName;
    const zevaro::database::PasswordOfFile password({path, zevaro::database::passwordToOpen(path)});
    zevaro::database::DatabaseSession db(path, zevaro::database::DatabaseSession::Mode::Write);
    const QString typed = QStringLiteral("getippt in ") + name_;
    if (bAddnew) {
      const QDate day = vDatefrom.date();
      db.execute(QStringLiteral("INSERT INTO %1 (vdate, vtime, comment) VALUES (#%2/%3/%4#, #12:34#, '%5')")
                     .arg(table_)
                     .arg(day.month())
                     .arg(day.day())
                     .arg(day.year())
                     .arg(typed));
    } else {
      db.execute(QStringLiteral("UPDATE %1 SET comment = '%2' WHERE ID = %3").arg(table_, typed).arg(id));
    }
    db.finish();
    zevaro::common::library().bEditCancelled = true;
  }

  int templateid = 0;
  bool isTemplate = false;
  int id = 0;
  bool bAddnew = false;
  QDateTime vDatefrom;
  short iCurrentField = 0;
  short iLastKey = 0;
  bool bIsLocked = false;
  short bgUnit = 0;

 private:
  QString name_;
  QString table_;
  std::function<void()> hostTurn_;
};

}  // namespace chart_test
