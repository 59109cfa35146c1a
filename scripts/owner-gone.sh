#!/usr/bin/env bash
# The whole product of the owner-gone cases: every moment at which a control's
# own work lets events run (every run of events of the analysis chart's print,
# every table row and page of a report run of each type), crossed with every
# way a host makes the control go away, each case in a child process of the
# sanitizer build. The suite does one moment of each operation and way. The
# generated cases ('GeneratedOwnerGoneTest.*') cross every control, operation
# and signal with every way of going and what the host does next in the same
# answer; the suite runs one of them for each signal, picked by a fixed seed
# (ZEVARO4_GENERATED_SEED picks another).
# Builds the test program into the sanitizer test build first.
#   scripts/owner-gone.sh [gtest filter, default: all owner-gone cases]
set -euo pipefail
cd "$(dirname "$0")/.."
folder=build/test-asan
ZEVARO_TARGETS="test_ownergone" scripts/build.sh asan "$folder" -DZEVARO_BUILD_BENCH=OFF -DZEVARO_BUILD_TOOLS=OFF
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin ZEVARO4_LANG_PATH="$PWD/lang"
export ZEVARO4_OWNER_GONE_ALL=1
exec "$folder/tests/test_ownergone" --gtest_filter="${1:-OwnerGoneTest.*}"
