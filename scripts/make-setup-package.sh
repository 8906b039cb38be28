#!/usr/bin/env bash
# Builds the sample setup package in OUT from a finished build:
#
#   make-setup-package.sh OUT
#
# OUT receives Setup.dat (the archives Program, AppData, Database, UpgradeAppData and
# UpgradeDatabase, each a GNU tar stream with its top folder, gzip-compressed), Setup.md5 (the 32
# hexadecimal digits of Setup.dat's MD5 alone) and Setup.ini (the installer's own ini when it runs
# as "Setup"). BUILD_DIR names the build (default build/); the staged trees are kept in STAGE_DIR
# when it is set, else in a temporary folder removed at the end.
#
# The package holds no links and no credentials: the Firebird folder's links, its security
# database and SYSDBA's password are made at install time.
set -Eeuo pipefail
trap 'echo "make-setup-package: failed at line $LINENO: $BASH_COMMAND" >&2' ERR

[[ $# -eq 1 ]] || { echo "usage: $0 OUT" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=firebird-embedded.sh
source "$root/scripts/firebird-embedded.sh"
build=${BUILD_DIR:-$root/build}
out=$1
started=$SECONDS
umask 022

# Product version: the version files and the database's first db_version row.
product_version=7.4.0.0
product_major=7
product_minor=4
# Fixed archive times (2024-01-01 00:00 UTC), so equal trees give equal archives.
mtime=@1704067200

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ -n "${STAGE_DIR:-}" ]]; then
    stage=$STAGE_DIR
    rm -rf "$stage"
else
    stage=$work/stage
fi
mkdir -p "$stage" "$out"
rm -f "$out/Setup.dat" "$out/Setup.md5" "$out/Setup.ini"

# Writes stdin to a file below the stage, making its folders.
put() {
    mkdir -p "$(dirname "$stage/$1")"
    cat >"$stage/$1"
}

# isql-fb embedded, with a configuration and lock folder of its own: the machine's server, its
# configuration and its security database are not touched.
fb=$work/fb
isql=$(command -v isql-fb || command -v isql)

make_database() { # file statements...
    local file=$1
    shift
    {
        echo "SET SQL DIALECT 3;"
        echo "CREATE DATABASE $(sql_quote "$file") USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8;"
        printf '%s\n' "$@"
        echo "COMMIT;"
    } >"$file.sql"
    env -u ISC_USER -u ISC_PASSWORD FIREBIRD="$fb/conf" FIREBIRD_LOCK="$fb/lock" \
        "$isql" -q -b -i "$file.sql" >"$file.log" 2>&1 \
        || { echo "make-setup-package: isql-fb failed for $file:" >&2; cat "$file.log" >&2; exit 1; }
}

# The databases, made in the background while the rest is staged.
make_databases() {
    local home
    home=$(firebird_home)
    mkdir -p "$fb/lock"
    firebird_private_conf "$fb/conf" "$home"
    printf '%s\n' "ServerMode = Super" "DatabaseAccess = Full" "UdfAccess = None" \
        "SecurityDatabase = $fb/security3.fdb" >"$fb/conf/firebird.conf"

    local sql=$root/Projects/TestSupport/sql
    make_database "$work/Data1.fdb" \
        "CREATE TABLE db_version (vermajor INTEGER NOT NULL, verminor INTEGER NOT NULL, verbuild INTEGER NOT NULL);" \
        "INSERT INTO db_version VALUES ($product_major, $product_minor, 0);" \
        "COMMIT;" \
        "INPUT $(sql_quote "$sql/product-schema.sql");"
    make_database "$work/Files.fdb" "INPUT $(sql_quote "$sql/product-files-schema.sql");"
    for folder in Data DataTest; do
        mkdir -p "$stage/Database/Database/$folder"
        cp "$work/Data1.fdb" "$work/Files.fdb" "$stage/Database/Database/$folder/"
    done
}
make_databases &
databases=$!

# --- Program -------------------------------------------------------------------------------------
program=$stage/Program/Program
cmake --install "$build" --prefix "$program" >"$work/install.log" \
    || { cat "$work/install.log" >&2; exit 1; }

# Stand-in for the suite's main program, which is not part of this system.
put Program/Program/CorvellaRoradi <<'EOF'
#!/bin/sh
# Stand-in for the suite's main program.
echo "Corvella Roradi"
EOF
chmod 0755 "$program/CorvellaRoradi"
# Stand-ins for the suite's services, which are not part of this system either: each waits
# until the service manager stops it.
for service in CorvellaFindEngineServer CorvellaTextControlServer CorvellaMailAgent Backend/CorvellaBackend; do
    put "Program/Program/$service" <<'EOF'
#!/bin/sh
# Stand-in for one of the suite's services: waits for SIGTERM.
child=
trap 'kill $child 2>/dev/null; exit 0' TERM
while :; do
    sleep 60 &
    child=$!
    wait $child
done
EOF
    chmod 0755 "$program/$service"
done
put Program/Program/CorvellaRoradi.version.json <<EOF
{"FileVersion":"$product_version","ProductVersion":"$product_version","StringFileInfo":{"ProductName":"Corvella Roradi","FileVersion":"$product_version","ProductVersion":"$product_version","OriginalFilename":"CorvellaRoradi"}}
EOF

