// The host answers a signal of a chart by asking the same chart, or another
// one, for more: a drawing in a change notice of a write, the statistics or
// another chart's drawing in a drawing's progress text, a password of its
// own in the notice of a password write, a drawing of another period in its
// answer to a move of the pointer. What the user sees
// afterwards is what a host that waits for the chart's work to end sees: the
// picture of every value the write left, a picture read to its end, no entry
// of the new picture looked up by a move over the picture before, and no day
// highlight placed for the picture before.
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "analysis_fixture.h"
#include "charts/bpchart/pressure_chart.h"
#include "charts/framework/chart_control.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "charts/iggraph/insulin_graph.h"
#include "labchart_fixture.h"

namespace chart_test {
namespace {

using zevaro::charts::AnalyzingChart;
using zevaro::charts::ChartControl;
using zevaro::charts::DrawnMark;

// Answers the first emission of a signal of `sender`, named by its signature.
class FirstAnswer : public QObject {
  Q_OBJECT
 public:
  // Answers the first signal at which `when` holds (every signal without it).
  FirstAnswer(QObject* sender, const char* signal, std::function<void()> answer,
              std::function<bool()> when = {})
      : answer_(std::move(answer)), when_(std::move(when)) {
    connect(sender, signal, this, SLOT(fire()));
  }
  bool went = false;

 public slots:
  void fire() {
    if (went || (when_ && !when_())) return;
    went = true;
    answer_();
  }

 private:
  std::function<void()> answer_;
  std::function<bool()> when_;
};

// Each drawing operation of the screen picture and each mark of an entry.
QStringList pictureOf(const ChartControl& chart) {
  QStringList out = recordedLines(chart.graph());
  for (const DrawnMark& mark : chart.drawnMarks().marks())
    out << QStringLiteral("mark %1 #%2 at %3,%4")
               .arg(mark.series)
               .arg(mark.id)
               .arg(mark.area.center().x())
               .arg(mark.area.center().y());
  return out;
}

// A week of readings at 07:00, 13:00 and 19:00.
void readingsOfAWeek(PatientDb& db) {
  for (int day = 1; day <= 7; ++day) {
    const QString date = QStringLiteral("3/%1/2004").arg(day);
    db.glucose(date, "07:00", 90 + day * 11).glucose(date, "13:00", 160).glucose(date, "19:00", 60);
    db.insulin(date, "07:30", 6, 0);
    db.meal(date, "12:00", 4, "Mittag");
    db.dayInfo(date, 80 + day * 0.5);
  }
}

// Writes of the analysis chart that fix several display switches at once.
struct AnalysisWrite {
  const char* what;
  std::function<void(AnalyzingChart*)> write;
};

const AnalysisWrite kAnalysisWrites[] = {
    {"a display switch", [](AnalyzingChart* c) { set(c, "ShowIntakes", true); }},
    {"the analysis", [](AnalyzingChart* c) { set(c, "graphtype", 0); }},
    {"the menu opened by a right click",
     [](AnalyzingChart* c) {
       // The host may destroy the chart in its answer.
       const QPointer<AnalyzingChart> chart(c);
       QWidget* view = c->graphView();
       QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)),
                         Qt::RightButton, Qt::RightButton, Qt::NoModifier);
       QApplication::sendEvent(view, &press);
       if (chart) chart->menu()->close();
     }},
};

struct Pointing;

class HostCallsInAnswer : public ::testing::Test {
 protected:
  void SetUp() override {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    readingsOfAWeek(db);
    zevaro::common::library().sDBPassword = db.password();
  }
  void TearDown() override { zevaro::common::library().sDBPassword.clear(); }

  // A chart over the week that records what it draws; not drawn yet.
  template <class Chart>
  std::unique_ptr<Chart> chartOf(const char* progId) {
    auto chart = newControl<Chart>(QLatin1String(progId));
    if (!chart) return chart;
    chart->resize(700, 400);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/7/2004"));
    chart->graph().setRecording(true);
    return chart;
  }

