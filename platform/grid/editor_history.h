#pragma once

#include <QString>
#include <QStringList>

namespace zevaro::grid {

// What a cell editor's own undo history tells of each change of its text:
// whether the change gave back a text the editor showed before (an Undo or a
// Redo, by whatever route: the keys, the editor's menu, a call of code) or
// made a new one (typing, a paste, a cut). A line edit has texts to redo only
// after an Undo, and any new change drops them.
class EditorHistory {
 public:
  // The editor shows a text of its own (it opened, or its text was set):
  // there is nothing to undo or redo.
  void reset(const QString& text);
  // The user changed the editor's text to `text`; `redoAvailable` as the
  // editor tells it after the change. True when the change gave a text back.
  bool changed(const QString& text, bool redoAvailable);

 private:
  QString shown_;           // the editor's text before the change
  QStringList undoneFrom_;  // the texts an Undo left, the latest last: what Redo gives back
  bool redoAvailable_ = false;
};

}  // namespace zevaro::grid
