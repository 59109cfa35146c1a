// The report as a host drives it in its answers to a run: the host deletes
// the report and goes on in the same answer (a new report, a control of every
// kind, writes to a control of another window), its idle timer fires while a
// run pauses, it writes the report's properties during a run (kept for the
// run's end, refused where they are written), and it deletes the report's
// printing surface.
#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/host_answer.h"
#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/operation.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::automation::ControlFactory;
using zevaro::printer::Printer;
using zevaro::testing::HostAnswer;
namespace automation = zevaro::automation;

// A week page over 1 and 2 March 2024: it says each day in StatusChanged.
const QString kWeekPage = QStringLiteral("0200103202402032024000023591234567|");

// Where in a run the host answers: connects `answer` to the first raise.
struct Moment {
  const char* name;
  std::function<void(Report&, QObject& context, std::function<void()> answer)> connect;
};

std::vector<Moment> moments() {
  return {
      {"OutputReady",
       [](Report& r, QObject& context, std::function<void()> answer) {
         QObject::connect(&r, &Report::OutputReady, &context, answer);
       }},
      {"the surface's Working",
       [](Report& r, QObject& context, std::function<void()> answer) {
         QObject::connect(&r.vsp(), &Printer::Working, &context, answer);
       }},
      {"the run's first StatusChanged",
       [](Report& r, QObject& context, std::function<void()> answer) {
         QObject::connect(&r, &Report::StatusChanged, &context, [answer, &r](QString&) {
           if (r.running()) answer();
         });
       }},
      {"the notice of the run's ReportType",
       [](Report& r, QObject& context, std::function<void()> answer) {
         QObject::connect(&r, &Report::propertyChanged, &context, [answer, &r](const QString& name) {
           if (r.running() && name == QLatin1String("ReportType")) answer();
         });
       }},
      {"the notice of a kept write done at the run's end",
       [](Report& r, QObject& context, std::function<void()> answer) {
         QObject::connect(&r.vsp(), &Printer::Working, &context, [&r] { r.setsReportTitle("Titel"); });
         QObject::connect(&r, &Report::propertyChanged, &context, [answer, &r](const QString& name) {
           if (!r.running() && name == QLatin1String("sReportTitle")) answer();
         });
       }},
  };
}

bool hasProperty(const QObject* control, const char* name) {
  return control->metaObject()->indexOfProperty(name) >= 0;
}

class HostTurnTest : public VariedDaysReportTest {
 protected:
  // A report made as the host makes it, over the fixture's patient.
  Report* makeReport(QWidget* parent = nullptr) {
    QWidget* made = ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.report"), parent);
    auto* created = qobject_cast<Report*>(made);
    EXPECT_NE(created, nullptr);
    if (created == nullptr) return nullptr;
    created->initProperties();
    hostSettings(*created);
    created->setReportDef(kWeekPage);
    return created;
  }

  // Writes datefrom, DatabaseName and bgscalemax of every control of
  // `window` that has them, and reads each back.
  void writeControlsOf(QWidget& window) {
    const QVariant day = zevaro::testing::PatientDb::date(QStringLiteral("3/2/2024"));
    const struct {
      const char* name;
      QVariant value;
    } writes[] = {{"datefrom", day}, {"DatabaseName", db.path()}, {"bgscalemax", 250}};
    int written = 0;
    for (automation::Control* control : window.findChildren<automation::Control*>()) {
      for (const auto& w : writes) {
        if (!hasProperty(control, w.name)) continue;
        const auto result = automation::setByName(control, QLatin1String(w.name), w.value);
        EXPECT_TRUE(result.ok()) << control->metaObject()->className() << "." << w.name;
        EXPECT_EQ(automation::getByName(control, QLatin1String(w.name)).value().toString(),
                  w.value.toString())
            << control->metaObject()->className() << "." << w.name;
        ++written;
      }
    }
    EXPECT_GE(written, 3);
  }

  // A window of the host's with a glucose chart and a pressure chart.
  static std::unique_ptr<QWidget> chartWindow() {
    auto window = std::make_unique<QWidget>();
    for (const char* id : {"ZEVARO4OCX.bgChart", "ZEVARO4OCX.bpChart"}) {
      auto* control = qobject_cast<automation::Control*>(
          ControlFactory::instance().create(QLatin1String(id), window.get()));
      EXPECT_NE(control, nullptr) << id;
      if (control != nullptr) control->initProperties();
    }
    window->show();
    return window;
  }
};

