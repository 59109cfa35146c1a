#pragma once
// Reader of the measurement file: eleven header lines, an optional event and
// up to 400 pairs of age and value.

#include <QByteArray>
#include <QString>
#include <optional>

#include "densimap/chart_record.h"

namespace densimap {

// Longest header line, without its line end, that fits the line buffer.
inline constexpr int kMaxHeaderLine = 38;

// Reads the input file into a record, its pairs in ascending order of age.
// Raises Error_Exit on a fatal error.
Chart_Record Read_Data(const QString& file_name);

// The value of one header line (without its line end): the second piece of
// the line split at colons, empty pieces skipped; empty when there is none.
QByteArray Get_String(const QByteArray& line);

// Lenient readers of header values: leading white space is skipped and
// reading stops at the first character that does not fit; no digits read as 0.
int Read_Integer(const QByteArray& text);
float Read_Number(const QByteArray& text);

}  // namespace densimap
