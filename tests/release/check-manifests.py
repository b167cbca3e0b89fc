"""Reads a release's winget and Scoop manifests with real parsers and checks every field that an
install or an update needs against the zip they describe and the addresses expected. An empty
LICENSE-URL or RELEASE-NOTES-URL means that winget's manifest has no such field. Prints one line
per manifest; exits 1 on the first mismatch.
usage: python3 check-manifests.py MANIFESTS-FOLDER ZIP VERSION ZIP-URL HOMEPAGE RELEASE-DATE
       LICENSE-URL RELEASE-NOTES-URL LATEST-URL NEXT-ZIP-URL"""

import hashlib
import json
import re
import sys
from pathlib import Path

import yaml

IDENTIFIER = "quelp.quelp"
DESCRIPTION = "A tweaker for Windows Subsystem for Linux distros"
TAGS = ["wsl", "linux", "distro", "command-line"]


def expect(what, actual, expected):
    if actual != expected:
        sys.exit(f"{what}: {actual!r}, expected {expected!r}")


def read_winget(path, manifest_type):
    first_line = path.read_text(encoding="utf-8").splitlines()[0]
    expect(f"{path.name}: first line", first_line,
           "# yaml-language-server: $schema=https://aka.ms/winget-manifest."
           f"{manifest_type}.1.10.0.schema.json")
    manifest = yaml.safe_load(path.read_text(encoding="utf-8"))
    for key, value in [("PackageIdentifier", IDENTIFIER), ("PackageVersion", VERSION),
                       ("ManifestType", manifest_type), ("ManifestVersion", "1.10.0")]:
        expect(f"{path.name}: {key}", manifest.get(key), value)
    return manifest


def check_fields(name, manifest, fields):
    for key, value in fields:
        expect(f"{name}: {key}", manifest.get(key), value)


def check_optional_fields(name, manifest, fields):
    """Each field holds its value, or is absent where the value expected is empty."""
    for key, value in fields:
        if value:
            expect(f"{name}: {key}", manifest.get(key), value)
        else:
            expect(f"{name}: has {key}", key in manifest, False)


def installer_field(manifest, installer, key):
    """An installer entry's own value, or the manifest's default for all its entries."""
    return installer.get(key, manifest.get(key))


def check_winget(folder):
    version = read_winget(folder / f"{IDENTIFIER}.yaml", "version")
    check_fields("version manifest", version, [("DefaultLocale", "en-US")])

    locale = read_winget(folder / f"{IDENTIFIER}.locale.en-US.yaml", "defaultLocale")
    check_fields("defaultLocale manifest", locale, [
        ("PackageLocale", "en-US"), ("Publisher", "quelp developers"), ("PackageName", "quelp"),
        ("License", "MIT"), ("ShortDescription", DESCRIPTION), ("Moniker", "quelp"),
        ("PackageUrl", HOMEPAGE), ("Tags", TAGS)])
    check_optional_fields("defaultLocale manifest", locale, [
        ("LicenseUrl", LICENSE_URL), ("ReleaseNotesUrl", RELEASE_NOTES_URL)])

    manifest = read_winget(folder / f"{IDENTIFIER}.installer.yaml", "installer")
    installers = manifest.get("Installers")
    expect("installer manifest: number of Installers", len(installers), 1)
    installer = installers[0]
    for key, value in [
            ("Architecture", "x64"), ("InstallerType", "zip"),
            ("NestedInstallerType", "portable"),
            ("NestedInstallerFiles",
             [{"RelativeFilePath": "quelp.exe", "PortableCommandAlias": "quelp"}]),
            ("InstallerUrl", ZIP_URL), ("InstallerSha256", ZIP_SHA256.upper()),
            ("Commands", ["quelp"]), ("MinimumOSVersion", "10.0.17763.0"),
            ("ReleaseDate", RELEASE_DATE)]:
        expect(f"installer manifest: {key}", installer_field(manifest, installer, key), value)
    print(f"winget manifests of {IDENTIFIER} {VERSION}: every field as expected")


def check_scoop_patterns(manifest):
    """Applies the manifest's patterns as Scoop would to the SHA256SUMS published beside the zip:
    the version found there is this one, and the update, filled in with it, is this zip with its
    hash."""
    sums = (Path(ZIP).parent / "SHA256SUMS").read_text(encoding="utf-8")
    found = re.search(manifest["checkver"]["regex"], sums)
    expect("Scoop checkver: the version in SHA256SUMS", found and found.group(1), VERSION)
    update = manifest["autoupdate"]["architecture"]["64bit"]
    url = update["url"].replace("$version", VERSION)
    expect("Scoop autoupdate: the url for this version", url, ZIP_URL)
    basename = url.rsplit("/", 1)[1]
    pattern = (update["hash"]["regex"].replace("$sha256", "([a-fA-F0-9]{64})")
               .replace("$basename", re.escape(basename)))
    found = re.search(pattern, sums)
    expect("Scoop autoupdate: the hash in SHA256SUMS", found and found.group(1), ZIP_SHA256)


def check_scoop(path):
    manifest = json.loads(path.read_text(encoding="utf-8"))
    check_fields("Scoop manifest", manifest, [
        ("version", VERSION), ("description", DESCRIPTION), ("homepage", HOMEPAGE),
        ("license", "MIT"), ("bin", "quelp.exe"),
        ("architecture", {"64bit": {"url": ZIP_URL, "hash": ZIP_SHA256}}),
        ("checkver", {"url": LATEST_URL, "regex": r"quelp-([\d.]+)-windows-x86_64\.zip"}),
        ("autoupdate", {"architecture": {"64bit": {
            "url": NEXT_ZIP_URL,
            "hash": {"url": "$baseurl/SHA256SUMS", "regex": r"$sha256\s+$basename"}}}})])
    check_scoop_patterns(manifest)
    print(f"Scoop manifest of quelp {VERSION}: every field as expected")


if len(sys.argv) != 11:
    sys.exit(__doc__)
(MANIFESTS, ZIP, VERSION, ZIP_URL, HOMEPAGE, RELEASE_DATE, LICENSE_URL, RELEASE_NOTES_URL,
 LATEST_URL, NEXT_ZIP_URL) = sys.argv[1:]
ZIP_SHA256 = hashlib.sha256(Path(ZIP).read_bytes()).hexdigest()
folder = Path(MANIFESTS)
expect("manifest files", sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file()),
       ["scoop/quelp.json", f"winget/{IDENTIFIER}.installer.yaml",
        f"winget/{IDENTIFIER}.locale.en-US.yaml", f"winget/{IDENTIFIER}.yaml"])
check_winget(folder / "winget")
check_scoop(folder / "scoop" / "quelp.json")
