// Where the report's tables break onto a new page, read back from the printed
// pages as a reader sees them: nothing runs below the footer's top, no heading
// is left as the last thing above the footer, a continued day or note names
// its day again.
#include <QFontMetricsF>
#include <QRegularExpression>

#include "platform/automation/ole_format.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::testing::PatientDb;

class PageBreaksTest : public ShippedPackReportTest {
 protected:
  // One entry of `type` over the days from..until (dd mm yyyy), all day.
  void run(int type, const QString& from, const QString& until) {
    report->setReportDef(QString::number(type).rightJustified(3, '0') + from + until + "00002359|");
    ASSERT_TRUE(report->CreateReport());
  }

  int pages() const { return report->vsp().pageCount(); }
  // The footer's top: the bottom rule of the page.
  double footerTop(int page) const {
    return report->vsp().document().pages[page].height - report->vsp().marginBottom();
  }
  // The texts of a page without its footer line, in print order.
  QList<PageOp> body(int page) const {
    QList<PageOp> out;
    for (const PageOp& op : ops(page, PageOp::Kind::Text))
      if (op.y1 < footerTop(page)) out.append(op);
    return out;
  }
  QStringList bodyTexts(int page) const {
    QStringList out;
    for (const PageOp& op : body(page)) out.append(op.text);
    return out;
  }
  // The body text lowest on the page.
  QString lowest(int page) const {
    const QList<PageOp> texts = body(page);
    const auto last = std::max_element(texts.begin(), texts.end(),
                                       [](const PageOp& a, const PageOp& b) { return a.y1 < b.y1; });
    return last == texts.end() ? QString() : last->text;
  }

  // Every text of every page ends above the footer's top; only the footer's
  // own lines (8 points, from just below the rule) stand below it.
  void expectAllAboveFooter() const {
    for (int page = 0; page < pages(); ++page)
      for (const PageOp& op : ops(page, PageOp::Kind::Text)) {
        const double height = QFontMetricsF(zevaro::printer::toQFont(op.font)).height();
        const bool footer =
            op.font.size <= 8 && op.y1 >= footerTop(page) + 59 && op.y1 < footerTop(page) + 600;
        if (footer) continue;
        EXPECT_LE(op.y1 + height, footerTop(page) + 1)
            << "page " << page + 1 << ": " << op.text.toStdString();
      }
  }
  // No page ends with one of `headings` above its footer.
  void expectNoHeadingAtFoot(const QStringList& headings) const {
    for (int page = 0; page < pages(); ++page)
      EXPECT_FALSE(headings.contains(lowest(page)))
          << "page " << page + 1 << " ends with " << lowest(page).toStdString();
  }
  static QString shortDate(const QString& day) {
    return zevaro::automation::oleFormat(PatientDb::date(day), QStringLiteral("Short Date"));
  }
};

// Many entries a day: every page shows, above each entry, the heading of that
// entry's day; a day's heading and the column heading never end a page.
TEST_F(PageBreaksTest, ProtocolDaysStandUnderTheirDateOnEveryPage) {
  for (int day = 1; day <= 3; ++day)
    for (int entry = 0; entry < 45; ++entry)
      db.glucose(QString("3/%1/2024").arg(day), QTime(6, 0).addSecs(entry * 900).toString("hh:mm"),
                 100 + entry, 0, 0, QString("Tag %1 Nr %2").arg(day).arg(entry));
  run(15, "01032024", "03032024");
  ASSERT_GE(pages(), 4);
  expectAllAboveFooter();
  expectNoHeadingAtFoot({"Uhrzeit", "Eintrag", "Kommentar"});
  const QRegularExpression heading(",.*2024$"), entry("^Tag (\\d) Nr");
  QStringList headings;  // the day headings in print order, day 1 first
  int entries = 0;
  for (int page = 0; page < pages(); ++page) {
    QString current;  // the heading last seen above on this page
    for (const QString& text : bodyTexts(page)) {
      if (heading.match(text).hasMatch() && !text.startsWith("Tag")) {
        if (!headings.contains(text)) headings.append(text);
        current = text;
      }
      const auto found = entry.match(text);
      if (!found.hasMatch()) continue;
      ++entries;
      const int day = found.captured(1).toInt();
      ASSERT_GE(headings.size(), day) << text.toStdString();
      EXPECT_EQ(current, headings[day - 1]) << "page " << page + 1 << ": " << text.toStdString();
    }
    EXPECT_FALSE(heading.match(lowest(page)).hasMatch()) << "page " << page + 1;
  }
  EXPECT_EQ(headings.size(), 3);
  EXPECT_EQ(entries, 135);
}

