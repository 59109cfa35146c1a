/*
 * Publishes the chart's properties and methods to an automation host, saves and loads the property
 * values, and answers mouse moves with a tool tip. The table from bagEntries drives the defaults,
 * the load and the save alike, and each entry goes through the same setter that the host's writes
 * use. Most setters end in store, which reports a change unless loading_ is set. Mouse moves turn
 * a horizontal position into CurrentDate and then read the pixel's colour to choose the tip; they
 * work from the drawn... members once a picture exists, and from the published values before that.
 */
#include "charts/labchart/lab_chart.h"

#include <QApplication>
#include <QMetaProperty>
#include <QResizeEvent>
#include <cmath>

#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "common/library_state.h"
#include "database/connection.h"
#include "database/sql_dayinfo.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/error_state.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/automation/property_bag.h"

namespace zevaro::charts {

ZEVARO_REGISTER_CONTROL(LabChart, "LabChart");

namespace {

// At 15 twips to the pixel, 4800 x 3600 twips give 320 x 240.
constexpr int kDesignWidth = 320;  // 4800 x 3600 twips
constexpr int kDesignHeight = 240;
// OLE colours hold blue, green, red from the high byte down, so this is a light yellow.
constexpr canvas::OleColor kToolTipBack = 0x00C0FFFF;
constexpr canvas::OleColor kDesignBack = 0x00C0C0C0;
constexpr automation::OleDate kEndOfDay = 0.999988425925926;  // 23:59:59
// The right edge of the picture in chart units.
constexpr double kRightEdge = 1100;

// The property is the name the meta-object knows, case included, while the key is the name used in
// the bag; they can differ, as with "graphtype" and "GraphType". The fallback serves as the
// initial value and is also handed to the bag on reading and writing.
struct BagEntry {
  const char* property;
  const char* key;
  QVariant fallback;
};

QVariant colour(quint32 v) {
  return QVariant::fromValue<quint32>(v);
}
// QVariant has no constructor that keeps a short as a short, so the type is named here to match
// the short properties.
QVariant i16(int v) {
  return QVariant::fromValue<short>(short(v));
}

// The saved properties in the order of the interface; Font and DBPW apart.
const std::vector<BagEntry>& bagEntries() {
  static const std::vector<BagEntry> entries = {
      // White, not black: black would hide the black axes and labels.
      {"BackColor", "BackColor", colour(0x00FFFFFF)},
      {"ForeColor", "ForeColor", QVariant(qint32(0))},
      {"Enabled", "Enabled", false},
      {"BackStyle", "BackStyle", i16(0)},
      {"BorderStyle", "BorderStyle", i16(0)},
      {"datefrom", "DateFrom", QVariant(0.0)},
      {"DateUntil", "DateUntil", QVariant(0.0)},
      {"TimeFrom", "TimeFrom", QVariant(0.0)},
      {"TimeUntil", "TimeUntil", QVariant(0.0)},
      {"PatientID", "PatientID", QVariant(qint32(0))},
      {"Criteria", "Criteria", QString()},
      {"Days", "Days", QString()},
      {"graphtype", "GraphType", i16(0)},
      {"GraphStyle", "GraphStyle", i16(0)},
      {"DBField", "DBField", QString()},
      {"DatabaseName", "DatabaseName", QString()},
      {"ShowTarget", "ShowTarget", true},
      {"Target", "Target", QVariant(0.0)},
      {"colorTarget", "colorTarget", colour(65280)},
      {"colorLine", "colorLine", colour(65535)},
      {"ShowToolTips", "ShowToolTips", true},
      {"TargetTooltipText", "TargetTooltipText", QString()},
      {"CurrentDate", "CurrentDate", QVariant(0.0)},
      {"CurrentValue", "CurrentValue", QVariant(0.0)},
      {"DescUnit", "DescUnit", QString()},
  };
  return entries;
}

}  // namespace

// Maps the dispatch ids a host calls by to member names. The names must match the header's
// properties and invokable methods, and an id must stay with its member because hosts may have
// bound to it. -512 is the standard OLE id for Font.
const automation::DispatchTable* LabChart::dispatchTable() const {
  static const automation::DispatchTable table = {
      {0x68030019, "BackColor"},    {0x68030018, "ForeColor"},
      {0x68030017, "Enabled"},      {-512, "Font"},
      {0x68030016, "BackStyle"},    {0x68030015, "BorderStyle"},
      {0x6003001A, "Refresh"},      {0x68030014, "datefrom"},
      {0x68030013, "DateUntil"},    {0x68030012, "TimeFrom"},
      {0x68030011, "TimeUntil"},    {0x68030010, "PatientID"},
      {0x6803000F, "DBPW"},         {0x6803000E, "Criteria"},
      {0x6803000D, "Days"},         {0x6803000C, "graphtype"},
      {0x6803000B, "GraphStyle"},   {0x6803000A, "DBField"},
      {0x60030021, "RefreshData"},  {0x60030022, "DrawGrid"},
      {0x60030023, "PrintGrid"},    {0x68030009, "DatabaseName"},
      {0x68030008, "ShowTarget"},   {0x68030007, "Target"},
      {0x68030006, "colorTarget"},  {0x68030005, "colorLine"},
      {0x68030004, "ShowToolTips"}, {0x68030003, "TargetTooltipText"},
      {0x68030002, "CurrentDate"},  {0x68030001, "CurrentValue"},
      {0x68030000, "DescUnit"},     {0x60030025, "PrintGraph"},
  };
  return &table;
}

LabChart::LabChart(QWidget* parent)
    : automation::Control(parent), graphView_(new PictureView(this)), tooltip_(new ChartLabel(graphView_)) {
  canvas::Canvas& picture = graphView_->picture();
  picture.setBackColor(kDesignBack);
  picture.setForeColor(canvas::kSystemColorFlag | canvas::kColorWindowText);
  tooltip_->setObjectName(QStringLiteral("tooltip"));
  tooltip_->setBoxStyle(kToolTipBack, canvas::kSystemColorFlag | canvas::kColorWindowText);
  resize(kDesignWidth, kDesignHeight);
  // Qt holds back the resize event of a widget that is not yet visible, so the view is sized here
  // and not left to resizeEvent.
  graphView_->resize(size());
  connect(graphView_, &PictureView::mouseMove, this,
          [this](int, int, double x, double y) { graphMouseMove(x, y); });
}

LabChart::~LabChart() = default;

canvas::Canvas& LabChart::graph() {
  return graphView_->picture();
}

// The field is assigned before the change is reported, so a host that reads the property in its
// answer gets the new value. Values are not compared first: writing an equal value is reported
// too. The key is the bag's spelling, so setdatefrom reports "DateFrom".
template <typename T>
void LabChart::store(T& field, const T& value, const char* key) {
  field = value;
  if (!loading_) markPropertyChanged(QLatin1String(key));
}

// Callers evaluate this before store runs, so a value that is no date throws while the field still
// holds its old date and no change is reported.
automation::OleDate LabChart::dateArgument(const QVariant& value) const {
  return automation::cDate(value).orThrow();
}

// clang-format off
void LabChart::setBackColor(quint32 v) { store(BackColor_, v, "BackColor"); }
void LabChart::setForeColor(qint32 v) { store(ForeColor_, v, "ForeColor"); }
// Records the published value only; the enabled state of the widget itself is left alone.
void LabChart::setEnabled(bool v) { store(Enabled_, v, "Enabled"); }
void LabChart::setFont(const QFont& v) { store(Font_, v, "Font"); }
void LabChart::setBackStyle(short v) { store(BackStyle_, v, "BackStyle"); }
void LabChart::setBorderStyle(short v) { store(BorderStyle_, v, "BorderStyle"); }
void LabChart::setdatefrom(const QVariant& v) { store(datefrom_, dateArgument(v), "DateFrom"); }
void LabChart::setDateUntil(const QVariant& v) { store(DateUntil_, dateArgument(v), "DateUntil"); }
void LabChart::setTimeFrom(const QVariant& v) { store(TimeFrom_, dateArgument(v), "TimeFrom"); }
void LabChart::setTimeUntil(const QVariant& v) { store(TimeUntil_, dateArgument(v), "TimeUntil"); }
void LabChart::setPatientID(qint32 v) { store(PatientID_, v, "PatientID"); }
void LabChart::setCriteria(const QVariant& v) { store(Criteria_, v, "Criteria"); }
void LabChart::setDays(const QString& v) { store(Days_, v, "Days"); }
void LabChart::setgraphtype(short v) { store(graphtype_, v, "GraphType"); }
void LabChart::setGraphStyle(short v) { store(GraphStyle_, v, "GraphStyle"); }
void LabChart::setDBField(const QString& v) { store(DBField_, v, "DBField"); }
void LabChart::setDatabaseName(const QString& v) { store(DatabaseName_, v, "DatabaseName"); }
void LabChart::setShowTarget(bool v) { store(ShowTarget_, v, "ShowTarget"); }
void LabChart::setTarget(double v) { store(Target_, v, "Target"); }
void LabChart::setcolorTarget(quint32 v) { store(colorTarget_, v, "colorTarget"); }
void LabChart::setcolorLine(quint32 v) { store(colorLine_, v, "colorLine"); }
void LabChart::setShowToolTips(bool v) { store(ShowToolTips_, v, "ShowToolTips"); }
void LabChart::setCurrentDate(const QVariant& v) { store(CurrentDate_, dateArgument(v), "CurrentDate"); }
void LabChart::setCurrentValue(double v) { store(CurrentValue_, v, "CurrentValue"); }
void LabChart::setDescUnit(const QString& v) { store(DescUnit_, v, "DescUnit"); }
// clang-format on

void LabChart::setDBPW(const QString& v) {
  // The chart keeps its own copy; the database layer opens with the library's.
  // Both are written before the host hears of the write: what it opens in
  // its answer opens with this password, and a password it writes there
  // stays.
  common::library().sDBPassword = v;
  store(DBPW_, v, "DBPW");
}

void LabChart::setTargetTooltipText(const QString& v) {
  automation::runOperation(this, [&] {
    // The load also comes through this setter, so the label receives a saved text as well.
    store(TargetTooltipText_, v, "TargetTooltipText");
    tooltip_->setText(v);
  });
}

// ---- new instance, load and save ------------------------------------------------

void LabChart::initProperties() {
  // The defaults pass through the ordinary setters, and this flag keeps them from being reported
  // as changes.
  loading_ = true;
  for (const BagEntry& entry : bagEntries())
    automation::setByName(this, QLatin1String(entry.property), entry.fallback);
  // Cleared directly, because setDBPW would also overwrite the library's password.
  DBPW_.clear();
  Font_ = QApplication::font();
  loading_ = false;
  // The time window is set through its writes, which mark it changed.
  setTimeFrom(0.0);
  // The loop left TimeUntil at 0.0; this write makes the window run from 00:00:00 to 23:59:59. The
  // table's fallback for TimeUntil remains 0.0.
  setTimeUntil(kEndOfDay);
}

void LabChart::readProperties(const automation::PropertyBag& bag) {
  loading_ = true;
  // Clears loading_ on every way out, including the throws below. Otherwise a failed load would
  // leave later property writes unreported.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};
  // The load stops at the first value that fails, and the entries before it keep what they were
  // just given.
  for (const BagEntry& entry : bagEntries()) {
    const automation::CallResult result = automation::setByName(
        this, QLatin1String(entry.property), bag.read(QLatin1String(entry.key), entry.fallback));
    // A value that does not convert to the property's type fails the load.
    result.throwIfFailed();
  }
  const QVariant font = bag.read(QStringLiteral("Font"), QApplication::font());
  // QVariant::value would quietly return a default font for a value it cannot convert, so the type
  // is tested first.
  if (!font.canConvert<QFont>())
    throw automation::AutomationError(automation::AutomationError::kTypeMismatch);
  Font_ = font.value<QFont>();
  // The saved password reaches this chart's copy only, never the library's.
  const automation::Conversion<QString> password =
      automation::cStr(bag.read(QStringLiteral("DBPW"), QString()));
  DBPW_ = password.orThrow();
}

void LabChart::writeProperties(automation::PropertyBag& bag) const {
  const QMetaObject* meta = metaObject();
  for (const BagEntry& entry : bagEntries()) {
    // The lookup is case-sensitive, and a name without a matching property would yield an invalid
    // value instead of an error. A new table entry must therefore repeat the header's spelling.
    const QVariant value = meta->property(meta->indexOfProperty(entry.property)).read(this);
    bag.write(QLatin1String(entry.key), value, entry.fallback);
    // Font has no table entry, so it is slipped in after Enabled to keep its place in the
    // interface order.
    if (QLatin1String(entry.property) == QLatin1String("Enabled"))
      bag.write(QStringLiteral("Font"), Font_, QApplication::font());
  }
  // The password is never written to the bag.
}

// ---- redraw and resize --------------------------------------------------------------

void LabChart::RefreshData() {
  automation::runOperation(this, [&] { DrawGrid(); });
}

void LabChart::resizeEvent(QResizeEvent* event) {
  automation::Control::resizeEvent(event);
  // The view takes its new size before the redraw, so the drawing is made for that size.
  graphView_->resize(event->size());
  RefreshData();
}

// ---- the tool tip ---------------------------------------------------------------------

double LabChart::GetValueAtDate(automation::OleDate day) const {
  const QString sql = database::SQL_GetDayInfoFld(0, day, day, QString(), QString(),
                                                  QStringLiteral("iweight"), QStringLiteral("day_info"));
  // Stays 0 when the file does not open, the query is empty or fails, there is no row, or the
  // weight is no number. The caller shows a tip only above 0, so all these cases look alike to it.
  double value = 0;
  const database::EntryFile file =
      drawnFile_.empty() ? database::EntryFile::named(DatabaseName_) : drawnFile_;
  const database::PasswordOfFile password(file);
  // A result of 0 from db_init counts as opened.
  if (database::db_init(database::objDBEngine(), database::objDatabase(), file.path, true) == 0 &&
      !sql.isEmpty()) {
    database::RecordsetSlot& rows = database::objRecordset();
    database::db_OpenRecordset(database::objDatabase(), rows, sql, 2);
    // Database failures are noted in the shared error state, so it is checked after the open and
    // again after the field is read.
    if (!automation::errorState().failed() && rows && rows->MoveFirst()) {
      const QVariant weight = rows->Fields("iWeight");
      if (!automation::errorState().failed()) value = weightOf(weight).value_or(0);
    }
  }
  // Runs on each path, also when the open failed.
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
  return value;
}

void LabChart::graphMouseMove(double x, double y) {
  // The day pointed at on the picture shown (before any drawing, of the period named).
  const bool drawn = !drawnFile_.empty();
  // The drawn factor is preferred because dXFactor_ can change after the picture was made, for
  // instance through a print.
  const double xFactor = drawn ? drawnXFactor_ : dXFactor_;
  // The move is about the picture under the pointer when it came: when the
  // host draws the picture anew in its answer to the day's notice, the move
  // shows nothing more (its day is one of the picture before), and the
  // user's next move reads the new picture.
  const quint64 picture = drawings_;
  // Before a factor is set it is 0, and dividing by it would name no day; a quotient too large for
  // a double is dropped as well.
  if (xFactor != 0 && std::isfinite(x / xFactor)) {
    // The factor is chart units per minute. With a factor of 0.05, x = 108 gives 2160 minutes,
    // which is 1.5 days after the first day.
    const double minutes = automation::roundHalfEven(x / xFactor);
    // Beyond the last day a date can hold the pointer names no date.
    const QVariant date((drawn ? drawnFrom_ : datefrom_) + minutes / 1440.0);
    // This write is reported to the host, whose code may then redraw the chart. If the date does
    // not convert, CurrentDate_ keeps its earlier value.
    if (automation::cDate(date)) setCurrentDate(date);
  }
  // Comes before the early return below, so a tip belonging to a replaced picture does not linger.
  tooltip_->hide();
  if (drawings_ != picture) return;
  graphView_->setCursor(Qt::ArrowCursor);

  // The series under the pointer is told by the colour of the chart's own picture.
  const qint64 pixel = graph().Point(x, y);
  bool shown = false;
  // Both sides are 64-bit, so a negative pixel result cannot equal an unsigned colour. The target
  // is tested first and wins when both series share one colour.
  if (pixel == qint64(drawn ? drawnColorTarget_ : colorTarget_)) {
    graphView_->setCursor(Qt::PointingHandCursor);
    tooltip_->setText(TargetTooltipText_);
    tooltip_->move(x + 5, y + 5);
    shown = true;
  } else if (pixel == qint64(drawn ? drawnColorLine_ : colorLine_)) {
    // The file is opened and queried only when the pointer is on the line's colour, not on every
    // move.
    const double value = GetValueAtDate(CurrentDate_);
    if (value > 0) {
      // Builds date, weight and unit separated by spaces; a weight of 72.46 appears as 72.5.
      tooltip_->setText(automation::oleFormat(CurrentDate_, QStringLiteral("Short Date")) + u' ' +
                        automation::oleFormat(value, QStringLiteral("0.0")) + u' ' +
                        (drawn ? drawnDescUnit_ : DescUnit_));
      graphView_->setCursor(Qt::PointingHandCursor);
      tooltip_->move(x + 2, y + tooltip_->chartHeight());
      shown = true;
    }
  }
  if (!shown) return;
  // Measured after the text is set, since the width is that of the new tip.
  const double width = tooltip_->chartWidth();
  // Keeps the tip inside the picture: one 200 units wide is moved back to start at 900 at the
  // latest.
  if (tooltip_->left() > kRightEdge - width) tooltip_->setLeft(kRightEdge - width);
  tooltip_->show();
  tooltip_->raise();
}

}  // namespace zevaro::charts