  // A chart of the kind drawn over the first week, and one over the second.
  std::pair<std::unique_ptr<ChartControl>, std::unique_ptr<ChartControl>> twoWeeks(const Pointing& kind);

  zevaro::ui::ScriptedUiService ui;
  PatientDb db;
};

// A write whose analysis fixes some display switches (the readings of the
// day: dots, no bars, the day from noon) tells the host of the switches it
// writes. The host draws in its answer to the first notice: the picture is
// the one a drawing after the write shows, drawn with every switch the write
// left.
TEST_F(HostCallsInAnswer, ADrawingInAnswerToAWriteShowsTheWholeWrite) {
  for (const AnalysisWrite& write : kAnalysisWrites) {
    SCOPED_TRACE(write.what);
    auto undisturbed = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    ASSERT_TRUE(undisturbed);
    write.write(undisturbed.get());
    undisturbed->draw(0);
    ASSERT_FALSE(undisturbed->drawnMarks().marks().empty());

    auto chart = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    AnalyzingChart* drawn = chart.get();
    FirstAnswer host(drawn, SIGNAL(propertyChanged(QString)), [drawn] { drawn->draw(0); });
    write.write(drawn);
    ASSERT_TRUE(host.went);
    EXPECT_EQ(pictureOf(*chart), pictureOf(*undisturbed));
  }
}

// The same writes, answered by a host that writes the analysis anew in its
// answer to the first notice (a week-day analysis, whose menus fix other
// switches), or that destroys the chart there and goes on with another chart.
// The host's write is the last: the picture equals one drawn after both
// writes. The destroyed chart's write ends, and the host's next statements run.
TEST_F(HostCallsInAnswer, AWriteTheHostAnswersWithAnotherWriteOrADestructionIsTheHostsLast) {
  auto other = chartOf<GlucoseChart>("ZEVARO4OCX.bgChart");
  ASSERT_TRUE(other);
  set(other.get(), "ShowGlucose", true);
  for (const AnalysisWrite& write : kAnalysisWrites) {
    SCOPED_TRACE(write.what);
    auto undisturbed = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    ASSERT_TRUE(undisturbed);
    write.write(undisturbed.get());
    set(undisturbed.get(), "graphtype", 13);
    undisturbed->draw(0);

    auto chart = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    AnalyzingChart* drawn = chart.get();
    FirstAnswer rewrites(drawn, SIGNAL(propertyChanged(QString)), [drawn] { set(drawn, "graphtype", 13); });
    write.write(drawn);
    ASSERT_TRUE(rewrites.went);
    EXPECT_EQ(get(drawn, "graphtype").toInt(), 13);
    drawn->draw(0);
    EXPECT_EQ(pictureOf(*chart), pictureOf(*undisturbed));

    auto doomed = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    AnalyzingChart* gone = doomed.get();
    bool thrown = false;
    bool next = false;
    FirstAnswer destroys(gone, SIGNAL(propertyChanged(QString)), [&] {
      try {
        doomed.reset();
        other->draw(0);
        next = true;
      } catch (...) {
        thrown = true;
      }
    });
    write.write(gone);
    ASSERT_TRUE(destroys.went);
    EXPECT_FALSE(doomed);
    EXPECT_TRUE(next);
    EXPECT_FALSE(thrown);
    EXPECT_FALSE(other->drawnMarks().marks().empty());
  }
}

