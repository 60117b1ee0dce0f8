#!/usr/bin/python3
"""An author's months of word-list edits, with the tools alone: an adventure of 6 verbs, 8 nouns and 20
answers made with kwirp-play --answer; a verb inserted in the middle, a noun deleted in the middle, two verbs
swapped. After each edit kwirp-check names the re-pointed answers, kwirp-check --renumber carries them back,
and every phrase whose words all stand answers with its own text again. Then the same edits at once on
answers without their phrase comments, carried by --renumber --from OLD.

Usage: wordedits.py TOOLS_FOLDER"""

import os
import shutil
import subprocess
import sys
import tempfile

TOOLS = os.path.abspath(sys.argv[1])
ENV = dict(os.environ, LANG="C.UTF-8", PATH=TOOLS + os.pathsep + os.environ["PATH"])
for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES"):
    ENV.pop(name, None)

VERBS = [":OLHAR:OLHE:", ":PEGAR:PEGUE:", ":ABRIR:ABRA:", ":FECHAR:FECHE:", ":EMPURRAR:EMPURRE:", ":LER:LEIA:"]
NOUNS = [":SALA:", ":CHAVE:", ":BAÚ:", ":PORTA:", ":CARTA:", ":MESA:", ":LIVRO:", ":JANELA:"]
PHRASES = [
    "olhe",
    "olhe a sala",
    "olhe o baú",
    "olhe a porta",
    "olhe pela janela",
    "pegue a chave",
    "pegue a carta",
    "pegue o livro da mesa",
    "abra o baú",
    "abra o baú com a chave",
    "abra a porta",
    "abra a janela",
    "feche o baú",
    "feche a porta",
    "empurre a porta",
    "empurre a mesa",
    "leia a carta",
    "leia o livro",
    "leia a carta na mesa",
    "abra",
]
failures = []


def run(*command, cwd, check=None):
    done = subprocess.run(command, cwd=cwd, env=ENV, capture_output=True, text=True)
    if check is not None and done.returncode != check:
        failures.append(f"{' '.join(command)}: status {done.returncode}, not {check}\n{done.stdout}{done.stderr}")
    return done


def write_lists(folder, verbs, nouns):
    for name, entries in (("verbos.txt", verbs), ("substantivos.txt", nouns)):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
            out.write("".join(entry + "\n" for entry in entries))


def answers(folder):
    """The message each phrase gets, played one phrase a game as kwirp-play plays a line."""
    messages = {}
    for phrase in PHRASES:
        out = subprocess.run(
            ["kwirp-play"], input=phrase + "\n", cwd=folder, env=ENV, capture_output=True, text=True
        ).stdout
        messages[phrase] = [
            line.split("message:", 1)[1].strip() for line in out.splitlines() if line.strip().startswith("message:")
        ][0]
    return messages


def standing(phrase, nouns):
    """Whether every noun-like word of the phrase still stands in the noun list."""
    words = phrase.upper().split()
    return all(":" + word + ":" in "".join(nouns) for word in words[1:] if ":" + word + ":" in "".join(NOUNS))


def expect_same(folder, before, nouns, what):
    after = answers(folder)
    for phrase in PHRASES:
        if standing(phrase, nouns) and after[phrase] != before[phrase]:
            failures.append(f"{what}: {phrase!r} answers {after[phrase]!r}, not {before[phrase]!r}")


with tempfile.TemporaryDirectory() as scratch:
    run("kwirp-play", "--new", "aventura", cwd=scratch, check=0)
    folder = os.path.join(scratch, "aventura")
    for name in os.listdir(folder):
        if name.endswith(".txt") and name[0].isdigit():
            os.remove(os.path.join(folder, name))
    write_lists(folder, VERBS, NOUNS)
    for number, phrase in enumerate(PHRASES, 1):
        made = run("kwirp-play", "--answer", phrase, cwd=folder, check=0).stdout.split(":")[0]
        with open(os.path.join(folder, made), "ab") as answer:
            answer.write(f"msg Resposta {number}: {phrase}.\r\n".encode("cp1252"))
    before = answers(folder)
    if len(set(before.values())) != len(PHRASES):
        failures.append(f"the fixture's phrases do not each have an answer of their own: {before}")
    pristine = os.path.join(scratch, "antes")
    shutil.copytree(folder, pristine)

    verbs, nouns = list(VERBS), list(NOUNS)
    edits = [
        ("a verb inserted in the middle", lambda: verbs.insert(3, ":DANÇAR:DANCE:")),
        ("a noun deleted in the middle", lambda: nouns.remove(":PORTA:")),
        ("two verbs swapped", lambda: verbs.__setitem__(slice(2, 6), [verbs[5], verbs[3], verbs[4], verbs[2]])),
    ]
    for what, edit in edits:
        edit()
        write_lists(folder, verbs, nouns)
        checked = run("kwirp-check", cwd=folder, check=1)
        if "(kwirp-check --renumber renames it)" not in checked.stdout:
            failures.append(f"{what}: kwirp-check does not offer --renumber:\n{checked.stdout}")
        renumbered = run("kwirp-check", "--renumber", cwd=folder)
        if "renamed " not in renumbered.stdout or "now asks for" in renumbered.stdout:
            failures.append(f"{what}: kwirp-check --renumber left answers re-pointed:\n{renumbered.stdout}")
        expect_same(folder, before, nouns, what)
        # The answers whose phrase lost PORTA stay, each named with the word it lost.
        lost = [line for line in renumbered.stdout.splitlines() if "holds " in line and "PORTA" in line]
        if len(lost) != (0 if ":PORTA:" in nouns else sum(1 for phrase in PHRASES if "porta" in phrase)):
            failures.append(f"{what}: the answers that lost PORTA are not each named:\n{renumbered.stdout}")
        if any(name.startswith("kwirp-renumber") for name in os.listdir(folder)):
            failures.append(f"{what}: the renumbering left files behind: {sorted(os.listdir(folder))}")

    # Answers without a phrase: the lists as they were tell where each belongs.
    for name in os.listdir(pristine):
        if name[0].isdigit():
            path = os.path.join(pristine, name)
            with open(path, "rb") as answer:
                text = answer.read()
            with open(path, "wb") as answer:
                answer.write(text.split(b"\r\n", 1)[1] if text.startswith(b"// ") else text)
    old = os.path.join(scratch, "velhas")
    os.mkdir(old)
    write_lists(old, VERBS, NOUNS)
    write_lists(pristine, verbs, nouns)
    run("kwirp-check", "--renumber", "--from", old, cwd=pristine)
    expect_same(pristine, before, nouns, "--from with every edit at once")

for failure in failures:
    print(failure, file=sys.stderr)
print(f"{len(PHRASES)} phrases, {len(edits)} edits: {'failed' if failures else 'every answer kept its phrase'}")
sys.exit(1 if failures else 0)
