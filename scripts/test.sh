#!/usr/bin/env bash
# Installs what is missing, builds Nimbral and runs every test: the unit and
# end-to-end tests under Xvfb, the unit tests again under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the Debian package installed, run and removed.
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
