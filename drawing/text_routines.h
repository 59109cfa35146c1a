#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace zevaro::drawing {

// Writes text at a device pixel (x, y) of a picture, turned counter-clockwise by
// `angle` degrees about that point, in a font made for this call from the
// picture's font name, bold, italic and underline with a character height of
// `size` pixels. A target without those font members gets the text in its
// current font, unturned; an empty text draws nothing.
void Draw_Text(QObject* target, qint32 x, qint32 y, qint32 angle, qint32 size, const QString& text);

// Sets font name, size, bold and italic on any drawing object by member name, in
// that order; a value left out is skipped, and so is one the object refuses.
void objSetFont(QObject* target, const std::optional<QVariant>& fontName = std::nullopt,
                const std::optional<QVariant>& fontSize = std::nullopt,
                const std::optional<QVariant>& bold = std::nullopt,
                const std::optional<QVariant>& italic = std::nullopt);

// A darker shade of a colour: every "FF" pair of its six-digit hexadecimal text
// becomes "C0" (a full component 255 becomes 192).
qint32 ShadeColor(qint32 color);

// The colour of the screen pixel under the mouse pointer; -1 when it cannot be read.
qint32 GetPixelColor();

}  // namespace zevaro::drawing
