// render_pressure_chart <out-dir>
//
// Draws the blood-pressure chart of the sample patient over its last 14 days
// with the new-instance defaults and the insulin, meal, sport and medication
// overlays switched on: <out-dir>/pressure-chart.png shows the screen,
// <out-dir>/pressure-chart-page.png a printed page with the chart and the
// same period as a histogram; the sample patient is <out-dir>/sample-patient.db.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <memory>

#include "charts/bpchart/pressure_chart.h"
#include "common/installation_config.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_date.h"
#include "platform/printer/printer.h"
#include "sample_patient.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 2) {
    std::fprintf(stderr, "usage: render_pressure_chart <out-dir>\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("ZEVARO4_CONFIG") && zevaro::common::installationConfig().file.isEmpty()) {
    qputenv("ZEVARO4_CONFIG", ZEVARO4_SOURCE_DIR "/config/zevaro4.conf");
    zevaro::common::reloadInstallationConfig();
  }
  if (qEnvironmentVariableIsEmpty("ZEVARO4_LANG_PATH"))
    qputenv("ZEVARO4_LANG_PATH", ZEVARO4_SOURCE_DIR "/lang");
  const QDir out(args[1]);
  // The sample patient stays beside the pictures, to be looked into.
  const QString path = out.filePath(QStringLiteral("sample-patient.db"));
  QFile::remove(path);
  const QDate lastDay(2026, 12, 14);
  const QString password = zevaro::common::configuredDefaultPassword();
  if (!zevaro::tools::writeSamplePatient(path, password, lastDay)) {
    std::fprintf(stderr, "render_pressure_chart: %s\n",
                 qPrintable(zevaro::automation::errorState().description()));
    return 1;
  }
  zevaro::common::library().sDBPassword = password;
  zevaro::common::createLanguageComponent(QStringLiteral("de"));

  QWidget* widget =
      zevaro::automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.bpChart"));
  std::unique_ptr<zevaro::charts::PressureChart> chart(qobject_cast<zevaro::charts::PressureChart*>(widget));
  if (!chart) return 1;
  chart->initProperties();
  chart->resize(1100, 420);
  chart->setDatabaseName(path);
  chart->setdatefrom(zevaro::automation::toOleDate(lastDay.addDays(-13)));
  chart->setDateUntil(zevaro::automation::toOleDate(lastDay));
  chart->setShowInsulin1(true);
  chart->setShowInsulin2(true);
  chart->setShowIntakes(true);
  chart->setShowActivities(true);
  chart->setShowMedicalData(true);
  chart->show();
  chart->draw(0);
  app.processEvents();
  chart->grab().save(out.filePath(QStringLiteral("pressure-chart.png")));

  zevaro::printer::Printer vsp;
  vsp.StartDoc();
  chart->PrintGraph(&vsp, 20, 40, 170, 90);
  // The same period as a histogram, below it on the page.
  chart->setChartTypeBP(zevaro::charts::PressureChart::bpChartHistoGraph);
  chart->PrintGraph(&vsp, 20, 150, 170, 90);
  vsp.EndDoc();
  vsp.document().renderPage(0, 110).save(out.filePath(QStringLiteral("pressure-chart-page.png")));
  return 0;
}
