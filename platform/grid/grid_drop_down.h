#pragma once

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QRect>

namespace zevaro::grid {

// A drop-down list that a control lays over a grid cell while the user picks
// from it: hidden otherwise. Shown, it sits in front of the grid and has the
// focus. Enter or a double click takes the choice (taken); Escape or losing
// the focus hides it without a choice (dismissed), unless the control asks
// otherwise. The combo box belongs to the control; this object watches it.
class GridDropDown : public QObject {
  Q_OBJECT

 public:
  explicit GridDropDown(QComboBox* list);

  // The list; null once it is being destroyed.
  QComboBox* list() const { return qobject_cast<QComboBox*>(list_.data()); }
  // Places the list over the rectangle (the parent's coordinates), shows it
  // in front and gives it the focus (the focused notice comes first).
  void showOver(const QRect& rect);
  void hide();
  bool isShown() const;
  // Escape left to the list's own handling (the list stays); the choice
  // taken when the focus leaves the list.
  void setEscapeKeepsList(bool keeps) { escapeKeepsList_ = keeps; }
  void setFocusLossTakes(bool takes) { focusLossTakes_ = takes; }

 signals:
  void focused();
  void taken();
  void dismissed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The filter itself; eventFilter runs it guarded.
  bool filterEvent(QObject* watched, QEvent* event);

 private:
  void finish(bool take);

  // Held as an object: while the list is destroyed it is no combo box any more.
  QPointer<QObject> list_;
  bool finishing_ = false;
  bool escapeKeepsList_ = false;
  bool focusLossTakes_ = false;
};

}  // namespace zevaro::grid
