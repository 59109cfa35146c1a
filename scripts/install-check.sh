#!/usr/bin/env bash
# Checks that a built tree installs and is usable as a Linux library:
#   scripts/install-check.sh [build folder]      (default build/test-plain)
# The build folder needs the programs and the sample generator
# (ZEVARO_BUILD_TOOLS=ON). It installs the build into a prefix and moves the
# prefix elsewhere, builds the example host of examples/host against the moved
# prefix with its CMake package and runs it offscreen on the sample patient,
# compiles every installed header and builds and runs the example host again
# with the flags of the pkg-config file, builds the Debian packages, checks
# their file lists against the installation, and prints the sample report with
# the tamrelprint of the unpacked runtime package, each with the system's
# configuration in the etc folder of its prefix. Everything goes below a
# temporary folder that is removed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/test-plain}"
work="$(mktemp -d)"
[ -n "${ZEVARO_KEEP_WORK:-}" ] && echo "work: $work" || trap 'rm -rf "$work"' EXIT
fail() {
  echo "install check: $*" >&2
  exit 1
}
# Nothing of the source tree may help the installed files find theirs.
unset ZEVARO4_LANG_PATH ZEVARO4_CONFIG LD_LIBRARY_PATH
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 TZ=Europe/Berlin
export XDG_RUNTIME_DIR="$work/runtime" XDG_STATE_HOME="$work/state" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
export ZEVARO4_REGISTRY_DIR="$work/registry"

