#pragma once

// A glucose chart over a fixture patient, made as a host makes it: by ProgID,
// with the new-instance defaults, the library password and the language pack.
#include <gtest/gtest.h>

#include <QList>
#include <QStringList>
#include <memory>
#include <utility>

#include "charts/bgchart/glucose_chart.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "fixtures/patient_db.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/memory_property_bag.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"
#include "platform/ui/scripted_ui_service.h"

namespace chart_test {

using zevaro::canvas::DrawOp;
using zevaro::charts::GlucoseChart;
using zevaro::printer::PageOp;
using zevaro::testing::PatientDb;

// A chart control made by its ProgID, with its new-instance defaults.
template <class Chart>
std::unique_ptr<Chart> newControl(const QString& progId) {
  QWidget* widget = zevaro::automation::ControlFactory::instance().create(progId);
  auto chart = std::unique_ptr<Chart>(qobject_cast<Chart*>(widget));
  if (chart) chart->initProperties();
  return chart;
}

inline std::unique_ptr<GlucoseChart> newChart() {
  return newControl<GlucoseChart>(QStringLiteral("ZEVARO4OCX.bgChart"));
}

inline void set(QObject* chart, const char* name, const QVariant& value) {
  const auto result = zevaro::automation::setByName(chart, QLatin1String(name), value);
  ASSERT_TRUE(result.ok()) << name;
}

inline QVariant get(QObject* chart, const char* name) {
  return zevaro::automation::getByName(chart, QLatin1String(name)).value();
}

// Each drawing operation a picture recorded, as a line of text.
inline QStringList recordedLines(const zevaro::canvas::Canvas& picture) {
  QStringList out;
  for (const DrawOp& op : picture.recorded()) {
    out << QStringLiteral("%1 %2,%3 %4,%5 c%6 f%7 %8")
               .arg(int(op.kind))
               .arg(op.x1)
               .arg(op.y1)
               .arg(op.x2)
               .arg(op.y2)
               .arg(op.color)
               .arg(op.fillColor)
               .arg(op.text);
  }
  return out;
}

// Operations of one kind in a colour (any colour when `color` is negative).
inline QList<DrawOp> ops(const zevaro::canvas::Canvas& pic, DrawOp::Kind kind, qint64 color = -1) {
  QList<DrawOp> out;
  for (const DrawOp& op : pic.recorded())
    if (op.kind == kind && (color < 0 || op.color == quint32(color))) out.append(op);
  return out;
}

inline QList<PageOp> pageOps(const zevaro::printer::Printer& vsp, PageOp::Kind kind) {
  QList<PageOp> out;
  for (int page = 0; page < vsp.pageCount(); ++page)
    for (const PageOp& op : vsp.pageOps(page))
      if (op.kind == kind) out.append(op);
  return out;
}

// A chart over the days 1 to 14 March 2004 of a fixture patient, drawn with
// recording on.
template <class Chart>
class ChartFixture : public ::testing::Test {
 protected:
  explicit ChartFixture(QString progId) : progId_(std::move(progId)) {}

  void SetUp() override {
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    chart = newControl<Chart>(progId_);
    ASSERT_TRUE(chart);
    chart->resize(700, 400);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    chart->graph().setRecording(true);
    chart->printout().setRecording(true);
  }

  void redraw(short mode = 0) {
    chart->graph().clearRecorded();
    chart->printout().clearRecorded();
    chart->draw(mode);
  }

  // Chart x of a day of March 2004 and a time.
  static double minuteOf(int day, int hour, int minute) { return (day - 1) * 1440 + hour * 60 + minute; }

  zevaro::ui::ScriptedUiService ui;
  PatientDb db;
  std::unique_ptr<Chart> chart;

 private:
  QString progId_;
};

class ChartTest : public ChartFixture<GlucoseChart> {
 protected:
  ChartTest() : ChartFixture(QStringLiteral("ZEVARO4OCX.bgChart")) {}
};

}  // namespace chart_test
