// The glucose chart's drawing pipeline on the screen and on paper, and its
// statistics of the period.
#include <QPointer>
#include <QVariant>

#include "charts/bgchart/bg_mouse.h"
#include "charts/bgchart/glucose_chart.h"
#include "charts/framework/chart_line.h"
#include "charts/framework/chart_units.h"
#include "common/language_text.h"
#include "common/units.h"
#include "database/connection.h"
#include "database/entry_file.h"
#include "database/sql_criteria.h"
#include "database/sql_diary.h"
#include "database/sql_statistics.h"
#include "drawing/print_grid.h"
#include "drawing/screen_grid.h"
#include "drawing/text_routines.h"
#include "platform/automation/error_state.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/printer/printer.h"

namespace zevaro::charts {

namespace {

// Draws the glucose chart on the screen or a printout, prints it on a printer page and works out
// the statistics of the period. draw and PrintGraph take the same path: open the database, fill
// gridParams_, settle the scale, lay the grid, add the enabled series, then clean up and report
// how the reads went. The scale has to be settled before the grid, and the grid before the series,
// because they share gridParams_. GetStats runs its queries through the same library-wide
// recordset and publishes the figures as properties. Each of the three runs inside runOperation
// and holds its inputs meanwhile.
constexpr automation::OleDate kEndOfDay = 0.999988425925926;  // 23:59:59
// Lowest tops of the automatic glucose scale.
constexpr qint32 kScreenScaleFloor = 50;
// With bgAutoScale off and bgscalemax at 0, the screen scale ends at 50 and the paper scale at
// 250.
constexpr qint32 kPaperScaleFloor = 250;

// A value that cannot be converted counts as 0, so PrintGraph goes on with a zero position or size
// instead of stopping.
double millimetres(const QVariant& value) {
  return automation::cDbl(value).valueOr(0);
}

// The first row's column of the library-wide recordset, when the query opened.
std::optional<QVariant> firstRowValue(const QString& column) {
  // The slot is shared by all queries, so a value must be fetched before the next query opens. The
  // error state and the slot are tested before isEOF because an unopened recordset must not be
  // dereferenced. An empty optional means no row or an error; a row whose column is Null still
  // returns a value, which callers have to test themselves.
  database::RecordsetSlot& rows = database::objRecordset();
  if (automation::errorState().failed() || !rows || rows->isEOF()) return std::nullopt;
  const QVariant value = rows->Fields(column);
  if (automation::errorState().failed()) return std::nullopt;
  return value;
}

}  // namespace

// Any unit other than iMiliMol is shown as mg/dL.
qint16 GlucoseChart::displayUnit() const {
  return bgUnit_ == iMiliMol ? common::kMmolL : common::kMgDl;
}

// Copies the chart's settings into the grid parameters and leaves the box, scale, titles and
// NoGrid alone. PrintGraph relies on this, as it fills the box before calling here.
void GlucoseChart::SetGridParams() {
  gridParams_.unit = displayUnit();
  gridParams_.datefrom = datefrom_;
  gridParams_.DateUntil = DateUntil_;
  gridParams_.ShowTargetArea = bgShowTargetArea_;
  gridParams_.targetmin = bgTargetmin_;
  gridParams_.targetmax = bgTargetmax_;
  gridParams_.colorTargetArea = targetBandColor(colorBGTargetArea_);
  gridParams_.BackColorGraph = BackColorGraph_;
}

// Settles ScaleMaxBG_ and passes it on to the grid. A fixed scale needs no database; the automatic
// one asks for the highest glucose value of the period, and databaseOpen keeps it from querying a
// file that did not open.
void GlucoseChart::setScaleFromData(qint32 floor, bool databaseOpen) {
  if (!bgAutoScale_) {
    // A fixed maximum below 1 has no scale to draw: the floor stands in for it.
    ScaleMaxBG_ = bgscalemax_ < 1 ? floor : bgscalemax_;
  } else {
    // Stays empty when the patient number does not convert, the database is closed, the query
    // fails or there is no value. autoScaleTop then has only the previous top and the floor to
    // work from.
    std::optional<double> highest;
    // Only whether the number converts matters here; the value itself is not handed to the query.
    const automation::Conversion<std::int16_t> patient = automation::cInt(PatientID_);
    if (patient && databaseOpen) {
      database::db_OpenRecordset(database::objDatabase(), database::objRecordset(),
                                 database::SQL_GlucoseMax(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                                          Criteria_, Days_, QString()),
                                 2);
      if (automation::errorState().failed() || !database::objRecordset()) noteReadFailed();
      if (const auto lmax = firstRowValue(QStringLiteral("lmax")); lmax && !lmax->isNull())
        if (const auto number = automation::cDbl(*lmax)) highest = number.value();
    }
    ScaleMaxBG_ = autoScaleTop(highest, ScaleMaxBG_, floor);
  }
  // The grid holds the top in 16 bits. A top of 40000 would wrap to -25536, so a value out of
  // range is not copied and the grid keeps the scalemax it had.
  if (ScaleMaxBG_ >= -32768 && ScaleMaxBG_ <= 32767) gridParams_.scalemax = qint16(ScaleMaxBG_);
}

// If the text resource gives nothing, the title already in gridParams_ is kept. In PrintGraph that
// is the default of a fresh GridParams, since the parameters have just been reset.
QString GlucoseChart::leftAxisTitle() const {
  const QString unit = common::cvUnit(-1, displayUnit(), true, common::kStoredUnit);
  return common::loadres(1004, {unit}).value_or(gridParams_.AxisTitleLeft);
}

// The property is a variant, so a boolean, a text or a number may arrive. True, the text " true "
// in any case and the number -1, the automation form of True, switch the activities on; 1 does
// not, nor does a value that fails to convert.
bool GlucoseChart::activitiesShown() const {
  const QVariant& v = ShowActivities_;
  if (v.metaType().id() == QMetaType::Bool) return v.toBool();
  if (v.metaType().id() == QMetaType::QString) {
    if (v.toString().trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  }
  const automation::Conversion<double> number = automation::cDbl(v);
  return number && number.value() == -1;
}

// Returns 0 for both series, 1 or 2 for a single one and -1 for none. Because 0 is a valid answer,
// callers must test for >= 0 and not for a nonzero value.
qint16 GlucoseChart::insulinSeries() const {
  if (ShowInsulin1_ && ShowInsulin2_) return 0;
  if (ShowInsulin1_) return 1;
  if (ShowInsulin2_) return 2;
  return -1;
}

// Sets both limits as level lines across the full width of the grid, at the limit times yfactor:
// with a factor of 10, a bgHypo of 50 lies at 500. It needs the factor and extent of the finished
// grid, so draw calls it last and only for the screen.
void GlucoseChart::placeLimitLines() {
  const double yf = gridParams_.yfactor;
  const double xe = gridParams_.xextent;
  lineHypo_->place(0, bgHypo_ * yf, xe, bgHypo_ * yf);
  lineHypo_->setColor(quint32(drawing::ShadeColor(qint32(colorBGHypo_))));
  lineHyper_->place(0, bgHyper_ * yf, xe, bgHyper_ * yf);
  lineHyper_->setColor(quint32(drawing::ShadeColor(qint32(colorBGHyper_))));
}

// Lists the query texts for the current settings in the order draw works through them, without
// running any. The conditions repeat those of setScaleFromData and draw, so a series added there
// needs its query here as well. Empty texts are dropped at the end.
QStringList GlucoseChart::drawQueries() const {
  QStringList texts;
  if (const auto patient = automation::cInt(PatientID_); patient && bgAutoScale_)
    texts << database::SQL_GlucoseMax(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, Criteria_, Days_,
                                      QString());
  if (ShowGlucoseCont_) texts << glucoseQuery(QStringLiteral("255"));
  if (ShowGlucose_) texts << glucoseQuery(QStringLiteral("0,1,2,3"));
  if (const qint16 series = insulinSeries(); series >= 0) texts << insulinQuery(series);
  if (ShowIntakes_ && !IGBUAvg_) texts << intakesQuery();
  if (activitiesShown())
    texts << database::SQL_activities(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_);
  if (ShowMedicalData_)
    texts << database::SQL_medicaldata(0, datefrom_, DateUntil_, TimeFrom_, TimeUntil_, QString(), Days_);
  texts.removeAll(QString());
  return texts;
}

// Mode 0 draws on the screen and any other mode on the printout. A database that does not open
// does not stop the drawing: the failure is noted and the grid is still laid, with a scale found
// without data. Only an empty database name ends it early, before anything is touched.
void GlucoseChart::draw(short mode) {
  automation::runOperation(this, drawingWork(mode), [&] {
    if (DatabaseName_.isEmpty()) return;
    const bool onScreen = mode == 0;
    const auto held = holdInputs(inputs(), DatabaseName_);
    interaction_->beginDrawing();
    const int opened =
        database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true);
    SetGridParams();

    // Off screen the visible chart and the published properties stay as they are.
    if (onScreen) {
      fitGraphToControl();
      beginScreenPicture(database::EntryFile::named(DatabaseName_), interaction_->frameNow());
      hideIcons();
    } else {
      fitPrintoutToControl();
    }
    canvas::Canvas& target = onScreen ? graph() : printout();
    // Stays false until all series are done. A host that acts on a progress message, or a drawing
    // that ends halfway, therefore finds the chart marked as not ready.
    chartReady_ = false;
    if (onScreen) {
      // Setting the back colour clears the picture as well.
      graph().setBackColor(BackColor_);
      graph().setDrawWidth(1);
    } else {
      target.Cls();
    }
    nDays_ = calendarDays(datefrom_, DateUntil_);

    beginReads(DatabaseName_);
    // The result of db_init is noted only now because beginReads starts the account of this
    // drawing's reads.
    if (opened != 0) noteReadFailed();
    setScaleFromData(kScreenScaleFloor, opened == 0);
    gridParams_.AxisTitleLeft = leftAxisTitle();
    // With AxisY2 at 0 the right axis has no title. Otherwise a missing text resource leaves the
    // title of the previous drawing in place.
    gridParams_.AxisTitleRight =
        AxisY2_ != 0 ? common::loadres(1021).value_or(gridParams_.AxisTitleRight) : QString();
    database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());

    drawing::GridMode gridMode = drawing::gridPeriod;
    drawing::draw_grid(gridParams_, target, gridMode, true);

    // Each series tells its progress: the host may destroy the chart in its
    // answer, and the drawing ends there.
    if (ShowGlucoseCont_) DrawGlucoseValues(target, QStringLiteral("255"));
    if (ShowGlucose_) DrawGlucoseValues(target, QStringLiteral("0,1,2,3"));
    if (const qint16 series = insulinSeries(); series >= 0) DrawInsulin(series, target);
    if (ShowIntakes_) DrawIntakes(target);
    if (activitiesShown()) DrawActivities(target);
    if (ShowMedicalData_) DrawMedicalData(target);

    chartReady_ = true;
    CleanUp();
    // Comes after the last series, so that the report covers the reads of the scale and of every
    // series.
    sayReadResult(onScreen ? Drawn::Screen : Drawn::Printout);
    if (onScreen) {
      keepScreenGrid();
      placeLimitLines();
    }
    target.Refresh();
  });
}

