// The batch run's arguments, the input file reader and the error file.

#include "densimap/input_reader.h"

#include <gtest/gtest.h>

#include "densimap/batch_run.h"
#include "densimap_support.h"
#include "fixtures/special_files.h"

namespace densimap::test {
namespace {

// Feeds measurement files to the densimap code at three depths. readText() calls the reader alone
// and returns its record, Run_Batch() returns the record after sorting and smoothing, and
// Run_Densimap() runs the whole program and turns a fatal error into return value 1 and an error
// file. WorkFolder makes its temporary folder the current one, so the relative base name "chart"
// places chart.err and chart.bmp there. Tests that call the reader directly catch its BatchExit
// with fatalOf().
const QByteArray kNoPairs = "Read_Data: Keine Datens\xE4tze vorhanden\r\n";
const QByteArray kTooMany = "Read_Data: Zu viele Datensaetze\r\n";

// Rewrites in.txt on every call, so one folder can serve several inputs in turn, but the previous
// text is gone.
Chart_Record readText(const WorkFolder& folder, const QByteArray& text) {
  return Read_Data(folder.write("in.txt", text));
}

TEST(DensimapArguments, WrongCountWritesFatalErr) {
  // Without exactly two arguments there is no base name to rely on, so the message goes to the
  // fixed name fatal.err. Three arguments produce the same text as too few. A fresh folder per
  // round keeps an earlier fatal.err from satisfying the check.
  for (const QStringList& arguments : {QStringList{}, QStringList{"in.txt"}, QStringList{"a", "b", "c"}}) {
    WorkFolder folder;
    EXPECT_EQ(Run_Densimap(arguments), 1);
    EXPECT_EQ(folder.read("fatal.err"), QByteArray("Zu wenig Argumente\r\n"));
  }
}

TEST(DensimapErrorFile, RunsEndWithTheirMessageBytes) {
  struct Case {
    const char* name;
    QByteArray input;  // empty: the input file is missing
    QByteArray message;
  };
  InputText header_only;
  header_only.pairs = "";
  InputText event_only = header_only;
  event_only.event = "E:1\n100:200:Kur\n";
  InputText not_a_number;
  // A pair that cannot be parsed ends the run with the message for too many pairs, even though the
  // file holds just two lines.
  not_a_number.pairs = "1000:100\nabc\n";
  InputText without_colon;
  without_colon.pairs = "1000 100\n";
  InputText negative_age;
  negative_age.pairs = "1000:100\n-365:50\n1200:104\n";
  InputText long_line;
  long_line.title = QByteArray(33, 'x');  // "Titel:" and 33 characters: 39
  // The first message is split after \x94 because a hex escape takes in all hex digits that
  // follow, and the "ff" would become part of it. It is also the one message here without a line
  // end.
  const Case cases[] = {
      {"missing file", QByteArray(),
       "Read_Data: Konnte Importfile nicht \x94"
       "ffnen"},
      {"header only", header_only.text(), kNoPairs},
      {"event only", event_only.text(), kNoPairs},
      {"not a number", not_a_number.text(), kTooMany},
      {"pair without colon", without_colon.text(), kTooMany},
      {"age before birth", negative_age.text(), "Read_Data: Negatives Alter\r\n"},
      {"header line too long", long_line.text(), "Get_String: Eingabe zu lang\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorkFolder folder;
    if (!c.input.isEmpty()) folder.write("in.txt", c.input);
    EXPECT_EQ(Run_Densimap({folder.path("in.txt"), "chart"}), 1);
    EXPECT_EQ(folder.read("chart.err"), c.message);
    EXPECT_FALSE(folder.exists("chart.bmp"));
  }
}

// An input path that names a named pipe, a device or a folder is refused as a
// file that cannot be opened, at once; a bitmap path that names one is left
// as it is.
TEST(DensimapErrorFile, PathsThatAreNoRegularFiles) {
  const zevaro::testing::SpecialFiles special;
  for (const QString& path : special.paths()) {
    SCOPED_TRACE(path.toStdString());
    WorkFolder folder;
    EXPECT_EQ(Run_Densimap({path, "chart"}), 1);
    EXPECT_EQ(folder.read("chart.err"),
              "Read_Data: Konnte Importfile nicht \x94"
              "ffnen");
    folder.write("in.txt", InputText().text());
    // Removes ".dat" so that the special file can be renamed to the exact path the run will use
    // for its bitmap.
    const QString base = path.chopped(4);  // the bitmap is "<base>.bmp"
    ASSERT_TRUE(path.endsWith(".dat"));
    ASSERT_TRUE(QFile::rename(path, base + ".bmp"));
    EXPECT_NE(Run_Densimap({folder.path("in.txt"), base}), 0);
    // A failing return value is not enough: the run must not have replaced the pipe, device or
    // folder with a regular file.
    EXPECT_NE(zevaro::testing::SpecialFiles::typeOf(base + ".bmp"), mode_t(S_IFREG));
    // The original name is put back before unchanged() checks the whole set after the loop.
    ASSERT_TRUE(QFile::rename(base + ".bmp", path));
  }
  EXPECT_TRUE(special.unchanged());
}

TEST(DensimapErrorFile, BaseNameWithFolder) {
  WorkFolder folder;
  // The subfolder is created up front, so the test does not depend on the run creating it.
  QDir(folder.path("")).mkdir("out");
  EXPECT_EQ(Run_Densimap({folder.path("missing.txt"), "out/chart"}), 1);
  // The error file follows the base name into out/, although the input path points to the folder
  // above.
  EXPECT_TRUE(folder.exists("out/chart.err"));
  folder.write("in.txt", InputText().text());
  EXPECT_EQ(Run_Densimap({folder.path("in.txt"), "out/chart"}), 0);
  EXPECT_TRUE(folder.exists("out/chart.bmp"));
}

TEST(DensimapErrorFile, FirstValueZeroWritesNothing) {
  WorkFolder folder;
  InputText input;
  input.pairs = "1000:0\n1100:102\n1200:104\n";
  folder.write("in.txt", input.text());
  // A first value of 0 ends the run with success but without a bitmap or an error file, so a
  // caller cannot take return value 0 as proof that chart.bmp exists.
  EXPECT_EQ(Run_Densimap({folder.path("in.txt"), "chart"}), 0);
  EXPECT_FALSE(folder.exists("chart.bmp"));
  EXPECT_FALSE(folder.exists("chart.err"));
}

TEST(DensimapHeader, FieldsByPosition) {
  WorkFolder folder;
  InputText input;
  input.quantile = " 3";
  input.parameter = "bmi";
  input.fourth = "1";
  input.sex = "-0";
  input.reference = " 25.5";
  // Numbers are read as far as they make sense and the rest is dropped: "1.5e1x" gives 15, and
  // "640 px" below gives 640.
  input.lower = "1.5e1x";
  input.bandwidth = "0.25";
  input.title = "Gewicht: Verlauf";
  input.caption = " Alter (Jahre)";
  input.width = "640 px";
  input.height = "480";
  const Chart_Record r = readText(folder, input.text());
  EXPECT_EQ(r.quantile_set, 3);
  EXPECT_EQ(r.parameter, QByteArray("bmi"));
  EXPECT_EQ(r.fourth_curve, 1);
  EXPECT_EQ(r.sex, 0);
  EXPECT_FLOAT_EQ(r.reference_line, 25.5f);
  EXPECT_FLOAT_EQ(r.lower_bound, 15.0f);
  EXPECT_FLOAT_EQ(r.bandwidth, 0.25f);
  EXPECT_EQ(r.title, QByteArray("Gewicht"));             // up to the next colon
  EXPECT_EQ(r.x_caption, QByteArray(" Alter (Jahre)"));  // a blank after the colon is kept
  EXPECT_EQ(r.width, 640);
  EXPECT_EQ(r.height, 480);
  EXPECT_EQ(r.point_count, 3);
  EXPECT_EQ(r.event_count, 0);
}

TEST(DensimapHeader, GetStringAndLenientValues) {
  EXPECT_EQ(Get_String("Titel:Gewicht: Verlauf"), QByteArray("Gewicht"));
  // Runs of colons count as one separator and leading ones are skipped, so the pieces are "Titel"
  // and "Wert" and the second is returned. With "Titel:" there is no second piece and the result
  // is empty.
  EXPECT_EQ(Get_String(":Titel::Wert"), QByteArray("Wert"));
  EXPECT_EQ(Get_String("Titel:"), QByteArray());
  EXPECT_EQ(Get_String("ohne Doppelpunkt"), QByteArray());
  // Leading blanks and a sign are accepted and reading stops at the first other character; a text
  // that does not start with a number gives 0 and no error.
  EXPECT_EQ(Read_Integer("  -12abc"), -12);
  EXPECT_EQ(Read_Integer("x12"), 0);
  EXPECT_FLOAT_EQ(Read_Number(" +2.5e-1cm"), 0.25f);
  EXPECT_FLOAT_EQ(Read_Number("kein"), 0.0f);
  EXPECT_FLOAT_EQ(Read_Number("1e99"), 0.0f);  // beyond single precision: no number
}

TEST(DensimapHeader, DefaultSizeWhenEitherIsZero) {
  WorkFolder folder;
  for (const auto& [width, height] : {std::pair<QByteArray, QByteArray>{"0", "200"}, {"500", "0"}}) {
    InputText input;
    input.width = width;
    input.height = height;
    const Chart_Record r = readText(folder, input.text());
    // One zero discards both sizes: 500 by 0 becomes 320 by 160, not 500 by 160.
    EXPECT_EQ(r.width, 320);
    EXPECT_EQ(r.height, 160);
  }
}

TEST(DensimapHeader, LineLengthLimitCountsWithoutLineEnd) {
  WorkFolder folder;
  InputText input;
  input.title = QByteArray(32, 'x');  // 38 characters
  // With CR and LF the title line takes 40 bytes, yet its 38 characters are still accepted; 39
  // characters are refused.
  QByteArray crlf = input.text();
  crlf.replace("\n", "\r\n");
  EXPECT_FALSE(fatalOf([&] { readText(folder, crlf); }));
  // The line limit and the field size are separate: a title of 32 characters passes the first and
  // still loses its last three.
  EXPECT_EQ(readText(folder, crlf).title, QByteArray(29, 'x'));  // cut to the field
}

TEST(DensimapEvent, MarkerThenOneEvent) {
  WorkFolder folder;
  InputText input;
  // A blank line and indentation may precede the marker, which is recognised both as "E:3" and,
  // further down, as "Event".
  input.event = "\n  E:3\n3650:4015:Therapie\n";
  input.pairs = "1000:100\n2000:120\n";
  Chart_Record r = readText(folder, input.text());
  ASSERT_EQ(r.event_count, 1);
  EXPECT_EQ(r.events[0].start_day, 3650);
  EXPECT_EQ(r.events[0].end_day, 4015);
  EXPECT_EQ(r.events[0].label, QByteArray("Therapie"));
  EXPECT_EQ(r.point_count, 2);
  EXPECT_FLOAT_EQ(r.points[0].age, 1000);

  // Event days follow the C notation for integers: 0x10 is 16 and 010 is octal 8, so padding a day
  // with a zero changes its value. The end may lie before the start and is kept as read. The label
  // is cut from 40 to 31 characters.
  input.event = "Event\n0x10:010:" + QByteArray(40, 'L') + "\n";
  r = readText(folder, input.text());
  EXPECT_EQ(r.events[0].start_day, 16);
  EXPECT_EQ(r.events[0].end_day, 8);
  EXPECT_EQ(r.events[0].label, QByteArray(31, 'L'));

  input.event = "";
  // A blank separates pairs as well as a line end does, and fractions are kept in both age and
  // value.
  input.pairs = "2190.5:112.4 2300:113\n";
  r = readText(folder, input.text());
  EXPECT_EQ(r.event_count, 0);
  EXPECT_FLOAT_EQ(r.points[0].age, 2190.5f);
  EXPECT_FLOAT_EQ(r.points[0].value, 112.4f);
  EXPECT_FLOAT_EQ(r.points[1].age, 2300);
}

TEST(DensimapPairs, CountsAndFinalLineEnd) {
  WorkFolder folder;
  InputText input;
  input.pairs = "100:50\n200:55.5\n300:60";
  const Chart_Record without = readText(folder, input.text());
  // Neither the line end after the last pair nor the empty line behind it may count as another
  // pair.
  input.pairs += "\r\n\n";
  const Chart_Record with = readText(folder, input.text());
  ASSERT_EQ(without.point_count, 3);
  ASSERT_EQ(with.point_count, 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(without.points[i].age, with.points[i].age);
    EXPECT_EQ(without.points[i].value, with.points[i].value);
  }

  QByteArray pairs;
  // Exactly 400 pairs fit; the 401st, added below, is fatal rather than silently dropped.
  for (int i = 0; i < 400; ++i)
    pairs += QByteArray::number(i * 10) + ":" + QByteArray::number(100 + i) + "\n";
  input.pairs = pairs;
  EXPECT_EQ(readText(folder, input.text()).point_count, 400);
  input.pairs = pairs + "4000:500\n";
  const auto fatal = fatalOf([&] { readText(folder, input.text()); });
  ASSERT_TRUE(fatal);
  // The exception carries a bare \n, while the error file holds \r\n for the same message, so the
  // two cannot be compared with one constant.
  EXPECT_EQ(fatal->message(), QByteArray("Read_Data: Zu viele Datensaetze\n"));
}

TEST(DensimapPairs, SmoothedFromThreePairsOn) {
  WorkFolder folder;
  InputText input;
  input.pairs = "1000:100\n1100:102\n";
  folder.write("in.txt", input.text());
  // Two pairs are valid input but produce no curve, so code using the record must cope with
  // curve_count 0.
  EXPECT_EQ(Run_Batch({folder.path("in.txt"), "chart"}).curve_count, 0);
  input.pairs += "1200:104\n";
  folder.write("in.txt", input.text());
  const Chart_Record three = Run_Batch({folder.path("in.txt"), "chart"});
  EXPECT_GT(three.curve_count, 0);
  EXPECT_EQ(three.x_first, 1000);
  EXPECT_EQ(three.x_last, 1200);
}

TEST(DensimapPairs, AgesOutOfOrderAreSortedBeforeSmoothing) {
  WorkFolder folder;
  InputText ordered;
  ordered.pairs = "1000:100\n1500:104\n1500:105\n2000:110\n3000:120\n";
  InputText shuffled;
  // The two pairs of age 1500 keep the order 104, 105 in both files. The sort has to be stable, or
  // the records would differ although they hold the same pairs.
  shuffled.pairs = "3000:120\n1500:104\n1000:100\n2000:110\n1500:105\n";
  folder.write("ordered.txt", ordered.text());
  folder.write("shuffled.txt", shuffled.text());
  const Chart_Record expected = Run_Batch({folder.path("ordered.txt"), "chart"});
  const Chart_Record r = Run_Batch({folder.path("shuffled.txt"), "chart"});
  ASSERT_EQ(r.point_count, 5);
  for (int i = 0; i < r.point_count; ++i) {
    EXPECT_EQ(r.points[i].age, expected.points[i].age) << i;
    EXPECT_EQ(r.points[i].value, expected.points[i].value) << i;  // equal ages keep their file order
  }
  // The range comes from the sorted ages; the first pair in the file has age 3000.
  EXPECT_EQ(r.x_first, 1000);
  EXPECT_EQ(r.x_last, 3000);
  ASSERT_EQ(r.curve_count, expected.curve_count);
  ASSERT_GT(r.curve_count, 0);
  for (int i = 0; i < r.curve_count; ++i) {
    // Exact equality is justified because the smoother gets identical points in identical order in
    // both runs.
    EXPECT_EQ(r.curve[i].age, expected.curve[i].age) << i;
    EXPECT_EQ(r.curve[i].value, expected.curve[i].value) << i;
  }
  EXPECT_EQ(r.y_min, expected.y_min);
  EXPECT_EQ(r.y_max, expected.y_max);
}

TEST(DensimapPairs, OnePairHasNoReferenceCurves) {
  WorkFolder folder;
  InputText input;
  input.quantile = "3";
  input.pairs = "3650:140\n";
  const Chart_Record r = readText(folder, input.text());
  EXPECT_EQ(r.point_count, 1);
  // The file asks for set 3, but the reader itself resets it to 0 for a single pair, so later
  // steps already see a record without reference curves.
  EXPECT_EQ(r.quantile_set, 0);
}

}  // namespace
}  // namespace densimap::test
