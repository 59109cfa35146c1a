#!/usr/bin/env bash
# Installs what is needed, builds the plain and the sanitizer variant, and runs
# the whole test suite in both. The plain build also compiles the benchmarks
# and the sample generator: its installation, packages and example host are
# checked (scripts/install-check.sh) and each benchmark runs a few iterations.
# The sanitizer build leaves them out; both share precompiled headers, so
# that a fresh two-core machine gets through in good time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for variant in plain asan; do
  echo "=== $variant build"
  start=$SECONDS
  if [ "$variant" = plain ]; then
    # Line tables are enough for the plain variant's backtraces and cost far
    # less to compile and link than full debug information.
    extra=(-DZEVARO_BUILD_BENCH=ON -DZEVARO_BUILD_TOOLS=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  else
    extra=(-DZEVARO_BUILD_BENCH=OFF -DZEVARO_BUILD_TOOLS=OFF)
  fi
  scripts/build.sh "$variant" "build/test-$variant" "${extra[@]}"
  echo "=== $variant build took $((SECONDS - start)) s"
  echo "=== $variant tests"
  start=$SECONDS
  ctest --test-dir "build/test-$variant" --output-on-failure --timeout 300 -j "$(nproc)" || status=1
  echo "=== $variant tests took $((SECONDS - start)) s"
  [ "$variant" = plain ] || continue
  echo "=== installation, packages and example host"
  start=$SECONDS
  scripts/install-check.sh build/test-plain || status=1
  echo "=== installation check took $((SECONDS - start)) s"
  echo "=== benchmarks, a few iterations each"
  start=$SECONDS
  ZEVARO_BENCH_MIN_TIME=0.001 scripts/bench.sh --no-build build/test-plain || status=1
  echo "=== benchmarks took $((SECONDS - start)) s"
done
exit $status