# Debian's stock server configuration with the bind address and the installation's own security
# database set.
stock_conf=/etc/firebird/3.0/firebird.conf
python3 - "$stock_conf" "$program/Firebird_3_0/firebird.conf" <<'EOF'
import re, sys
text = open(sys.argv[1], encoding='latin-1').read()
settings = [(r'^#?[ \t]*RemoteBindAddress[ \t]*=.*$', 'RemoteBindAddress = 127.0.0.1'),
            (r'^#?[ \t]*SecurityDatabase[ \t]*=.*$', 'SecurityDatabase = $(this)/security3.fdb')]
for pattern, line in settings:
    found = list(re.finditer(pattern, text, re.M))
    if not found:
        sys.exit('%s: no line for %s' % (sys.argv[1], line))
    # The last one counts; earlier ones become comments.
    last = found[-1]
    text = text[:last.start()] + line + text[last.end():]
    for match in reversed(found[:-1]):
        if not match.group(0).startswith('#'):
            text = text[:match.start()] + '#' + text[match.start():]
open(sys.argv[2], 'w', encoding='latin-1').write(text)
EOF

for build_number in 1 2; do
    version="$product_major, $product_minor, $build_number"
    put "Program/Program/Updates/upd_e$(printf '%02d%02d%02d%02d' "$product_major" "$product_minor" 0 "$build_number").sql" <<EOF
/* Update of the data database to $product_major.$product_minor.$build_number. */
INSERT INTO db_version (vermajor, verminor, verbuild) VALUES ($version);
COMMIT;
EOF
done

mkdir -p "$program/Import/Plug-ins"
if [[ -x "$root/scripts/make-sample-plugins.sh" ]]; then
    "$root/scripts/make-sample-plugins.sh" "$build" "$program/Import/Plug-ins"
fi

# --- AppData ---------------------------------------------------------------------------------------
put AppData/AppData/System.ini <<'EOF'
[StartCenter]
StartTool1=CorvellaRoradi,Corvella Roradi
StartTool2=uninstall,Uninstall

[General]
Language=de
EOF
put AppData/AppData/Forms/Standard.ini <<'EOF'
[Paths]
Forms=%1\Forms
Templates=%1\Templates
UserData=%1\UserData
EOF
put AppData/AppData/Forms/Letter.ini <<'EOF'
[Letter]
Template=Letter.dot
EOF
put AppData/AppData/UserData/default/User.ini <<'EOF'
[User]
Name=default
Language=de
EOF
# The folders that cv.ini names.
for folder in Projects AwfInf Libraries/EModMac Libraries/PModMac Libraries/HModMac Libraries/IModMac \
        Libraries/SModMac Libraries/1ModMac; do
    mkdir -p "$stage/AppData/AppData/$folder"
done

# --- UpgradeAppData: changed ini files, a deleted file and a new one ------------------------------
put UpgradeAppData/AppData/System.ini <<'EOF'
[StartCenter]
StartTool1=CorvellaRoradi,Corvella Roradi
StartTool2=WorkstationSetup,Workstation setup

[General]
Language=de
Theme=light
EOF
put UpgradeAppData/AppData/UserData/default/User.ini <<'EOF'
[User]
Theme=light
EOF
: | put UpgradeAppData/AppData/Forms/Letter.ini.del
put UpgradeAppData/AppData/Forms/Invoice.txt <<'EOF'
Invoice form, delivered by the upgrade.
EOF

# --- Database --------------------------------------------------------------------------------------
put Database/Database/Database.ini <<'EOF'
[Databases]
Data=Data\Data1.fdb
Files=Data\Files.fdb
EOF
put Database/Database/Data/Readme.txt <<'EOF'
Data1.fdb holds the data, Files.fdb the stored files.
EOF

wait "$databases"

# --- UpgradeDatabase ----------------------------------------------------------------------------
put UpgradeDatabase/Database/Database.ini <<'EOF'
[Databases]
Data=Data\Data1.fdb
Files=Data\Files.fdb
Test=DataTest\Data1.fdb
EOF
: | put UpgradeDatabase/Database/Data/Readme.txt.del
put UpgradeDatabase/Database/DataTest/Readme.txt <<'EOF'
The test databases, for trying things out.
EOF

# --- Archives ------------------------------------------------------------------------------------
# Modes as the extractor sets them: folders 0755, files 0644 or 0755; the databases' folders
# 0700, their files 0600.
chmod -R u=rwX,go=rX "$stage"
chmod -R u=rwX,go= "$stage/Database" "$stage/UpgradeDatabase"
if links=$(find "$stage" -type l) && [[ -n "$links" ]]; then
    echo "make-setup-package: links are not allowed in the package:" >&2
    echo "$links" >&2
    exit 1
fi

pack_args=()
jobs=()
for archive in Program AppData Database UpgradeAppData UpgradeDatabase; do
    tree=$(ls "$stage/$archive")
    (
        tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mtime="$mtime" \
            -cf "$work/$archive.tar" -C "$stage/$archive" "$tree"
        gzip -n "$work/$archive.tar"
    ) &
    jobs+=($!)
    pack_args+=("$archive=$work/$archive.tar.gz")
done
for job in "${jobs[@]}"; do
    wait "$job"
done
python3 "$root/scripts/pack-setup-data.py" "$out/Setup.dat" "${pack_args[@]}"
md5=$(md5sum "$out/Setup.dat")
printf '%s' "${md5%% *}" >"$out/Setup.md5"
printf '[GlobalSettings]\nStartProject=Wendeschuetzschaltung\nAppType=1\n' >"$out/Setup.ini"

echo "make-setup-package: $out ($(du -k "$out/Setup.dat" | cut -f1) KiB) in $((SECONDS - started)) s"
