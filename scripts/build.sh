#!/usr/bin/env bash
# Configures and builds one variant:
#   scripts/build.sh plain|asan [build folder] [extra CMake options...]
# The build folder defaults to build/<variant>. ZEVARO_TARGETS, when set,
# names the targets to build (separated by blanks); by default all are built.
# ZEVARO_JOBS, when set, limits the parallel compile jobs (default: all cores).
set -euo pipefail
cd "$(dirname "$0")/.."
variant="${1:-plain}"
folder="${2:-build/$variant}"
shift $(($# > 2 ? 2 : $#))
case "$variant" in
  plain) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DZEVARO_SANITIZE=ON -DZEVARO_BUILD_BENCH=OFF) ;;
  *) echo "unknown variant: $variant" >&2; exit 2 ;;
esac
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zevaro4-ccache}"
# Hash paths relative to the checkout so that a fresh clone in another folder
# still hits the cache; precompiled headers need the sloppiness below.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
cmake -S . -B "$folder" -G Ninja "${flags[@]}" "$@" >/dev/null
# Let moc look at every target again: an incremental build after a checkout that
# brings new Q_OBJECT headers would otherwise miss them.
find "$folder" -path '*_autogen/timestamp' -delete 2>/dev/null || true
read -r -a targets <<<"${ZEVARO_TARGETS:-all}"
cmake --build "$folder" --parallel "${ZEVARO_JOBS:-$(nproc)}" --target "${targets[@]}"
