#include "drawing/text_routines.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <limits>

#include "common/text_routines.h"
#include "common/trace_log.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_conversions.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/recent_results.h"

namespace zevaro::drawing {

namespace {

using automation::setByName;

// Assigns the text form of a value to a member; the member converts it. A value
// without a text form, or a member that refuses it, leaves the step undone.
void writeMemberText(QObject* target, const char* name, const QVariant& value) {
  const auto text = automation::cStr(value);
  if (!text.ok()) return;
  setByName(target, QString::fromLatin1(name), text.value());
}

}  // namespace

void Draw_Text(QObject* target, qint32 x, qint32 y, qint32 angle, qint32 size, const QString& text) {
  common::enterProcedure(QStringLiteral("graph!Draw_Text"));
  if (text.isEmpty()) return;
  auto* picture = qobject_cast<canvas::Canvas*>(target);
  if (!picture) return;  // no surface to write on

  // The picture's font members, read from the picture itself.
  QFont font(picture->fontname());
  font.setPixelSize(size > 0 ? size : 1);
  // Light for a normal font, bold otherwise: the weights the axis titles use.
  font.setWeight(picture->FontBold() ? QFont::Bold : QFont::Light);
  font.setItalic(picture->FontItalic());
  font.setUnderline(picture->FontUnderline());
  picture->drawTextAtPixel(x, y, angle, font, text);
}

void objSetFont(QObject* target, const std::optional<QVariant>& fontName,
                const std::optional<QVariant>& fontSize, const std::optional<QVariant>& bold,
                const std::optional<QVariant>& italic) {
  if (!target) return;
  if (fontName) writeMemberText(target, "fontname", *fontName);
  if (fontSize) writeMemberText(target, "fontsize", *fontSize);
  if (bold) writeMemberText(target, "FontBold", *bold);
  if (italic) writeMemberText(target, "FontItalic", *italic);
}

namespace {

qint32 shadeOf(qint32 color) {
  QString hex = QString::number(quint32(color), 16).toUpper();
  if (hex.size() < 6) hex = hex.rightJustified(6, QLatin1Char('0'));
  common::replace(hex, QStringLiteral("FF"), QStringLiteral("C0"));
  bool ok = false;
  const qint32 value = qint32(hex.toUInt(&ok, 16));
  if (!ok || value == std::numeric_limits<qint32>::min()) return 0;
  return value < 0 ? -value : value;
}

}  // namespace

qint32 ShadeColor(qint32 color) {
  common::enterProcedure(QStringLiteral("graph!ShadeColor"));
  // A printed chart shades the same few colours for each of its bars.
  thread_local canvas::RecentResults<qint32, qint32, 8> recent;
  return recent.get(color, shadeOf);
}

qint32 GetPixelColor() {
  common::enterProcedure(QStringLiteral("graph!GetPixelColor"));
  const QPoint position = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(position);
  if (!screen) return -1;
  const QPoint local = position - screen->geometry().topLeft();
  const QImage grab = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
  if (grab.isNull() || grab.width() < 1 || grab.height() < 1) return -1;
  return qint32(canvas::fromRgb32(grab.pixel(0, 0)));
}

}  // namespace zevaro::drawing
