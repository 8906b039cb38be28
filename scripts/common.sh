# Shared by the build and test scripts: configure and build in $BUILD_DIR.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$root/build}
export CCACHE_BASEDIR=$root
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
# Hashes of the files a compile includes are kept between compiles (keyed by inode, size and
# times): a hit otherwise reads every header again, a precompiled one of 90-140 MB among them.
export CCACHE_INODECACHE=${CCACHE_INODECACHE:-true}
# Precompiled headers are cached only with this sloppiness.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:+$CCACHE_SLOPPINESS,}pch_defines,time_macros
# Qt's resource compiler stores each file's modification time, which differs between clones.
export QT_RCC_SOURCE_DATE_OVERRIDE=1
jobs=$(nproc)
# Tests side by side: every core up to four, four up to eight cores, and one more for every four
# cores beyond. A test starts helpers of its own (the database server works for it, probe
# programs, the web engine's processes) that use the cores left: with a test on every core each
# one ran about twice as long, so the machine time spent grew by half while the stage got only a
# little shorter; on eight cores a fifth job gained 4 % of the run for 18 % more machine time.
test_jobs=$(( jobs <= 4 ? jobs : jobs <= 8 ? 4 : 4 + (jobs - 8) / 4 ))

stage_start=$SECONDS
stage() {
    local now=$SECONDS
    printf '== %s (previous stage: %ds)\n' "$1" $((now - stage_start))
    stage_start=$now
}

configure_and_build() {
    stage "configure"
    cmake -S "$root" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZR_SANITIZE=ON "$@"
    stage "build"
    cmake --build "$BUILD_DIR" -j "$jobs"
}
