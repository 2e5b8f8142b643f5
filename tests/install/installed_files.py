# SPDX-License-Identifier: MIT
"""What an installed copy of the game must look like, whether it was put
there by `cmake --install` or unpacked from the Debian package. Each check
returns a list of problems; an empty list means the tree is right."""
import configparser
import os
import re
import stat
import struct
import subprocess
import xml.etree.ElementTree as ElementTree

import appstream_remarks

# What the checks below run.
TOOLS = ("appstreamcli",)

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
SVG_ROOT = "{http://www.w3.org/2000/svg}svg"


# Programs: bin/ for a plain `cmake --install`, games/ in the Debian package,
# or whatever folder the build was configured with (use_bindir()).
PROGRAM_FOLDERS = ("bin/", "games/")


def use_bindir(bindir):
    """The build installs its program into bindir (relative to the prefix)."""
    global PROGRAM_FOLDERS
    PROGRAM_FOLDERS = tuple(sorted(set(PROGRAM_FOLDERS) | {bindir.rstrip("/") + "/"}))


def read_manifest(path, bindir="bin"):
    """The manifest's paths, its bin/ entries moved into bindir."""
    with open(path, encoding="utf-8") as manifest:
        paths = {line.strip() for line in manifest if line.strip() and not line.startswith("#")}
    folder = bindir.rstrip("/") + "/"
    return {folder + path[len("bin/"):] if path.startswith("bin/") else path for path in paths}


def expected_mode(relative_path):
    return 0o755 if relative_path.startswith(PROGRAM_FOLDERS) else 0o644


def check_file_set(found, manifest):
    """found maps each relative path to its permission bits."""
    problems = [f"missing: {path}" for path in sorted(manifest - found.keys())]
    problems += [f"not in the manifest: {path}" for path in sorted(found.keys() - manifest)]
    for path in sorted(found.keys() & manifest):
        if found[path] != expected_mode(path):
            problems.append(f"{path}: mode {found[path]:o}, expected {expected_mode(path):o}")
    return problems


def files_on_disk(root):
    found = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            found[os.path.relpath(path, root)] = stat.S_IMODE(os.lstat(path).st_mode)
    return found


def png_size(path):
    with open(path, "rb") as png:
        head = png.read(24)
    if len(head) < 24 or not head.startswith(PNG_SIGNATURE) or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


def check_icons(root, paths):
    problems = []
    for path in paths:
        full = os.path.join(root, path)
        sized = re.fullmatch(r"share/icons/hicolor/(\d+)x(\d+)/apps/[^/]+\.png", path)
        if sized:
            want = (int(sized[1]), int(sized[2]))
            got = png_size(full)
            if got != want:
                problems.append(f"{path}: {'not a PNG' if got is None else '%dx%d' % got}, expected {want[0]}x{want[1]}")
        elif path.endswith(".svg"):
            try:
                tag = ElementTree.parse(full).getroot().tag
            except ElementTree.ParseError as error:
                problems.append(f"{path}: not XML: {error}")
                continue
            if tag != SVG_ROOT:
                problems.append(f"{path}: root element {tag}, expected an SVG")
    return problems


def desktop_entry(path):
    parser = configparser.RawConfigParser(interpolation=None, delimiters=("=",), comment_prefixes=("#",))
    parser.optionxform = str
    parser.read(path, encoding="utf-8")
    return dict(parser["Desktop Entry"])


def check_references(root, paths, app_id, version):
    """The desktop entry, the icons and the metainfo name one another: a
    rename that misses one of them leaves a menu entry without an icon, or
    a software-centre page that launches nothing."""
    problems = []
    binaries = {os.path.basename(p) for p in paths if p.startswith(PROGRAM_FOLDERS)}
    icons = {os.path.basename(p) for p in paths if p.startswith("share/icons/")}
    desktop_name = f"{app_id}.desktop"
    metainfo_name = f"{app_id}.metainfo.xml"
    desktop_path = os.path.join(root, "share/applications", desktop_name)
    metainfo_path = os.path.join(root, "share/metainfo", metainfo_name)
    if not os.path.isfile(desktop_path) or not os.path.isfile(metainfo_path):
        return [f"no {desktop_name} or {metainfo_name} to cross-check"]

    entry = desktop_entry(desktop_path)
    program = entry.get("Exec", "").split(" ")[0]
    if program not in binaries:
        problems.append(f"{desktop_name}: Exec runs {program!r}, which is not installed")
    stray_icons = {name for name in icons if os.path.splitext(name)[0] != entry.get("Icon")}
    if entry.get("Icon") != app_id or stray_icons or not icons:
        problems.append(f"{desktop_name}: Icon is {entry.get('Icon')!r}; installed icons are {sorted(icons)}")

    component = ElementTree.parse(metainfo_path).getroot()
    newest = component.find("releases/release")
    facts = {
        "id": component.findtext("id"),
        "launchable": component.findtext("launchable[@type='desktop-id']"),
        "binary": component.findtext("provides/binary"),
        "newest release": None if newest is None else newest.get("version"),
    }
    wanted = {"id": app_id, "launchable": desktop_name, "newest release": version}
    for fact, value in wanted.items():
        if facts[fact] != value:
            problems.append(f"{metainfo_name}: {fact} is {facts[fact]!r}, expected {value!r}")
    # The menu shows the entry's Comment, the software centre the summary.
    if component.findtext("summary") != entry.get("Comment"):
        problems.append(f"{metainfo_name}: summary {component.findtext('summary')!r} differs from "
                        f"the Comment {entry.get('Comment')!r} of {desktop_name}")
    if facts["binary"] not in binaries:
        problems.append(f"{metainfo_name}: provides binary {facts['binary']!r}, which is not installed")
    return problems


def check_with_appstream(root):
    """The software centre's own view of the installed files: it finds the
    metainfo, follows it to the desktop entry and looks for the icon."""
    command = ["appstreamcli", "validate-tree", "--no-net", "--pedantic", "--format=yaml", root]
    run = subprocess.run(command, capture_output=True, text=True, check=False)
    said = (run.stdout + run.stderr).strip()
    faults = appstream_remarks.unexpected(said) if "Issues:" in said else said
    if run.returncode != 0 or faults:
        return [f"appstreamcli validate-tree exited {run.returncode} and said:\n{said}"]
    return []


def check_contents(root, paths, app_id, version):
    """root holds usr/; paths are the files found under it, relative to usr/."""
    prefix = os.path.join(root, "usr")
    return (check_icons(prefix, paths) + check_references(prefix, paths, app_id, version)
            + check_with_appstream(root))


def check_tree(root, manifest, app_id, version):
    found = files_on_disk(os.path.join(root, "usr"))
    return check_file_set(found, manifest) + check_contents(root, sorted(found.keys() & manifest), app_id, version)
