#!/usr/bin/python3
"""kwirp-check --renumber timed on a generated adventure of 2,000 verbs by 2,000 nouns whose 7,200 answers all
move, beside kwirp-check's plain check of the same folder in the same run. Figures, not a test.

Every answer begins with the comment naming its phrase, in Windows-1252 with CR LF as the tools write it, and
was made under the lists as they were; the folder holds the lists reversed, so that every answer's phrase now
asks for another name and many answers take each other's names. Each run, plain or --renumber, gets a fresh
copy of the folder as it was before renumbering; the copying is not timed.

--check makes a small adventure instead (40 x 40, 100 answers), renumbers it once and checks that every
answer arrived where its phrase now asks and that nothing else is left: the test suite runs it, so that this
script keeps working as the tool changes.

Usage: bench/renumber-timing.py [BUILD_DIR] [--runs N] [--tool KWIRP_CHECK] [--check]   (default: build/default)"""

import argparse
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

# Syllables of the generated words, some with the accents that Windows-1252 holds; three make 8,000 stems.
SYLLABLES = "BA CE DI FO GU LA ME NI PO RU SA TE VI ZO CHA LHE NHO ÇA BÃ TÉ".split()


def stem(index):
    return "".join(SYLLABLES[index // 20**place % 20] for place in (2, 1, 0))


def make_lists(verbs, nouns):
    """Two synonyms an entry: verbs end in AR and E, nouns in O and A, so that no word of one list is in the
    other, and the short words of the phrases (O, NO) are in neither."""
    return ([f":{stem(i)}AR:{stem(i)}E:" for i in range(verbs)], [f":{stem(i)}O:{stem(i)}A:" for i in range(nouns)])


def write_list(path, entries):
    with open(path, "wb") as file:
        file.write("".join(entry + "\r\n" for entry in entries).encode("cp1252"))


def codes_of(entries):
    """The phrase parser's lookup for the words of these lists: a word reads as the first entry holding it."""
    codes = {}
    for code, entry in enumerate(entries, 1):
        for word in entry.strip(":").split(":"):
            codes.setdefault(word, code)
    return codes


def target_name(phrase, verbs, nouns):
    """The file that a phrase of these scripts (a verb, then words that are nouns or not) reaches, with the
    lists as codes_of gives them."""
    words = phrase.split(" ")
    codes = [verbs.get(words[0], 0)]
    if codes[0]:
        codes += [code for code in (nouns.get(word, 0) for word in words[1:]) if code][:2]
    codes += [0] * (3 - len(codes))
    return "".join(f"{code:03X}" for code in codes) + ".txt"


def make_adventure(folder, verb_count, noun_count, answer_count, seed=29):
    """Writes answers made under the lists as generated and the lists reversed; returns {new name: bytes}."""
    verbs, nouns = make_lists(verb_count, noun_count)
    chosen = random.Random(seed)
    codes = set()
    while len(codes) < answer_count:
        verb = chosen.randrange(1, verb_count + 1)
        kind = chosen.random()
        noun1 = chosen.randrange(1, noun_count + 1) if kind > 0.15 else 0
        noun2 = chosen.randrange(1, noun_count + 1) if kind > 0.85 else 0
        codes.add((verb, noun1, noun2))
        # Half come with the answer whose name they take once the lists are reversed, and give it theirs.
        if chosen.random() < 0.5 and len(codes) < answer_count:
            codes.add((verb_count + 1 - verb, noun1 and noun_count + 1 - noun1, noun2 and noun_count + 1 - noun2))

    def word(entries, code):
        return entries[code - 1].split(":")[chosen.randrange(1, 3)]

    new_verbs, new_nouns = verbs[::-1], nouns[::-1]
    old_codes = codes_of(verbs), codes_of(nouns)
    new_codes = codes_of(new_verbs), codes_of(new_nouns)
    expected = {}
    for number, (verb, noun1, noun2) in enumerate(sorted(codes), 1):
        phrase = word(verbs, verb)
        if noun1:
            phrase += " O " + word(nouns, noun1)
        if noun2:
            phrase += " NO " + word(nouns, noun2)
        name = f"{verb:03X}{noun1:03X}{noun2:03X}.txt"
        assert target_name(phrase, *old_codes) == name
        text = f"// {phrase}\r\nmsg Resposta {number}, feita para {phrase}.\r\n".encode("cp1252")
        with open(os.path.join(folder, name), "wb") as file:
            file.write(text)
        expected[target_name(phrase, *new_codes)] = text
    write_list(os.path.join(folder, "verbos.txt"), new_verbs)
    write_list(os.path.join(folder, "substantivos.txt"), new_nouns)
    return expected


def english():
    environment = dict(os.environ, LC_ALL="C.UTF-8")
    environment.pop("LANGUAGE", None)
    return environment


def timed(tool, original, scratch, runs):
    """Medians of the plain check and of --renumber, taking turns, each on a fresh copy of `original`."""
    figures = {"plain": [], "renumber": []}
    statuses = set()
    for _ in range(runs):
        for kind, options in (("plain", []), ("renumber", ["--renumber"])):
            folder = os.path.join(scratch, "run")
            shutil.rmtree(folder, ignore_errors=True)
            shutil.copytree(original, folder)
            start = time.perf_counter()
            finished = subprocess.run(
                [tool, *options, folder], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=english(), check=False
            )
            figures[kind].append(time.perf_counter() - start)
            statuses.add((kind, finished.returncode, finished.stderr.decode(errors="replace").strip()))
    return statistics.median(figures["plain"]), statistics.median(figures["renumber"]), statuses


def check(tool, scratch):
    folder = os.path.join(scratch, "small")
    os.mkdir(folder)
    expected = make_adventure(folder, 40, 40, 100)
    problems = []
    before = subprocess.run([tool, folder], capture_output=True, env=english(), check=False)
    reported = before.stdout.decode("utf-8", errors="replace")
    if before.returncode != 1:
        problems.append(f"the plain check before renumbering exited with {before.returncode}, not 1")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".txt") and name[0].isdigit() and f"{name}:1: error: " not in reported:
            problems.append(f"the plain check does not report {name} as answering another phrase now")

    renumbered = subprocess.run([tool, "--renumber", folder], capture_output=True, env=english(), check=False)
    output = renumbered.stdout.decode("utf-8", errors="replace")
    if renumbered.returncode != 0:
        problems.append(
            f"--renumber exited with {renumbered.returncode}: {renumbered.stderr.decode(errors='replace')}{output}"
        )
    renames = [line for line in output.splitlines() if line.startswith("renamed ")]
    if len(renames) != len(expected):
        problems.append(f"--renumber printed {len(renames)} renames for {len(expected)} answers that move")
    left = set(os.listdir(folder)) - {"verbos.txt", "substantivos.txt"}
    for name in sorted(set(expected) - left):
        problems.append(f"nothing arrived at {name}")
    for name in sorted(left - set(expected)):
        problems.append(f"{name} is left in the folder")
    for name in sorted(left & set(expected)):
        with open(os.path.join(folder, name), "rb") as file:
            if file.read() != expected[name]:
                problems.append(f"{name} holds another answer than the one whose phrase asks for it")
    for problem in problems:
        print(problem, file=sys.stderr)
    print(
        f"{len(expected)} answers renumbered in a 40 x 40 adventure: "
        + ("every one where its phrase asks." if not problems else f"{len(problems)} problems.")
    )
    return 1 if problems else 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build/default")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--tool", help="the kwirp-check to run (default: BUILD_DIR/tools/kwirp-check)")
    parser.add_argument("--check", action="store_true", help="check a small renumbering instead of timing")
    arguments = parser.parse_args()
    tool = arguments.tool or os.path.join(arguments.build, "tools", "kwirp-check")
    scratch = tempfile.mkdtemp(prefix="kwirp-renumber-")
    try:
        if arguments.check:
            return check(tool, scratch)
        count, answers = 2000, 7200
        original = os.path.join(scratch, "adventure")
        os.mkdir(original)
        make_adventure(original, count, count, answers)
        plain, renumber, statuses = timed(tool, original, scratch, arguments.runs)
        aim = "under 5 s: " + ("met" if renumber < 5 else "missed")
        print("| Figure | Time (median) | Baseline, same run: plain check | Ratio | Aim |")
        print("|---|---|---|---|---|")
        print(
            f"| `--renumber`, {count:,} x {count:,}, {answers:,} answers that all move "
            f"| {renumber:.2f} s | {plain:.2f} s | {renumber / plain:.2f} | {aim} |"
        )
        print(
            f"({arguments.runs} runs of each; exit statuses: "
            + ", ".join(f"{kind} {status}" for kind, status, _ in sorted(statuses))
            + ")"
        )
        for kind, status, message in sorted(statuses):
            if message and status == 2:
                print(f"{kind}: {message}", file=sys.stderr)
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
