// Seeded mutations of report definition files: each is listed with its
// description and gives a report definition text, never a crash.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "fixtures/mutation.h"
#include "quickprint/quick_print.h"

namespace {

// A file that cannot be opened gives empty bytes, so the caller has to check the samples itself.
QByteArray bytesOf(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(ReportFileMutationRounds, ReportFiles) {
  const std::vector<QByteArray> samples = {
      bytesOf(QStringLiteral(ZEVARO4_SOURCE_DIR "/quickprint/samples/arztbericht.rpt")),
      bytesOf(QStringLiteral(ZEVARO4_SOURCE_DIR "/quickprint/samples/alle-berichte.rpt")),
  };
  ASSERT_FALSE(samples[0].isEmpty());
  // Fragments for the mutations: section heads and keys of the format, numbers beyond any sensible
  // count, and the byte 0xe4, which alone is not valid UTF-8.
  const std::vector<QByteArray> words = {
      "[REPORT INFO]\n", "Entries=", "99999", "-1", "[Report1]\n", "Type=",           "DateRange=",
      "TimeFrom=",       "2400",     "\xe4",  "=",  "\n",          "Weekdays=1234567"};
  QTemporaryDir dir;
  const QString path = dir.filePath("mutated.rpt");
  zevaro::testing::MutationRound round("report files", 81007, 250);
  while (round.next()) {
    {
      // The inner scope closes the file, so its bytes are on disk before it is listed.
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(round.mutate(samples[size_t(round.below(int(samples.size())))], words, samples));
    }
    const auto entries = zevaro::quickprint::ListReportFiles(dir.path());
    // The folder holds only this file, and it must be listed however broken its content is.
    ASSERT_EQ(entries.size(), 1);
    // The results are ignored: these two calls only have to return.
    zevaro::quickprint::FindReportFile(dir.path(), entries.front().description);
    zevaro::quickprint::GetReportDef(path, QStringLiteral("01032004"), 38047, 38077, QDate(2004, 3, 31));
  }
}

}  // namespace
