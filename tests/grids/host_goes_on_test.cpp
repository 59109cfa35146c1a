// The host deletes a grid in its answer to the grid's DataModified and goes
// on in that answer: it draws a chart of another window. The drawing is the
// host's call and runs to its end.
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

#include "charts/bgchart/glucose_chart.h"
#include "fixtures/host_answer.h"
#include "grid_fixture.h"
#include "grids/bg_data_entry.h"
#include "platform/automation/control_factory.h"
#include "platform/automation/late_binding.h"
#include "platform/automation/ole_date.h"
#include "platform/automation/operation.h"

namespace zevaro::grids::testing {
namespace {

TEST_F(GridFixture, AChartDrawnAfterTheGridWentInItsDataModifiedAnswerRunsToItsEnd) {
  db.glucose("3/7/2004", "07:30", 120).glucose("3/7/2004", "12:00", 95).glucose("3/7/2004", "23:00", 180);
  const struct {
    const char* name;
    bool addRow;  // the key goes into the row for adding (the grid starts a new row)
  } cases[] = {{"a reading typed into a shown row", false}, {"a key typed into the row for adding", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    QPointer<BGDataEntry> control = new BGDataEntry;
    prepare(*control, QDate(2004, 3, 7));
    show(*control);
    control->RefreshData();
    ASSERT_EQ(control->count(), 3);
    std::unique_ptr<charts::GlucoseChart> chart(qobject_cast<charts::GlucoseChart*>(
        automation::ControlFactory::instance().create(QStringLiteral("ZEVARO4OCX.bgChart"))));
    ASSERT_TRUE(chart);
    chart->initProperties();
    chart->resize(700, 400);
    ASSERT_TRUE(automation::setByName(chart.get(), QStringLiteral("DatabaseName"), db.path()).ok());
    ASSERT_TRUE(automation::setByName(chart.get(), QStringLiteral("datefrom"),
                                      automation::toOleDate(QDate(2004, 3, 7)))
                    .ok());
    ASSERT_TRUE(automation::setByName(chart.get(), QStringLiteral("DateUntil"),
                                      automation::toOleDate(QDate(2004, 3, 7)))
                    .ok());
    zevaro::testing::HostAnswer answer;
    QObject::connect(control.data(), &BGDataEntry::DataModified, chart.get(), [&] {
      answer([&] {
        delete control.data();
        chart->draw(0);
      });
    });
    grid::UnboundGrid* cells = control->grid();
    cells->setFocus();
    cells->setRow(c.addRow ? control->count() : 0);
    cells->setCol(2);
    // The first key starts the edit, the next ones go into the cell's
    // editor, unless the host's answer took the grid away already.
    QTest::keyClick(cells, '1');
    for (const Qt::Key key : {Qt::Key_3, Qt::Key_Return}) {
      if (control.isNull()) break;
      if (QLineEdit* editor = cells->cellEditor()) QTest::keyClick(editor, key);
    }
    EXPECT_TRUE(answer.ran);
    EXPECT_TRUE(answer.lastStatementRan);
    EXPECT_FALSE(answer.thrownInto);
    EXPECT_TRUE(control.isNull());
    EXPECT_TRUE(chart->chartReady()) << "the drawing ran to its end";
    EXPECT_EQ(chart->drawnMarks().marks().size(), 3u);
    EXPECT_EQ(automation::Operation::current(), nullptr);
  }
}

}  // namespace
}  // namespace zevaro::grids::testing
