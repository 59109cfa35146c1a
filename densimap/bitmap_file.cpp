/*
 * Turns an image into the bytes of a 4-bit bitmap and puts them in place as a file. Encode_Bitmap
 * lays out headers, palette and pixel rows in one buffer, mapping colours through nearestIndex;
 * Save_Bitmap writes that buffer. The order of System_Palette matters, since stored pixels are
 * indexes into the palette written from it.
 */
#include "densimap/bitmap_file.h"

#include <QFile>
#include <QSaveFile>
#include <limits>

#include "platform/files/regular_file.h"

namespace densimap {
namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPaletteSize = 16 * 4;

// Low byte first, as the bitmap format requires, whatever the byte order of the machine.
void put16(QByteArray& out, int offset, quint16 v) {
  out[offset] = static_cast<char>(v & 0xff);
  out[offset + 1] = static_cast<char>(v >> 8);
}

void put32(QByteArray& out, int offset, quint32 v) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<char>((v >> (8 * i)) & 0xff);
}

int nearestIndex(QRgb rgb) {
  const auto& palette = System_Palette();
  int best = 0;
  int best_distance = std::numeric_limits<int>::max();
  for (int i = 0; i < 16; ++i) {
    const int dr = qRed(rgb) - palette[i].red();
    const int dg = qGreen(rgb) - palette[i].green();
    const int db = qBlue(rgb) - palette[i].blue();
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly smaller, so the lowest index wins a tie.
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace

const std::array<QColor, 16>& System_Palette() {
  static const std::array<QColor, 16> palette = {
      QColor(0, 0, 0),       QColor(128, 0, 0),   QColor(0, 128, 0),   QColor(128, 128, 0),
      QColor(0, 0, 128),     QColor(128, 0, 128), QColor(0, 128, 128), QColor(192, 192, 192),
      QColor(128, 128, 128), QColor(255, 0, 0),   QColor(0, 255, 0),   QColor(255, 255, 0),
      QColor(0, 0, 255),     QColor(255, 0, 255), QColor(0, 255, 255), QColor(255, 255, 255)};
  return palette;
}

QByteArray Encode_Bitmap(const QImage& source) {
  // Fixes the pixel layout so that the scan lines can be read as QRgb below.
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  if (image.isNull()) return QByteArray();
  const int width = image.width();
  const int height = image.height();
  // Rows are padded to whole 4-byte units: width 10 needs 40 bits, (40 + 31) / 32 = 2 units, so 8
  // bytes.
  const int stride = ((width * 4 + 31) / 32) * 4;
  const int image_size = stride * height;
  const int offset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
  // The zero fill is needed: the pixel loop ORs half bytes in, and the row padding and the fourth
  // byte of each palette entry are not written later.
  QByteArray out(offset + image_size, '\0');

  out[0] = 'B';
  out[1] = 'M';
  put32(out, 2, static_cast<quint32>(out.size()));
  put32(out, 10, offset);

  put32(out, 14, kInfoHeaderSize);
  put32(out, 18, static_cast<quint32>(width));
  put32(out, 22, static_cast<quint32>(height));  // positive: rows stored bottom-up
  put16(out, 26, 1);                             // planes
  put16(out, 28, 4);                             // bits per pixel
  put32(out, 30, 0);                             // uncompressed
  put32(out, 34, static_cast<quint32>(image_size));
  put32(out, 38, 0);
  put32(out, 42, 0);
  put32(out, 46, 16);  // colours used
  put32(out, 50, 0);

  const auto& palette = System_Palette();
  for (int i = 0; i < 16; ++i) {
    const int at = kFileHeaderSize + kInfoHeaderSize + 4 * i;
    out[at] = static_cast<char>(palette[i].blue());
    out[at + 1] = static_cast<char>(palette[i].green());
    out[at + 2] = static_cast<char>(palette[i].red());
  }

  for (int y = 0; y < height; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    // The top image line goes to the last stored row, matching the positive height in the header.
    char* row = out.data() + offset + (height - 1 - y) * stride;
    QRgb last_rgb = line[0];
    int index = nearestIndex(last_rgb);
    for (int x = 0; x < width; ++x) {
      // The palette is searched again only when the colour changes, which saves most of the work
      // on plain areas.
      if (line[x] != last_rgb) index = nearestIndex(last_rgb = line[x]);
      // Even x fills the high half of the byte: indexes 9 and 15 at x 0 and 1 give 0x9F.
      row[x / 2] = static_cast<char>(row[x / 2] | (x % 2 == 0 ? index << 4 : index));
    }
  }
  return out;
}

bool Save_Bitmap(const QImage& image, const QString& file_name) {
  if (!zevaro::files::mayReplaceFile(file_name)) return false;
  // QSaveFile writes to a temporary file and replaces the target on commit, so an early return
  // leaves an existing bitmap as it was.
  QSaveFile file(file_name);
  if (!file.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = Encode_Bitmap(image);
  if (file.write(bytes) != bytes.size()) return false;
  return file.commit();
}

}  // namespace densimap
