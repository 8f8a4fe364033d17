"""The package maker: what a real package keeps of the bundle tree, that it is reproducible, and
that every hostile kind breaks exactly the one unpacking rule it is named after."""

import io
import os
import posixpath
import shutil
import stat
import tempfile
import unittest
import zipfile
from pathlib import Path

from tool_harness import MAKE_PACKAGE, call_main, load_tool

make_package = load_tool(MAKE_PACKAGE)

BUNDLE = "Velmo Pixo.app"

# The tree packed by the tests: path below the bundle -> file bytes, link target or None (folder),
# and its permission bits. Links are given 0o777, as the system reports them.
TREE = {
    "Contents": (None, 0o755),
    "Contents/Info.plist": (b"<plist/>\n", 0o644),
    "Contents/MacOS": (None, 0o755),
    "Contents/MacOS/VelmoPixo": (b"\x7fELF pretend program", 0o755),
    "Contents/MacOS/helper": (b"#!/bin/sh\n", 0o4750),
    "Contents/Resources": (None, 0o700),
    "Contents/Resources/read-only.txt": (b"do not touch\n", 0o444),
    "Contents/Resources/current.txt": ("read-only.txt", 0o777),
    "Contents/Resources/Shared": ("../MacOS", 0o777),
}


def make_tree(root: Path) -> Path:
    app = root / BUNDLE
    app.mkdir()
    for relative, (content, permissions) in TREE.items():
        path = app / relative
        if content is None:
            path.mkdir()
        elif isinstance(content, str):
            path.symlink_to(content)
        else:
            path.write_bytes(content)
    # Permissions last, deepest first, so that a read-only folder does not block its own filling.
    for relative, (content, permissions) in sorted(TREE.items(), reverse=True):
        if not isinstance(content, str):
            os.chmod(app / relative, permissions)
    return app


def make(*arguments: str) -> str:
    """Runs the package maker and returns its standard output; fails with its error output."""
    status, stdout, stderr = call_main(make_package, *arguments)
    if status != 0:
        raise AssertionError(f"make_package {' '.join(arguments)} failed ({status}): {stderr}")
    return stdout


def read_entries(archive: Path) -> dict:
    """Archive name -> (file type, permission bits, bytes) from the unix mode of each entry."""
    with zipfile.ZipFile(archive) as reader:
        return {info.filename: (stat.S_IFMT(info.external_attr >> 16), stat.S_IMODE(info.external_attr >> 16),
                                reader.read(info))
                for info in reader.infolist()}


class RealPackageTest(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="make-package-"))
        self.addCleanup(shutil.rmtree, self.work)
        self.app = make_tree(self.work)

    def pack(self, app: Path, name: str = "velmopixo.zip") -> Path:
        out = self.work / name
        make("--app", str(app), "--out", str(out))
        return out

    def test_entries_keep_types_modes_link_targets_and_contents(self):
        expected = {f"{BUNDLE}/": (stat.S_IFDIR, 0o755, b"")}
        for relative, (content, permissions) in TREE.items():
            name = f"{BUNDLE}/{relative}"
            if content is None:
                expected[name + "/"] = (stat.S_IFDIR, permissions, b"")
            elif isinstance(content, str):
                expected[name] = (stat.S_IFLNK, permissions, content.encode())
            else:
                expected[name] = (stat.S_IFREG, permissions, content)
        self.assertEqual(read_entries(self.pack(self.app)), expected)

    def test_entries_are_sorted_with_fixed_times_from_a_unix_host(self):
        with zipfile.ZipFile(self.pack(self.app)) as reader:
            infos = reader.infolist()
        names = [info.filename for info in infos]
        self.assertEqual(names, sorted(names))
        self.assertEqual({info.date_time for info in infos}, {(1980, 1, 1, 0, 0, 0)})
        self.assertEqual({info.create_system for info in infos}, {3})

    def test_same_tree_elsewhere_with_other_times_gives_the_same_bytes(self):
        first = self.pack(self.app, "first.zip").read_bytes()
        elsewhere = self.work / "elsewhere"
        elsewhere.mkdir()
        copy = elsewhere / BUNDLE
        shutil.copytree(self.app, copy, symlinks=True)
        for path in [copy, *copy.rglob("*")]:
            os.utime(path, (1_000_000_000, 1_000_000_000), follow_symlinks=False)
        self.assertEqual(self.pack(copy, "second.zip").read_bytes(), first)

    def test_missing_bundle_folder_fails_naming_it(self):
        missing = self.work / "Missing.app"
        status, _, stderr = call_main(make_package, "--app", str(missing), "--out", str(self.work / "x.zip"))
        self.assertNotEqual(status, 0)
        self.assertIn(str(missing), stderr)
        self.assertFalse((self.work / "x.zip").exists())


