// Two patient files A and B whose entries share record ids, each with its own
// password. A chart draws A's 1 to 14 March while the host answers every
// signal of the drawing (each progress text, each change notice) by writing
// one published property to another value: every property the chart's
// meta-object lists, B's file and password among them. The picture is the
// one drawn without the write, mark for mark; the write is kept and counts
// from the next drawing; a click on the picture acts on A's entry. A drawing
// that could not read its file (a wrong password) binds no password: a new
// entry typed after the host wrote the right one is stored with it.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>

#include "bgchart_mouse_fixture.h"
#include "charts/analysis/analysis_chart.h"
#include "charts/bgchart/bg_context_menu.h"
#include "charts/bpchart/pressure_chart.h"
#include "charts/bpchart/pressure_menu.h"
#include "charts/framework/chart_control.h"
#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "charts/iggraph/insulin_graph.h"
#include "charts/labchart/lab_chart.h"
#include "charts/nutrition/nutrition_analysis.h"
#include "common/form_controls.h"
#include "common/language_text.h"
#include "dialogs/edit_dispatcher.h"
#include "dialogs/register_dialogs.h"
#include "entry_targets.h"
#include "platform/automation/late_binding.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"
#include "platform/printer/printer.h"

namespace chart_test {
namespace {

using zevaro::charts::ChartControl;
using zevaro::charts::DrawnMark;
using zevaro::charts::InsulinGraph;
using zevaro::charts::PressureChart;
using zevaro::printer::PageOp;

// Answers every signal of a chart with `answer` (not again from inside it).
class HostAnswers : public QObject {
  Q_OBJECT
 public:
  HostAnswers(QObject* chart, std::function<void()> answer) : QObject(chart), answer_(std::move(answer)) {
    const QMetaObject* meta = chart->metaObject();
    const int slot = metaObject()->indexOfSlot("answer()");
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i)
      if (meta->method(i).methodType() == QMetaMethod::Signal) QMetaObject::connect(chart, i, this, slot);
  }
  int answers = 0;

 public slots:
  void answer() {
    if (busy_) return;
    busy_ = true;
    ++answers;
    answer_();
    busy_ = false;
  }

