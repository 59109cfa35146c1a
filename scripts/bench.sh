#!/usr/bin/env bash
# Builds the benchmarks and runs them: scripts/bench.sh [benchmark name filter]
# Each benchmark prints its measurements beside the bare form it is compared with.
#
# scripts/bench.sh --no-build <build folder> [filter] runs the benchmarks of a
# build that has them (the plain test build of CI). ZEVARO_BENCH_MIN_TIME, in
# seconds, shortens each measurement to a few iterations. A benchmark that
# fails or reports an error fails the run; the others still run.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --no-build ]; then
  folder="${2:?scripts/bench.sh --no-build <build folder> [filter]}"
  shift 2
else
  scripts/install-deps.sh
  scripts/build.sh plain build/bench -DZEVARO_BUILD_BENCH=ON -DZEVARO_BUILD_TOOLS=OFF
  folder=build/bench
fi
options=("--benchmark_filter=${1:-.}")
[ -n "${ZEVARO_BENCH_MIN_TIME:-}" ] && options+=("--benchmark_min_time=$ZEVARO_BENCH_MIN_TIME")
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin ZEVARO4_LANG_PATH="$PWD/lang"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
status=0
count=0
for bench in "$folder"/bench/bench_*; do
  [ -f "$bench" ] && [ -x "$bench" ] || continue
  count=$((count + 1))
  echo "=== $(basename "$bench")"
  if ! "$bench" "${options[@]}" 2>&1 | tee "$log"; then
    echo "$(basename "$bench") failed" >&2
    status=1
  elif grep -q 'ERROR OCCURRED' "$log"; then
    echo "$(basename "$bench") reported an error" >&2
    status=1
  fi
done
if [ "$count" -eq 0 ]; then
  echo "no benchmarks in $folder/bench" >&2
  exit 1
fi
exit $status
