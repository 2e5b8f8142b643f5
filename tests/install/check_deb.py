#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Builds the Debian package from the configured build with CPack, into a
scratch folder, and checks its control fields and its contents: the files
of the manifest under /usr, the game in /usr/games as Debian files games,
owned by root, and sound once unpacked.

    check_deb.py CPACK BUILD_DIR MANIFEST APP_ID VERSION BINDIR
"""
import glob
import io
import os
import re
import stat
import subprocess
import sys
import tarfile
import tempfile

import installed_files
import testdesktop

# What CPack packs with, and what reads the package here.
PACKING_TOOLS = ("dpkg", "dpkg-deb", "dpkg-shlibdeps", "file")

# Debian's own documentation, in the package only, in place of every install's.
DEBIAN_DOCS = {"share/doc/klimbo/CHANGES": "share/doc/klimbo/changelog.gz",
               "share/doc/klimbo/LICENSE": "share/doc/klimbo/copyright"}

# What `cmake --install` records of itself for its uninstall.
INSTALL_RECORD = "share/klimbo/"

MAINTAINER = "The Klimbo! developers <team@klimbo.example.org>"
NEEDED_LIBRARIES = {"libc6", "libqt6widgets6"}


def run(*command):
    result = subprocess.run(command, capture_output=True, text=True, check=False)
    if result.returncode != 0:
        sys.exit(f"{' '.join(command)} failed:\n{result.stdout}{result.stderr}")
    return result.stdout


def control_fields(deb):
    fields = {}
    name = None
    for line in run("dpkg-deb", "--field", deb).splitlines():
        if line[:1].isspace() and name:
            fields[name] += "\n" + line
        else:
            name, _, value = line.partition(":")
            fields[name] = value.strip()
    return fields


def depended_packages(depends):
    """Package names of a Depends field, alternatives included, without the
    version constraints."""
    return {re.split(r"[\s(:]", choice.strip())[0] for group in depends.split(",") for choice in group.split("|")}


def check_control(fields, version, architecture):
    problems = []
    wanted = {"Package": "klimbo", "Version": version, "Section": "games",
              "Architecture": architecture, "Maintainer": MAINTAINER}
    for name, value in wanted.items():
        if fields.get(name) != value:
            problems.append(f"{name} is {fields.get(name)!r}, expected {value!r}")
    missing = NEEDED_LIBRARIES - depended_packages(fields.get("Depends", ""))
    if missing:
        problems.append(f"Depends {fields.get('Depends')!r} lacks {sorted(missing)}")
    summary, _, long_description = fields.get("Description", "").partition("\n")
    if not summary or not long_description.strip():
        problems.append(f"Description needs a summary line and a long description: {fields.get('Description')!r}")
    return problems


def packed_files(deb):
    """The files in the package, as paths relative to /usr with their modes,
    and the members not owned by root."""
    found, not_root = {}, []
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        for member in tar:
            path = os.path.normpath(member.name)
            if member.uid != 0 or member.gid != 0:
                not_root.append(path)
            if member.isdir():
                continue
            # Anything outside /usr keeps its leading slash, so that it shows
            # up as not being in the manifest.
            relative = path[len("usr/"):] if path.startswith("usr/") else "/" + path
            found[relative] = stat.S_IMODE(member.mode)
    return found, not_root


def main():
    cpack, build_dir, manifest_path, app_id, version, _ = sys.argv[1:]
    testdesktop.require(*installed_files.TOOLS, *PACKING_TOOLS, purpose="packing and checking the Debian package")
    # The package has the game in games/ whatever the build's own folder.
    manifest = {DEBIAN_DOCS.get(path, path) for path in installed_files.read_manifest(manifest_path, "games")
                if not path.startswith(INSTALL_RECORD)}
    architecture = run("dpkg", "--print-architecture").strip()
    with tempfile.TemporaryDirectory(prefix="klimbo-deb-") as scratch:
        out = os.path.join(scratch, "out")
        run(cpack, "-G", "DEB", "--config", os.path.join(build_dir, "CPackConfig.cmake"), "-B", out)
        debs = glob.glob(os.path.join(out, "*.deb"))
        if [os.path.basename(deb) for deb in debs] != [f"klimbo_{version}_{architecture}.deb"]:
            sys.exit(f"cpack made {debs}, expected one klimbo_{version}_{architecture}.deb")
        deb = debs[0]

        problems = check_control(control_fields(deb), version, architecture)
        found, not_root = packed_files(deb)
        problems += [f"/{path} is not owned by root" for path in not_root]
        problems += installed_files.check_file_set(found, manifest)
        unpacked = os.path.join(scratch, "root")
        run("dpkg-deb", "--extract", deb, unpacked)
        problems += installed_files.check_contents(unpacked, sorted(found.keys() & manifest), app_id, version)
    if problems:
        sys.exit("the package is wrong:\n  " + "\n  ".join(problems))
    print(f"klimbo_{version}_{architecture}.deb has the right control fields and the {len(manifest)} files")


if __name__ == "__main__":
    main()
