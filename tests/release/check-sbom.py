"""Reads a release's software bill of materials as JSON and the THIRD-PARTY-NOTICES.txt in its
zip, and checks both against the published files and the toolchain: an SPDX 2.3 document without
faults made at CREATED, with quelp's zip and quelp.exe, their SHA-256 and the addresses they are
published at in the folder DOWNLOAD-FOLDER (empty: none), built from SOURCE, and each component
that quelp.exe links in with the version of the Debian package it came from and its licences;
the notices name the same components and versions, and carry the text of every licence that
they name, but none of GCC's packaging notes for parts that quelp.exe does not hold. Prints one
line per file; exits 1 on the first mismatch.
usage: python3 check-sbom.py SBOM ZIP QUELP-EXE VERSION CREATED SOURCE DOWNLOAD-FOLDER"""

import hashlib
import json
import re
import subprocess
import sys
import zipfile
from pathlib import Path

from spdx import problems_of

# The components of the win32 thread model's static link, and the Debian package of each: no
# winpthreads.
COMPONENTS = {
    "libgcc": "gcc-mingw-w64-x86-64-win32",
    "libstdc++": "g++-mingw-w64-x86-64-win32",
    "mingw-w64 runtime": "mingw-w64-x86-64-dev",
}
GCC_LICENCE = "GPL-3.0-or-later WITH GCC-exception-3.1"
DECLARED = {"libgcc": GCC_LICENCE, "libstdc++": GCC_LICENCE,
            "mingw-w64 runtime": "ZPL-2.1 AND LicenseRef-public-domain"}
MINGW_COPYRIGHT = "/usr/share/doc/mingw-w64-x86-64-dev/copyright"
PUBLIC_DOMAIN = "This file has no copyright assigned and is placed in the Public\nDomain."
EXTRACTED = [{"licenseId": "LicenseRef-public-domain", "name": "public-domain",
              "extractedText": PUBLIC_DOMAIN,
              "comment": "The licence public-domain of the copyright file of the Debian package "
                         "mingw-w64-x86-64-dev."}]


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
            ("supplier", "Organization: quelp developers"),
            ("downloadLocation", f"{DOWNLOAD_FOLDER}/{file_name}" if DOWNLOAD_FOLDER else "NOASSERTION"),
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
    faults = problems_of(document)
    expect("SBOM: the faults of an SPDX 2.3 document", faults, [])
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
    expect("SBOM: hasExtractedLicensingInfos", document.get("hasExtractedLicensingInfos"),
           EXTRACTED)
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
    expect("THIRD-PARTY-NOTICES.txt: the components", listed, expected)
    check_licence_texts(notices)
    print(f"THIRD-PARTY-NOTICES.txt: {', '.join(COMPONENTS)}, with the text of every licence named")


def gcc_exception():
    """The GCC Runtime Library Exception as GCC's copyright file gives it."""
    text = Path(f"/usr/share/doc/{COMPONENTS['libgcc']}/copyright").read_text(encoding="utf-8")
    start = text.index("GCC RUNTIME LIBRARY EXCEPTION")
    end = text.index("requirements of the license of GCC.", start)
    return text[start:end + len("requirements of the license of GCC.")]


def dep5_licences(notices):
    """The licences that paragraphs of the machine-readable copyright format in NOTICES name,
    and those of them whose text the notices give, inline or in a paragraph of their own."""
    named, given = set(), set()
    for paragraph in re.split(r"\n\s*\n", notices):
        match = re.search(r"^License: (.+)$", paragraph, re.MULTILINE)
        if match:
            named.add(match.group(1))
            if re.search(r"^License: .+\n \S", paragraph, re.MULTILINE):
                given.add(match.group(1))
    return named, given


# The text that stands for a licence that the notices or the bill of materials name: the
# name, a test of whether the notices name it, and its text.
def licence_texts():
    return [
        ("GPL-3.0-or-later", lambda notices: "GNU General Public License" in notices,
         Path("/usr/share/common-licenses/GPL-3").read_text(encoding="utf-8")),
        ("GCC-exception-3.1", lambda notices: "Runtime Library Exception" in notices,
         gcc_exception()),
    ]


def check_licence_texts(notices):
    expect("THIRD-PARTY-NOTICES.txt: points to a licence that it does not hold",
           "/usr/share/common-licenses" in notices, False)
    for name, is_named, text in licence_texts():
        expect(f"THIRD-PARTY-NOTICES.txt: names {name}", is_named(notices), True)
        expect(f"THIRD-PARTY-NOTICES.txt: holds the text of {name}", text in notices, True)
    named, given = dep5_licences(notices)
    expect("THIRD-PARTY-NOTICES.txt: the licences named without their text", named - given, set())
    # Each licence of the bill of materials is one whose text the notices hold.
    held = given | {name for name, _, _ in licence_texts()}
    for expression in DECLARED.values():
        for licence in re.findall(r"[A-Za-z0-9.+-]+", expression):
            if licence not in ("AND", "OR", "WITH"):
                expect(f"THIRD-PARTY-NOTICES.txt: holds the text of {licence}",
                       licence.removeprefix("LicenseRef-") in held, True)
    expect("THIRD-PARTY-NOTICES.txt: the public domain text",
           f"License: public-domain\n {PUBLIC_DOMAIN.replace(chr(10), chr(10) + ' ')}" in notices,
           True)
    # GCC's copyright file speaks of the whole compiler collection and its packaging, Ada to Go.
    for other in ["libffi", "gnat-9-doc", "Digital Mars", "The Go Authors", "libphobos", "LLVM Team",
                  "GFDL"]:
        expect(f"THIRD-PARTY-NOTICES.txt: mentions {other}", other in notices, False)


if len(sys.argv) != 8:
    sys.exit(__doc__)
SBOM, ZIP, EXE, VERSION, CREATED, SOURCE, DOWNLOAD_FOLDER = sys.argv[1:]
check_sbom()
check_notices()
