// Two patient files A and B whose entries share record ids, each with its own
// password. A chart drawn from A, after which the host names B (and B's
// password) without a redraw, still acts on A's entries: resting on a mark,
// pressing it, the real edit dialog with OK and the context menu's Delete all
// read and write A, and B's file keeps every byte.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

#include "bgchart_mouse_fixture.h"
#include "charts/analysis/analysis_chart.h"
#include "charts/bpchart/pressure_chart.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_control.h"
#include "charts/framework/chart_overlays.h"
#include "charts/iggraph/insulin_graph.h"
#include "common/form_controls.h"
#include "common/language_text.h"
#include "dialogs/register_dialogs.h"
#include "entry_targets.h"
#include "fixtures/damaged_table.h"
#include "platform/automation/late_binding.h"
#include "platform/jet/db_engine.h"
#include "platform/printer/printer.h"

namespace chart_test {
namespace {

// Whether `act` opens a modal dialog (which is then cancelled).
bool opensDialog(const std::function<void()>& act) {
  bool opened = false;
  QTimer::singleShot(0, [&] {
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      opened = true;
      dialog->reject();
    }
  });
  act();
  QApplication::processEvents();
  return opened;
}

// The first row's field of a query on a patient file; null without a row.
QVariant fieldOf(const PatientDb& db, const QString& sql, const char* field) {
  auto engine = zevaro::jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
  auto database =
      engine->OpenDatabase(db.path(), false, true, QStringLiteral("MS Access;pwd=") + db.password());
  if (!database) return {};
  auto rows = database->OpenRecordset(sql, zevaro::jet::dbOpenSnapshot);
  if (!rows || rows->isEOF()) return {};
  const QVariant value = rows->Fields(QLatin1String(field));
  return value.isNull() ? QVariant() : value;
}

// A chart that shows entries, and how its user reaches them.
struct ChartCase {
  const char* name;
  const char* progId;
  const char* table;
  // Writes the chart's entry into a file: A's on 2 March, B's (the same
  // record id) on 10 March with other values.
  std::function<void(PatientDb&, bool a)> entry;
  // The series of the entry's mark.
  qint16 series;
  // The edit dialog's field typed into, what it shows of A's entry, what is
  // typed, and the column of the file and value it gives there.
  const char* field;
  const char* shown;
  const char* typed;
  const char* column;
  QVariant stored;
  // The context menu's Edit and Delete (null: the chart has no such menu;
  // then a click with EditOnClick opens the dialog).
  std::function<QAction*(ChartControl&, int)> menuItem;
  // Resting on the mark reports the entry (else the tool tip tells A's sum
  // of the day, `dayText`).
  bool hoverReportsEntry;
  const char* dayText;
};

class EntryFileBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    zevaro::common::releaseEditDialogs();
    zevaro::dialogs::registerRecordEditDialogs();
    zevaro::common::library().bLockImported = false;
  }
  void TearDown() override { zevaro::common::releaseEditDialogs(); }

  // A chart of 1 to 14 March drawn from A, then B named with its password.
  std::unique_ptr<ChartControl> showAThenNameB(const ChartCase& c) {
    auto chart = newControl<ChartControl>(QLatin1String(c.progId));
    EXPECT_TRUE(chart);
    if (!chart) return chart;
    chart->resize(960, 480);
    chart->show();
    set(chart.get(), "DBPW", a.password());
    set(chart.get(), "DatabaseName", a.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    set(chart.get(), "ShowDataToolTip", true);
    set(chart.get(), "EditOnClick", false);
    for (const char* name : {"ShowIntakes", "AllowEdit", "AllowDelete", "ConfirmDelete"}) {
      if (chart->property(name).isValid()) set(chart.get(), name, true);
    }
    QTest::mouseMove(chart->graphView(), QPoint(0, 0));
    chart->draw(0);
    set(chart.get(), "DBPW", b.password());
    set(chart.get(), "DatabaseName", b.path());
    return chart;
  }

  // The centre of the mark A's entry was drawn as.
  static QPoint markOf(const ChartControl& chart, const ChartCase& c, int id) {
    const double day = PatientDb::date(QStringLiteral("3/2/2004"));
    for (const DrawnMark& mark : chart.drawnMarks().marks()) {
      if (mark.series == c.series && (mark.id == id || (mark.id == 0 && mark.day == day)))
        return mark.area.center().toPoint();
    }
    ADD_FAILURE() << "no mark of the entry";
    return {};
  }

  // Shows A, names B, and works on A's entry as a user: rest, press, edit
  // and delete.
  void session(const ChartCase& c);

  static void closePopup() {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
  }

  // Opens the dialog with `open`, types into the field and presses OK.
  QString editWith(const ChartCase& c, const std::function<void()>& open) {
    QString shown;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        ADD_FAILURE() << "no dialog";
        return;
      }
      auto* field = dialog->findChild<QLineEdit*>(QLatin1String(c.field));
      if (field == nullptr) {
        ADD_FAILURE() << c.field;
        dialog->reject();
        return;
      }
      shown = field->text();
      field->clear();
      QTest::keyClicks(field, QLatin1String(c.typed));
      QTest::mouseClick(
          qobject_cast<QPushButton*>(zevaro::common::controlArrayElement(dialog, "Command1", 0)),
          Qt::LeftButton);
      if (dialog->isVisible()) {
        ADD_FAILURE() << "the dialog refused the change";
        dialog->reject();
      }
    });
    open();
    return shown;
  }

  zevaro::ui::ScriptedUiService ui;
  PatientDb a{QStringLiteral("passwort-a")};
  PatientDb b{QStringLiteral("kennwort-b")};
};

