#!/usr/bin/env bash
# The whole product of a report run against a host that acts in the events
# the run lets through: every host action at every event of every report
# type (tests/report/host_actions_test.cpp, HostActionsTest.WholeProduct).
# Too slow for the suite, which does each action at one row and one page of
# each kind of section. Builds the report tests into the plain test build
# first.
#   scripts/host-actions.sh [types, e.g. 40,16; default: all]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build/test-plain
ZEVARO_TARGETS="test_report" scripts/build.sh plain "$folder" -DZEVARO_BUILD_BENCH=OFF -DZEVARO_BUILD_TOOLS=OFF
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin ZEVARO4_LANG_PATH="$PWD/lang"
export ZEVARO4_HOST_ACTIONS="${1:-all}"
exec "$folder/tests/test_report" --gtest_filter='HostActionsTest.WholeProduct'
