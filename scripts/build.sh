#!/usr/bin/env bash
# Configures and builds everything (libraries, tools, tests, benchmarks) without running tests.
source "$(dirname "$0")/common.sh"
configure_and_build "$@"
stage "done"
