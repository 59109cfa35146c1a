#pragma once

// A patient database in a temporary folder for the writer, template and
// deletion tests, with helpers that put rows in by SQL and read the file back.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "common/row_records.h"
#include "database/write_session.h"
#include "platform/automation/ole_date.h"
#include "platform/ui/scripted_ui_service.h"

namespace zevaro::database::testing {

using automation::OleDate;
using common::ActivityRow;
using common::GlucoseRow;
using common::InsulinRow;
using common::IntakeRow;
using common::MedicationRow;
using common::PressureRow;

inline OleDate day(int y, int m, int d) {
  return automation::toOleDate(QDate(y, m, d));
}
inline OleDate at(int h, int m, int s = 0) {
  return automation::toOleTime(QTime(h, m, s));
}

class WritersDb : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs statements (Jet dialect) on the file; fails the test when one is refused.
  void exec(const QString& sql);
  // The rows of a query, read back from the file.
  std::vector<QueryRow> rows(const QString& sql);
  long count(const QString& table);
  // Makes the file refuse new rows of the table that meet the condition (on
  // the new row NEW), as a column that cannot hold a value would.
  void refuseInserts(const char* table, const char* condition);
  // Every row of every diary and template table, as text: compares files.
  QString snapshot();

  ui::ScriptedUiService ui_;  // answers the warnings without a window
  QTemporaryDir dir_;
  QString path_;
};

}  // namespace zevaro::database::testing