// The pump table of a long period runs over pages under its column heading.
TEST_F(PageBreaksTest, PumpTableRunsOverPagesUnderItsHeading) {
  for (int day = 1; day <= 28; ++day)
    for (const char* time : {"06:00", "12:00", "18:00"})
      db.glucose(QString("2/%1/2024").arg(day), time, 120, 0, 70, QString("Pumpe %1").arg(day));
  run(27, "01022024", "28022024");
  ASSERT_GE(pages(), 2);
  expectAllAboveFooter();
  expectNoHeadingAtFoot({"Datum", "Uhrzeit", "Ereignis", "Kommentar"});
  for (int page = 1; page < pages(); ++page) EXPECT_TRUE(bodyTexts(page).contains("Kommentar")) << page + 1;
}

// Three or more visits on a day page: the heading stands with the visits.
TEST_F(PageBreaksTest, DayPageKeepsItsVisitsHeadingWithTheVisits) {
  db.glucose("3/1/2024", "08:00", 120);
  for (int visit = 0; visit < 4; ++visit)
    db.doctor("3/1/2024", QString("1%1:00").arg(visit), 2, true, QString("Besuch %1").arg(visit));
  run(10, "01032024", "01032024");
  expectAllAboveFooter();
  expectNoHeadingAtFoot({"Arztbesuche", "Uhrzeit", "Arzt", "Bemerkung"});
  int headingPage = -1, firstVisitPage = -1;
  for (int page = 0; page < pages(); ++page) {
    if (headingPage < 0 && bodyTexts(page).contains("Arztbesuche")) headingPage = page;
    if (firstVisitPage < 0 && bodyTexts(page).contains("Besuch 0")) firstVisitPage = page;
  }
  ASSERT_GE(headingPage, 0);
  EXPECT_EQ(headingPage, firstVisitPage);
}

// Days of one to six readings: a day row never ends a page, and a page that
// goes on with a day names it again.
TEST_F(PageBreaksTest, DataListDayRowsStandWithTheirReadings) {
  for (int day = 1; day <= 31; ++day)
    for (int reading = 0; reading <= day % 6; ++reading)
      db.glucose(QString("1/%1/2024").arg(day), QTime(7, 0).addSecs(reading * 3600).toString("hh:mm"),
                 100 + reading);
  run(40, "01012024", "31012024");
  ASSERT_GE(pages(), 3);
  expectAllAboveFooter();
  const QRegularExpression weekday("^\\w+,$");
  for (int page = 0; page < pages(); ++page) {
    EXPECT_FALSE(weekday.match(lowest(page).trimmed()).hasMatch())
        << "page " << page + 1 << " ends with a day row";
    // Below the repeated headings a page begins with a day row or a row
    // that names its day.
    if (page == 0) continue;
    const QStringList texts = bodyTexts(page);
    EXPECT_FALSE(texts.filter("Erika Muster").isEmpty()) << "page " << page + 1 << " has the page header";
    const qsizetype headings = texts.lastIndexOf("Kommentar");
    ASSERT_GE(headings, 0) << page + 1;
    ASSERT_LT(headings + 1, texts.size());
    const QString next = texts[headings + 1].trimmed();
    EXPECT_TRUE(weekday.match(next).hasMatch() || next.endsWith("2024")) << next.toStdString();
  }
}

