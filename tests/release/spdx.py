"""A reader of SPDX 2.3 documents in JSON: what a document must hold, and the form of each value
that the release writes, by the rules of SPDX 2.3. Licence and exception identifiers are
checked against SPDX's lists as Debian ships them (node-spdx-license-ids, node-spdx-exceptions).
problems_of(document) lists every fault found, one text each.
usage: python3 spdx.py DOCUMENT   (prints the faults and exits 1 when there are any)"""

import json
import re
import sys
from pathlib import Path

LISTS = Path("/usr/share/nodejs")
LICENCES = set(json.loads((LISTS / "spdx-license-ids/index.json").read_text()) +
               json.loads((LISTS / "spdx-license-ids/deprecated.json").read_text()))
EXCEPTIONS = set(json.loads((LISTS / "spdx-exceptions/index.json").read_text()))

DOCUMENT_FIELDS = {"spdxVersion", "dataLicense", "SPDXID", "name", "documentNamespace",
                   "creationInfo", "packages", "relationships", "hasExtractedLicensingInfos",
                   "comment", "externalDocumentRefs", "documentDescribes", "files", "snippets",
                   "annotations"}
PACKAGE_FIELDS = {"SPDXID", "name", "versionInfo", "packageFileName", "supplier", "originator",
                  "downloadLocation", "filesAnalyzed", "packageVerificationCode", "checksums",
                  "homepage", "sourceInfo", "licenseConcluded", "licenseInfoFromFiles",
                  "licenseDeclared", "licenseComments", "copyrightText", "summary",
                  "description", "comment", "externalRefs", "attributionTexts",
                  "primaryPackagePurpose", "releaseDate", "builtDate", "validUntilDate",
                  "annotations", "hasFiles"}
PACKAGE_REQUIRED = ["SPDXID", "name", "downloadLocation"]
CHECKSUM_LENGTHS = {"SHA1": 40, "SHA224": 56, "SHA256": 64, "SHA384": 96, "SHA512": 128,
                    "SHA3-256": 64, "SHA3-384": 96, "SHA3-512": 128, "MD5": 32, "MD2": 32,
                    "MD4": 32, "MD6": None, "BLAKE2b-256": 64, "BLAKE2b-384": 96,
                    "BLAKE2b-512": 128, "BLAKE3": None, "ADLER32": 8}
PURPOSES = {"APPLICATION", "FRAMEWORK", "LIBRARY", "CONTAINER", "OPERATING-SYSTEM", "DEVICE",
            "FIRMWARE", "SOURCE", "ARCHIVE", "FILE", "INSTALL", "OTHER"}
REFERENCE_CATEGORIES = {"SECURITY", "PACKAGE-MANAGER", "PERSISTENT-ID", "OTHER"}
RELATIONSHIP_TYPES = {
    "DESCRIBES", "DESCRIBED_BY", "CONTAINS", "CONTAINED_BY", "DEPENDS_ON", "DEPENDENCY_OF",
    "DEPENDENCY_MANIFEST_OF", "BUILD_DEPENDENCY_OF", "DEV_DEPENDENCY_OF",
    "OPTIONAL_DEPENDENCY_OF", "PROVIDED_DEPENDENCY_OF", "TEST_DEPENDENCY_OF",
    "RUNTIME_DEPENDENCY_OF", "EXAMPLE_OF", "GENERATES", "GENERATED_FROM", "ANCESTOR_OF",
    "DESCENDANT_OF", "VARIANT_OF", "DISTRIBUTION_ARTIFACT", "PATCH_FOR", "PATCH_APPLIED",
    "COPY_OF", "FILE_ADDED", "FILE_DELETED", "FILE_MODIFIED", "EXPANDED_FROM_ARCHIVE",
    "DYNAMIC_LINK", "STATIC_LINK", "DATA_FILE_OF", "TEST_CASE_OF", "BUILD_TOOL_OF",
    "DEV_TOOL_OF", "TEST_OF", "TEST_TOOL_OF", "DOCUMENTATION_OF", "OPTIONAL_COMPONENT_OF",
    "METAFILE_OF", "PACKAGE_OF", "AMENDS", "PREREQUISITE_FOR", "HAS_PREREQUISITE",
    "REQUIREMENT_DESCRIPTION_FOR", "SPECIFICATION_FOR", "OTHER"}
