#pragma once

#include <QList>
#include <QString>

namespace zevaro::grid {

// What a cell editor's own undo history tells of each change of its text:
// whether the change gave back a text the editor showed before (an Undo or a
// Redo, by whatever route: the keys, the editor's menu, a call of code) or
// made a new one (typing, a paste, a cut), and which of the texts shown it
// is now. The texts are told apart by their place in the history, not by
// what they read: the same text typed twice is two moments of the editor.
// A line edit has texts to redo only after an Undo, and any new change drops
// them.
class EditorHistory {
 public:
  // How a change came about, as far as the editor could tell: a key or an
  // input that edits the text, the Undo or the Redo of its keys or its menu,
  // or a call of code, which tells nothing of itself.
  enum class Cause { Unknown, Edit, Undo, Redo };
  // A selection of the editor's text; none is the default.
  struct Selection {
    int start = -1;
    int length = 0;
    bool operator==(const Selection&) const = default;
  };

  // The editor shows a text of its own (it opened, or its text was set):
  // there is nothing to undo or redo.
  void reset(const QString& text);
  // The user changed the editor's text to `text`; `redoAvailable` and the
  // selection `now` as the editor tells them after the change, `before` the
  // selection the change began with. True when the change gave a text back.
  bool changed(const QString& text, bool redoAvailable, Cause cause, Selection before, Selection now);
  // The moment of the text the editor shows now: the same number for a text
  // given back as when it was shown, a new one for every new text.
  int moment() const { return shown_.isEmpty() ? 0 : shown_.at(at_).moment; }

 private:
  struct Shown {
    QString text;
    int moment;
    Selection next;  // the selection the edit after this text began with
  };
  // The nearest text before the current one that reads `text`, or -1; when
  // `fitting`, only one whose `next` is `selection`. An Undo gives a text
  // back with the selection the edit after it began with: a text that reads
  // the same but does not fit lay inside the step taken back (the same text
  // typed again over a selection and added to).
  int earlier(const QString& text, Selection selection, bool fitting) const;
  int later(const QString& text) const;  // the nearest text after it that can be redone, or -1
  void add(const QString& text);

  QList<Shown> shown_;  // the texts shown in order; those after at_ can be redone
  int at_ = 0;
  int moments_ = 0;
  bool redoAvailable_ = false;
};

}  // namespace zevaro::grid
