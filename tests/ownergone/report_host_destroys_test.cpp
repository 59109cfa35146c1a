// The host destroys the report inside one of its answers during a run of
// every report type: its answer to the surface's Working event (at the page
// start, inside the page header's table, later in the page), to StatusChanged
// of the week and weekday pages, and to the report's own property-change
// notices; it deletes the report's surface in its answer to Working; it
// closes the window holding the report during the pause of a header
// document's table. Each way the host has: delete, deleteLater, the close of
// the report's own window that deletes itself, the close of the window
// holding it. Run in the test process itself: the sanitizer build reports
// any use of the freed report or surface. The run is never reported ready
// once its report or surface is gone.
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>

#include "owner_gone.h"
#include "platform/automation/operation.h"
#include "report/report_fixture.h"
#include "report/report_types.h"

namespace report_test {
namespace {

using owner_gone::Host;
using owner_gone::kWays;
using owner_gone::Way;
using owner_gone::wayName;
using zevaro::printer::Printer;

// Where the host's answer destroys the report.
struct Moment {
  const char* name;
  // Connects the answer that calls `go` at the n-th time it is raised.
  std::function<void(Report&, QObject& context, int n, std::function<void()> go)> connect;
};

// At the n-th raise of a signal, once.
template <class Sender, class Signal>
void atRaise(Sender* sender, Signal signal, QObject& context, int n, std::function<void()> go) {
  auto count = std::make_shared<int>(0);
  QObject::connect(sender, signal, &context, [count, n, go] {
    if (++*count == n) go();
  });
}

Moment workingAt(const char* name) {
  return {name, [](Report& report, QObject& context, int n, std::function<void()> go) {
            atRaise(&report.vsp(), &Printer::Working, context, n, std::move(go));
          }};
}

Moment noticeOf(const char* name) {
  return {name, [name](Report& report, QObject& context, int n, std::function<void()> go) {
            auto count = std::make_shared<int>(0);
            QObject::connect(&report, &Report::propertyChanged, &context,
                             [count, n, go, key = QString::fromLatin1(name)](const QString& changed) {
                               if (changed == key && ++*count == n) go();
                             });
          }};
}

Moment statusChanged() {
  return {"StatusChanged", [](Report& report, QObject& context, int n, std::function<void()> go) {
            auto count = std::make_shared<int>(0);
            QObject::connect(&report, &Report::StatusChanged, &context, [count, n, go](QString&) {
              if (++*count == n) go();
            });
          }};
}

class ReportHostDestroysTest : public VariedDaysReportTest {
 protected:
  // Every report type the control knows.
  static QList<qint16> reportTypes() {
    QList<qint16> types;
    for (qint16 type = 0; type < 100; ++type)
      if (zevaro::report::reportTypeRow(type)) types.append(type);
    return types;
  }

  // A report of `entries` entries of the type over 1 and 2 March 2024.
  Report* prepare(qint16 type, int entries = 1) {
    auto* made = new Report;
    hostSettings(*made);
    made->setReportDef(
        (QStringLiteral("%1").arg(type, 3, 10, QLatin1Char('0')) + "0103202402032024000023591234567|")
            .repeated(entries));
    return made;
  }