ELEMENT_ID = re.compile(r"SPDXRef-[A-Za-z0-9.-]+")
LICENCE_REFERENCE = re.compile(r"LicenseRef-[A-Za-z0-9.-]+")
CREATED = re.compile(r"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ")
CREATOR = re.compile(r"(Person|Organization|Tool): \S.*")
SUPPLIER = re.compile(r"NOASSERTION|(Person|Organization): \S.*")
URI = re.compile(r"[A-Za-z][A-Za-z0-9+.-]*://[^\s#]+")
DOWNLOAD = re.compile(r"NONE|NOASSERTION|([a-z+]+\+)?[a-z]+://\S+")
TOKEN = re.compile(r"\s*(\(|\)|[A-Za-z0-9.:+-]+)")


def expression_problem(text, references):
    """The fault of the licence expression TEXT, or None. A LicenseRef- must be one of
    REFERENCES, the document's extracted licences."""
    if text in ("NONE", "NOASSERTION"):
        return None
    tokens, position = [], 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            return f"{text!r} holds a character that no licence expression has"
        tokens.append(match.group(1))
        position = match.end()
    words = iter(tokens + [None])
    token = next(words)

    def advance():
        nonlocal token
        token = next(words)

    def simple():
        if token is None or token in ("(", ")", "AND", "OR", "WITH"):
            raise ValueError(f"a licence is missing before {token or 'the end'}")
        name = token[:-1] if token.endswith("+") else token
        if LICENCE_REFERENCE.fullmatch(name):
            if name not in references:
                raise ValueError(f"{name} is not among the document's extracted licences")
        elif name not in LICENCES:
            raise ValueError(f"{token} is no SPDX licence identifier")
        advance()
        if token == "WITH":
            advance()
            if token not in EXCEPTIONS:
                raise ValueError(f"{token} is no SPDX licence exception")
            advance()

    def term():
        if token == "(":
            advance()
            compound()
            if token != ")":
                raise ValueError("a parenthesis is not closed")
            advance()
        else:
            simple()

    def compound():
        term()
        while token in ("AND", "OR"):
            advance()
            term()

    try:
        compound()
        if token is not None:
            raise ValueError(f"{token} follows a complete expression")
    except ValueError as fault:
        return f"{text!r}: {fault}"
    return None


def package_problems(package, references):
    where = f"package {package.get('SPDXID', package.get('name', '?'))}"
    found = [f"{where}: no {field}" for field in PACKAGE_REQUIRED if field not in package]
    found += [f"{where}: {field} is no field of a package"
              for field in sorted(set(package) - PACKAGE_FIELDS)]
    if "SPDXID" in package and not ELEMENT_ID.fullmatch(str(package["SPDXID"])):
        found.append(f"{where}: the SPDXID is not SPDXRef- and letters, digits, . and -")
    if "downloadLocation" in package and not DOWNLOAD.fullmatch(str(package["downloadLocation"])):
        found.append(f"{where}: downloadLocation {package['downloadLocation']!r} is neither "
                     "NONE, NOASSERTION nor an address")
    if not isinstance(package.get("filesAnalyzed", True), bool):
        found.append(f"{where}: filesAnalyzed is not true or false")
    if package.get("filesAnalyzed", True) is False and "packageVerificationCode" in package:
        found.append(f"{where}: a verification code, though no files were analysed")
    if "supplier" in package and not SUPPLIER.fullmatch(str(package["supplier"])):
        found.append(f"{where}: supplier {package['supplier']!r} is not Person: or Organization:")
    for checksum in package.get("checksums", []):
        algorithm, value = checksum.get("algorithm"), str(checksum.get("checksumValue", ""))
        length = CHECKSUM_LENGTHS.get(algorithm, -1)
        if length == -1:
            found.append(f"{where}: {algorithm!r} is no checksum algorithm")
        elif not re.fullmatch(r"[0-9a-f]+", value) or length not in (None, len(value)):
            found.append(f"{where}: {value!r} is no {algorithm} in lower-case hexadecimal")
    for field in ("licenseConcluded", "licenseDeclared"):
        if field in package:
            problem = expression_problem(str(package[field]), references)
            if problem:
                found.append(f"{where}: {field} {problem}")
    if package.get("primaryPackagePurpose", "OTHER") not in PURPOSES:
        found.append(f"{where}: {package['primaryPackagePurpose']!r} is no package purpose")
    for reference in package.get("externalRefs", []):
        if reference.get("referenceCategory") not in REFERENCE_CATEGORIES:
            found.append(f"{where}: {reference.get('referenceCategory')!r} is no category of an "
                         "external reference")
        if (reference.get("referenceType") == "purl" and
                not str(reference.get("referenceLocator", "")).startswith("pkg:")):
            found.append(f"{where}: the purl {reference.get('referenceLocator')!r} does not "
                         "begin with pkg:")
    return found


