/*
 * Forks each job into a child process, keeps a limited number going at once and turns each child's
 * end into a verdict. The parent's loop starts children while slots are free, then polls them.
 * When one ends, its exit status, lateness and output file go through endOf, and the resulting
 * ChildEnd is handed to the job's done callback. The body runs in the forked copy, so its changes
 * to memory never reach the parent; only the exit code and the written text do.
 */
#include "child_jobs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <thread>

namespace owner_gone {

const char* kindName(ChildEnd::Kind kind) {
  switch (kind) {
    case ChildEnd::Clean:
      return "clean";
    case ChildEnd::Failed:
      return "wrong outcome";
    case ChildEnd::Crashed:
      return "crash";
    case ChildEnd::Hung:
      return "hang";
    case ChildEnd::Sanitizer:
      return "sanitizer report";
  }
  return "?";
}

namespace {

// The lines of a sanitizer's report that name the fault: its first line, its
// summary and the first frames in the library's code.
QString faultLines(const QString& output) {
  QStringList kept;
  int frames = 0;
  for (const QString& line : output.split(u'\n')) {
    const bool head = line.contains(QLatin1String("ERROR: AddressSanitizer")) ||
                      line.contains(QLatin1String("runtime error:")) ||
                      line.startsWith(QLatin1String("SUMMARY:"));
    const bool frame = line.trimmed().startsWith(u'#') && line.contains(QLatin1String(" in zevaro::"));
    // The frame count runs over the whole output, not per report: after four frames only head
    // lines are still kept.
    if (head || (frame && frames < 4)) {
      kept << line.trimmed().left(300);
      if (frame) ++frames;
    }
  }
  return kept.join(u'\n');
}

// The order of the tests decides the kind. A hung child was killed with SIGKILL and would
// otherwise pass for a crash, and a "runtime error:" line counts even when the child went on and
// exited with 0.
ChildEnd endOf(int status, bool hung, const QString& output) {
  ChildEnd end;
  end.output = output;
  const bool reported = output.contains(QLatin1String("ERROR: AddressSanitizer")) ||
                        output.contains(QLatin1String("runtime error:")) ||
                        output.contains(QLatin1String("ERROR: LeakSanitizer"));
  if (hung) {
    end.kind = ChildEnd::Hung;
  } else if (reported) {
    end.kind = ChildEnd::Sanitizer;
    end.said = faultLines(output);
  } else if (WIFSIGNALED(status)) {
    end.kind = ChildEnd::Crashed;
    end.said = QStringLiteral("signal %1").arg(WTERMSIG(status));
  } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    end.kind = ChildEnd::Failed;
    QStringList wrong;
    for (const QString& line : output.split(u'\n'))
      if (line.startsWith(QLatin1String("wrong: "))) wrong << line.mid(7);
    // Without the 7 characters of the prefix, "wrong: the control lives on" becomes "the control
    // lives on"; exit code 3 with no such line gives "exit code 3".
    end.said = wrong.isEmpty() ? QStringLiteral("exit code %1").arg(WEXITSTATUS(status)) : wrong.join(u'\n');
  }
  return end;
}

int parallelChildren() {
  // Gives 0 when the variable is unset or not a number, so these cases fall back to 2, as negative
  // values do.
  const int jobs = qEnvironmentVariableIntValue("ZEVARO4_GENERATED_JOBS");
  return jobs > 0 ? jobs : 2;
}

}  // namespace

void runAll(const std::vector<Job>& jobs, const QString& folder) {
  struct Running {
    pid_t pid;
    size_t job;
    QString output;
    std::chrono::steady_clock::time_point started;
  };
  std::vector<Running> running;
  size_t next = 0;
  const int parallel = parallelChildren();
  while (next < jobs.size() || !running.empty()) {
    while (next < jobs.size() && int(running.size()) < parallel) {
      const QString output = folder + QStringLiteral("/child-%1.txt").arg(next);
      // Text still buffered here would be copied by fork and written a second time by the child.
      std::fflush(stdout);
      std::fflush(stderr);
      const pid_t pid = fork();
      if (pid == 0) {
        const int fd = open(QFile::encodeName(output).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
        // The child's own limit, 120 seconds, ends it by SIGALRM if the parent is no longer there
        // to kill it at 90.
        alarm(kChildSeconds + 30);
        const int code = jobs[next].body();
        std::fflush(stdout);
        std::fflush(stderr);
        // Skips the exit handlers and static destructors inherited from the parent, and stdio's
        // flush too, hence the two flushes before it.
        _exit(code);
      }
      if (pid < 0) {
        jobs[next].done({ChildEnd::Crashed, QStringLiteral("no child process"), {}});
      } else {
        running.push_back({pid, next, output, std::chrono::steady_clock::now()});
      }
      ++next;
    }
    bool ended = false;
    for (size_t i = 0; i < running.size(); ++i) {
      int status = 0;
      const bool late =
          std::chrono::steady_clock::now() - running[i].started > std::chrono::seconds(kChildSeconds);
      if (late) kill(running[i].pid, SIGKILL);
      // A killed child is waited for until it is reaped; the others are only polled, and 0 means
      // still running.
      if (waitpid(running[i].pid, &status, late ? 0 : WNOHANG) != running[i].pid) continue;
      QFile file(running[i].output);
      QString output;
      if (file.open(QIODevice::ReadOnly)) output = QString::fromUtf8(file.readAll());
      file.close();
      const ChildEnd end = endOf(status, late, output);
      // ZEVARO4_GENERATED_KEEP names a folder for what the failing children wrote.
      const QString keep = qEnvironmentVariable("ZEVARO4_GENERATED_KEEP");
      // The parent's pid in the name keeps runs that share the folder apart, as QFile::copy does
      // not overwrite an existing file.
      if (end.kind != ChildEnd::Clean && !keep.isEmpty())
        file.copy(keep + QStringLiteral("/child-%1-%2.txt").arg(getpid()).arg(running[i].job));
      file.remove();
      jobs[running[i].job].done(end);
      running.erase(running.begin() + qsizetype(i));
      ended = true;
      // The erase shifted the later entries, so the scan starts anew, after the outer loop has
      // refilled the free slot.
      break;
    }
    if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(3));
  }
}

}  // namespace owner_gone
