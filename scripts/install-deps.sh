#!/usr/bin/env bash
# Installs, from Debian's archive and only when missing, every package that the
# build, the tests and the benchmarks need.
set -euo pipefail

packages=(
    # toolchain
    g++ cmake ninja-build pkg-config ccache
    # Qt 5
    qtbase5-dev qtbase5-dev-tools libqt5svg5-dev qttools5-dev-tools
    qtwebengine5-dev libqt5webchannel5-dev
    # Qt's date-time format parser (QDateTimeParser) for the date parsing of the utilities
    qtbase5-private-dev
    # stock icons, and the animations generated at build time
    adwaita-icon-theme python3-pil
    # the greeting page's fonts (copied at build time) and the flags of the login's languages
    fonts-lato famfamfam-flag-png
    # libraries (libxcb1-dev: the X event types of the native input tracer)
    libxcb1-dev liblog4cpp5-dev nlohmann-json3-dev libboost-dev zlib1g-dev libssl-dev libacl1-dev
    # the root certificate built into the core library
    ca-certificates openssl
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth openssl dbus-daemon procps acl python3 perl gzip
    # the German Qt translation, whose key names the window actions' shortcuts use
    qttranslations5-l10n
    # checks the launchers the shell-link tests write
    desktop-file-utils
    # fuzz targets of the setup data reader (libFuzzer)
    clang-14 libclang-rt-14-dev
    # the linker of every build
    lld
    # references of the synchronisation benchmark
    rsync
    # profiling the benchmarks (perf record)
    linux-perf
    # database server, tools and client
    firebird3.0-server firebird3.0-server-core firebird3.0-utils firebird-dev libfbclient2
    # ODBC: the driver manager and its headers, Qt's ODBC driver, and the SQLite driver the tests
    # connect through
    unixodbc-dev libqt5sql5-odbc libsqliteodbc odbcinst
    # PDF titles (Poppler's Qt 5 binding), qpdf for the encrypted and object-stream test files and
    # Ghostscript for one as a print driver writes it
    libpoppler-qt5-dev qpdf ghostscript
)

missing=()
for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "install-deps: all ${#packages[@]} packages present"
    exit 0
fi

line="apt-get install -y --no-install-recommends ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
    echo "install-deps: missing packages; as root run:" >&2
    echo "    $line" >&2
    exit 1
fi

export DEBIAN_FRONTEND=noninteractive
echo "install-deps: installing ${missing[*]}"
# Package lists may be absent on a fresh machine.
if ! apt-get install -y --no-install-recommends "${missing[@]}"; then
    apt-get update -qq
    apt-get install -y --no-install-recommends "${missing[@]}"
fi
