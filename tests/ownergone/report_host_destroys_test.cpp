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
#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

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

Moment pageEvent(const char* name, void (Printer::*signal)()) {
  return {name, [signal](Report& report, QObject& context, int n, std::function<void()> go) {
            atRaise(&report.vsp(), signal, context, n, std::move(go));
          }};
}

// Every event the surface raises.
std::vector<Moment> everyPageEvent() {
  return {
      pageEvent("StartDocEvent", &Printer::StartDocEvent), pageEvent("NewPageEvent", &Printer::NewPageEvent),
      pageEvent("BeforeFooter", &Printer::BeforeFooter),   pageEvent("AfterFooter", &Printer::AfterFooter),
      pageEvent("AfterHeader", &Printer::AfterHeader),     pageEvent("Working", &Printer::Working)};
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

// The answers to each page event of the surface at many of its raises (the
// first page, later pages, inside the charts a page prints onto the surface),
// the report deleted at once or its window closed, for every type.
TEST_F(ReportHostDestroysTest, ReportGoneInTheAnswerToEveryPageEventEndsTheRunOfEveryType) {
  for (const qint16 type : reportTypes())
    for (const Moment& event : everyPageEvent())
      for (const int n : {1, 2, 5, 17}) runCase(type, event, n, n == 5 ? Way::CloseParent : Way::Delete);
  std::printf("page events: %d cases, %d runs stopped\n", cases, stopped);
  // The later raises are past the end of the shorter types' runs.
  EXPECT_GT(stopped, cases / 3);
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

// The host writes the report's inputs, or gives it or its surface orders, in
// its answer to a page event and destroys nothing: the run goes on to its
// end, ready once, with the pages of an undisturbed run of its type (what it
// read at its start).
TEST_F(ReportHostDestroysTest, HostWritesAndOrdersInAPageEventLeaveTheRunToItsEnd) {
  struct Answer {
    const char* name;
    std::function<void(Report&)> act;
  };
  const Answer answers[] = {
      {"LanguageDLL", [](Report& r) { r.setLanguageDLL(QStringLiteral("missing.dll")); }},
      {"DatabaseName", [](Report& r) { r.setDatabaseName(QStringLiteral("/nonexistent/other.mdb")); }},
      {"PatientID", [](Report& r) { r.setPatientID(7); }},
      {"ReportDef", [](Report& r) { r.setReportDef(QString()); }},
      {"CreateReport", [](Report& r) { EXPECT_FALSE(r.CreateReport()); }},
      {"DrawHeader", [](Report& r) { r.DrawHeader(QStringLiteral("Kopfzeile"), 1); }},
      {"CreateRTFReport",
       [](Report& r) {
         r.CreateRTFReport(QVariant(), QStringLiteral("01.03.2024"), QStringLiteral("02.03.2024"),
                           QStringLiteral("00:00"), QStringLiteral("23:59"), QStringLiteral("1234567"),
                           QString(), QString());
       }},
      {"EndDoc", [](Report& r) { r.vsp().EndDoc(); }},
      {"NewPage", [](Report& r) { r.vsp().NewPage(); }},
  };
  const std::vector<Moment> events = everyPageEvent();
  // The language the host names counts from the run's end for the whole
  // library: each case starts with the test's own.
  const auto language = zevaro::common::library().objLanguage;
  for (const qint16 type : reportTypes()) {
    std::unique_ptr<Report> plain(prepare(type));
    ASSERT_TRUE(plain->CreateReport()) << type;
    const int pages = plain->vsp().pageCount();
    // Each answer in one event a type, the events taken in turn over the
    // types: every answer meets every event.
    for (size_t a = 0; a < std::size(answers); ++a) {
      const Answer& answer = answers[a];
      {
        const Moment& event = events[(size_t(type) + a) % events.size()];
        SCOPED_TRACE("type " + std::to_string(type) + ", " + answer.name + " in " + event.name);
        std::unique_ptr<Report> run(prepare(type));
        QObject context;
        int ready = 0;
        QObject::connect(run.get(), &Report::OutputReady, &context, [&ready] { ++ready; });
        bool answered = false;
        event.connect(*run, context, 2, [&] {
          answered = true;
          answer.act(*run);
        });
        EXPECT_TRUE(run->CreateReport()) << run->status().toStdString();
        EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
        EXPECT_EQ(ready, 1);
        if (answered) {
          EXPECT_EQ(run->vsp().pageCount(), pages);
        }
        zevaro::common::library().objLanguage = language;
      }
    }
  }
}

// Two reports of the host's: the second runs from inside the answers of the
// first (its Working and StatusChanged), once to its end, once deleting the
// first in its own answer to Working; the first's surface deleted in its
// answer to Working and the first started again in the same answer.
TEST_F(ReportHostDestroysTest, ASecondRunInsideTheAnswersOfTheFirst) {
  for (const qint16 type : reportTypes()) {
    for (const bool fromStatus : {false, true}) {
      SCOPED_TRACE("type " + std::to_string(type) + (fromStatus ? ", StatusChanged" : ", Working"));
      const Moment outer = fromStatus ? statusChanged() : workingAt("Working");
      // The second to its end: both are ready.
      {
        std::unique_ptr<Report> first(prepare(type));
        std::unique_ptr<Report> second(prepare(type));
        QObject context;
        int secondDone = -1;
        outer.connect(*first, context, 1, [&] { secondDone = second->CreateReport() ? 1 : 0; });
        const bool done = first->CreateReport();
        EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
        EXPECT_TRUE(done) << first->status().toStdString();
        if (secondDone != -1) {
          EXPECT_EQ(secondDone, 1) << second->status().toStdString();
        }
        EXPECT_FALSE(second->running());
        EXPECT_TRUE(second->CreateReport());
      }
      // The second deletes the first: both runs end, the second is left
      // sound and runs again.
      {
        QPointer<Report> first(prepare(type));
        std::unique_ptr<Report> second(prepare(type));
        QObject context;
        atRaise(&second->vsp(), &Printer::Working, context, 2, [&first] { delete first.data(); });
        outer.connect(*first, context, 1, [&] { second->CreateReport(); });
        const bool done = first->CreateReport();
        EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
        if (first.isNull()) {
          EXPECT_FALSE(done);
        }
        delete first.data();
        EXPECT_FALSE(second->running());
        EXPECT_TRUE(second->CreateReport()) << second->status().toStdString();
      }
    }
    // The surface deleted, then the report started again in the same answer:
    // the second start is refused, the run ends, the next one prints.
    {
      std::unique_ptr<Report> run(prepare(type));
      QObject context;
      QPointer<QObject> surface = run->GetPreviewObject();
      int again = -1;
      atRaise(&run->vsp(), &Printer::Working, context, 2, [&] {
        delete surface.data();
        again = run->CreateReport() ? 1 : 0;
      });
      const bool done = run->CreateReport();
      EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
      if (again != -1) {
        EXPECT_FALSE(done);
        EXPECT_EQ(again, 0);
      }
      EXPECT_FALSE(run->running());
      EXPECT_TRUE(run->CreateReport()) << run->status().toStdString();
    }
  }
}

// A run whose surface went in the middle of a page; then the host's orders
// to the report and to its new surface: each is carried out on the new
// surface or said to fail, none touches the freed one.
TEST_F(ReportHostDestroysTest, OrdersAfterARunWhoseSurfaceWentMidPage) {
  QTemporaryDir folder;
  for (const qint16 type : reportTypes()) {
    SCOPED_TRACE("type " + std::to_string(type));
    std::unique_ptr<Report> run(prepare(type));
    QObject context;
    QPointer<QObject> surface = run->GetPreviewObject();
    atRaise(&run->vsp(), &Printer::Working, context, 3, [&surface] { delete surface.data(); });
    EXPECT_FALSE(run->CreateReport() && surface.isNull());
    for (const short action : {0, 1, 2, 3, 5, 6}) {
      try {
        run->setAction(action);
      } catch (...) {
      }
    }
    run->vsp().SaveDoc(folder.filePath(QStringLiteral("after.pdf")));
    run->DrawHeader(QStringLiteral("Kopfzeile"), 1);
    EXPECT_TRUE(run->CreateReport()) << run->status().toStdString();
  }
}

// The pie and the diary grid printed onto a surface the host lends, which it
// deletes in its answer to the n-th signal the call raises (the surface's
// page events, the report's notices and StatusChanged): the call ends, the
// report is left sound.
TEST_F(ReportHostDestroysTest, PieAndDiaryGridOnALentSurfaceThatGoes) {
  int answered = 0;
  for (int n = 1; n <= 8; ++n) {
    for (const bool grid : {false, true}) {
      SCOPED_TRACE(std::string(grid ? "grid" : "pie") + ", signal #" + std::to_string(n));
      QPointer<Printer> lent(new Printer);
      lent->StartDoc();
      QObject context;
      auto count = std::make_shared<int>(0);
      const auto answer = [count, n, &lent, &answered] {
        if (++*count != n) return;
        ++answered;
        delete lent.data();
      };
      for (auto signal : {&Printer::StartDocEvent, &Printer::NewPageEvent, &Printer::BeforeFooter,
                          &Printer::AfterFooter, &Printer::AfterHeader, &Printer::Working})
        QObject::connect(lent.data(), signal, &context, answer);
      QObject::connect(report.get(), &Report::propertyChanged, &context, answer);
      QObject::connect(report.get(), &Report::StatusChanged, &context, answer);
      if (grid) {
        report->CreateRTFReport(QVariant::fromValue<QObject*>(lent.data()), QStringLiteral("01.03.2024"),
                                QStringLiteral("02.03.2024"), QStringLiteral("00:00"),
                                QStringLiteral("23:59"), QStringLiteral("1234567"), QStringLiteral("Kopf"),
                                QStringLiteral("Fuss"), true);
      } else {
        float x = 2000, y = 2000;
        report->obj_print_pie(lent.data(), x, y, 3000, 3000, 2, QVariantList{30.0, 50.0, 20.0},
                              QVariantList{"a", "b", "c"}, QVariantList{255, 65280, 16711680}, true,
                              "Kuchen");
      }
      EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
      delete lent.data();
    }
  }
  std::printf("lent surfaces deleted: %d\n", answered);
  EXPECT_GT(answered, 0);
  EXPECT_TRUE(report->CreateReport()) << report->status().toStdString();
}

// The user's clicks on the library's own buttons during a run (the abort
// window's cancel, the printer setup button), let through while the run
// lets events run, and the host destroying the report or its surface in its
// answer to the event they raise: the run ends at the host code's
// return; nothing is thrown through the window system's event handling, so
// that the host's event loop stays sound (a later timer fires, a later
// deleteLater is carried out).
TEST_F(ReportHostDestroysTest, ClicksOnTheLibrarysButtonsDuringARunWhoseAnswersDestroy) {
  struct Click {
    const char* name;
    std::function<QAbstractButton*(Report&)> button;
  };
  const Click clicks[] = {
      {"cancel",
       [](Report&) -> QAbstractButton* {
         for (QWidget* window : QApplication::topLevelWidgets())
           if (window->objectName() == QLatin1String("AbortWindow") && window->isVisible())
             return window->findChild<QAbstractButton*>(QStringLiteral("AbortTextButton"));
         return nullptr;
       }},
      {"printer setup", [](Report& r) { return r.findChild<QAbstractButton*>(); }},
  };
  for (const Click& click : clicks) {
    for (const bool surfaceOnly : {false, true}) {
      for (const qint16 type : {qint16(12), qint16(16), qint16(20)}) {
        SCOPED_TRACE(std::string(click.name) + (surfaceOnly ? ", surface" : ", report") + ", type " +
                     std::to_string(type));
        QPointer<Report> run(prepare(type));
        run->vsp().setProperty("AbortWindow", true);
        QObject context;
        QPointer<QObject> surface = run->GetPreviewObject();
        // The host destroys in its answer to what the click raises.
        const auto destroy = [&] {
          if (surfaceOnly)
            delete surface.data();
          else
            delete run.data();
        };
        QObject::connect(&run->vsp(), &Printer::AbortRequested, &context, destroy);
        QObject::connect(run.data(), &Report::SetupPrinter, &context, [&] {
          destroy();
          // And a write of the host's on what is left.
          if (run) run->setCancelPreview(false);
        });
        bool clicked = false;
        atRaise(&run->vsp(), &Printer::Working, context, 2, [&] {
          QAbstractButton* button = click.button(*run);
          if (!button) return;
          QTimer::singleShot(0, button, [button, &clicked] {
            clicked = true;
            button->click();
          });
        });
        const bool done = run->CreateReport();
        EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
        EXPECT_TRUE(clicked);

        if (surface.isNull()) {
          EXPECT_FALSE(done);
        }
        delete run.data();
        // The host's event loop: a timer and a deferred deletion still run.
        bool fired = false;
        QTimer::singleShot(0, [&fired] { fired = true; });
        QPointer<QObject> later(new QObject);
        later->deleteLater();
        for (int i = 0; i < 5 && !fired; ++i) QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(fired);
        EXPECT_TRUE(later.isNull());
        delete later.data();
      }
    }
  }
}

// The host's own timer fires while the run lets events run; in it the host
// deletes the report's surface and then calls the report. The call returns
// to the host's code (the host's next statement runs: nothing is thrown
// into the host's code or through the window system's event handling), and
// the run ends once the events it let run are done.
TEST_F(ReportHostDestroysTest, HostCallsInItsOwnTimerAfterTheSurfaceWentReturnToTheHost) {
  struct Call {
    const char* name;
    std::function<void(Report&)> call;
  };
  const Call calls[] = {
      {"DrawHeader", [](Report& r) { r.DrawHeader(QStringLiteral("Kopfzeile"), 1); }},
      {"CreateReport", [](Report& r) { r.CreateReport(); }},
      {"Action", [](Report& r) { r.setAction(0); }},
      {"CreateRTFReport",
       [](Report& r) {
         r.CreateRTFReport(QVariant(), QStringLiteral("01.03.2024"), QStringLiteral("02.03.2024"),
                           QStringLiteral("00:00"), QStringLiteral("23:59"), QStringLiteral("1234567"),
                           QString(), QString());
       }},
      {"ReportType", [](Report& r) { r.setReportType(12); }},
  };
  for (const Call& call : calls) {
    for (const qint16 type : {qint16(12), qint16(16)}) {
      SCOPED_TRACE(std::string(call.name) + ", type " + std::to_string(type));
      std::unique_ptr<Report> run(prepare(type));
      QObject context;
      QPointer<QObject> surface = run->GetPreviewObject();
      bool returned = false;
      bool fired = false;
      atRaise(&run->vsp(), &Printer::Working, context, 2, [&] {
        QTimer::singleShot(0, &context, [&] {
          fired = true;
          delete surface.data();
          try {
            call.call(*run);
          } catch (const zevaro::automation::OperationEnded&) {
            return;
          } catch (...) {
          }
          returned = true;
        });
      });
      const bool done = run->CreateReport();
      EXPECT_EQ(zevaro::automation::Operation::current(), nullptr);
      EXPECT_TRUE(fired);
      EXPECT_TRUE(returned) << "the host's call did not return to it";
      EXPECT_FALSE(done);
      EXPECT_FALSE(run->running());
      EXPECT_TRUE(run->CreateReport()) << run->status().toStdString();
    }
  }
}

}  // namespace
}  // namespace report_test
