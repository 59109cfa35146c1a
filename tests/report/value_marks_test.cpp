// Marks of glucose and blood-pressure values in the printed lists.
#include "report/table_pages/value_marks.h"

#include "report_fixture.h"

namespace report_test {
namespace {

namespace vm = zevaro::report::value_marks;

// The limits themselves, 50 and 170, carry no mark, and the second plus starts at 221. In unit 1
// the value given is still in mg/dl and only the printed number is converted: 171 becomes 9,5 and
// keeps its mark. Zero and a missing value print nothing.
TEST_F(ReportTest, GlucoseMarksAgainstTheLimitsInBothUnits) {
  report->setbgHypo(50);
  report->setbgHyper(170);
  struct Case {
    int unit;
    QVariant value;
    QString text;
  };
  const Case cases[] = {
      {0, 49, "49 (-)"},     {0, 50, "50"}, {0, 170, "170"},     {0, 171, "171 (+)"}, {0, 220, "220 (+)"},
      {0, 221, "221 (++)"},  {0, 0, ""},    {0, QVariant(), ""}, {1, 49, "2,7 (-)"},  {1, 171, "9,5 (+)"},
      {1, 221, "12,3 (++)"}, {1, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value.toString().toStdString() + " unit " + std::to_string(c.unit));
    report->setbgUnit(uchar(c.unit));
    EXPECT_EQ(vm::bg_mark(*report, c.value), c.text);
  }
}

// Kind 0 uses the systolic limits, kind 1 the diastolic ones, and kind 2 gets no mark. So 141 is
// "(++)" as a diastolic value, while 191 is needed for that as a systolic one.
TEST_F(ReportTest, BloodPressureMarksByKind) {
  report->setbpSysTargetFrom(100);
  report->setbpSysTargetUntil(140);
  report->setbpDiaTargetFrom(60);
  report->setbpDiaTargetUntil(90);
  struct Case {
    int value;
    qint16 kind;
    QString text;
  };
  const Case cases[] = {{99, 0, "99 (-)"}, {140, 0, "140"},   {190, 0, "190 (+)"},  {191, 0, "191 (++)"},
                        {191, 2, "191"},   {59, 1, "59 (-)"}, {141, 1, "141 (++)"}, {0, 0, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(vm::bp_mark(*report, c.value, c.kind), c.text);
  }
}

}  // namespace
}  // namespace report_test
