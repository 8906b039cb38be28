#!/usr/bin/env python3
"""Fails when a compile command of the build carries a folder of this clone in a definition.

Such an object differs between clones and misses the compiler cache in every new one; a path a
source needs comes through zr_path_definitions instead (cmake/ZrDeliverable.cmake).

    check-cache-paths.py <compile_commands.json> <source folder> <build folder> [<allowed NAME> ...]

<allowed NAME>: definitions that must stay literal (read before the program starts).
"""
import json
import re
import shlex
import sys


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    commands, source, build = sys.argv[1:4]
    allowed = set(sys.argv[4:])
    with open(commands, encoding='utf-8') as f:
        entries = json.load(f)
    folders = [source.rstrip('/') + '/', build.rstrip('/') + '/']
    found = []
    for entry in entries:
        arguments = entry.get('arguments') or shlex.split(entry['command'])
        for argument in arguments:
            match = re.match(r'-D(\w+)=(.*)', argument)
            if not match or match.group(1) in allowed:
                continue
            if any(folder in match.group(2) for folder in folders) or re.search(r'/tmp/zr-', match.group(2)):
                found.append(f"{entry['file']}: -D{match.group(1)}={match.group(2)}")
    if not entries:
        sys.exit(f'{commands}: no compile commands')
    for line in found:
        print(line)
    if found:
        print(f'{len(found)} definitions name a folder of this clone; give them through zr_path_definitions')
        return 1
    print(f'{len(entries)} compile commands, none names a folder of this clone')
    return 0


if __name__ == '__main__':
    sys.exit(main())
