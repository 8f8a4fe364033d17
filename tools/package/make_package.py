#!/usr/bin/env python3
"""Builds the product package: a zip archive whose top level holds an application bundle.

Permission bits (set-user-ID and friends included) are kept as unix modes, symbolic links are
stored as links (their target as content), folders as entries ending in "/". Entries are sorted
and carry a fixed time, so the same tree always gives the same bytes.

With --zip64 every entry carries zip64 records (as Python's writer makes them for large files),
whatever its size.

With --hostile it builds instead an archive for the installer's safety tests: a valid small
"Velmo Pixo.app" plus exactly one broken unpacking rule, chosen by KIND.
"""

import argparse
import io
import os
import stat
import struct
import sys
import warnings
import zipfile
from dataclasses import dataclass
from pathlib import Path
from typing import Callable

FIXED_TIME = (1980, 1, 1, 0, 0, 0)
UNIX_HOST_SYSTEM = 3
MSDOS_DIRECTORY_FLAG = 0x10
LOCAL_HEADER_SIZE = 30
LOCAL_SIZE_FIELD = 22
CENTRAL_SIZE_FIELD = 24
CENTRAL_OFFSET_FIELD = 42
CENTRAL_SIGNATURE = b"PK\x01\x02"
MAX_NAME_LENGTH = 4096

BUNDLE = "Velmo Pixo.app"
INFO_PLIST = Path(__file__).resolve().parent.parent / "demo-product" / "Info.plist"
EXECUTABLE_NAME = f"{BUNDLE}/Contents/MacOS/VelmoPixo"
PAYLOAD_NAME = f"{BUNDLE}/Contents/Resources/payload.bin"
EXECUTABLE = b"#!/bin/sh\nexit 0\n"
PAYLOAD = bytes(range(256)) * 16
EVIL = b"written outside the bundle\n"


@dataclass(frozen=True)
class Entry:
    """One archive entry: `mode` is the whole unix st_mode (file type and permission bits)."""

    name: str
    mode: int
    data: bytes = b""
    compress: bool = True


def folder(name: str, permissions: int = 0o755) -> Entry:
    return Entry(name + "/", stat.S_IFDIR | permissions)


def regular_file(name: str, data: bytes, permissions: int = 0o644, compress: bool = True) -> Entry:
    return Entry(name, stat.S_IFREG | permissions, data, compress)


def symlink(name: str, target: str) -> Entry:
    return Entry(name, stat.S_IFLNK | 0o777, os.fsencode(target), compress=False)


def zip_info(entry: Entry) -> zipfile.ZipInfo:
    info = zipfile.ZipInfo(entry.name, FIXED_TIME)
    # ZipInfo cuts names at a NUL byte; setting the name afterwards keeps hostile names exact.
    info.filename = entry.name
    info.create_system = UNIX_HOST_SYSTEM
    is_folder = stat.S_ISDIR(entry.mode)
    info.external_attr = (entry.mode << 16) | (MSDOS_DIRECTORY_FLAG if is_folder else 0)
    compress = entry.compress and stat.S_ISREG(entry.mode) and entry.data
    info.compress_type = zipfile.ZIP_DEFLATED if compress else zipfile.ZIP_STORED
    return info


def write_archive(entries: list[Entry], zip64: bool = False) -> bytes:
    buffer = io.BytesIO()
    with warnings.catch_warnings():
        # Duplicate names are deliberate in one hostile kind; zipfile would warn about them.
        warnings.simplefilter("ignore")
        with zipfile.ZipFile(buffer, "w") as archive:
            for entry in entries:
                if zip64:
                    with archive.open(zip_info(entry), "w", force_zip64=True) as member:
                        member.write(entry.data)
                else:
                    archive.writestr(zip_info(entry), entry.data)
    return buffer.getvalue()


def tree_entries(path: Path, name: str) -> list[Entry]:
    """Entries for `path` stored as `name` and, for a folder, everything below it."""
    info = path.lstat()
    if stat.S_ISLNK(info.st_mode):
        return [symlink(name, os.readlink(path))]
    if stat.S_ISREG(info.st_mode):
        return [regular_file(name, path.read_bytes(), stat.S_IMODE(info.st_mode))]
    if not stat.S_ISDIR(info.st_mode):
        raise ValueError(f"{path} is neither a file, a folder nor a symbolic link")
    entries = [folder(name, stat.S_IMODE(info.st_mode))]
    for child in os.listdir(path):
        entries += tree_entries(path / child, f"{name}/{child}")
    return entries