// The menu's hypo or hyper line of the day's readings writes two switches
// that go together (the line of the readings and the chart's limit line). The
// host answers the notice of the first: what it reads there is the whole
// command, and what it writes there is the last write of the switch.
TEST_F(HostCallsInAnswer, AMenuLineTheHostAnswersSeesBothSwitchesAndItsOwnWriteStays) {
  const struct {
    int item;
    const char* first;
    const char* second;
  } lines[] = {{7, "ShowGlucoseHypoLine", "ShowHypoLine"}, {8, "ShowGlucoseHyperLine", "ShowHyperLine"}};
  for (const auto& line : lines) {
    for (const bool hostWrites : {false, true}) {
      SCOPED_TRACE(std::string(line.first) + (hostWrites ? ", the host writes" : ", the host reads"));
      auto chart = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
      ASSERT_TRUE(chart);
      AnalyzingChart* c = chart.get();
      set(c, "graphtype", 0);
      set(c, line.first, false);
      set(c, line.second, false);
      c->draw(0);
      // The menu opened by a right click shows the switches as they are.
      QWidget* view = c->graphView();
      QMouseEvent press(QEvent::MouseButtonPress, QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)),
                        Qt::RightButton, Qt::RightButton, Qt::NoModifier);
      QApplication::sendEvent(view, &press);
      c->menu()->close();
      std::optional<bool> read;
      QObject context;
      QObject::connect(c, &ChartControl::propertyChanged, &context, [&](const QString& name) {
        if (name != QLatin1String(line.first) || read) return;
        read = get(c, line.second).toBool();
        if (hostWrites) set(c, line.second, false);
      });
      c->menu()->actions().at(line.item)->trigger();
      ASSERT_TRUE(read.has_value());
      EXPECT_TRUE(get(c, line.first).toBool());
      EXPECT_TRUE(*read) << "the host reads the command whole";
      EXPECT_EQ(get(c, line.second).toBool(), !hostWrites) << "the host's write is the last";
    }
  }
}

// The host answers the first progress text of a screen drawing by asking the
// chart for its statistics, or by drawing another chart of the file: each
// opens and closes the file for itself. The drawing reads on to its end: its
// picture and marks are those of a drawing left alone, and the statistics
// are those asked for afterwards.
TEST_F(HostCallsInAnswer, ADrawingReadsToItsEndAfterTheHostReadsTheFileInItsAnswer) {
  auto undisturbed = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
  ASSERT_TRUE(undisturbed);
  undisturbed->draw(0);
  undisturbed->GetStats();
  ASSERT_FALSE(undisturbed->drawnMarks().marks().empty());
  auto other = chartOf<GlucoseChart>("ZEVARO4OCX.bgChart");
  ASSERT_TRUE(other);
  set(other.get(), "ShowGlucose", true);

  const struct {
    const char* what;
    std::function<void(AnalyzingChart*)> answer;
  } answers[] = {
      {"the statistics", [](AnalyzingChart* c) { c->GetStats(); }},
      {"another chart drawn", [&](AnalyzingChart*) { other->draw(0); }},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.what);
    auto chart = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    AnalyzingChart* drawn = chart.get();
    FirstAnswer host(drawn, SIGNAL(StatusChanged(QString)), [&] { answer.answer(drawn); });
    drawn->draw(0);
    ASSERT_TRUE(host.went);
    EXPECT_EQ(pictureOf(*chart), pictureOf(*undisturbed));
    EXPECT_EQ(chart->drawnMarks().file(), undisturbed->drawnMarks().file());
    EXPECT_EQ(chart->statusText(), undisturbed->statusText());
    chart->GetStats();
    for (const char* figure : {"nBG", "BGAVG", "nBGHypo"})
      EXPECT_EQ(get(chart.get(), figure), get(undisturbed.get(), figure)) << figure;
  }
}

