"""Tests of the SPDX 2.3 reader: a document of the release's shape passes, and each document
broken on purpose is refused with the fault it has.
usage: python3 spdx_test.py"""

import copy
import unittest

from spdx import problems_of

DOCUMENT = {
    "spdxVersion": "SPDX-2.3",
    "dataLicense": "CC0-1.0",
    "SPDXID": "SPDXRef-DOCUMENT",
    "name": "quelp-0.1.4",
    "documentNamespace": "https://spdx.org/spdxdocs/quelp-0.1.4-00ff",
    "creationInfo": {"created": "2026-12-24T10:00:00Z",
                     "creators": ["Organization: quelp developers", "Tool: quelp-release-0.1.4"]},
    "packages": [
        {"SPDXID": "SPDXRef-Package-quelp-exe", "name": "quelp.exe", "versionInfo": "0.1.4",
         "supplier": "Organization: quelp developers",
         "downloadLocation": "https://example.invalid/quelp/releases/download/v0.1.4/quelp.exe",
         "filesAnalyzed": False,
         "checksums": [{"algorithm": "SHA256", "checksumValue": "ab" * 32}],
         "licenseConcluded": "MIT", "licenseDeclared": "MIT", "copyrightText": "Copyright",
         "primaryPackagePurpose": "APPLICATION"},
        {"SPDXID": "SPDXRef-Package-mingw-w64-runtime", "name": "mingw-w64 runtime",
         "supplier": "Organization: Debian", "downloadLocation": "NOASSERTION",
         "filesAnalyzed": False, "licenseConcluded": "NOASSERTION",
         "licenseDeclared": "ZPL-2.1 AND LicenseRef-public-domain",
         "copyrightText": "NOASSERTION",
         "externalRefs": [{"referenceCategory": "PACKAGE-MANAGER", "referenceType": "purl",
                           "referenceLocator": "pkg:deb/debian/mingw-w64-x86-64-dev@10.0.0-3"}],
         "primaryPackagePurpose": "LIBRARY"},
    ],
    "hasExtractedLicensingInfos": [
        {"licenseId": "LicenseRef-public-domain", "name": "public-domain",
         "extractedText": "This file has no copyright assigned and is placed in the Public Domain."},
    ],
    "relationships": [
        {"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "DESCRIBES",
         "relatedSpdxElement": "SPDXRef-Package-quelp-exe"},
        {"spdxElementId": "SPDXRef-Package-quelp-exe", "relationshipType": "STATIC_LINK",
         "relatedSpdxElement": "SPDXRef-Package-mingw-w64-runtime"},
    ],
}
EXE = "package SPDXRef-Package-quelp-exe"
MINGW = "package SPDXRef-Package-mingw-w64-runtime"

