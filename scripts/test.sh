#!/usr/bin/env bash
# Installs what is missing, builds Nimbral and runs every test: the unit and
# end-to-end tests under Xvfb, the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Debian package installed, run and removed, a
# bounded fuzzing run of the run-mode decision, and the Windows folder,
# cross-built here, under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc)
xvfb=(xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp")

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNIMBRAL_BUILD_TESTS=ON -DNIMBRAL_BUILD_BENCHMARKS=ON
cmake --build build -j"$jobs"
"${xvfb[@]}" ctest --test-dir build --output-on-failure

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DNIMBRAL_SANITIZE=ON -DNIMBRAL_BUILD_BENCHMARKS=OFF
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  "${xvfb[@]}" ctest --test-dir build-sanitize -L unit --output-on-failure

# The package test installs with dpkg and removes again, so it needs root.
rm -rf build/package
cpack --config build/CPackConfig.cmake -B build/package
tests/package/deb_test.sh build/package/nimbral_*.deb

echo "== Fuzzing the run-mode decision for 60 s"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DNIMBRAL_FUZZ=ON -DNIMBRAL_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz -j"$jobs" --target run_mode_fuzz
build-fuzz/tests/run_mode_fuzz -max_total_time="60" -print_final_stats=1 2>&1 | tail -n 3

# Windows, 64-bit only: wine32 must stay away, since with it installed the wine
# wrapper always picks the 32-bit loader.
scripts/install-deps.sh g++-mingw-w64-x86-64 dpkg-dev
scripts/install-deps.sh --with-recommends wine wine64
scripts/build-windows.sh
tests/windows/package_check.sh out/windows/Nimbral-*-windows-x64.zip build/nimbral
"${xvfb[@]}" tests/windows/wine_e2e.sh out/windows/dist
