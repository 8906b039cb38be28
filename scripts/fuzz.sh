#!/usr/bin/env bash
# Builds the setup data and CSV fuzz targets with clang-14 (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs them side by side, each for FUZZ_SECONDS
# (default 60).
# A crash fails the run; its input is copied to Projects/<Name>/Fuzz/regressions/<target>/,
# whose files every later run executes first.
#
#   fuzz.sh                 build, then run every target side by side
#   fuzz.sh build           build the targets and their seeds only
#   fuzz.sh run             run every target that "build" made side by side (the test command's
#                           CTest test Fuzz.run)
#   fuzz.sh run <target>    run one target that "build" made
set -euo pipefail
mode=${1:-all}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-60}
source_dir=$root/Projects/Installer/Source/Setup
fuzz_dir=$root/Projects/Installer/Fuzz
seeds=$out/seeds
base_fuzz_dir=$root/Projects/Base/Fuzz
run() { # target seed-folder [fuzz-folder]; what it prints goes to $out/<target>.log
    local target=$1 corpus=$out/corpus/$1 regressions=${3:-$fuzz_dir}/regressions/$1
    mkdir -p "$corpus" "$regressions" "$out/crashes/$target"
    cp -n "$2"/* "$corpus"/ 2>/dev/null || true
    echo "== fuzz $target for ${seconds}s" > "$out/$target.log"
    if ! "$out/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$out/crashes/$target/" "$corpus" "$regressions" >> "$out/$target.log" 2>&1; then
        cp "$out/crashes/$target"/* "$regressions"/ 2>/dev/null || true
        echo "fuzz: $target failed; its input is kept in $regressions" >> "$out/$target.log"
        return 1
    fi
}
run_all() {
    # The targets run side by side, each for its own time; their output follows, one after another.
    targets=(ZrSetupDataDirectoryFuzz ZrTarStreamFuzz ZrCsvReaderFuzz)
    pids=()
    run ZrSetupDataDirectoryFuzz "$seeds/dat" &
    pids+=($!)
    run ZrTarStreamFuzz "$seeds/tar" &
    pids+=($!)
    run ZrCsvReaderFuzz "$seeds/csv" "$base_fuzz_dir" &
    pids+=($!)
    status=0
    for i in "${!targets[@]}"; do
        failed=0
        wait "${pids[$i]}" || failed=1
        cat "$out/${targets[$i]}.log"
        if ((failed)); then
            grep '^fuzz: ' "$out/${targets[$i]}.log" >&2 || true
            status=1
        fi
    done
    return $status
}
if [[ $mode == run && -z ${2:-} ]]; then
    for target in ZrSetupDataDirectoryFuzz ZrTarStreamFuzz ZrCsvReaderFuzz; do
        [[ -x $out/$target ]] || { echo "fuzz.sh run: $out/$target is not built (fuzz.sh build)" >&2; exit 2; }
    done
    run_all
    exit
elif [[ $mode == run ]]; then
    target=$2
    case $target in
    ZrSetupDataDirectoryFuzz) set -- "$seeds/dat" ;;
    ZrTarStreamFuzz) set -- "$seeds/tar" ;;
    ZrCsvReaderFuzz) set -- "$seeds/csv" "$base_fuzz_dir" ;;
    *) echo "fuzz.sh run: unknown target '$target'" >&2; exit 2 ;;
    esac
    [[ -x $out/$target ]] || { echo "fuzz.sh run: $out/$target is not built (fuzz.sh build)" >&2; exit 2; }
    status=0
    run "$target" "$@" || status=$?
    cat "$out/$target.log"
    exit $status
elif [[ $mode != all && $mode != build ]]; then
    echo "usage: fuzz.sh [build | run [<target>]]" >&2
    exit 2
fi

mkdir -p "$out/include" "$out/seeds"
printf '#pragma once\n#define CORVELLAINSTALLERLIB_EXPORT\n' > "$out/include/CorvellaInstallerLibExport.h"
printf '#pragma once\n#define ZRBASE_EXPORT\n' > "$out/include/ZrBaseExport.h"
printf '#pragma once\n#define ZRCORE_EXPORT\n' > "$out/include/ZrCoreExport.h"
csv_dir=$root/Projects/Base/Source/Csv

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -I"$out/include" -I"$source_dir" $(pkg-config --cflags Qt5Core))
libs=($(pkg-config --libs Qt5Core) -lz)
build() { # target sources...
    local target=$1
    shift
    clang++-14 "${flags[@]}" "$@" "${libs[@]}" -o "$out/$target"
}
build ZrSetupDataDirectoryFuzz "$fuzz_dir/ZrSetupDataDirectoryFuzz.cpp" "$source_dir/ZrSetupDataDirectory.cpp"
build ZrTarStreamFuzz "$fuzz_dir/ZrTarStreamFuzz.cpp" "$source_dir/ZrArchiveStream.cpp" "$source_dir/ZrTarStream.cpp"
build ZrCsvReaderFuzz -I"$csv_dir" -I"$root/Projects/Core/Source" $(pkg-config --cflags --libs Qt5Gui) \
    "$base_fuzz_dir/ZrCsvReaderFuzz.cpp" "$csv_dir/ZrCsvReader.cpp" "$csv_dir/ZrCsvExport.cpp" \
    "$root/Projects/Core/Source/ZrTextHelpers.cpp"

# Seeds: small archives made by GNU tar, gzip, Python's tarfile and the packer.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Program/$(printf 'L%.0s' {1..120})" "$work/Program/sub" "$seeds/tar" "$seeds/dat" "$seeds/csv"
printf 'long\n' > "$work/Program/$(printf 'L%.0s' {1..120})/$(printf 'n%.0s' {1..110})"
printf '[A]\nk=1\n' > "$work/Program/sub/app.ini"
: > "$work/Program/old.dll.del"
head -c 512 /dev/zero > "$work/Program/block"
tar --format=gnu --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf "$seeds/tar/gnu.tar" -C "$work" Program
gzip -n -c "$seeds/tar/gnu.tar" > "$seeds/tar/gnu.tar.gz"
python3 - "$seeds/tar" <<'PY'
import io, sys, tarfile
def make(path, entries):
    with tarfile.open(path, 'w', format=tarfile.GNU_FORMAT) as t:
        for name, kind, data in entries:
            i = tarfile.TarInfo(name)
            if kind == 'dir':
                i.type = tarfile.DIRTYPE
                t.addfile(i)
            elif kind == 'sym':
                i.type = tarfile.SYMTYPE
                i.linkname = data
                t.addfile(i)
            else:
                i.size = len(data)
                t.addfile(i, io.BytesIO(data))
folder = sys.argv[1]
make(folder + '/hostile.tar', [('Program/', 'dir', None), ('Program/a\\..\\x', 'file', b'x'), ('../x', 'file', b'y')])
make(folder + '/link.tar', [('l' * 150, 'sym', 'a'), ('a', 'file', b'')])
PY
python3 "$root/scripts/pack-setup-data.py" "$seeds/dat/Setup.dat" Program="$seeds/tar/gnu.tar.gz" AppData="$seeds/tar/hostile.tar"

# CSV seeds: files written by Python's csv module behind the first byte that picks the reading
# (header, character set), and rows for the round trip behind 0x01.
python3 - "$seeds/csv" <<'PY'
import csv, io, sys
rows = [['Number', 'Text', 'Note'], ['1', 'semi;colon', 'say "hi"'], ['2', 'two\nlines', 'crlf\r\nin'],
        ['3', '\u00c4rger \u20ac', ''], ['', '', '']]
folder = sys.argv[1]
for name, terminator, quoting in [('min-crlf', '\r\n', csv.QUOTE_MINIMAL), ('all-lf', '\n', csv.QUOTE_ALL)]:
    text = io.StringIO(newline='')
    csv.writer(text, delimiter=';', lineterminator=terminator, quoting=quoting).writerows(rows)
    for mode, encoding in [(2, 'utf-8-sig'), (6, 'cp1252'), (0, 'utf-8')]:
        with open('%s/%s-%d.csv' % (folder, name, mode), 'wb') as f:
            f.write(bytes([mode]) + text.getvalue().encode(encoding))
with open(folder + '/roundtrip', 'wb') as f:
    f.write(b'\x01' + b'\x1e'.join(b'\x1f'.join(r.encode('latin-1', 'replace') for r in row) for row in rows))
PY

if [[ $mode == build ]]; then
    exit 0
fi
run_all
