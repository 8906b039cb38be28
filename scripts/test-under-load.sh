#!/usr/bin/env bash
# Runs the whole suite of an existing test build several times in a row on a loaded machine: one
# busy process per core beside twice as many test jobs as cores. Stops at the first red run.
#
#   test-under-load.sh [runs]        (default 3; BUILD_DIR names the build, default build/)
#
# Pin it to fewer cores to imitate a small machine: taskset -c 0,1 scripts/test-under-load.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
runs=${1:-3}
cores=$(nproc)

load=()
stop_load() { kill "${load[@]}" 2>/dev/null || true; }
trap stop_load EXIT
for ((i = 0; i < cores; ++i)); do
    sha1sum /dev/zero >/dev/null &
    load+=($!)
done

for ((run = 1; run <= runs; ++run)); do
    echo "== run $run of $runs: ctest -j$((2 * cores)) beside $cores busy processes"
    start=$SECONDS
    ctest --test-dir "$build" -j $((2 * cores)) --timeout 600 --output-on-failure
    echo "== run $run passed in $((SECONDS - start))s"
done
