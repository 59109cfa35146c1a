#pragma once

#include <QPointer>
#include <QWidget>

namespace zevaro::ui {

// The hourglass pointer while the object lives: over `widget`, or for the
// whole application when `widget` is null. For steps that turn it off at a
// later point of their own, UiService::setBusyPointer does it directly.
class BusyPointer {
 public:
  explicit BusyPointer(QWidget* widget = nullptr);
  ~BusyPointer();
  BusyPointer(const BusyPointer&) = delete;
  BusyPointer& operator=(const BusyPointer&) = delete;

  // Turns the pointer back before the object ends.
  void release();

 private:
  QPointer<QWidget> widget_;
  bool forApplication_;
  bool active_ = true;
};

}  // namespace zevaro::ui
