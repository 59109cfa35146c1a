#pragma once
// The batch run from the command line to the written bitmap or error file.

#include <QString>
#include <QStringList>

#include "densimap/chart_record.h"

namespace densimap {

// Largest bitmap side accepted, in pixels.
inline constexpr int kMaxBitmapSide = 10000;

// Reads and smooths the input: the record of a run with the given arguments
// (input file, output base name). Raises Error_Exit on a fatal error.
Chart_Record Run_Batch(const QStringList& arguments);

// The whole run: returns the exit code (0 after a normal end, 1 after a fatal
// error, which has written its error file).
int Run_Densimap(const QStringList& arguments);

}  // namespace densimap
