// Two patient files A and B whose entries share record ids, each with its own
// password. A chart shows A's entries of 1 to 14 March. The host then writes
// what a picture is drawn with (file and password, period, time window,
// weekdays, chart type, unit) without drawing again, or draws or prints B
// elsewhere: whatever the user does over the picture tells and acts exactly as
// before the write, and B keeps every byte. An entry another control deleted
// gets no tip, no event and no dialog, and a drawing hides the tips of the
// picture before.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "bgchart_mouse_fixture.h"
#include "charts/bpchart/pressure_chart.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_control.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/entry_commands.h"
#include "charts/iggraph/insulin_graph.h"
#include "database/reader_session.h"
#include "entry_targets.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_format.h"
#include "platform/printer/printer.h"
#include "storing_dialog.h"

namespace chart_test {
namespace {

const double kDayOfA = PatientDb::date(QStringLiteral("3/2/2004"));

// One entry of every kind (A's on 2 March, B's with the same record ids on
// 9 March), and a basal rate.
void entries(PatientDb& db, bool a) {
  everyEntry(db, a);
  db.insulin(a ? "3/2/2004" : "3/9/2004", "10:00", 0, a ? 12 : 3);
}

// A chart control that shows entries, and its context menu (null: none).
struct ChartCase {
  const char* name;
  const char* progId;
  std::function<QAction*(ChartControl&, int)> mnu;
  std::function<QAction*(ChartControl&, int)> mnuAction;
};

const ChartCase kCharts[] = {
    {"glucose chart", "ZEVARO4OCX.bgChart",
     [](ChartControl& c, int i) {
       return static_cast<GlucoseChart&>(c).interaction()->contextMenu()->mnu(i);
     },
     [](ChartControl& c, int i) {
       return static_cast<GlucoseChart&>(c).interaction()->contextMenu()->mnuAction(i);
     }},
    {"pressure chart", "ZEVARO4OCX.bpChart",
     [](ChartControl& c, int i) {
       return static_cast<zevaro::charts::PressureChart&>(c).contextMenu()->mnu(i);
     },
     [](ChartControl& c, int i) {
       return static_cast<zevaro::charts::PressureChart&>(c).contextMenu()->mnuAction(i);
     }},
    {"insulin graph", "ZEVARO4OCX.IGGraph",
     [](ChartControl& c, int i) { return static_cast<zevaro::charts::InsulinGraph&>(c).mnu(i); },
     [](ChartControl& c, int i) { return static_cast<zevaro::charts::InsulinGraph&>(c).mnuAction(i); }},
    {"analysis chart", "ZEVARO4OCX.bgAnalyzingChart", nullptr, nullptr},
};

// What a user reaches on a chart: a mark of a series, or an icon.
struct Target {
  QString name;
  QString table;
  QPoint at;         // a mark's centre on the picture
  QString iconName;  // an icon's object name; empty for a mark
  int id = 0;        // the icon's entry (a mark's is told by its hover)
  bool isIcon() const { return !iconName.isEmpty(); }
};

// One mark of each series and one icon of each family the chart shows.
std::vector<Target> targetsOn(ChartControl& chart) {
  std::vector<Target> targets;
  const auto known = [&](const QString& name) {
    return std::any_of(targets.begin(), targets.end(), [&](const Target& t) { return t.name == name; });
  };
  for (const DrawnMark& mark : chart.drawnMarks().marks()) {
    const QString name = QStringLiteral("series %1").arg(mark.series);
    if (!known(name))
      targets.push_back({name, tableOfSeries(mark.series), mark.area.center().toPoint(), {}, 0});
  }
  for (ChartIcon* icon : chart.graphView()->findChildren<ChartIcon*>()) {
    const QString family = familyOf(*icon);
    if (icon->isVisible() && !known(family))
      targets.push_back({family, tableOfIcons(family), {}, icon->objectName(), icon->tag().toInt()});
  }
  return targets;
}

ChartLabel* tipOf(ChartControl& chart) {
  return chart.findChild<ChartLabel*>(QStringLiteral("ToolTip"));
}

void closePopup() {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
}

class ShownPicture : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    zevaro::common::library().bLockImported = false;
    zevaro::common::releaseEditDialogs();
    for (const char* name : {"frmBGEdit", "frmBPEdit", "frmIGEdit", "frmBUEdit", "frmSPEdit", "frmMedEdit"}) {
      zevaro::common::registerEditDialog(name, [this, name] {
        return std::make_unique<StandInDialog>(QLatin1String(name), calls, confirm);
      });
    }
    entries(a, true);
    entries(b, false);
    ASSERT_EQ(a.lastId(), b.lastId());
  }
  void TearDown() override { zevaro::common::releaseEditDialogs(); }

  // A holds its entries anew (a case before deleted one).
  void refillA() {
    a.execute(
        QStringLiteral("DELETE FROM glucose; DELETE FROM pressure; DELETE FROM insulin; "
                       "DELETE FROM intakes; DELETE FROM detailed_intakes; DELETE FROM activities; "
                       "DELETE FROM medicaldata"));
    entries(a, true);
  }

