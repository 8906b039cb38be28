#!/usr/bin/env bash
# Starts the installer's wizard on the sample setup package, in a sandbox under the build folder:
#
#   run-installer.sh
#
# Installs missing packages, builds the program and the package in an optimised build of its own
# without sanitizers (skipped with ZR_RUN_SKIP_BUILD=1), stops the services a previous run
# registered in the sandbox, lays a fresh sandbox (ZR_PLATFORM_ROOT), copies the program as "Setup"
# beside Setup.dat, Setup.md5 and Setup.ini and starts it on the current display; its exit code is
# the installer's. BUILD_DIR names the build (default build-run/), ZR_RUN_SANDBOX the sandbox
# (default <build>/run-sandbox). The installer needs effective uid 0.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-run}
sandbox=${ZR_RUN_SANDBOX:-$build/run-sandbox}

if [[ $(id -u) -ne 0 ]]; then
    echo "The installer needs administrator rights; run it as root:" >&2
    echo "    sudo make run" >&2
    exit 1
fi

if [[ ${ZR_RUN_SKIP_BUILD:-} != 1 ]]; then
    "$root/scripts/install-deps.sh"
    (
        BUILD_DIR=$build
        source "$root/scripts/common.sh"
        if [[ ! -f $build/build.ninja ]]; then
            cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_SANITIZE=OFF \
                -DZR_BUILD_TESTS=OFF -DZR_BUILD_BENCHMARKS=OFF
        fi
        cmake --build "$build" -j "$jobs" --target CorvellaInstaller setup-package
    )
fi

program=$build/bin/CorvellaInstaller
package=$build/setup-package
for file in "$program" "$package/Setup.dat" "$package/Setup.md5" "$package/Setup.ini"; do
    [[ -f $file ]] || { echo "missing: $file" >&2; exit 1; }
done

# The services of a previous run: their programs lie in the sandbox or their FIREBIRD variable
# names a folder in it (the database server's launcher execs the system's server with FIREBIRD
# set to its folder). A shell merely working in the sandbox is left alone.
if [[ -d $sandbox ]]; then
    python3 - "$(realpath "$sandbox")" <<'PY'
import os, signal, sys, time
sandbox = sys.argv[1] + '/'
me = {os.getpid(), os.getppid()}
found = []
for entry in os.listdir('/proc'):
    if not entry.isdigit() or int(entry) in me:
        continue
    pid = int(entry)
    try:
        exe = os.readlink('/proc/%d/exe' % pid)
        with open('/proc/%d/environ' % pid, 'rb') as f:
            environ = f.read().decode('utf-8', 'replace').split('\0')
    except OSError:
        continue
    firebird = [v[len('FIREBIRD='):] for v in environ if v.startswith('FIREBIRD=')]
    if exe.startswith(sandbox) or any(f.startswith(sandbox) for f in firebird):
        found.append(pid)
for pid in found:
    try:
        os.kill(pid, signal.SIGTERM)
    except OSError:
        pass
deadline = time.time() + 10
while found and time.time() < deadline:
    found = [p for p in found if os.path.exists('/proc/%d' % p)]
    time.sleep(0.1)
for pid in found:
    try:
        os.kill(pid, signal.SIGKILL)
    except OSError:
        pass
PY
    rm -rf "$sandbox"
fi

mkdir -p "$sandbox/root" "$sandbox/setup"
cp "$package/Setup.dat" "$package/Setup.md5" "$package/Setup.ini" "$sandbox/setup/"
cp "$program" "$sandbox/setup/Setup"
export ZR_PLATFORM_ROOT=$sandbox/root
echo "sandbox: $sandbox"
exec "$sandbox/setup/Setup" "$@"
