// The operation guard as a host meets it: what the host's code does in its
// answer to a control's signal (destroys the control and goes on, calls the
// same control again, lets a widget of the control signal it) and what of the
// control's operation runs afterwards.
#include <gtest/gtest.h>

#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "fixtures/host_answer.h"
#include "platform/automation/control.h"
#include "platform/automation/event_guard.h"
#include "platform/automation/operation.h"

namespace {

using zevaro::automation::Work;
namespace automation = zevaro::automation;

// A control whose work raises Step once per step, and whose plain property
// write raises its change notice.
class Probe : public automation::Control {
  Q_OBJECT
 public:
  using Control::Control;

  // One operation making `work` of `steps` steps; true when it ran to its end.
  bool work(Work work, int steps) {
    return automation::runOperation(this, work, [&] {
      for (int i = 0; i < steps; ++i) {
        automation::emitToHost(this, &Probe::Step, i);
        ++stepsDone;
      }
    });
  }
  // A call of the host's that does its work inside an operation of its own
  // that makes nothing (RefreshData calling draw).
  void refresh(Work kind, int steps) {
    automation::runOperation(this, [&] { work(kind, steps); });
  }
  void writeValue(int v) {
    value = v;
    markPropertyChanged(QStringLiteral("value"));
  }

  int stepsDone = 0;
  int value = 0;

 signals:
  void Step(int i);
};

// A widget a control is made of (its picture): its events run as operations
// of its own, and its signals go to the control.
class Part : public QWidget {
  Q_OBJECT
 public:
  using QWidget::QWidget;
  void click() {
    automation::guardEventOperation(this, [&] {
      automation::emitToHost(this, &Part::clicked);
      return true;
    });
  }
 signals:
  void clicked();
};

// Counts the host turns it was told of.
class CountingHold : public automation::HostTurnHold {
 public:
  int begun = 0;
  int ended = 0;

