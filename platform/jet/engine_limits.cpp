#include "platform/jet/engine_limits.h"

#include <ctime>

#include "platform/jet/jet_errors.h"
#include "platform/jet/sqlite_statement.h"

namespace zevaro::jet {
namespace {

EngineLimits& limits() {
  static EngineLimits current;
  return current;
}

qint64 nowNs() {
  // The coarse clock: read at every step of every statement, it costs a few
  // nanoseconds. Its steps of some milliseconds even out over a statement's
  // many steps, and a statement that runs past its limit runs past it by a
  // step of the clock at most.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
  return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

enum class Stop { None, Time, Memory };

// The statement stepping now (statements step one at a time: none steps
// inside another's step) and why the check stopped one last.
struct Watch {
  qint64 deadlineNs = 0;  // 0 while no statement of ours steps
  sqlite3* stoppedDb = nullptr;
  Stop stopped = Stop::None;
};
thread_local Watch watch;

}  // namespace

QString megabytes(qint64 bytes) {
  return QString::number(double(bytes) / double(1 << 20), 'g', 3);
}

const EngineLimits& engineLimits() {
  return limits();
}

void setEngineLimits(const EngineLimits& given) {
  limits() = given;
}

int Statement::step() {
  const qint64 start = nowNs();
  const qint64 previous = watch.deadlineNs;
  watch.deadlineNs = start + engineLimits().statementMilliseconds * 1000000 - spentNs_;
  watch.stopped = Stop::None;
  const int rc = sqlite3_step(stmt_);
  watch.deadlineNs = previous;
  spentNs_ += nowNs() - start;
  return rc;
}

void Statement::rewind() {
  sqlite3_reset(stmt_);
  spentNs_ = 0;
}

int checkEngineLimits(void* db) {
  Stop stop = Stop::None;
  if (sqlite3_memory_used() > engineLimits().engineBytes)
    stop = Stop::Memory;
  else if (watch.deadlineNs != 0 && nowNs() > watch.deadlineNs)
    stop = Stop::Time;
  if (stop == Stop::None) return 0;
  watch.stoppedDb = static_cast<sqlite3*>(db);
  watch.stopped = stop;
  return 1;
}

bool stoppedByEngineLimits(sqlite3* db, int code, long* number, QString* text) {
  if ((code & 0xff) != SQLITE_INTERRUPT || watch.stoppedDb != db || watch.stopped == Stop::None) return false;
  *number = error::kQueryTooComplex;
  if (watch.stopped == Stop::Time) {
    *text = QStringLiteral("The query ran longer than %1 seconds and was stopped.")
                .arg(double(engineLimits().statementMilliseconds) / 1000.0);
  } else {
    *text = QStringLiteral("The query needed more than %1 MB of memory and was stopped.")
                .arg(megabytes(engineLimits().engineBytes));
  }
  return true;
}

}  // namespace zevaro::jet
