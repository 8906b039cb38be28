# Sourced by scripts that run Firebird tools or a server under a private configuration folder.

# The Firebird folder of Debian's client library (plugins, character sets, messages), or
# FIREBIRD_HOME when set.
firebird_home() {
    if [[ -n "${FIREBIRD_HOME:-}" ]]; then
        echo "$FIREBIRD_HOME"
        return
    fi
    local lib
    # awk reads to the end: an early exit would fail ldconfig's write under pipefail.
    lib=$(ldconfig -p | awk '/libfbclient\.so\.2 .*x86-64/ && !lib {lib = $NF} END {print lib}')
    [[ -n "$lib" ]] || lib=$(ldconfig -p | awk '/libfbclient\.so\.2/ && !lib {lib = $NF} END {print lib}')
    [[ -n "$lib" ]] || { echo "no Firebird client library found" >&2; return 1; }
    echo "$(dirname "$(readlink -f "$lib")")/firebird/3.0"
}

# Fills the configuration folder CONF (which must not exist yet or be empty) with links to the
# Firebird folder HOME and an empty databases.conf; the caller writes firebird.conf.
firebird_private_conf() {
    local conf=$1 home=$2 name
    mkdir -p "$conf/intl"
    for name in plugins UDF firebird.msg plugins.conf intl/fbintl.conf; do
        ln -s "$home/$name" "$conf/$name"
    done
    # The character-set module is not found through a link: copy it.
    cp "$home/intl/libfbintl.so" "$conf/intl/"
    : >"$conf/databases.conf"
}

# A text as an SQL string literal.
sql_quote() {
    printf "'%s'" "${1//\'/\'\'}"
}
