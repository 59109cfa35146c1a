// Seeded mutations of measurement files: every run ends with its bitmap,
// with its error file, or, when the youngest measurement is 0 or below, with
// neither; never a crash.
#include <gtest/gtest.h>

#include "densimap/batch_run.h"
#include "densimap/input_reader.h"
#include "densimap_support.h"
#include "fixtures/mutation.h"

namespace densimap::test {
namespace {

TEST(DensimapMutationRounds, InputFiles) {
  InputText smoothed;
  smoothed.quantile = "3";
  smoothed.reference = "1";
  smoothed.pairs = "0:50\n365:75\n730:86\n1095:95\n1460:102\n1825:109\n";
  InputText withEvent;
  withEvent.event = "E:1\n400:80:Kur\n";
  InputText nothingDrawn;
  nothingDrawn.pairs = "1000:0\n1100:102\n1200:104\n";
  const std::vector<QByteArray> samples = {InputText().text(), smoothed.text(), withEvent.text(),
                                           nothingDrawn.text()};
  const std::vector<QByteArray> words = {
      ":", "\n", "\r\n",    "-",      "E:",        "1e30",    "99999999999",
      "0", ".5", "Breite:", "Hoehe:", "Quantile:", "Sex:2\n", "Parameter:gewicht\n"};
  WorkFolder folder;
  zevaro::testing::MutationRound round("densimap inputs", 81006, 150);
  while (round.next()) {
    folder.write("in.txt", round.mutate(samples[size_t(round.below(int(samples.size())))], words, samples));
    QFile::remove(folder.path("chart.bmp"));
    QFile::remove(folder.path("chart.err"));
    const int result = Run_Densimap({folder.path("in.txt"), "chart"});
    ASSERT_TRUE(result == 0 || result == 1) << result;
    if (result == 1) {
      EXPECT_TRUE(folder.exists("chart.err"));
      EXPECT_FALSE(folder.exists("chart.bmp"));
      continue;
    }
    // A normal end: the chart is drawn exactly when the first measurement
    // the run draws from (the youngest) is above 0.
    bool drawn = false;
    try {
      drawn = Read_Data(folder.path("in.txt")).points.front().value > 0;
    } catch (const BatchExit& exit) {
      ADD_FAILURE() << "a run that ended normally on an input the reader refuses: " << exit.what();
    }
    EXPECT_EQ(folder.exists("chart.bmp"), drawn);
    EXPECT_FALSE(folder.exists("chart.err"));
  }
}

}  // namespace
}  // namespace densimap::test
