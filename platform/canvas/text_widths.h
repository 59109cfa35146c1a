#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <algorithm>

namespace zevaro::canvas {

// The widths of texts in one font (the widest of their lines), each measured
// once: charts measure the same few labels for every drawing. The owner
// clears it when its font changes.
class TextWidths {
 public:
  double widest(const QFontMetricsF& metrics, const QString& text) {
    auto found = widths_.constFind(text);
    if (found == widths_.constEnd()) {
      double widest = 0;
      for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
      if (widths_.size() >= kKept) widths_.clear();
      found = widths_.insert(text, widest);
    }
    return *found;
  }
  void clear() { widths_.clear(); }

 private:
  static constexpr qsizetype kKept = 512;
  QHash<QString, double> widths_;
};

}  // namespace zevaro::canvas