  const ChartCase& chartCase() const { return kCharts[GetParam()]; }

  // The chart showing A's entries of 1 to 14 March, every series on.
  std::unique_ptr<ChartControl> showA() {
    auto chart = newControl<ChartControl>(QLatin1String(chartCase().progId));
    EXPECT_TRUE(chart);
    if (!chart) return chart;
    chart->resize(960, 480);
    chart->show();
    const auto setIf = [&](const char* name, const QVariant& value) {
      if (chart->metaObject()->indexOfProperty(name) >= 0) set(chart.get(), name, value);
    };
    zevaro::common::library().sDBPassword = a.password();
    set(chart.get(), "DatabaseName", a.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    for (const char* name : {"ShowDataToolTip", "ShowIntakes", "ShowMedicalData", "ShowActivities",
                             "ShowInsulin1", "ShowInsulin2", "ShowBattery", "ShowCartridge", "ShowTube",
                             "ShowGlucose", "AllowAddNew", "AllowEdit", "AllowDelete", "ConfirmDelete"})
      setIf(name, true);
    setIf("EditOnClick", true);
    setIf("ChartTypeIG", 0);
    QTest::mouseMove(chart->graphView(), QPoint(0, 0));
    chart->draw(0);
    return chart;
  }

  std::shared_ptr<QList<EditCall>> calls = std::make_shared<QList<EditCall>>();
  // The stand-in dialogs are cancelled: nothing is saved and nothing redraws.
  std::shared_ptr<bool> confirm = std::make_shared<bool>(false);
  zevaro::ui::ScriptedUiService ui;
  PatientDb a{QStringLiteral("passwort-a")};
  PatientDb b{QStringLiteral("kennwort-b")};
};

// What the user met over a chart, line by line: the events with their
// figures, the tips, the dialogs asked for and the questions put.
class Observer {
 public:
  Observer(ChartControl& chart, QList<EditCall>& calls, zevaro::ui::ScriptedUiService& ui)
      : chart_(chart),
        calls_(calls),
        ui_(ui),
        moves_(&chart, SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString))),
        clicks_(&chart, SIGNAL(ClickDataPoint(short, short, int, double, double, double, QString))),
        drawings_(&chart, SIGNAL(StatusChanged(QString))) {
    calls_.clear();
    asked_ = ui_.messages().size();
  }

  // Notes what the last step brought; false once it drew the chart anew
  // (the picture then shows what the host names now, and the pass ends).
  bool note(const QString& step) {
    log << step;
    const auto figures = [](const QList<QVariant>& args) {
      QStringList parts;
      for (const QVariant& arg : args) parts << arg.toString();
      return parts.join(u',');
    };
    for (const QList<QVariant>& move : moves_) log << QStringLiteral("  move ") + figures(move);
    for (const QList<QVariant>& click : clicks_) log << QStringLiteral("  click ") + figures(click);
    for (const EditCall& call : calls_)
      log << QStringLiteral("  dialog %1 id %2 new %3 day %4")
                 .arg(call.dialog)
                 .arg(call.id)
                 .arg(int(call.addNew))
                 .arg(call.day);
    for (qsizetype i = asked_; i < ui_.messages().size(); ++i)
      log << QStringLiteral("  question ") + ui_.messages()[i].text;
    if (ChartLabel* tip = tipOf(chart_); tip != nullptr && tip->isVisible())
      log << QStringLiteral("  tip ") + tip->text();
    newEntries.append(calls_);
    moves_.clear();
    clicks_.clear();
    calls_.clear();
    asked_ = ui_.messages().size();
    const bool drawn = !drawings_.isEmpty();
    drawings_.clear();
    if (drawn) log << QStringLiteral("  drawn");
    return !drawn;
  }

  QStringList log;
  QList<EditCall> newEntries;

 private:
  ChartControl& chart_;
  QList<EditCall>& calls_;
  zevaro::ui::ScriptedUiService& ui_;
  QSignalSpy moves_;
  QSignalSpy clicks_;
  QSignalSpy drawings_;
  qsizetype asked_ = 0;
};

void hover(ChartControl& chart, const Target& t) {
  if (!t.isIcon()) {
    QTest::mouseMove(chart.graphView(), t.at);
  } else if (auto* icon = chart.graphView()->findChild<ChartIcon*>(t.iconName)) {
    QTest::mouseMove(icon, QPoint(2, 2));
  }
}

QWidget* widgetOf(ChartControl& chart, const Target& t, QPoint& at) {
  at = t.isIcon() ? QPoint(2, 2) : t.at;
  if (t.isIcon()) return chart.graphView()->findChild<ChartIcon*>(t.iconName);
  return chart.graphView();
}

// A host's write of what the picture was drawn with, found among the
// control's published members, or a drawing or print of B elsewhere.
struct HostWrite {
  const char* name;
  // A print leaves the chart undrawn: its picture then answers no press or
  // rest, but never with another picture's entries.
  bool mayAnswerNothing;
  // Applies the write; false when the control has no such member.
  std::function<bool(QWidget&, const PatientDb& b, zevaro::printer::Printer& page)> apply;
};

