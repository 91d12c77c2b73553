#!/bin/sh
# Builds the tracker and starts it on the current desktop session.
set -eu
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=OFF \
    -DCORVANE_BUILD_BENCHMARKS=OFF
cmake --build build -j "$(nproc)" --target CorvaneTimeTracker
exec sh build/CorvaneTimeTracker.sh
