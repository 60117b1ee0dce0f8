#!/usr/bin/python3
"""Runs the EXAMPLES of installed manual pages exactly as they are written, as a reader would type them.

usage: man_examples.py PAGE.gz... [--window]

Each example (an .EX block) runs in an empty scratch folder of its own. Where a line begins with "$ ", it
is a command and the lines after it are what it prints on standard output, which must be exactly that
(notes on standard error, such as where the vocabulary came from, are not shown): such an example shows
everything it needs. A block without "$ " is a recipe for an author's own adventure: its
lines run one after the other in a folder that holds what the pages call that adventure (my-adventure, or
minha-aventura in Portuguese: a copy of the installed demo with a walkthrough, walkthrough.txt or
roteiro.txt, and its approved transcript, walkthrough.expected or roteiro.esperado), and must succeed
(a diff that finds a difference fails).

A block whose last command is the window program, kwirp, opens a window: it is not run here. With --window,
the script prints that block's commands (one page's, the first found) for the caller to run on a display.
The language is the caller's: run each page under the locale of its language.
"""

import gzip
import os
import re
import shutil
import subprocess
import sys
import tempfile

DEMO = "/usr/share/kwirp/demo"
WALKTHROUGH = "pegue a mala\npegue-a\n\nlargue a mala\n"
ESCAPES = [("\\-", "-"), ("\\e", "\\"), ("\\(lq", "\u201c"), ("\\(rq", "\u201d"), ("\\&", "")]


def examples(page):
    """The .EX blocks of the EXAMPLES section (EXEMPLOS in Portuguese), as lists of lines."""
    with gzip.open(page, "rt", encoding="utf-8") as roff:
        lines = roff.read().split("\n")
    blocks, block, section = [], None, ""
    for line in lines:
        if line.startswith(".SH "):
            section = line[4:].strip('"')
        elif line == ".EX" and section in ("EXAMPLES", "EXEMPLOS"):
            block = []
        elif line == ".EE" and block is not None:
            blocks.append(block)
            block = None
        elif block is not None:
            for escape, shown in ESCAPES:
                line = line.replace(escape, shown)
            block.append(line)
    return blocks


def opens_window(block):
    commands = [line[2:] if line.startswith("$ ") else line for line in block]
    return bool(commands) and commands[-1].strip() == "kwirp"


def author_folder(block):
    scratch = tempfile.mkdtemp(prefix="kwirp-example.")
    for folder, walkthrough, expected in (
        ("my-adventure", "walkthrough.txt", "walkthrough.expected"),
        ("minha-aventura", "roteiro.txt", "roteiro.esperado"),
    ):
        # A recipe that makes the adventure itself (kwirp-play --new) starts without it.
        if any(re.search(r"--new\s+" + folder + r"\b", line) for line in block):
            continue
        adventure = os.path.join(scratch, folder)
        shutil.copytree(DEMO, adventure)
        with open(os.path.join(adventure, walkthrough), "w", encoding="utf-8") as phrases:
            phrases.write(WALKTHROUGH)
        transcript = subprocess.run(
            ["kwirp-play"], cwd=adventure, input=WALKTHROUGH.encode(), capture_output=True, check=True
        ).stdout
        with open(os.path.join(adventure, expected), "wb") as approved:
            approved.write(transcript)
    return scratch


def shell(command, folder, stdout_only=False):
    run = subprocess.run(["bash", "-o", "pipefail", "-c", command], cwd=folder, capture_output=True, timeout=60)
    shown = run.stdout if stdout_only else run.stdout + run.stderr
    return run.returncode, shown.decode("utf-8", "replace")


def run_block(page, number, block):
    """None when the block does what it says, else what went wrong."""
    name = f"{page}, example {number}"
    recipe = not any(line.startswith("$ ") for line in block)
    folder = author_folder(block) if recipe else tempfile.mkdtemp(prefix="kwirp-example.")
    try:
        if recipe:
            status, said = shell("set -e\n" + "\n".join(block), folder)
            if status != 0:
                return f"{name} fails (status {status}):\n" + "\n".join(block) + f"\nprints:\n{said}"
            return None
        i = 0
        while i < len(block):
            if not block[i].startswith("$ "):
                return f'{name}: "{block[i]}" is neither a command after "$ " nor what one prints'
            command = block[i][2:]
            i += 1
            shown = []
            while i < len(block) and not block[i].startswith("$ "):
                shown.append(block[i])
                i += 1
            _, said = shell(command, folder, stdout_only=True)
            if said.rstrip("\n").split("\n") != (shown or [""]):
                return f"{name}: {command}\nprints:\n{said}\nbut the page shows:\n" + "\n".join(shown)
        return None
    finally:
        shutil.rmtree(folder)


def main():
    arguments = sys.argv[1:]
    window = "--window" in arguments
    pages = [argument for argument in arguments if argument != "--window"]
    if not pages:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    failures, ran = [], 0
    for page in pages:
        blocks = examples(page)
        if not blocks:
            failures.append(f"{page} has no examples")
        for number, block in enumerate(blocks, 1):
            if opens_window(block):
                if window:
                    print("\n".join(line[2:] if line.startswith("$ ") else line for line in block))
                    return 0
                continue
            ran += 1
            failure = run_block(page, number, block)
            if failure:
                failures.append(failure)
    if window:
        print("no example opens the window", file=sys.stderr)
        return 1
    for failure in failures:
        print(failure, file=sys.stderr)
    if not failures:
        print(f"{ran} examples ran as written")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
