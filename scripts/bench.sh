#!/usr/bin/env bash
# Builds the benchmarks and runs them: scripts/bench.sh [benchmark name filter]
# Each benchmark prints its measurements beside the bare form it is compared with.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh plain build/bench -DZEVARO_BUILD_BENCH=ON -DZEVARO_BUILD_TOOLS=OFF
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin ZEVARO4_LANG_PATH="$PWD/lang"
for bench in build/bench/bench/bench_*; do
  [ -x "$bench" ] || continue
  echo "=== $(basename "$bench")"
  "$bench" --benchmark_filter="${1:-.}"
done
