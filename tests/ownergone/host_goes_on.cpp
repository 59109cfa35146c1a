#include "host_goes_on.h"

#include <unistd.h>

#include <QFile>

#include "charts/framework/chart_control.h"
#include "owner_gone.h"
#include "platform/automation/control.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/printer/printer.h"
#include "report/report_control.h"

namespace owner_gone {

using namespace zevaro;
using zevaro::testing::PatientDb;

const char* nextName(Next next) {
  switch (next) {
    case Next::Nothing:
      return "nothing more";
    case Next::WriteElsewhere:
      return "then writes controls of its other window";
    case Next::MakeEveryKind:
      return "then makes a control of every kind";
    case Next::RunElsewhere:
      return "then runs operations of its other window";
    case Next::RunSame:
      return "then runs an operation of the same control";
  }
  return "?";
}

namespace {

// The language the host names (the one the tests' language folder holds).
const QString kLanguage = QStringLiteral("de");

QString copyNamed(const QString& file, const char* name) {
  const QString copy = file + QStringLiteral(".%1-%2").arg(QLatin1String(name)).arg(getpid());
  QFile::remove(copy);
  QFile::copy(file, copy);
  return copy;
}

QWidget* made(const char* control, QWidget* window, const QString& file, const PatientDb& db) {
  QWidget* widget =
      controlOver(automation::ControlFactory::progIdPrefix() + QLatin1String(control), file, db);
  if (widget) widget->setParent(window);
  return widget;
}

charts::ChartControl* asChart(QWidget* widget) {
  return qobject_cast<charts::ChartControl*>(widget);
}

bool has(QObject* control, const char* member) {
  const QMetaObject* meta = control->metaObject();
  if (meta->indexOfProperty(member) >= 0) return true;
  for (int i = 0; i < meta->methodCount(); ++i)
    if (meta->method(i).name() == member) return true;
  return false;
}

// The same value as it reads back: numbers as numbers (a date as its day
// number), anything else as its text.
bool sameValue(const QVariant& read, const QVariant& written) {
  bool readNumber = false, writtenNumber = false;
  const double a = read.toDouble(&readNumber), b = written.toDouble(&writtenNumber);
  if (readNumber && writtenNumber) return a == b;
  return read.toString() == written.toString();
}

// A call of the host's by name, as a late-bound host makes it; what failed
// is said.
automation::CallResult called(const automation::CallResult& result, const QString& what,
                              const Wrongs& wrong) {
  if (!result.ok()) wrong(QStringLiteral("%1 failed: %2").arg(what, result.errorText()));
  return result;
}

// A write of the host's, read back where the control publishes the value
// (a password reads as nothing).
void write(QObject* control, const char* property, const QVariant& value, const Wrongs& wrong) {
  const QString name = QLatin1String(property);
  const QString what =
      QStringLiteral("%1 of %2").arg(name, QLatin1String(control->metaObject()->className()));
  const bool written =
      called(automation::setByName(control, name, value), QStringLiteral("the write of ") + what, wrong).ok();
  if (!written || name == QLatin1String("DBPW")) return;
  const QVariant read = automation::getByName(control, name).value();
  if (!sameValue(read, value))
    wrong(QStringLiteral("%1 reads %2 after the write of %3").arg(what, read.toString(), value.toString()));
}

// A drawing of the chart, or a read of a control that reads: to its end.
void drawOrRead(QWidget* control, const Wrongs& wrong) {
  if (asChart(control) != nullptr)
    called(automation::callByName(control, QStringLiteral("draw"), {0}), QStringLiteral("draw"), wrong);
  else if (has(control, "RefreshData"))
    called(automation::callByName(control, QStringLiteral("RefreshData")), QStringLiteral("RefreshData"),
           wrong);
}

void writeElsewhere(Elsewhere& there, const Wrongs& wrong) {
  const struct {
    QWidget* control;
    const char* property;
    QVariant value;
  } writes[] = {
      {there.chart(), "datefrom", PatientDb::date(QStringLiteral("3/2/2004"))},
      {there.chart(), "bgscalemax", 250},
      {there.graph(), "DateUntil", PatientDb::date(QStringLiteral("3/6/2004"))},
      {there.grid(), "DatabaseName", there.otherFile()},
      {there.report(), "bgHyper", 190},
  };
  for (const auto& w : writes) {
    if (!w.control) {
      wrong(QStringLiteral("a control of the other window went"));
      continue;
    }
    write(w.control, w.property, w.value, wrong);
  }
}

void runElsewhere(Elsewhere& there, const QString& password, const Wrongs& wrong) {
  if (!there.chart() || !there.report()) {
    wrong(QStringLiteral("a control of the other window went"));
    return;
  }
  // The library's password and language are one for every control: the
  // host names its file's password and its language again (the operation
  // may be the write of another one, or of a language there is none of).
  write(there.chart(), "DBPW", password, wrong);
  write(there.chart(), "LanguageDLL", kLanguage, wrong);
  // The chart draws to its end: ready, with the marks of its drawing before.
  called(automation::callByName(there.chart(), QStringLiteral("draw"), {0}), QStringLiteral("draw"), wrong);
  const charts::ChartControl* chart = asChart(there.chart());
  if (!chart->chartReady()) wrong(QStringLiteral("the other window's chart is not ready after its drawing"));
  if (qsizetype(chart->drawnMarks().marks().size()) != there.marks())
    wrong(QStringLiteral("the other window's chart drew %1 marks, %2 undisturbed")
              .arg(chart->drawnMarks().marks().size())
              .arg(there.marks()));
  // The report runs to its end, reported ready once.
  auto* report = static_cast<report::Report*>(there.report());
  int ready = 0;
  QObject context;
  QObject::connect(report, &report::Report::OutputReady, &context, [&ready] { ++ready; });
  const QVariant done = called(automation::callByName(report, QStringLiteral("CreateReport")),
                               QStringLiteral("CreateReport"), wrong)
                            .value();
  if (!done.toBool() || ready != 1 || report->vsp().pageCount() == 0)
    wrong(QStringLiteral("the other window's report ran %1, ready %2 times, %3 pages: %4")
              .arg(done.toBool() ? QStringLiteral("to its end") : QStringLiteral("not"))
              .arg(ready)
              .arg(report->vsp().pageCount())
              .arg(report->status()));
}

void makeEveryKind(std::unique_ptr<QWidget>& window, const QString& file, const PatientDb& db,
                   const Wrongs& wrong) {
  window = std::make_unique<QWidget>();
  window->resize(1200, 900);
  window->show();
  QStringList ids = automation::ControlFactory::instance().progIds();
  ids.sort(Qt::CaseInsensitive);
  int cell = 0;
  for (const QString& id : ids) {
    QWidget* control = automation::ControlFactory::instance().create(id, window.get());
    if (!control) {
      wrong(QStringLiteral("the factory made no %1").arg(id));
      continue;
    }
    // Its defaults, its place on the window, then the host's first writes
    // and a read.
    if (auto* published = qobject_cast<automation::Control*>(control)) published->initProperties();
    control->setGeometry((cell % 4) * 300, (cell / 4) * 220, 290, 210);
    ++cell;
    control->show();
    if (has(control, "DBPW")) write(control, "DBPW", db.password(), wrong);
    if (has(control, "LanguageDLL")) write(control, "LanguageDLL", kLanguage, wrong);
    if (has(control, "DatabaseName")) write(control, "DatabaseName", file, wrong);
    if (has(control, "datefrom"))
      write(control, "datefrom", PatientDb::date(QStringLiteral("3/1/2004")), wrong);
    if (has(control, "DateUntil"))
      write(control, "DateUntil", PatientDb::date(QStringLiteral("3/7/2004")), wrong);
    if (qobject_cast<report::Report*>(control) != nullptr) {
      // A report of the week: it runs to its end.
      write(control, "PatientID", 1, wrong);
      write(control, "ReportDef", QStringLiteral("0120103200407032004000023591234567|"), wrong);
      if (!called(automation::callByName(control, QStringLiteral("CreateReport")),
                  QStringLiteral("CreateReport"), wrong)
               .value()
               .toBool())
        wrong(QStringLiteral("the report made in the answer did not run: %1")
                  .arg(static_cast<report::Report*>(control)->status()));
      continue;
    }
    drawOrRead(control, wrong);
  }
}

void runSame(QWidget* same, const Wrongs& wrong) {
  if (!same) return;
  if (auto* report = qobject_cast<report::Report*>(same)) {
    // During its own run a second one is refused; after it, it runs.
    called(automation::callByName(report, QStringLiteral("CreateReport")), QStringLiteral("CreateReport"),
           wrong);
    return;
  }
  drawOrRead(same, wrong);
}

}  // namespace

Elsewhere::Elsewhere(const QString& file, const PatientDb& db)
    : window_(std::make_unique<QWidget>()), file_(file), otherFile_(copyNamed(file, "other")) {
  window_->resize(1000, 700);
  chart_ = made("bgChart", window_.get(), file_, db);
  graph_ = made("IGGraph", window_.get(), file_, db);
  grid_ = made("BGDataEntry", window_.get(), file_, db);
  report_ = made("report", window_.get(), file_, db);
  int cell = 0;
  for (QWidget* control : {chart_.data(), graph_.data(), grid_.data(), report_.data()}) {
    if (!control) continue;
    control->setGeometry((cell % 2) * 500, (cell / 2) * 350, 490, 340);
    ++cell;
  }
  window_->show();
  if (chart_) {
    automation::callByName(chart_, QStringLiteral("draw"), {0});
    marks_ = qsizetype(asChart(chart_)->drawnMarks().marks().size());
  }
  if (grid_) automation::callByName(grid_, QStringLiteral("RefreshData"));
}

Elsewhere::~Elsewhere() {
  window_.reset();
  QFile::remove(otherFile_);
}

void goOn(Next next, Elsewhere* elsewhere, QWidget* same, std::unique_ptr<QWidget>& made, const QString& file,
          const PatientDb& db, const Wrongs& wrong) {
  switch (next) {
    case Next::Nothing:
      return;
    case Next::WriteElsewhere:
      writeElsewhere(*elsewhere, wrong);
      return;
    case Next::MakeEveryKind:
      makeEveryKind(made, file, db, wrong);
      return;
    case Next::RunElsewhere:
      runElsewhere(*elsewhere, db.password(), wrong);
      return;
    case Next::RunSame:
      runSame(same, wrong);
      return;
  }
}

}  // namespace owner_gone
