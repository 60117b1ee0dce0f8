#!/usr/bin/python3
"""kwirp-check's picture of an adventure and its filtered list, timed on generated adventures of 200 x 200 and
2,000 x 2,000 entries, beside kwirp-check's plain check of the same folder in the same run. Figures, not a test.

Each adventure has a verb list and a noun list of N entries (two synonyms each), and response files for every
verb alone, for a tenth of the verb-and-noun phrases, and for some second nouns. At 200 x 200 the whole --map
list, as authors had to read it before its filters, is timed too.

Usage: bench/coverage-timing.py [BUILD_DIR] [--runs N]   (default: build/default)"""

import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def make_adventure(folder, count):
    def items(prefix):
        return "".join(
            f'<item><property name="text"><string>:{prefix}{i}:{prefix}X{i}:</string></property></item>'
            for i in range(count)
        )

    with open(os.path.join(folder, "lists.ui"), "w", encoding="utf-8") as file:
        file.write(f'<ui><widget name="Verbos">{items("V")}</widget><widget name="Palavs">{items("N")}</widget></ui>')
    names = set()
    step = max(1, count // 20)
    for verb in range(1, count + 1):
        names.add(f"{verb:03X}000000.txt")
        for noun in range(1 + verb % 10, count + 1, 10 * step if count > 500 else 10):
            names.add(f"{verb:03X}{noun:03X}000.txt")
            if noun % 3 == 0:
                names.add(f"{verb:03X}{noun:03X}{1 + (verb + noun) % count:03X}.txt")
    for name in names:
        with open(os.path.join(folder, name), "wb") as file:
            file.write(b"msg Certo.\r\n")
    return len(names)


def timed(command, runs, output=subprocess.DEVNULL):
    seconds = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run(command, stdout=output, stderr=subprocess.DEVNULL, check=False)
        seconds.append(time.perf_counter() - start)
    return statistics.median(seconds)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build/default")
    parser.add_argument("--runs", type=int, default=3)
    arguments = parser.parse_args()
    tool = os.path.join(arguments.build, "tools", "kwirp-check")
    scratch = tempfile.mkdtemp(prefix="kwirp-coverage-")
    try:
        print("| Figure | Time (median) | Baseline, same run: plain check | Ratio | Size | Aim |")
        print("|---|---|---|---|---|---|")
        for count in (200, 2000):
            folder = os.path.join(scratch, str(count))
            os.mkdir(folder)
            files = make_adventure(folder, count)
            base = [tool, "--vocabulary", os.path.join(folder, "lists.ui")]
            plain = timed(base + [folder], arguments.runs)
            report = os.path.join(scratch, f"report-{count}.html")
            cases = [
                (
                    f"--report, {count:,} x {count:,}, {files:,} files",
                    base + ["--report", report, folder],
                    "under 10 s, under 5 MB",
                ),
                (
                    f"--map --verb V7 --missing --single, {count:,} x {count:,}",
                    base + ["--map", "--verb", "v7", "--missing", "--single", folder],
                    "at once",
                ),
            ]
            if count == 200:
                cases.append((f"--map, whole list, {count:,} x {count:,}", base + ["--map", folder], ""))
            for name, command, aim in cases:
                seconds = timed(command, 1 if "whole" in name else arguments.runs)
                size = f"{os.path.getsize(report):,} bytes" if "--report" in command else ""
                print(f"| {name} | {seconds:.2f} s | {plain:.2f} s | {seconds / plain:.2f} | {size} | {aim} |")
            if count == 200:
                with tempfile.TemporaryFile() as listed:
                    subprocess.run(base + ["--map", folder], stdout=listed, stderr=subprocess.DEVNULL)
                    print(f"| (the whole list's size, {count:,} x {count:,}) | | | | {listed.tell():,} bytes | |")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    main()
