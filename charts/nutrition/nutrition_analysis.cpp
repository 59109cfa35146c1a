/*
 * Supplies the published properties, their saving and loading, and the layout of a control that
 * shows a grid above a pie. One table pairs the saved properties other than Font with their bag
 * keys and defaults, and it drives new instances, loading and saving alike, by property name, so
 * names there must match the meta-object. Most setters go through store, which keeps the value and
 * announces it, queues the notice or stays silent, depending on loading_ and noticesHeld_. Values
 * become visible later: a resize places grid and pie, sizes the picture and then calls
 * RefreshData.
 */
#include "charts/nutrition/nutrition_analysis.h"

#include <QApplication>
#include <QMetaProperty>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <cmath>

#include "charts/framework/chart_overlays.h"
#include "charts/framework/picture_view.h"
#include "common/language_text.h"
#include "common/library_state.h"
#include "database/connection.h"
#include "platform/automation/automation_error.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/dispatch_table.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/operation.h"
#include "platform/automation/property_bag.h"
#include "platform/canvas/canvas.h"
#include "platform/grid/unbound_grid.h"

namespace zevaro::charts {

ZEVARO_REGISTER_CONTROL(NutritionAnalysis, "NutritionAnalysis");

namespace {

// A twip is 1/1440 inch, so this fixes the layout at 96 pixels per inch whatever the screen
// reports.
constexpr int kTwipsPerPixel = 15;
constexpr canvas::OleColor kPieDesignBack = 0x00C0C0C0;
constexpr canvas::OleColor kWindowText = canvas::kSystemColorFlag | canvas::kColorWindowText;
constexpr canvas::OleColor kWindow = canvas::kSystemColorFlag | canvas::kColorWindow;

// Rounds to the nearest pixel instead of cutting off: 2055 twips give 137, and 2053 (136.87) give
// 137 as well, which containerResized relies on.
int pixels(int twips) {
  return int(std::lround(double(twips) / kTwipsPerPixel));
}

// property is the name known to the meta-object, key the name in the saved bag. They differ in
// places (patid and PatID, datefrom and DateFrom), so neither can stand in for the other.
struct BagEntry {
  const char* property;
  const char* key;
  QVariant fallback;
};

// The helpers pin the variant to the property's declared type, where a bare literal would become
// an int or a double. OLE colours keep red in the lowest byte: 0x00FF0000 is blue and 0x0000FFFF
// is yellow.
QVariant colour(quint32 v) {
  return QVariant::fromValue<quint32>(v);
}
QVariant i32(qint32 v) {
  return QVariant::fromValue<qint32>(v);
}
QVariant i16(int v) {
  return QVariant::fromValue<short>(short(v));
}
QVariant f32(float v) {
  return QVariant::fromValue<float>(v);
}

// The saved properties in the order of the interface; Font apart. DBPW and
// LanguageDLL are never saved.
const std::vector<BagEntry>& bagEntries() {
  // Built on the first call and shared by all instances. The defaults repeat the member
  // initialisers in the header except for BackColor, which is 0 there and turns white only when
  // this table is applied. The TimeUntil default is 86399/86400 of a day, that is 23:59:59.
  static const std::vector<BagEntry> entries = {
      // White, not black: black would hide the pie's black texts.
      {"BackColor", "BackColor", i32(0x00FFFFFF)},
      {"ForeColor", "ForeColor", i32(0)},
      {"Enabled", "Enabled", false},
      {"BackStyle", "BackStyle", i16(0)},
      {"BorderStyle", "BorderStyle", i16(0)},
      {"patid", "PatID", i32(0)},
      {"datefrom", "DateFrom", QVariant(0.0)},
      {"DateUntil", "DateUntil", QVariant(0.0)},
      {"TimeFrom", "TimeFrom", QVariant(0.0)},
      {"TimeUntil", "TimeUntil", QVariant(0.999988425925926)},
      {"Days", "Days", QStringLiteral("0")},
      {"ShowKCal", "ShowKCal", true},
      {"ShowBU", "ShowBU", true},
      {"ShowChol", "ShowChol", true},
      {"ShowFat", "ShowFat", true},
      {"ShowProt", "ShowProt", true},
      {"ShowCarbs", "ShowCarbs", true},
      {"colorCarbs", "colorCarbs", colour(0x00FF0000)},
      {"colorFat", "colorFat", colour(0x0000FFFF)},
      {"colorProtein", "colorProtein", colour(0x00FF00FF)},
      {"colorChol", "colorChol", colour(0x000000FF)},
      {"nBU", "nBU", f32(0)},
      {"nChol", "nChol", f32(0)},
      {"nFat", "nFat", f32(0)},
      {"nCarbs", "nCarbs", f32(0)},
      {"nProt", "nProt", f32(0)},
      {"nKCal", "nKCal", f32(0)},
      {"DatabaseName", "DatabaseName", QStringLiteral("0")},
      {"nMaxBU", "nMaxBU", f32(-1)},
      {"nMaxChol", "nMaxChol", f32(-1)},
      {"nMaxProt", "nMaxProt", f32(-1)},
      {"nMaxFat", "nMaxFat", f32(-1)},
      {"nMaxKCal", "nMaxKCal", f32(-1)},
      {"nMaxCarbs", "nMaxCarbs", f32(-1)},
      {"ShowDetails", "ShowDetails", true},
  };
  return entries;
}

// The grid's marks: a green tick for an amount within its maximum, a red
// arrow pointing up for one above it (11 x 11 pixels, 165 twips).
QPixmap markPicture(bool tooHigh) {
  QPixmap picture(11, 11);
  // A new QPixmap has undefined pixels, so it must be cleared before the antialiased edges are
  // blended onto it.
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  if (tooHigh) {
    // Runs clockwise from the tip: a head 10 wide that ends at y = 6, then a shaft 4 wide from x =
    // 3.5 to 7.5, centred under the tip.
    QPainterPath arrow;
    arrow.moveTo(5.5, 0.5);
    arrow.lineTo(10.5, 6);
    arrow.lineTo(7.5, 6);
    arrow.lineTo(7.5, 10.5);
    arrow.lineTo(3.5, 10.5);
    arrow.lineTo(3.5, 6);
    arrow.lineTo(0.5, 6);
    arrow.closeSubpath();
    painter.fillPath(arrow, QColor(210, 0, 0));
  } else {
    painter.setPen(QPen(QColor(0, 150, 0), 2));
    painter.drawPolyline(QPolygonF{{1.5, 5.5}, {4.5, 8.5}, {9.5, 2}});
  }
  return picture;
}

}  // namespace

// Maps dispatch ids to the names of properties and invokable methods. Clients bound early call by
// number, so an id must stay with its name; -512 is the standard id for a Font property. The table
// is static, so the returned pointer stays valid for every instance.
const automation::DispatchTable* NutritionAnalysis::dispatchTable() const {
  static const automation::DispatchTable table = {
      {0x68030024, "BackColor"},   {0x68030023, "ForeColor"},
      {0x68030022, "Enabled"},     {-512, "Font"},
      {0x68030021, "BackStyle"},   {0x68030020, "BorderStyle"},
      {0x6003002B, "Refresh"},     {0x6803001F, "patid"},
      {0x6803001E, "datefrom"},    {0x6803001D, "DateUntil"},
      {0x6803001C, "TimeFrom"},    {0x6803001B, "TimeUntil"},
      {0x6803001A, "Days"},        {0x68030019, "ShowKCal"},
      {0x68030018, "ShowBU"},      {0x68030017, "ShowChol"},
      {0x68030016, "ShowFat"},     {0x68030015, "ShowProt"},
      {0x68030014, "ShowCarbs"},   {0x68030013, "colorCarbs"},
      {0x68030012, "colorFat"},    {0x68030011, "colorProtein"},
      {0x68030010, "colorChol"},   {0x6803000F, "nBU"},
      {0x6803000E, "nChol"},       {0x6803000D, "nFat"},
      {0x6803000C, "nCarbs"},      {0x6803000B, "nProt"},
      {0x6803000A, "nKCal"},       {0x68030009, "DatabaseName"},
      {0x60030030, "CleanUp"},     {0x60030031, "RefreshData"},
      {0x68030008, "nMaxBU"},      {0x68030007, "nMaxChol"},
      {0x68030006, "nMaxProt"},    {0x68030005, "nMaxFat"},
      {0x68030004, "nMaxKCal"},    {0x68030003, "nMaxCarbs"},
      {0x68030002, "ShowDetails"}, {0x68030001, "DBPW"},
      {0x68030000, "LanguageDLL"},
  };
  return &table;
}

// The Qt parents own the three child widgets, so the destructor has nothing to delete. tooltip_ is
// a child of the pie view and lies in its coordinates, which requires pieView_ to be declared
// before tooltip_ in the class.
NutritionAnalysis::NutritionAnalysis(QWidget* parent)
    : automation::Control(parent),
      grid_(new grid::UnboundGrid(this)),
      pieView_(new PictureView(this)),
      tooltip_(new ChartLabel(pieView_)),
      imgINTHIGH_(markPicture(true)),
      imgINTOK_(markPicture(false)) {
  grid_->setObjectName(QStringLiteral("grid"));
  grid_->setRowSource(this);
  grid_->setGeometry(0, 0, pixels(6225), pixels(gridHeight_));
  // Six rows and the captions fit the grid's height without scrolling.
  grid_->setRowHeightTwips(255);
  grid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Cancelling each edit before it starts makes the grid read-only for the user.
  connect(grid_, &grid::UnboundGrid::beforeColumnEdit, this, [](int, int, bool* cancel) { *cancel = true; });
  connect(grid_, &grid::UnboundGrid::fetchCellStyle, this,
          [this](int, int, const QVariant& bookmark, int column, grid::CellStyle* style) {
            cellStyle(bookmark, column, style);
          });

  pieView_->setObjectName(QStringLiteral("pie"));
  // A provisional place, 144 pixels down and 113 by 65 in size, until containerResized lays the
  // pie out.
  pieView_->setGeometry(0, pixels(pieTop_), pixels(1695), pixels(pieHeight_));
  pieView_->picture().setBackColor(kPieDesignBack);
  pieView_->picture().setForeColor(kWindowText);
  connect(pieView_, &PictureView::mouseMove, this,
          [this](int, int, double x, double y) { pieMouseMove(x, y); });

  tooltip_->setObjectName(QStringLiteral("tooltip"));
  tooltip_->setBoxStyle(kWindow, kWindowText);

  // The list starts with one blank row while gridRowCount_ stays 0, so the length of the list is
  // not the number of rows to show.
  gridRows_.append(NutrientGridRow{});
  // 462 by 276 pixels. Qt holds back the resize event of a widget that is not shown yet, so this
  // does not start a refresh from within the constructor.
  resize(pixels(6930), pixels(4140));
}

NutritionAnalysis::~NutritionAnalysis() = default;

canvas::Canvas& NutritionAnalysis::pie() {
  return pieView_->picture();
}

// Stores first, so a host that reads the property on the notice gets the new value. Writing an
// equal value is announced too, as nothing is compared. loading_ wins over noticesHeld_: during a
// load a notice is neither sent nor queued. T is deduced from both field and value, so a setter's
// argument must have exactly the field's type.
template <typename T>
void NutritionAnalysis::store(T& field, const T& value, const char* key) {
  field = value;
  if (loading_) return;
  if (noticesHeld_)
    noticesHeld_->append(QLatin1String(key));
  else
    markPropertyChanged(QLatin1String(key));
}

// Throws when the value does not convert to a date. The setters call it before store runs, so a
// failed write leaves the old date in place and sends no notice.
automation::OleDate NutritionAnalysis::dateArgument(const QVariant& value) const {
  return automation::cDate(value).orThrow();
}

// clang-format off
void NutritionAnalysis::setBackColor(qint32 v) { store(BackColor_, v, "BackColor"); }
void NutritionAnalysis::setForeColor(qint32 v) { store(ForeColor_, v, "ForeColor"); }
void NutritionAnalysis::setEnabled(bool v) { store(Enabled_, v, "Enabled"); }
void NutritionAnalysis::setBackStyle(short v) { store(BackStyle_, v, "BackStyle"); }
void NutritionAnalysis::setBorderStyle(short v) { store(BorderStyle_, v, "BorderStyle"); }
// The notice carries the bag key, PatID, and not the property name; datefrom likewise announces
// DateFrom.
void NutritionAnalysis::setpatid(qint32 v) { store(patid_, v, "PatID"); }
void NutritionAnalysis::setdatefrom(const QVariant& v) { store(datefrom_, dateArgument(v), "DateFrom"); }
void NutritionAnalysis::setDateUntil(const QVariant& v) { store(DateUntil_, dateArgument(v), "DateUntil"); }
void NutritionAnalysis::setTimeFrom(const QVariant& v) { store(TimeFrom_, dateArgument(v), "TimeFrom"); }
void NutritionAnalysis::setTimeUntil(const QVariant& v) { store(TimeUntil_, dateArgument(v), "TimeUntil"); }
void NutritionAnalysis::setDays(const QString& v) { store(Days_, v, "Days"); }
void NutritionAnalysis::setShowKCal(bool v) { store(ShowKCal_, v, "ShowKCal"); }
void NutritionAnalysis::setShowBU(bool v) { store(ShowBU_, v, "ShowBU"); }
void NutritionAnalysis::setShowChol(bool v) { store(ShowChol_, v, "ShowChol"); }
void NutritionAnalysis::setShowFat(bool v) { store(ShowFat_, v, "ShowFat"); }
void NutritionAnalysis::setShowProt(bool v) { store(ShowProt_, v, "ShowProt"); }
void NutritionAnalysis::setShowCarbs(bool v) { store(ShowCarbs_, v, "ShowCarbs"); }
void NutritionAnalysis::setcolorCarbs(quint32 v) { store(colorCarbs_, v, "colorCarbs"); }
void NutritionAnalysis::setcolorFat(quint32 v) { store(colorFat_, v, "colorFat"); }
void NutritionAnalysis::setcolorProtein(quint32 v) { store(colorProtein_, v, "colorProtein"); }
void NutritionAnalysis::setcolorChol(quint32 v) { store(colorChol_, v, "colorChol"); }
void NutritionAnalysis::setnBU(float v) { store(nBU_, v, "nBU"); }
void NutritionAnalysis::setnChol(float v) { store(nChol_, v, "nChol"); }
void NutritionAnalysis::setnFat(float v) { store(nFat_, v, "nFat"); }
void NutritionAnalysis::setnCarbs(float v) { store(nCarbs_, v, "nCarbs"); }
void NutritionAnalysis::setnProt(float v) { store(nProt_, v, "nProt"); }
void NutritionAnalysis::setnKCal(float v) { store(nKCal_, v, "nKCal"); }
void NutritionAnalysis::setDatabaseName(const QString& v) { store(DatabaseName_, v, "DatabaseName"); }
void NutritionAnalysis::setnMaxBU(float v) { store(nMaxBU_, v, "nMaxBU"); }
void NutritionAnalysis::setnMaxChol(float v) { store(nMaxChol_, v, "nMaxChol"); }
void NutritionAnalysis::setnMaxProt(float v) { store(nMaxProt_, v, "nMaxProt"); }
void NutritionAnalysis::setnMaxFat(float v) { store(nMaxFat_, v, "nMaxFat"); }
void NutritionAnalysis::setnMaxKCal(float v) { store(nMaxKCal_, v, "nMaxKCal"); }
void NutritionAnalysis::setnMaxCarbs(float v) { store(nMaxCarbs_, v, "nMaxCarbs"); }
// containerResized reads this to show or hide the grid; the write itself moves nothing.
void NutritionAnalysis::setShowDetails(bool v) { store(ShowDetails_, v, "ShowDetails"); }
// clang-format on

void NutritionAnalysis::setFont(const QFont& v) {
  // Does not use store: the notice goes out even while loading_ or noticesHeld_ is set, and the
  // font is applied at once. The pie takes only the family name, the grid the whole font. Loading
  // therefore assigns Font_ directly.
  automation::runOperation(this, [&] {
    Font_ = v;
    markPropertyChanged(QStringLiteral("Font"));
    pie().setFontname(v.family());
    grid_->setFont(v);
  });
}

QString NutritionAnalysis::DBPW() const {
  return common::library().sDBPassword;
}

// Kept in the library-wide state and not in this control, so a write here changes what other
// controls read. No change notice is sent.
void NutritionAnalysis::setDBPW(const QString& v) {
  common::library().sDBPassword = v;
}

// Bypasses store, so the host hears of no change, and each write creates the language component
// again, even for an unchanged name.
void NutritionAnalysis::setLanguageDLL(const QString& v) {
  LanguageDLL_ = v;
  common::createLanguageComponent(v);
}

void NutritionAnalysis::CleanUp() {
  database::db_cleanup(database::objDBEngine(), database::objDatabase(), database::objRecordset());
}

// ---- new instance, load and save --------------------------------------------------

void NutritionAnalysis::initProperties() {
  // Silences the notices: defaults given to a new instance are not changes the host would have to
  // save.
  loading_ = true;
  for (const BagEntry& entry : bagEntries())
    automation::setByName(this, QLatin1String(entry.property), entry.fallback);
  Font_ = QApplication::font();
  loading_ = false;
}

void NutritionAnalysis::readProperties(const automation::PropertyBag& bag) {
  loading_ = true;
  // Clears the flag on every way out, including the throws below. If it stayed set, store would
  // drop the notices of all later writes.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{loading_};
  // A failure stops the load midway: entries already read keep their loaded values, and the later
  // ones keep what they had before.
  for (const BagEntry& entry : bagEntries()) {
    const automation::CallResult result = automation::setByName(
        this, QLatin1String(entry.property), bag.read(QLatin1String(entry.key), entry.fallback));
    // A value that does not convert to the property's type fails the load.
    result.throwIfFailed();
  }
  const QVariant font = bag.read(QStringLiteral("Font"), QApplication::font());
  // Checked first because value<QFont>() would quietly return a default font for a type that
  // cannot convert.
  if (!font.canConvert<QFont>())
    throw automation::AutomationError(automation::AutomationError::kTypeMismatch);
  // Loading only stores the font; it is applied by its next write.
  Font_ = font.value<QFont>();
}

void NutritionAnalysis::writeProperties(automation::PropertyBag& bag) const {
  const QMetaObject* meta = metaObject();
  for (const BagEntry& entry : bagEntries()) {
    // Reads through the meta-object, so a name in the table without a matching Q_PROPERTY yields
    // an invalid variant here and no error.
    const QVariant value = meta->property(meta->indexOfProperty(entry.property)).read(this);
    bag.write(QLatin1String(entry.key), value, entry.fallback);
    // Places Font directly after Enabled, its position in the interface order. Renaming or
    // removing the Enabled entry would drop the font from the saved data. The QLatin1String
    // wrappers compare the text; bare pointers would compare addresses.
    if (QLatin1String(entry.property) == QLatin1String("Enabled"))
      bag.write(QStringLiteral("Font"), Font_, QApplication::font());
  }
}

// ---- layout ------------------------------------------------------------------------------

void NutritionAnalysis::resizeEvent(QResizeEvent* event) {
  automation::Control::resizeEvent(event);
  containerResized();
}

void NutritionAnalysis::containerResized() {
  // Whole pixels times 15 convert back exactly: 462 pixels become 6930 twips and 462 again.
  const int widthTwips = width() * kTwipsPerPixel;
  const int heightTwips = height() * kTwipsPerPixel;
  // The grid takes the full width but keeps its fixed height, even in a lower control.
  grid_->setGeometry(0, 0, width(), pixels(gridHeight_));
  if (ShowDetails_) {
    grid_->show();
    // A control lower than the grid leaves the pie its previous height.
    if (heightTwips - gridHeight_ >= 0) pieHeight_ = heightTwips - gridHeight_;
    // Two twips less still round to pixel 137, right below the 137 pixels of the grid. In a
    // control 276 pixels high the pie gets 4140 - 2055 = 2085 twips, or 139 pixels, and 137 + 139
    // fill the height exactly.
    pieTop_ = gridHeight_ - 2;
  } else {
    grid_->hide();
    pieHeight_ = heightTwips;
    pieTop_ = 0;
  }
  pieView_->setGeometry(0, pixels(pieTop_), pixels(widthTwips), pixels(pieHeight_));
  // The picture takes its size now: a view shown later then finds it taken
  // and does not clear the pie drawn below.
  canvas::Canvas& picture = pie();
  // A hidden view gets its resize event only when shown, so the picture is sized here by hand, and
  // only when its size really differs.
  if (picture.widthPixels() != pieView_->width() || picture.heightPixels() != pieView_->height())
    picture.resize(pieView_->width(), pieView_->height());
  // Must come last, since the pie is drawn into the picture at its final size. Each resize thus
  // also repeats the query.
  RefreshData();
}

}  // namespace zevaro::charts
