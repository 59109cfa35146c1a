// Saved page documents with hostile values (text angles at the integer limits,
// NaN, infinities and 1e300 in positions, angles, pen widths and font sizes,
// odd styles and colours) and with damaged bytes (cut short, bytes changed,
// counts and lengths at their limits): the reader refuses what is out of
// range and leaves the document and the file as they were, or reads a
// document that draws harmlessly; the writer refuses what the reader would.
// Seeded, so that a failure can be run again.
#include <gtest/gtest.h>

#include <QDataStream>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "platform/automation/error_state.h"
#include "platform/printer/printer.h"

using namespace zevaro::printer;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Writes a document in the saved format whatever its values, as a damaged
// file or a foreign writer would hold them.
QByteArray encode(const PageDocument& doc) {
  QByteArray bytes;
  QDataStream out(&bytes, QIODevice::WriteOnly);
  out.setVersion(QDataStream::Qt_6_4);
  out << PageDocument::kFileMagic << PageDocument::kFileVersion << qint32(doc.pages.size());
  for (const Page& page : doc.pages) {
    out << page.width << page.height << qint32(page.orientation) << qint32(page.paperSize)
        << qint32(page.ops.size());
    for (const PageOp& op : page.ops) {
      out << quint8(op.kind) << op.x1 << op.y1 << op.x2 << op.y2 << op.sector << op.startAngle << op.endAngle
          << op.penColor << op.penWidth << qint32(op.penStyle) << op.brushColor << qint32(op.brushStyle)
          << op.text << op.font.name << op.font.size << op.font.bold << op.font.italic << op.font.underline
          << op.textColor << qint32(op.textAngle) << !op.picture.isNull();
      if (!op.picture.isNull()) out << op.picture;
    }
  }
  out << qint32(doc.tags.size());
  for (const DocumentTag& tag : doc.tags) out << qint32(tag.page) << tag.text;
  return bytes;
}

// Two pages with every kind of operation, made by the printing surface.
PageDocument sampleDocument() {
  Printer vsp;
  vsp.StartDoc();
  vsp.DrawLine(0, 0, 1000, 1000);
  vsp.setBrushStyle(kBrushCross);
  vsp.DrawRectangle(200, 200, 3000, 1500);
  vsp.setTextAngle(900);
  vsp.setText(QStringLiteral("Blutzucker mg/dl"));
  vsp.StartTag(QStringLiteral("Seite 1"));
  vsp.NewPage();
  QImage logo(4, 4, QImage::Format_RGB32);
  logo.fill(Qt::red);
  vsp.DrawPicture(logo, 100, 100, "10mm", "10mm");
  vsp.DrawCircle(3000, 3000, 500, 0.1, 2.0);
  vsp.setPenStyle(kPenDot);
  vsp.DrawCircle(5000, 3000, 400);
  vsp.EndDoc();
  return vsp.document();
}

QByteArray fileBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A marker document the failed loads must leave as it is.
PageDocument marker() {
  PageDocument doc;
  doc.pages.append(Page{777, 888, kPortrait, kPaperA4, {}});
  doc.tags.append(DocumentTag{0, QStringLiteral("marker")});
  return doc;
}

bool isMarker(const PageDocument& doc) {
  return doc.pages.size() == 1 && doc.pages[0].width == 777 && doc.pages[0].height == 888 &&
         doc.pages[0].ops.isEmpty() && doc.tags == marker().tags;
}

// Draws every page small, as a preview would: nothing may break.
void drawEveryPage(const PageDocument& doc, const std::string& where) {
  for (int i = 0; i < doc.pages.size(); ++i) EXPECT_FALSE(doc.renderPage(i, 12).isNull()) << where;
}

// One value of the saved form set to a number.
struct Field {
  const char* name;
  std::function<void(Page&, PageOp&, double)> set;
};

