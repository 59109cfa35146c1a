// The dialect's functions and operators with seeded hostile arguments (NaN
// and infinity texts, 1e300, integer limits, invalid dates, broken UTF-8,
// byte-order marks, Nulls, nested calls): each query gives rows or an error
// number, never a crash or undefined behaviour.
#include <gtest/gtest.h>

#include <QRandomGenerator>

#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/recordset.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

// Each entry is pasted into the query as written, so texts carry their own quotes and the last
// five names before true and false are columns of glucose. The byte-order-mark entry is split in
// two literals because a 7 straight after \xbf would be read as one more hex digit of the escape.
const char* const kArguments[] = {
    "'nan'",
    "'-nan'",
    "'inf'",
    "'-Infinity'",
    "1e300",
    "-1e300",
    "1e999",
    "-1e999",
    "0",
    "-1",
    "32767",
    "32768",
    "-32769",
    "2147483648",
    "9223372036854775807",
    "-9223372036854775808",
    "2958465",
    "2958466",
    "-657434",
    "-657435",
    "0.5",
    "Null",
    "''",
    "' '",
    "'abc'",
    "'1,5'",
    "'1.5e3'",
    "'31.02.2004'",
    "'2/30/2004'",
    "#3/7/2004#",
    "#23:59:59#",
    "x'FFFE00'",
    "x'C3'",
    "'\xef\xbb\xbf"
    "7'",
    "value",
    "vdate",
    "vtime",
    "comment",
    "bloodtype",
    "true",
    "false",
};

struct Function {
  const char* name;
  // How many expressions are put between the parentheses; a function that takes one or two
  // arguments has an entry for each count.
  int arguments;
};
const Function kFunctions[] = {
    {"weekday", 1}, {"weekday", 2}, {"hour", 1},  {"cdate", 1},  {"dateserial", 3}, {"int", 1}, {"cint", 1},
    {"csng", 1},    {"cdbl", 1},    {"cstr", 1},  {"Choose", 3}, {"Choose", 1},     {"IIf", 3}, {"left$", 2},
    {"right", 2},   {"StDev", 1},   {"count", 1}, {"sum", 1},    {"avg", 1},        {"min", 1}, {"max", 1},
};
const char* const kOperators[] = {" & ", " + ", " - ", " * ", " / ", " = ", " < "};

// At depth 0, a third of the draws give a plain argument, a sixth an operator and half a function
// call. Past depth 2 only plain arguments are given, so the recursion ends after three nested
// levels.
QString expression(QRandomGenerator& random, int depth) {
  if (depth > 2 || random.bounded(3) == 0)
    return QString::fromUtf8(kArguments[random.bounded(int(std::size(kArguments)))]);
  if (random.bounded(4) == 0) {
    return expression(random, depth + 1) +
           QLatin1String(kOperators[random.bounded(int(std::size(kOperators)))]) +
           expression(random, depth + 1);
  }
  const Function& f = kFunctions[random.bounded(int(std::size(kFunctions)))];
  QStringList arguments;
  for (int i = 0; i < f.arguments; ++i) arguments << expression(random, depth + 1);
  // With {"right", 2} and the arguments 'abc' and -1 this gives right('abc', -1).
  return QLatin1String(f.name) + QLatin1Char('(') + arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

TEST(JetFunctionsFuzz, SeededHostileArgumentsGiveRowsOrAnError) {
  PatientDb file;
  // Column arguments meet extremes too: the last second of a day, 32767, the year 9999 and a
  // comment with a leading byte-order mark.
  file.glucose("3/7/2004", "07:30", 120, 0, 0, "vor")
      .glucose("3/7/2004", "23:59:59", 32767, 3)
      .glucose("12/31/9999", "00:00", 1, 255, 0, QString::fromUtf8("\xef\xbb\xbf\u00e4"));
  auto db = jet::DBEngine::create("DAO.DBEngine.36")
                ->OpenDatabase(file.path(), false, true, QStringLiteral("MS Access;pwd=") + file.password());
  ASSERT_TRUE(db);
  // The fixed seed lets a failing query come up again when the same build is run again.
  QRandomGenerator random(16032);
  int answered = 0;
  int refused = 0;
  for (int round = 0; round < 3000; ++round) {
    const QString sql =
        QStringLiteral("SELECT ") + expression(random, 0) + QStringLiteral(" AS x FROM glucose");
    // Without this, an error number left by an earlier round would satisfy the check below.
    automation::errorState().clear();
    auto rs = db->OpenRecordset(sql, jet::dbOpenSnapshot);
    if (!rs) {
      EXPECT_NE(automation::errorState().number(), 0) << sql.toStdString();
      ++refused;
      continue;
    }
    // Rows are computed as the walk reaches them, so an expression that worked for the first row
    // can still fail on a later one.
    for (; !rs->isEOF(); rs->MoveNext()) rs->Value(0);
    if (rs->failedStep() != 0) {
      ++refused;
    } else {
      ++answered;
    }
  }
  // Every round counts as one or the other; both floors keep the mix from sliding into queries
  // that nearly all fail or nearly all succeed.
  EXPECT_GT(answered, 500);
  EXPECT_GT(refused, 500);
}

}  // namespace
