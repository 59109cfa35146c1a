#!/usr/bin/env bash
# Every grid and the quick entry left in every way for the host's widgets (the
# suite leaves two of them in every way and the others in a share of them), in
# the sanitizer build.
#   scripts/grid-leaving.sh [build folder, default: build/asan]
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build/asan}"
ZEVARO_TARGETS="test_grids" scripts/build.sh asan "$folder" -DZEVARO_BUILD_BENCH=OFF
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin ZEVARO4_LANG_PATH="$PWD/lang"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:strict_string_checks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ZEVARO4_GRID_LEAVING_ALL=1
exec "$folder/tests/test_grids" --gtest_filter='GridLeaving.*'