// The weight chart's password: the host answers the notice of a wrong one
// by writing the right one and drawing. Its own write is the one that stays,
// and the picture is the one drawn with it.
TEST_F(HostCallsInAnswer, APasswordTheHostWritesInItsAnswerToAPasswordWriteStays) {
  const auto weightChart = [&] {
    auto chart = labchart_test::newLabChart();
    if (!chart) return chart;
    chart->resize(650, 400);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date("3/1/2004"));
    set(chart.get(), "DateUntil", PatientDb::date("3/7/2004"));
    return chart;
  };
  auto undisturbed = weightChart();
  ASSERT_TRUE(undisturbed);
  undisturbed->RefreshData();
  const QImage expected = undisturbed->grab().toImage();

  auto chart = weightChart();
  zevaro::charts::LabChart* lab = chart.get();
  FirstAnswer host(lab, SIGNAL(propertyChanged(QString)), [&] {
    set(lab, "DBPW", db.password());
    lab->RefreshData();
  });
  set(lab, "DBPW", QStringLiteral("falsch"));
  ASSERT_TRUE(host.went);
  EXPECT_EQ(zevaro::common::library().sDBPassword, db.password());
  EXPECT_EQ(chart->grab().toImage(), expected);
}

// The charts whose pointer moves look up the entry under the pointer and
// mark the day column under it.
struct Pointing {
  const char* progId;
  std::function<void(ChartControl*)> show;
  bool entries;  // the insulin graph's bars stand for days, not entries
  // The entry under the pointer is made current through the published
  // properties, whose notices the host may answer.
  bool currentByNotice = false;
};

const Pointing kPointing[] = {
    {"ZEVARO4OCX.bgChart", [](ChartControl* c) { set(c, "ShowGlucose", true); }, true, true},
    {"ZEVARO4OCX.bpChart", [](ChartControl* c) { set(c, "ShowPressure", true); }, true},
    {"ZEVARO4OCX.IGGraph",
     [](ChartControl* c) {
       set(c, "ChartTypeIG", 0);
       set(c, "ShowInsulin1", true);
     },
     false},
};

// Draws the chart over the period with its entries, their tips and the day
// highlight shown.
void drawWithTips(ChartControl* chart, const Pointing& kind, const char* from, const char* until) {
  set(chart, "datefrom", PatientDb::date(QLatin1String(from)));
  set(chart, "DateUntil", PatientDb::date(QLatin1String(until)));
  kind.show(chart);
  set(chart, "ShowDataToolTip", true);
  set(chart, "ShowMarquee", true);
  chart->draw(0);
}

std::pair<std::unique_ptr<ChartControl>, std::unique_ptr<ChartControl>> HostCallsInAnswer::twoWeeks(
    const Pointing& kind) {
  auto first = chartOf<ChartControl>(kind.progId);
  auto second = chartOf<ChartControl>(kind.progId);
  if (!first || !second) return {};
  drawWithTips(second.get(), kind, "3/8/2004", "3/14/2004");
  drawWithTips(first.get(), kind, "3/1/2004", "3/7/2004");
  return {std::move(first), std::move(second)};
}

void moveTo(ChartControl& chart, QPointF at) {
  QWidget* view = chart.graphView();
  QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(view, &move);
}

// A mark of an entry of the second week's picture that covers no mark of the
// first's; without `entries` any mark (a day's bar).
std::optional<DrawnMark> markOnlyInTheSecondWeek(const ChartControl& first, const ChartControl& second,
                                                 bool entries) {
  for (const DrawnMark& mark : second.drawnMarks().marks()) {
    if (!entries) return mark;
    if (mark.id == 0) continue;
    const QPointF at = mark.area.center();
    const auto& old = first.drawnMarks().marks();
    if (std::none_of(old.begin(), old.end(), [&](const DrawnMark& m) { return m.area.contains(at); }))
      return mark;
  }
  return std::nullopt;
}

