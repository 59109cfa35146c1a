#pragma once

#include <QList>
#include <QPointer>
#include <QQueue>
#include <QWidget>

#include "platform/ui/ui_service.h"

namespace zevaro::ui {

// A stand-in for the user in tests: answers message boxes with scripted
// answers and input boxes with scripted texts (in order; the first button when none is left), and records
// every box asked, the beeps, the pointer and the event-processing calls (the pending events still run).
// While it lives it is the installed service; it puts the previous one back when it ends.
class ScriptedUiService : public UiService {
 public:
  ScriptedUiService();
  ~ScriptedUiService() override;
  ScriptedUiService(const ScriptedUiService&) = delete;
  ScriptedUiService& operator=(const ScriptedUiService&) = delete;

  // The answers for the next message boxes, in order.
  void answer(MessageAnswer answer) { answers_.enqueue(answer); }
  qsizetype pendingAnswers() const { return answers_.size(); }
  // The texts typed into the next input boxes, in order (the empty text, as
  // for a cancelled box, when none is left).
  void type(const QString& text) { inputs_.enqueue(text); }

  // An input box asked: prompt, title and proposed answer.
  struct InputRequest {
    QString prompt;
    QString title;
    QString defaultAnswer;
  };
  const QList<InputRequest>& inputRequests() const { return inputRequests_; }

  const QList<MessageBox>& messages() const { return messages_; }
  int beeps() const { return beeps_; }
  // Whether the application-wide hourglass is on, and how often it was turned on.
  bool busy() const { return busyDepth_ > 0; }
  int busyCount() const { return busyCount_; }
  // Whether the hourglass is on over that widget.
  bool busy(const QWidget* widget) const;
  int pendingEventRuns() const { return pendingEventRuns_; }

  MessageAnswer showMessage(const MessageBox& box) override;
  QString inputBox(const QString& prompt, const QString& title, const QString& defaultAnswer) override;
  void beep() override { ++beeps_; }
  void setBusyPointer(QWidget* widget, bool busy) override;
  void processPendingEvents() override;

 private:
  UiService* previous_;
  QQueue<MessageAnswer> answers_;
  QList<MessageBox> messages_;
  QQueue<QString> inputs_;
  QList<InputRequest> inputRequests_;
  int beeps_ = 0;
  int busyDepth_ = 0;
  int busyCount_ = 0;
  QList<QPointer<QWidget>> busyWidgets_;
  int pendingEventRuns_ = 0;
};

}  // namespace zevaro::ui