// Writes every published property whose name `matches` with `value`.
bool writeMembers(QWidget& control, const std::function<bool(const QString&)>& matches,
                  const std::function<QVariant(const QVariant&)>& value) {
  const QMetaObject& meta = *control.metaObject();
  bool written = false;
  for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    if (!property.isWritable() || !matches(QLatin1String(property.name()))) continue;
    written = zevaro::automation::setByName(&control, QLatin1String(property.name()),
                                            value(property.read(&control)))
                  .ok() ||
              written;
  }
  return written;
}

bool named(const QString& name, std::initializer_list<const char*> names) {
  return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == QLatin1String(n); });
}

void nameBInApril(QWidget& control, const PatientDb& b) {
  zevaro::common::library().sDBPassword = b.password();
  writeMembers(
      control, [](const QString& n) { return n == QLatin1String("DatabaseName"); },
      [&](const QVariant&) { return b.path(); });
  writeMembers(
      control, [](const QString& n) { return n == QLatin1String("datefrom"); },
      [](const QVariant&) { return PatientDb::date(QStringLiteral("4/1/2004")); });
  writeMembers(
      control, [](const QString& n) { return n == QLatin1String("DateUntil"); },
      [](const QVariant&) { return PatientDb::date(QStringLiteral("4/14/2004")); });
}

const HostWrite kWrites[] = {
    {"file and password", false,
     [](QWidget& c, const PatientDb& b, zevaro::printer::Printer&) {
       zevaro::common::library().sDBPassword = b.password();
       return writeMembers(
           c, [](const QString& n) { return n == QLatin1String("DatabaseName"); },
           [&](const QVariant&) { return b.path(); });
     }},
    {"period", false,
     [](QWidget& c, const PatientDb&, zevaro::printer::Printer&) {
       return writeMembers(
           c,
           [](const QString& n) {
             return named(n, {"datefrom", "DateUntil"});
           },
           [](const QVariant& v) { return v.toDouble() + 31; });
     }},
    {"time window", false,
     [](QWidget& c, const PatientDb&, zevaro::printer::Printer&) {
       return writeMembers(
           c,
           [](const QString& n) {
             return named(n, {"TimeFrom", "TimeUntil"});
           },
           [](const QVariant&) { return PatientDb::time(QStringLiteral("06:00")); });
     }},
    {"weekdays", false,
     [](QWidget& c, const PatientDb&, zevaro::printer::Printer&) {
       return writeMembers(
           c, [](const QString& n) { return n == QLatin1String("Days"); },
           [](const QVariant&) { return QStringLiteral("1"); });
     }},
    {"chart type", false,
     [](QWidget& c, const PatientDb&, zevaro::printer::Printer&) {
       return writeMembers(
           c,
           [](const QString& n) {
             return n.contains(QLatin1String("ChartType")) || n == QLatin1String("graphtype");
           },
           [](const QVariant&) { return 3; });
     }},
    {"unit", false,
     [](QWidget& c, const PatientDb&, zevaro::printer::Printer&) {
       return writeMembers(
           c, [](const QString& n) { return n == QLatin1String("bgUnit"); },
           [](const QVariant& v) { return v.toInt() == 1 ? 0 : 1; });
     }},
    {"off-screen drawing of B in April", false,
     [](QWidget& c, const PatientDb& b, zevaro::printer::Printer&) {
       nameBInApril(c, b);
       return zevaro::automation::callByName(&c, QStringLiteral("draw"), {QVariant::fromValue<short>(1)})
           .ok();
     }},
    {"print of B in April", true,
     [](QWidget& c, const PatientDb& b, zevaro::printer::Printer& page) {
       nameBInApril(c, b);
       return zevaro::automation::callByName(
                  &c, QStringLiteral("PrintGraph"),
                  {QVariant::fromValue<QObject*>(&page), 10.0, 10.0, 180.0, 60.0, false})
           .ok();
     }},
};