// Prints into a box given in millimetres on the caller's page. An object that is not a Printer, or
// a null one, ends the call with nothing changed.
void GlucoseChart::PrintGraph(QObject* vsp, const QVariant& lXm, const QVariant& lYm, const QVariant& lWm,
                              const QVariant& lHm, bool NoGrid) {
  automation::runOperation(this, {vsp}, automation::Work::paper, [&] {
    auto* page = qobject_cast<printer::Printer*>(vsp);
    if (!page) return;
    const auto held = holdInputs(inputs(), DatabaseName_);
    interaction_->beginDrawing();
    const int opened =
        database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true);
    // Starts from fresh parameters so that nothing of the last screen drawing reaches the paper.
    // The reset must come before the box is filled, or it would wipe the box.
    gridParams_ = drawing::GridParams{};
    gridParams_.box.left = float(common::mm2twp(millimetres(lXm)));
    gridParams_.box.top = float(common::mm2twp(millimetres(lYm)));
    gridParams_.box.width = float(common::mm2twp(millimetres(lWm)));
    gridParams_.box.height = float(common::mm2twp(millimetres(lHm)));
    SetGridParams();
    chartReady_ = false;

    // An error left by db_init would make the scale query look failed in setScaleFromData. The
    // outcome of opening is not lost, as it is kept in opened.
    automation::errorState().clear();
    beginReads(DatabaseName_);
    if (opened != 0) noteReadFailed();
    setScaleFromData(kPaperScaleFloor, opened == 0);
    gridParams_.AxisTitleLeft = leftAxisTitle();
    // The right axis serves the insulin and intake bars, so on paper its title also needs one of
    // them to be shown.
    const bool barsShown = ShowInsulin1_ || ShowInsulin2_ || ShowIntakes_;
    gridParams_.AxisTitleRight =
        AxisY2_ != 0 && barsShown ? common::loadres(1021).value_or(QString()) : QString();
    if (const auto caption = common::loadres(2008)) page->setAbortCaption(*caption);
    database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());

    // The caller's NoGrid is handed on, so that a True leaves the grid out.
    gridParams_.NoGrid = NoGrid;
    drawing::GridMode gridMode = drawing::gridPeriod;
    drawing::print_grid(gridParams_, *page, gridMode, 0);

    if (ShowGlucoseCont_) PrintGlucoseValues(*page, QStringLiteral("255"));
    if (ShowGlucose_) PrintGlucoseValues(*page, QStringLiteral("0,1,2,3"));
    if (const qint16 series = insulinSeries(); series >= 0) PrintInsulin(series, *page);
    if (ShowIntakes_) PrintIntakes(*page);
    if (activitiesShown()) PrintActivities(*page);
    if (ShowMedicalData_) PrintMedicalData(*page);

    // The page is the caller's and stays in use after this call, so the colours of the last series
    // must not carry over.
    page->setPenColor(0);
    page->setBrushColor(0);
    CleanUp();
    sayReadResult(Drawn::Paper);
  });
}

