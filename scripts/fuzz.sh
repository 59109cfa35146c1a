#!/usr/bin/env bash
# Runs the seeded mutation rounds of the suite (query texts, patient files,
# patient files' own schemas, ini files, hives, language packs, report files,
# densimap inputs) in the sanitizer build, each round for the given time, and
# prints how many inputs each ran clean. A round that fails prints its output
# and the script ends with status 1.
#   scripts/fuzz.sh [seconds per round, default 60] [seed, default: each round's own]
# ZEVARO_FUZZ_BUILD names another build folder (default build/asan, the
# sanitizer build of scripts/build.sh); ZEVARO_FUZZ_NO_BUILD=1 skips the build.
set -uo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
folder="${ZEVARO_FUZZ_BUILD:-build/asan}"
rounds=(
  "test_platform MutationRounds.QueryTexts"
  "test_platform MutationRounds.PatientFiles"
  "test_platform MutationRounds.Schemas"
  "test_platform MutationRounds.IniFiles"
  "test_platform MutationRounds.Hives"
  "test_platform MutationRounds.LanguagePacks"
  "test_quickprint ReportFileMutationRounds.ReportFiles"
  "test_densimap DensimapMutationRounds.InputFiles"
)
if [[ -z "${ZEVARO_FUZZ_NO_BUILD:-}" ]]; then
  ZEVARO_TARGETS="test_platform test_quickprint test_densimap" scripts/build.sh asan "$folder" || exit 2
fi
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin ZEVARO4_LANG_PATH="$PWD/lang"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1:strict_string_checks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export ZEVARO_MUTATION_SECONDS="$seconds"
if [[ -n "${2:-}" ]]; then export ZEVARO_MUTATION_SEED="$2"; fi
out="$(mktemp)"
trap 'rm -f "$out"' EXIT
status=0
for entry in "${rounds[@]}"; do
  read -r program filter <<<"$entry"
  # The round's own time, and the time a sanitizer build needs to set up and
  # end; a round that hangs ends here.
  timeout $((seconds * 3 + 120)) "$folder/tests/$program" --gtest_filter="$filter" >"$out" 2>&1
  rc=$?
  if [[ $rc -eq 0 ]]; then
    grep '^mutation round' "$out"
  else
    echo "FAILED: $filter in $program (exit status $rc)"
    tail -n 60 "$out"
    status=1
  fi
done
exit $status