 protected:
  void hostTurnBegins() override { ++begun; }
  void hostTurnEnds() override { ++ended; }
};

// The host's answer: runs `act` once at the given emission of Step, and
// notes whether anything was thrown into it and whether its last statement ran.
struct Answer : zevaro::testing::HostAnswer {
  Answer(int step, std::function<void()> code) : at(step), act(std::move(code)) {}
  int at = 0;
  std::function<void()> act;
  void operator()(int i) {
    if (i == at) HostAnswer::operator()(act);
  }
};

// What the host does next in the same answer, after it destroyed the control.
struct GoesOn {
  const char* name;
  std::function<void(Probe& other)> next;
  std::function<void(const Probe& other)> check;
};

TEST(OperationGuard, AfterTheControlWentTheRestOfTheHostsAnswerRunsAsTheHostsCode) {
  const std::vector<GoesOn> cases = {
      {"writes a property of another control", [](Probe& other) { other.writeValue(5); },
       [](const Probe& other) { EXPECT_EQ(other.value, 5); }},
      {"makes a new control that notes a change at once",
       [](Probe&) {
         auto made = std::make_unique<Probe>();
         made->writeValue(1);
         EXPECT_EQ(made->value, 1);
       },
       [](const Probe&) {}},
      {"runs the work of another control", [](Probe& other) { EXPECT_TRUE(other.work(Work::picture, 2)); },
       [](const Probe& other) { EXPECT_EQ(other.stepsDone, 2); }},
      {"runs events of its own through a box of the library",
       [](Probe& other) { automation::hostCode([&] { other.writeValue(7); }); },
       [](const Probe& other) { EXPECT_EQ(other.value, 7); }},
  };
  for (const GoesOn& c : cases) {
    SCOPED_TRACE(c.name);
    auto* control = new Probe;
    Probe other;
    Answer answer{0, [&] {
                    delete control;
                    c.next(other);
                  }};
    QObject::connect(control, &Probe::Step, &other, [&](int i) { answer(i); });
    const QPointer<Probe> watched(control);
    bool finished = true;
    EXPECT_NO_THROW(finished = control->work(Work::picture, 3));
    EXPECT_TRUE(answer.lastStatementRan);
    EXPECT_FALSE(answer.thrownInto);
    EXPECT_FALSE(finished) << "the work of the control that went ended";
    EXPECT_TRUE(watched.isNull());
    c.check(other);
    EXPECT_EQ(automation::Operation::current(), nullptr);
  }
}

TEST(OperationGuard, TheControlsOwnWidgetSignalsNoHostTurnButTheControlsSignalThereIsOne) {
  // The picture's click reaches the control's code; the control tells the
  // host, who destroys the control and runs another control's work.
  auto* control = new Probe;
  auto* picture = new Part(control);
  Probe other;
  CountingHold hold;
  bool otherFinished = false;
  int holdBegunAtTheClick = -1;
  QObject::connect(picture, &Part::clicked, control, [&] {
    holdBegunAtTheClick = hold.begun;
    automation::emitToHost(control, &Probe::Step, 0);
  });
  Answer answer{0, [&] {
                  delete control;
                  otherFinished = other.work(Work::picture, 2);
                }};
  QObject::connect(control, &Probe::Step, &other, [&](int i) { answer(i); });
  picture->click();
  EXPECT_EQ(holdBegunAtTheClick, 0) << "the picture's signal to its control is no host turn";
  EXPECT_EQ(hold.begun, 1) << "the control's signal is one";
  EXPECT_EQ(hold.ended, 1);
  EXPECT_TRUE(answer.lastStatementRan);
  EXPECT_TRUE(otherFinished) << "the host's call in its answer runs to its end";
  EXPECT_EQ(other.stepsDone, 2);
}

TEST(OperationGuard, WhatTheControlsCodeRunsInItsWidgetsSignalEndsWithTheWidget) {
  // No host turn: the control's own work started from its picture's click is
  // the control's, and it ends when the host destroys the control in an
  // answer to that work.
  auto* control = new Probe;
  auto* picture = new Part(control);
  bool slotWentOn = false;
  QObject::connect(picture, &Part::clicked, control, [&] {
    control->work(Work::other, 3);
    slotWentOn = true;
  });
  Answer answer{1, [&] { delete control; }};
  QObject::connect(control, &Probe::Step, [&](int i) { answer(i); });
  const QPointer<Part> watched(picture);
  EXPECT_NO_THROW(picture->click());
  EXPECT_TRUE(answer.lastStatementRan);
  EXPECT_FALSE(slotWentOn) << "the control's code after its work does not run on a control that went";
  EXPECT_TRUE(watched.isNull());
}

struct Nested {
  const char* name;
  Work outer;
  // The host's call in its answer to the outer work's first step.
  std::function<void(Probe& control, Probe& other)> call;
  bool outerRunsOn;
  int steps;  // Step emissions in all
};

TEST(OperationGuard, ACallOfTheHostsOnTheSameControlReplacesItsRunningWorkOfTheSameKind) {
  const std::vector<Nested> cases = {
      {"a drawing during a drawing", Work::picture, [](Probe& c, Probe&) { c.work(Work::picture, 3); }, false,
       1 + 3},
      {"a drawing by way of RefreshData", Work::picture,
       [](Probe& c, Probe&) { c.refresh(Work::picture, 3); }, false, 1 + 3},
      {"a print during a print", Work::paper, [](Probe& c, Probe&) { c.work(Work::paper, 3); }, false, 1 + 3},
      {"the statistics during the statistics", Work::figures,
       [](Probe& c, Probe&) { c.work(Work::figures, 2); }, false, 1 + 2},
      {"a print during a drawing", Work::picture, [](Probe& c, Probe&) { c.work(Work::paper, 2); }, true,
       1 + 2 + 2},
      {"a property write during a drawing", Work::picture, [](Probe& c, Probe&) { c.writeValue(3); }, true,
       3},
      {"a drawing of another control during a drawing", Work::picture,
       [](Probe&, Probe& o) { o.work(Work::picture, 2); }, true, 3},
      {"a drawing asked for inside the host's call on another control", Work::picture,
       [](Probe& c, Probe& o) {
         QObject::connect(
             &o, &Probe::Step, &c, [&c](int) { c.work(Work::picture, 1); }, Qt::SingleShotConnection);
         o.work(Work::other, 2);
       },
       false, 1 + 1},
  };
  for (const Nested& c : cases) {
    SCOPED_TRACE(c.name);
    Probe control;
    Probe other;
    int steps = 0;
    Answer answer{0, [&] { c.call(control, other); }};
    QObject::connect(&control, &Probe::Step, [&](int i) {
      ++steps;
      if (steps == 1) answer(i);
    });
    const bool finished = control.work(c.outer, 3);
    EXPECT_TRUE(answer.lastStatementRan);
    EXPECT_EQ(finished, c.outerRunsOn);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(automation::Operation::current(), nullptr);
  }
}

TEST(OperationGuard, AnOperationWithoutAControlHasNoControlThatCanGo) {
  bool ended = false;
  const bool finished = automation::runOperation(nullptr, [&] {
    automation::hostCode([] {});
    ended = true;
  });
  EXPECT_TRUE(finished);
  EXPECT_TRUE(ended);
}

// The host's answer to the `at`-th Step of `control`, once; its context
// object is `context`, which may outlive the control.
void answerStep(Probe& control, QObject& context, int at, std::function<void()> act) {
  auto done = std::make_shared<bool>(false);
  QObject::connect(&control, &Probe::Step, &context, [done, at, act = std::move(act)](int i) {
    if (*done || i != at) return;
    *done = true;
    act();
  });
}

// What the host does in its answer to the first Step of a control's picture
// work (host turns inside host turns, calls that replace calls, a control
// that goes while a replaced operation unwinds, a click on the control's
// picture), and what it gets back.
struct HostTurnCase {
  const char* name;
  // Runs in the answer; says what the answer's calls returned.
  std::function<void(Probe*& control, Part*& picture, Probe& other, QObject& context,
                     std::vector<bool>& results)>
      answer;
  std::vector<bool> results;  // what the calls in the answer returned, in order
  bool outerFinished;
  bool controlStays;
};

TEST(OperationGuard, HostTurnsInsideHostTurnsAndCallsThatReplaceCalls) {
  const std::vector<HostTurnCase> cases = {
      {"a box in the answer, in which the host deletes the control",
       [](Probe*& c, Part*&, Probe& other, QObject&, std::vector<bool>& results) {
         automation::hostCode([&] {
           delete c;
           c = nullptr;
         });
         EXPECT_TRUE(automation::inHostCode());
         results.push_back(other.work(Work::picture, 1));
       },
       {true},
       false,
       false},
      {"the host's call replaced by a call of the host's in its own answer",
       [](Probe*& c, Part*&, Probe&, QObject& context, std::vector<bool>& results) {
         Probe& control = *c;
         answerStep(control, context, 1, [&] { results.push_back(control.work(Work::picture, 1)); });
         results.insert(results.begin(), control.work(Work::picture, 3));
       },
       {false, true},
       false,
       true},
      {"the control deleted in the answer to the call that replaced the running work",
       [](Probe*& c, Part*&, Probe& other, QObject& context, std::vector<bool>& results) {
         answerStep(*c, context, 1, [&] {
           delete c;
           c = nullptr;
           results.push_back(other.work(Work::picture, 1));
         });
         results.insert(results.begin(), c->work(Work::picture, 3));
         results.push_back(other.work(Work::picture, 1));
       },
       {false, true, true},
       false,
       false},
      {"a click on the control's picture that redraws the control",
       [](Probe*& c, Part*& picture, Probe&, QObject& context, std::vector<bool>& results) {
         QObject::connect(
             picture, &Part::clicked, &context,
             [c, &results] { results.push_back(c->work(Work::picture, 1)); }, Qt::SingleShotConnection);
         picture->click();
       },
       {true},
       false,
       true},
      {"a click on the picture whose redraw's answer deletes the control",
       [](Probe*& c, Part*& picture, Probe& other, QObject& context, std::vector<bool>& results) {
         QObject::connect(
             picture, &Part::clicked, &context,
             [&c, &results, &context] {
               answerStep(*c, context, 0, [&c] {
                 delete c;
                 c = nullptr;
               });
               results.push_back(c->work(Work::picture, 2));
             },
             Qt::SingleShotConnection);
         const QPointer<Part> watched(picture);
         picture->click();
         EXPECT_TRUE(watched.isNull());
         results.push_back(other.work(Work::picture, 1));
       },
       // The control's code in its picture's signal ends with the picture.
       {true},
       false,
       false},
  };
  for (const HostTurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* control = new Probe;
    auto* picture = new Part(control);
    Probe other;
    QObject context;
    CountingHold hold;
    std::vector<bool> results;
    zevaro::testing::HostAnswer answer;
    answerStep(*control, context, 0,
               [&] { answer([&] { c.answer(control, picture, other, context, results); }); });
    const QPointer<Probe> watched(control);
    bool finished = true;
    EXPECT_NO_THROW(finished = control->work(Work::picture, 3));
    EXPECT_TRUE(answer.lastStatementRan);
    EXPECT_FALSE(answer.thrownInto);
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(finished, c.outerFinished);
    EXPECT_EQ(!watched.isNull(), c.controlStays);
    EXPECT_EQ(hold.begun, hold.ended);
    EXPECT_EQ(automation::Operation::current(), nullptr);
    EXPECT_TRUE(automation::inHostCode());
    delete watched.data();
  }
}

// An exception of the host's own code leaves its answer and the control's
// operation as any exception does: the host's call gets it, and the guard is
// as before (no operation running, every hold's turn ended), so that the
// next call's answers are host turns again.
TEST(OperationGuard, AnExceptionOfTheHostsOwnLeavesTheGuardAsItWas) {
  Probe control;
  CountingHold hold;
  QObject context;
  answerStep(control, context, 1, [] { throw std::runtime_error("the host's own"); });
  EXPECT_THROW(control.work(Work::picture, 3), std::runtime_error);
  EXPECT_EQ(automation::Operation::current(), nullptr);
  EXPECT_EQ(hold.begun, 2);
  EXPECT_EQ(hold.ended, 2);
  EXPECT_FALSE(hold.inHostTurn());
  bool hostCodeThere = false;
  answerStep(control, context, 0, [&] { hostCodeThere = automation::inHostCode(); });
  EXPECT_TRUE(control.work(Work::picture, 2));
  EXPECT_TRUE(hostCodeThere);
  EXPECT_EQ(hold.begun, 4);
  EXPECT_EQ(hold.ended, 4);
}

}  // namespace

#include "operation_guard_test.moc"