  // Runs the report of the type while the host answers at `moment`, the n-th
  // time, in `way`. Checks what the caller gets; counts the runs whose report
  // went during the run.
  void runCase(qint16 type, const Moment& moment, int n, Way way, int entries = 1) {
    SCOPED_TRACE("type " + std::to_string(type) + ", " + moment.name + " #" + std::to_string(n) + ", " +
                 wayName(way));
    Report* run = prepare(type, entries);
    Host host(run, way);
    QObject context;
    int ready = 0;
    QObject::connect(run, &Report::OutputReady, &context, [&ready] { ++ready; });
    bool went = false;
    moment.connect(*run, context, n, [&] {
      went = true;
      host.go();
    });
    const bool done = run->CreateReport();
    EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
    if (host.gone()) {
      ++stopped;
      EXPECT_FALSE(done);
      EXPECT_EQ(ready, 0);
    } else {
      // A report that stayed (its answer never came, or a deletion still
      // waits for the event loop) ran to its end.
      EXPECT_TRUE(done) << run->status().toStdString();
      EXPECT_EQ(ready, 1);
      EXPECT_FALSE(run->running());
    }
    // Every way but a bare deleteLater takes the report away in the answer
    // or in the events the run lets run right after it; a deleteLater waits
    // for the host's own event loop, and the run goes on to its end.
    if (went && way != Way::DeleteLater) {
      EXPECT_TRUE(host.gone());
    }
    ++cases;
    // A deletion left for the event loop happens now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  int cases = 0;
  int stopped = 0;
};

// The answers to Working: at the page start, inside the page header's table
// (its first row) and further on the page, in every way, for every type.
TEST_F(ReportHostDestroysTest, ReportGoneInTheAnswerToWorkingEndsTheRunOfEveryType) {
  const Moment working = workingAt("Working");
  for (const qint16 type : reportTypes())
    for (const int n : {1, 2, 6})
      for (const Way way : kWays) runCase(type, working, n, way);
  EXPECT_EQ(reportTypes().size(), 41);
  EXPECT_GT(stopped, cases / 2);
  std::printf("Working: %d cases, %d runs stopped\n", cases, stopped);
}

// The report's own notices of its run's writes, the report deleted at once:
// those of each entry's type and period in the run's first entry and in its
// second (after the first printed), and that of the limits the run reads
// from the patient's settings at its start.
TEST_F(ReportHostDestroysTest, ReportDeletedInItsOwnNoticesDuringARunEndsTheRun) {
  const Moment entryNotices[] = {noticeOf("ReportType"), noticeOf("DateFrom"), noticeOf("Days")};
  const Moment limits = noticeOf("BGHyper");
  for (const qint16 type : reportTypes()) {
    for (const Moment& notice : entryNotices)
      for (const int n : {1, 2}) runCase(type, notice, n, Way::Delete, 2);
    runCase(type, limits, 1, Way::Delete, 2);
  }
  std::printf("notices: %d cases, %d runs stopped\n", cases, stopped);
  EXPECT_EQ(stopped, cases);
}

// The week and weekday pages say each day in StatusChanged: the report goes
// in the answer to the first or a later one, in every way.
TEST_F(ReportHostDestroysTest, ReportGoneInStatusChangedOfTheWeekPagesEndsTheRun) {
  const Moment status = statusChanged();
  for (const qint16 type : {20, 21, 28, 29})
    for (const int n : {1, 2})
      for (const Way way : kWays) runCase(qint16(type), status, n, way);
  std::printf("StatusChanged: %d cases, %d runs stopped\n", cases, stopped);
  EXPECT_GT(stopped, 0);
}

// The host deletes the report's printing surface (which it reaches through
// GetPreviewObject) in its answer to Working, in the page header's table:
// the run ends, is not reported ready, and the report's next run prints on a
// surface of its own.
TEST_F(ReportHostDestroysTest, SurfaceDeletedInTheAnswerToWorkingEndsTheRunAndTheReportTakesANewOne) {
  for (const qint16 type : reportTypes()) {
    SCOPED_TRACE("type " + std::to_string(type));
    std::unique_ptr<Report> run(prepare(type));
    QObject context;
    int ready = 0;
    QObject::connect(run.get(), &Report::OutputReady, &context, [&ready] { ++ready; });
    QPointer<QObject> surface = run->GetPreviewObject();
    atRaise(&run->vsp(), &Printer::Working, context, 2, [&surface] { delete surface.data(); });
    const bool done = run->CreateReport();
    EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
    if (surface.isNull()) {
      EXPECT_FALSE(done);
      EXPECT_EQ(ready, 0);
      ++stopped;
    }
    EXPECT_FALSE(run->running());
    ASSERT_NE(run->GetPreviewObject(), nullptr);
    EXPECT_TRUE(run->CreateReport()) << run->status().toStdString();
    EXPECT_GT(run->vsp().pageCount(), 0);
  }
  EXPECT_GT(stopped, 30);
}

// A header document of the host's: the window holding the report (or the
// report's own) closed, or the report deleted, while the header's table lets
// window messages run. The header ends there; the host's other report still
// draws one.
TEST_F(ReportHostDestroysTest, ReportGoneDuringThePauseOfAHeaderTableEndsTheHeader) {
  for (const Way way : kWays) {
    for (const int n : {1, 2, 3}) {
      SCOPED_TRACE(std::string(wayName(way)) + ", Working #" + std::to_string(n));
      Report* doomed = prepare(12);
      Host host(doomed, way);
      QObject context;
      atRaise(&doomed->vsp(), &Printer::Working, context, n, [&host] { host.go(); });
      doomed->DrawHeader("Kopfzeile", 1);
      EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
      if (way == Way::Delete) {
        EXPECT_TRUE(host.gone());
      }
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(host.gone());
    }
  }
  report->DrawHeader("Kopfzeile", 1);
  EXPECT_EQ(report->vsp().pageCount(), 1);
}

}  // namespace
}  // namespace report_test
