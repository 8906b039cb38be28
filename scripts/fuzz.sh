#!/usr/bin/env bash
# Builds the fuzz targets with clang-14 (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs them, FUZZ_JOBS (default 3) side by side, each for FUZZ_SECONDS
# (default 30): the setup data directory, tar stream, CSV, older settings text, settings XML and
# hosted-resource name targets, by default in two rounds of three.
# A crash fails the run; its input is copied to Projects/<Name>/Fuzz/regressions/<target>/,
# whose files every later run executes first.
#
#   fuzz.sh                 build, then run every target
#   fuzz.sh build           build the targets and their seeds that are out of date, nothing
#                           else (the build's target ZrFuzzTargets)
#   fuzz.sh run             run every target that "build" made
#   fuzz.sh run <target>    run one target that "build" made (the test command's CTest tests
#                           Fuzz.<target>)
set -euo pipefail
mode=${1:-all}
root=$(cd "$(dirname "$0")/.." && pwd)
out=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-3}
source_dir=$root/Projects/Installer/Source/Setup
seeds=$out/seeds
# Each target's seed folder (below $seeds) and the project whose Fuzz/ folder holds its source and
# its regressions.
targets=(ZrSetupDataDirectoryFuzz ZrTarStreamFuzz ZrCsvReaderFuzz ZrDelphiSettingsTextFuzz
         ZrSettingsXmlReaderFuzz ZrWebResourcesFuzz)
declare -A seed_of=([ZrSetupDataDirectoryFuzz]=dat [ZrTarStreamFuzz]=tar [ZrCsvReaderFuzz]=csv
                    [ZrDelphiSettingsTextFuzz]=delphi [ZrSettingsXmlReaderFuzz]=xml [ZrWebResourcesFuzz]=web)
declare -A project_of=([ZrSetupDataDirectoryFuzz]=Installer [ZrTarStreamFuzz]=Installer
                       [ZrCsvReaderFuzz]=Base [ZrDelphiSettingsTextFuzz]=Base
                       [ZrSettingsXmlReaderFuzz]=Controls [ZrWebResourcesFuzz]=Controls)
