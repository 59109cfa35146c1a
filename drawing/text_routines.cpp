#include "drawing/text_routines.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QPixmap>
#include <QScreen>
#include <limits>

#include "platform/canvas/canvas.h"

namespace zevaro::drawing {

namespace {

// The property of `target` with that name, compared without regard to case as
// late-bound calls do; -1 when the object has none.
int propertyIndex(const QObject* target, const char* name) {
  const QMetaObject* meta = target->metaObject();
  const int exact = meta->indexOfProperty(name);
  if (exact >= 0) return exact;
  for (int i = 0; i < meta->propertyCount(); ++i)
    if (qstricmp(meta->property(i).name(), name) == 0) return i;
  return -1;
}

std::optional<QVariant> readMember(const QObject* target, const char* name) {
  const int index = propertyIndex(target, name);
  if (index < 0) return std::nullopt;
  const QVariant value = target->metaObject()->property(index).read(target);
  if (!value.isValid()) return std::nullopt;
  return value;
}

// Assigns the text form of a value to a member; the member converts it.
void writeMemberText(QObject* target, const char* name, const QVariant& value) {
  const int index = propertyIndex(target, name);
  if (index < 0 || !value.canConvert<QString>()) return;
  QMetaProperty property = target->metaObject()->property(index);
  QVariant text(value.toString());
  if (property.metaType().id() == QMetaType::Bool) {
    // "True"/"False" as well as numbers: any number but 0 is true.
    const QString word = text.toString().trimmed();
    bool isNumber = false;
    const double number = word.toDouble(&isNumber);
    if (isNumber)
      text = QVariant(number != 0);
    else if (word.compare(u"true", Qt::CaseInsensitive) == 0)
      text = QVariant(true);
    else if (word.compare(u"false", Qt::CaseInsensitive) == 0)
      text = QVariant(false);
    else
      return;
  } else if (!text.convert(property.metaType())) {
    return;
  }
  property.write(target, text);
}

}  // namespace

void Draw_Text(QObject* target, qint32 x, qint32 y, qint32 angle, qint32 size, const QString& text) {
  if (text.isEmpty()) return;
  auto* picture = qobject_cast<canvas::Canvas*>(target);
  if (!picture) return;  // no surface to write on

  const auto name = readMember(target, "fontname");
  const auto bold = readMember(target, "FontBold");
  const auto italic = readMember(target, "FontItalic");
  const auto underline = readMember(target, "FontUnderline");
  if (!name || !italic || !underline) {
    picture->drawTextAtPixel(x, y, 0, picture->font(), text);
    return;
  }
  QFont font(name->toString());
  font.setPixelSize(size > 0 ? size : 1);
  // Light for a normal font, bold otherwise: the weights the axis titles use.
  font.setWeight(bold && bold->toBool() ? QFont::Bold : QFont::Light);
  font.setItalic(italic->toBool());
  font.setUnderline(underline->toBool());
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

qint32 ShadeColor(qint32 color) {
  QString hex = QString::number(quint32(color), 16).toUpper();
  if (hex.size() < 6) hex = hex.rightJustified(6, QLatin1Char('0'));
  // A "C0" never forms a new "FF", so one left-to-right pass replaces them all.
  hex.replace(QStringLiteral("FF"), QStringLiteral("C0"));
  bool ok = false;
  const qint32 value = qint32(hex.toUInt(&ok, 16));
  if (!ok || value == std::numeric_limits<qint32>::min()) return 0;
  return value < 0 ? -value : value;
}

qint32 GetPixelColor() {
  const QPoint position = QCursor::pos();
  QScreen* screen = QGuiApplication::screenAt(position);
  if (!screen) return -1;
  const QPoint local = position - screen->geometry().topLeft();
  const QImage grab = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
  if (grab.isNull() || grab.width() < 1 || grab.height() < 1) return -1;
  return qint32(canvas::fromRgb32(grab.pixel(0, 0)));
}

}  // namespace zevaro::drawing