// Every way the user acts on the chart, in passes that each begin on a
// picture of A just drawn (`fresh`): resting on each mark and icon and
// clicking its tip, pressing each mark, New on the fifth day's column, and
// the menu's Edit and Delete and a press on each icon. A pass ends where a
// step draws the chart anew.
QStringList actAsUser(const ChartCase& c, const std::function<std::unique_ptr<ChartControl>()>& fresh,
                      QList<EditCall>& calls, zevaro::ui::ScriptedUiService& ui,
                      QList<EditCall>* newEntries) {
  QStringList log;
  const auto pass = [&](const char* name, const std::function<void(ChartControl&, Observer&)>& steps) {
    std::unique_ptr<ChartControl> chart = fresh();
    if (!chart) return;
    Observer seen(*chart, calls, ui);
    seen.log << QLatin1String(name);
    steps(*chart, seen);
    log += seen.log;
    if (newEntries != nullptr) newEntries->append(seen.newEntries);
  };
  const auto menu = [&](ChartControl& chart, const Target& t) {
    QPoint at;
    QWidget* on = widgetOf(chart, t, at);
    if (on == nullptr) return;
    QTest::mousePress(on, Qt::RightButton, {}, at);
    QTest::mouseRelease(on, Qt::RightButton, {}, at);
    closePopup();
  };
  pass("rest, tip, press", [&](ChartControl& chart, Observer& seen) {
    for (const Target& t : targetsOn(chart)) {
      hover(chart, t);
      if (!seen.note(QStringLiteral("rest on ") + t.name)) return;
      if (ChartLabel* tip = tipOf(chart); tip != nullptr && tip->isVisible()) {
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(2, 2));
        if (!seen.note(QStringLiteral("click the tip of ") + t.name)) return;
      }
    }
    for (const Target& t : targetsOn(chart)) {
      if (t.isIcon()) continue;
      QTest::mouseMove(chart.graphView(), t.at);
      QTest::mouseClick(chart.graphView(), Qt::LeftButton, {}, t.at);
      if (!seen.note(QStringLiteral("press ") + t.name)) return;
    }
    if (!c.mnuAction) return;
    // An empty spot of the fifth day's column.
    const QPointF spot = chart.graphView()->toPixel(4.5 * 1440, 0);
    const QPoint at(int(spot.x()), chart.graphView()->height() / 3);
    for (int item = 0; item < 6; ++item) {
      QTest::mouseMove(chart.graphView(), at);
      QTest::mousePress(chart.graphView(), Qt::RightButton, {}, at);
      QTest::mouseRelease(chart.graphView(), Qt::RightButton, {}, at);
      closePopup();
      c.mnuAction(chart, item)->trigger();
      if (!seen.note(QStringLiteral("new entry %1").arg(item))) return;
    }
  });
  if (!c.mnu) return log;
  for (const int item : {1, 2}) {
    pass(item == 1 ? "edit" : "delete", [&](ChartControl& chart, Observer& seen) {
      for (const Target& t : targetsOn(chart)) {
        hover(chart, t);
        menu(chart, t);
        ui.answer(zevaro::ui::MessageAnswer::No);
        c.mnu(chart, item)->trigger();
        if (!seen.note(QStringLiteral("menu item %1 on ").arg(item) + t.name)) return;
      }
    });
  }
  pass("press the icons", [&](ChartControl& chart, Observer& seen) {
    for (const Target& t : targetsOn(chart)) {
      if (!t.isIcon()) continue;
      hover(chart, t);
      QPoint at;
      if (QWidget* icon = widgetOf(chart, t, at)) QTest::mouseClick(icon, Qt::LeftButton, {}, at);
      if (!seen.note(QStringLiteral("press ") + t.name)) return;
    }
  });
  return log;
}

TEST_P(ShownPicture, EveryActionTellsAndActsOnThePictureShownAfterAHostWrite) {
  const ChartCase& c = chartCase();
  SCOPED_TRACE(c.name);
  QList<EditCall> newEntries;
  const QStringList before = actAsUser(
      c, [&] { return showA(); }, *calls, ui, &newEntries);
  // The picture of A answers as A: the entries of 2 March, new ones on the day pointed at.
  ASSERT_TRUE(before.join(u'\n').contains(QString::number(kDayOfA))) << before.join(u'\n').toStdString();
  if (c.mnuAction) {
    int offered = 0;
    for (const EditCall& call : newEntries) {
      if (!call.addNew) continue;
      ++offered;
      EXPECT_EQ(std::floor(call.day), PatientDb::date(QStringLiteral("3/5/2004")))
          << call.dialog.toStdString();
    }
    EXPECT_EQ(offered, 6);
  }

  const QByteArray aBefore = bytesOf(a.path());
  const QByteArray bBefore = bytesOf(b.path());
  zevaro::printer::Printer page;
  page.StartDoc();
  for (const HostWrite& write : kWrites) {
    SCOPED_TRACE(write.name);
    bool applied = false;
    const QStringList after = actAsUser(
        c,
        [&] {
          std::unique_ptr<ChartControl> chart = showA();
          if (chart) applied = write.apply(*chart, b, page);
          QApplication::processEvents();
          return chart;
        },
        *calls, ui, nullptr);
    if (!applied) continue;  // the control has no such member
    if (!write.mayAnswerNothing) {
      EXPECT_EQ(after.join(u'\n').toStdString(), before.join(u'\n').toStdString());
      continue;
    }
    // Nothing: at most the bare question of a delete that names no entry.
    for (const QString& line : after) {
      const bool bareQuestion = line.startsWith(QLatin1String("  question ")) && !line.contains(u'\n');
      EXPECT_TRUE(before.contains(line) || bareQuestion) << line.toStdString();
    }
  }
  page.EndDoc();
  EXPECT_TRUE(bytesOf(a.path()) == aBefore) << "A changed";
  EXPECT_TRUE(bytesOf(b.path()) == bBefore) << "B changed";
}