run() { # target; what it prints goes to $out/<target>.log
    local target=$1
    local corpus=$out/corpus/$target regressions=$root/Projects/${project_of[$1]}/Fuzz/regressions/$target
    mkdir -p "$corpus" "$regressions" "$out/crashes/$target"
    cp -n "$seeds/${seed_of[$target]}"/* "$corpus"/ 2>/dev/null || true
    echo "== fuzz $target for ${seconds}s" > "$out/$target.log"
    if ! "$out/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
            -artifact_prefix="$out/crashes/$target/" "$corpus" "$regressions" >> "$out/$target.log" 2>&1; then
        cp "$out/crashes/$target"/* "$regressions"/ 2>/dev/null || true
        echo "fuzz: $target failed; its input is kept in $regressions" >> "$out/$target.log"
        return 1
    fi
}
run_all() {
    # Rounds of $jobs targets side by side, each for its own time, so that a run holds $jobs cores;
    # the output of a round follows, one target after another.
    local status=0 first i failed target
    for ((first = 0; first < ${#targets[@]}; first += jobs)); do
        local round=("${targets[@]:first:jobs}") pids=()
        for target in "${round[@]}"; do
            run "$target" &
            pids+=($!)
        done
        for i in "${!round[@]}"; do
            failed=0
            wait "${pids[$i]}" || failed=1
            cat "$out/${round[$i]}.log"
            if ((failed)); then
                grep '^fuzz: ' "$out/${round[$i]}.log" >&2 || true
                status=1
            fi
        done
    done
    return $status
}
if [[ $mode == run && -z ${2:-} ]]; then
    for target in "${targets[@]}"; do
        [[ -x $out/$target ]] || { echo "fuzz.sh run: $out/$target is not built (fuzz.sh build)" >&2; exit 2; }
    done
    run_all
    exit
elif [[ $mode == run ]]; then
    target=$2
    [[ -n ${seed_of[$target]:-} ]] || { echo "fuzz.sh run: unknown target '$target'" >&2; exit 2; }
    [[ -x $out/$target ]] || { echo "fuzz.sh run: $out/$target is not built (fuzz.sh build)" >&2; exit 2; }
    status=0
    run "$target" || status=$?
    cat "$out/$target.log"
    exit $status
elif [[ $mode != all && $mode != build ]]; then
    echo "usage: fuzz.sh [build | run [<target>]]" >&2
    exit 2
fi

mkdir -p "$out/include" "$out/seeds"
for library in CorvellaInstallerLib ZrBase ZrCore ZrControls; do
    # Written once: a newer header would make every target out of date.
    header=$out/include/${library}Export.h
    [[ -f $header ]] || printf '#pragma once\n#define %s_EXPORT\n' "${library^^}" > "$header"
done
fuzz_dir=$root/Projects/Installer/Fuzz
base_fuzz_dir=$root/Projects/Base/Fuzz
controls_fuzz_dir=$root/Projects/Controls/Fuzz
csv_dir=$root/Projects/Base/Source/Csv
settings_dir=$root/Projects/Base/Source/Settings
utilities_dir=$root/Projects/Controls/Source/Utilities
web_dir=$root/Projects/Controls/Source/Web

flags=(-std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all
       -I"$out/include" -I"$source_dir" -I"$root/Projects/TestSupport/Source" $(pkg-config --cflags Qt5Core))
libs=($(pkg-config --libs Qt5Core) -lz)
build() { # target sources...; a target newer than this script and every file it was made from stays
    local target=$1 dep
    shift
    if [[ -x $out/$target && -f $out/$target.d && $out/$target -nt $0 ]]; then
        local current=1
        for dep in $(sed -e 's/^[^:]*://' -e 's/\\$//' "$out/$target.d"); do
            [[ -e $dep && ! $dep -nt $out/$target ]] || { current=0; break; }
        done
        ((current)) && return
    fi
    rm -f "$out/$target.d"
    clang++-14 "${flags[@]}" "$@" "${libs[@]}" -o "$out/$target"
    clang++-14 "${flags[@]}" -Wno-unused-command-line-argument -MM "$@" > "$out/$target.d"
}
build ZrSetupDataDirectoryFuzz "$fuzz_dir/ZrSetupDataDirectoryFuzz.cpp" "$source_dir/ZrSetupDataDirectory.cpp"
build ZrTarStreamFuzz "$fuzz_dir/ZrTarStreamFuzz.cpp" "$source_dir/ZrArchiveStream.cpp" "$source_dir/ZrTarStream.cpp"
build ZrCsvReaderFuzz -I"$csv_dir" -I"$root/Projects/Core/Source" $(pkg-config --cflags --libs Qt5Gui) \
    "$base_fuzz_dir/ZrCsvReaderFuzz.cpp" "$csv_dir/ZrCsvReader.cpp" "$csv_dir/ZrCsvExport.cpp" \
    "$root/Projects/Core/Source/ZrTextHelpers.cpp"
build ZrDelphiSettingsTextFuzz -I"$settings_dir" "$base_fuzz_dir/ZrDelphiSettingsTextFuzz.cpp" \
    "$settings_dir/ZrDelphiSettingsText.cpp"
build ZrSettingsXmlReaderFuzz -I"$utilities_dir" -I"$root/Projects/Core/Source" \
    "$controls_fuzz_dir/ZrSettingsXmlReaderFuzz.cpp" "$utilities_dir/ZrSettingsXmlReader.cpp" \
    "$root/Projects/Core/Source/ZrStoredGeometry.cpp"
build ZrWebResourcesFuzz -I"$web_dir" "$controls_fuzz_dir/ZrWebResourcesFuzz.cpp" "$web_dir/ZrWebResources.cpp"

make_seeds() { # the bodies of the Python parts below keep their own indentation
# Seeds: small archives made by GNU tar, gzip, Python's tarfile and the packer.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/Program/$(printf 'L%.0s' {1..120})" "$work/Program/sub"
for target in "${targets[@]}"; do
    mkdir -p "$seeds/${seed_of[$target]}"
done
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

# Older settings texts (mode byte 0x00: CR LF lines; 0x02 turns LF into CR LF), settings documents
# written by Python's ElementTree behind the byte picking the reads, and hosted-resource paths and
# URLs behind the byte picking the root and the URL form.
python3 - "$seeds" <<'PY'
import sys
import xml.etree.ElementTree as ET
folder = sys.argv[1]
texts = {'plain': b'\x00[Layout]\r\nWidth=640\r\nHeight=480\r\n[Print]\r\nCopies=2\r\n',
         'odd': b'\x00k=before\r\n[[Odd]]x\r\na=b=c\r\n=\r\n\r\n[\r\nkey=\xc3\xa4\r\n',
         'lf': b'\x02[Main]\nLast=1\n[Grid]\nCols=a;b\n'}
for name, data in texts.items():
    with open('%s/delphi/%s' % (folder, name), 'wb') as f:
        f.write(data)
def document(*children):
    root = ET.Element('Dock')
    for tag, attributes in children:
        ET.SubElement(root, tag, {k: str(v) for k, v in attributes.items()})
    return ET.tostring(root, encoding='utf-8', xml_declaration=True)
rect = ('QRect', {'x': 10, 'y': -20, 'width': 640, 'height': 480})
huge = ('QRect', {'x': 2147483647, 'y': -2147483648, 'width': 2147483647, 'height': -1})
documents = {'rect-state': (0x02, document(rect, ('WindowState', {'state': 2}))),
             'state-rect': (0x04, document(('WindowState', {'state': 6}), rect)),
             'huge': (0xfe, document(huge, ('WindowState', {'state': -1}))),
             'missing': (0x03, document(('Name', {'value': 'main'})))}
for name, (mode, data) in documents.items():
    with open('%s/xml/%s' % (folder, name), 'wb') as f:
        f.write(bytes([mode]) + data)
web = {'path': b'\x00/html/start.html', 'dots': b'\x01/a/./b/../x..y.js', 'empty': b'\x03',
       'url': b'\x0ahttps://app/%2e%2e/a%20b.css?q#f', 'control': b'\x08https://app/x%00.png',
       'root': b'\x0ehosted/../web/\nhttps://App/*/index.html'}
for name, data in web.items():
    with open('%s/web/%s' % (folder, name), 'wb') as f:
        f.write(data)
PY
touch "$seeds/.made"
}
# The seeds are made again when this script or the packer has changed.
if [[ ! $seeds/.made -nt $0 || ! $seeds/.made -nt $root/scripts/pack-setup-data.py ]]; then
    make_seeds
fi

if [[ $mode == build ]]; then
    exit 0
fi
run_all