const ChartCase kCharts[] = {
    {"glucose chart", "ZEVARO4OCX.bgChart", "glucose",
     [](PatientDb& db, bool a) { db.glucose(a ? "3/2/2004" : "3/10/2004", "10:00", a ? 120 : 45); },
     zevaro::charts::kSeriesGlucose, "txtValue", "120", "250", "value", 250,
     [](ChartControl& c, int i) {
       return static_cast<GlucoseChart&>(c).interaction()->contextMenu()->mnu(i);
     },
     true, nullptr},
    {"pressure chart", "ZEVARO4OCX.bpChart", "pressure",
     [](PatientDb& db, bool a) {
       db.pressure(a ? "3/2/2004" : "3/10/2004", "10:00", a ? 140 : 110, a ? 90 : 60, a ? 70 : 50);
     },
     zevaro::charts::kSeriesSystolic, "txtSys", "140", "150", "BPSys", 150,
     [](ChartControl& c, int i) {
       return static_cast<zevaro::charts::PressureChart&>(c).contextMenu()->mnu(i);
     },
     true, nullptr},
    {"insulin graph", "ZEVARO4OCX.IGGraph", "intakes",
     [](PatientDb& db, bool a) {
       db.meal(a ? "3/2/2004" : "3/10/2004", "12:00", a ? 2 : 5).mealItem("Brot", a ? 2 : 5, a ? 24 : 60);
     },
     zevaro::charts::kSeriesMeal, "txtTime", "12:00", "1315", "vtime", PatientDb::time("13:15"),
     [](ChartControl& c, int i) { return static_cast<zevaro::charts::InsulinGraph&>(c).mnu(i); }, false,
     "2,0"},
    {"analysis chart", "ZEVARO4OCX.bgAnalyzingChart", "glucose",
     [](PatientDb& db, bool a) {
       db.glucose(a ? "3/2/2004" : "3/10/2004", a ? "08:00" : "20:00", a ? 120 : 45);
     },
     zevaro::charts::kSeriesGlucose, "txtValue", "120", "250", "value", 250, nullptr, true, nullptr},
};