// Another control deletes the entry of the mark or icon the pointer rests on,
// the tip still standing. A click on the tip, a new rest, a press and the
// menu then find nothing: no tip, no event with its figures, no dialog; a
// drawing of the same file hides the tip.
TEST_P(ShownPicture, AnEntryAnotherControlDeletedIsToldAndActedOnByNothing) {
  const ChartCase& c = chartCase();
  std::vector<Target> targets;
  {
    std::unique_ptr<ChartControl> probe = showA();
    ASSERT_TRUE(probe);
    targets = targetsOn(*probe);
  }
  ASSERT_FALSE(targets.empty());
  ui.answer(zevaro::ui::MessageAnswer::Yes);
  // A drawing of the same file is tried on the first entry whose tip stood.
  bool drawnAgain = false;
  for (const Target& t : targets) {
    // After the delete: a click on the tip, or the menu opened without a
    // move, or a drawing of the same file; then a rest and a press.
    for (const char* then : {"tip", "menu", "drawing"}) {
      const bool redraw = then == std::string("drawing");
      if (redraw && drawnAgain) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + t.name.toStdString() + ", " + then);
      refillA();
      std::unique_ptr<ChartControl> chart = showA();
      ASSERT_TRUE(chart);
      QSignalSpy moves(chart.get(), SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)));
      hover(*chart, t);
      int id = t.id;
      for (const QList<QVariant>& move : moves) id = move[1].toInt() > 0 ? move[1].toInt() : id;
      if (id <= 0) continue;  // resting on it names no single entry (a day's bar)
      ChartLabel* tip = tipOf(*chart);
      ASSERT_NE(tip, nullptr);
      const bool tipShown = tip->isVisible();
      a.execute(QStringLiteral("DELETE FROM %1 WHERE ID=%2").arg(t.table).arg(id));
      if (redraw) {
        // The picture of the same file drawn again has no tip, and the spot
        // may now show another entry: none that is gone.
        chart->draw(0);
        EXPECT_FALSE(tip->isVisible()) << "a tip of the picture before stands over the drawing";
        drawnAgain = tipShown;
        const QVariant goneTime = moves.isEmpty() ? QVariant() : moves.last()[3];
        moves.clear();
        hover(*chart, t);
        for (const QList<QVariant>& move : moves)
          EXPECT_FALSE(move[1].toInt() == id && move[3] == goneTime) << "a move names the entry";
        continue;
      }
      const QByteArray aBefore = bytesOf(a.path());
      calls->clear();
      moves.clear();
      QSignalSpy clicks(chart.get(),
                        SIGNAL(ClickDataPoint(short, short, int, double, double, double, QString)));
      QPoint at;
      QWidget* on = widgetOf(*chart, t, at);
      ASSERT_NE(on, nullptr);
      if (then == std::string("tip") && tipShown) QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(2, 2));
      if (then == std::string("menu") && c.mnu) {
        for (const int item : {1, 2}) {
          QTest::mousePress(on, Qt::RightButton, {}, at);
          QTest::mouseRelease(on, Qt::RightButton, {}, at);
          closePopup();
          c.mnu(*chart, item)->trigger();
        }
      }
      // Off the spot and back: a rest reads the entry anew.
      QTest::mouseMove(chart->graphView(), QPoint(1, 1));
      hover(*chart, t);
      EXPECT_FALSE(tip->isVisible() && tip->text().contains(QLatin1String("1899")))
          << tip->text().toStdString();
      EXPECT_FALSE(tip->isVisible() && tip->text().contains(QLatin1String("02.03.2004")))
          << tip->text().toStdString();
      QTest::mouseClick(on, Qt::LeftButton, {}, at);
      for (const QList<QVariant>& move : moves) EXPECT_EQ(move[1].toInt(), 0) << "a move names the entry";
      for (const QList<QVariant>& click : clicks) EXPECT_EQ(click[2].toInt(), 0) << "a click names the entry";
      for (const EditCall& call : *calls) ADD_FAILURE() << "a dialog opened: " << call.dialog.toStdString();
      EXPECT_TRUE(bytesOf(a.path()) == aBefore) << "A changed";
    }
  }
}

// The delete question names a medication's amount as its tip does.
TEST_P(ShownPicture, TheDeleteQuestionNamesAMedicationsAmountAsItsTipDoes) {
  const ChartCase& c = chartCase();
  if (!c.mnu) return;  // the analysis chart shows no medication
  for (const auto& [dose, amount] : {std::pair{0.25, "0,25 Tablette"},
                                     {1.25, "1,25 Tablette"},
                                     {0.125, "0,125 Tablette"},
                                     {2.0, "2 Tablette"}}) {
    SCOPED_TRACE(std::string(c.name) + ", " + amount);
    a.execute(QStringLiteral("DELETE FROM medicaldata"));
    a.medication("3/2/2004", "20:00", dose, "Tablette");
    std::unique_ptr<ChartControl> chart = showA();
    ASSERT_TRUE(chart);
    ChartIcon* icon = nullptr;
    for (ChartIcon* each : chart->graphView()->findChildren<ChartIcon*>()) {
      if (each->isVisible() && each->objectName().startsWith(QLatin1String("picMedical"))) icon = each;
    }
    ASSERT_NE(icon, nullptr);
    QTest::mouseMove(icon, QPoint(2, 2));
    EXPECT_TRUE(tipOf(*chart)->text().contains(QLatin1String(amount))) << tipOf(*chart)->text().toStdString();
    ui.answer(zevaro::ui::MessageAnswer::No);
    const qsizetype asked = ui.messages().size();
    c.mnu(*chart, 2)->trigger();
    ASSERT_EQ(ui.messages().size(), asked + 1);
    EXPECT_TRUE(ui.messages().last().text.contains(QLatin1String(amount)))
        << ui.messages().last().text.toStdString();
  }
}

