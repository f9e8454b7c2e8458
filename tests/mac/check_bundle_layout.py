#!/usr/bin/env python3
"""The macOS bundle's layout as the system reads it: Contents/Info.plist
parses and names the identifier, the executable, the package type and the
version; PkgInfo holds BNDL????; the binary is where Info.plist says and
carries the identifier its editor looks the bundle up by; Resources/ holds
every editor image.

usage: check_bundle_layout.py BUNDLE IDENTIFIER VERSION IMAGE_DIR
"""
import pathlib
import plistlib
import sys


def main(bundle, identifier, version, image_dir):
    failures = []

    def expect(ok, what):
        if not ok:
            failures.append(what)

    contents = pathlib.Path(bundle) / "Contents"
    with open(contents / "Info.plist", "rb") as f:
        info = plistlib.load(f)
    expect(info.get("CFBundleIdentifier") == identifier, f"identifier {info.get('CFBundleIdentifier')!r}")
    expect(info.get("CFBundlePackageType") == "BNDL", f"package type {info.get('CFBundlePackageType')!r}")
    expect(info.get("CFBundleSignature") == "????", f"signature {info.get('CFBundleSignature')!r}")
    for key in ("CFBundleVersion", "CFBundleShortVersionString"):
        expect(info.get(key) == version, f"{key} {info.get(key)!r}, not {version}")

    executable = info.get("CFBundleExecutable", "")
    expect(executable == "QuillotoneDemo", f"executable {executable!r}")
    binary = contents / "MacOS" / executable
    expect(binary.is_file(), f"no binary at {binary}")
    if binary.is_file():
        # The editor's factory sets this identifier; it is in the binary as
        # a terminated string.
        expect(identifier.encode() + b"\0" in binary.read_bytes(), "the binary does not carry the identifier")

    expect((contents / "PkgInfo").read_bytes() == b"BNDL????", "PkgInfo is not BNDL????")

    images = sorted(p.name for p in pathlib.Path(image_dir).glob("*.png"))
    expect(len(images) == 8, f"{len(images)} images in the sources")
    resources = contents / "Resources"
    for name in images:
        copied = resources / name
        expect(copied.is_file() and copied.read_bytes() == (pathlib.Path(image_dir) / name).read_bytes(),
               f"Resources/{name} missing or different")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
