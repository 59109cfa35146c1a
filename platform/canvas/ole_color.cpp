#include "platform/canvas/ole_color.h"

#include <QGuiApplication>
#include <QPalette>

namespace zevaro::canvas {

namespace {

QColor paletteColor(int index) {
  const QPalette palette = QGuiApplication::palette();
  switch (index) {
    case 0:  // scroll bar
    case kColorButtonFace:
    case 4:   // menu
    case 22:  // 3-D light
      return palette.color(QPalette::Button);
    case 1:   // desktop
    case 2:   // active caption
    case 13:  // highlight
      return palette.color(QPalette::Highlight);
    case 14:  // highlight text
    case 9:   // caption text
      return palette.color(QPalette::HighlightedText);
    case kColorWindow:
      return palette.color(QPalette::Base);
    case 6:   // window frame
    case 21:  // 3-D dark shadow
      return palette.color(QPalette::Shadow);
    case 7:  // menu text
    case kColorWindowText:
      return palette.color(QPalette::Text);
    case kColorButtonShadow:
      return palette.color(QPalette::Dark);
    case 17:  // grey text
      return palette.color(QPalette::Disabled, QPalette::Text);
    case kColorButtonText:
      return palette.color(QPalette::ButtonText);
    case kColorButtonHighlight:
      return palette.color(QPalette::Light);
    case 23:  // tool tip text
      return palette.color(QPalette::ToolTipText);
    case 24:  // tool tip back
      return palette.color(QPalette::ToolTipBase);
    case 12:  // application workspace
    case 3:   // inactive caption
    case 10:  // active border
    case 11:  // inactive border
    default:
      return palette.color(QPalette::Window);
  }
}

}  // namespace

OleColor systemColor(int index) {
  return fromQColor(paletteColor(index));
}

OleColor translateColor(OleColor color) {
  if (isSystemColor(color)) return systemColor(int(color & 0xFFu));
  return color & 0x00FFFFFFu;
}

QColor toQColor(OleColor color) {
  const OleColor plain = translateColor(color);
  return QColor(int(plain & 0xFF), int((plain >> 8) & 0xFF), int((plain >> 16) & 0xFF));
}

OleColor fromQColor(const QColor& color) {
  return OleColor(color.red()) | (OleColor(color.green()) << 8) | (OleColor(color.blue()) << 16);
}

}  // namespace zevaro::canvas
