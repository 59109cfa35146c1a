// Seeded mutations of measurement files: every run ends with its bitmap or
// with its error file, never a crash.
#include <gtest/gtest.h>

#include "densimap/batch_run.h"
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
  const std::vector<QByteArray> samples = {InputText().text(), smoothed.text(), withEvent.text()};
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
    EXPECT_TRUE(result == 0 || result == 1) << result;
    EXPECT_TRUE(result == 0 ? folder.exists("chart.bmp") : folder.exists("chart.err"));
  }
}

}  // namespace
}  // namespace densimap::test
