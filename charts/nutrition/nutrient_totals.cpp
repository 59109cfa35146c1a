// The nutrition analysis' totals and maxima of the period, and its grid.
#include <QFontMetrics>
#include <QPointer>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "charts/nutrition/nutrition_analysis.h"
#include "common/language_text.h"
#include "database/day_info.h"
#include "database/patient_settings.h"
#include "database/weekday_days.h"
#include "drawing/grid_dates.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/automation/operation.h"
#include "platform/canvas/canvas.h"
#include "platform/grid/unbound_grid.h"
#include "platform/jet/jet_errors.h"

namespace zevaro::charts {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr qint32 kOutside = -9999;
constexpr quint32 kWhite = 0x00FFFFFF;
constexpr float kNoMaximum = -1;

// A maximum of the period as a 32-bit integer product; none when it overflows.
std::optional<float> integerProduct(qint64 daily, qint64 days) {
  const qint64 product = daily * days;
  if (product > std::numeric_limits<qint32>::max() || product < std::numeric_limits<qint32>::min())
    return std::nullopt;
  return float(product);
}

}  // namespace

// The amounts allowed for the period: the daily maxima times its days. A
// daily maximum of 0 (or below) is one the patient never set: no maximum, as
// without a settings row, rather than marking every amount too high.
void NutritionAnalysis::setMaxima(const database::PatientSettings& limits, qint64 days) {
  setnMaxBU(limits.BUPerDayMax > 0 ? float(limits.BUPerDayMax) * float(days) : kNoMaximum);
  if (limits.KHPerDayMax <= 0)
    setnMaxCarbs(kNoMaximum);
  else if (const auto v = integerProduct(limits.KHPerDayMax, days))
    setnMaxCarbs(*v);
  if (limits.FatPerDayMax <= 0)
    setnMaxFat(kNoMaximum);
  else if (const auto v = integerProduct(limits.FatPerDayMax, days))
    setnMaxFat(*v);
  setnMaxChol(limits.CholPerDayMax > 0 ? float(limits.CholPerDayMax) * float(days) : kNoMaximum);
  if (limits.ProtPerDayMax <= 0)
    setnMaxProt(kNoMaximum);
  else if (const auto v = integerProduct(limits.ProtPerDayMax, days))
    setnMaxProt(*v);
  const double kcal = automation::roundHalfEven(limits.KCalPerDayMax);
  if (!(kcal > 0))
    setnMaxKCal(kNoMaximum);
  else if (std::isfinite(kcal) && kcal <= std::numeric_limits<qint32>::max())
    if (const auto v = integerProduct(qint64(kcal), days)) setnMaxKCal(*v);
}

