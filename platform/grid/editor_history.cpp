#include "platform/grid/editor_history.h"

namespace zevaro::grid {

void EditorHistory::reset(const QString& text) {
  shown_.clear();
  at_ = 0;
  redoAvailable_ = false;
  add(text);
}

bool EditorHistory::changed(const QString& text, bool redoAvailable, Cause cause, Selection before,
                            Selection now) {
  const bool couldRedo = redoAvailable_;
  redoAvailable_ = redoAvailable;
  int found = -1;
  switch (cause) {
    case Cause::Edit:
      break;
    case Cause::Undo:
      found = earlier(text, now, true);
      if (found < 0) found = earlier(text, now, false);
      break;
    case Cause::Redo:
      found = couldRedo ? later(text) : -1;
      break;
    case Cause::Unknown:
      // A call of code. An Undo always leaves a text to redo, and so does a
      // Redo with more undone after it; the last Redo leaves none, as a new
      // text does, but gives back the last text undone. An earlier text
      // whose selection does not fit was not given back by an Undo.
      if (redoAvailable) {
        found = earlier(text, now, true);
        if (found < 0 && couldRedo) found = later(text);
        if (found < 0) found = earlier(text, now, false);
      } else if (couldRedo && at_ < shown_.size() - 1 && shown_.constLast().text == text) {
        found = int(shown_.size()) - 1;
      }
      break;
  }
  if (found < 0) {
    if (!shown_.isEmpty()) shown_[at_].next = before;
    add(text);
    return false;
  }
  at_ = found;
  return true;
}

int EditorHistory::earlier(const QString& text, Selection selection, bool fitting) const {
  for (int i = at_ - 1; i >= 0; --i)
    if (shown_.at(i).text == text && (!fitting || shown_.at(i).next == selection)) return i;
  return -1;
}

int EditorHistory::later(const QString& text) const {
  for (int i = at_ + 1; i < shown_.size(); ++i)
    if (shown_.at(i).text == text) return i;
  return -1;
}

void EditorHistory::add(const QString& text) {
  // A new text drops the texts that could have been redone.
  if (!shown_.isEmpty()) shown_.erase(shown_.begin() + at_ + 1, shown_.end());
  shown_.append({text, ++moments_, {}});
  at_ = int(shown_.size()) - 1;
}

}  // namespace zevaro::grid
