#!/usr/bin/env bash
# Installs what is needed, builds the plain and the sanitizer variant, and runs
# the whole test suite in both.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

status=0
for variant in plain asan; do
  echo "=== $variant build"
  scripts/build.sh "$variant"
  echo "=== $variant tests"
  ctest --test-dir "build/$variant" --output-on-failure --timeout 300 -j "$(nproc)" || status=1
done
exit $status
