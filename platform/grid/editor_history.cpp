#include "platform/grid/editor_history.h"

namespace zevaro::grid {

void EditorHistory::reset(const QString& text) {
  shown_ = text;
  undoneFrom_.clear();
  redoAvailable_ = false;
}

bool EditorHistory::changed(const QString& text, bool redoAvailable) {
  bool restored = true;
  if (redoAvailable_ && !undoneFrom_.isEmpty() && text == undoneFrom_.last()) {
    undoneFrom_.removeLast();  // Redo
  } else if (redoAvailable) {
    undoneFrom_.append(shown_);  // Undo: only an Undo leaves something to redo
  } else {
    undoneFrom_.clear();  // a new text
    restored = false;
  }
  shown_ = text;
  redoAvailable_ = redoAvailable;
  return restored;
}

}  // namespace zevaro::grid
