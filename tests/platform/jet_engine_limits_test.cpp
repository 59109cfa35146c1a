// A statement without end (a view of a hostile file that joins its tables
// with each other, or recurses) is stopped within the engine's bounds of time
// and memory with error 3360 and a text that says which bound it met, in a
// read, a walk of its rows, a read of all its rows and a write; a write
// stopped keeps nothing, and the program goes on with the same file.
#include <gtest/gtest.h>
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include <QElapsedTimer>

#include "fixtures/patient_db.h"
#include "platform/automation/error_state.h"
#include "platform/jet/database.h"
#include "platform/jet/db_engine.h"
#include "platform/jet/engine_limits.h"
#include "platform/jet/recordset.h"

using namespace zevaro;
using zevaro::testing::PatientDb;

namespace {

// The engine's limits for one case, the usual ones again afterwards.
class Limits {
 public:
  explicit Limits(const jet::EngineLimits& limits) { jet::setEngineLimits(limits); }
  ~Limits() { jet::setEngineLimits(saved_); }

 private:
  jet::EngineLimits saved_ = jet::engineLimits();
};

class JetEngineLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    // Forty readings, put in past the library, and views no reader should
    // meet: 40^6 rows of a join of the readings with themselves, and rows
    // without end.
    fixture.execute(
        "INSERT INTO glucose (vdate, vtime, value, mark) WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x "
        "+ 1 FROM n WHERE x < 40) SELECT 38053, x / 100.0, 60 + x, 0 FROM n");
    fixture.execute(
        "CREATE VIEW joined AS SELECT a.value AS value, b.ID AS b, c.ID AS c, d.ID AS d, e.ID AS e FROM "
        "glucose a, glucose b, glucose c, glucose d, glucose e, glucose f");
    fixture.execute(
        "CREATE VIEW endless AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x AS "
        "value FROM n");
    db = jet::DBEngine::create("DAO.DBEngine.36")
             ->OpenDatabase(fixture.path(), false, false,
                            QStringLiteral("MS Access;pwd=") + fixture.password());
    ASSERT_TRUE(db);
  }

  qint64 readings() {
    auto rs = db->OpenRecordset("SELECT count(*) AS n FROM glucose", jet::dbOpenSnapshot);
    return rs && !rs->isEOF() ? rs->Fields("n").toLongLong() : -1;
  }

  PatientDb fixture;
  std::shared_ptr<jet::Database> db;
};

jet::EngineLimits usual() {
  return jet::EngineLimits{};
}

jet::EngineLimits briefly() {
  jet::EngineLimits limits;
  limits.statementMilliseconds = 200;
  return limits;
}

jet::EngineLimits littleRows() {
  jet::EngineLimits limits;
  limits.heldBytes = 256 << 10;
  return limits;
}

// The engine's memory a little above what it holds now.
jet::EngineLimits littleMemory() {
  jet::EngineLimits limits;
  limits.engineBytes = sqlite3_memory_used() + (qint64(4) << 20);
  return limits;
}

TEST_F(JetEngineLimits, AStatementWithoutEndIsStoppedAndTheProgramGoesOn) {
  enum How { Open, Walk, ReadWhole, Write };
  struct Case {
    const char* what;
    How how;
    const char* sql;
    jet::EngineLimits (*limits)();
    long number;
    const char* says;
  };
  const Case cases[] = {
      {"a count of the join", Open, "SELECT count(*) FROM joined", briefly, 3360, "longer than 0.2 seconds"},
      {"the join in order", Open, "SELECT value FROM joined ORDER BY b, value", briefly, 3360,
       "longer than 0.2 seconds"},
      {"a walk of the join", Walk, "SELECT value FROM joined", briefly, 3360, "longer than 0.2 seconds"},
      {"the join read at once", ReadWhole, "SELECT value, b, c FROM joined", littleRows, 3360,
       "rows needed more than 0.25 MB"},
      {"the join's distinct rows", Open,
       "SELECT count(*) FROM (SELECT DISTINCT value, b, c, d, e FROM joined)", littleMemory, 3360,
       "of memory"},
      {"the join written", Write, "INSERT INTO glucose (vdate, vtime, value) SELECT 1, 0, value FROM joined",
       briefly, 3360, "longer than 0.2 seconds"},
      {"a recursive view", Open, "SELECT count(*) FROM endless", usual, 3129, "recursive"},
      {"a recursive view walked", Walk, "SELECT value FROM endless", usual, 3129, "recursive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QElapsedTimer clock;
    {
      const Limits limits(c.limits());
      clock.start();
      automation::errorState().clear();
      switch (c.how) {
        case Open:
          EXPECT_FALSE(db->OpenRecordset(c.sql, jet::dbOpenSnapshot));
          break;
        case Walk: {
          auto rs = db->OpenRecordset(c.sql, jet::dbOpenSnapshot);
          if (!rs) break;
          while (!rs->isEOF()) rs->MoveNext();
          EXPECT_EQ(rs->failedStep(), c.number);
          break;
        }
        case ReadWhole: {
          auto rs = db->OpenRecordset(c.sql, jet::dbOpenSnapshot);
          ASSERT_TRUE(rs);
          EXPECT_FALSE(rs->readWhole());
          EXPECT_TRUE(rs->isEOF()) << "rows read before the stop stand for the result";
          break;
        }
        case Write:
          ASSERT_TRUE(db->BeginTrans());
          EXPECT_TRUE(db->Execute("UPDATE glucose SET comment = 'written' WHERE value = 61"));
          EXPECT_FALSE(db->Execute(c.sql));
          break;
      }
    }
    EXPECT_EQ(automation::errorState().number(), c.number);
    EXPECT_TRUE(automation::errorState().description().contains(QLatin1String(c.says)))
        << automation::errorState().description().toStdString();
    // Within the bound (and not hours later).
    EXPECT_LT(clock.elapsed(), 20000);
    if (c.how == Write) {
      // Nothing of the transaction is kept, and it ends as a transaction does.
      EXPECT_FALSE(db->CommitTrans());
      EXPECT_TRUE(db->Rollback());
      EXPECT_TRUE(fixture.plainRows("SELECT ID FROM glucose WHERE comment = 'written'").isEmpty());
    }
    // The program goes on with the file, and writes it.
    EXPECT_EQ(readings(), 40);
    ASSERT_TRUE(db->BeginTrans());
    ASSERT_TRUE(db->Execute("UPDATE glucose SET mark = mark + 1 WHERE value = 62"));
    ASSERT_TRUE(db->CommitTrans());
  }
  EXPECT_EQ(fixture.plainRows("SELECT mark FROM glucose WHERE value = 62").value(0).value(0),
            QString::number(std::size(cases)));
}

}  // namespace
