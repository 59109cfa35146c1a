#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

// Tells the first moment a box the user types into is left, however it is
// left, before the widget or code that leaves it acts on it:
//
// - a press (or touch) on any other widget: before the pressed widget's own
//   handling, and before Qt moves the focus there for a widget that takes it
//   on a click (the box's own focus-out comes first then);
// - a shortcut, and a key the box passes on to the widgets around it:
//   before the widget or action it is meant for;
// - the focus going elsewhere (to another widget, another window, a popup
//   other than the box's own menu, nowhere);
// - the window holding the box closed, before its close handler; a widget
//   around the box (a page, a window) hidden, before the widgets in it are
//   hidden and the focus is moved off them; the box itself hidden.
//
// Watched only while armed: the watch looks at the events of the whole
// application then. What it runs may destroy the box, the control holding it
// and the watch itself; an event whose receiver went with them is then taken
// and goes no further.
namespace zevaro::ui {

class LeavingWatch : public QObject {
  Q_OBJECT

 public:
  LeavingWatch(QWidget* box, std::function<void()> leaving, QObject* parent);
  ~LeavingWatch() override;

  // Presses on `widget` itself are left to its own handler, which asks first.
  void leavePressesTo(QWidget* widget) { ownPresses_ = widget; }

  // Watches from now until disarmed.
  void arm();
  void disarm();
  bool armed() const { return armed_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool leaves(QObject* watched, QEvent* event) const;
  bool withinBox(const QObject* object) const;
  bool boxOwnsThePopup() const;

  QPointer<QWidget> box_;
  QPointer<QWidget> ownPresses_;
  std::function<void()> leaving_;
  bool armed_ = false;
};

}  // namespace zevaro::ui
