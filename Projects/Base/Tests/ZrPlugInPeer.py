#!/usr/bin/env python3
"""Second implementation of the plug-in data file format (".pli"), for the tests.

  ZrPlugInPeer.py decode FILE            the file as JSON on standard output
  ZrPlugInPeer.py encode FILE            writes FILE from the JSON on standard input
  ZrPlugInPeer.py prim                   JSON list of [kind, value] on standard input; the hex
                                         bytes of each on one line (kinds below, in encode_prim)

A document: {"version", "key", "tables": [{"name", "keys", "references": [[master, field,
referencing, field, condition]], "fields": [[name, code, size, constant]]}], "records":
[[table index, [values]]], "strings": [[key, value]]} with optional raw overrides for damaged
files: "generation", "magic", "formatVersion", "formatRevision", "tableCount", "recordCount",
"rawBlock" (hex, unscrambled header block), "rawContent" (hex, in place of the records and the
end marker), "noEnd", "truncate" (bytes kept). Values: null, int, float, string, [day, time]
for timestamps, {"hex": ...} for blobs, "T"/"F" for booleans.
"""

import json
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
FORMAT_HEADER = os.path.join(HERE, '..', 'Source', 'PlugIns', 'ZrPlugInFileFormat.h')


def read_constants(path=FORMAT_HEADER):
    constants = {}
    with open(path, encoding='utf-8') as header:
        for line in header:
            match = re.match(r'\s*constexpr\s+\w+\s+(\w+)\s*=\s*(-?(?:0x[0-9A-Fa-f]+|\d+))\s*;', line)
            if match:
                constants[match.group(1)] = int(match.group(2), 0)
    return constants


C = read_constants()
CODEC = 'cp1252'
NULL, VALID = b'\xff', b'\x00'


def crc16_x25(data):
    crc = 0xFFFF
    for byte in data:
        crc ^= byte
        for _ in range(8):
            crc = (crc >> 1) ^ 0x8408 if crc & 1 else crc >> 1
    return ~crc & 0xFFFF


def scramble(block, key):
    block = bytearray(block)
    if key:
        state = crc16_x25(key.encode(CODEC))
        for i in range(len(block)):
            state = (state * C['ScrambleMultiplier'] + C['ScrambleIncrement']) & 0xFFFFFFFF
            block[i] ^= (state >> 16) & 0xFF
        return bytes(block)
    piece = C['ScramblePieceLength']
    out = bytearray()
    for start in range(0, len(block), piece):
        out += bytes(b ^ C['ScrambleMask'] for b in reversed(block[start:start + piece]))
    return bytes(out)


def varint(value):
    value &= 0xFFFFFFFFFFFFFFFF
    if value & (0xFF << 56):
        out = [value & 0xFF]
        value >>= 8
        for _ in range(8):
            out.append((value & 0x7F) | 0x80)
            value >>= 7
        return bytes(reversed(out))
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    return bytes(reversed(out))


def value_type(code):
    code &= ~1
    return {448: 'string', 452: 'string', 480: 'double', 482: 'double', 496: 'integer', 500: 'integer',
            510: 'timestamp', 520: 'blob', 540: 'array', 560: 'timestamp', 570: 'timestamp',
            580: 'integer', 1024: 'boolean'}.get(code)


def encode_value(kind, value):
    if kind == 'array' or kind is None:  # no bytes; an unknown code has none the peer could write
        return b''
    if value is None:
        return NULL
    if kind == 'integer':
        return VALID + varint(int(value))
    if kind == 'double':
        return VALID + struct.pack('<d', value)
    if kind == 'timestamp':
        return VALID + struct.pack('<ii', value[0], value[1])
    if kind in ('string', 'boolean'):
        data = value.encode(CODEC)
        return VALID + varint(len(data)) + data if data else NULL
    if kind == 'blob':
        data = bytes.fromhex(value['hex'])
        return VALID + varint(len(data)) + data
    raise ValueError(kind)


def key_field(key):
    data = key.encode(CODEC)[:C['HeaderKeySize']]
    return b' ' * (C['HeaderKeySize'] - len(data)) + data


def hdr_string(text):
    data = text.encode(CODEC)
    return struct.pack('<i', len(data)) + data


def header_block(tables):
    out = b''
    for table in tables:
        out += hdr_string(table['name']) + hdr_string(table.get('keys', ''))
        out += struct.pack('<h', len(table.get('references', [])))
        for reference in table.get('references', []):
            out += b''.join(hdr_string(part) for part in reference)
        out += struct.pack('<h', len(table['fields']))
        for name, code, size, constant in table['fields']:
            out += hdr_string(name) + struct.pack('<hh', code, size) + hdr_string(constant)
    return out


