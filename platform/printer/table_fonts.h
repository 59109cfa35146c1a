#pragma once

#include <QFontMetricsF>
#include <QHash>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include "platform/printer/page_document.h"

namespace zevaro::printer {

// The fonts a printer's tables are set in, each with the widths of the texts
// measured in it. A table measures every cell text for its row height, again
// for its page breaks and again as it prints the row, and the cells of a
// report repeat the same figures and labels: each text is shaped once.
class TableFonts {
 public:
  class Font {
   public:
    explicit Font(const PageFont& font) : metrics_(toQFont(font)) {}
    const QFontMetricsF& metrics() const { return metrics_; }
    double advance(const QString& text) {
      auto found = widths_.constFind(text);
      if (found == widths_.constEnd()) {
        if (widths_.size() >= kKeptWidths) widths_.clear();
        found = widths_.insert(text, metrics_.horizontalAdvance(text));
      }
      return *found;
    }

   private:
    static constexpr qsizetype kKeptWidths = 4096;
    QFontMetricsF metrics_;
    QHash<QString, double> widths_;
  };

  // The font measured. The list is let go of when it grows long, at any call:
  // a caller holds the font it was given for as long as it uses it (a table
  // row prints its lines while a heading held in an event of the page before
  // is printed at its first one, measuring in fonts of its own).
  std::shared_ptr<Font> of(const PageFont& font) {
    for (const auto& [kept, measured] : fonts_)
      if (kept == font) return measured;
    if (fonts_.size() >= kKeptFonts) fonts_.clear();
    fonts_.emplace_back(font, std::make_shared<Font>(font));
    return fonts_.back().second;
  }

 private:
  static constexpr size_t kKeptFonts = 32;
  std::vector<std::pair<PageFont, std::shared_ptr<Font>>> fonts_;
};

}  // namespace zevaro::printer
