#!/bin/sh
# Builds the tracker pointed at a local stand-in of the service, starts the stand-in with its
# demo data and then the tracker on the current desktop session. The stand-in's certificate
# authority is made anew at each start; only its certificate is written, into build-demo/.
set -eu
cd "$(dirname "$0")/.."
port=8443
build=build-demo
ca="$PWD/$build/standin-ca.pem"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANE_BUILD_TESTS=ON \
    -DCORVANE_BUILD_BENCHMARKS=OFF \
    -DCORVANE_API_BASE_PRODUCTION="https://127.0.0.1:$port/api/v1/" \
    -DCORVANE_API_BASE_STAGING="https://127.0.0.1:$port/api/v1/" \
    -DCORVANE_EXTRA_CA_FILE="$ca"
cmake --build "$build" -j "$(nproc)" --target CorvaneTimeTracker corvane-standin

rm -f "$ca"
"$build/tests/network/corvane-standin" --port "$port" --ca-out "$ca" &
standin=$!
trap 'kill "$standin" 2>/dev/null || true' EXIT INT TERM
# The tracker starts once the stand-in has written its authority.
tries=0
while [ ! -s "$ca" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "The stand-in did not start" >&2
        exit 1
    fi
    sleep 0.1
done
sh "$build/CorvaneTimeTracker.sh"
