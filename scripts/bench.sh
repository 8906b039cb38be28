#!/usr/bin/env bash
# Runs every benchmark in an optimised build of its own, without sanitizers.
source "$(dirname "$0")/common.sh"
BUILD_DIR=${BENCH_BUILD_DIR:-$root/build-bench}
stage "configure"
cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZR_SANITIZE=OFF -DZR_BUILD_TESTS=OFF
stage "build"
cmake --build "$BUILD_DIR" -j "$jobs"
# A throw-away server for the benchmarks that compare over loopback.
server_dir="$BUILD_DIR/firebird-bench-server"
stage "firebird server"
"$root/scripts/test-firebird-server.sh" start "$server_dir"
trap '"$root/scripts/test-firebird-server.sh" stop "$server_dir"' EXIT
export ZR_BENCH_FIREBIRD_SERVER=$server_dir
for program in "$BUILD_DIR"/benchmarks/*; do
    [[ -x "$program" && -f "$program" ]] || continue
    stage "$(basename "$program")"
    "$program"
done
stage "done"