void NutritionAnalysis::RefreshData() {
  automation::runOperation(this, automation::Work::picture, [&] {
    const auto held = holdInputs(this, heldInputs_, inputs(), DatabaseName_);
    pie().setBackColor(quint32(BackColor_));
    readFailed_ = false;
    // The figures are shown before the host is told of them: the grid and the
    // pie show the figures this refresh read, whatever the host writes in its
    // answers to their change notices.
    noticesHeld_.emplace();
    if (!DatabaseName_.isEmpty()) {
      database::NutrientRow sums;
      bool read = database::db_GetIntakeInfo(DatabaseName_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                             QString(), Days_, sums, -1);
      if (read && sums.be == 0)
        read = database::db_GetIntakeInfo2(DatabaseName_, datefrom_, DateUntil_, TimeFrom_, TimeUntil_,
                                           QString(), Days_, sums);
      // Totals of a read that failed part way are no totals of the period.
      if (!read) sums = database::NutrientRow{};
      readFailed_ = !read;
      // The settings of the control's own patient (0: the file's first row).
      // Without a row for the patient there is no maximum; settings that could
      // not be read give none either, and that is said, since no amount is then
      // marked too high.
      // The refresh keeps its own copy: the host's code in the change notices
      // below may fill the shared settings from another file.
      database::PatientSettings& shared = database::udtPatientSettings();
      const quint64 failuresBefore = jet::readFailures().count;
      const bool hasLimits = database::db_GetSettings(DatabaseName_, patid_, shared);
      const database::PatientSettings limits = shared;
      if (!hasLimits && jet::readFailures().count != failuresBefore) readFailed_ = true;

      // The host may destroy the control in its answer to a change notice of
      // these figures: the refresh ends there.
      for (const auto& publish : std::initializer_list<std::function<void()>>{
               [&] { setnBU(sums.be); }, [&] { setnChol(sums.chol); }, [&] { setnCarbs(sums.kh); },
               [&] { setnFat(sums.fett); }, [&] { setnProt(sums.protein); }, [&] { setnKCal(sums.kcal); }}) {
        publish();
      }

      // Whole calendar days, both ends counted; a count beyond 16 bits is 0.
      // With a weekday list the days are those of the list, the days whose
      // meals the totals hold: four Mondays allow four days' amounts.
      const bool everyDay = database::normalizeWeekdays(Days_).value_or(QStringLiteral("0")).isEmpty();
      const qint64 span =
          everyDay ? drawing::dayDifference(drawing::dateOf(datefrom_), drawing::dateOf(DateUntil_)) + 1
                   : database::daysOfWeekdays(datefrom_, DateUntil_, Days_);
      const qint64 days = span > 32767 || span < -32768 ? 0 : span;
      if (hasLimits) {
        setMaxima(limits, days);
      } else {
        for (void (NutritionAnalysis::*setMaximum)(float) :
             {&NutritionAnalysis::setnMaxBU, &NutritionAnalysis::setnMaxCarbs, &NutritionAnalysis::setnMaxFat,
              &NutritionAnalysis::setnMaxChol, &NutritionAnalysis::setnMaxProt,
              &NutritionAnalysis::setnMaxKCal}) {
          (this->*setMaximum)(kNoMaximum);
        }
      }
    }
    FillGrid();
    DrawPie();
    const QStringList notices = std::move(*noticesHeld_);
    noticesHeld_.reset();
    for (const QString& key : notices) markPropertyChanged(key);
  });
}

void NutritionAnalysis::FillGrid() {
  grid_->removeAllColumns();
  grid_->setBackColor(kWhite);
  QPalette colours = grid_->palette();
  colours.setColor(QPalette::Text, Qt::black);
  grid_->setPalette(colours);
  grid_->setBorderStyle(0);
  // A read-only display: no row for adding, no record selectors, no editing.
  grid_->setAllowAddNew(false);
  grid_->setAllowUpdate(false);
  grid_->setAllowDelete(false);
  grid_->setRecordSelectors(false);

  const auto heading = [](int number) { return common::loadres(number).value_or(QString()); };
  const int amountWidth =
      QFontMetrics(Font_).horizontalAdvance(QStringLiteral("  Gesamtmenge  ")) * kTwipsPerPixel;
  grid_->setColumnCount(5);
  const struct {
    int text;  // 0: no heading
    int width;
    Qt::Alignment alignment;
    bool fetchStyle;
  } columns[] = {
      {0, 300, Qt::AlignCenter, true},
      {5814, amountWidth, Qt::AlignCenter, false},
      {5815, amountWidth, Qt::AlignCenter, false},
      {0, 300, Qt::AlignCenter, true},
      {5816, 0, Qt::AlignLeft | Qt::AlignVCenter, false},
  };
  for (int c = 0; c < 5; ++c) {
    grid::ColumnSettings settings;
    settings.caption = columns[c].text ? heading(columns[c].text) : QString();
    settings.widthTwips = columns[c].width;
    settings.alignment = columns[c].alignment;
    settings.fetchStyle = columns[c].fetchStyle;
    settings.allowFocus = false;
    grid_->setColumnSettings(c, settings);
  }
  grid_->setColumnWidthTwips(4, std::max(0, grid_->width() * kTwipsPerPixel - (2 * amountWidth + 600)));

  grid::CellStyle highlight;
  highlight.backColor = QColor(0, 0, 255);
  highlight.foreColor = QColor(255, 255, 255);
  grid_->setNamedStyle(QStringLiteral("highlightrow"), highlight);
  grid_->setMarqueeStyle(5);
  grid_->rebind();

  gridRows_.clear();
  const struct {
    bool shown;
    int text;
    quint32 colour;
    float maximum;
    float amount;
  } rows[] = {
      {ShowBU_, 5817, kWhite, nMaxBU_, nBU_},
      {ShowKCal_, 5818, kWhite, nMaxKCal_, nKCal_},
      {ShowCarbs_, 5819, colorCarbs_, nMaxCarbs_, nCarbs_},
      {ShowProt_, 5820, colorProtein_, nMaxProt_, nProt_},
      {ShowFat_, 5821, colorFat_, nMaxFat_, nFat_},
      {ShowChol_, 5822, colorChol_, nMaxChol_, nChol_},
  };
  for (const auto& row : rows)
    if (row.shown) gridRows_.append({heading(row.text), row.colour, row.maximum, row.amount});
  gridRowCount_ = qint32(gridRows_.size());
  // The list keeps one element even without rows.
  if (gridRows_.isEmpty()) gridRows_.append(NutrientGridRow{});
  grid_->setApproxCount(gridRowCount_);
  grid_->rebind();
}