 private:
  std::function<void()> answer_;
  bool busy_ = false;
};

// Everything a picture shows: each drawing operation, and for a chart each
// mark of an entry.
QStringList pictureOf(const zevaro::canvas::Canvas& picture, const ChartControl* chart = nullptr) {
  QStringList out = recordedLines(picture);
  if (chart) {
    for (const DrawnMark& mark : chart->drawnMarks().marks())
      out << QStringLiteral("mark %1 #%2 day %3").arg(mark.series).arg(mark.id).arg(mark.day);
  }
  return out;
}

QStringList pictureOf(const ChartControl& chart) {
  return pictureOf(chart.graph(), &chart);
}

// A value of the property that differs from `now`; invalid: none the test writes.
QVariant otherValue(const QMetaProperty& property, const QVariant& now, const PatientDb& b) {
  const QString name = QLatin1String(property.name());
  if (name == u"DatabaseName") return b.path();
  if (name == u"DBPW") return b.password();
  if (name == u"REGROOT") return QStringLiteral("Software\\Andere");
  if (name == u"LanguageDLL") return QStringLiteral("xx");
  if (name == u"Days") return QStringLiteral("1,7");
  if (property.isEnumType()) {
    const QMetaEnum values = property.enumerator();
    int index = 0;
    while (index < values.keyCount() && values.value(index) != now.toInt()) ++index;
    return values.value((index + 1) % values.keyCount());
  }
  switch (now.metaType().id()) {
    case QMetaType::Bool:
      return !now.toBool();
    case QMetaType::Short:
    case QMetaType::Int:
      return QVariant(now.toInt() + 7).value<qint16>();
    case QMetaType::UChar:
      return QVariant(now.toInt() == 0 ? 1 : 0).value<uchar>();
    case QMetaType::UInt:
      return now.toUInt() ^ 0x00FFFFFFu;
    case QMetaType::Float:
    case QMetaType::Double:
      return now.toDouble() + 7;
    case QMetaType::QString:
      return now.toString() + QStringLiteral("x");
    case QMetaType::QFont:
      return QFont(QStringLiteral("Courier"), 17);
    case QMetaType::QImage:
      return QImage(3, 3, QImage::Format_RGB32);
    default:
      break;
  }
  if (!now.isValid() || now.isNull()) return 3;
  return {};
}

struct ChartCase {
  const char* name;
  const char* progId;
  // Shows every series the chart draws of the entries.
  std::function<void(ChartControl&)> show;
  // The New menu's item of a pressure reading.
  std::function<QAction*(ChartControl&)> newPressure;
  // The series of the mark a click on A's entry presses.
  qint16 series;
  // The context menu's Edit, and the field of the edit dialog with what it
  // shows of A's entry.
  std::function<QAction*(ChartControl&)> edit;
  const char* field;
  const char* shown;
};

const ChartCase kCharts[] = {
    {"glucose chart", "ZEVARO4OCX.bgChart",
     [](ChartControl& c) {
       for (const char* name : {"ShowGlucose", "ShowInsulin1", "ShowInsulin2", "ShowIntakes",
                                "ShowActivities", "ShowMedicalData"})
         set(&c, name, true);
     },
     [](ChartControl& c) { return static_cast<GlucoseChart&>(c).interaction()->contextMenu()->mnuAction(1); },
     zevaro::charts::kSeriesGlucose,
     [](ChartControl& c) { return static_cast<GlucoseChart&>(c).interaction()->contextMenu()->mnu(1); },
     "txtValue", "120"},
    {"pressure chart", "ZEVARO4OCX.bpChart",
     [](ChartControl& c) {
       for (const char* name : {"ShowPressure", "ShowSystole", "ShowDiastole", "ShowPulse", "ShowInsulin1",
                                "ShowInsulin2", "ShowIntakes", "ShowActivities", "ShowMedicalData"})
         set(&c, name, true);
     },
     [](ChartControl& c) { return static_cast<PressureChart&>(c).contextMenu()->mnuAction(1); },
     zevaro::charts::kSeriesSystolic,
     [](ChartControl& c) { return static_cast<PressureChart&>(c).contextMenu()->mnu(1); }, "txtSys", "140"},
    {"insulin graph", "ZEVARO4OCX.IGGraph",
     [](ChartControl& c) {
       set(&c, "ChartTypeIG", 0);
       for (const char* name :
            {"ShowInsulin1", "ShowInsulin2", "ShowIntakes", "ShowActivities", "ShowMedicalData"})
         set(&c, name, true);
     },
     [](ChartControl& c) { return static_cast<InsulinGraph&>(c).mnuAction(1); }, zevaro::charts::kSeriesMeal,
     [](ChartControl& c) { return static_cast<InsulinGraph&>(c).mnu(1); }, "txtTime", "12:00"},
};

// Every control that draws entries of a period, how it is drawn and the
// picture it draws on.
struct ControlCase {
  const char* name;
  const char* progId;
  std::function<void(QWidget&)> draw;
  std::function<zevaro::canvas::Canvas&(QWidget&)> picture;
  // Prints the chart into a box of a page (none: the control prints nothing).
  std::function<void(QWidget&, zevaro::printer::Printer&)> print;
};

template <class Chart>
void printChart(QWidget& control, zevaro::printer::Printer& page) {
  static_cast<Chart&>(control).PrintGraph(&page, 20, 50, 180, 80);
}

// Everything a printed page shows.
QStringList pageOf(const zevaro::printer::Printer& page) {
  QStringList out;
  for (int index = 0; index < page.pageCount(); ++index) {
    for (const PageOp& op : page.pageOps(index)) {
      out << QStringLiteral("%1 %2,%3 %4,%5 p%6 b%7 %8")
                 .arg(int(op.kind))
                 .arg(op.x1)
                 .arg(op.y1)
                 .arg(op.x2)
                 .arg(op.y2)
                 .arg(op.penColor)
                 .arg(op.brushColor)
                 .arg(op.text);
    }
  }
  return out;
}

void drawChart(QWidget& control) {
  static_cast<ChartControl&>(control).draw(0);
}

zevaro::canvas::Canvas& chartPicture(QWidget& control) {
  return static_cast<ChartControl&>(control).graph();
}

const ControlCase kControls[] = {
    {"glucose chart", "ZEVARO4OCX.bgChart", drawChart, chartPicture, printChart<GlucoseChart>},
    {"pressure chart", "ZEVARO4OCX.bpChart", drawChart, chartPicture, printChart<PressureChart>},
    {"insulin graph", "ZEVARO4OCX.IGGraph", drawChart, chartPicture, printChart<InsulinGraph>},
    {"analysis chart", "ZEVARO4OCX.bgAnalyzingChart", drawChart, chartPicture,
     printChart<zevaro::charts::AnalyzingChart>},
    {"lab chart", "ZEVARO4OCX.LabChart",
     [](QWidget& c) { static_cast<zevaro::charts::LabChart&>(c).RefreshData(); },
     [](QWidget& c) -> zevaro::canvas::Canvas& { return static_cast<zevaro::charts::LabChart&>(c).graph(); },
     printChart<zevaro::charts::LabChart>},
    {"nutrition analysis", "ZEVARO4OCX.NutritionAnalysis",
     [](QWidget& c) { static_cast<zevaro::charts::NutritionAnalysis&>(c).RefreshData(); },
     [](QWidget& c) -> zevaro::canvas::Canvas& {
       return static_cast<zevaro::charts::NutritionAnalysis&>(c).pie();
     },
     nullptr},
};

// Writes a property the control publishes; others are left alone.
void setIfPublished(QObject* control, const char* name, const QVariant& value) {
  if (control->metaObject()->indexOfProperty(name) >= 0) set(control, name, value);
}

class PictureInputs : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    everyEntry(a, true);
    everyEntry(b, false);
  }
  void TearDown() override { zevaro::common::library().sRegRoot.clear(); }

  const ControlCase& controlCase() const { return kControls[GetParam()]; }

  // The control over A's 1 to 14 March with every series shown, not drawn yet.
  std::unique_ptr<zevaro::automation::Control> controlOfA() {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    zevaro::common::library().sDBPassword = a.password();
    zevaro::common::library().sRegRoot.clear();
    auto control = newControl<zevaro::automation::Control>(QLatin1String(controlCase().progId));
    EXPECT_TRUE(control);
    if (!control) return control;
    control->resize(960, 480);
    control->show();
    set(control.get(), "DBPW", a.password());
    set(control.get(), "DatabaseName", a.path());
    set(control.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(control.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    for (const char* name :
         {"ShowGlucose", "ShowPressure", "ShowSystole", "ShowDiastole", "ShowPulse", "ShowInsulin1",
          "ShowInsulin2", "ShowIntakes", "ShowActivities", "ShowMedicalData"})
      setIfPublished(control.get(), name, true);
    if (QLatin1String(controlCase().progId) == u"ZEVARO4OCX.IGGraph") set(control.get(), "ChartTypeIG", 0);
    controlCase().picture(*control).setRecording(true);
    return control;
  }

  QStringList pictureOfControl(QWidget& control) const {
    return pictureOf(controlCase().picture(control), qobject_cast<ChartControl*>(&control));
  }

  // Every published property, written in the host's answer to every signal
  // of the operation `shown` runs (each progress text, each change notice),
  // leaves what it shows as without the write: the grid, the scale, every
  // series, figure and mark. The write itself is the host's: the property
  // reads it during and after the operation.
  void everyPropertyInEveryAnswer(const std::function<QStringList(zevaro::automation::Control&)>& shown) {
    std::unique_ptr<zevaro::automation::Control> quiet = controlOfA();
    ASSERT_TRUE(quiet);
    const QStringList undisturbed = shown(*quiet);
    ASSERT_GT(undisturbed.size(), 10);
    const QMetaObject* meta = quiet->metaObject();
    int written = 0;
    for (int i = zevaro::automation::Control::staticMetaObject.propertyCount(); i < meta->propertyCount();
         ++i) {
      const QMetaProperty property = meta->property(i);
      if (!property.isWritable() || property.metaType().flags().testFlag(QMetaType::PointerToQObject))
        continue;
      SCOPED_TRACE(property.name());
      std::unique_ptr<zevaro::automation::Control> control = controlOfA();
      const bool writeOnly = QLatin1String(property.name()) == u"REGROOT";
      const QVariant before = writeOnly ? QVariant() : control->property(property.name());
      const QVariant value = otherValue(property, before, b);
      if (!value.isValid()) {
        ADD_FAILURE() << "no other value of type " << property.typeName();
        continue;
      }
      QVariant hostSaw;
      HostAnswers host(control.get(), [&] {
        if (zevaro::automation::setByName(control.get(), QLatin1String(property.name()), value).ok() &&
            !writeOnly)
          hostSaw = control->property(property.name());
      });
      const QStringList disturbed = shown(*control);
      ASSERT_GT(host.answers, 0);
      ++written;
      EXPECT_EQ(disturbed, undisturbed);
      if (!writeOnly && hostSaw.isValid()) {
        EXPECT_EQ(control->property(property.name()), hostSaw) << "the host's write is not kept";
      }
    }
    EXPECT_GT(written, 20);
  }

  zevaro::ui::ScriptedUiService ui;
  PatientDb a{QStringLiteral("passwort-a")};
  PatientDb b{QStringLiteral("kennwort-b")};
};

class DrawingInputs : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    zevaro::common::releaseEditDialogs();
    zevaro::dialogs::registerRecordEditDialogs();
    everyEntry(a, true);
    everyEntry(b, false);
  }
  void TearDown() override {
    zevaro::common::releaseEditDialogs();
    zevaro::common::library().sRegRoot.clear();
  }

  const ChartCase& chartCase() const { return kCharts[GetParam()]; }

  // A chart of A's 1 to 14 March, not drawn yet.
  std::unique_ptr<ChartControl> chartOfA() {
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    auto chart = newControl<ChartControl>(QLatin1String(chartCase().progId));
    EXPECT_TRUE(chart);
    if (!chart) return chart;
    chart->resize(960, 480);
    chart->show();
    set(chart.get(), "DBPW", a.password());
    set(chart.get(), "DatabaseName", a.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    for (const char* name : {"ShowDataToolTip", "AllowAddNew", "AllowAddPressure", "AllowEdit"})
      set(chart.get(), name, true);
    set(chart.get(), "EditOnClick", false);
    chartCase().show(*chart);
    chart->graph().setRecording(true);
    return chart;
  }

  // The centre of the mark of A's entry (drawn on 2 March).
  static QPoint markOfA(const ChartControl& chart, qint16 series) {
    const double day = PatientDb::date(QStringLiteral("3/2/2004"));
    for (const DrawnMark& mark : chart.drawnMarks().marks())
      if (mark.series == series && std::floor(mark.day) == day) return mark.area.center().toPoint();
    for (const DrawnMark& mark : chart.drawnMarks().marks())
      if (mark.series == series) return mark.area.center().toPoint();
    ADD_FAILURE() << "no mark of A's entry";
    return {};
  }

  // The blood-pressure readings of a file, as "sys/dia".
  static QStringList readingsOf(const PatientDb& db) {
    auto engine = zevaro::jet::DBEngine::create(QStringLiteral("DAO.DBEngine.36"));
    auto database =
        engine->OpenDatabase(db.path(), false, true, QStringLiteral("MS Access;pwd=") + db.password());
    QStringList out;
    if (!database) return out;
    auto rows = database->OpenRecordset(QStringLiteral("SELECT BPSys, BPDia FROM pressure ORDER BY ID"),
                                        zevaro::jet::dbOpenSnapshot);
    for (; rows && !rows->isEOF(); rows->MoveNext())
      out << rows->Fields(QStringLiteral("BPSys")).toString() + u'/' +
                 rows->Fields(QStringLiteral("BPDia")).toString();
    return out;
  }

  zevaro::ui::ScriptedUiService ui;
  PatientDb a{QStringLiteral("passwort-a")};
  PatientDb b{QStringLiteral("kennwort-b")};
};

