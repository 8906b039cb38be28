#!/usr/bin/python3
"""Writes the about window's list of components from other makers and their licence texts.

Usage: generate-third-party-components.py <output folder> <soname>...
Each shared library is looked up with ldconfig, its Debian package with dpkg-query; the list
gives the package's upstream name, version, copyright holder and home page, and its licence text
is the package's /usr/share/doc/<package>/copyright. Writes ThirdPartyComponents.txt (UTF-8 XML
with byte-order mark), Licenses/<package>-license.txt and ZrControlsThirdParty.qrc.
"""
import os
import re
import subprocess
import sys
from xml.sax.saxutils import quoteattr


def library_paths():
    paths = {}
    output = subprocess.run(["/sbin/ldconfig", "-p"], check=True, capture_output=True, text=True).stdout
    for line in output.splitlines():
        match = re.match(r"\s*(\S+) \(([^)]*)\) => (\S+)", line)
        if match and "x86-64" in match.group(2):
            paths.setdefault(match.group(1), match.group(3))
    return paths


def package_of(path):
    # With merged /usr the package may name the file under /lib or under /usr/lib.
    real = os.path.realpath(path)
    candidates = [real, path]
    for name in list(candidates):
        candidates.append(name[4:] if name.startswith("/usr/") else "/usr" + name)
    for candidate in candidates:
        result = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        if result.returncode == 0:
            return result.stdout.split(":", 1)[0].strip()
    return None


def fields(package):
    output = subprocess.run(["dpkg-query", "-W", "-f=${Version}\t${Homepage}\t${Maintainer}\t${Source}", package],
                            check=True, capture_output=True, text=True).stdout
    version, homepage, maintainer, source = (output.split("\t") + ["", "", "", ""])[:4]
    return version, homepage, maintainer, source.split(" ")[0] or package


def copyright_details(text):
    name = None
    holder = None
    for line in text.splitlines():
        if name is None and line.startswith("Upstream-Name:"):
            name = line.split(":", 1)[1].strip()
        if holder is None and line.startswith("Copyright:"):
            value = line.split(":", 1)[1].strip()
            value = re.sub(r"^(\(c\)|©)?\s*[0-9][0-9,\- ]*", "", value, flags=re.IGNORECASE).strip(" ,")
            value = re.sub(r"\s*<[^>]*>", "", value).strip(" ,")
            holder = value if value and value.lower() != "none" else None
    return name, holder


def main():
    output = sys.argv[1]
    sonames = sys.argv[2:]
    os.makedirs(os.path.join(output, "Licenses"), exist_ok=True)
    paths = library_paths()
    packages = []
    for soname in sonames:
        path = paths.get(soname)
        package = package_of(path) if path else None
        if not package:
            sys.exit("no Debian package found for " + soname)
        if package not in packages:
            packages.append(package)

    entries = []
    resources = []
    sources = set()
    for package in packages:
        version, homepage, maintainer, source = fields(package)
        # One entry per source package: its libraries share version and licence.
        if source in sources:
            continue
        sources.add(source)
        copyright_file = "/usr/share/doc/%s/copyright" % package
        data = b""
        if os.path.exists(copyright_file):
            with open(copyright_file, "rb") as stream:
                data = stream.read()
        name, holder = copyright_details(data.decode("utf-8", errors="replace"))
        publisher = holder or re.sub(r"\s*<[^>]*>", "", maintainer).strip()
        license_name = "Licenses/%s-license.txt" % package
        with open(os.path.join(output, license_name), "wb") as stream:
            stream.write(data)
        resources.append(license_name)
        entries.append('    <ThirdPartyComponent Publisher=%s Component=%s ComponentVersion=%s Website=%s '
                       'LinkToLicense=%s/>' % (quoteattr(publisher), quoteattr(name or source),
                                               quoteattr(version), quoteattr(homepage),
                                               quoteattr(":/" + license_name)))

    document = ('<?xml version="1.0" encoding="UTF-8"?>\n<ZrLicenseDialog>\n  <ThirdPartyComponents>\n'
                + "\n".join(entries) + "\n  </ThirdPartyComponents>\n</ZrLicenseDialog>\n")
    with open(os.path.join(output, "ThirdPartyComponents.txt"), "wb") as stream:
        stream.write(b"\xef\xbb\xbf" + document.encode("utf-8"))
    with open(os.path.join(output, "ZrControlsThirdParty.qrc"), "w") as stream:
        stream.write("<RCC>\n  <qresource prefix=\"/\">\n    <file>ThirdPartyComponents.txt</file>\n")
        for resource in resources:
            stream.write("    <file>%s</file>\n" % resource)
        stream.write("  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