# The entries every hostile archive holds besides its one fault.
SMALL_APP = {f"{BUNDLE}/", f"{BUNDLE}/Contents/", f"{BUNDLE}/Contents/Info.plist", f"{BUNDLE}/Contents/MacOS/",
             f"{BUNDLE}/Contents/MacOS/VelmoPixo"}


def link_leaves_destination(name: str, target: str) -> bool:
    if target.startswith("/"):
        return True
    return posixpath.normpath(posixpath.join(posixpath.dirname(name), target)).split("/")[0] == ".."


def broken_rules(archive: bytes) -> set:
    """Every unpacking rule the archive breaks, judged from its raw entries."""
    try:
        reader = zipfile.ZipFile(io.BytesIO(archive))
    except zipfile.BadZipFile:
        return {"truncated"}
    with reader:
        infos = reader.infolist()
        names = [info.orig_filename for info in infos]
        modes = [info.external_attr >> 16 for info in infos]
        links = {info.orig_filename: reader.read(info).decode() for info, mode in zip(infos, modes)
                 if stat.S_ISLNK(mode)}
        checks = {
            "absolute-path": any(name.startswith("/") for name in names),
            "dot-dot": any(".." in name.split("/") for name in names),
            "backslash": any("\\" in name for name in names),
            "nul-in-name": any("\0" in name for name in names),
            "duplicate-names": len(set(names)) != len(names),
            "symlink-escape": any(link_leaves_destination(name, target) for name, target in links.items()),
            "write-through-symlink": any(name.startswith(link + "/") for name in names for link in links),
            "setuid-bit": any(mode & (stat.S_ISUID | stat.S_ISGID) for mode in modes),
            "crc-mismatch": reader.testzip() is not None,
        }
        rules = {rule for rule, broken in checks.items() if broken}
        if not SMALL_APP <= set(names):
            rules.add("incomplete small app")
        return rules


HOSTILE_KINDS = ["absolute-path", "dot-dot", "backslash", "nul-in-name", "duplicate-names", "symlink-escape",
                 "write-through-symlink", "setuid-bit", "crc-mismatch", "truncated"]


class HostileArchiveTest(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp(prefix="hostile-"))
        self.addCleanup(shutil.rmtree, self.work)

    def test_each_kind_breaks_exactly_its_own_rule(self):
        for kind in HOSTILE_KINDS:
            with self.subTest(kind=kind):
                out = self.work / f"{kind}.zip"
                make("--hostile", kind, "--out", str(out))
                archive = out.read_bytes()
                self.assertEqual(broken_rules(archive), {kind})
                # Even the cut archive is the start of a real one, not arbitrary bytes.
                self.assertTrue(archive.startswith(b"PK\x03\x04"))

    def test_help_describes_every_kind(self):
        help_text = make("--help")
        for kind in HOSTILE_KINDS:
            self.assertRegex(help_text, rf"\n\s+{kind}\s+\S")

    def test_unknown_kind_is_refused(self):
        status, _, stderr = call_main(make_package, "--hostile", "zip-bomb", "--out", str(self.work / "x.zip"))
        self.assertNotEqual(status, 0)
        self.assertIn("zip-bomb", stderr)
