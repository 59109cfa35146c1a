#pragma once

// An insulin graph over a fixture patient, made as a host makes it: by ProgID,
// with the new-instance defaults, the library password and the language pack.
#include <gtest/gtest.h>

#include <memory>

#include "chart_fixture.h"
#include "charts/iggraph/insulin_graph.h"

namespace iggraph_test {

using chart_test::get;
using chart_test::ops;
using chart_test::set;
using zevaro::canvas::DrawOp;
using zevaro::charts::InsulinGraph;
using zevaro::testing::PatientDb;

inline std::unique_ptr<InsulinGraph> newGraph() {
  QWidget* widget =
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.IGGraph"));
  auto graph = std::unique_ptr<InsulinGraph>(qobject_cast<InsulinGraph*>(widget));
  if (graph) graph->initProperties();
  return graph;
}

// A graph over the days 1 to 14 March 2004 of a fixture patient, drawn with
// recording on.
class IGGraphTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zevaro::common::library().sDBPassword = db.password();
    zevaro::common::createLanguageComponent(QStringLiteral("de"));
    graph = newGraph();
    ASSERT_TRUE(graph);
    graph->resize(700, 400);
    set(graph.get(), "DatabaseName", db.path());
    set(graph.get(), "datefrom", PatientDb::date(QStringLiteral("3/1/2004")));
    set(graph.get(), "DateUntil", PatientDb::date(QStringLiteral("3/14/2004")));
    graph->graph().setRecording(true);
    graph->printout().setRecording(true);
  }

  void redraw(short mode = 0) {
    graph->graph().clearRecorded();
    graph->printout().clearRecorded();
    graph->draw(mode);
  }

  // Chart x of a day of March 2004 and a time.
  static double minuteOf(int day, int hour, int minute) { return (day - 1) * 1440 + hour * 60 + minute; }

  zevaro::ui::ScriptedUiService ui;
  PatientDb db;
  std::unique_ptr<InsulinGraph> graph;
};

}  // namespace iggraph_test
