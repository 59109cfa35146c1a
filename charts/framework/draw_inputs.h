#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

#include "common/library_state.h"
#include "database/entry_file.h"
#include "drawing/grid_params.h"
#include "platform/automation/operation.h"

namespace zevaro::charts {

// The inputs of one operation of a chart (a drawing, a print, the statistics),
// taken at its start and read by every step of it to its end: the library's
// password, language and registry of the moment (HeldLibraryState), the
// patient file the chart names with the password it opens with now (that of
// an operation holding it, a report run, else the library's) (HeldFile), and the
// chart's published values. Where the host's code runs meanwhile (a progress
// text's StatusChanged, a property-change notice, a box) it reads and writes
// the host's values; what it writes there counts from the chart's next
// operation, and the operation goes on with what it began with. Subclasses
// keep the chart's published values (DrawInputsOf).
//
// The same holds for what the operation's steps keep between them besides
// the inputs (`keepWork`: a chart's drawing frame, its reads under way) and
// for the frame of the page a chart prints on (drawing::CurrentGridParams):
// an operation the host runs in its turn (a print, the statistics, another
// chart's print) sets them for itself, and the operation takes its own back
// when the turn ends, unless a call of the host's took its place.
class DrawInputs : public automation::HostTurnHold {
 public:
  // What the operation's steps keep: `keepWork` takes a copy of it and
  // returns what puts the copy back.
  using KeepWork = std::function<std::function<void()>()>;
  // `held` is the chart's note of the operation that holds its inputs.
  DrawInputs(QObject* chart, DrawInputs*& held, const QString& fileName, KeepWork keepWork = {});
  ~DrawInputs() override;

  // The file the operation reads, with the password it began with.
  const database::EntryFile& file() const { return file_; }

 protected:
  void hostTurnBegins() override;
  void hostTurnEnds() override;
  // The chart's own values go to the host and come back (only while the chart is there).
  virtual void valuesToHost() = 0;
  virtual void valuesFromHost() = 0;
  bool chartThere() const { return !chart_.isNull(); }

 private:
  QPointer<QObject> chart_;
  // The operation the inputs are held for (they end before it does).
  const automation::Operation* operation_;
  KeepWork keepWork_;
  std::function<void()> ownWorkBack_;
  drawing::GridParams ownPageFrame_;
  DrawInputs** held_;
  DrawInputs* enclosing_;
  database::EntryFile file_;
  common::HeldLibraryState library_;
  database::HeldFile heldFile_;
  database::HostTurns turns_;
};

// The chart's published values, a value of type `Inputs` the chart is made
// of: the operation's copy stands in the chart while the operation's code
// runs, the host's copy while the host's code runs. At the end the chart
// keeps the host's values when the host wrote any.
template <class Inputs>
class DrawInputsOf final : public DrawInputs {
 public:
  DrawInputsOf(QObject* chart, DrawInputs*& held, Inputs& values, const QString& fileName,
               KeepWork keepWork = {})
      : DrawInputs(chart, held, fileName, std::move(keepWork)),
        values_(&values),
        start_(values),
        host_(values) {}
  ~DrawInputsOf() override {
    if (chartThere() && !(host_ == start_)) *values_ = host_;
  }

 private:
  void valuesToHost() override {
    own_ = *values_;
    *values_ = host_;
  }
  void valuesFromHost() override {
    host_ = *values_;
    *values_ = own_;
  }

  Inputs* values_;
  const Inputs start_;
  Inputs host_;
  Inputs own_;
};

// The start of an operation of `chart` that reads its published values
// `values` and the patient file `fileName` names now (see DrawInputs); `held`
// is the chart's note of the operation holding them. Null inside another
// operation of the chart that holds them already (a drawing the host starts
// in its answer to one holds anew).
template <class Inputs>
[[nodiscard]] std::unique_ptr<DrawInputs> holdInputs(QObject* chart, DrawInputs*& held, Inputs& values,
                                                     const QString& fileName,
                                                     DrawInputs::KeepWork keepWork = {}) {
  if (held && !held->inHostTurn()) return nullptr;
  return std::make_unique<DrawInputsOf<Inputs>>(chart, held, values, fileName, std::move(keepWork));
}

}  // namespace zevaro::charts
