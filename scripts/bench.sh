#!/usr/bin/env bash
# Runs every benchmark in an optimised build of its own, without sanitizers.
source "$(dirname "$0")/common.sh"
BUILD_DIR=${BENCH_BUILD_DIR:-$root/build-bench}
stage "configure"
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZR_SANITIZE=OFF -DZR_BUILD_TESTS=OFF
stage "build"
cmake --build "$BUILD_DIR" -j "$jobs"
# A throw-away server for the benchmarks that compare over loopback.
# Its folder has a short path of its own in the temporary folder (see test-firebird-server.sh).
server_dir=$(mktemp -d "${TMPDIR:-/tmp}/zr-firebird-bench-XXXXXX")
stage "firebird server"
trap '"$root/scripts/test-firebird-server.sh" stop "$server_dir"; rm -rf "$server_dir"' EXIT
"$root/scripts/test-firebird-server.sh" start "$server_dir"
export ZR_BENCH_FIREBIRD_SERVER=$server_dir
for program in "$BUILD_DIR"/benchmarks/*; do
    [[ -x "$program" && -f "$program" ]] || continue
    stage "$(basename "$program")"
    "$program"
done
stage "done"