void EntryFileBinding::session(const ChartCase& c) {
  // A row before may have stopped short: each file starts without entries of the table.
  a.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
  b.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
  c.entry(a, true);
  c.entry(b, false);
  const int id = int(a.lastId());
  ASSERT_EQ(id, int(b.lastId())) << "both files hold the id";
  const QString byId = QStringLiteral("SELECT * FROM %1 WHERE ID=%2").arg(QLatin1String(c.table)).arg(id);
  const QByteArray bBefore = bytesOf(b.path());

  // Rest on A's mark, press it, edit it.
  {
    auto chart = showAThenNameB(c);
    ASSERT_TRUE(chart);
    QSignalSpy moves(chart.get(), SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)));
    QSignalSpy clicks(chart.get(),
                      SIGNAL(ClickDataPoint(short, short, int, double, double, double, QString)));
    ASSERT_TRUE(moves.isValid() && clicks.isValid());
    const QPoint at = markOf(*chart, c, id);
    QTest::mouseMove(chart->graphView(), at);
    auto* tip = chart->findChild<ChartLabel*>(QStringLiteral("ToolTip"));
    ASSERT_NE(tip, nullptr);
    if (c.hoverReportsEntry) {
      ASSERT_FALSE(moves.isEmpty());
      EXPECT_EQ(moves.last()[1].toInt(), id);
      EXPECT_EQ(moves.last()[2].toDouble(), PatientDb::date(QStringLiteral("3/2/2004")));
      EXPECT_TRUE(tip->isVisible());
    } else {
      EXPECT_TRUE(tip->isVisible());
      EXPECT_TRUE(tip->text().contains(QLatin1String(c.dayText))) << tip->text().toStdString();
    }
    moves.clear();
    QTest::mouseClick(chart->graphView(), Qt::LeftButton, {}, at);
    // The press reports the entry pressed (the insulin graph as a move).
    const QList<QVariant> reported = !clicks.isEmpty() ? clicks.last().mid(1) : moves.value(0);
    ASSERT_FALSE(reported.isEmpty());
    EXPECT_EQ(reported[1].toInt(), id);
    EXPECT_EQ(reported[2].toDouble(), PatientDb::date(QStringLiteral("3/2/2004")));

    const QString shown = editWith(c, [&] {
      if (c.menuItem) {
        QTest::mousePress(chart->graphView(), Qt::RightButton, {}, at);
        QTest::mouseRelease(chart->graphView(), Qt::RightButton, {}, at);
        closePopup();
        c.menuItem(*chart, 1)->trigger();
      } else {
        set(chart.get(), "EditOnClick", true);
        QTest::mouseClick(chart->graphView(), Qt::LeftButton, {}, at);
      }
    });
    EXPECT_EQ(shown, QLatin1String(c.shown)) << "the dialog shows A's entry";
    EXPECT_EQ(fieldOf(a, byId, c.column).toDouble(), c.stored.toDouble()) << "A holds the change";
  }
  EXPECT_TRUE(bytesOf(b.path()) == bBefore) << "B is untouched";

  // Delete A's entry from the menu, with the question naming it.
  if (c.menuItem) {
    auto chart = showAThenNameB(c);
    ASSERT_TRUE(chart);
    const QPoint at = markOf(*chart, c, id);
    QTest::mouseMove(chart->graphView(), at);
    QTest::mouseClick(chart->graphView(), Qt::LeftButton, {}, at);
    QTest::mousePress(chart->graphView(), Qt::RightButton, {}, at);
    QTest::mouseRelease(chart->graphView(), Qt::RightButton, {}, at);
    closePopup();
    ui.answer(zevaro::ui::MessageAnswer::Yes);
    const qsizetype asked = ui.messages().size();
    c.menuItem(*chart, 2)->trigger();
    ASSERT_EQ(ui.messages().size(), asked + 1);
    EXPECT_TRUE(ui.messages().last().text.contains(QLatin1String("02.03.2004")))
        << ui.messages().last().text.toStdString();
    EXPECT_TRUE(fieldOf(a, byId, "ID").isNull()) << "A's entry is deleted";
    EXPECT_TRUE(bytesOf(b.path()) == bBefore) << "B is untouched";
  }
  EXPECT_FALSE(fieldOf(b, byId, "ID").isNull()) << "B keeps its entry";
}

TEST_F(EntryFileBinding, AChartActsOnTheFileItWasDrawnFromAfterTheHostNamedAnother) {
  for (const ChartCase& c : kCharts) {
    SCOPED_TRACE(c.name);
    session(c);
  }
}

// The host names B and draws it while the pointer rests on A's entry: the
// entry of A's picture is no longer current, and the menu's Edit and
// Delete at the same spot act on nothing in either file.
TEST_F(EntryFileBinding, ARedrawLeavesNoEntryOfThePictureBeforeCurrent) {
  ui.answer(zevaro::ui::MessageAnswer::Yes);
  for (const ChartCase& c : kCharts) {
    if (!c.menuItem) continue;
    SCOPED_TRACE(c.name);
    a.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
    b.execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(c.table)));
    c.entry(a, true);
    c.entry(b, false);
    const int id = int(a.lastId());
    auto chart = showAThenNameB(c);
    ASSERT_TRUE(chart);
    const QPoint at = markOf(*chart, c, id);
    QTest::mouseMove(chart->graphView(), at);
    QTest::mouseClick(chart->graphView(), Qt::LeftButton, {}, at);
    ASSERT_EQ(get(chart.get(), "CurrentID").toInt(), id);
    chart->draw(0);
    EXPECT_EQ(get(chart.get(), "CurrentID").toInt(), 0) << "an entry of the picture before is current";
    const QByteArray aBefore = bytesOf(a.path());
    const QByteArray bBefore = bytesOf(b.path());
    const qsizetype asked = ui.messages().size();
    for (const int item : {1, 2}) {
      QTest::mousePress(chart->graphView(), Qt::RightButton, {}, at);
      QTest::mouseRelease(chart->graphView(), Qt::RightButton, {}, at);
      closePopup();
      EXPECT_FALSE(opensDialog([&] { c.menuItem(*chart, item)->trigger(); }))
          << "the menu edits an entry of the picture before";
    }
    for (qsizetype i = asked; i < ui.messages().size(); ++i)
      EXPECT_FALSE(ui.messages()[i].text.contains(QLatin1String("02.03.2004")))
          << "the question names A's entry";
    EXPECT_TRUE(bytesOf(a.path()) == aBefore) << "A changed";
    EXPECT_TRUE(bytesOf(b.path()) == bBefore) << "B changed";
  }
}

