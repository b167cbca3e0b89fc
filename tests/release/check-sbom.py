"""Reads a release's software bill of materials as JSON and the THIRD-PARTY-NOTICES.txt in its
zip, and checks both against the published files and the toolchain: an SPDX 2.3 document made at
CREATED, with quelp's zip and quelp.exe and their SHA-256, built from SOURCE, and each component
that quelp.exe links in with the version of the Debian package it came from; the notices name
the same components and versions, and hold each package's copyright file whole. Prints one line
per file; exits 1 on the first mismatch.
usage: python3 check-sbom.py SBOM ZIP QUELP-EXE VERSION CREATED SOURCE"""

import hashlib
import json
import subprocess
import sys
import zipfile
from pathlib import Path

# The components of the win32 thread model's static link, and the Debian package of each: no
# winpthreads.
COMPONENTS = {
    "libgcc": "gcc-mingw-w64-x86-64-win32",
    "libstdc++": "g++-mingw-w64-x86-64-win32",
    "mingw-w64 runtime": "mingw-w64-x86-64-dev",
}
GCC_LICENCE = "GPL-3.0-or-later WITH GCC-exception-3.1"
DECLARED = {"libgcc": GCC_LICENCE, "libstdc++": GCC_LICENCE, "mingw-w64 runtime": "NOASSERTION"}


def expect(what, actual, expected):
    if actual != expected:
        sys.exit(f"{what}: {actual!r}, expected {expected!r}")


def sha256(path):
    return hashlib.sha256(Path(path).read_bytes()).hexdigest()


def package_field(package, field):
    return subprocess.run(["dpkg-query", "-W", "-f", f"${{{field}}}", package], check=True,
                          capture_output=True, text=True).stdout


def upstream_version(package_version):
    return package_version.split(":", 1)[-1].rsplit("-", 1)[0]


def check_quelp_package(packages, identifier, file_name, name, checksum, purpose):
    package = packages[identifier]
    for key, value in [
            ("name", name), ("versionInfo", VERSION), ("packageFileName", file_name),
            ("supplier", "Organization: quelp developers"), ("downloadLocation", "NOASSERTION"),
            ("filesAnalyzed", False),
            ("checksums", [{"algorithm": "SHA256", "checksumValue": checksum}]),
            ("licenseConcluded", "MIT"), ("licenseDeclared", "MIT"),
            ("copyrightText", "Copyright (c) 2026 quelp developers"), ("sourceInfo", SOURCE),
            ("primaryPackagePurpose", purpose)]:
        expect(f"{identifier}: {key}", package.get(key), value)


def component_identifier(name):
    return "SPDXRef-Package-" + name.replace("+", "p").replace(" ", "-")


def check_component(packages, name, debian_package):
    identifier = component_identifier(name)
    package = packages[identifier]
    package_version = package_field(debian_package, "Version")
    architecture = package_field(debian_package, "Architecture")
    purl = f"pkg:deb/debian/{debian_package}@{package_version}?arch={architecture}"
    for key, value in [
            ("name", name), ("versionInfo", upstream_version(package_version)),
            ("supplier", "Organization: Debian"), ("downloadLocation", "NOASSERTION"),
            ("filesAnalyzed", False), ("licenseConcluded", "NOASSERTION"),
            ("licenseDeclared", DECLARED[name]), ("copyrightText", "NOASSERTION"),
            ("comment", f"From the Debian package {debian_package} {package_version}; its "
                        "copyright notices and licence texts are in THIRD-PARTY-NOTICES.txt in "
                        "the zip."),
            ("externalRefs", [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                               "referenceLocator": purl}]),
            ("primaryPackagePurpose", "LIBRARY")]:
        expect(f"{identifier}: {key}", package.get(key), value)


def check_sbom():
    document = json.loads(Path(SBOM).read_text(encoding="utf-8"))
    for key, value in [
            ("spdxVersion", "SPDX-2.3"), ("dataLicense", "CC0-1.0"), ("SPDXID", "SPDXRef-DOCUMENT"),
            ("name", f"quelp-{VERSION}"),
            ("documentNamespace", f"https://spdx.org/spdxdocs/quelp-{VERSION}-{sha256(ZIP)}"),
            ("creationInfo", {"created": CREATED,
                              "creators": ["Organization: quelp developers",
                                           f"Tool: quelp-release-{VERSION}"]})]:
        expect(f"SBOM: {key}", document.get(key), value)
    packages = {package["SPDXID"]: package for package in document["packages"]}
    zip_id, exe_id = "SPDXRef-Package-quelp-zip", "SPDXRef-Package-quelp-exe"
    component_ids = sorted(component_identifier(name) for name in COMPONENTS)
    expect("SBOM: packages", sorted(packages), sorted([zip_id, exe_id, *component_ids]))
    check_quelp_package(packages, zip_id, Path(ZIP).name, "quelp", sha256(ZIP), "ARCHIVE")
    check_quelp_package(packages, exe_id, "quelp.exe", "quelp.exe", sha256(EXE), "APPLICATION")
    for name, debian_package in COMPONENTS.items():
        check_component(packages, name, debian_package)
    relationships = sorted((r["spdxElementId"], r["relationshipType"], r["relatedSpdxElement"])
                           for r in document["relationships"])
    expect("SBOM: relationships", relationships, sorted(
        [("SPDXRef-DOCUMENT", "DESCRIBES", zip_id), ("SPDXRef-DOCUMENT", "DESCRIBES", exe_id),
         (zip_id, "CONTAINS", exe_id)] +
        [(exe_id, "STATIC_LINK", identifier) for identifier in component_ids]))
    print(f"{Path(SBOM).name}: quelp, quelp.exe and {', '.join(COMPONENTS)}, as expected")


def check_notices():
    with zipfile.ZipFile(ZIP) as archive:
        notices = archive.read("THIRD-PARTY-NOTICES.txt").decode("utf-8")
    lines = notices.splitlines()
    expect("THIRD-PARTY-NOTICES.txt: first line", lines[0], f"Third-party notices of quelp {VERSION}")
    listed = [line for line in lines if line.startswith("  ") and "from the Debian package" in line]
    expected = []
    for name, debian_package in sorted(COMPONENTS.items()):
        package_version = package_field(debian_package, "Version")
        expected.append(f"  {name:<20} {upstream_version(package_version):<10} from the Debian "
                        f"package {debian_package} {package_version}")
        copyright_text = Path(f"/usr/share/doc/{debian_package}/copyright").read_text(
            encoding="utf-8")
        expect(f"THIRD-PARTY-NOTICES.txt: holds /usr/share/doc/{debian_package}/copyright",
               copyright_text in notices, True)
    expect("THIRD-PARTY-NOTICES.txt: the components", listed, expected)
    print(f"THIRD-PARTY-NOTICES.txt: {', '.join(COMPONENTS)}, each with its licence texts")


if len(sys.argv) != 7:
    sys.exit(__doc__)
SBOM, ZIP, EXE, VERSION, CREATED, SOURCE = sys.argv[1:]
check_sbom()
check_notices()
