#pragma once

// A weight chart over a fixture patient, made as a host makes it: by ProgID,
// with the new-instance defaults, the library password and the language pack.
#include <gtest/gtest.h>

#include <QList>
#include <memory>

#include "charts/labchart/lab_chart.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "fixtures/patient_db.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/canvas/canvas.h"
#include "platform/printer/printer.h"

namespace labchart_test {

using zevaro::canvas::DrawOp;
using zevaro::charts::LabChart;
using zevaro::printer::PageOp;
using zevaro::testing::PatientDb;

inline std::unique_ptr<LabChart> newLabChart() {
  QWidget* widget =
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.LabChart"));
  auto chart = std::unique_ptr<LabChart>(qobject_cast<LabChart*>(widget));
  if (chart) chart->initProperties();
  return chart;
}

inline void set(QObject* chart, const char* name, const QVariant& value) {
  const auto result = zevaro::automation::setByName(chart, QLatin1String(name), value);
  ASSERT_TRUE(result.ok()) << name << " " << result.errorText().toStdString();
}

inline QVariant get(QObject* chart, const char* name) {
  return zevaro::automation::getByName(chart, QLatin1String(name)).value();
}

// Drawing operations of one kind (and colour, when one is given).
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

// A chart of 1 to 14 March 2004 over a fixture patient, recording what it draws.
class LabChartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    chart = newLabChart();
    ASSERT_TRUE(chart);
    chart->resize(650, 400);
    set(chart.get(), "DatabaseName", db.path());
    set(chart.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(chart.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    chart->graph().setRecording(true);
  }

  void redraw() {
    chart->graph().clearRecorded();
    chart->RefreshData();
  }

  // Texts drawn at chart x -70: the value labels from bottom to top.
  QStringList valueLabels() const {
    QStringList out;
    for (const DrawOp& op : ops(chart->graph(), DrawOp::Kind::Text))
      if (op.x1 == -70) out << op.text;
    return out;
  }

  PatientDb db;
  std::unique_ptr<LabChart> chart;
};

}  // namespace labchart_test