// Every published property, written in the host's answer to every signal of
// a drawing, leaves the picture as drawn without the write, and the file its
// marks act on.
TEST_P(PictureInputs, EveryPropertyWrittenWhileAPictureIsDrawnCountsFromTheNextDrawing) {
  SCOPED_TRACE(controlCase().name);
  everyPropertyInEveryAnswer([this](zevaro::automation::Control& control) {
    controlCase().draw(control);
    QStringList picture = pictureOfControl(control);
    if (auto* chart = qobject_cast<ChartControl*>(&control))
      picture << chart->drawnMarks().file().path + u' ' + chart->drawnMarks().file().password;
    return picture;
  });
}

// The same for a chart printed into a box of a page: every line, box, dot
// and text of the page comes from the values the print began with.
TEST_P(PictureInputs, EveryPropertyWrittenWhileAChartPrintsCountsFromTheNextPrint) {
  SCOPED_TRACE(controlCase().name);
  if (!controlCase().print) GTEST_SKIP() << "prints nothing";
  everyPropertyInEveryAnswer([this](zevaro::automation::Control& control) {
    zevaro::printer::Printer page;
    page.StartDoc();
    controlCase().print(control, page);
    page.EndDoc();
    return pageOf(page);
  });
}

// The host answers every signal of a print by naming B's file or another
// period and drawing the screen picture: the page is the one printed without
// it, every icon, dot and bar of A's entries on it, and the screen shows what
// the host named, as drawn after the print.
TEST_P(PictureInputs, AScreenDrawingInAPrintsAnswerLeavesThePageWhole) {
  SCOPED_TRACE(controlCase().name);
  if (!controlCase().print) GTEST_SKIP() << "prints nothing";
  const auto printed = [this](zevaro::automation::Control& control) {
    zevaro::printer::Printer page;
    page.StartDoc();
    controlCase().print(control, page);
    page.EndDoc();
    return pageOf(page);
  };
  const std::pair<const char*, std::function<void(QWidget&)>> namings[] = {
      {"B's file",
       [this](QWidget& c) {
         set(&c, "DBPW", b.password());
         set(&c, "DatabaseName", b.path());
       }},
      {"8 to 14 March", [](QWidget& c) { set(&c, "datefrom", PatientDb::date(QStringLiteral("3/8/2004"))); }},
  };
  for (const auto& [named, name] : namings) {
    SCOPED_TRACE(named);
    std::unique_ptr<zevaro::automation::Control> quiet = controlOfA();
    ASSERT_TRUE(quiet);
    const QStringList undisturbed = printed(*quiet);
    name(*quiet);
    controlCase().draw(*quiet);
    const QImage screen = quiet->grab().toImage();

    std::unique_ptr<zevaro::automation::Control> control = controlOfA();
    HostAnswers host(control.get(), [&] {
      name(*control);
      controlCase().draw(*control);
    });
    EXPECT_EQ(printed(*control), undisturbed);
    ASSERT_GT(host.answers, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(control->grab().toImage(), screen) << "the screen does not show what the host named";
  }
}

INSTANTIATE_TEST_SUITE_P(Controls, PictureInputs, ::testing::Range(0, int(std::size(kControls))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           std::string name = kControls[info.param].name;
                           std::erase(name, ' ');
                           return name;
                         });

// The host names B (file and password) and another period in its answer to
// the drawing's first progress text: a press on the mark of A's entry tells
// A's entry and opens it in the edit dialog; the next drawing shows B.
TEST_P(DrawingInputs, APictureActsOnTheEntryItWasDrawnFrom) {
  const ChartCase& c = chartCase();
  SCOPED_TRACE(c.name);
  std::unique_ptr<ChartControl> chart = chartOfA();
  ASSERT_TRUE(chart);
  bool wrote = false;
  HostAnswers host(chart.get(), [&] {
    if (wrote) return;
    wrote = true;
    set(chart.get(), "DBPW", b.password());
    set(chart.get(), "DatabaseName", b.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/8/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/21/2004")));
  });
  chart->draw(0);
  ASSERT_TRUE(wrote);
  const QPoint at = markOfA(*chart, c.series);
  QSignalSpy moves(chart.get(), SIGNAL(MouseMoveDataPoint(short, int, double, double, double, QString)));
  QSignalSpy clicks(chart.get(), SIGNAL(ClickDataPoint(short, short, int, double, double, double, QString)));
  QTest::mouseMove(chart->graphView(), at);
  moves.clear();
  QTest::mouseClick(chart->graphView(), Qt::LeftButton, {}, at);
  // The press reports the entry pressed (the insulin graph as a move): A's,
  // whose record id B's entry shares.
  const QList<QVariant> reported = !clicks.isEmpty() ? clicks.last().mid(1) : moves.value(0);
  ASSERT_FALSE(reported.isEmpty())
      << pictureOf(*chart).filter(QStringLiteral("mark")).join(u'\n').toStdString();
  EXPECT_EQ(reported[1].toInt(), 1);
  EXPECT_EQ(reported[2].toDouble(), PatientDb::date(QStringLiteral("3/2/2004")));
  EXPECT_EQ(chart->drawnMarks().file(), zevaro::database::EntryFile(a.path(), a.password()));
  // The context menu's Edit on the mark opens A's entry.
  QString shown;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    if (auto* input = dialog->findChild<QLineEdit*>(QLatin1String(c.field))) shown = input->text();
    dialog->reject();
  });
  QTest::mousePress(chart->graphView(), Qt::RightButton, {}, at);
  QTest::mouseRelease(chart->graphView(), Qt::RightButton, {}, at);
  if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
  c.edit(*chart)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(shown, QLatin1String(c.shown)) << "the dialog shows A's entry";

  // The next drawing reads what the host wrote: B's entries of 8 to 21 March.
  host.disconnect();
  chart->graph().clearRecorded();
  chart->draw(0);
  EXPECT_EQ(chart->drawnMarks().file(), zevaro::database::EntryFile(b.path(), b.password()));
  const QString next = pictureOf(*chart).join(u'\n');
  EXPECT_TRUE(next.contains(QLatin1String("08.03")) && !next.contains(QLatin1String("01.03")))
      << next.toStdString();
  EXPECT_TRUE(
      next.contains(QStringLiteral("mark %1 #1").arg(c.series)) ||
      next.contains(
          QStringLiteral("mark %1 #0 day %2").arg(c.series).arg(PatientDb::date(QStringLiteral("3/9/2004")))))
      << next.toStdString();
}

