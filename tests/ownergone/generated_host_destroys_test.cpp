// The host destroys a control, or the printing surface it lent, in its answer
// to a signal the control raises during one of its operations. The cases are
// generated, not written one by one (generated_space.h): every control the
// factory makes, every operation of it that raises signals, every signal of
// its meta-object, every way of going, at the first and at a later emission.
//
// In the same answer the host then goes on (host_goes_on.h): it writes
// controls of its other window, makes a control of every kind, runs an
// operation of another control or, where the control is still there, of
// the same one.
//
// The suite runs a sample of the space: one case of every (control,
// operation, signal), its way of going, next action and emission picked by
// a fixed seed, and of the host's property writes every sixth.
// ZEVARO4_OWNER_GONE_ALL=1 runs all of it (scripts/owner-gone.sh
// 'GeneratedOwnerGoneTest.*').
#include <QCoreApplication>
#include <QFile>
#include <QSet>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>

#include "generated_space.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"

namespace owner_gone {
namespace {

using namespace zevaro;

// How the host makes something go in its answer.
enum class Going { CloseWindow, DeleteLater, Delete, CloseParent, Surface, ReportSurface };

QString goingName(Going going) {
  switch (going) {
    case Going::Surface:
      return QStringLiteral("the lent surface deleted");
    case Going::ReportSurface:
      return QStringLiteral("the report's surface deleted");
    default:
      return QLatin1String(wayName(Way(int(going))));
  }
}

// Whether a surface goes, not the control.
bool surfaceGoes(Going going) {
  return going == Going::Surface || going == Going::ReportSurface;
}

// Whether the control is still there in the answer after the going (an
// operation of its own may follow there): all but a delete leave its end to
// the event loop (a window closed with WA_DeleteOnClose is deleted later).
bool controlStays(Going going) {
  return going != Going::Delete;
}

class GeneratedOwnerGoneTest : public GeneratedSpaceTest {
 protected:
  // One case: the host makes the control (or a surface) go in its answer
  // to the n-th emission of the signal, then does `next` in the same answer.
  int oneCase(const Op& op, int signal, int n, Going going, Next next, int storedAt,
              const Found& undisturbed) {
    Wrong wrong;
    Stage stage;
    setUpStage(stage, op, surfaceGoes(going) ? Way::Delete : Way(int(going)), next);
    auto* const report = qobject_cast<report::Report*>(stage.control.data());
    const int ready = stage.control->metaObject()->indexOfSignal("OutputReady()");
    Tap tap(stage.control);
    Host* host = stage.host.get();
    // Whether the run had been reported ready when the host went (the host
    // went in its answer to OutputReady, or after it).
    bool readyBefore = false;
    // The report's surface the host deleted.
    QPointer<QObject> reportSurface;
    // The host's last statement in its answer ran; the report's readies by
    // then (a run of its own the host made there is reported ready).
    bool answered = false;
    int readyInAnswer = 0;
    const Wrongs wrongs = [&wrong](const QString& line) { wrong(line); };
    tap.at(signal, n, [&, going, next] {
      readyBefore = ready >= 0 && tap.counts()[size_t(ready)] > 0;
      // Nothing the library does may be thrown into the host's code.
      try {
        if (going == Going::Surface) {
          delete stage.surface.data();
        } else if (going == Going::ReportSurface) {
          reportSurface = report->GetPreviewObject();
          delete reportSurface.data();
        } else {
          host->go();
        }
        goOn(next, stage.elsewhere.get(), stage.control, stage.made, stage.file, db, wrongs);
        answered = true;
        readyInAnswer = ready >= 0 ? tap.counts()[size_t(ready)] : 0;
      } catch (const automation::OperationEnded&) {
        wrong(QStringLiteral("the end of the operation was thrown into the host's answer"));
      } catch (const std::exception& error) {
        wrong(QStringLiteral("thrown into the host's answer: %1").arg(QString::fromLocal8Bit(error.what())));
      } catch (...) {
        wrong(QStringLiteral("something was thrown into the host's answer"));
      }
    });
    QVariant returned;
    try {
      returned = run(op, stage);
    } catch (...) {
      wrong(QStringLiteral("something was thrown out of the host's call"));
    }
    const bool goneAtReturn = stage.control.isNull();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    tap.stop();
    if (!tap.went()) wrong(QStringLiteral("emission %1 of the signal never came").arg(n));
    if (tap.went() && !answered)
      wrong(QStringLiteral("the host's next statement after the going did not run"));
    if (!surfaceGoes(going) && tap.went() && !stage.control.isNull())
      wrong(QStringLiteral("the control lives on"));
    // A run that stopped (its report or the report's surface gone) is not
    // reported ready, and does not say it ran.
    const bool stopped = goneAtReturn || going == Going::ReportSurface;
    if (report != nullptr && stopped && tap.went() && !readyBefore) {
      if (tap.counts()[size_t(ready)] > readyInAnswer)
        wrong(QStringLiteral("a stopped report run was reported ready"));
      if (returned.typeId() == QMetaType::Bool && returned.toBool())
        wrong(QStringLiteral("a stopped report run returned true"));
    }
    if (going == Going::ReportSurface && tap.went() && op.run)
      nextRunOnANewSurface(stage, reportSurface, wrong);
    checkRows(op, n, storedAt, undisturbed, storedRows(stage.file, db), wrong);
    return wrong.code();
  }