const Field kDoubleFields[] = {
    {"x1", [](Page&, PageOp& op, double v) { op.x1 = v; }},
    {"y1", [](Page&, PageOp& op, double v) { op.y1 = v; }},
    {"x2", [](Page&, PageOp& op, double v) { op.x2 = v; }},
    {"y2", [](Page&, PageOp& op, double v) { op.y2 = v; }},
    {"startAngle", [](Page&, PageOp& op, double v) { op.startAngle = v, op.sector = true; }},
    {"endAngle", [](Page&, PageOp& op, double v) { op.endAngle = v, op.sector = true; }},
    {"penWidth", [](Page&, PageOp& op, double v) { op.penWidth = v; }},
    {"fontSize", [](Page&, PageOp& op, double v) { op.font.size = v; }},
    {"pageWidth", [](Page& page, PageOp&, double v) { page.width = v; }},
    {"pageHeight", [](Page& page, PageOp&, double v) { page.height = v; }},
};

// Numbers no field takes: not finite, or far beyond any page.
const double kRefusedNumbers[] = {kNaN,
                                  -kNaN,
                                  kInf,
                                  -kInf,
                                  1e300,
                                  -1e300,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::lowest(),
                                  9.3e18,
                                  -2147483648.5e3};

// Integer fields with values that are drawn harmlessly or refused.
struct IntCase {
  const char* name;
  std::function<void(Page&, PageOp&)> set;
  bool refused;
};

const IntCase kIntCases[] = {
    {"textAngle INT_MIN", [](Page&, PageOp& op) { op.textAngle = INT_MIN; }, true},
    {"textAngle INT_MAX", [](Page&, PageOp& op) { op.textAngle = INT_MAX; }, true},
    {"textAngle 3601", [](Page&, PageOp& op) { op.textAngle = 3601; }, true},
    {"textAngle -3601", [](Page&, PageOp& op) { op.textAngle = -3601; }, true},
    {"textAngle -3600", [](Page&, PageOp& op) { op.textAngle = -3600; }, false},
    {"textAngle 2700", [](Page&, PageOp& op) { op.textAngle = 2700; }, false},
    {"penStyle INT_MIN", [](Page&, PageOp& op) { op.penStyle = INT_MIN; }, false},
    {"brushStyle INT_MAX", [](Page&, PageOp& op) { op.brushStyle = INT_MAX; }, false},
    {"brushStyle -1", [](Page&, PageOp& op) { op.brushStyle = -1; }, false},
    {"penColor all bits", [](Page&, PageOp& op) { op.penColor = 0xFFFFFFFFu; }, false},
    {"brushColor system 255", [](Page&, PageOp& op) { op.brushColor = 0x800000FFu; }, false},
    {"textColor system", [](Page&, PageOp& op) { op.textColor = 0x80000012u; }, false},
    {"orientation INT_MIN", [](Page& page, PageOp&) { page.orientation = INT_MIN; }, false},
    {"paperSize INT_MAX", [](Page& page, PageOp&) { page.paperSize = INT_MAX; }, false},
    {"fontSize 1638", [](Page&, PageOp& op) { op.font.size = 1638; }, false},
    {"fontSize 0", [](Page&, PageOp& op) { op.font.size = 0; }, true},
    {"fontSize -1", [](Page&, PageOp& op) { op.font.size = -1; }, true},
    {"fontSize denormal", [](Page&, PageOp& op) { op.font.size = std::numeric_limits<double>::denorm_min(); },
     false},
    {"x1 far off", [](Page&, PageOp& op) { op.x1 = -PageDocument::kMaxCoordinate; }, false},
    {"radius far off", [](Page&, PageOp& op) { op.x2 = PageDocument::kMaxCoordinate; }, false},
    {"angle many turns",
     [](Page&, PageOp& op) { op.startAngle = -6000, op.endAngle = 6000, op.sector = true; }, false},
    {"penWidth negative", [](Page&, PageOp& op) { op.penWidth = -50; }, false},
    {"font name broken", [](Page&, PageOp& op) { op.font.name = QString(3, QChar(0xD800)); }, false},
    {"text byte-order mark",
     [](Page&, PageOp& op) { op.text = QStringLiteral("\ufeff\u00e4") + QString(2000, QChar(0xFFFF)); },
     false},
};