def encode(doc):
    tables = doc.get('tables', [])
    records = doc.get('records', [])
    block = bytes.fromhex(doc['rawBlock']) if 'rawBlock' in doc else header_block(tables)
    block = scramble(block, doc.get('key', ''))
    if 'rawContent' in doc:
        content = bytes.fromhex(doc['rawContent'])
    else:
        content = b''
        for index, values in records:
            content += struct.pack('<h', index)
            for (name, code, size, constant), value in zip(tables[index]['fields'], values):
                content += encode_value(value_type(code), value)
        if not doc.get('noEnd'):
            content += struct.pack('<h', -1)
    strings = b''
    for key, value in doc.get('strings', []):
        strings += encode_value('string', key)
        strings += bytes.fromhex(value) if key == 'GUID' else encode_value('string', value)
    extension = bytes.fromhex(doc.get('extension', ''))
    head_size = C['FixedHeaderSize'] + len(extension) + 4 + len(block)
    offset = doc.get('stringTableOffset', head_size + len(content))
    fixed = struct.pack('<h', doc.get('generation', 0)) + doc.get('magic', 'ZRPLUGIN').encode('ascii')
    fixed += doc.get('version', '070400').encode('ascii')
    fixed += struct.pack('<bb', doc.get('formatVersion', 1), doc.get('formatRevision', 0))
    fixed += key_field(doc.get('key', ''))
    fixed += struct.pack('<qhii', offset, doc.get('tableCount', len(tables)),
                         doc.get('recordCount', len(records)), len(extension))
    data = fixed + extension + struct.pack('<i', len(block)) + block + content + strings
    if 'truncate' in doc:
        data = data[:doc['truncate']]
    return data


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, count):
        if count < 0 or self.pos + count > len(self.data):
            raise EOFError('read past the end at %d' % self.pos)
        chunk = self.data[self.pos:self.pos + count]
        self.pos += count
        return chunk

    def unpack(self, fmt):
        return struct.unpack(fmt, self.take(struct.calcsize(fmt)))[0]

    def varint(self):
        value = 0
        for i in range(9):
            byte = self.take(1)[0]
            if i == 8:
                return (value << 8) | byte
            value = (value << 7) | (byte & 0x7F)
            if not byte & 0x80:
                return value

    def value(self, kind):
        if kind == 'array':
            return None
        if self.pos >= len(self.data) or self.take(1) == NULL:
            return None
        if kind == 'integer':
            value = self.varint()
            return value - (1 << 64) if value >= 1 << 63 else value
        if kind == 'double':
            return self.unpack('<d')
        if kind == 'timestamp':
            return list(struct.unpack('<ii', self.take(8)))
        count = self.varint()
        data = self.take(count)
        if kind == 'blob':
            return {'hex': data.hex()}
        return data.decode(CODEC)


class Block:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def int16(self):
        value = struct.unpack_from('<h', self.data, self.pos)[0]
        self.pos += 2
        return value

    def string(self):
        count = struct.unpack_from('<i', self.data, self.pos)[0]
        if count < 0 or self.pos + 4 + count > len(self.data):
            raise ValueError('Corrupted data')
        text = self.data[self.pos + 4:self.pos + 4 + count].decode(CODEC)
        self.pos += 4 + count
        return text


def decode(data):
    r = Reader(data)
    doc = {'generation': r.unpack('<h'), 'magic': r.take(8).decode('ascii'),
           'version': r.take(6).decode('ascii'), 'formatVersion': r.unpack('<b'),
           'formatRevision': r.unpack('<b'), 'key': r.take(16).decode(CODEC).strip()}
    offset, table_count, record_count, extension = (r.unpack('<q'), r.unpack('<h'), r.unpack('<i'),
                                                    r.unpack('<i'))
    doc['extension'] = r.take(extension).hex()
    block = Block(scramble(r.take(r.unpack('<i')), doc['key']))
    tables = []
    for _ in range(table_count):
        table = {'name': block.string(), 'keys': block.string()}
        table['references'] = [[block.string() for _ in range(5)] for _ in range(block.int16())]
        table['fields'] = [[block.string(), block.int16(), block.int16(), block.string()]
                           for _ in range(block.int16())]
        tables.append(table)
    doc['tables'] = tables
    records = []
    while True:
        index = r.unpack('<h')
        if index & 0x8000:
            break
        records.append([index, [r.value(value_type(code)) for _, code, _, _ in tables[index]['fields']]])
    if len(records) != record_count:
        raise ValueError('record count %d, header says %d' % (len(records), record_count))
    strings = []
    if offset > 0:
        r.pos = offset
        while True:
            key = r.value('string')
            if key is None:
                break
            strings.append([key, r.take(16).hex() if key == 'GUID' else r.value('string')])
    doc['records'] = records
    doc['strings'] = strings
    return doc


def encode_prim(kind, value):
    if kind in ('integer', 'double', 'timestamp', 'string', 'blob', 'boolean'):
        return encode_value(kind, value)
    if kind == 'keyfield':
        return key_field(value)
    if kind == 'scramble':        # [key, hex]
        return scramble(bytes.fromhex(value[1]), value[0])
    if kind == 'block':           # a list of tables
        return header_block(value)
    raise ValueError(kind)


def main():
    command = sys.argv[1]
    if command == 'decode':
        with open(sys.argv[2], 'rb') as f:
            json.dump(decode(f.read()), sys.stdout, ensure_ascii=False)
    elif command == 'encode':
        with open(sys.argv[2], 'wb') as f:
            f.write(encode(json.load(sys.stdin)))
    elif command == 'prim':
        for kind, value in json.load(sys.stdin):
            print(encode_prim(kind, value).hex())
    else:
        raise SystemExit('unknown command ' + command)


if __name__ == '__main__':
    main()
