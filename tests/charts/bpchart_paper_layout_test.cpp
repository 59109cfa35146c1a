// Texts and pictures of the printed blood-pressure chart stand clear of each
// other: the histogram's upright title beside its value labels, the sport and
// medication pictures of the standard day beside its hour labels.
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>

#include "bpchart_fixture.h"
#include "fixtures/render_output.h"
#include "platform/printer/page_document.h"

namespace bpchart_test {
namespace {

// The box a text of the page covers, for upright (900) and level text.
QRectF textBox(const PageOp& op) {
  const QFontMetricsF metrics(zevaro::printer::toQFont(op.font));
  const double width = metrics.horizontalAdvance(op.text);
  const double height = metrics.height();
  if (op.textAngle == 900) return QRectF(op.x1, op.y1 - width, height, width);
  return QRectF(op.x1, op.y1, width, height);
}

QRectF pictureBox(const PageOp& op) {
  return QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized();
}

bool isNumber(const QString& text) {
  bool ok = false;
  text.toInt(&ok);
  return ok;
}

TEST_F(BpChartTest, ThePrintedHistogramsTitleClearsTheValueLabels) {
  db.pressure("3/2/2004", "08:00", 185, 95, 70).pressure("3/3/2004", "08:00", 128, 85, 70);
  set(chart.get(), "ChartTypeBP", 5);
  zevaro::printer::Printer vsp;
  print(vsp);
  zevaro::test::saveRender(vsp.document().renderPage(0, 150), QStringLiteral("bp_histogram_paper"));
  QList<QRectF> labels;
  std::optional<QRectF> title;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Text)) {
    if (op.textAngle == 900) title = textBox(op);
    if (op.textAngle == 0 && isNumber(op.text)) labels << textBox(op);
  }
  ASSERT_TRUE(title);
  ASSERT_FALSE(labels.isEmpty());
  // Some room between them, not only no overlap.
  const QRectF around = title->adjusted(0, 0, title->width() / 4, 0);
  for (const QRectF& label : labels) EXPECT_FALSE(around.intersects(label)) << label.x() << "," << label.y();
}

TEST_F(BpChartTest, ThePrintedStandardDaysPicturesClearTheHourLabels) {
  db.pressure("3/2/2004", "08:00", 130, 85, 70)
      .medication("3/2/2004", "06:00", 1, "Tablette")
      .sport("3/3/2004", "12:00", 60, "Laufen");
  set(chart.get(), "ChartTypeBP", 4);
  set(chart.get(), "ShowMedicalData", true);
  set(chart.get(), "ShowActivities", true);
  zevaro::printer::Printer vsp;
  print(vsp);
  zevaro::test::saveRender(vsp.document().renderPage(0, 150), QStringLiteral("bp_standard_day_paper"));
  QList<QRectF> hours;
  for (const PageOp& op : pageOps(vsp, PageOp::Kind::Text))
    if (op.textAngle == 0 && op.text.size() == 2 && isNumber(op.text)) hours << textBox(op);
  const QList<PageOp> pictures = pageOps(vsp, PageOp::Kind::Picture);
  ASSERT_EQ(pictures.size(), 2);
  ASSERT_FALSE(hours.isEmpty());
  for (const PageOp& picture : pictures)
    for (const QRectF& hour : hours)
      EXPECT_FALSE(pictureBox(picture).intersects(hour)) << hour.x() << "," << hour.y();
}

}  // namespace
}  // namespace bpchart_test