// A drawing with a wrong password says it read no entries and binds no
// password: the host writes the right one without a redraw, and New > blood
// pressure with 133/88 typed and OK stores the reading in A with it.
TEST_P(DrawingInputs, AFailedDrawingBindsNoPassword) {
  const ChartCase& c = chartCase();
  SCOPED_TRACE(c.name);
  std::unique_ptr<ChartControl> chart = chartOfA();
  ASSERT_TRUE(chart);
  set(chart.get(), "DBPW", QStringLiteral("falsches-kennwort"));
  chart->draw(0);
  EXPECT_EQ(chart->statusText(), zevaro::common::entriesNotRead());
  set(chart.get(), "DBPW", a.password());
  const QStringList before = readingsOf(a);

  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
      ADD_FAILURE() << "no dialog";
      return;
    }
    for (const auto& [field, typed] : {std::pair{"txtDate", "05.03.2004"}, std::pair{"txtTime", "10:00"},
                                       std::pair{"txtSys", "133"}, std::pair{"txtDia", "88"}}) {
      auto* input = dialog->findChild<QLineEdit*>(QLatin1String(field));
      if (input == nullptr) {
        ADD_FAILURE() << field;
        continue;
      }
      input->clear();
      QTest::keyClicks(input, QLatin1String(typed));
    }
    QTest::mouseClick(qobject_cast<QPushButton*>(zevaro::common::controlArrayElement(dialog, "Command1", 0)),
                      Qt::LeftButton);
    if (dialog->isVisible()) {
      ADD_FAILURE() << "the dialog refused the reading";
      dialog->reject();
    }
  });
  c.newPressure(*chart)->trigger();
  QApplication::processEvents();
  EXPECT_TRUE(ui.messages().isEmpty())
      << (ui.messages().isEmpty() ? QString() : ui.messages().front().text).toStdString();
  QStringList expected = before;
  expected << QStringLiteral("133/88");
  EXPECT_EQ(readingsOf(a), expected);
}

const char* const kChartNames[] = {"bgChart", "bpChart", "IGGraph"};

INSTANTIATE_TEST_SUITE_P(Charts, DrawingInputs, ::testing::Range(0, int(std::size(kCharts))),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(kChartNames[info.param]);
                         });

}  // namespace
}  // namespace chart_test

#include "drawing_inputs_test.moc"
