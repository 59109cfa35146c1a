// What the writers show while they write: the row's number on the status
// display (Caption, value, Refresh by member name) and on the status label.
#include <gtest/gtest.h>

#include <QObject>

#include "common/library_state.h"
#include "database/record_writers.h"
#include "platform/language/language_dll.h"
#include "writers_fixture.h"

namespace zevaro::database::testing {

// A status display as the grids' hidden label: Caption, value and Refresh.
class StatusDisplay : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Caption MEMBER caption)
  Q_PROPERTY(long value MEMBER value)

 public:
  Q_INVOKABLE void Refresh() { shown << QStringLiteral("%1|%2").arg(caption).arg(value); }

  QString caption;
  long value = 0;
  QStringList shown;
};

// A label with Caption and Refresh only.
class StatusLabel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Caption MEMBER caption)

 public:
  Q_INVOKABLE void Refresh() { shown << caption; }

  QString caption;
  QStringList shown;
};

namespace {

class WriterStatus : public WritersDb {
 protected:
  void SetUp() override {
    WritersDb::SetUp();
    saved_ = common::library().objLanguage;
    common::library().objLanguage = std::make_shared<language::LanguageDLL>(
        QHash<int, QString>{{2007, "Zeile %1"}, {4959, "%1 von %2"}, {627, "Nicht gespeichert"}});
  }
  void TearDown() override { common::library().objLanguage = saved_; }

  std::shared_ptr<language::LanguageDLL> saved_;
};

TEST_F(WriterStatus, ShowsEachRowThatPassesTheSkipRules) {
  GlucoseRow row;
  row.vdate = day(2004, 3, 7);
  row.vtime = at(7, 0);
  row.value = 100;
  GlucoseRow equal = row;
  std::vector<GlucoseRow> list{row, GlucoseRow{}, equal, GlucoseRow{}};
  StatusDisplay display;
  StatusLabel label;
  EXPECT_EQ(db_WriteGlucose(path_, 0, list, &display, &label, -1, -1), 1);
  // The duplicate is shown but not written; the blank rows are not shown.
  EXPECT_EQ(display.shown, (QStringList{"Zeile 1\r\n|1", "Zeile 3\r\n|2"}));
  EXPECT_EQ(label.shown, (QStringList{"1 von 3", "3 von 3"}));

  // The single glucose writer empties the caption.
  StatusLabel single;
  single.caption = "x";
  EXPECT_TRUE(db_WriteGlucoseEntry(path_, row, &single, false));
  EXPECT_EQ(single.shown, QStringList{""});
}

TEST_F(WriterStatus, ATableThatCannotBeWrittenIsReportedOnce) {
  exec("DROP TABLE EventProt");
  InsulinRow comment;
  comment.vdate = day(2004, 3, 7);
  comment.vtime = at(7, 0);
  comment.comment = "Katheter";
  InsulinRow dose = comment;
  dose.vtime = at(8, 0);
  dose.bolusie = 4;
  std::vector<InsulinRow> list{dose, comment};
  EXPECT_EQ(db_WriteInsulin(path_, 0, list, nullptr, nullptr, -1, -1), 0);
  EXPECT_EQ(count("insulin"), 0);  // the dose went with the event it came with
  ASSERT_EQ(ui_.messages().size(), 1);
  EXPECT_EQ(ui_.messages()[0].text, "Nicht gespeichert");
}

}  // namespace
}  // namespace zevaro::database::testing

#include "writers_status_test.moc"