class PageDocumentFuzz : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  const PageDocument sample = sampleDocument();
};

TEST_F(PageDocumentFuzz, HostileValuesAreRefusedOrDrawnHarmlessly) {
  ASSERT_EQ(sample.pages.size(), 2);
  const QString path = dir.filePath("hostile.z4p");
  const QString kept = dir.filePath("kept.z4p");
  ASSERT_TRUE(sample.save(kept));
  const QByteArray keptBytes = fileBytes(kept);
  QRandomGenerator random(20261217);
  int refused = 0;
  int drawn = 0;
  for (int round = 0; round < 1500; ++round) {
    PageDocument doc = sample;
    Page& page = doc.pages[random.bounded(int(doc.pages.size()))];
    PageOp& op = page.ops[random.bounded(int(page.ops.size()))];
    std::string where = "round " + std::to_string(round) + " ";
    bool expectRefused = false;
    if (random.bounded(2) == 0) {
      const Field& field = kDoubleFields[random.bounded(int(std::size(kDoubleFields)))];
      const double value = kRefusedNumbers[random.bounded(int(std::size(kRefusedNumbers)))];
      field.set(page, op, value);
      where += field.name + std::string(" = ") + std::to_string(value);
      expectRefused = true;
    } else {
      const IntCase& c = kIntCases[random.bounded(int(std::size(kIntCases)))];
      c.set(page, op);
      where += c.name;
      expectRefused = c.refused;
    }
    ASSERT_TRUE(writeBytes(path, encode(doc)));
    const QByteArray written = fileBytes(path);
    PageDocument loaded = marker();
    QString error;
    const bool ok = loaded.load(path, &error);
    EXPECT_EQ(ok, !expectRefused) << where;
    EXPECT_EQ(fileBytes(path), written) << where;
    if (!ok) {
      ++refused;
      EXPECT_TRUE(isMarker(loaded)) << where;
      EXPECT_FALSE(error.isEmpty()) << where;
      // The writer refuses the same document and leaves a saved file as it was.
      EXPECT_FALSE(doc.save(kept, &error)) << where;
      EXPECT_EQ(fileBytes(kept), keptBytes) << where;
      // Drawn as it is in memory, the operation out of range is passed over.
      drawEveryPage(doc, where);
      continue;
    }
    ++drawn;
    drawEveryPage(loaded, where);
    if (drawn % 10 == 1) {  // what was read saves again (now and then: a save syncs the disk)
      EXPECT_TRUE(loaded.save(dir.filePath("again.z4p"), &error)) << where << " " << error.toStdString();
    }
  }
  EXPECT_GT(refused, 500);
  EXPECT_GT(drawn, 300);
}