// The host answers a move of the pointer over the first week by drawing the
// second week. The move was over the first week's picture: it looks up no
// entry of the second week's, and the day column it would have marked goes
// with the picture it belonged to. The user's next move over the new picture
// finds the entry under the pointer and marks its day.
TEST_F(HostCallsInAnswer, AMoveWhoseAnswerDrawsAnewLooksUpNothingOnTheNewPicture) {
  for (int day = 8; day <= 14; ++day) {
    const QString date = QStringLiteral("3/%1/2004").arg(day);
    db.glucose(date, "21:00", 250).pressure(date, "21:00", 170, 100, 90).insulin(date, "21:30", 9, 0);
  }
  for (const Pointing& kind : kPointing) {
    SCOPED_TRACE(kind.progId);
    auto [chart, second] = twoWeeks(kind);
    ASSERT_TRUE(chart && second);
    const std::optional<DrawnMark> mark = markOnlyInTheSecondWeek(*chart, *second, kind.entries);
    ASSERT_TRUE(mark);
    QWidget* marquee = chart->graphView()->findChild<QWidget*>(QLatin1String(zevaro::charts::kDayMarquee));
    ASSERT_TRUE(marquee);

    chart->graph().clearRecorded();
    ChartControl* shown = chart.get();
    FirstAnswer host(shown, SIGNAL(MouseMove(short, short, float, float)), [&] {
      set(shown, "datefrom", PatientDb::date("3/8/2004"));
      set(shown, "DateUntil", PatientDb::date("3/14/2004"));
      shown->draw(0);
    });
    QSignalSpy entries(shown, SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)));
    moveTo(*chart, mark->area.center());
    ASSERT_TRUE(host.went);
    EXPECT_EQ(pictureOf(*chart), pictureOf(*second));
    EXPECT_FALSE(marquee->isVisibleTo(shown));
    EXPECT_EQ(entries.count(), 0);
    EXPECT_EQ(get(shown, "CurrentID").toInt(), 0);

    moveTo(*chart, mark->area.center());
    EXPECT_TRUE(marquee->isVisibleTo(shown));
    if (!kind.entries) continue;
    EXPECT_EQ(entries.count(), 1);
    EXPECT_EQ(get(shown, "CurrentID").toInt(), mark->id);
  }
}

// The same move, answered by the host when the chart tells it of the entry
// under the pointer, or when the chart makes that entry's kind current: it
// draws the second week there. The tip the move would show is of the first
// week's entry, which the picture no longer shows: none stands over the new
// picture, and after the kind's notice the move makes that entry current and
// tells it to the host no more.
TEST_F(HostCallsInAnswer, AnEntryTheHostAnswersWithADrawingShowsNoTipOverTheNewPicture) {
  for (int day = 8; day <= 14; ++day) {
    const QString date = QStringLiteral("3/%1/2004").arg(day);
    db.glucose(date, "21:00", 250).pressure(date, "21:00", 170, 100, 90);
  }
  for (int day = 1; day <= 7; ++day)
    db.pressure(QStringLiteral("3/%1/2004").arg(day), "10:00", 140 + day, 90, 70);
  const struct {
    const char* what;
    const char* signal;
    bool byNotice;  // a property notice: of the charts that make entries current through them
  } answers[] = {
      {"the entry under the pointer", SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)),
       false},
      {"the kind of the entry made current", SIGNAL(propertyChanged(QString)), true},
  };
  for (const auto& answer : answers) {
    for (const Pointing& kind : kPointing) {
      if (!kind.entries || (answer.byNotice && !kind.currentByNotice)) continue;
      SCOPED_TRACE(
          QStringLiteral("%1, %2").arg(QLatin1String(kind.progId), QLatin1String(answer.what)).toStdString());
      auto [chart, second] = twoWeeks(kind);
      ASSERT_TRUE(chart && second);
      const auto entry = std::find_if(chart->drawnMarks().marks().begin(), chart->drawnMarks().marks().end(),
                                      [](const DrawnMark& m) { return m.id != 0; });
      ASSERT_NE(entry, chart->drawnMarks().marks().end());
      const QPointF at = entry->area.center();
      const auto tipShown = [](ChartControl& c) {
        const auto tips = c.graphView()->findChildren<QWidget*>(QStringLiteral("ToolTip"));
        return std::any_of(tips.begin(), tips.end(), [&](QWidget* tip) { return tip->isVisibleTo(&c); });
      };
      moveTo(*chart, at);
      ASSERT_TRUE(tipShown(*chart)) << "the move over the entry shows its tip";
      moveTo(*chart, QPointF(1, 1));
      chart->graph().clearRecorded();

      ChartControl* shown = chart.get();
      ASSERT_EQ(get(shown, "CurrentID").toInt(), 0);
      FirstAnswer host(
          shown, answer.signal,
          [&] {
            set(shown, "datefrom", PatientDb::date("3/8/2004"));
            set(shown, "DateUntil", PatientDb::date("3/14/2004"));
            shown->draw(0);
          },
          [&] { return !answer.byNotice || get(shown, "CurrentDataType").toInt() >= 0; });
      QSignalSpy entries(shown, SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)));
      moveTo(*chart, at);
      ASSERT_TRUE(host.went);
      EXPECT_EQ(pictureOf(*chart), pictureOf(*second));
      EXPECT_FALSE(tipShown(*chart));
      if (answer.byNotice) {
        EXPECT_EQ(get(shown, "CurrentID").toInt(), 0);
        EXPECT_EQ(entries.count(), 0);
      }
    }
  }
}

