#!/usr/bin/env bash
# Runs the host monkey (tests/monkey) in the sanitizer build for a given time
# over successive seeds, each seed in a child process, taking the plain mode,
# the events mode and the destroy mode in turn. Prints each failing seed with
# its shortest failing step list, found by deleting chunks of steps and
# running the rest again. The time limit holds inside a seed and while a list
# is shrunk: a seed cut by it counts neither clean nor failing, and a shrink
# cut by it prints the shortest list found so far.
#   scripts/monkey.sh [seconds, default 600] [steps per seed, default 200] [first seed, default 1]
# ZEVARO_MONKEY_BUILD names another build folder (default build/asan, the
# sanitizer build of scripts/build.sh); ZEVARO_MONKEY_NO_BUILD=1 skips the build.
# ZEVARO_MONKEY_MODE=plain|events|destroy runs every seed in that one mode.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
steps="${2:-200}"
seed="${3:-1}"
folder="${ZEVARO_MONKEY_BUILD:-build/asan}"
if [[ -z "${ZEVARO_MONKEY_NO_BUILD:-}" ]]; then
  ZEVARO_TARGETS="zevaro4_monkey" scripts/build.sh asan "$folder" || exit 2
fi
monkey="$folder/tests/monkey/zevaro4_monkey"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin ZEVARO4_LANG_PATH="$PWD/lang"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A hung child ends by the monkey's own watchdog; this is the last resort.
limit=$((steps * 30 + 120))
end=$((SECONDS + seconds))

# The seconds a run may take: its own limit, or what is left of the time.
budget() {
  local left=$((end - SECONDS))
  if [[ $left -lt $limit ]]; then echo "$left"; else echo "$limit"; fi
}

# Runs a step list; true when it fails (anything but a clean end or a usage
# error). A run cut by the time limit does not count as failing.
fails() {
  local allowed
  allowed="$(budget)"
  [[ $allowed -le 0 ]] && return 1
  timeout "$allowed" "$monkey" --replay "$1" --progress "$work/progress" >"$work/out" 2>&1
  local rc=$?
  if [[ $rc -eq 124 && $allowed -lt $limit ]]; then return 1; fi
  [[ $rc -ne 0 && $rc -ne 2 && $rc -ne 126 && $rc -ne 127 ]]
}

# The failing list made shorter: first cut after the step that failed, then
# delete chunks (halving their size) while the rest still fails.
shrink() {
  local list="$1" header="" runs=0
  case "$(head -n 1 "$list")" in
    "#events" | "#destroy") header="$(head -n 1 "$list")" ;;
  esac
  grep -v '^#' "$list" >"$work/body"
  local failed
  failed="$(cat "$work/progress" 2>/dev/null || echo 0)"
  if [[ "$failed" -gt 0 ]]; then
    head -n "$failed" "$work/body" >"$work/cut"
    { [[ -n "$header" ]] && echo "$header"; cat "$work/cut"; } >"$work/try"
    if fails "$work/try"; then cp "$work/cut" "$work/body"; fi
  fi
  local total chunk
  total=$(wc -l <"$work/body")
  chunk=$(((total + 1) / 2))
  while [[ $chunk -ge 1 && $runs -lt 400 && $SECONDS -lt $end ]]; do
    local start=1 changed=0
    total=$(wc -l <"$work/body")
    while [[ $start -le $total && $runs -lt 400 && $SECONDS -lt $end ]]; do
      sed "${start},$((start + chunk - 1))d" "$work/body" >"$work/cut"
      { [[ -n "$header" ]] && echo "$header"; cat "$work/cut"; } >"$work/try"
      runs=$((runs + 1))
      if [[ -s "$work/cut" ]] && fails "$work/try"; then
        cp "$work/cut" "$work/body"
        total=$(wc -l <"$work/body")
        changed=1
      else
        start=$((start + chunk))
      fi
    done
    if [[ $changed -eq 0 ]]; then chunk=$((chunk / 2)); fi
  done
  { [[ -n "$header" ]] && echo "$header"; cat "$work/body"; } >"$list.short"
  if [[ $SECONDS -ge $end ]]; then echo "-- (the time limit cut the shrinking short)"; fi
  # Its failure again for the report, if time is left for it.
  fails "$list.short" || true
}

clean=0 clean_steps=0 failing=0 cut=0
while [[ $SECONDS -lt $end ]]; do
  mode=()
  case "${ZEVARO_MONKEY_MODE:-}" in
    plain) ;;
    events) mode=(--events) ;;
    destroy) mode=(--destroy) ;;
    "")
      if ((seed % 3 == 2)); then mode=(--events); fi
      if ((seed % 3 == 0)); then mode=(--destroy); fi
      ;;
    *) echo "unknown ZEVARO_MONKEY_MODE: $ZEVARO_MONKEY_MODE" >&2; exit 2 ;;
  esac
  allowed="$(budget)"
  if timeout "$allowed" "$monkey" --seed "$seed" --steps "$steps" "${mode[@]}" --save "$work/list" \
    --progress "$work/progress" >"$work/out" 2>&1; then
    clean=$((clean + 1))
    clean_steps=$((clean_steps + steps))
  else
    rc=$?
    # Cut by the time limit, not by its own fault.
    if [[ $rc -eq 124 && $allowed -lt $limit ]]; then
      cut=1
      break
    fi
    # A usage error, or a program that cannot start (a build under way):
    # no seed's failure.
    if [[ $rc -eq 2 || $rc -eq 126 || $rc -eq 127 ]]; then
      cat "$work/out" >&2
      exit 2
    fi
    failing=$((failing + 1))
    echo "== seed $seed${mode:+ (${mode#--} mode)} fails (exit $rc) in step $(cat "$work/progress" 2>/dev/null)"
    grep -m 3 -E 'ERROR: AddressSanitizer|runtime error|monkey:|SUMMARY' "$work/out"
    shrink "$work/list"
    echo "-- shortest failing step list ($(grep -vc '^#' "$work/list.short") steps):"
    cat "$work/list.short"
    echo "-- its failure:"
    grep -m 6 -E 'ERROR: AddressSanitizer|runtime error|monkey:|SUMMARY|^    #[0-9] ' "$work/out"
  fi
  seed=$((seed + 1))
done
note=""
if [[ $cut -eq 1 ]]; then note=", seed $seed cut by the time limit"; fi
echo "monkey: $clean seeds ($clean_steps steps) clean, $failing failing, up to seed $((seed - 1))$note"
[[ $failing -eq 0 ]]
