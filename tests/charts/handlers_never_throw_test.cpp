// No exception leaves an event handler of a control: it would end the host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <stdexcept>

#include "common/library_state.h"
#include "dialogs/edit_dispatcher.h"
#include "fixtures/patient_db.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"

namespace {

using zevaro::automation::AutomationError;
using zevaro::automation::errorState;
using zevaro::testing::PatientDb;

// These two days bound the range of an automation date. Code that steps one day past either end
// leaves that range, which is what the largest period provokes.
constexpr double kFirstDay = -657434;  // 1 January 100
constexpr double kLastDay = 2958465;   // 31 December 9999

// Closes every dialog and menu a click opens, so that nothing waits for a user.
class CloseWhatOpens {
 public:
  // The timer also fires inside the nested event loop of a menu or modal dialog, so the click that
  // opened it can return. The object must therefore live as long as clicks are sent.
  CloseWhatOpens() {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [] {
      // The popup goes first because it can belong to the modal dialog that is closed next.
      if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    timer_.start();
  }

 private:
  QTimer timer_;
};

void send(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held) {
  // The position is local to the widget. sendEvent calls the handler directly and returns after
  // it, so an exception that left the handler would surface in the test itself.
  QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Moves, presses, drags, releases and double-clicks at the corners and edges.
void driveMouse(QWidget* widget) {
  // A widget without any extent is treated as one pixel wide and high, which keeps w - 1 and h - 1
  // from turning negative.
  const double w = std::max(1, widget->width()), h = std::max(1, widget->height());
  // Besides the corners and the middle, this takes points next to the right edge, where a drag
  // handle may lie, and points 5 pixels outside, as happens when a drag leaves the widget.
  const QPointF points[] = {{0, 0},         {w - 1, 0},     {0, h - 1},     {w - 1, h - 1}, {w - 1, h / 2},
                            {w - 2, h / 2}, {w / 2, h / 2}, {w / 2, h - 1}, {-5, -5},       {w + 5, h + 5}};
  for (const QPointF& at : points) {
    send(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
    send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    send(widget, QEvent::MouseMove, at, Qt::NoButton, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    send(widget, QEvent::MouseButtonDblClick, at, Qt::LeftButton, Qt::LeftButton);
    send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    // An angle of -120 is one notch of a common mouse wheel, turned towards the user.
    QWheelEvent wheel(at, widget->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
  }
}

// A control whose handlers fail as a fault in drawing code would.
class FailingControl : public zevaro::automation::Control {
 protected:
  void mousePressEvent(QMouseEvent*) override {
    // The two handlers cover both kinds of exception: this one carries a number and a text, the
    // one below is a plain standard exception of which the text is checked.
    throw AutomationError(AutomationError::kOverflow, QStringLiteral("Overflow"));
  }
  void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("no such key"); }
};

TEST(EventHandlerGuard, ExceptionsEndInTheHandlerAndAreNoted) {
  FailingControl control;
  control.resize(100, 100);
  control.show();
  // The error state is shared, so an entry left by earlier work could pass for the one expected
  // here.
  errorState().clear();
  send(&control, QEvent::MouseButtonPress, {50, 50}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_EQ(errorState().number(), AutomationError::kOverflow);
  EXPECT_EQ(errorState().description(), "Overflow");
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(&control, &key);
  EXPECT_EQ(errorState().description(), "no such key");
  errorState().clear();
}

TEST(EventHandlerGuard, EveryControlAtTheEdgesOfTheLargestPeriod) {
  PatientDb db;
  db.dayInfo("12/30/9999", 80).dayInfo("1/1/1900", 70).glucose("12/31/9999", "23:59", 120);
  zevaro::common::library().sDBPassword = PatientDb::kPassword;
  // A click that would edit a record finds no dialog: nothing waits for a user.
  zevaro::common::releaseEditDialogs();
  for (const char* name :
       {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit", "frmDocEdit"})
    zevaro::common::registerEditDialog(name, [] { return std::unique_ptr<QObject>(); });
  CloseWhatOpens closer;
  const auto& factory = zevaro::automation::ControlFactory::instance();
  // The list comes from the factory, so a newly registered control is covered without a change
  // here. The trace names the control in a failure message.
  for (const QString& progId : factory.progIds()) {
    SCOPED_TRACE(progId.toStdString());
    std::unique_ptr<QWidget> control(factory.create(progId));
    ASSERT_TRUE(control);
    if (auto* asControl = qobject_cast<zevaro::automation::Control*>(control.get()))
      asControl->initProperties();
    // The controls do not share one set of names, PatientID and patid for instance. Results are
    // ignored on purpose: a name that a control lacks just gives an error result. The same holds
    // for the redraw methods below.
    for (const auto& [name, value] :
         std::initializer_list<std::pair<const char*, QVariant>>{{"DatabaseName", db.path()},
                                                                 {"PatientID", 1},
                                                                 {"patid", 1},
                                                                 {"datefrom", kFirstDay},
                                                                 {"DateUntil", kLastDay},
                                                                 {"DBField", "iweight"}})
      zevaro::automation::setByName(control.get(), QLatin1String(name), value);
    control->resize(640, 480);
    control->show();
    for (const char* redraw : {"RefreshData", "draw", "UpdateDayMarkers"})
      zevaro::automation::callByName(control.get(), QLatin1String(redraw));
    // The period ending on the last day a date holds, then one beginning on it.
    for (const double from : {kFirstDay, kLastDay}) {
      // DateUntil stays on the last day, so the first round spans the whole range and the second
      // is a single day at its very end.
      zevaro::automation::setByName(control.get(), "datefrom", from);
      zevaro::automation::callByName(control.get(), "RefreshData");
      driveMouse(control.get());
      // Children get events of their own because sendEvent does not look for the widget under the
      // point.
      for (QWidget* child : control->findChildren<QWidget*>())
        if (child->isVisible()) driveMouse(child);
      // One pixel more than before, so the first round also runs the resize handling with the
      // widest period set.
      control->resize(641, 481);
    }
    // Errors noted on the way are allowed; the test asks that none escapes. Clearing keeps them
    // from being carried over to the next control.
    errorState().clear();
  }
  // Removes the empty dialog entries again, so that they do not stay registered for later tests.
  zevaro::common::releaseEditDialogs();
}

}  // namespace
