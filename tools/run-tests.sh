#!/bin/sh
# Builds the tracker, its tests and benchmarks and runs every test; then builds the tests again
# with AddressSanitizer and UndefinedBehaviorSanitizer and runs them once more.
set -eu
cd "$(dirname "$0")/.."
jobs=$(nproc)

# Line tables are enough for the backtraces of a failing test and build a third faster than full
# debugging information.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build -j "$jobs"
(cd build && ctest --output-on-failure -j "$jobs")

# Assertions stay on; -O1 is what the sanitizers are meant to run at, and much faster than -O0.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
    -DCORVANE_SANITIZE=ON -DCORVANE_BUILD_BENCHMARKS=OFF
cmake --build build-asan -j "$jobs"
(
    cd build-asan
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    export LSAN_OPTIONS="suppressions=$(pwd)/../tests/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ctest --output-on-failure -j "$jobs"
)
