#!/usr/bin/env python3
"""Writes the PDF files of the title reader's tests into the folder given as argument.

Each file is built object by object; the cross-reference table and startxref carry the real
byte offsets unless a file is meant to lie about them."""

import os
import subprocess
import sys


def pdf(objects, version="1.4", info=True, trailer_extra=b"", padding=0, startxref=None, size=None,
        info_ref=None, tail=b""):
    """objects: bodies of objects 1..n (bytes). Object 1 is the catalog, 2 the pages; the last is
    the information dictionary when info is set."""
    out = bytearray(b"%PDF-" + version.encode() + b"\n%\xe2\xe3\xcf\xd3\n")
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += b"%d 0 obj\n" % number + body + b"\nendobj\n"
    out += b"%" + b"x" * padding + b"\n" if padding else b""
    xref = len(out)
    count = len(objects) + 1
    out += b"xref\n0 %d\n" % count
    out += b"0000000000 65535 f \n"
    for offset in offsets:
        out += b"%010d 00000 n \n" % offset
    trailer = b"/Size %d /Root 1 0 R" % (size if size is not None else count)
    if info:
        trailer += b" /Info %d 0 R" % (info_ref if info_ref is not None else len(objects))
    out += b"trailer\n<< " + trailer + trailer_extra + b" >>\nstartxref\n%d\n%%%%EOF\n" % (
        startxref if startxref is not None else xref)
    return bytes(out) + tail


CATALOG = b"<< /Type /Catalog /Pages 2 0 R >>"
PAGES = b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
PAGE = b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"


def titled(title, **kwargs):
    return pdf([CATALOG, PAGES, PAGE, b"<< /Title " + title + b" /Producer (test) >>"], **kwargs)


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    write(folder, "literal.pdf", titled(b"(xyC:/Docs/Letter.doc)"))
    write(folder, "literal13.pdf", titled(b"(C:/Docs/Letter.doc)", version="1.3"))
    write(folder, "bom.pdf", titled(b"(\\376\\377" + b"".join(b"\\000" + bytes([c]) for c in b"C:/Docs/Letter.doc")
                                    + b")"))
    write(folder, "hexbe.pdf", titled(b"<FEFF20AC0041>"))
    write(folder, "hexle.pdf", titled(b"<FFFEAC204100>"))
    write(folder, "spaced.pdf", titled(b"(C:/My Docs/Annual report.doc)"))
    write(folder, "pdfDocEncoding.pdf", titled(b"(C:/Docs/Br\\374cke\\204\\240.doc)"))
    write(folder, "noslash.pdf", titled(b"(Letter)"))
    write(folder, "escaped.pdf", titled(b"(C:\\/Docs\\/A\\(1\\)\\101.doc)"))
    write(folder, "notitle.pdf", pdf([CATALOG, PAGES, PAGE, b"<< /Producer (test) >>"]))
    write(folder, "noinfo.pdf", pdf([CATALOG, PAGES, PAGE], info=False))
    write(folder, "farTrailer.pdf", titled(b"(C:/Docs/Far.doc)", tail=b"%" + b"z" * 3000 + b"\n"))
    write(folder, "small.pdf", titled(b"(a/b)"))
    write(folder, "version15.pdf", titled(b"(C:/Docs/New.doc)", version="1.5"))
    # Hostile files.
    write(folder, "empty.pdf", b"")
    write(folder, "notpdf.pdf", b"Hello, this is plain text and no PDF at all.\n" * 40)
    whole = titled(b"(C:/Docs/Cut.doc)")
    write(folder, "truncated.pdf", whole[:15])
    write(folder, "startxrefPastEnd.pdf", titled(b"(C:/Docs/X.doc)", startxref=10 ** 9))
    write(folder, "hugeSize.pdf", titled(b"(C:/Docs/X.doc)", size=2147483647))
    write(folder, "missingInfo.pdf", titled(b"(C:/Docs/X.doc)", info_ref=999999))
    write(folder, "infoArray.pdf", pdf([CATALOG, PAGES, PAGE, b"[ (C:/Docs/X.doc) 1 2 ]"]))
    write(folder, "prevLoop.pdf", titled(b"(C:/Docs/Loop.doc)", trailer_extra=b" /Prev 0"))
    loop = bytearray(titled(b"(C:/Docs/Loop2.doc)"))
    xref = loop.rfind(b"xref\n0 ")
    write(folder, "prevSelf.pdf", bytes(titled(b"(C:/Docs/Loop2.doc)", trailer_extra=b" /Prev %d" % xref)))
    write(folder, "nested.pdf", pdf([CATALOG, PAGES, PAGE, b"<< /Title (C:/Docs/Deep.doc) /Deep " + b"[" * 10000
                                     + b"]" * 10000 + b" >>"]))
    write(folder, "hugeTitle.pdf", titled(b"(" + b"A" * (50 * 1024 * 1024) + b")"))
    write(folder, "oddUtf16.pdf", titled(b"<FEFF00410042004>"))
    write(folder, "nulTitle.pdf", titled(b"(C:/Do\\000cs/Nul.doc)"))
    plain = os.path.join(folder, "plain.pdf")
    write(folder, "plain.pdf", titled(b"(C:/Docs/Secret.doc)"))
    subprocess.run(["qpdf", "--allow-weak-crypto", "--encrypt", "user", "owner", "128", "--use-aes=n", "--", plain,
                    os.path.join(folder, "password.pdf")], check=True)
    subprocess.run(["qpdf", "--object-streams=generate", "--min-version=1.5", plain,
                    os.path.join(folder, "objectStreams.pdf")], check=True)
    # As a print driver writes one: Ghostscript's PDF writer at version 1.4.
    subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-dCompatibilityLevel=1.4",
                    "-sOutputFile=" + os.path.join(folder, "ghostscript.pdf"),
                    "-c", "[ /Title (C:/Reports/Quarter report.doc) /DOCINFO pdfmark showpage"], check=True)
    os.mkfifo(os.path.join(folder, "fifo.pdf"))
    os.makedirs(os.path.join(folder, "folder.pdf"), exist_ok=True)


if __name__ == "__main__":
    main(sys.argv[1])