// The host deletes the report in an answer to its run and goes on in the same
// answer: every call it makes returns to its code, nothing is thrown into it,
// and each does what it does outside a run.
TEST_F(HostTurnTest, AfterTheHostDeletedTheReportTheRestOfItsAnswerRuns) {
  struct GoesOn {
    const char* name;
    std::function<void()> next;
  };
  const GoesOn goesOn[] = {
      {"makes a report and runs it",
       [this] {
         std::unique_ptr<Report> second(makeReport());
         ASSERT_TRUE(second);
         QSignalSpy ready(second.get(), &Report::OutputReady);
         EXPECT_TRUE(second->CreateReport()) << second->status().toStdString();
         EXPECT_GT(second->vsp().pageCount(), 0);
         EXPECT_EQ(ready.size(), 1);
       }},
      {"makes a control of every kind and writes its file",
       [this] {
         QStringList ids = ControlFactory::instance().progIds();
         EXPECT_GE(ids.size(), 16);
         for (const QString& id : ids) {
           std::unique_ptr<QWidget> made(ControlFactory::instance().create(id));
           auto* control = qobject_cast<automation::Control*>(made.get());
           ASSERT_NE(control, nullptr) << id.toStdString();
           control->initProperties();
           if (hasProperty(control, "DatabaseName")) {
             EXPECT_TRUE(automation::setByName(control, QStringLiteral("DatabaseName"), db.path()).ok())
                 << id.toStdString();
           }
         }
       }},
      {"writes the controls of another window",
       [this] {
         const std::unique_ptr<QWidget> window = chartWindow();
         writeControlsOf(*window);
       }},
  };
  for (const Moment& moment : moments()) {
    for (const GoesOn& next : goesOn) {
      SCOPED_TRACE(std::string(moment.name) + ": " + next.name);
      QPointer<Report> first = makeReport();
      ASSERT_TRUE(first);
      QObject context;
      HostAnswer answer;
      moment.connect(*first, context, [&] {
        answer([&] {
          delete first.data();
          next.next();
        });
      });
      first->CreateReport();
      EXPECT_TRUE(answer.ran);
      EXPECT_TRUE(answer.lastStatementRan);
      EXPECT_FALSE(answer.thrownInto);
      EXPECT_TRUE(first.isNull());
      EXPECT_EQ(automation::Operation::current(), nullptr);
    }
  }
}

