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

# shellcheck source=firebird-embedded.sh
source "$source_dir/scripts/firebird-embedded.sh"

work=$(mktemp -d /tmp/zrsp.XXXXXX)
trap 'rm -rf "$work"' EXIT
conf="$work/conf"
mkdir -p "$work/lock"
firebird_private_conf "$conf" "$(firebird_home)"
cat >"$conf/firebird.conf" <<CONF
SecurityDatabase = $work/security3.fdb
DatabaseAccess = Full
UdfAccess = None
CONF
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
CREATE DATABASE $(sql_quote "$database") USER 'SYSDBA' DEFAULT CHARACTER SET UTF8;
SQL
run_isql -ch UTF8 -i "$source_dir/Projects/TestSupport/sql/product-schema.sql" "$database"
run_isql -ch UTF8 -i "$samples/sample-rows.sql" "$database"

"$tool" "$database" "$samples/catalogue.def" 1 "Sample Kitchen" "$out_dir" "Samples"
"$tool" "$database" "$samples/catalogue.def" 2 "Sample Office" "$out_dir" "Samples"
"$tool" "$database" "$samples/addresses.def" 0 "Sample Addresses" "$out_dir" ""