// ---- every published member ------------------------------------------------------

// The controls that show entries, as a host places them: each shows every
// series it has.
struct ControlCase {
  const char* name;
  const char* progId;
};

const ControlCase kControls[] = {
    {"glucose chart", "ZEVARO4OCX.bgChart"}, {"pressure chart", "ZEVARO4OCX.bpChart"},
    {"insulin graph", "ZEVARO4OCX.IGGraph"}, {"analysis chart", "ZEVARO4OCX.bgAnalyzingChart"},
    {"lab chart", "ZEVARO4OCX.LabChart"},    {"nutrition analysis", "ZEVARO4OCX.NutritionAnalysis"},
};

// What a host sees a control show, and where a user reaches it: the entries'
// marks and the icons over the screen picture.
struct Shown {
  struct Mark {
    qint16 series;
    qint32 id;
    double day;
    QRect area;
    bool operator==(const Mark&) const = default;
  };
  struct Icon {
    QString name;
    QRect geometry;
    QString tag;
    bool operator==(const Icon&) const = default;
  };
  QImage picture;
  std::vector<Mark> marks;
  std::vector<Icon> icons;
  bool operator==(const Shown&) const = default;
};

Shown shownOf(QWidget& control) {
  Shown shown;
  auto* chart = qobject_cast<ChartControl*>(&control);
  if (chart == nullptr) return shown;
  shown.picture = chart->graph().image();
  for (const DrawnMark& mark : chart->drawnMarks().marks())
    shown.marks.push_back({mark.series, mark.id, mark.day, mark.area.toAlignedRect()});
  for (ChartIcon* icon : chart->graphView()->findChildren<ChartIcon*>()) {
    if (icon->isVisible()) shown.icons.push_back({icon->objectName(), icon->geometry(), icon->tag()});
  }
  // In the order of their names: a placing raises an icon over the others.
  std::sort(shown.icons.begin(), shown.icons.end(),
            [](const Shown::Icon& x, const Shown::Icon& y) { return x.name < y.name; });
  return shown;
}

// A host's use of one published member of a control.
struct MemberUse {
  QString name;
  std::function<void(QWidget&)> use;
};

// Every published property write and method of the control, from its
// meta-object: a Boolean is switched over and back, any other value written
// as it stands; a method is called with a page for a printing control, 10 mm for
// a measure, 1 for a mode and a file in `folder` for a picture. draw runs
// off the screen (mode 1): a drawing on the screen reads the file named now.
std::vector<MemberUse> publishedMembers(const QMetaObject& meta, zevaro::printer::Printer& page,
                                        const QString& folder) {
  std::vector<MemberUse> uses;
  // The library-wide settings a host writes once, and the file and password
  // this test names.
  const QStringList unused{"LanguageDLL", "REGROOT", "DBPW", "DatabaseName"};
  for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i) {
    const QMetaProperty property = meta.property(i);
    const QString name = QLatin1String(property.name());
    if (!property.isWritable() || unused.contains(name)) continue;
    uses.push_back({name, [property](QWidget& control) {
                      const QVariant value = property.read(&control);
                      if (value.typeId() == QMetaType::Bool) property.write(&control, !value.toBool());
                      property.write(&control, value);
                    }});
  }
  for (int i = QWidget::staticMetaObject.methodCount(); i < meta.methodCount(); ++i) {
    const QMetaMethod method = meta.method(i);
    if (method.access() != QMetaMethod::Public || method.methodType() == QMetaMethod::Signal) continue;
    const QString name = QLatin1String(method.name());
    if (name.startsWith(QLatin1String("_q_"))) continue;
    QVariantList arguments;
    for (int p = 0; p < method.parameterCount(); ++p) {
      switch (method.parameterType(p)) {
        case QMetaType::QObjectStar:
          arguments << QVariant::fromValue<QObject*>(&page);
          break;
        case QMetaType::QString:
          arguments << (name.contains(QLatin1String("Pic")) ? folder + QStringLiteral("/picture.bmp")
                                                            : QString());
          break;
        case QMetaType::Bool:
          arguments << false;
          break;
        case QMetaType::Short:
        case QMetaType::Int:
          arguments << 1;
          break;
        default:
          arguments << 10.0;
          break;
      }
    }
    uses.push_back(
        {name + QStringLiteral("(%1)").arg(method.parameterCount()),
         [name, arguments](QWidget& control) { zevaro::automation::callByName(&control, name, arguments); }});
  }
  return uses;
}