// A note of one long paragraph goes on over pages, every word above the
// footer, and a continued note names its day again.
TEST_F(PageBreaksTest, LongNotesGoOnOverPagesEveryWordAboveTheFooter) {
  struct Case {
    int type;
    int words;      // more than a page of its column holds
    QString named;  // what names the note on the pages it runs onto
  };
  for (const Case& c : {Case{30, 1500, shortDate("3/1/2024")},
                        Case{32, 4000, shortDate("3/1/2024") + " 10:00"}, Case{10, 1500, "10:00"}}) {
    SCOPED_TRACE(c.type);
    QStringList words;
    for (int i = 1; i <= c.words; ++i) words.append(QString("w%1").arg(i));
    const QString note = words.join(' ');
    PatientDb file;
    file.row("patdat", {{"pat_id", 1}, {"name", "Muster"}, {"firstname", "Erika"}, {"gender", 1}});
    if (c.type == 30) file.doctor("3/1/2024", "10:00", 2, true, note);
    if (c.type == 32)
      file.row(
          "memos",
          {{"vdate", PatientDb::date("3/1/2024")}, {"vtime", PatientDb::time("10:00")}, {"mmemo", note}});
    if (c.type == 10) file.doctor("3/1/2024", "10:00", 2, true, note).glucose("3/1/2024", "08:00", 120);
    report->setDatabaseName(file.path());
    run(c.type, "01032024", "01032024");
    ASSERT_GE(pages(), 2) << allTexts().mid(0, 30).join(" / ").toStdString();
    expectAllAboveFooter();
    QStringList printed;
    for (int page = 0; page < pages(); ++page)
      for (const QString& text : bodyTexts(page)) printed += text.split(' ', Qt::SkipEmptyParts);
    for (const QString& word : words) EXPECT_TRUE(printed.contains(word)) << word.toStdString();
    if (HasFailure()) return;
    // The pages the note runs onto name it above its words.
    for (int page = 1; page < pages(); ++page)
      EXPECT_TRUE(bodyTexts(page).contains(c.named)) << "page " << page + 1;
  }
}

// The list analysis's later pages carry the page header with the patient's
// name, as its first page does.
TEST_F(PageBreaksTest, ListAnalysisPagesRepeatThePageHeader) {
  for (int m = 1; m <= 3; ++m)
    for (int d = 1; d <= 28; ++d) db.glucose(QString("%1/%2/2024").arg(m).arg(d), "08:00", 100 + d);
  report->setParameterBG("StatInterval=0");
  run(42, "01012024", "31032024");
  ASSERT_GE(pages(), 2);
  expectAllAboveFooter();
  for (int page = 0; page < pages(); ++page)
    EXPECT_FALSE(bodyTexts(page).filter("Erika Muster").isEmpty()) << "page " << page + 1;
}

// The last 7-day page of a period names the days it prints.
TEST_F(PageBreaksTest, WeekPagesNameTheDaysTheyPrint) {
  for (int d = 18; d <= 28; ++d) db.glucose(QString("12/%1/2026").arg(d), "08:00", 110);
  run(20, "18122026", "28122026");
  ASSERT_EQ(pages(), 2);
  const QString first = bodyTexts(0).join(' '), last = bodyTexts(1).join(' ');
  EXPECT_TRUE(first.contains(shortDate("12/18/2026") + " - " + shortDate("12/24/2026")))
      << first.toStdString();
  EXPECT_TRUE(last.contains(shortDate("12/25/2026") + " - " + shortDate("12/28/2026"))) << last.toStdString();
  EXPECT_FALSE(last.contains(shortDate("12/31/2026"))) << last.toStdString();
}

// The full diary grid's slot headings break between words, never inside one.
TEST_F(PageBreaksTest, DiaryGridHeadingsBreakBetweenWords) {
  db.glucose("3/1/2024", "22:30", 110);
  run(9, "01032024", "01032024");
  const QStringList all = allTexts();
  for (const QString& word : {QString("Schlafengehen"), QString("Zwischenmahlzeit")}) {
    EXPECT_FALSE(all.filter(word).isEmpty()) << word.toStdString() << ": " << all.join(" / ").toStdString();
    // No line ends in a piece of the word.
    for (const QString& text : all)
      for (const QString& piece : text.split(' ', Qt::SkipEmptyParts))
        EXPECT_FALSE(piece.size() >= 4 && piece != word && word.startsWith(piece)) << text.toStdString();
  }
}

}  // namespace
}  // namespace report_test
