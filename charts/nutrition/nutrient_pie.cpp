// The nutrition analysis' pie of carbohydrates, protein and fat, and its tool tip.
#include <cmath>

#include "charts/framework/chart_overlays.h"
#include "charts/nutrition/nutrition_analysis.h"
#include "common/language_text.h"
#include "drawing/pie.h"
#include "platform/automation/ole_conversions.h"
#include "platform/automation/ole_format.h"
#include "platform/canvas/canvas.h"

namespace zevaro::charts {

namespace {

// A total as a slice: the grams as given (0 for no number), so that the
// slices are the shares of the grams, whatever the length of the period.
double pieValue(float total) {
  return std::isfinite(total) ? double(total) : 0.0;
}

}  // namespace

void NutritionAnalysis::DrawPie() {
  shownSlices_.clear();
  if (ShowCarbs_) shownSlices_.push_back({colorCarbs_, 5811, nCarbs_});
  if (ShowProt_) shownSlices_.push_back({colorProtein_, 5812, nProt_});
  if (ShowFat_) shownSlices_.push_back({colorFat_, 5813, nFat_});
  // A tip of the pie before would name its figures.
  tooltip_->hide();
  QList<double> values;
  QStringList amounts;  // the legend's grams, rounded, halves to even
  QStringList labels;
  QList<quint32> colours;
  const struct {
    bool shown;
    float total;
    int label;
    quint32 colour;
  } items[] = {
      {ShowFat_, nFat_, 325, colorFat_},
      {ShowProt_, nProt_, 323, colorProtein_},
      {ShowCarbs_, nCarbs_, 317, colorCarbs_},
  };
  for (const auto& item : items) {
    if (!item.shown) continue;
    values.append(pieValue(item.total));
    amounts.append(QString::number(automation::roundHalfEven(values.last()) + 0.0, 'f', 0));
    labels.append(common::loadres(item.label).value_or(QString()));
    colours.append(item.colour);
  }
  const qint16 lastIndex = qint16(values.size() - 1);
  if (values.isEmpty()) {
    values.append(0);
    amounts.append(QString());
    labels.append(QString());
    colours.append(0);
  }
  drawing::draw_pie(pie(), lastIndex, values, amounts, labels, colours, 0);
  if (readFailed_) {
    // The meals could not be read: said on the pie, not shown as none.
    pie().setCurrentX(pie().ScaleLeft());
    pie().setCurrentY(pie().ScaleTop());
    pie().Print(common::entriesNotRead());
  }
}

void NutritionAnalysis::pieMouseMove(double x, double y) {
  const qint64 colour = pie().Point(x, y);
  bool shown = false;
  for (const ShownSlice& tip : shownSlices_) {
    if (colour != qint64(tip.colour)) continue;
    if (const auto text =
            common::loadres(tip.text, {automation::oleFormat(tip.total, QStringLiteral("0.0"))}))
      tooltip_->setText(*text);
    shown = true;
    break;
  }
  tooltip_->setVisible(shown);
  if (shown) tooltip_->raise();
  tooltip_->move(x + 2, y - 15);
}

}  // namespace zevaro::charts