class EveryMember : public EntryFileBinding {
 protected:
  // The control shows A's entries of 1 to 14 March with every series it
  // has; then the host names B with its password.
  std::unique_ptr<QWidget> showAThenNameB(const ControlCase& c) {
    std::unique_ptr<QWidget> control(
        zevaro::automation::ControlFactory::instance().create(QLatin1String(c.progId)));
    EXPECT_TRUE(control);
    if (!control) return control;
    if (auto* automation = qobject_cast<zevaro::automation::Control*>(control.get()))
      automation->initProperties();
    control->resize(960, 480);
    control->show();
    const auto setIf = [&](const char* name, const QVariant& value) {
      if (control->metaObject()->indexOfProperty(name) >= 0) set(control.get(), name, value);
    };
    setIf("DBPW", a.password());
    zevaro::common::library().sDBPassword = a.password();
    set(control.get(), "DatabaseName", a.path());
    set(control.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(control.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    for (const char* name : {"ShowDataToolTip", "ShowIntakes", "ShowMedicalData", "ShowActivities",
                             "ShowInsulin1", "ShowInsulin2", "ShowBattery", "ShowCartridge", "ShowTube",
                             "ShowGlucose", "AllowEdit", "AllowDelete"})
      setIf(name, true);
    setIf("EditOnClick", false);
    setIf("ChartTypeIG", 0);
    QTest::mouseMove(control.get(), QPoint(0, 0));
    zevaro::automation::callByName(control.get(), QStringLiteral("RefreshData"));
    setIf("DBPW", b.password());
    zevaro::common::library().sDBPassword = b.password();
    set(control.get(), "DatabaseName", b.path());
    return control;
  }

  // Rests on every mark and icon shown: each reports an entry of A.
  static void restOnEverything(ChartControl& chart) {
    QSignalSpy moves(&chart, SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)));
    const double aDay = PatientDb::date(QStringLiteral("3/2/2004"));
    std::vector<QPoint> spots;
    for (const DrawnMark& mark : chart.drawnMarks().marks()) spots.push_back(mark.area.center().toPoint());
    for (const QPoint& spot : spots) QTest::mouseMove(chart.graphView(), spot);
    for (ChartIcon* icon : chart.graphView()->findChildren<ChartIcon*>()) {
      if (icon->isVisible()) QTest::mouseMove(icon, QPoint(2, 2));
    }
    for (const QList<QVariant>& move : moves) {
      if (move[1].toInt() > 0) {
        EXPECT_EQ(move[2].toDouble(), aDay) << "an entry of B shown on A's picture";
      }
    }
  }
};

TEST_F(EveryMember, NoPublishedMemberReadsOrWritesAnotherFileIntoAShownPicture) {
  everyEntry(a, true);
  everyEntry(b, false);
  const QByteArray bBefore = bytesOf(b.path());
  zevaro::printer::Printer page;
  page.StartDoc();
  ui.answer(zevaro::ui::MessageAnswer::No);
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> probe(
        zevaro::automation::ControlFactory::instance().create(QLatin1String(c.progId)));
    ASSERT_TRUE(probe);
    for (const MemberUse& member : publishedMembers(*probe->metaObject(), page, a.folder())) {
      SCOPED_TRACE(member.name.toStdString());
      std::unique_ptr<QWidget> control = showAThenNameB(c);
      ASSERT_TRUE(control);
      const Shown before = shownOf(*control);
      member.use(*control);
      QApplication::processEvents();
      auto* chart = qobject_cast<ChartControl*>(control.get());
      // A member that draws the screen picture anew shows the file named now.
      if (chart != nullptr && chart->drawnMarks().file().path == b.path()) continue;
      const Shown after = shownOf(*control);
      EXPECT_TRUE(after == before) << "the picture shows another file's entries";
      if (chart != nullptr) restOnEverything(*chart);
      QWidget* popup = QApplication::activePopupWidget();
      if (popup != nullptr) popup->hide();
    }
  }
  page.EndDoc();
  EXPECT_TRUE(bytesOf(b.path()) == bBefore) << "B is untouched";
}