  // After the host deleted the report's surface during a run, the report's
  // next run prints on the surface it made anew, which carries the report's
  // settings: the host's device and zoom, and the colour mode the report
  // holds (a run of the host's in its answer sets it from the quality mode).
  void nextRunOnANewSurface(Stage& stage, const QPointer<QObject>& deleted, Wrong& wrong) {
    auto* report = qobject_cast<report::Report*>(stage.control.data());
    if (report == nullptr || report->running()) return;
    if (!deleted.isNull()) wrong(QStringLiteral("the report's surface the host deleted is there"));
    const QPointer<QObject> surface = report->GetPreviewObject();
    if (surface.isNull()) {
      wrong(QStringLiteral("the report has no surface after the host deleted its own"));
      return;
    }
    if (surface->property("Device").toString() != QLatin1String(kDevice) ||
        surface->property("Zoom").toDouble() != kZoom ||
        surface->property("ColorMode").toInt() != report->ColorMode())
      wrong(QStringLiteral("the report's new surface prints on %1 at %2 % in colour mode %3")
                .arg(surface->property("Device").toString())
                .arg(surface->property("Zoom").toDouble())
                .arg(surface->property("ColorMode").toInt()));
    const bool done = report->CreateReport();
    if (!done || report->GetPreviewObject() != surface || report->vsp().pageCount() == 0)
      wrong(QStringLiteral("the next run %1 on the report's new surface (%2 pages): %3")
                .arg(done ? QStringLiteral("printed not") : QStringLiteral("failed"))
                .arg(report->vsp().pageCount())
                .arg(report->status()));
  }

