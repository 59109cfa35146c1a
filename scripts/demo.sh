#!/usr/bin/env bash
# The main job on the bundled sample data: installs what is needed, builds the
# library and the programs it runs, sets up a sample installation under out/
# and prints the sample patient's reports into out/*.pdf.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
ZEVARO_TARGETS="zevaro4 tamrelprint densimap make_sample_patient" \
  scripts/build.sh plain build/plain -DZEVARO_BUILD_TESTS=OFF -DZEVARO_BUILD_BENCH=OFF -DZEVARO_BUILD_TOOLS=ON
mkdir -p out
# A session without a runtime folder of its own (a login over ssh, a
# container) gets a private one for the run.
if [ -z "${XDG_RUNTIME_DIR:-}" ] || [ ! -d "$XDG_RUNTIME_DIR" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
export XDG_RUNTIME_DIR
# The sample installation: the registry in out/registry, the program folder
# out/installation with the patient index, the sample patient's file and the
# common database of laboratory definitions.
export ZEVARO4_REGISTRY_DIR="$PWD/out/registry"
export ZEVARO4_CONFIG="$PWD/config/zevaro4.conf" ZEVARO4_LANG_PATH="$PWD/lang"
rm -rf out/registry
build/plain/tools/make_sample_patient --installation out/installation
echo "sample installation: out/installation (registry: out/registry)"
# The sample patient's reports, printed unattended by the quick print program
# into PDF files, with the dates and numbers of a German desktop: the
# quarterly report for the doctor, and the report with every report type.
print_report() {
  LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 build/plain/quickprint/tamrelprint /id=1 \
    "/reportfile=quickprint/samples/$1" /startdate=31122026 "/pdf=out/$2.pdf" "/file=out/$2-result.txt" ||
    true
  if ! grep -q '^Status=OK' "out/$2-result.txt" 2>/dev/null; then
    echo "$2 not printed: $(grep -s '^Status=' "out/$2-result.txt")" >&2
    exit 1
  fi
  echo "report: out/$2.pdf"
}
print_report arztbericht.rpt sample-report
print_report alle-berichte.rpt all-report-types
# Growth chart of the bundled sample measurements.
for sample in densimap/samples/*.txt; do
  name="$(basename "$sample" .txt)"
  build/plain/densimap/densimap "$sample" "out/$name"
  echo "growth chart bitmap: out/$name.bmp"
done