// An icon whose entry another control deleted: resting on it finds nothing,
// and leaves no current entry behind, least of all the one shown before from
// another file; Delete then deletes nothing anywhere.
TEST_F(EveryMember, AnIconWhoseEntryIsGoneLeavesNothingToDelete) {
  struct IconCase {
    const ControlCase& control;
    const ChartCase& menu;
    const char* icons;
    const char* table;
  };
  const IconCase cases[] = {
      {kControls[0], kCharts[0], "picSport", "activities"},
      {kControls[0], kCharts[0], "picMedical", "medicaldata"},
      {kControls[1], kCharts[1], "picSport", "activities"},
      {kControls[1], kCharts[1], "picMedical", "medicaldata"},
      {kControls[2], kCharts[2], "picSport", "activities"},
      {kControls[2], kCharts[2], "picMedical", "medicaldata"},
      {kControls[2], kCharts[2], "picBattery", "insulin"},
  };
  ui.answer(zevaro::ui::MessageAnswer::Yes);
  for (const IconCase& c : cases) {
    SCOPED_TRACE(std::string(c.control.name) + ", " + c.icons);
    for (PatientDb* db : {&a, &b}) {
      for (const char* table : {"glucose", "pressure", "insulin", "intakes", "detailed_intakes", "activities",
                                "medicaldata", "day_info"})
        db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
      everyEntry(*db, db == &a);
    }
    const auto iconOf = [&](ChartControl& chart) -> ChartIcon* {
      for (ChartIcon* icon : chart.graphView()->findChildren<ChartIcon*>()) {
        if (icon->isVisible() && icon->objectName().startsWith(QLatin1String(c.icons))) return icon;
      }
      return nullptr;
    };
    // A chart showing A, rested on A's icon; then B named with its password
    // and drawn.
    std::unique_ptr<QWidget> control = showAThenNameB(c.control);
    ASSERT_TRUE(control);
    auto& chart = *qobject_cast<ChartControl*>(control.get());
    set(&chart, "ConfirmDelete", false);
    ChartIcon* shownOfA = iconOf(chart);
    ASSERT_NE(shownOfA, nullptr);
    const int id = shownOfA->tag().toInt();
    QTest::mouseMove(shownOfA, QPoint(2, 2));
    ASSERT_EQ(get(&chart, "CurrentID").toInt(), id);
    chart.draw(0);
    ChartIcon* shownOfB = iconOf(chart);
    ASSERT_NE(shownOfB, nullptr);
    ASSERT_EQ(shownOfB->tag().toInt(), id);

    // Another control deletes B's entry; the user rests on its icon and deletes.
    const QString byId = QStringLiteral("SELECT * FROM %1 WHERE ID=%2").arg(QLatin1String(c.table)).arg(id);
    b.execute(QStringLiteral("DELETE FROM %1 WHERE ID=%2").arg(QLatin1String(c.table)).arg(id));
    const QByteArray aBefore = bytesOf(a.path());
    const QByteArray bBefore = bytesOf(b.path());
    QTest::mouseMove(shownOfB, QPoint(3, 3));
    EXPECT_EQ(get(&chart, "CurrentID").toInt(), 0) << "no current entry";
    c.menu.menuItem(chart, 2)->trigger();
    EXPECT_FALSE(fieldOf(a, byId, "ID").isNull()) << "A keeps its entry";
    EXPECT_TRUE(bytesOf(a.path()) == aBefore) << "A is untouched";
    EXPECT_TRUE(bytesOf(b.path()) == bBefore) << "B is untouched";
  }
}