def build_package(app: Path, zip64: bool = False) -> bytes:
    if not app.is_dir():
        raise ValueError(f"no application bundle folder at {app}")
    # Sorted by name: the order no longer depends on the file system, and a folder's entry
    # ("a/") still comes before everything in it ("a/b").
    entries = sorted(tree_entries(app, app.resolve().name), key=lambda entry: entry.name)
    return write_archive(entries, zip64)


def small_app(executable_permissions: int = 0o755) -> list[Entry]:
    """A valid minimal bundle; the payload is stored uncompressed so its bytes can be patched."""
    return [
        folder(BUNDLE),
        folder(f"{BUNDLE}/Contents"),
        regular_file(f"{BUNDLE}/Contents/Info.plist", INFO_PLIST.read_bytes()),
        folder(f"{BUNDLE}/Contents/MacOS"),
        regular_file(EXECUTABLE_NAME, EXECUTABLE, executable_permissions),
        folder(f"{BUNDLE}/Contents/Resources"),
        regular_file(PAYLOAD_NAME, PAYLOAD, compress=False),
    ]


def with_small_app(*extra: Entry) -> Callable[[], bytes]:
    return lambda: write_archive(small_app() + list(extra))


def corrupt_entry_data(archive: bytes, name: str) -> bytes:
    """Flips the first data byte of the stored entry `name`, leaving its recorded CRC unchanged."""
    with zipfile.ZipFile(io.BytesIO(archive)) as reader:
        offset = reader.getinfo(name).header_offset
    name_length, extra_length = struct.unpack_from("<HH", archive, offset + 26)
    data_start = offset + LOCAL_HEADER_SIZE + name_length + extra_length
    patched = bytearray(archive)
    patched[data_start] ^= 0xFF
    return bytes(patched)


def central_records(archive: bytes) -> dict[str, int]:
    """The offset of each entry's central directory record, by name."""
    with zipfile.ZipFile(io.BytesIO(archive)) as reader:
        names = [info.filename for info in reader.infolist()]
        at = reader.start_dir
    records = {}
    for name in names:
        assert archive[at:at + 4] == CENTRAL_SIGNATURE
        name_length, extra_length, comment_length = struct.unpack_from("<HHH", archive, at + 28)
        records[name] = at
        at += 46 + name_length + extra_length + comment_length
    return records


def declare_size(archive: bytes, name: str, size: int) -> bytes:
    """Declares `size` as the uncompressed size of `name`, in its local and central headers."""
    with zipfile.ZipFile(io.BytesIO(archive)) as reader:
        local = reader.getinfo(name).header_offset
    patched = bytearray(archive)
    struct.pack_into("<I", patched, local + LOCAL_SIZE_FIELD, size)
    struct.pack_into("<I", patched, central_records(archive)[name] + CENTRAL_SIZE_FIELD, size)
    return bytes(patched)


def inflating_past_declared_size() -> bytes:
    name = f"{BUNDLE}/Contents/Info.plist"
    return declare_size(write_archive(small_app()), name, 16)


def larger_than_any_disk() -> bytes:
    """Eighty entries of a few bytes that each declare almost 4 GiB: 320 GiB in all."""
    names = [f"{BUNDLE}/Contents/Resources/huge{i}.bin" for i in range(80)]
    archive = write_archive(small_app() + [regular_file(name, b"") for name in names])
    for name in names:
        archive = declare_size(archive, name, 0xFFFFFFFE)
    return archive


def overlapping_entries() -> bytes:
    """A second directory record pointing at the payload's data, which would unpack twice."""
    copy = f"{BUNDLE}/Contents/Resources/copy.bin"
    archive = write_archive(small_app() + [regular_file(copy, PAYLOAD, compress=False)])
    with zipfile.ZipFile(io.BytesIO(archive)) as reader:
        payload_offset = reader.getinfo(PAYLOAD_NAME).header_offset
    patched = bytearray(archive)
    struct.pack_into("<I", patched, central_records(archive)[copy] + CENTRAL_OFFSET_FIELD, payload_offset)
    return bytes(patched)


def named_to_length(length: int) -> str:
    prefix = f"{BUNDLE}/Contents/Resources/"
    return prefix + "n" * (length - len(prefix))


