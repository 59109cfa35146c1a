/*
 * Runs the steps from reading the input to saving the bitmap. A fatal step raises BatchExit, which
 * Run_Densimap catches to write the error file and return 1; other exceptions pass through.
 */
#include "densimap/batch_run.h"

#include <QFile>
#include <cstdio>

#include "densimap/batch_exit.h"
#include "densimap/bitmap_file.h"
#include "densimap/chart_renderer.h"
#include "densimap/input_reader.h"
#include "densimap/smoother.h"

namespace densimap {
namespace {

const QByteArray kWrongArguments = "Zu wenig Argumente\n";
const QByteArray kBitmapSize = "Render_Chart: Bildgroesse ungueltig\n";
const QByteArray kBitmapNotWritten = "Save_Bitmap: Konnte Bitmapfile nicht schreiben\n";

// Evaluated before the argument count is checked, so the error file has a name even when the
// arguments are wrong.
QString baseNameOf(const QStringList& arguments) {
  return arguments.size() == 2 ? arguments[1] : QStringLiteral("fatal");
}

}  // namespace

Chart_Record Run_Batch(const QStringList& arguments) {
  if (arguments.size() != 2) Error_Exit(kWrongArguments);
  Chart_Record record = Read_Data(arguments[0]);
  if (record.point_count > 2) Smooth_Curve(record);
  return record;
}

int Run_Densimap(const QStringList& arguments) {
  const QString base = baseNameOf(arguments);
  try {
    Chart_Record record = Run_Batch(arguments);
    const QString bitmap_name = base + QStringLiteral(".bmp");
    // A first value that is not above 0 ends the run normally, without a bitmap.
    if (!(record.points.front().value > 0)) return 0;
    // Must precede Render_Chart, which allocates an image of this size.
    if (record.width < 1 || record.height < 1 || record.width > kMaxBitmapSide ||
        record.height > kMaxBitmapSide) {
      Error_Exit(kBitmapSize);
    }
    const QImage image = Render_Chart(record);
    if (!Save_Bitmap(image, bitmap_name)) Error_Exit(kBitmapNotWritten);
    return 0;
  } catch (const BatchExit& exit) {
    Write_Error_File(base + QStringLiteral(".err"), exit.message());
    return 1;
  }
}

}  // namespace densimap
