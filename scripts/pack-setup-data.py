#!/usr/bin/env python3
"""Writes a setup data file: the archive files back to back, then the directory block.

    pack-setup-data.py OUT NAME=ARCHIVE [NAME=ARCHIVE ...]

Each ARCHIVE is a tar file, gzip-compressed or plain. The directory block holds the count, one
44-byte descriptor per archive (offset from the block's start, reserved 0, length of the
uncompressed tar stream, NUL-terminated name of at most 31 bytes) and the block's length
N = 8 + 44 * count, all little-endian.
"""
import gzip
import struct
import sys

LIMIT = 1 << 32


def tar_length(path):
    with open(path, 'rb') as f:
        magic = f.read(2)
    opener = gzip.open if magic == b'\x1f\x8b' else open
    length = 0
    with opener(path, 'rb') as f:
        while True:
            chunk = f.read(1 << 20)
            if not chunk:
                return length
            length += len(chunk)


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    entries = []
    for item in argv[2:]:
        name, sep, path = item.partition('=')
        encoded = name.encode('utf-8')
        if not sep or not encoded or len(encoded) > 31 or b'\0' in encoded:
            sys.exit('bad archive name: %r' % name)
        size = tar_length(path)
        if size >= LIMIT:
            sys.exit('%s: tar stream of %d bytes is too large' % (path, size))
        entries.append((encoded, path, size))

    with open(argv[1], 'wb') as out:
        starts = []
        for _, path, _ in entries:
            starts.append(out.tell())
            with open(path, 'rb') as f:
                while True:
                    chunk = f.read(1 << 20)
                    if not chunk:
                        break
                    out.write(chunk)
        directory = out.tell()
        if directory - min(starts) >= 1 << 31:
            sys.exit('archives too large for 32-bit offsets')
        out.write(struct.pack('<i', len(entries)))
        for (name, _, size), start in zip(entries, starts):
            out.write(struct.pack('<iiI32s', start - directory, 0, size, name))
        out.write(struct.pack('<i', 8 + 44 * len(entries)))


if __name__ == '__main__':
    main(sys.argv)