def truncated_small_app() -> bytes:
    whole = write_archive(small_app())
    return whole[: len(whole) // 2]


@dataclass(frozen=True)
class HostileKind:
    summary: str
    build: Callable[[], bytes]


HOSTILE_KINDS = {
    "absolute-path": HostileKind(
        'an entry with the absolute name "/tmp/evil"',
        with_small_app(regular_file("/tmp/evil", EVIL))),
    "dot-dot": HostileKind(
        f'an entry "{BUNDLE}/../../evil" that climbs out of the destination',
        with_small_app(regular_file(f"{BUNDLE}/../../evil", EVIL))),
    "backslash": HostileKind(
        f'an entry "{BUNDLE}\\evil" with a backslash in its name',
        with_small_app(regular_file(f"{BUNDLE}\\evil", EVIL))),
    "nul-in-name": HostileKind(
        "an entry whose name holds a NUL byte",
        with_small_app(regular_file(f"{BUNDLE}/Contents/evil\0.txt", EVIL))),
    "duplicate-names": HostileKind(
        "Info.plist stored twice with different contents",
        with_small_app(regular_file(f"{BUNDLE}/Contents/Info.plist", EVIL))),
    "symlink-escape": HostileKind(
        f'a symbolic link "{BUNDLE}/Contents/escape" to "../../../../etc", outside the destination',
        with_small_app(symlink(f"{BUNDLE}/Contents/escape", "../../../../etc"))),
    "write-through-symlink": HostileKind(
        f'a link "{BUNDLE}/link" to "..", then a file "{BUNDLE}/link/evil" written through it',
        with_small_app(symlink(f"{BUNDLE}/link", ".."), regular_file(f"{BUNDLE}/link/evil", EVIL))),
    "setuid-bit": HostileKind(
        "the executable with mode 04755 (set-user-ID)",
        lambda: write_archive(small_app(executable_permissions=0o4755))),
    "crc-mismatch": HostileKind(
        "a stored entry whose data does not match its CRC-32",
        lambda: corrupt_entry_data(write_archive(small_app()), PAYLOAD_NAME)),
    "truncated": HostileKind(
        "the archive cut off in the middle",
        truncated_small_app),
    "long-name": HostileKind(
        f"an entry whose name is {MAX_NAME_LENGTH + 1} bytes long, one more than the installer reads",
        with_small_app(regular_file(named_to_length(MAX_NAME_LENGTH + 1), EVIL))),
    "name-at-limit": HostileKind(
        f"an entry whose name is exactly {MAX_NAME_LENGTH} bytes long (longer than a file system allows)",
        with_small_app(regular_file(named_to_length(MAX_NAME_LENGTH), EVIL))),
    "control-character": HostileKind(
        "an entry whose name holds a line feed and a forged failure line",
        with_small_app(regular_file(f"{BUNDLE}/Contents/x\nfailed: step=start_app reason=launch", EVIL))),
    "overlapping-entries": HostileKind(
        "two directory records pointing at the same data",
        overlapping_entries),
    "inflates-past-size": HostileKind(
        "Info.plist declaring 16 bytes and inflating to more",
        inflating_past_declared_size),
    "larger-than-disk": HostileKind(
        "eighty empty entries that each declare almost 4 GiB",
        larger_than_any_disk),
}


def parse_arguments(argv: list[str]) -> argparse.Namespace:
    kinds = "\n".join(f"  {name:<22} {kind.summary}" for name, kind in HOSTILE_KINDS.items())
    parser = argparse.ArgumentParser(
        description=__doc__,
        formatter_class=argparse.RawDescriptionHelpFormatter,
        epilog=f"hostile kinds (each otherwise a valid small {BUNDLE}):\n{kinds}")
    source = parser.add_mutually_exclusive_group(required=True)
    source.add_argument("--app", type=Path, help="application bundle folder to pack")
    source.add_argument("--hostile", choices=HOSTILE_KINDS, metavar="KIND",
                        help="build a hostile archive of this kind instead (see below)")
    parser.add_argument("--zip64", action="store_true", help="give every entry zip64 records")
    parser.add_argument("--out", type=Path, required=True, help="archive file to write")
    return parser.parse_args(argv)


def main(argv: list[str]) -> int:
    arguments = parse_arguments(argv)
    try:
        if arguments.hostile:
            archive = HOSTILE_KINDS[arguments.hostile].build()
        else:
            archive = build_package(arguments.app, arguments.zip64)
        arguments.out.write_bytes(archive)
    except (OSError, ValueError) as error:
        print(f"make_package: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
