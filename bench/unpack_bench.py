#!/usr/bin/env python3
"""Unpack benchmark: one generated package archive of about 300 MB (random data, text and a few
thousand small files) unpacked by the installer's unpacker (bench_unpack) and by `bsdtar -xf` and
`unzip -q`, side by side, each into an empty folder on the same disk. Prints the median time and
the peak resident memory of each, and a last line `ratio=<fastest other time / our time>`: above 1
means the installer unpacks faster than the faster of the two.

  bench/unpack_bench.py [BUILD_DIR] [ROUNDS]      (defaults: build, 3)

The archive is made once and kept as BUILD_DIR/bench-data/unpack-300M.zip.
"""

import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

SOURCE = Path(__file__).resolve().parent.parent
WORDS = ("install package window layer progress label button sheet alert record server "
         "download unpack folder bundle product launch retry event track font colour").split()


def make_archive(path: Path) -> None:
    """About 300 MB unpacked: 180 MB of random data, 90 MB of text, 3000 small files."""
    rng = random.Random(7)
    path.parent.mkdir(parents=True, exist_ok=True)
    partial = path.with_suffix(".partial")
    with zipfile.ZipFile(partial, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=6) as archive:
        root = "Bench Product.app/Contents/"
        for i in range(18):
            archive.writestr(f"{root}Resources/data/blob-{i:02}.bin", rng.randbytes(10 * 1024 * 1024))
        for i in range(9):
            line_words = rng.choices(WORDS, k=10 * 1024 * 1024 // 7)
            archive.writestr(f"{root}Resources/text/notes-{i}.txt", " ".join(line_words).encode()[: 10 * 1024 * 1024])
        for i in range(3000):
            size = rng.randint(512, 8192)
            content = (" ".join(rng.choices(WORDS, k=size // 6))).encode()[:size]
            archive.writestr(f"{root}Resources/small/{i // 100:02}/item-{i:04}.txt", content)
        info = zipfile.ZipInfo(f"{root}MacOS/bench-product")
        info.external_attr = (0o100755 << 16)
        archive.writestr(info, b"#!/bin/sh\nexit 0\n")
    partial.rename(path)


def measure(name: str, command_for, rounds: int, work: Path) -> tuple[float, float]:
    times, peak = [], 0.0
    for _ in range(rounds):
        destination = work / f"out-{name}"
        shutil.rmtree(destination, ignore_errors=True)
        destination.mkdir(parents=True)
        subprocess.run(["sync"], check=True)
        command, env = command_for(destination)
        # A fresh interpreter per run, so that the peak RSS is this tool's alone.
        wrapper = [sys.executable, "-c",
                   "import resource, subprocess, sys, time\n"
                   "s = time.perf_counter(); subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)\n"
                   "print(time.perf_counter() - s, resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0)",
                   *command]
        out = subprocess.run(wrapper, check=True, env=env, capture_output=True, text=True).stdout.split()
        times.append(float(out[0]))
        peak = max(peak, float(out[1]))
        shutil.rmtree(destination)
    return statistics.median(times), peak


def main() -> int:
    build = Path(sys.argv[1] if len(sys.argv) > 1 else SOURCE / "build").resolve()
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    program = build / "bench" / "bench_unpack"
    if not program.exists():
        sys.exit(f"unpack_bench: {program} is missing; build the target bench_unpack")
    for tool in ("bsdtar", "unzip"):
        if not shutil.which(tool):
            sys.exit(f"unpack_bench: {tool} is not installed (scripts/deps)")
    archive = build / "bench-data" / "unpack-300M.zip"
    if not archive.exists():
        print(f"making {archive} ...", file=sys.stderr)
        make_archive(archive)
    with zipfile.ZipFile(archive) as z:
        unpacked = sum(i.file_size for i in z.infolist())
        entries = len(z.infolist())
    print(f"archive: {archive.stat().st_size / 2**20:.0f} MiB, {entries} entries, {unpacked / 2**20:.0f} MiB unpacked")

    with tempfile.TemporaryDirectory(dir=build, prefix="unpack-bench-") as folder:
        work = Path(folder)

        def ours(destination: Path):
            env = dict(os.environ, ZR_BENCH_ARCHIVE=str(archive), ZR_BENCH_DESTINATION=str(destination))
            return [str(program), "--benchmark_format=console"], env

        results = {
            "installer": measure("installer", ours, rounds, work),
            "bsdtar": measure("bsdtar", lambda d: (["bsdtar", "-xf", str(archive), "-C", str(d)], None), rounds, work),
            "unzip": measure("unzip", lambda d: (["unzip", "-q", str(archive), "-d", str(d)], None), rounds, work),
        }
    print(f"{'tool':<10} {'seconds':>9} {'MiB/s':>9} {'peak RSS MiB':>13}")
    for name, (seconds, peak) in results.items():
        print(f"{name:<10} {seconds:>9.2f} {unpacked / 2**20 / seconds:>9.1f} {peak:>13.1f}")
    fastest_other = min(results["bsdtar"][0], results["unzip"][0])
    print(f"ratio={fastest_other / results['installer'][0]:.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