def extracted_licences(document):
    """The document's extracted licences, and the faults of their definitions."""
    references, found = set(), []
    for licence in document.get("hasExtractedLicensingInfos", []):
        identifier = str(licence.get("licenseId", ""))
        if not LICENCE_REFERENCE.fullmatch(identifier):
            found.append(f"extracted licence {identifier!r}: the licenseId is not LicenseRef- "
                         "and letters, digits, . and -")
        if not str(licence.get("extractedText", "")).strip():
            found.append(f"extracted licence {identifier!r}: no extractedText")
        references.add(identifier)
    return references, found


def document_problems(document):
    found = [f"{field} is no field of a document"
             for field in sorted(set(document) - DOCUMENT_FIELDS)]
    for field, expected in [("spdxVersion", "SPDX-2.3"), ("dataLicense", "CC0-1.0"),
                            ("SPDXID", "SPDXRef-DOCUMENT")]:
        if document.get(field) != expected:
            found.append(f"{field} is {document.get(field)!r}, not {expected!r}")
    if not str(document.get("name", "")).strip():
        found.append("the document has no name")
    if not URI.fullmatch(str(document.get("documentNamespace", ""))):
        found.append("documentNamespace is not an absolute address without #")
    creation = document.get("creationInfo", {})
    if not CREATED.fullmatch(str(creation.get("created", ""))):
        found.append("creationInfo.created is not YYYY-MM-DDThh:mm:ssZ")
    creators = creation.get("creators", [])
    if not creators or not all(CREATOR.fullmatch(str(creator)) for creator in creators):
        found.append("creationInfo.creators is not a list of Person:, Organization: or Tool:")
    return found


def relationship_problems(document, elements):
    found, described = [], False
    for relationship in document.get("relationships", []):
        kind = relationship.get("relationshipType")
        source = relationship.get("spdxElementId")
        target = relationship.get("relatedSpdxElement")
        if kind not in RELATIONSHIP_TYPES:
            found.append(f"relationship {kind!r} is no relationship type")
        for end in (source, target):
            if end not in elements and end not in ("NONE", "NOASSERTION"):
                found.append(f"relationship {kind}: {end!r} is no element of the document")
        described |= source == "SPDXRef-DOCUMENT" and kind == "DESCRIBES"
    if not described and not document.get("documentDescribes"):
        found.append("the document describes nothing: no relationship DESCRIBES")
    return found


def problems_of(document):
    """Every fault of DOCUMENT, a parsed SPDX 2.3 JSON document, one text each."""
    if not isinstance(document, dict):
        return ["the document is not a JSON object"]
    references, found = extracted_licences(document)
    found = document_problems(document) + found
    identifiers = ["SPDXRef-DOCUMENT"]
    for package in document.get("packages", []):
        found += package_problems(package, references)
        identifiers.append(package.get("SPDXID"))
    found += [f"{identifier} names more than one element"
              for identifier in sorted({i for i in identifiers if identifiers.count(i) > 1})]
    return found + relationship_problems(document, set(identifiers))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    faults = problems_of(json.loads(Path(sys.argv[1]).read_text(encoding="utf-8")))
    for fault in faults:
        print(f"{sys.argv[1]}: {fault}")
    sys.exit(1 if faults else 0)