// The host names another period and time window without a redraw, and
// switches the pump markers off and on: they stand over the picture shown, on the
// days it shows, as they were drawn; a bar's tool tip tells the sums of the
// day it was drawn for.
TEST_F(EveryMember, PumpMarkersSwitchedOnStandOnTheDaysOfThePictureShown) {
  everyEntry(a, true);
  everyEntry(b, false);
  std::unique_ptr<QWidget> control = showAThenNameB(kControls[2]);
  ASSERT_TRUE(control);
  const Shown before = shownOf(*control);
  ASSERT_TRUE(std::any_of(before.icons.begin(), before.icons.end(), [](const Shown::Icon& icon) {
    return icon.name.startsWith(QLatin1String("picBattery"));
  }));
  set(control.get(), "datefrom", PatientDb::date(QStringLiteral("2/20/2004")));
  set(control.get(), "DateUntil", PatientDb::date(QStringLiteral("3/31/2004")));
  set(control.get(), "TimeFrom", PatientDb::time(QStringLiteral("06:00")));
  for (const char* markers : {"ShowBattery", "ShowCartridge", "ShowTube"}) {
    SCOPED_TRACE(markers);
    set(control.get(), markers, false);
    set(control.get(), markers, true);
    EXPECT_TRUE(shownOf(*control) == before) << "the markers moved off their days";
  }
  // Resting on A's meal bar tells the bread units of its day.
  auto& chart = *qobject_cast<ChartControl*>(control.get());
  const auto meal =
      std::find_if(chart.drawnMarks().marks().begin(), chart.drawnMarks().marks().end(),
                   [](const DrawnMark& mark) { return mark.series == zevaro::charts::kSeriesMeal; });
  ASSERT_NE(meal, chart.drawnMarks().marks().end());
  QTest::mouseMove(chart.graphView(), meal->area.center().toPoint());
  const QString tip = chart.findChild<ChartLabel*>(QStringLiteral("ToolTip"))->text();
  EXPECT_TRUE(tip.contains(QLatin1String("02.03.2004")) && tip.contains(QLatin1String("2,0")))
      << tip.toUtf8().toStdString();
}

// ---- a lookup that finds nothing ---------------------------------------------------

QString tableOfKind(int kind) {
  static const char* const kTables[] = {"glucose", "pressure",   "insulin",
                                        "intakes", "activities", "medicaldata"};
  return kind >= 0 && kind < 6 ? QLatin1String(kTables[kind]) : QString();
}

// What a user reaches on a chart: a mark of a series, or an icon of a family.
struct Reachable {
  QString name;
  QString table;
  // A mark's centre on the picture; null for an icon.
  QPoint at;
  QString iconFamily;
  bool isIcon() const { return !iconFamily.isEmpty(); }
};

// Every mark and icon the chart shows, or (`oneOfAKind`) one of each kind.
std::vector<Reachable> reachableOn(ChartControl& chart, bool oneOfAKind = true) {
  std::vector<Reachable> kinds;
  const auto known = [&](const QString& name) {
    return oneOfAKind &&
           std::any_of(kinds.begin(), kinds.end(), [&](const Reachable& r) { return r.name == name; });
  };
  for (const DrawnMark& mark : chart.drawnMarks().marks()) {
    const QString name = QStringLiteral("series %1").arg(mark.series);
    if (!known(name)) kinds.push_back({name, tableOfSeries(mark.series), mark.area.center().toPoint(), {}});
  }
  for (ChartIcon* icon : chart.graphView()->findChildren<ChartIcon*>()) {
    const QString family = familyOf(*icon);
    if (icon->isVisible() && !known(family)) kinds.push_back({family, tableOfIcons(family), {}, family});
  }
  return kinds;
}

ChartIcon* iconOf(ChartControl& chart, const QString& family) {
  for (ChartIcon* icon : chart.graphView()->findChildren<ChartIcon*>()) {
    if (icon->isVisible() && familyOf(*icon) == family) return icon;
  }
  return nullptr;
}

void hover(ChartControl& chart, const Reachable& r) {
  if (!r.isIcon()) {
    QTest::mouseMove(chart.graphView(), r.at);
  } else if (ChartIcon* icon = iconOf(chart, r.iconFamily)) {
    QTest::mouseMove(icon, QPoint(2, 2));
  }
}

// After an entry under the pointer was made current, another control deletes
// the entry of a mark or icon; the user then rests on that mark or presses it
// (without a move first, as a touch does). The lookup finds nothing: there is
// no current entry, the events name none, and Edit and Delete act on nothing
// (least of all on the entry that was current before, which is still there).
// One chart a case (the index of its control), so that the charts run side by side.
class LookupFindsNothing : public EveryMember, public ::testing::WithParamInterface<int> {};