// A drag with Shift zooms to the days of the picture shown, also after a
// drawing or print of a shorter period elsewhere, whose grid is narrower.
TEST_P(ShownPicture, AZoomTakesTheDaysOfThePictureShownAfterADrawingOrPrintElsewhere) {
  const ChartCase& c = chartCase();
  const auto zoomFrom6To9March = [](ChartControl& chart) {
    if (chart.metaObject()->indexOfProperty("Zoom") < 0) return std::pair{-1.0, -1.0};
    set(&chart, "Zoom", true);
    const auto at = [&](double day) {
      const QPointF p = chart.graphView()->toPixel(day * 1440 + 600, 0);
      return QPoint(int(p.x()), chart.graphView()->height() / 3);
    };
    QTest::mouseMove(chart.graphView(), at(5));
    QTest::mousePress(chart.graphView(), Qt::LeftButton, Qt::ShiftModifier, at(5));
    QTest::mouseMove(chart.graphView(), at(8));
    QTest::mouseRelease(chart.graphView(), Qt::LeftButton, Qt::ShiftModifier, at(8));
    return std::pair{get(&chart, "datefrom").toDouble(), get(&chart, "DateUntil").toDouble()};
  };
  std::unique_ptr<ChartControl> chart = showA();
  ASSERT_TRUE(chart);
  const auto shown = zoomFrom6To9March(*chart);
  // The analysis chart does not zoom.
  if (shown.first < 0 || shown.first == PatientDb::date(QStringLiteral("3/1/2004"))) return;
  EXPECT_EQ(shown, std::pair(PatientDb::date(QStringLiteral("3/6/2004")),
                             PatientDb::date(QStringLiteral("3/9/2004"))));
  zevaro::printer::Printer page;
  page.StartDoc();
  for (const bool print : {false, true}) {
    SCOPED_TRACE(std::string(c.name) + (print ? ", print" : ", off-screen drawing"));
    chart.reset();
    chart = showA();
    zevaro::common::library().sDBPassword = b.password();
    set(chart.get(), "DatabaseName", b.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("4/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("4/2/2004")));
    if (print)
      zevaro::automation::callByName(chart.get(), QStringLiteral("PrintGraph"),
                                     {QVariant::fromValue<QObject*>(&page), 10.0, 10.0, 180.0, 60.0, false});
    else
      chart->draw(1);
    // A print leaves the chart undrawn: no zoom then, but never to other days.
    const auto zoomed = zoomFrom6To9March(*chart);
    if (!print || zoomed.first != PatientDb::date(QStringLiteral("4/1/2004"))) {
      EXPECT_EQ(zoomed, shown);
    }
  }
  page.EndDoc();
}

// A host that names another file and period in its answer to the drawing's
// progress texts (the icon step among them) gets the icons where the same
// drawing puts them without its writes: in the file and period the drawing
// began with, which its pointer and tips read too.
TEST_P(ShownPicture, IconsStandInTheFileAndPeriodTheirDrawingBeganWith) {
  const auto iconPlaces = [&](bool hostWrites) {
    std::map<QString, QRect> places;
    std::unique_ptr<ChartControl> chart = showA();
    if (!chart) return places;
    if (hostWrites) {
      new HostAnswer(chart.get(), SIGNAL(StatusChanged(QString)), [&] {
        zevaro::common::library().sDBPassword = b.password();
        writeMembers(
            *chart, [](const QString& n) { return n == QLatin1String("DatabaseName"); },
            [&](const QVariant&) { return b.path(); });
        writeMembers(
            *chart,
            [](const QString& n) {
              return named(n, {"datefrom", "DateUntil"});
            },
            [](const QVariant& v) { return v.toDouble() + 2; });
      });
    }
    chart->draw(0);
    for (ChartIcon* icon : chart->graphView()->findChildren<ChartIcon*>())
      if (icon->isVisible()) places[icon->objectName()] = icon->geometry();
    return places;
  };
  const auto plain = iconPlaces(false);
  if (plain.empty()) return;  // the analysis chart shows no icons
  EXPECT_EQ(iconPlaces(true), plain);
}

// The entries of a file, one line per row of each diary table: its record
// id, day and comment, read with the file's own password.
QStringList entriesOf(const PatientDb& db) {
  const zevaro::database::PasswordOfFile password({db.path(), db.password()});
  zevaro::database::ReaderSession session(db.path(), true);
  QStringList lines;
  for (const char* table : {"glucose", "pressure", "insulin", "intakes", "activities", "medicaldata"}) {
    auto query = session.open(QStringLiteral("SELECT ID, vdate, comment FROM %1 ORDER BY ID").arg(table));
    if (!query.isOpen()) return {QStringLiteral("not readable")};
    for (query.moveFirst(); !query.atEnd(); query.moveNext()) {
      lines << QStringLiteral("%1 %2 %3 %4")
                   .arg(QLatin1String(table), query.field("ID").toString(),
                        zevaro::automation::oleFormat(query.field("vdate"), QStringLiteral("dd.mm.yyyy")),
                        query.field("comment").toString().trimmed());
    }
  }
  return lines;
}

// What the host may write between the picture shown and the entry stored:
// in its answer to every move over an entry and while a dialog is shown.
struct Interference {
  const char* name;
  // The context menu acts on the entry the host names current, by design:
  // its Edit and Delete are left out of the comparison under this write.
  bool menuFollowsTheHost;
  std::function<void(QWidget&, const PatientDb& b)> apply;
};

const Interference kInterferences[] = {
    {"file and password of B", false,
     [](QWidget& c, const PatientDb& b) {
       zevaro::common::library().sDBPassword = b.password();
       writeMembers(
           c, [](const QString& n) { return n == QLatin1String("DatabaseName"); },
           [&](const QVariant&) { return b.path(); });
     }},
    {"password of B alone", false,
     [](QWidget&, const PatientDb& b) { zevaro::common::library().sDBPassword = b.password(); }},
    {"patient", false,
     [](QWidget& c, const PatientDb&) {
       writeMembers(
           c, [](const QString& n) { return n == QLatin1String("PatientID"); },
           [](const QVariant&) { return 7; });
     }},
    {"period", false,
     [](QWidget& c, const PatientDb&) {
       writeMembers(
           c,
           [](const QString& n) {
             return named(n, {"datefrom", "DateUntil"});
           },
           [](const QVariant& v) { return v.toDouble() + 31; });
     }},
    {"unit", false,
     [](QWidget& c, const PatientDb&) {
       writeMembers(
           c, [](const QString& n) { return n == QLatin1String("bgUnit"); },
           [](const QVariant& v) { return v.toInt() == 1 ? 0 : 1; });
     }},
    {"current entry", true,
     [](QWidget& c, const PatientDb&) {
       // The second insulin entry, whatever the pointer rests on.
       writeMembers(
           c, [](const QString& n) { return n == QLatin1String("CurrentID"); },
           [](const QVariant&) { return 2; });
       writeMembers(
           c, [](const QString& n) { return n == QLatin1String("CurrentDataType"); },
           [](const QVariant&) { return 2; });
     }},
};

// A whole session of a user over a chart of A, whose dialogs store what the
// user typed, and what the files hold afterwards. With `host` the host writes
// in its answer to every move and while every dialog is shown. The user
// rests on every mark and icon and clicks its tip, presses every mark, asks
// for a new entry of every kind on the fifth day, presses every icon, and
// (`withMenu`) edits every entry with the menu and then deletes every entry
// with it. An action that draws the chart anew (which then shows what
// the host names) ends the picture: the next action begins on a picture of
// A drawn anew.
struct Session {
  QStringList inA;  // after the edits
  QStringList inAAfterDeletes;
  bool bUnchanged = false;
};

Session storeAsUser(const ChartCase& c, const Interference* host, zevaro::ui::ScriptedUiService& ui,
                    bool withMenu) {
  Session session;
  PatientDb a{QStringLiteral("passwort-a")};
  PatientDb b{QStringLiteral("kennwort-b")};
  entries(a, true);
  entries(b, false);
  const QByteArray bBefore = bytesOf(b.path());
  QWidget* shown = nullptr;
  const auto hostTurn = [&] {
    if (host != nullptr && shown != nullptr) host->apply(*shown, b);
  };
  const std::pair<const char*, const char*> dialogs[] = {
      {"frmBGEdit", "glucose"}, {"frmBPEdit", "pressure"},   {"frmIGEdit", "insulin"},
      {"frmBUEdit", "intakes"}, {"frmSPEdit", "activities"}, {"frmMedEdit", "medicaldata"}};
  zevaro::common::releaseEditDialogs();
  for (const auto& [name, table] : dialogs) {
    const QString dialog = QLatin1String(name);
    const QString diary = QLatin1String(table);
    zevaro::common::registerEditDialog(
        dialog, [=] { return std::make_unique<StoringDialog>(dialog, diary, hostTurn); });
  }
  std::unique_ptr<ChartControl> chart;
  std::unique_ptr<QSignalSpy> drawings;
  // A picture of A just drawn, unless the last one still stands.
  const auto pictureOfA = [&]() -> ChartControl* {
    if (chart && drawings->isEmpty()) return chart.get();
    shown = nullptr;
    chart = newControl<ChartControl>(QLatin1String(c.progId));
    if (!chart) return nullptr;
    chart->resize(960, 480);
    chart->show();
    const auto setIf = [&](const char* member, const QVariant& value) {
      if (chart->metaObject()->indexOfProperty(member) >= 0) set(chart.get(), member, value);
    };
    zevaro::common::library().sDBPassword = a.password();
    set(chart.get(), "DatabaseName", a.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    for (const char* member :
         {"ShowDataToolTip", "ShowIntakes", "ShowMedicalData", "ShowActivities", "ShowInsulin1",
          "ShowInsulin2", "ShowBattery", "ShowCartridge", "ShowTube", "ShowGlucose", "AllowAddNew",
          "AllowEdit", "AllowDelete", "ConfirmDelete", "EditOnClick"})
      setIf(member, true);
    setIf("ChartTypeIG", 0);
    QTest::mouseMove(chart->graphView(), QPoint(0, 0));
    chart->draw(0);
    drawings = std::make_unique<QSignalSpy>(chart.get(), SIGNAL(StatusChanged(QString)));
    new HostAnswer(chart.get(), SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)),
                   hostTurn);
    shown = chart.get();
    return chart.get();
  };
  const auto act = [&](const std::function<void(ChartControl&)>& action) {
    if (ChartControl* picture = pictureOfA()) action(*picture);
  };
  const auto menu = [&](ChartControl& on, const Target& t, int item) {
    QPoint at;
    QWidget* widget = widgetOf(on, t, at);
    if (widget == nullptr || !c.mnu) return;
    hover(on, t);
    QTest::mousePress(widget, Qt::RightButton, {}, at);
    QTest::mouseRelease(widget, Qt::RightButton, {}, at);
    closePopup();
    c.mnu(on, item)->trigger();
  };

  std::vector<Target> targets;
  act([&](ChartControl& on) { targets = targetsOn(on); });
  for (const Target& t : targets) {
    act([&](ChartControl& on) {
      hover(on, t);
      if (ChartLabel* tip = tipOf(on); tip != nullptr && tip->isVisible())
        QTest::mouseClick(tip, Qt::LeftButton, {}, QPoint(2, 2));
    });
  }
  for (const Target& t : targets) {
    act([&](ChartControl& on) {
      QPoint at;
      QWidget* widget = widgetOf(on, t, at);
      if (widget == nullptr) return;
      hover(on, t);
      QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    });
  }
  for (int item = 0; c.mnuAction && item < 6; ++item) {
    act([&](ChartControl& on) {
      // An empty spot of the fifth day's column.
      const QPointF spot = on.graphView()->toPixel(4.5 * 1440, 0);
      const QPoint at(int(spot.x()), on.graphView()->height() / 3);
      QTest::mouseMove(on.graphView(), at);
      QTest::mousePress(on.graphView(), Qt::RightButton, {}, at);
      QTest::mouseRelease(on.graphView(), Qt::RightButton, {}, at);
      closePopup();
      c.mnuAction(on, item)->trigger();
    });
  }
  for (const Target& t : targets) {
    if (withMenu) act([&](ChartControl& on) { menu(on, t, 1); });
  }
  session.inA = entriesOf(a);
  for (const Target& t : targets) {
    if (!withMenu) break;
    act([&](ChartControl& on) {
      ui.answer(zevaro::ui::MessageAnswer::Yes);
      menu(on, t, 2);
    });
  }
  shown = nullptr;
  chart.reset();
  session.inAAfterDeletes = entriesOf(a);
  session.bUnchanged = bytesOf(b.path()) == bBefore;
  zevaro::common::releaseEditDialogs();
  return session;
}

// What the user types into a chart's dialogs, and the deletes the user
// confirms, reach the entry and the file of the picture shown, whatever the
// host writes in its answer to each move and while each dialog is shown
// (another file and password, another password alone, patient, period, unit,
// current entry): A ends as after the same session without the host's
// writes, and B keeps every byte. New entries go to A on the day pointed at,
// with A's password.
TEST_P(ShownPicture, WhatTheUserStoresGoesToTheEntryAndFileShown) {
  const ChartCase& c = chartCase();
  SCOPED_TRACE(c.name);
  const Session alone = storeAsUser(c, nullptr, ui, true);
  ASSERT_TRUE(alone.bUnchanged);
  // The session without the host: the entries A showed were changed, and
  // the new ones are A's on 5 March; the deletes took A's entries.
  const QString inA = alone.inA.join(u'\n');
  EXPECT_TRUE(inA.contains(QLatin1String("02.03.2004 getippt in"))) << inA.toStdString();
  if (c.mnuAction) {
    EXPECT_EQ(alone.inA.filter(QLatin1String("05.03.2004 getippt in")).size(), 6) << inA.toStdString();
  }
  if (c.mnu) {
    EXPECT_LT(alone.inAAfterDeletes.size(), alone.inA.size());
  }
  std::optional<Session> withoutMenu;
  for (const Interference& host : kInterferences) {
    SCOPED_TRACE(host.name);
    const Session session = storeAsUser(c, &host, ui, !host.menuFollowsTheHost);
    EXPECT_TRUE(session.bUnchanged) << "patient B's file was written";
    const Session* reference = &alone;
    if (host.menuFollowsTheHost) {
      if (!withoutMenu) withoutMenu = storeAsUser(c, nullptr, ui, false);
      reference = &*withoutMenu;
    }
    EXPECT_EQ(session.inA.join(u'\n').toStdString(), reference->inA.join(u'\n').toStdString());
    EXPECT_EQ(session.inAAfterDeletes.join(u'\n').toStdString(),
              reference->inAAfterDeletes.join(u'\n').toStdString());
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChart, ShownPicture, ::testing::Range(0, 4));

}  // namespace
}  // namespace chart_test