qint32 NutritionAnalysis::RowFromBookmark(const QVariant& bookmark, qint32 offset) const {
  qint64 row = kOutside;
  if (bookmark.isNull() || !bookmark.isValid()) {
    row = offset < 0 ? qint64(gridRowCount_) + offset : qint64(offset) - 1;
  } else if (const auto number = automation::cDbl(bookmark); number && std::isfinite(number.value())) {
    const double r = automation::roundHalfEven(number.value() + offset);
    if (std::fabs(r) < 2147483647.0) row = qint64(r);
  }
  return row >= 0 && row < gridRowCount_ ? qint32(row) : kOutside;
}

QVariant NutritionAnalysis::GetRelativeBookmark(const QVariant& bookmark, qint32 offset) const {
  const qint32 row = RowFromBookmark(bookmark, offset);
  if (row == kOutside) return QVariant::fromValue(nullptr);
  return QString::number(row);
}

QVariant NutritionAnalysis::GetCellText(const QVariant& bookmark, int column) const {
  const qint32 row = RowFromBookmark(bookmark, 0);
  if (row == kOutside) return QVariant::fromValue(nullptr);
  const NutrientGridRow& r = gridRows_[row];
  switch (column) {
    case 1:
      return r.amount > 0 ? automation::oleFormat(r.amount, QStringLiteral("0.0")) : QStringLiteral("-");
    case 2:
      return r.maximum >= 0 ? automation::oleFormat(r.maximum, QStringLiteral("0.0")) : QStringLiteral("-");
    case 4:
      return r.text;
    default:
      return QString();
  }
}

void NutritionAnalysis::cellStyle(const QVariant& bookmark, int column, grid::CellStyle* style) const {
  const qint32 row = RowFromBookmark(bookmark, 0);
  if (row == kOutside || !style) return;
  const NutrientGridRow& r = gridRows_[row];
  if (column == 0) style->backColor = canvas::toQColor(canvas::translateColor(r.colour));
  if (column == 3 && r.maximum >= 0 && r.amount > 0)
    style->foregroundPicture = r.amount > r.maximum ? imgINTHIGH_ : imgINTOK_;
}

void NutritionAnalysis::unboundReadData(const QVariant& bookmark, int column, QVariant& value) {
  value = GetCellText(bookmark, column);
}

// The grid shows the totals only: every change is refused.
void NutritionAnalysis::unboundWriteData(QVariant& bookmark, int, const QVariant&) {
  bookmark = QVariant::fromValue(nullptr);
}

void NutritionAnalysis::unboundAddData(QVariant& bookmark, int, const QVariant&) {
  bookmark = QVariant::fromValue(nullptr);
}

void NutritionAnalysis::unboundDeleteRow(QVariant& bookmark) {
  bookmark = QVariant::fromValue(nullptr);
}

void NutritionAnalysis::unboundGetRelativeBookmark(const QVariant& start, int offset, QVariant& bookmark,
                                                   int& approximatePosition) {
  bookmark = GetRelativeBookmark(start, offset);
  if (bookmark.isNull()) return;
  approximatePosition = RowFromBookmark(bookmark, 0);
}

}  // namespace zevaro::charts
