// Two patient files A and B whose entries share record ids, each with its own
// password. A chart drawn from A, after which the host names B (and B's
// password) without a redraw, still acts on A's entries: resting on a mark,
// pressing it, the real edit dialog with OK and the context menu's Delete all
// read and write A, and B's file keeps every byte.
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "bgchart_mouse_fixture.h"
#include "charts/analysis/analysis_chart.h"
#include "charts/bpchart/pressure_chart.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_control.h"
#include "charts/framework/chart_overlays.h"
#include "charts/iggraph/insulin_graph.h"
#include "common/form_controls.h"
#include "dialogs/register_dialogs.h"
#include "platform/jet/db_engine.h"

namespace chart_test {
namespace {

using zevaro::charts::ChartControl;
using zevaro::charts::ChartLabel;
using zevaro::charts::DrawnMark;

QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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

}  // namespace
}  // namespace chart_test
