#pragma once

// What the host does next in the same answer, after it made a control (or
// the printing surface it lent, or the report's own surface) go: it writes
// controls of its other window, makes one control of every kind the factory
// knows, runs an operation of another control, or runs one of the same
// control while that is still there. Each of these is the host's code: every
// call returns to it with what the call does anywhere else, and nothing is
// thrown into it.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "fixtures/patient_db.h"

namespace owner_gone {

enum class Next {
  Nothing,         // the host's answer ends with the going
  WriteElsewhere,  // a small table of writes to the controls of its other window
  MakeEveryKind,   // one control of every kind made, given its defaults, a file and a read
  RunElsewhere,    // a drawing of a chart and a run of a report of its other window
  RunSame,         // an operation of the same control (which is still there)
};
inline constexpr Next kNexts[] = {Next::Nothing, Next::WriteElsewhere, Next::MakeEveryKind,
                                  Next::RunElsewhere, Next::RunSame};
const char* nextName(Next next);

// The host's other window: a glucose chart, an insulin graph, a glucose grid
// and a report over another copy of the patient's file, each read or drawn
// once before the operation starts, so that what a call in the answer leaves
// can be compared with it.
class Elsewhere {
 public:
  Elsewhere(const QString& file, const zevaro::testing::PatientDb& db);
  ~Elsewhere();
  Elsewhere(const Elsewhere&) = delete;
  Elsewhere& operator=(const Elsewhere&) = delete;

  QWidget* chart() const { return chart_; }
  QWidget* graph() const { return graph_; }
  QWidget* grid() const { return grid_; }
  QWidget* report() const { return report_; }
  // The marks of the chart's undisturbed drawing.
  qsizetype marks() const { return marks_; }
  // The file the window's controls read, and another copy for a switch.
  const QString& file() const { return file_; }
  const QString& otherFile() const { return otherFile_; }

 private:
  std::unique_ptr<QWidget> window_;
  QPointer<QWidget> chart_, graph_, grid_, report_;
  QString file_, otherFile_;
  qsizetype marks_ = 0;
};

// What the host's next statements found wrong, one line each.
using Wrongs = std::function<void(const QString&)>;

// Does `next` in the host's answer after the going. `same` is the control
// the answer is for (null once it went), `made` takes the window of the
// controls made, `file` is a copy of the patient's file those read.
// Exceptions are left to the caller: nothing may be thrown here.
void goOn(Next next, Elsewhere* elsewhere, QWidget* same, std::unique_ptr<QWidget>& made, const QString& file,
          const zevaro::testing::PatientDb& db, const Wrongs& wrong);

// Whether `next` needs the other window.
inline bool needsElsewhere(Next next) {
  return next == Next::WriteElsewhere || next == Next::RunElsewhere;
}

}  // namespace owner_gone