TEST_F(PageDocumentFuzz, DamagedBytesAreRefusedOrReadHarmlessly) {
  const QByteArray good = encode(sample);
  const QString path = dir.filePath("damaged.z4p");
  // Four-byte values that counts, lengths and angles meet in a damaged file.
  static const quint32 kWords[] = {0x00000000u, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u,
                                   0x7FF80000u, 0x7FF00000u, 0xFFF00000u, 0x0000FFFFu};
  QRandomGenerator random(1217);
  int refused = 0;
  int read = 0;
  for (int round = 0; round < 1500; ++round) {
    QByteArray bytes = good;
    const int edits = 1 + random.bounded(3);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
      const int at = random.bounded(int(bytes.size()));
      switch (random.bounded(4)) {
        case 0:  // cut short
          bytes.truncate(at);
          break;
        case 1:  // one byte changed
          bytes[at] = char(random.bounded(256));
          break;
        case 2: {  // a word at a limit, big-endian as the stream writes it
          const quint32 word = kWords[random.bounded(int(std::size(kWords)))];
          for (int k = 0; k < 4 && at + k < bytes.size(); ++k) bytes[at + k] = char(word >> (24 - 8 * k));
          break;
        }
        default:  // bytes inserted
          bytes.insert(at, QByteArray(1 + random.bounded(8), char(random.bounded(256))));
          break;
      }
    }
    ASSERT_TRUE(writeBytes(path, bytes));
    PageDocument loaded = marker();
    QString error;
    const std::string where = "round " + std::to_string(round);
    if (!loaded.load(path, &error)) {
      ++refused;
      EXPECT_TRUE(isMarker(loaded)) << where;
      EXPECT_FALSE(error.isEmpty()) << where;
      continue;
    }
    ++read;
    for (const Page& page : loaded.pages) EXPECT_TRUE(PageDocument::pageInRange(page)) << where;
    drawEveryPage(loaded, where);
  }
  EXPECT_GT(refused, 500);
  EXPECT_GT(read, 50);
}

// The printing surface refuses an operation the saved form would refuse, so
// every document it makes can be saved and read back.
TEST(PageDocumentHostile, PrinterRefusesValuesThePageCannotHold) {
  Printer vsp;
  vsp.StartDoc();
  auto& errors = zevaro::automation::errorState();
  struct Case {
    const char* name;
    std::function<void()> draw;
  };
  const Case cases[] = {
      {"line at 1e300", [&] { vsp.DrawLine(0, 0, 1e300, 0); }},
      {"line at infinity", [&] { vsp.DrawLine(0, kInf, 0, 0); }},
      {"rectangle at a text of 1e300", [&] { vsp.DrawRectangle("1e300", 0, 1, 1); }},
      {"circle of NaN angles", [&] { vsp.DrawCircle(100, 100, 50, kNaN, 1.0); }},
      {"circle of 1e300 radius", [&] { vsp.DrawCircle(100, 100, 1e300); }},
      {"picture beyond any page",
       [&] { vsp.DrawPicture(QImage(2, 2, QImage::Format_RGB32), 9e8, 0, 9e8, 10); }},
  };
  for (const Case& c : cases) {
    errors.clear();
    const qsizetype before = vsp.document().pages.last().ops.size();
    c.draw();
    EXPECT_EQ(errors.number(), 380) << c.name;
    EXPECT_EQ(vsp.document().pages.last().ops.size(), before) << c.name;
  }
  errors.clear();
  // Values the page cannot hold leave the settings as they were.
  vsp.setFontsize(1e300);
  EXPECT_EQ(vsp.fontsize(), 10);
  vsp.setCurrentX(-1e300);
  EXPECT_EQ(errors.number(), 380);
  errors.clear();
  // A text angle of many turns prints in the same direction within one turn.
  vsp.setTextAngle(INT_MIN);
  vsp.setText(QStringLiteral("Winkel"));
  vsp.setTextAngle(900 + 3600 * 5);
  vsp.setText(QStringLiteral("aufwärts"));
  vsp.EndDoc();
  const QList<PageOp>& ops = vsp.document().pages.last().ops;
  ASSERT_EQ(ops.size(), 2);
  EXPECT_EQ(ops[0].textAngle, INT_MIN % 3600);
  EXPECT_EQ(ops[1].textAngle, 900);
  QTemporaryDir dir;
  ASSERT_TRUE(vsp.document().save(dir.filePath("angles.z4p")));
  PageDocument loaded;
  ASSERT_TRUE(loaded.load(dir.filePath("angles.z4p")));
  EXPECT_EQ(loaded.pages.last().ops[1].textAngle, 900);
  EXPECT_FALSE(loaded.renderPage(0, 24).isNull());
}

}  // namespace
