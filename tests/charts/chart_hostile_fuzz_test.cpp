// Every chart control with hostile data (values of 1e300 and infinity, integer
// limits, empty values) and hostile property values (NaN, infinities, 1e300,
// integer limits as scales, dates and sizes) is refreshed, drawn on the
// screen and printed into boxes of hostile sizes: it refuses what it cannot
// take and draws the rest, without undefined behaviour, and every page it
// prints can be saved. The analysis chart goes through every analysis on the
// screen and on paper, and the pointer moves and clicks over what it drew.
// Seeded, so that a failure can be run again.
#include <gtest/gtest.h>

#include <QMenu>
#include <QMetaProperty>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWidget>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

#include "chart_fixture.h"
#include "charts/analysis/analysis_chart.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "platform/automation/control.h"
#include "platform/automation/error_state.h"

namespace {

using zevaro::automation::callByName;
using zevaro::automation::ControlFactory;
using zevaro::automation::setByName;
using zevaro::testing::PatientDb;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const QVariant kHostileValues[] = {
    QVariant(INT_MIN),
    QVariant(INT_MAX),
    QVariant(short(-32768)),
    QVariant(short(32767)),
    QVariant(kNaN),
    QVariant(kInf),
    QVariant(-kInf),
    QVariant(1e300),
    QVariant(-1e300),
    QVariant(-1),
    QVariant(0),
    QVariant(2958466.0),
    QVariant(-657435.0),
    QVariant(1e-300),
    QVariant(QStringLiteral("1e999")),
    QVariant(quint32(0xFFFFFFFF)),
};

// Numbers of a print box in millimetres, hostile and plain.
const QVariant kBoxValues[] = {QVariant(20),   QVariant(180),  QVariant(0),     QVariant(-50),
                               QVariant(kNaN), QVariant(kInf), QVariant(1e300), QVariant(INT_MIN)};

// Properties a round may set: the control's own numbers, dates, switches and
// texts, not its file, password, settings root, language pack, font or
// printing surface.
QList<QMetaProperty> hostileTargets(const QObject& control) {
  QList<QMetaProperty> out;
  const QMetaObject* meta = control.metaObject();
  for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
    const QMetaProperty property = meta->property(i);
    const QString name = QLatin1String(property.name());
    static const QStringList kEnvironment = {QStringLiteral("DatabaseName"), QStringLiteral("DBPW"),
                                             QStringLiteral("REGROOT"), QStringLiteral("LanguageDLL")};
    if (!property.isWritable() || kEnvironment.contains(name) || name == QLatin1String("Font") ||
        name == QLatin1String("fontname") || name.startsWith(QLatin1String("vsp")) ||
        property.metaType().flags().testFlag(QMetaType::PointerToQObject))
      continue;
    out.append(property);
  }
  return out;
}

// A patient whose rows hold what no writer of ours stores: numbers far beyond
// any measurement, infinities, integer limits and empty values, among plain rows.
void fillHostileRows(PatientDb& db) {
  db.glucose("3/2/2004", "07:30", 120).glucose("3/2/2004", "12:00", 250).glucose("3/3/2004", "08:00", 60);
  db.pressure("3/2/2004", "08:00", 130, 85, 70).pressure("3/4/2004", "08:00", 150, 95, 80);
  db.insulin("3/2/2004", "07:30", 6, 10, true).insulin("3/3/2004", "12:00", 4, 0);
  db.meal("3/2/2004", "07:35", 4).meal("3/3/2004", "12:05", 5);
  const char* const numbers[] = {"1e300", "-1e300", "9e999", "-9e999", "2147483648", "-2147483649", "NULL"};
  int minute = 0;
  for (const char* n : numbers) {
    const QString at = QStringLiteral("0.%1").arg(300 + minute++, 3, 10, QLatin1Char('0'));
    const QString day = QStringLiteral("38050");  // 5 March 2004
    db.execute(QStringLiteral("INSERT INTO glucose (vdate, vtime, value, bloodtype) VALUES (%1, %2, %3, %3)")
                   .arg(day, at, QLatin1String(n)));
    db.execute(QStringLiteral(
                   "INSERT INTO pressure (vdate, vtime, BPSys, BPDia, BPPulse) VALUES (%1, %2, %3, %3, %3)")
                   .arg(day, at, QLatin1String(n)));
    db.execute(QStringLiteral("INSERT INTO insulin (vdate, vtime, bolusie, basalie) VALUES (%1, %2, %3, %3)")
                   .arg(day, at, QLatin1String(n)));
    db.execute(QStringLiteral("INSERT INTO intakes (vdate, vtime, value) VALUES (%1, %2, %3)")
                   .arg(day, at, QLatin1String(n)));
  }
}