// Runs up to four queries, collects six figures and publishes them together at the end. A figure
// that was not found is published as an empty value, which also clears the one from an earlier
// call.
void GlucoseChart::GetStats() {
  automation::runOperation(this, automation::Work::figures, [&] {
    // The figures are all of the file named now, or none: a file that cannot be
    // read (missing, a wrong password, damaged) publishes no figure, least of
    // all one of the file read before, and says so.
    const auto held = holdInputs(inputs(), DatabaseName_);
    beginReads(DatabaseName_);
    std::optional<QVariant> hypoCount, hyperCount, targetCount, deviation, average, count;
    const bool opened =
        database::db_init(database::objDBEngine(), database::objDatabase(), DatabaseName_, true) == 0;
    if (!opened) noteReadFailed();
    const auto query = [this](const QString& condition) {
      // The bounds 0 and kEndOfDay take in whole days, so the chart's TimeFrom and TimeUntil do
      // not narrow the statistics.
      database::db_OpenRecordset(database::objDatabase(), database::objRecordset(),
                                 database::SQL_GlucoseStats(0, datefrom_, DateUntil_, 0, kEndOfDay, condition,
                                                            QStringLiteral("0"), QString()),
                                 2);
    };
    const QString hypo = QString::number(bgHypo_);
    const QString hyper = QString::number(bgHyper_);
    if (opened) {
      query(QStringLiteral("<") + hypo);
      hypoCount = firstRowValue(QStringLiteral("values"));
      query(QStringLiteral(">") + hyper);
      hyperCount = firstRowValue(QStringLiteral("values"));
      // BETWEEN includes both ends. With limits of 50 and 170, a reading of 50 or 170 counts as on
      // target, 49 as low and 171 as high, so no reading is counted twice.
      query(QStringLiteral("BETWEEN ") + hypo + QStringLiteral(" AND ") + hyper);
      targetCount = firstRowValue(QStringLiteral("values"));
      // A text that is no value condition fails this query alone.
      if (database::normalizeValueCondition(Criteria_)) {
        // One query supplies deviation, average and count. If the criteria are not valid these
        // three stay empty, while the counts above can still be published.
        query(Criteria_);
        deviation = firstRowValue(QStringLiteral("iSD"));
        average = firstRowValue(QStringLiteral("iAVGValue"));
        count = firstRowValue(QStringLiteral("values"));
      }
    }
    database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
    // Asked once, before the first setter, so that all six figures follow the same answer: one
    // failed read empties them all.
    const bool failed = readsFailed();
    const auto publish = [failed](const std::optional<QVariant>& figure) {
      return failed ? QVariant() : figure.value_or(QVariant());
    };
    setnBGHypo(publish(hypoCount));
    setnBGHyper(publish(hyperCount));
    setnBGTarget(publish(targetCount));
    setsd(publish(deviation));
    setBGAVG(publish(average));
    setnBG(publish(count));
    sayStatisticsResult();
  });
}

void GlucoseChart::draw_graph_alt() {
  automation::runOperation(this, [&] {
    // The older plot reads columns the glucose table does not have and draws
    // on a surface with no chart scale: it has nothing to draw.
  });
}

}  // namespace zevaro::charts