TEST_P(LookupFindsNothing, NoEntryIsLeftCurrent) {
  const std::function<QAction*(ChartControl&, int)> menus[] = {kCharts[0].menuItem, kCharts[1].menuItem,
                                                               kCharts[2].menuItem, nullptr};
  const auto fill = [&] {
    for (PatientDb* db : {&a, &b}) {
      for (const char* table : {"glucose", "pressure", "insulin", "intakes", "detailed_intakes", "activities",
                                "medicaldata", "day_info"})
        db->execute(QStringLiteral("DELETE FROM ") + QLatin1String(table));
      everyEntry(*db, db == &a);
      // A second reading and a basal rate, so that every chart has two marks of a kind.
      db->glucose(db == &a ? "3/3/2004" : "3/9/2004", "16:00", db == &a ? 200 : 60);
      db->insulin(db == &a ? "3/4/2004" : "3/9/2004", "10:00", 0, db == &a ? 12 : 3);
    }
  };
  ui.answer(zevaro::ui::MessageAnswer::Yes);
  const int index = GetParam();
  const ControlCase& c = kControls[index];
  fill();
  std::vector<Reachable> kinds;
  {
    std::unique_ptr<QWidget> probe = showAThenNameB(c);
    ASSERT_TRUE(probe);
    kinds = reachableOn(*qobject_cast<ChartControl*>(probe.get()));
  }
  ASSERT_FALSE(kinds.empty()) << c.name;
  for (const Reachable& target : kinds) {
    for (const bool press : {false, true}) {
      if (press && target.isIcon()) continue;  // a press on an icon looks nothing up
      SCOPED_TRACE(std::string(c.name) + ", " + target.name.toStdString() +
                   (press ? ", pressed" : ", rested on"));
      fill();
      std::unique_ptr<QWidget> control = showAThenNameB(c);
      ASSERT_TRUE(control);
      auto& chart = *qobject_cast<ChartControl*>(control.get());
      set(&chart, "ConfirmDelete", false);
      // An entry of another kind (or another reading) becomes current.
      qint32 current = 0;
      // The analysis chart shows readings alone: another reading is current.
      const bool readingsAlone = index == 3;
      for (const Reachable& other : reachableOn(chart, false)) {
        if (other.name == target.name && (!readingsAlone || other.at == target.at)) continue;
        hover(chart, other);
        current = get(&chart, "CurrentID").toInt();
        const QString table = tableOfKind(get(&chart, "CurrentDataType").toInt());
        if (current > 0 && (table != target.table || readingsAlone)) break;
        current = 0;
      }
      ASSERT_GT(current, 0) << "no entry to make current";
      // Its tool tip may cover the target: the user moves it away first.
      chart.findChild<ChartLabel*>(QStringLiteral("ToolTip"))->hide();
      // Another control deletes the target's entries (all but the current one).
      const bool sameTable = tableOfKind(get(&chart, "CurrentDataType").toInt()) == target.table;
      a.execute(QStringLiteral("DELETE FROM ") + target.table +
                (sameTable ? QStringLiteral(" WHERE ID<>%1").arg(current) : QString()));
      const QByteArray aBefore = bytesOf(a.path());
      const QByteArray bBefore = bytesOf(b.path());

      QSignalSpy moves(&chart, SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)));
      QSignalSpy clicks(&chart, SIGNAL(ClickDataPoint(short, short, int, double, double, double, QString)));
      if (press) {
        set(&chart, "EditOnClick", true);
        EXPECT_FALSE(opensDialog([&] {
          QTest::mouseClick(chart.graphView(), Qt::LeftButton, {}, target.at);
        })) << "a press on a mark whose entry is gone opens a dialog";
        set(&chart, "EditOnClick", false);
      } else {
        hover(chart, target);
      }
      EXPECT_EQ(get(&chart, "CurrentID").toInt(), 0) << "an entry is still current";
      for (const QList<QVariant>& move : moves) EXPECT_EQ(move[1].toInt(), 0) << "a move names an entry";
      for (const QList<QVariant>& click : clicks) EXPECT_EQ(click[2].toInt(), 0) << "a click names an entry";
      if (menus[index]) {
        for (const int item : {1, 2}) {
          QWidget* on = chart.graphView();
          QPoint at = target.at;
          if (target.isIcon()) {
            on = iconOf(chart, target.iconFamily);
            at = QPoint(2, 2);
          }
          ASSERT_NE(on, nullptr);
          QTest::mousePress(on, Qt::RightButton, {}, at);
          QTest::mouseRelease(on, Qt::RightButton, {}, at);
          closePopup();
          EXPECT_FALSE(opensDialog([&] { menus[index](chart, item)->trigger(); }))
              << "the menu edits an entry";
        }
      }
      EXPECT_TRUE(bytesOf(a.path()) == aBefore) << "A changed";
      EXPECT_TRUE(bytesOf(b.path()) == bBefore) << "B changed";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChart, LookupFindsNothing, ::testing::Range(0, 4));

}  // namespace
}  // namespace chart_test
