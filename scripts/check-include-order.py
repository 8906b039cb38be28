#!/usr/bin/env python3
"""Checks that no include of a deliverable's sources runs from a lower folder to a higher one.

    check-include-order.py SOURCE_DIR DOC HEADING

The order of SOURCE_DIR's subfolders, bottom up, is the list under the heading HEADING of the
document DOC, one line "- `<Folder>/`: ..." each; a file may include only files of its own
folder and of folders listed before it. Headers are included by file name. Every subfolder must
be listed, and no file name may occur in two folders.
"""
import os
import re
import sys

source, doc, heading = sys.argv[1:4]
order, inside = [], False
for line in open(doc, encoding='utf-8'):
    if line.startswith('#'):
        inside = line.strip() == heading
    elif inside and (m := re.match(r'- `(\w+)/`', line)):
        order.append(m.group(1))
rank = {name: i for i, name in enumerate(order)}
folders = sorted(d for d in os.listdir(source) if os.path.isdir(os.path.join(source, d)))
errors = [f'{d}/ is not in the list under "{heading}" in {doc}' for d in folders if d not in rank]
errors += [f'{d}/ is listed but does not exist' for d in order if d not in folders]
errors += [f'{d}/ is listed twice' for d in set(order) if order.count(d) > 1]

home = {}
for d in folders:
    for name in os.listdir(os.path.join(source, d)):
        if not os.path.isfile(os.path.join(source, d, name)):
            continue
        if name in home:
            errors.append(f'{name} lies in {home[name]}/ and {d}/')
        home[name] = d
for d in folders:
    for name in sorted(os.listdir(os.path.join(source, d))):
        if not name.endswith(('.h', '.cpp')):
            continue
        text = open(os.path.join(source, d, name), encoding='utf-8', errors='replace').read()
        for included in re.findall(r'^\s*#\s*include\s*"([^"]+)"', text, re.M):
            target = home.get(os.path.basename(included))
            if target in rank and d in rank and rank[target] > rank[d]:
                errors.append(f'{d}/{name} includes {included} of {target}/, which lies above {d}/')

print('\n'.join(errors) or f'{len(folders)} folders, no include runs upward')
sys.exit(1 if errors else 0)
