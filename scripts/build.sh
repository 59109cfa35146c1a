#!/usr/bin/env bash
# Configures and builds one variant: scripts/build.sh plain|asan
set -euo pipefail
cd "$(dirname "$0")/.."
variant="${1:-plain}"
case "$variant" in
  plain) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) flags=(-DCMAKE_BUILD_TYPE=Debug -DZEVARO_SANITIZE=ON -DZEVARO_BUILD_BENCH=OFF) ;;
  *) echo "unknown variant: $variant" >&2; exit 2 ;;
esac
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/zevaro4-ccache}"
# Hash paths relative to the checkout so that a fresh clone in another folder
# still hits the cache.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake -S . -B "build/$variant" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$variant" --parallel "$(nproc)"