  // The file is left as it was or as the operation leaves it with nobody
  // going, nothing lost or doubled; what was stored when the host went stays
  // stored once. Of the quick entry's lines, which carry the time of their
  // store, the entries are compared by their content without it: no entry
  // of the file before is lost or changed, and every entry the store added
  // is one the undisturbed store adds, none twice.
  void checkRows(const Op& op, int n, int storedAt, const Found& undisturbed, const QStringList& rows,
                 Wrong& wrong) {
    const bool storedBeforeGoing = storedAt > 0 && n >= storedAt;
    if (op.store == Store::Added) {
      bool lost = false;
      const QStringList added = withoutTheirTime(rowsAdded(before_, rows, lost));
      if (lost) wrong(QStringLiteral("an entry of the file before the store was lost or changed"));
      bool other = false;
      rowsAdded(added, undisturbed.added, other);
      if (other) {
        QStringList told;
        for (const QString& row : added) told << row.left(160);
        wrong(QStringLiteral("the store added other entries than the lines confirmed: %1")
                  .arg(told.join(QStringLiteral("; "))));
      }
      if (added.isEmpty() && storedBeforeGoing)
        wrong(QStringLiteral("the lines stored before the host went are lost"));
    } else if (fingerprint(rows) != fingerprint(before_) && fingerprint(rows) != undisturbed.after) {
      wrong(
          QStringLiteral("the file holds neither its rows before nor those after the operation (%1 rows, %2 "
                         "before)")
              .arg(rows.size())
              .arg(before_.size()));
    }
    if (op.store != Store::None) {
      const int confirmed = confirmedIn(op.store, rows);
      if (confirmed > 1) wrong(QStringLiteral("the confirmed entry stored %1 times").arg(confirmed));
      if (storedBeforeGoing && confirmed != 1)
        wrong(QStringLiteral("the entry stored before the host went is there %1 times").arg(confirmed));
    }
  }
};

// For every control, operation, signal and way of going, the host destroys
// the control or a surface in its answer to the signal and goes on there
// (next): no crash, no hang, no sanitizer report, nothing thrown into the
// host's code and its next statement run, a stopped report run not reported
// ready, and what the user confirmed stored once with what was typed.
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
    Next next;
  };
  // ZEVARO4_GENERATED_NEXT limits the cases to the next actions whose name
  // contains its text; ZEVARO4_GENERATED_SEED picks another sample.
  const QString onlyNext = qEnvironmentVariable("ZEVARO4_GENERATED_NEXT");
  const QByteArray seedText = qgetenv("ZEVARO4_GENERATED_SEED");
  const unsigned seed = seedText.isEmpty() ? 84u : seedText.toUInt();
  std::mt19937 pick(seed);
  const auto any = [&pick](size_t size) { return std::uniform_int_distribution<size_t>(0, size - 1)(pick); };
  // What the host does next after a way of going: an operation of the same
  // control only where the control is still there.
  const auto nextsAfter = [&](Going going) {
    std::vector<Next> nexts;
    for (const Next next : kNexts)
      if ((next != Next::RunSame || controlStays(going)) &&
          (onlyNext.isEmpty() || QLatin1String(nextName(next)).contains(onlyNext)))
        nexts.push_back(next);
    return nexts;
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
    if (op.progId.compare(automation::ControlFactory::progIdPrefix() + QLatin1String("report"),
                          Qt::CaseInsensitive) == 0)
      goings.push_back(Going::ReportSurface);
    for (const auto& [signal, count] : found[o].counts) {
      std::vector<int> emissions{1};
      if (count > 1) emissions.push_back(std::min(count, 3));
      quadruples += int(goings.size());
      std::vector<Case> product;
      for (const Going going : goings)
        for (const Next next : nextsAfter(going))
          for (const int n : emissions) product.push_back({o, signal, n, going, next});
      space += int(product.size());
      // The suite: one case of the product of each (control, operation,
      // signal), picked by the seed.
      if (all)
        cases.insert(cases.end(), product.begin(), product.end());
      else if (!product.empty())
        cases.push_back(product[any(product.size())]);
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
    jobs.push_back({[this, &op, c, storedAt, &undisturbed = found[c.op]] {
                      return oneCase(op, c.signal, c.n, c.going, c.next, storedAt, undisturbed);
                    },
                    [&, c](const ChildEnd& end) {
                      if (end.kind == ChildEnd::Clean) return;
                      ++failed;
                      ++failedByKind[QLatin1String(kindName(end.kind))];
                      ADD_FAILURE() << op.name.toStdString() << ", signal "
                                    << signalName(op, c.signal).constData() << " #" << c.n << ", "
                                    << goingName(c.going).toStdString() << ", " << nextName(c.next) << ": "
                                    << kindName(end.kind) << "\n"
                                    << end.said.toStdString();
                    }});
  }
  const auto started = std::chrono::steady_clock::now();
  runAll(jobs, db.folder());
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - started).count();
  std::printf(
      "generated: %lld controls, %zu operations, %d raising signals, %d (control, operation, signal), "
      "%d (control, operation, signal, way), %d cases in all (with the next action and the emission); "
      "%zu run (seed %u) in %llds, %d failed\n",
      qlonglong(controls.size()), ops.size(), raising, triples, quadruples, space, cases.size(), seed,
      qlonglong(seconds), failed);
  for (const auto& [kind, n] : failedByKind) std::printf("generated: %d %s\n", n, qPrintable(kind));
  EXPECT_GT(triples, 0);
}

}  // namespace
}  // namespace owner_gone
