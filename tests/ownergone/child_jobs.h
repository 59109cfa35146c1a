#pragma once

// The cases of the generated owner-gone matrix, each in a child process of
// its own, a few at once: a crash, a hang or a sanitizer report names that
// case and hides no other.
#include <QString>
#include <functional>
#include <vector>

namespace owner_gone {

// How long a child may take before it counts as hung.
inline constexpr int kChildSeconds = 90;

// How a child ended.
struct ChildEnd {
  enum Kind { Clean, Failed, Crashed, Hung, Sanitizer } kind = Clean;
  QString said;    // what it wrote, cut to what names the fault
  QString output;  // all it wrote
};

const char* kindName(ChildEnd::Kind kind);

struct Job {
  std::function<int()> body;  // runs in the child: 0 sound, 3 a wrong outcome
  std::function<void(const ChildEnd&)> done;
};

// Runs every job in a child of its own, ZEVARO4_GENERATED_JOBS at once
// (default 2); what a child writes goes to a file of its own in `folder`,
// read when it ends. ZEVARO4_GENERATED_KEEP names a folder that keeps the
// whole output of each failing child.
void runAll(const std::vector<Job>& jobs, const QString& folder);

}  // namespace owner_gone
