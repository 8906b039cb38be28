#!/usr/bin/env bash
# Throw-away Firebird 3 server for the tests.
#
#   test-firebird-server.sh start DIR   set up DIR, start a server on 127.0.0.1 on a free port
#   test-firebird-server.sh stop DIR    stop the server started in DIR
#   test-firebird-server.sh env DIR     print the FIREBIRD and FIREBIRD_LOCK of DIR (for a shell)
#
# DIR should have a short path (the server's shutdown and online actions fail on a long one).
# DIR holds the server's own configuration folder (conf/, given to every Firebird process as
# FIREBIRD), its lock folder, its security database and the file "server.conf" with host, port,
# user, password and configuration folder, which the tests read. Nothing outside DIR is touched:
# every embedded step already runs with DIR's configuration.
set -euo pipefail

usage() {
    echo "usage: $0 start|stop|env DIR" >&2
    exit 2
}

[[ $# -eq 2 ]] || usage
action=$1
dir=$2

server_bin=${FIREBIRD_SERVER_BIN:-/usr/sbin/firebird}
isql_bin=${FIREBIRD_ISQL_BIN:-$(command -v isql-fb || command -v isql || true)}

# shellcheck source=firebird-embedded.sh
source "$(dirname "${BASH_SOURCE[0]}")/firebird-embedded.sh"

conf_dir="$dir/conf"
lock_dir="$dir/lock"
pid_file="$dir/server.pid"
info_file="$dir/server.conf"
log_file="$dir/server.log"

stop_server() {
    [[ -f "$pid_file" ]] || return 0
    local pid
    pid=$(cat "$pid_file")
    # Only a process that still runs our server binary is ours to stop.
    if [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null \
        && [[ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" == "$(readlink -f "$server_bin")" ]]; then
        kill -TERM "$pid" 2>/dev/null || true
        # The server sometimes ignores SIGTERM after clients used events or backups.
        for _ in $(seq 1 50); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$pid" 2>/dev/null; then
            kill -KILL "$pid" 2>/dev/null || true
            for _ in $(seq 1 50); do
                kill -0 "$pid" 2>/dev/null || break
                sleep 0.1
            done
        fi
    fi
    rm -f "$pid_file"
}

free_port() {
    local port
    for _ in $(seq 1 100); do
        port=$((20000 + RANDOM % 40000))
        if ! ss -Htln "sport = :$port" | grep -q .; then
            echo "$port"
            return
        fi
    done
    echo "test-firebird-server: no free port found" >&2
    return 1
}

write_conf() {
    local port=$1
    cat >"$conf_dir/firebird.conf" <<EOF
# Throw-away test server; written by test-firebird-server.sh
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $dir/security3.fdb
ServerMode = Super
DatabaseAccess = Full
UdfAccess = None
EOF
}

setup_dir() {
    local home
    home=$(firebird_home)
    if [[ ! -f "$home/firebird.msg" ]]; then
        echo "test-firebird-server: no Firebird client folder at $home" >&2
        exit 1
    fi
    # Also the template databases that the tests of the last run made from their schema scripts.
    rm -rf "$conf_dir" "$lock_dir" "$dir/security3.fdb" "$info_file" "$dir/templates"
    mkdir -p "$conf_dir" "$lock_dir"
    chmod 700 "$dir"
    firebird_private_conf "$conf_dir" "$home"
    write_conf 0
}

make_security_database() {
    local password=$1
    local security="$dir/security3.fdb"
    local literal
    literal=$(sql_quote "$security")
    # Embedded, with this folder's configuration only.
    FIREBIRD="$conf_dir" FIREBIRD_LOCK="$lock_dir" \
        "$isql_bin" -q -b <<EOF >>"$log_file" 2>&1
CREATE DATABASE $literal USER 'SYSDBA';
EOF
    local sql
    sql=$(find /usr/share/firebird -name security.sql | head -n 1)
    [[ -n "$sql" ]] || { echo "test-firebird-server: security.sql not found" >&2; exit 1; }
    FIREBIRD="$conf_dir" FIREBIRD_LOCK="$lock_dir" \
        "$isql_bin" -q -b -user SYSDBA -i "$sql" "$security" >>"$log_file" 2>&1
    FIREBIRD="$conf_dir" FIREBIRD_LOCK="$lock_dir" \
        "$isql_bin" -q -b -user SYSDBA "$security" <<EOF >>"$log_file" 2>&1
CREATE OR ALTER USER SYSDBA PASSWORD $(sql_quote "$password") USING PLUGIN Srp;
COMMIT;
EOF
}

server_answers() {
    local port=$1 password=$2
    # The password goes through the environment, not the command line.
    FIREBIRD="$conf_dir" FIREBIRD_LOCK="$dir/client-lock" ISC_USER=SYSDBA ISC_PASSWORD="$password" \
        "$isql_bin" -q -b "inet://127.0.0.1:$port/$dir/security3.fdb" \
        <<<"SELECT 1 FROM rdb\$database;" >/dev/null 2>&1
}

start_server() {
    mkdir -p "$dir"
    # The folder may lie in a shared temporary folder: it must be a folder of our own.
    if [[ -L "$dir" || ! -d "$dir" || ! -O "$dir" ]]; then
        echo "test-firebird-server: $dir is not a folder of this user" >&2
        exit 1
    fi
    dir=$(cd "$dir" && pwd)
    conf_dir="$dir/conf"; lock_dir="$dir/lock"; pid_file="$dir/server.pid"
    info_file="$dir/server.conf"; log_file="$dir/server.log"
    stop_server
    : >"$log_file"
    trap 'echo "test-firebird-server: setting up $dir failed:" >&2; tail -n 20 "$log_file" >&2' ERR
    setup_dir
    local password
    password=$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
    make_security_database "$password"
    mkdir -p "$dir/client-lock"

    local attempt port pid
    for attempt in 1 2 3 4 5; do
        port=$(free_port)
        write_conf "$port"
        # Started directly, detached from the test's pipes, so its pid is the server's.
        FIREBIRD="$conf_dir" FIREBIRD_LOCK="$lock_dir" \
            setsid "$server_bin" </dev/null >>"$log_file" 2>&1 &
        pid=$!
        echo "$pid" >"$pid_file"
        for _ in $(seq 1 100); do
            kill -0 "$pid" 2>/dev/null || break
            if server_answers "$port" "$password"; then
                umask 077
                cat >"$info_file" <<EOF
host=127.0.0.1
port=$port
user=SYSDBA
password=$password
firebird=$conf_dir
lock=$lock_dir
EOF
                echo "test-firebird-server: pid $pid on 127.0.0.1:$port (attempt $attempt)"
                return 0
            fi
            sleep 0.1
        done
        stop_server
        echo "test-firebird-server: server did not answer on port $port" >>"$log_file"
    done
    echo "test-firebird-server: could not start the server, see $log_file" >&2
    tail -n 20 "$log_file" >&2 || true
    exit 1
}

case "$action" in
    start) start_server ;;
    stop)
        if [[ -d "$dir" ]]; then
            dir=$(cd "$dir" && pwd)
            pid_file="$dir/server.pid"
            stop_server
            rm -f "$dir/server.conf"
        fi
        echo "test-firebird-server: stopped"
        ;;
    env)
        dir=$(cd "$dir" && pwd)
        echo "export FIREBIRD=$dir/conf FIREBIRD_LOCK=$dir/lock"
        ;;
    *) usage ;;
esac
