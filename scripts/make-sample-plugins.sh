#!/usr/bin/env bash
# Makes the sample plug-in files with the build's plugin-export program.
#
#   make-sample-plugins.sh BUILD-DIR OUT-DIR
#
# A throw-away database is made with isql-fb (embedded) from the product schema and the sample
# rows, under a private Firebird configuration and lock folder: nothing outside a temporary
# folder is touched (no server, the machine's security database unused). The sample plug-ins
# are written into OUT-DIR.
set -euo pipefail

[[ $# -eq 2 ]] || { echo "usage: $0 BUILD-DIR OUT-DIR" >&2; exit 2; }
build_dir=$(cd "$1" && pwd)
out_dir=$2
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
samples="$source_dir/tools/plugin-export/samples"
tool="$build_dir/tools/plugin-export/plugin-export"
isql_bin=${FIREBIRD_ISQL_BIN:-$(command -v isql-fb || command -v isql || true)}

[[ -x "$tool" ]] || { echo "make-sample-plugins: $tool not built" >&2; exit 1; }
[[ -n "$isql_bin" ]] || { echo "make-sample-plugins: isql-fb not found" >&2; exit 1; }
mkdir -p "$out_dir"

# The client library's own folder holds the plugins, character sets and messages.
find_home() {
    if [[ -n "${FIREBIRD_HOME:-}" ]]; then
        echo "$FIREBIRD_HOME"
        return
    fi
    local lib
    lib=$(ldconfig -p | awk '/libfbclient\.so\.2 .*x86-64/ {print $NF; exit}')
    [[ -n "$lib" ]] || lib=$(ldconfig -p | awk '/libfbclient\.so\.2/ {print $NF; exit}')
    lib=$(readlink -f "$lib")
    echo "$(dirname "$lib")/firebird/3.0"
}

work=$(mktemp -d /tmp/zrsp.XXXXXX)
trap 'rm -rf "$work"' EXIT
home=$(find_home)
conf="$work/conf"
mkdir -p "$conf/intl" "$work/lock"
for name in plugins firebird.msg plugins.conf; do
    ln -s "$home/$name" "$conf/$name"
done
# The character-set module is not found through a linked folder: copy it.
cp "$home/intl/libfbintl.so" "$conf/intl/"
ln -s "$home/intl/fbintl.conf" "$conf/intl/fbintl.conf"
cat >"$conf/firebird.conf" <<CONF
SecurityDatabase = $work/security3.fdb
DatabaseAccess = Full
UdfAccess = None
CONF
: >"$conf/databases.conf"
export FIREBIRD="$conf" FIREBIRD_LOCK="$work/lock"
export ISC_USER=SYSDBA
unset ISC_PASSWORD
# A sanitizer build of the tool: its leak scan at exit trips over the Firebird plug-ins' thread
# storage now and then; leaks are not what this script is about.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:intercept_tls_get_addr=0}

database="$work/sample.fdb"
log="$work/isql.log"
run_isql() {
    if ! "$isql_bin" -q -b "$@" >>"$log" 2>&1; then
        echo "make-sample-plugins: isql-fb failed:" >&2
        tail -n 20 "$log" >&2
        exit 1
    fi
}
run_isql <<SQL
CREATE DATABASE '$database' USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;
SQL
run_isql -ch UTF8 -i "$source_dir/Projects/TestSupport/sql/product-schema.sql" "$database"
run_isql -ch UTF8 -i "$samples/sample-rows.sql" "$database"

"$tool" "$database" "$samples/catalogue.def" 1 "Sample Kitchen" "$out_dir" "Samples"
"$tool" "$database" "$samples/catalogue.def" 2 "Sample Office" "$out_dir" "Samples"
"$tool" "$database" "$samples/addresses.def" 0 "Sample Addresses" "$out_dir" ""
