#!/usr/bin/env bash
# The main job on the bundled sample data: installs what is needed, builds,
# and creates the sample patient database under out/.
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
# Growth chart of the bundled sample measurements.
for sample in densimap/samples/*.txt; do
  name="$(basename "$sample" .txt)"
  build/plain/densimap/densimap "$sample" "out/$name"
  echo "growth chart bitmap: out/$name.bmp"
done
