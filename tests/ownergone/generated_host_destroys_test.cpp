// The host destroys a control, or the printing surface it lent, in its answer
// to a signal the control raises during one of its operations. The cases are
// generated, not written one by one (generated_space.h): every control the
// factory makes, every operation of it that raises signals, every signal of
// its meta-object, every way of going, at the first and at a later emission.
//
// The suite runs a fixed part of the space: every (control, operation,
// signal) at its first emission, with one way of going taken in turn by the
// number of the case, and of the host's property writes every sixth.
// ZEVARO4_OWNER_GONE_ALL=1 runs all of it (scripts/owner-gone.sh
// 'GeneratedOwnerGoneTest.*').
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <chrono>
#include <cstdio>
#include <map>

#include "generated_space.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"

namespace owner_gone {
namespace {

using namespace zevaro;

// How the host makes something go in its answer.
enum class Going { CloseWindow, DeleteLater, Delete, CloseParent, Surface };

QString goingName(Going going) {
  return going == Going::Surface ? QStringLiteral("the surface deleted")
                                 : QLatin1String(wayName(Way(int(going))));
}

class GeneratedOwnerGoneTest : public GeneratedSpaceTest {
 protected:
  // One case: the host makes the control (or the surface) go in its answer
  // to the n-th emission of the signal.
  int oneCase(const Op& op, int signal, int n, Going going, int storedAt, const QString& after) {
    Wrong wrong;
    Stage stage;
    setUpStage(stage, op, going == Going::Surface ? Way::Delete : Way(int(going)));
    const bool isReportRun = isReport(stage.control);
    const int ready = stage.control->metaObject()->indexOfSignal("OutputReady()");
    Tap tap(stage.control);
    Host* host = stage.host.get();
    // Whether the run had been reported ready when the host went (the host
    // went in its answer to OutputReady, or after it).
    bool readyBefore = false;
    tap.at(signal, n, [&stage, &tap, &readyBefore, ready, host, going] {
      readyBefore = ready >= 0 && tap.counts()[size_t(ready)] > 0;
      if (going == Going::Surface)
        delete stage.surface.data();
      else
        host->go();
    });
    const QVariant returned = run(op, stage);
    const bool goneAtReturn = stage.control.isNull();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    tap.stop();
    if (!tap.went()) wrong(QStringLiteral("emission %1 of the signal never came").arg(n));
    if (going != Going::Surface && tap.went() && !stage.control.isNull())
      wrong(QStringLiteral("the control lives on"));
    // A run that stopped is not reported ready.
    if (isReportRun && goneAtReturn && tap.went() && !readyBefore) {
      if (tap.afterGoing(ready) > 0) wrong(QStringLiteral("a stopped report run was reported ready"));
      if (returned.typeId() == QMetaType::Bool && returned.toBool())
        wrong(QStringLiteral("a stopped report run returned true"));
    }
    // The file is left as it was or as the operation leaves it with nobody
    // going, nothing lost or doubled; what was stored when the host went
    // stays stored once. (A line the quick entry stores carries the time of
    // the store: it is counted.)
    const QStringList rows = storedRows(stage.file, db);
    if (op.store != Store::Added && fingerprint(rows) != fingerprint(before_) && fingerprint(rows) != after)
      wrong(
          QStringLiteral("the file holds neither its rows before nor those after the operation (%1 rows, %2 "
                         "before)")
              .arg(rows.size())
              .arg(before_.size()));
    if (op.store != Store::None) {
      const int confirmed = confirmedIn(op.store, rows, before_.size());
      if (confirmed > 1 || confirmed < 0)
        wrong(QStringLiteral("the confirmed entry stored %1 times").arg(confirmed));
      if (storedAt > 0 && n >= storedAt && confirmed != 1)
        wrong(QStringLiteral("the entry stored before the host went is there %1 times").arg(confirmed));
    }
    stage.host.reset();
    delete stage.surface.data();
    QFile::remove(stage.file);
    return wrong.code();
  }
};

// For every control, operation, signal and way of going, the host destroys
// the control or the surface it lent in its answer to the signal: no crash,
// no hang, no sanitizer report, a stopped report run not reported ready, and
// what the user confirmed stored once.
TEST_F(GeneratedOwnerGoneTest, TheHostDestroysInItsAnswerToAnySignal) {
  const bool all = wholeProduct();
  const std::vector<Op> ops = operations(all, qEnvironmentVariable("ZEVARO4_GENERATED_ONLY"));
  ASSERT_FALSE(ops.empty());
  const std::vector<Found> found = firstPass(ops);

  // The cases.
  struct Case {
    size_t op;
    int signal;
    int n;
    Going going;
  };
  std::vector<Case> cases;
  QSet<QString> controls;
  int raising = 0, triples = 0, quadruples = 0, space = 0;
  for (size_t o = 0; o < ops.size(); ++o) {
    const Op& op = ops[o];
    controls.insert(op.progId);
    if (found[o].counts.empty()) continue;
    ++raising;
    std::vector<Going> goings = {Going::Delete, Going::DeleteLater, Going::CloseWindow, Going::CloseParent};
    if (op.surface) goings.push_back(Going::Surface);
    for (const auto& [signal, count] : found[o].counts) {
      std::vector<int> emissions{1};
      if (count > 1) emissions.push_back(std::min(count, 3));
      quadruples += int(goings.size());
      space += int(goings.size() * emissions.size());
      if (all) {
        for (const Going going : goings)
          for (const int n : emissions) cases.push_back({o, signal, n, going});
      } else {
        cases.push_back({o, signal, 1, goings[size_t(triples) % goings.size()]});
      }
      ++triples;
    }
  }
  std::vector<Job> jobs;
  int failed = 0;
  std::map<QString, int> failedByKind;
  for (const Case& c : cases) {
    const Op& op = ops[c.op];
    const auto stored = found[c.op].storedAt.find(c.signal);
    const int storedAt = stored == found[c.op].storedAt.end() ? 0 : stored->second;
    jobs.push_back({[this, &op, c, storedAt, after = found[c.op].after] {
                      return oneCase(op, c.signal, c.n, c.going, storedAt, after);
                    },
                    [&, c](const ChildEnd& end) {
                      if (end.kind == ChildEnd::Clean) return;
                      ++failed;
                      ++failedByKind[QLatin1String(kindName(end.kind))];
                      ADD_FAILURE() << op.name.toStdString() << ", signal "
                                    << signalName(op, c.signal).constData() << " #" << c.n << ", "
                                    << goingName(c.going).toStdString() << ": " << kindName(end.kind) << "\n"
                                    << end.said.toStdString();
                    }});
  }
  const auto started = std::chrono::steady_clock::now();
  runAll(jobs, db.folder());
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "generated: %lld controls, %zu operations, %d raising signals, %d (control, operation, signal), "
      "%d (control, operation, signal, way), %d cases in all; %zu run in %llds, %d failed\n",
      qlonglong(controls.size()), ops.size(), raising, triples, quadruples, space, cases.size(),
      qlonglong(seconds), failed);
  for (const auto& [kind, n] : failedByKind) std::printf("generated: %d %s\n", n, qPrintable(kind));
  EXPECT_GT(triples, 0);
}

}  // namespace
}  // namespace owner_gone
