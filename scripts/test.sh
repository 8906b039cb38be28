#!/usr/bin/env bash
# The test command: installs what is missing, builds everything and runs every test.
source "$(dirname "$0")/common.sh"
total_start=$SECONDS

stage "install packages"
"$root/scripts/install-deps.sh"
configure_and_build "$@"
stage "test"
# The fuzz targets run as tests too (Fuzz.*, scripts/fuzz.sh).
ctest --test-dir "$BUILD_DIR" -j "$test_jobs" --output-on-failure --timeout 600
stage "done"
printf '== total: %ds\n' $((SECONDS - total_start))