// The host's idle timer fires while a run lets events run: it closes the
// report's window, writes the charts of its other window and opens a window
// with a calendar. Each statement runs; the run ends, not reported ready.
TEST_F(HostTurnTest, AnIdleTimerInARunsPauseClosesTheReportsWindowAndGoesOn) {
  auto* reportWindow = new QWidget;
  reportWindow->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<Report> run = makeReport(reportWindow);
  ASSERT_TRUE(run);
  reportWindow->show();
  const std::unique_ptr<QWidget> charts = chartWindow();
  std::unique_ptr<QWidget> login;
  QPointer<QWidget> calendar;
  QSignalSpy ready(run.data(), &Report::OutputReady);
  HostAnswer answer;
  QTimer::singleShot(0, charts.get(), [&] {
    answer([&] {
      reportWindow->close();
      writeControlsOf(*charts);
      login = std::make_unique<QWidget>();
      calendar = ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.Calendar"), login.get());
      ASSERT_TRUE(calendar);
      login->show();
    });
  });
  run->CreateReport();
  EXPECT_TRUE(answer.ran) << "the run let the host's events run";
  EXPECT_TRUE(answer.lastStatementRan);
  EXPECT_FALSE(answer.thrownInto);
  EXPECT_TRUE(calendar && calendar->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(run.isNull());
  EXPECT_EQ(ready.size(), 0);
  EXPECT_EQ(automation::Operation::current(), nullptr);
}

// During a run the host's writes are kept for its end, the last one of each
// property. Done there, a kept write's notice may be answered with a write of
// the host's: that write is newer than any kept one and stands.
TEST_F(HostTurnTest, AWriteTheHostMakesInAReplayedNoticeWinsOverAnOlderKeptWrite) {
  struct Case {
    const char* name;
    // The host's writes during the run.
    std::function<void(Report&)> duringRun;
    // The notice done at the run's end that the host answers, and its answer.
    const char* notice;
    std::function<void(Report&)> inNotice;
    std::function<void(const Report&)> check;
  };
  const Case cases[] = {
      {"a kept write done after the notice",
       [](Report& r) {
         r.setsReportTitle("Titel");
         r.setsCustomerName("kept");
       },
       "sReportTitle", [](Report& r) { r.setsCustomerName("host"); },
       [](const Report& r) {
         EXPECT_EQ(r.sReportTitle(), "Titel");
         EXPECT_EQ(r.sCustomerName(), "host");
       }},
      {"a kept write done before the notice",
       [](Report& r) {
         r.setsCustomerName("kept");
         r.setsReportTitle("Titel");
       },
       "sReportTitle", [](Report& r) { r.setsCustomerName("host"); },
       [](const Report& r) { EXPECT_EQ(r.sCustomerName(), "host"); }},
      {"a kept limit",
       [](Report& r) {
         r.setbgHypo(55);
         r.setsReportTitle("Titel");
       },
       "sReportTitle", [](Report& r) { r.setbgHypo(65); },
       [](const Report& r) { EXPECT_EQ(r.bgHypo().toInt(), 65); }},
      {"a kept colour mode behind a kept device",
       [](Report& r) {
         r.setDevice("Etagendrucker");
         r.setColorMode(1);
       },
       "Device", [](Report& r) { r.setColorMode(2); },
       [](const Report& r) {
         EXPECT_EQ(r.vsp().property("Device").toString(), "Etagendrucker");
         EXPECT_EQ(r.ColorMode(), 2);
       }},
      {"a write, then a run of the host's, in the notice",
       [](Report& r) {
         r.setsReportTitle("Titel");
         r.setsCustomerName("kept");
       },
       "sReportTitle",
       [](Report& r) {
         r.setsCustomerName("host");
         EXPECT_TRUE(r.CreateReport()) << r.status().toStdString();
       },
       [](const Report& r) { EXPECT_EQ(r.sCustomerName(), "host"); }},
      {"two writes of one property during the run, none in the notice",
       [](Report& r) {
         r.setsReportTitle("erster");
         r.setsCustomerName("kept");
         r.setsReportTitle("zweiter");
       },
       "sCustomerName", [](Report&) {},
       [](const Report& r) {
         EXPECT_EQ(r.sReportTitle(), "zweiter");
         EXPECT_EQ(r.sCustomerName(), "kept");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Report> run(makeReport());
    QObject context;
    HostAnswer during;
    QObject::connect(&run->vsp(), &Printer::Working, &context, [&] {
      during([&] {
        c.duringRun(*run);
        EXPECT_TRUE(run->running());
      });
    });
    int answered = 0;
    QObject::connect(run.get(), &Report::propertyChanged, &context, [&](const QString& name) {
      if (run->running() || name != QLatin1String(c.notice) || answered++ > 0) return;
      c.inNotice(*run);
    });
    EXPECT_TRUE(run->CreateReport()) << run->status().toStdString();
    EXPECT_TRUE(during.lastStatementRan);
    EXPECT_EQ(answered, 1) << "the kept write's notice at the run's end";
    c.check(*run);
  }
}

// A value a limit refuses, written during a run, fails at the write (the
// host's code gets the error there); the run ends as it would without it, and
// what the host kept before and after it counts at the run's end.
TEST_F(HostTurnTest, AValueALimitRefusesFailsWhereItIsWrittenDuringARun) {
  struct Case {
    const char* property;
    QVariant accepted;
  };
  const Case cases[] = {{"bgHypo", 55}, {"bgTargetmin", 85}, {"bgTargetmax", 160}, {"bgAutoScale", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    std::unique_ptr<Report> run(makeReport());
    QSignalSpy ready(run.get(), &Report::OutputReady);
    QObject context;
    HostAnswer answer;
    bool refused = false;
    const auto write = [&](const QVariant& value) {
      return automation::setByName(run.get(), QLatin1String(c.property), value);
    };
    QObject::connect(run.get(), &Report::StatusChanged, &context, [&](QString&) {
      if (!run->running()) return;
      answer([&] {
        ASSERT_TRUE(write(c.accepted).ok());
        refused = !write(QStringLiteral("abc")).ok();
        run->setsReportTitle("danach");
      });
    });
    EXPECT_TRUE(run->CreateReport()) << run->status().toStdString();
    EXPECT_TRUE(answer.lastStatementRan);
    EXPECT_TRUE(refused) << "the write is refused where it is made";
    EXPECT_EQ(ready.size(), 1);
    EXPECT_EQ(automation::getByName(run.get(), QLatin1String(c.property)).value().toString(),
              c.accepted.toString())
        << "the host's last write that counted";
    EXPECT_EQ(run->sReportTitle(), "danach");
  }
}

// The host deletes the report's printing surface (GetPreviewObject), between
// runs or in a run's Working: the surface the report makes anew carries the
// device, zoom and colour mode the host chose and the quality of the run's
// preset, and the next run prints on it with them.
TEST_F(HostTurnTest, ASurfaceMadeAnewCarriesTheReportsSettings) {
  struct Case {
    const char* name;
    bool duringRun;
  };
  const Case cases[] = {{"between runs", false}, {"in a run's Working", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<Report> run(makeReport());
    run->setDevice("Etagendrucker");
    run->setZoom(75);
    run->setQualityMode(5);  // each run's preset: draft quality, monochrome
    run->setColorMode(1);    // monochrome from now on
    QPointer<QObject> surface = run->GetPreviewObject();
    if (c.duringRun) {
      QObject context;
      QObject::connect(&run->vsp(), &Printer::Working, &context, [&] { delete surface.data(); });
      EXPECT_FALSE(run->CreateReport());
    } else {
      delete surface.data();
    }
    ASSERT_TRUE(surface.isNull());
    ASSERT_NE(run->GetPreviewObject(), nullptr);
    const auto carries = [&](const char* when, bool afterARunStarted) {
      SCOPED_TRACE(when);
      EXPECT_EQ(run->vsp().property("Device").toString(), "Etagendrucker");
      EXPECT_DOUBLE_EQ(run->vsp().property("Zoom").toDouble(), 75.0);
      EXPECT_EQ(run->ColorMode(), 1);
      if (afterARunStarted) EXPECT_EQ(run->vsp().property("PrintQuality").toInt(), -3);
    };
    carries("the new surface", c.duringRun);
    EXPECT_TRUE(run->CreateReport()) << run->status().toStdString();
    EXPECT_GT(run->vsp().pageCount(), 0);
    carries("after the next run", true);
  }
}

}  // namespace
}  // namespace report_test
