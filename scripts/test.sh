#!/usr/bin/env bash
# Installs what is missing, builds Nimbral and runs every test: the unit and
# end-to-end tests under Xvfb, the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Debian package checked, installed, run and
# removed, two clean builds of the package compared, bounded fuzzing runs of
# the run-mode decision, the start request and the reader of a library's
# headers, and the Windows folder, cross-built here, under Wine and built twice
# more to compare.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

# Each step's start, in seconds since this script began: where the time goes.
stage() { echo "== at ${SECONDS} s: $*"; }

jobs=$(nproc)
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp -noreset")

stage "the default build and its tests"
# Tests run side by side, one per core; those that use the X server's screen
# hold a lock and take their turns (tests/CMakeLists.txt).
cmake --preset default
cmake --build --preset default -j"$jobs"
"${xvfb[@]}" ctest --preset default -j"$jobs"
stage "the GL tests three times more, four at a time"
# The GL tests three times more with more tests at once than cores, so that a
# test that shares the screen without the lock shows.
"${xvfb[@]}" sh -c 'for run in 1 2 3; do ctest --preset default -j4 -L unit || exit 1; done'

stage "the sanitizers' build and its tests"
cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "${xvfb[@]}" ctest --preset sanitize -j"$jobs"

stage "the Debian package"
# The package test installs with dpkg and removes again, so it needs root.
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package
tests/package/deb_test.sh build/package/nimbral_*.deb
scripts/check-reproducible.sh deb

# The run-mode decision is ten lines and its target covers them in seconds; the
# reader of the start request, which takes every window and delay value from
# outside, gets the longer run.
stage "fuzzing"
echo "== Fuzzing the run-mode decision for 30 s and the start request for 60 s"
cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"
build-fuzz/tests/run_mode_fuzz -max_total_time="30" -print_final_stats=1 2>&1 | tail -n 3
build-fuzz/tests/start_request_fuzz -dict=tests/fuzz/start_request.dict -max_total_time="60" \
  -print_final_stats=1 2>&1 | tail -n 3

stage "the Windows folder"
# Windows, 64-bit only: wine32 must stay away, since with it installed the wine
# wrapper always picks the 32-bit loader.
scripts/install-deps.sh g++-mingw-w64-x86-64 dpkg-dev icoutils
scripts/install-deps.sh --with-recommends wine wine64
scripts/build-windows.sh
# The reader of a library's headers and exports, which the installer runs on
# any glut32.dll beside it or in the system folder, seeded with the test's
# library images and the glut32.dll just built.
echo "== Fuzzing the reader of a library's headers and exports for 30 s"
seeds=$(mktemp -d)
build-fuzz/tests/library_image_seeds "$seeds"
cp out/windows/dist/glut32.dll "$seeds/"
build-fuzz/tests/library_image_fuzz -dict=tests/fuzz/library_image.dict -max_total_time="30" \
  -print_final_stats=1 "$seeds" 2>&1 | tail -n 3
rm -rf "$seeds"
tests/windows/package_check.sh out/windows/Nimbral-*-windows-x64.zip build/nimbral
"${xvfb[@]}" tests/windows/wine_e2e.sh out/windows/dist
scripts/check-reproducible.sh windows
stage "done"
