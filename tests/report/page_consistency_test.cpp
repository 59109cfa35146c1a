// Every report entry prints the same page alone as after any other entry,
// and the pages draw what their figures count and name in their legends only
// what they drew.
#include <QCryptographicHash>
#include <QRegularExpression>
#include <functional>

#include "platform/printer/page_units.h"
#include "report_fixture.h"

namespace report_test {
namespace {

using zevaro::testing::PatientDb;

// The report types that print a page of their own, and those that print
// only a page header (no page builder).
constexpr int kTypes[] = {0,  1,  2,  3,  5,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
                          24, 25, 26, 27, 28, 29, 30, 31, 32, 35, 37, 40, 41, 42, 43, 44, 45, 46, 50, 51};

// 1 and 2 March 2024, the whole day.
QString entry(int type) {
  return QString::number(type).rightJustified(3, QLatin1Char('0')) +
         QStringLiteral("010320240203202400002359|");
}

// One operation of a page as a line of text: where it stands and what it
// draws with (a line its pen, a text its font, a shape its pen and brush).
QString opLine(const PageOp& op) {
  static const QRegularExpression pageNumber(QStringLiteral("Seite \\d+"));
  QString line = QStringLiteral("%1 %2,%3 %4,%5")
                     .arg(int(op.kind))
                     .arg(qRound(op.x1))
                     .arg(qRound(op.y1))
                     .arg(qRound(op.x2))
                     .arg(qRound(op.y2));
  // A transparent pen or brush draws nothing, whatever its colour.
  const QString pen =
      op.penStyle == zevaro::printer::kPenTransparent
          ? QStringLiteral(" no pen")
          : QStringLiteral(" pen %1/%2/%3").arg(op.penColor).arg(op.penWidth).arg(op.penStyle);
  const QString brush = op.brushStyle == zevaro::printer::kBrushTransparent
                            ? QStringLiteral(" no brush")
                            : QStringLiteral(" brush %1/%2").arg(op.brushColor).arg(op.brushStyle);
  switch (op.kind) {
    case PageOp::Kind::Line:
      return line + pen;
    case PageOp::Kind::Rectangle:
      return line + pen + brush;
    case PageOp::Kind::Circle:
      return line + pen + brush +
             (op.sector ? QStringLiteral(" %1-%2").arg(op.startAngle, 0, 'f', 3).arg(op.endAngle, 0, 'f', 3)
                        : QString());
    case PageOp::Kind::Text: {
      QString text = op.text;
      text.replace(pageNumber, QStringLiteral("Seite #"));
      return line + QStringLiteral(" '%1' %2 %3 %4%5%6 %7 %8")
                        .arg(text, op.font.name)
                        .arg(op.font.size)
                        .arg(op.font.bold)
                        .arg(op.font.italic)
                        .arg(op.font.underline)
                        .arg(op.textColor)
                        .arg(op.textAngle);
    }
    case PageOp::Kind::Picture:
      return line + QLatin1Char(' ') +
             QString::fromLatin1(
                 QCryptographicHash::hash(QByteArrayView(op.picture.constBits(), op.picture.sizeInBytes()),
                                          QCryptographicHash::Md5)
                     .toHex());
  }
  return line;
}

class EntryOrderTest : public VariedDaysReportTest {
 protected:
  // The pages of a run of the definition, each as its operation lines.
  QList<QStringList> printed(const QString& definition) {
    report->setReportDef(definition);
    report->CreateReport();
    QList<QStringList> out;
    for (int page = 0; page < report->vsp().pageCount(); ++page) {
      QStringList lines;
      for (const PageOp& op : report->vsp().pageOps(page)) lines << opLine(op);
      out << lines;
    }
    return out;
  }
};

// Alone, and after each other type: the last pages are the same. A pair that
// differs names the first operation that does. One test a type, so that the
// pairs run side by side.
class EntryAfterAnyOtherTest : public EntryOrderTest, public ::testing::WithParamInterface<int> {};

TEST_P(EntryAfterAnyOtherTest, PrintsTheSameAloneAndAfterAnyOther) {
  const int type = GetParam();
  const QList<QStringList> own = printed(entry(type));
  QStringList differing;
  for (const int before : kTypes) {
    if (before == type) continue;
    const QList<QStringList> pair = printed(entry(before) + entry(type));
    const qsizetype first = pair.size() - own.size();
    if (first < 0) {
      differing << QStringLiteral("%1 after %2: fewer pages").arg(type).arg(before);
      continue;
    }
    for (qsizetype page = 0; page < own.size(); ++page) {
      const QStringList& shown = pair[first + page];
      if (shown == own[page]) continue;
      qsizetype op = 0;
      while (op < own[page].size() && op < shown.size() && own[page][op] == shown[op]) ++op;
      differing << QStringLiteral("%1 after %2, page %3: %4 instead of %5")
                       .arg(type)
                       .arg(before)
                       .arg(page + 1)
                       .arg(shown.value(op, QStringLiteral("nothing")),
                            own[page].value(op, QStringLiteral("nothing")));
      break;
    }
  }
  EXPECT_TRUE(differing.isEmpty()) << differing.join(QStringLiteral("\n")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryType, EntryAfterAnyOtherTest, ::testing::ValuesIn(kTypes),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Type" + std::to_string(info.param);
                         });

// The page rule under every page's header and the bottom rule above its
// footer run from the left to the right page margin (20 mm each), on every
// page of a run of every type: also on the day page after a day whose last
// statistics block had no figures, and after any entry.
TEST_F(EntryOrderTest, EveryPageRuleSpansThePageWhateverPrintedBefore) {
  QString definition;
  for (const int type : kTypes) definition += entry(type) + entry(0);
  report->setReportDef(definition);
  ASSERT_TRUE(report->CreateReport());
  const double margin = 20 * zevaro::printer::kTwipsPerMillimetre;
  int ruled = 0;
  for (int page = 0; page < report->vsp().pageCount(); ++page) {
    const zevaro::printer::Page& sheet = report->vsp().document().pages[page];
    // The bottom rule comes first, then the page rule; the pass has neither.
    const QList<PageOp>& drawn = sheet.ops;
    if (drawn.size() < 2 || drawn[0].kind != PageOp::Kind::Line ||
        qRound(drawn[0].y1) != qRound(sheet.height - margin))
      continue;
    ++ruled;
    for (const PageOp& rule : {drawn[0], drawn[1]}) {
      SCOPED_TRACE(QStringLiteral("page %1: %2 %3")
                       .arg(page + 1)
                       .arg(opLine(rule))
                       .arg(texts(page).mid(0, 8).join(" / "))
                       .toStdString());
      ASSERT_EQ(rule.kind, PageOp::Kind::Line);
      EXPECT_EQ(qRound(rule.y1), qRound(rule.y2));
      EXPECT_EQ(qRound(rule.x1), qRound(margin));
      EXPECT_EQ(qRound(rule.x2), qRound(sheet.width - margin));
    }
  }
  EXPECT_GE(ruled, 2 * int(std::size(kTypes)) - 1) << "every entry's pages but the pass's";
}

// Sensor readings count in every figure; a report whose glucose parameters
// switch them on draws them on every glucose course it prints (a sensor
// reading is a small dot of 10 twips).
TEST_F(EntryOrderTest, SensorReadingsAreDrawnOnEveryCourseWhenTheParametersSaySo) {
  const auto sensorDots = [&](int type, const QString& parameters) {
    report->setParameterBG(parameters);
    report->setReportDef(entry(type));
    report->CreateReport();
    int dots = 0;
    for (int page = 0; page < report->vsp().pageCount(); ++page)
      for (const PageOp& op : ops(page, PageOp::Kind::Circle)) dots += !op.sector && qRound(op.x2) == 10;
    return dots;
  };
  // The month page, the day page, the compact pages and the week rows.
  for (const int type : {10, 11, 17, 18, 20, 23, 28}) {
    SCOPED_TRACE(type);
    EXPECT_EQ(sensorDots(type, QString()), 0) << "the course chart's own setting: no sensor readings";
    const QString on = QStringLiteral("|ConnectBG=0|ShowGlucoseCont=-1");
    EXPECT_GE(sensorDots(type, on), type == 10 ? 2 : 4) << "both days' sensor readings";
  }
}

// The legends name only the series their charts drew: the insulin standard
// day draws no medication and no sport, the pressure standard day no pulse
// (nor does its axis name it); the pressure course draws the pulse.
TEST_F(EntryOrderTest, LegendsNameOnlyWhatTheChartDrew) {
  const auto pageTexts = [&](int type) {
    report->setReportDef(entry(type));
    report->CreateReport();
    return texts(0).join(QStringLiteral(" / "));
  };
  const QString insulin = pageTexts(13);
  EXPECT_TRUE(insulin.contains("Mahlzeiten (BE)")) << insulin.toStdString();
  EXPECT_FALSE(insulin.contains("Medikamente"));
  EXPECT_FALSE(insulin.contains("Sport"));
  const QString pressure = pageTexts(14);
  EXPECT_TRUE(pressure.contains("Systole") && pressure.contains("Diastole")) << pressure.toStdString();
  EXPECT_FALSE(pressure.contains("Puls")) << pressure.toStdString();
  const QString course = pageTexts(19);
  EXPECT_TRUE(course.contains("Puls (1/min)")) << course.toStdString();
  EXPECT_TRUE(texts(0).contains("Puls")) << "the legend's pulse";
}

// A run prints, page for page, what each of its entries prints alone on a
// new control, also as the next run of a control whose run before left
// settings of its own: day pages on a host's Letter paper, the interval
// a glucose list analysis read from its parameters, a footer of an entry
// that follows a page without a page builder.
TEST_F(EntryOrderTest, ARunPrintsEachEntryAsAloneWhateverRanOrPrintedBefore) {
  const auto letter = [](Report& control) { control.vsp().setPaperSize(zevaro::printer::kPaperLetter); };
  const auto glucoseInterval = [](Report& control) {
    control.setParameterBG(QStringLiteral("ShowBars=1|StatInterval=2"));
  };
  struct Case {
    const char* what;
    std::function<void(Report&)> host;
    QList<int> before;  // the run before, on the same control
    QList<int> run;
  };
  const Case cases[] = {
      {"Letter paper after the day pages", letter, {10}, {5, 10, 16}},
      {"the pressure list after the glucose list", glucoseInterval, {42}, {43, 42, 43}},
      {"an entry with a footer after one without a page builder", {}, {}, {0, 5, 3, 46, 50, 42, 51, 16}},
  };
  // The page number's place follows its digits.
  static const QRegularExpression pageNumber(QStringLiteral("^4 \\d+,(\\d+ .*'Seite #')"));
  const auto pagesOf = [&](Report& control, const QList<int>& types) {
    QString definition;
    for (const int type : types) definition += entry(type);
    control.setReportDef(definition);
    control.CreateReport();
    QList<QStringList> pages;
    for (int page = 0; page < control.vsp().pageCount(); ++page) {
      QStringList lines;
      for (const PageOp& op : control.vsp().pageOps(page))
        lines << opLine(op).replace(pageNumber, QStringLiteral("4 \\1"));
      pages << lines;
    }
    return pages;
  };
  const auto newControl = [&](const Case& c) {
    auto control = std::make_unique<Report>();
    hostSettings(*control);
    if (c.host) c.host(*control);
    return control;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QList<QStringList> alone;
    QList<int> owners;
    for (const int type : c.run) {
      const auto control = newControl(c);
      const QList<QStringList> own = pagesOf(*control, {type});
      alone += own;
      for (qsizetype page = 0; page < own.size(); ++page) owners << type;
    }
    const auto control = newControl(c);
    if (!c.before.isEmpty()) pagesOf(*control, c.before);
    const QList<QStringList> together = pagesOf(*control, c.run);
    ASSERT_EQ(together.size(), alone.size());
    for (qsizetype page = 0; page < alone.size(); ++page) {
      if (together[page] == alone[page]) continue;
      qsizetype op = 0;
      while (op < alone[page].size() && op < together[page].size() && alone[page][op] == together[page][op])
        ++op;
      ADD_FAILURE() << "page " << page + 1 << " (type " << owners[page]
                    << "): " << together[page].value(op, QStringLiteral("nothing")).toStdString()
                    << " instead of " << alone[page].value(op, QStringLiteral("nothing")).toStdString();
    }
  }
}

// A page is laid out on the paper it prints on: on the host's Letter paper
// the day pages, whose blocks reach down to the foot of the page, and the
// pages their blocks break onto are Letter, each printed within its paper.
TEST_F(EntryOrderTest, DayPagesAreLaidOutOnThePaperTheyPrintOn) {
  report->vsp().setPaperSize(zevaro::printer::kPaperLetter);
  for (const int type : {10, 29}) {
    SCOPED_TRACE(type);
    printed(entry(type));
    const auto& pages = report->vsp().document().pages;
    ASSERT_FALSE(pages.isEmpty());
    for (qsizetype page = 0; page < pages.size(); ++page) {
      EXPECT_EQ(pages[page].paperSize, zevaro::printer::kPaperLetter) << "page " << page + 1;
      for (const PageOp& op : pages[page].ops)
        EXPECT_LT(std::max(op.y1, op.y2), pages[page].height)
            << "page " << page + 1 << ": " << opLine(op).toStdString();
    }
  }
}

}  // namespace
}  // namespace report_test