# The path of the value changed (keys and list indices), its new value (None: removed), and the
# faults expected.
BREAKAGES = [
    (["spdxVersion"], "SPDX-2.2", ["spdxVersion is 'SPDX-2.2', not 'SPDX-2.3'"]),
    (["dataLicense"], "MIT", ["dataLicense is 'MIT', not 'CC0-1.0'"]),
    (["name"], None, ["the document has no name"]),
    (["documentNamespace"], "quelp-0.1.4",
     ["documentNamespace is not an absolute address without #"]),
    (["documentNamespace"], "https://spdx.org/spdxdocs/quelp#1",
     ["documentNamespace is not an absolute address without #"]),
    (["creationInfo", "created"], "2026-12-24 10:00:00",
     ["creationInfo.created is not YYYY-MM-DDThh:mm:ssZ"]),
    (["creationInfo", "creators"], ["quelp developers"],
     ["creationInfo.creators is not a list of Person:, Organization: or Tool:"]),
    (["licenceDeclared"], "MIT", ["licenceDeclared is no field of a document"]),
    (["packages", 0, "downloadLocation"], None, [f"{EXE}: no downloadLocation"]),
    (["packages", 0, "downloadLocation"], "build/release/quelp.exe",
     [f"{EXE}: downloadLocation 'build/release/quelp.exe' is neither NONE, NOASSERTION nor an "
      "address"]),
    (["packages", 0, "licenceDeclared"], "MIT", [f"{EXE}: licenceDeclared is no field of a package"]),
    (["packages", 0, "SPDXID"], "SPDXRef-quelp exe",
     ["package SPDXRef-quelp exe: the SPDXID is not SPDXRef- and letters, digits, . and -",
      "relationship DESCRIBES: 'SPDXRef-Package-quelp-exe' is no element of the document",
      "relationship STATIC_LINK: 'SPDXRef-Package-quelp-exe' is no element of the document"]),
    (["packages", 1, "SPDXID"], "SPDXRef-Package-quelp-exe",
     ["SPDXRef-Package-quelp-exe names more than one element",
      "relationship STATIC_LINK: 'SPDXRef-Package-mingw-w64-runtime' is no element of the "
      "document"]),
    (["packages", 0, "filesAnalyzed"], "no", [f"{EXE}: filesAnalyzed is not true or false"]),
    (["packages", 0, "supplier"], "quelp developers",
     [f"{EXE}: supplier 'quelp developers' is not Person: or Organization:"]),
    (["packages", 0, "checksums", 0, "algorithm"], "SHA-256",
     [f"{EXE}: 'SHA-256' is no checksum algorithm"]),
    (["packages", 0, "checksums", 0, "checksumValue"], "AB" * 32,
     [f"{EXE}: '{'AB' * 32}' is no SHA256 in lower-case hexadecimal"]),
    (["packages", 0, "checksums", 0, "checksumValue"], "ab" * 20,
     [f"{EXE}: '{'ab' * 20}' is no SHA256 in lower-case hexadecimal"]),
    (["packages", 0, "licenseDeclared"], "MIT License",
     [f"{EXE}: licenseDeclared 'MIT License': License follows a complete expression"]),
    (["packages", 0, "licenseDeclared"], "Expat",
     [f"{EXE}: licenseDeclared 'Expat': Expat is no SPDX licence identifier"]),
    (["packages", 0, "licenseConcluded"], "MIT AND",
     [f"{EXE}: licenseConcluded 'MIT AND': a licence is missing before the end"]),
    (["packages", 0, "licenseConcluded"], "(MIT OR ISC",
     [f"{EXE}: licenseConcluded '(MIT OR ISC': a parenthesis is not closed"]),
    (["packages", 1, "licenseDeclared"], "GPL-3.0-or-later WITH GCC-exception-3",
     [f"{MINGW}: licenseDeclared 'GPL-3.0-or-later WITH GCC-exception-3': GCC-exception-3 is no "
      "SPDX licence exception"]),
    (["packages", 1, "licenseDeclared"], "ZPL-2.1 AND LicenseRef-public domain",
     [f"{MINGW}: licenseDeclared 'ZPL-2.1 AND LicenseRef-public domain': LicenseRef-public "
      "is not among the document's extracted licences"]),
    (["hasExtractedLicensingInfos"], None,
     [f"{MINGW}: licenseDeclared 'ZPL-2.1 AND LicenseRef-public-domain': "
      "LicenseRef-public-domain is not among the document's extracted licences"]),
    (["hasExtractedLicensingInfos", 0, "extractedText"], "",
     ["extracted licence 'LicenseRef-public-domain': no extractedText"]),
    (["packages", 1, "primaryPackagePurpose"], "RUNTIME",
     [f"{MINGW}: 'RUNTIME' is no package purpose"]),
    (["packages", 1, "externalRefs", 0, "referenceCategory"], "PACKAGE_MANAGER",
     [f"{MINGW}: 'PACKAGE_MANAGER' is no category of an external reference"]),
    (["packages", 1, "externalRefs", 0, "referenceLocator"], "deb/debian/mingw-w64-x86-64-dev",
     [f"{MINGW}: the purl 'deb/debian/mingw-w64-x86-64-dev' does not begin with pkg:"]),
    (["relationships", 1, "relationshipType"], "LINKS",
     ["relationship 'LINKS' is no relationship type"]),
    (["relationships", 0], {"spdxElementId": "SPDXRef-DOCUMENT", "relationshipType": "CONTAINS",
                            "relatedSpdxElement": "SPDXRef-Package-quelp-exe"},
     ["the document describes nothing: no relationship DESCRIBES"]),
]


def broken(path, value):
    document = copy.deepcopy(DOCUMENT)
    holder = document
    for key in path[:-1]:
        holder = holder[key]
    if value is None:
        del holder[path[-1]]
    else:
        holder[path[-1]] = value
    return document


class SpdxReader(unittest.TestCase):
    def test_a_document_of_the_releases_shape_has_no_faults(self):
        self.assertEqual(problems_of(DOCUMENT), [])

    def test_each_broken_document_is_refused_with_its_fault(self):
        for path, value, expected in BREAKAGES:
            with self.subTest(path=path, value=value):
                self.assertEqual(problems_of(broken(path, value)), expected)

    def test_something_that_is_no_object_is_refused(self):
        self.assertEqual(problems_of([DOCUMENT]), ["the document is not a JSON object"])


if __name__ == "__main__":
    unittest.main()