// The analysis of the day's readings, answered by a host that draws the
// second week when the chart tells it of the day under the pointer or of the
// reading there: the move looks up nothing on the new picture and shows no
// tip over it.
TEST_F(HostCallsInAnswer, AReadingOfTheAnalysisTheHostAnswersWithADrawingShowsNoTip) {
  for (int day = 8; day <= 14; ++day) db.glucose(QStringLiteral("3/%1/2004").arg(day), "03:00", 250);
  const auto ready = [&](AnalyzingChart* chart, const char* from, const char* until) {
    set(chart, "datefrom", PatientDb::date(QLatin1String(from)));
    set(chart, "DateUntil", PatientDb::date(QLatin1String(until)));
    set(chart, "graphtype", 0);
    set(chart, "ShowDataToolTip", true);
    chart->draw(0);
  };
  auto second = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
  ASSERT_TRUE(second);
  ready(second.get(), "3/8/2004", "3/14/2004");
  const struct {
    const char* what;
    const char* signal;
  } answers[] = {
      {"the day under the pointer", SIGNAL(propertyChanged(QString))},
      {"the reading under the pointer",
       SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString))},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.what);
    auto chart = chartOf<AnalyzingChart>("ZEVARO4OCX.bgAnalyzingChart");
    ready(chart.get(), "3/1/2004", "3/7/2004");
    const auto& marks = chart->drawnMarks().marks();
    const auto entry = std::find_if(marks.begin(), marks.end(), [](const DrawnMark& m) { return m.id != 0; });
    ASSERT_NE(entry, marks.end());
    const QPointF at = entry->area.center();
    QWidget* tip = chart->graphView()->findChild<QWidget*>(QStringLiteral("ToolTip"));
    ASSERT_TRUE(tip);
    moveTo(*chart, at);
    ASSERT_TRUE(tip->isVisibleTo(chart.get())) << "the move over the reading shows its tip";
    moveTo(*chart, QPointF(1, 1));
    chart->graph().clearRecorded();

    AnalyzingChart* shown = chart.get();
    FirstAnswer host(shown, answer.signal, [&] {
      set(shown, "datefrom", PatientDb::date("3/8/2004"));
      set(shown, "DateUntil", PatientDb::date("3/14/2004"));
      shown->draw(0);
    });
    QSignalSpy readings(shown, SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)));
    moveTo(*chart, at);
    ASSERT_TRUE(host.went);
    EXPECT_EQ(pictureOf(*chart), pictureOf(*second));
    EXPECT_FALSE(tip->isVisibleTo(shown));
    if (answer.signal[1] == 'p') {
      EXPECT_EQ(readings.count(), 0);
    }
  }
}

}  // namespace
}  // namespace chart_test

#include "host_calls_in_answer_test.moc"
