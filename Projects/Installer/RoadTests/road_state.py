#!/usr/bin/env python3
"""Prints what an installer sandbox holds, read straight from its files, as one JSON object.

Usage: road_state.py ROOT

  uninstall  uninstall entries: key name -> {value name: value}
  keys       every key path of HKEY_LOCAL_MACHINE that holds a value
  shares     [{name, path}]
  services   [{name, binaryPathName, dependencies, running}]
  files      every file and link below ROOT outside the platform's own state, relative, sorted
"""
import base64
import json
import os
import struct
import sys

UNINSTALL = ['SOFTWARE', 'Microsoft', 'Windows', 'CurrentVersion', 'Uninstall']


def load(path, default):
    try:
        with open(path, encoding='utf-8') as f:
            return json.load(f)
    except FileNotFoundError:
        return default


def value_of(value):
    raw = base64.b64decode(value.get('data', ''))
    kind = value.get('type')
    if kind in (1, 2):
        return raw.decode('utf-16-le').split('\0')[0]
    if kind == 7:
        return [s for s in raw.decode('utf-16-le').split('\0') if s]
    if kind == 4 and len(raw) == 4:
        return struct.unpack('<I', raw)[0]
    return raw.hex()


def find(node, path):
    for name in path:
        node = next((k for k in node.get('keys', []) if k['name'].lower() == name.lower()), None)
        if node is None:
            return None
    return node


def key_paths(node, prefix, out):
    for key in node.get('keys', []):
        path = prefix + '\\' + key['name'] if prefix else key['name']
        if key.get('values'):
            out.append(path)
        key_paths(key, path, out)
    return out


def start_ticks(pid):
    try:
        with open('/proc/%d/stat' % pid) as f:
            text = f.read()
        return int(text[text.rindex(')') + 2:].split()[19])
    except (OSError, ValueError, IndexError):
        return None


def running(record):
    run = record.get('run') or {}
    pid = run.get('pid')
    if not pid or 'stopRequested' in run:
        return False
    return start_ticks(int(pid)) == int(run.get('startTicks', -1))


def main():
    root = sys.argv[1]
    machine = os.path.join(root, 'machine')
    hive = load(os.path.join(machine, 'registry.HKEY_LOCAL_MACHINE.json'), {})
    entries = find(hive, UNINSTALL) or {}
    state = {
        'uninstall': {k['name']: {v['name']: value_of(v) for v in k.get('values', [])}
                      for k in entries.get('keys', [])},
        'keys': sorted(key_paths(hive, '', [])),
        'shares': [{'name': s['name'], 'path': s.get('path', '')}
                   for s in load(os.path.join(machine, 'shares.json'), {}).get('shares', [])],
        'services': [{'name': s['name'], 'binaryPathName': s.get('binaryPathName', ''),
                      'dependencies': s.get('dependencies', []), 'running': running(s)}
                     for s in load(os.path.join(machine, 'services.json'), {}).get('services', [])],
    }
    files = []
    for folder, dirs, names in os.walk(root):
        relative = os.path.relpath(folder, root)
        if relative == 'machine' or relative.startswith('machine' + os.sep):
            dirs[:] = []
            continue
        for name in names + [d for d in dirs if os.path.islink(os.path.join(folder, d))]:
            files.append(os.path.normpath(os.path.join(relative, name)))
    state['files'] = sorted(files)
    json.dump(state, sys.stdout, indent=1, sort_keys=True)


if __name__ == '__main__':
    main()
