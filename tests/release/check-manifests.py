"""Reads a release's winget and Scoop manifests with real parsers and checks every field that an
install needs against the zip they describe. Prints one line per manifest; exits 1 on the first
mismatch.
usage: python3 check-manifests.py MANIFESTS-FOLDER ZIP VERSION ZIP-URL HOMEPAGE"""

import hashlib
import json
import sys
from pathlib import Path

import yaml

IDENTIFIER = "quelp.quelp"
DESCRIPTION = "A tweaker for Windows Subsystem for Linux distros"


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
        ("PackageUrl", HOMEPAGE)])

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
            ("Commands", ["quelp"]), ("MinimumOSVersion", "10.0.17763.0")]:
        expect(f"installer manifest: {key}", installer_field(manifest, installer, key), value)
    print(f"winget manifests of {IDENTIFIER} {VERSION}: every field as expected")


def check_scoop(path):
    manifest = json.loads(path.read_text(encoding="utf-8"))
    check_fields("Scoop manifest", manifest, [
        ("version", VERSION), ("description", DESCRIPTION), ("homepage", HOMEPAGE),
        ("license", "MIT"), ("bin", "quelp.exe"),
        ("architecture", {"64bit": {"url": ZIP_URL, "hash": ZIP_SHA256}})])
    print(f"Scoop manifest of quelp {VERSION}: every field as expected")


if len(sys.argv) != 6:
    sys.exit(__doc__)
MANIFESTS, ZIP, VERSION, ZIP_URL, HOMEPAGE = sys.argv[1:]
ZIP_SHA256 = hashlib.sha256(Path(ZIP).read_bytes()).hexdigest()
folder = Path(MANIFESTS)
expect("manifest files", sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file()),
       ["scoop/quelp.json", f"winget/{IDENTIFIER}.installer.yaml",
        f"winget/{IDENTIFIER}.locale.en-US.yaml", f"winget/{IDENTIFIER}.yaml"])
check_winget(folder / "winget")
check_scoop(folder / "scoop" / "quelp.json")
