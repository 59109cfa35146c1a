#!/usr/bin/env bash
# The main job on the bundled sample data: installs what is needed, builds,
# creates the sample patient database under out/ and prints its report to
# out/sample-report.pdf.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh plain
mkdir -p out
if [ -x build/plain/tools/make_sample_patient ]; then
  build/plain/tools/make_sample_patient out/sample.mdb
  echo "sample patient database: out/sample.mdb"
else
  echo "the sample patient generator is not built yet"
fi
# The sample patient's report with every report type, printed unattended by
# the quick print program into a PDF, with the dates and numbers of a German
# desktop.
if [ -f out/sample.mdb ]; then
  LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ZEVARO4_CONFIG="$PWD/config/zevaro4.conf" ZEVARO4_LANG_PATH="$PWD/lang" \
    build/plain/quickprint/tamrelprint /nocfg=1 /LANGDLL=de /db=out/sample.mdb \
    /reportfile=quickprint/samples/alle-berichte.rpt /startdate=31122026 \
    /pdf=out/sample-report.pdf /file=out/sample-report-result.txt
  echo "sample report: out/sample-report.pdf"
fi
# Growth chart of the bundled sample measurements.
for sample in densimap/samples/*.txt; do
  name="$(basename "$sample" .txt)"
  build/plain/densimap/densimap "$sample" "out/$name"
  echo "growth chart bitmap: out/$name.bmp"
done