# The installation, then moved: it must not depend on the prefix it was made for.
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
prefix="$work/moved"
(cd "$prefix" && find . ! -type d | sort) >"$work/installed.txt"
library="$(cd "$prefix" && find . -name 'libzevaro4.so.4' | head -n 1)"
[ -n "$library" ] || fail "libzevaro4.so.4 not installed"
libdir="$(dirname "${library#./}")"
for file in "$libdir/libzevaro4.so" bin/tamrelprint bin/densimap share/zevaro4/zevaro4.conf \
  share/zevaro4/lang/de.lng include/zevaro4/platform/automation/control_factory.h \
  "$libdir/cmake/zevaro4/zevaro4Config.cmake" "$libdir/pkgconfig/zevaro4.pc"; do
  [ -e "$prefix/$file" ] || fail "$file not installed"
done
[[ "$(readelf -d "$prefix/$libdir/libzevaro4.so.4")" == *"Library soname: [libzevaro4.so.4]"* ]] ||
  fail "no SONAME libzevaro4.so.4"
[[ "$(readelf -d "$prefix/bin/tamrelprint")" == *"Library runpath: [\$ORIGIN/../"* ]] ||
  fail "tamrelprint has no RUNPATH into its prefix"

# The system configuration of the prefix, in its etc folder, is read before
# the package's defaults in its share folder: the patients' password is only
# in the first, the share folder's copy holds a wrong one.
mkdir -p "$prefix/etc/zevaro4"
cp "$prefix/share/zevaro4/zevaro4.conf" "$prefix/etc/zevaro4/zevaro4.conf"
sed -i 's/^default_password=.*/default_password=falsch/' "$prefix/share/zevaro4/zevaro4.conf"

# The sample installation of the demo: registry, patient index and file.
"$build/tools/make_sample_patient" --installation "$work/installation"
patient="$work/installation/patients/ZV4_000001.pxd"

# The example host, found through the CMake package of the moved prefix. No
# password: the installed settings give the default one.
cmake -S examples/host -B "$work/host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/host" >/dev/null
timeout 120 "$work/host/zevaro4_host" --until 2026-12-31 --screenshot "$work/host.png" "$patient" ||
  fail "the example host failed"
[ -s "$work/host.png" ] || fail "the example host wrote no screenshot"

# Every installed header compiles, all in one unit, with the pkg-config flags
# alone; the program links and finds the sixteen controls.
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
{
  (cd "$prefix/include/zevaro4" && find . -name '*.h' | sort) | sed 's|^\./\(.*\)|#include "\1"|'
  printf '%s\n' '#include <cstdio>' \
    'int main() { std::printf("%lld\n", static_cast<long long>(zevaro::automation::ControlFactory::instance().progIds().size())); }'
} >"$work/headers.cpp"
read -r -a flags <<<"$(pkg-config --cflags --libs zevaro4)"
g++ -std=c++20 -fPIC "$work/headers.cpp" -o "$work/headers" "${flags[@]}" || fail "the installed headers do not compile"
controls="$(LD_LIBRARY_PATH="$prefix/$libdir" "$work/headers")"
[ "$controls" = 16 ] || fail "$controls controls registered, not 16"
# The example host again, built with the pkg-config flags instead of CMake.
g++ -std=c++20 -fPIC examples/host/main.cpp -o "$work/host-pkgconfig" "${flags[@]}" ||
  fail "the example host does not build with pkg-config"
LD_LIBRARY_PATH="$prefix/$libdir" timeout 120 "$work/host-pkgconfig" --until 2026-12-31 \
  --screenshot "$work/host-pkgconfig.png" "$patient" || fail "the example host built with pkg-config failed"

# The Debian packages: runtime and development files, together exactly the
# installation, with the dependencies of the shared libraries.
(cd "$build" && cpack -G DEB -B "$work/debs" >/dev/null) || fail "cpack failed"
runtime="$(ls "$work"/debs/zevaro4_*.deb)"
dev="$(ls "$work"/debs/zevaro4-dev_*.deb)"
list() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./usr/|./|' | sort; }
list "$runtime" >"$work/runtime.txt"
list "$dev" >"$work/dev.txt"
sort "$work/runtime.txt" "$work/dev.txt" | diff - "$work/installed.txt" >&2 ||
  fail "the packages do not hold the installation, each file once"
grep -q '^\./include/' "$work/runtime.txt" && fail "the runtime package holds headers"
grep -q "^\./$libdir/libzevaro4\.so\.4\.0\.0$" "$work/runtime.txt" || fail "the runtime package lacks the library"
grep -q '^\./bin/tamrelprint$' "$work/runtime.txt" || fail "the runtime package lacks tamrelprint"
grep -q "^\./$libdir/libzevaro4\.so$" "$work/dev.txt" || fail "the development package lacks the library link"
grep -qv '^\./\(include\|lib\)/' "$work/dev.txt" && fail "the development package holds runtime files"
depends="$(dpkg-deb -f "$runtime" Depends)"
for package in libsqlcipher0 libqt6widgets6 libqt6printsupport6; do
  [[ "$depends" == *"$package"* ]] || fail "the runtime package does not depend on $package: $depends"
done
[[ "$(dpkg-deb -f "$dev" Depends)" == *"zevaro4 (= "* ]] || fail "the development package does not depend on its runtime"

# The runtime package unpacked elsewhere, as in /usr: its tamrelprint prints
# the sample report with the packaged language pack and settings.
dpkg-deb -x "$runtime" "$work/root"
# Its /etc comes before its /usr/share, as the system's configuration of a
# Debian installation overrides what the package ships.
mkdir -p "$work/root/etc/zevaro4"
cp "$work/root/usr/share/zevaro4/zevaro4.conf" "$work/root/etc/zevaro4/zevaro4.conf"
sed -i 's/^default_password=.*/default_password=falsch/' "$work/root/usr/share/zevaro4/zevaro4.conf"
"$work/root/usr/bin/tamrelprint" /id=1 /reportfile=quickprint/samples/arztbericht.rpt /startdate=31122026 \
  "/pdf=$work/report.pdf" "/file=$work/result.txt" || true
grep -q '^Status=OK' "$work/result.txt" 2>/dev/null || fail "the packaged tamrelprint printed no report: $(cat "$work/result.txt" 2>/dev/null)"
# The footer's text comes from the language pack.
pdftotext "$work/report.pdf" "$work/report.txt"
grep -q 'gedruckt am' "$work/report.txt" || fail "the report does not speak the packaged language"
sample="$(ls densimap/samples/*.txt | head -n 1)"
"$work/root/usr/bin/densimap" "$sample" "$work/growth" && [ -s "$work/growth.bmp" ] ||
  fail "the packaged densimap drew no chart"
echo "install check: passed"
