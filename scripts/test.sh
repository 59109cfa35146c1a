#!/usr/bin/env bash
# Installs what is needed, builds the plain and the sanitizer variant, and runs
# the whole test suite in both. The builds leave out what the suite does not
# run (benchmarks, developer tools) and share precompiled headers, so
# that a fresh two-core machine gets through in good time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

ci_options=(-DZEVARO_BUILD_BENCH=OFF -DZEVARO_BUILD_TOOLS=OFF)
status=0
for variant in plain asan; do
  echo "=== $variant build"
  start=$SECONDS
  extra=("${ci_options[@]}")
  # Line tables are enough for the plain variant's backtraces and cost far
  # less to compile and link than full debug information.
  [ "$variant" = plain ] && extra+=("-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG")
  scripts/build.sh "$variant" "build/test-$variant" "${extra[@]}"
  echo "=== $variant build took $((SECONDS - start)) s"
  echo "=== $variant tests"
  start=$SECONDS
  ctest --test-dir "build/test-$variant" --output-on-failure --timeout 300 -j "$(nproc)" || status=1
  echo "=== $variant tests took $((SECONDS - start)) s"
done
exit $status
