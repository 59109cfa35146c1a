#include "densimap/input_reader.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "densimap/batch_exit.h"
#include "platform/files/regular_file.h"

namespace densimap {
namespace {

const QByteArray kCannotOpen =
    "Read_Data: Konnte Importfile nicht \x94"
    "ffnen";
const QByteArray kTooMany = "Read_Data: Zu viele Datensaetze\n";
const QByteArray kNoPairs = "Read_Data: Keine Datens\xE4tze vorhanden\n";
const QByteArray kNegativeAge = "Read_Data: Negatives Alter\n";
const QByteArray kLineTooLong = "Get_String: Eingabe zu lang\n";

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the longest prefix of `text` that is a decimal floating-point
// number (sign, digits, fraction, exponent); 0 when there is none.
qsizetype numberLength(const char* text, qsizetype size) {
  qsizetype i = 0;
  if (i < size && (text[i] == '+' || text[i] == '-')) ++i;
  qsizetype digits = 0;
  while (i < size && isDigit(text[i])) ++i, ++digits;
  if (i < size && text[i] == '.') {
    ++i;
    while (i < size && isDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return 0;
  if (i < size && (text[i] == 'e' || text[i] == 'E')) {
    qsizetype j = i + 1;
    if (j < size && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < size && isDigit(text[j])) {
      while (j < size && isDigit(text[j])) ++j;
      i = j;
    }
  }
  return i;
}

// Parses a number of `length` characters; nullopt when it does not fit a float.
std::optional<float> parseNumber(const char* text, qsizetype length) {
  const char* begin = text;
  if (*begin == '+') ++begin;
  float value = 0;
  const auto result = std::from_chars(begin, text + length, value, std::chars_format::general);
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return value;
}

int saturate(long long value) {
  if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

int digitValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// Keeps at most `length` bytes, as a fixed text field of the record does.
QByteArray cut(const QByteArray& text, int length) {
  return text.left(length);
}

// A cursor over the input file that reads and looks ahead without holding the
// whole file in memory.
class InputCursor {
 public:
  explicit InputCursor(QFile& file) : file_(file) {}

  bool atEnd() { return file_.peek(1).isEmpty(); }

  // One line without its line end (a CR before the LF is dropped); nullopt at
  // the end of the file. A line longer than `limit` comes back with more than
  // `limit` characters, but not read to its end.
  std::optional<QByteArray> readLine(int limit) {
    if (atEnd()) return std::nullopt;
    QByteArray line;
    char c = 0;
    while (file_.getChar(&c) && c != '\n') {
      line.append(c);
      if (line.size() > limit + 1) return line;  // too long: the rest is not needed
    }
    if (c == '\n' && line.endsWith('\r')) line.chop(1);
    return line;
  }

  void skipSpace() {
    while (true) {
      const QByteArray next = file_.peek(256);
      if (next.isEmpty()) return;
      qsizetype i = 0;
      while (i < next.size() && isSpace(next[i])) ++i;
      file_.skip(i);
      if (i < next.size()) return;
    }
  }

  // The text up to the next white space; at most `limit` bytes are kept.
  QByteArray readToken(int limit) {
    QByteArray token;
    char c = 0;
    while (true) {
      const QByteArray next = file_.peek(1);
      if (next.isEmpty() || isSpace(next[0])) break;
      file_.getChar(&c);
      if (token.size() < limit) token.append(c);
    }
    return token;
  }

  bool expect(char wanted) {
    const QByteArray next = file_.peek(1);
    if (next.isEmpty() || next[0] != wanted) return false;
    file_.skip(1);
    return true;
  }

  std::optional<float> readNumber() {
    skipSpace();
    const QByteArray next = file_.peek(kLookAhead);
    const qsizetype length = numberLength(next.constData(), next.size());
    if (length == 0) return std::nullopt;
    file_.skip(length);
    return parseNumber(next.constData(), length);
  }

  // A whole number in decimal, octal (leading 0) or hexadecimal (leading 0x).
  std::optional<int> readInteger() {
    skipSpace();
    const QByteArray next = file_.peek(kLookAhead);
    qsizetype i = 0;
    bool negative = false;
    if (i < next.size() && (next[i] == '+' || next[i] == '-')) negative = next[i++] == '-';
    int base = 10;
    if (i + 2 < next.size() && next[i] == '0' && (next[i + 1] == 'x' || next[i + 1] == 'X') &&
        digitValue(next[i + 2]) < 16) {
      base = 16;
      i += 2;
    } else if (i < next.size() && next[i] == '0') {
      base = 8;
    }
    const qsizetype first = i;
    long long value = 0;
    while (i < next.size() && digitValue(next[i]) < base) {
      value = std::min<long long>(value * base + digitValue(next[i]), 1LL << 40);
      ++i;
    }
    if (i == first) return std::nullopt;
    file_.skip(i);
    return saturate(negative ? -value : value);
  }

  qint64 pos() const { return file_.pos(); }
  void seek(qint64 position) { file_.seek(position); }

 private:
  static constexpr qint64 kLookAhead = 512;
  QFile& file_;
};

void readHeader(InputCursor& in, Chart_Record& record) {
  QByteArray values[11];
  for (QByteArray& value : values) {
    const std::optional<QByteArray> line = in.readLine(kMaxHeaderLine);
    if (!line) continue;  // a missing line has no value
    if (line->size() > kMaxHeaderLine) Error_Exit(kLineTooLong);
    value = Get_String(*line);
  }
  record.quantile_set = Read_Integer(values[0]);
  record.parameter = cut(values[1], kParameterLength);
  record.fourth_curve = Read_Integer(values[2]);
  record.sex = Read_Integer(values[3]);
  record.reference_line = Read_Number(values[4]);
  record.lower_bound = Read_Number(values[5]);
  record.bandwidth = Read_Number(values[6]);
  record.title = cut(values[7], kTitleLength);
  record.x_caption = cut(values[8], kTitleLength);
  record.width = Read_Integer(values[9]);
  record.height = Read_Integer(values[10]);
  if (record.width == 0 || record.height == 0) {
    record.width = 320;
    record.height = 160;
  }
}

// The optional event: a token beginning with "E", then start:end:label.
void readEvent(InputCursor& in, Chart_Record& record) {
  const qint64 start = in.pos();
  in.skipSpace();
  const QByteArray marker = in.readToken(1);
  if (!marker.startsWith('E')) {
    in.seek(start);
    record.event_count = 0;
    return;
  }
  in.skipSpace();
  if (in.atEnd()) return;  // a marker without its event: no pairs follow either
  Chart_Event event;
  const std::optional<int> first = in.readInteger();
  if (!first || !in.expect(':')) Error_Exit(kTooMany);
  const std::optional<int> last = in.readInteger();
  if (!last || !in.expect(':')) Error_Exit(kTooMany);
  event.start_day = *first;
  event.end_day = *last;
  in.skipSpace();
  event.label = in.readToken(kLabelLength);
  record.events.push_back(event);
  record.event_count = 1;
}

void readPairs(InputCursor& in, Chart_Record& record) {
  while (true) {
    in.skipSpace();
    if (in.atEnd()) break;
    const std::optional<float> age = in.readNumber();
    if (!age || !in.expect(':')) Error_Exit(kTooMany);
    if (*age < 0) Error_Exit(kNegativeAge);
    const std::optional<float> value = in.readNumber();
    if (!value) Error_Exit(kTooMany);
    if (record.point_count >= kMaxPoints) Error_Exit(kTooMany);
    record.points.push_back({*age, *value});
    ++record.point_count;
  }
}

}  // namespace

QByteArray Get_String(const QByteArray& line) {
  const QList<QByteArray> pieces = line.split(':');
  int found = 0;
  for (const QByteArray& piece : pieces) {
    if (piece.isEmpty()) continue;
    if (++found == 2) return piece.endsWith('\n') ? piece.chopped(1) : piece;
  }
  return QByteArray();
}

int Read_Integer(const QByteArray& text) {
  qsizetype i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  while (i < text.size() && isDigit(text[i])) {
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1LL << 40);
    ++i;
  }
  return saturate(negative ? -value : value);
}

float Read_Number(const QByteArray& text) {
  qsizetype i = 0;
  while (i < text.size() && isSpace(text[i])) ++i;
  const qsizetype length = numberLength(text.constData() + i, text.size() - i);
  if (length == 0) return 0;
  return parseNumber(text.constData() + i, length).value_or(0.0f);
}

Chart_Record Read_Data(const QString& file_name) {
  QFile file;
  if (!zevaro::files::openRegularFile(file, file_name)) Error_Exit(kCannotOpen);
  InputCursor in(file);
  Chart_Record record;
  readHeader(in, record);
  readEvent(in, record);
  readPairs(in, record);
  // The smoother, the age window and the two-point line take the first and
  // last pair as the youngest and oldest.
  std::stable_sort(record.points.begin(), record.points.end(),
                   [](const Chart_Point& a, const Chart_Point& b) { return a.age < b.age; });
  if (record.point_count == 0) Error_Exit(kNoPairs);
  if (record.point_count == 1) record.quantile_set = 0;
  return record;
}

}  // namespace densimap
