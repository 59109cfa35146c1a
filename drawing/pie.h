#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

namespace zevaro::canvas {
class Canvas;
}

namespace zevaro::drawing {

// Draws a pie with a three-dimensional look over the whole picture (scale
// (0, 0)-(400, 120), cleared first): a flattened ellipse of wedges on a darker
// rim of ten layers, slice 0 centred on 12 o'clock and the others following
// counter-clockwise. Values are 32-bit counts (a slot of sensor readings
// exceeds 16 bits within months). With legendSwitch 0 a legend row per slice (colour box,
// percentage, label, value) stands right of a smaller pie.
void draw_pie(canvas::Canvas& picture, qint16 lastIndex, const QList<qint32>& values,
              const QStringList& labels, const QList<quint32>& colors, qint16 legendSwitch = 0);
// The same for amounts with decimals: the slices are the shares of the
// amounts as given, and the legend shows each amount as its text in
// `valueTexts` (an amount rounded for the legend keeps its share).
void draw_pie(canvas::Canvas& picture, qint16 lastIndex, const QList<double>& values,
              const QStringList& valueTexts, const QStringList& labels, const QList<quint32>& colors,
              qint16 legendSwitch = 0);

// Brings a wedge angle (radians, single precision) into [0.001, one turn): one
// turn is taken off an angle of a turn or more, one added to a negative angle,
// and an angle below 0.001 becomes 0.001, each at most once. The angle is written
// back and returned.
float Adjust_Radians(float& angle);

}  // namespace zevaro::drawing
