#!/usr/bin/env bash
# The whole product of the nested cases: every control, operation, signal,
# first and third (or last) emission, call of the same control and naming of
# another file or period, each case in a child process of the sanitizer
# build. The suite runs a small fixed part of it.
# Builds the test program into the sanitizer test build first.
#   scripts/nested-calls.sh [gtest filter, default: the nested cases]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build/test-asan
ZEVARO_TARGETS="test_ownergone" scripts/build.sh asan "$folder" -DZEVARO_BUILD_BENCH=OFF -DZEVARO_BUILD_TOOLS=OFF
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin ZEVARO4_LANG_PATH="$PWD/lang"
export ZEVARO4_NESTED_ALL=1
exec "$folder/tests/test_ownergone" --gtest_filter="${1:-GeneratedNestedCallsTest.*}"