// The pointer over the analysis chart: on the dots it drew and on points of
// its picture, moving, clicking the chart and its tool tip, and the menu.
void pointAtAnalysis(zevaro::charts::AnalyzingChart& chart, QRandomGenerator& random) {
  using zevaro::canvas::DrawOp;
  setByName(&chart, QStringLiteral("EditOnClick"), false);
  const zevaro::canvas::Canvas& pic = chart.graph();
  QList<QPointF> points;
  for (const DrawOp& op : pic.recorded())
    if (op.kind == DrawOp::Kind::Circle && points.size() < 24) points << QPointF(op.x1, op.y1);
  for (int k = 0; k < 6; ++k)
    points << QPointF(pic.ScaleLeft() + random.generateDouble() * pic.ScaleWidth(),
                      pic.ScaleTop() + random.generateDouble() * pic.ScaleHeight());
  zevaro::charts::PictureView* view = chart.graphView();
  for (const QPointF& p : points) {
    emit view->mouseMove(0, 0, p.x(), p.y());
    emit chart.toolTip().mouseDown(1, 0, 0, 0);
    emit view->mouseDown(1, 0, p.x(), p.y());
  }
  emit view->mouseDown(2, 0, points.first().x(), points.first().y());
  chart.menu()->hide();
}

class ChartHostileFuzz : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    fillHostileRows(db);
  }
  zevaro::ui::ScriptedUiService ui;
  PatientDb db;
  QTemporaryDir dir;
};

// Starts a round of hostile values from the new-instance defaults over the
// fixture patient's first week of March 2004.
void resetControl(QWidget* widget, const PatientDb& db) {
  qobject_cast<zevaro::automation::Control*>(widget)->initProperties();
  setByName(widget, QStringLiteral("DatabaseName"), db.path());
  setByName(widget, QStringLiteral("datefrom"), PatientDb::date(QStringLiteral("3/1/2004")));
  setByName(widget, QStringLiteral("DateUntil"), PatientDb::date(QStringLiteral("3/7/2004")));
}

TEST_P(ChartHostileFuzz, HostileDataAndPropertiesAreRefusedOrDrawnHarmlessly) {
  const QString progId = QLatin1String(GetParam());
  QRandomGenerator random(qHash(progId) ^ 20261217u);
  std::unique_ptr<QWidget> widget(ControlFactory::instance().create(progId));
  ASSERT_TRUE(qobject_cast<zevaro::automation::Control*>(widget.get())) << progId.toStdString();
  widget->resize(200, 140);
  const QList<QMetaProperty> targets = hostileTargets(*widget);
  ASSERT_FALSE(targets.isEmpty());
  const bool prints =
      widget->metaObject()->indexOfMethod("PrintGraph(QObject*,QVariant,QVariant,QVariant,QVariant)") >= 0;
  const QString path = dir.filePath(QStringLiteral("chart.z4p"));
  auto* analysis = qobject_cast<zevaro::charts::AnalyzingChart*>(widget.get());
  if (analysis) analysis->graph().setRecording(true);
  int values = 0;
  int printed = 0;
  for (int round = 0; round < 24; ++round) {
    const std::string where = progId.toStdString() + " round " + std::to_string(round);
    if (round % 6 == 0) resetControl(widget.get(), db);
    // A handful of hostile values per round, each refused or taken.
    for (int k = 0, n = 1 + random.bounded(8); k < n; ++k, ++values) {
      const QMetaProperty& property = targets[random.bounded(int(targets.size()))];
      const QVariant& value = kHostileValues[random.bounded(int(std::size(kHostileValues)))];
      setByName(widget.get(), QLatin1String(property.name()), value);
    }
    if (analysis) {
      // Every analysis in turn, drawn and printed.
      setByName(widget.get(), QStringLiteral("graphtype"), round % 14);
      analysis->graph().clearRecorded();
    }
    callByName(widget.get(), QStringLiteral("RefreshData"));
    if (round % 4 == 0) {
      EXPECT_FALSE(widget->grab().isNull()) << where;
    }
    if (analysis) pointAtAnalysis(*analysis, random);
    zevaro::automation::errorState().clear();
    if (!prints) continue;
    zevaro::printer::Printer vsp;
    vsp.StartDoc();
    QVariantList arguments{QVariant::fromValue<QObject*>(&vsp)};
    for (int k = 0; k < 4; ++k)
      arguments << (random.bounded(3) == 0 ? kBoxValues[random.bounded(int(std::size(kBoxValues)))]
                                           : QVariant(k < 2 ? 20 + 10 * k : 120 - 40 * (k - 2)));
    callByName(widget.get(), QStringLiteral("PrintGraph"), arguments);
    vsp.EndDoc();
    zevaro::automation::errorState().clear();
    // What was printed lies within the page, so it can be saved and read back.
    for (const zevaro::printer::Page& page : vsp.document().pages)
      EXPECT_TRUE(zevaro::printer::PageDocument::pageInRange(page)) << where;
    if (vsp.pageCount() > 0 && !vsp.pageOps(0).isEmpty()) ++printed;
    if (round == 23) {
      ASSERT_TRUE(vsp.document().save(path)) << where;
      zevaro::printer::PageDocument loaded;
      ASSERT_TRUE(loaded.load(path)) << where;
    }
  }
  EXPECT_GT(values, 60);
  if (prints) {
    EXPECT_GT(printed, 0) << "some rounds print a chart";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryChart, ChartHostileFuzz,
                         ::testing::Values("ZEVARO4OCX.bgChart", "ZEVARO4OCX.bpChart", "ZEVARO4OCX.IGGraph",
                                           "ZEVARO4OCX.LabChart", "ZEVARO4OCX.bgAnalyzingChart",
                                           "ZEVARO4OCX.NutritionAnalysis"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param).substr(11);
                         });

}  // namespace
