#!/bin/sh
# Runs the tests of a build folder while every core is kept busy, as on a machine that builds
# other things at the same time: the tests must hold there too.
#
#   tests/run-under-load.sh BUILD_DIR [CTEST ARGUMENTS...]
#
# Without further arguments CTest runs every test, as many at once as there are cores; with them
# (for example -R '^tst_network$' --repeat until-fail:20) it runs what they say. A sanitizer build
# gets the options tools/run-tests.sh gives it. The busy loops end with the script, however it
# ends.
set -eu
if [ $# -lt 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
    echo "usage: $0 BUILD_DIR [CTEST ARGUMENTS...]" >&2
    exit 2
fi
build=$(cd "$1" && pwd)
shift
here=$(cd "$(dirname "$0")" && pwd)
cores=$(nproc)

loops=""
stop_loops() {
    # shellcheck disable=SC2086
    [ -z "$loops" ] || kill $loops 2>/dev/null || true
    loops=""
}
trap stop_loops EXIT
trap 'stop_loops; exit 130' INT
trap 'stop_loops; exit 143' TERM
i=0
while [ "$i" -lt "$cores" ]; do
    (while :; do :; done) &
    loops="$loops $!"
    i=$((i + 1))
done

if grep -q '^CORVANE_SANITIZE:BOOL=ON$' "$build/CMakeCache.txt"; then
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
    export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
cd "$build"
if [ $# -eq 0 ]; then
    set -- -j "$cores"
fi
status=0
ctest --output-on-failure "$@" || status=$?
exit "$status"
