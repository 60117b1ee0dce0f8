#!/usr/bin/python3
"""kwirp-check --renumber stopped at every call that changes a file, in turn: killed there (as kill -9
stops it), or with that call failing with EIO or ENOSPC. After each stop the folder must hold every file's
text exactly once, each answer under its old, moving or new name; a plain kwirp-check must fail, naming
kwirp-check --renumber while the journal is there; and running it again as the folder calls for must leave
exactly the folder that an unstopped run leaves, with nothing of its own behind. A failure the tool lets
pass must leave that folder at once. The points are counted until a run no longer reaches one, so that a
new call in the tool is covered without a word here. The fixture's lists swap two verbs, turn three round,
take one in before two others, and join two; answers with and without a phrase, and two that cannot move.

Run by ctest with kwirp-check and the preloaded library (faultshim.cpp) as arguments."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

TOOL, SHIM = sys.argv[1], sys.argv[2]
JOURNAL = "kwirp-renumber.journal"
MOVING = "kwirp-renumber."
# Far more calls than a renumbering of this folder makes: past it, the tool is taken to loop.
MOST_POINTS = 2000

OLD_VERBS = [":OLHAR:OLHE:", ":ABRIR:ABRA:", ":FECHAR:FECHE:", ":PEGAR:PEGUE:", ":LARGAR:LARGUE:"]
OLD_VERBS += [":EMPURRAR:EMPURRE:", ":COMER:COMA:", ":BEBER:BEBA:", ":VER:VEJA:"]
# ABRIR and FECHAR swap; PEGAR, LARGAR and EMPURRAR turn round; CHEIRAR comes in before COMER and BEBER,
# which move up one; VER joins OLHAR.
NEW_VERBS = [":OLHAR:OLHE:VER:VEJA:", ":FECHAR:FECHE:", ":ABRIR:ABRA:", ":LARGAR:LARGUE:", ":EMPURRAR:EMPURRE:"]
NEW_VERBS += [":PEGAR:PEGUE:", ":CHEIRAR:CHEIRE:", ":COMER:COMA:", ":BEBER:BEBA:"]
NOUNS = [":BAÚ:", ":PORTA:", ":MAÇÃ:"]


def words(entries):
    return ("# Entradas.\n" + "".join(entry + "\n" for entry in entries)).encode("utf-8")


def answer(phrase, message):
    """An answer as the tools make it: Windows-1252, CR LF, its phrase in a comment; None for no comment."""
    lines = ([f"// {phrase}"] if phrase else []) + [f"msg {message}"]
    return "".join(line + "\r\n" for line in lines).encode("cp1252")


class Answer:
    """An answer's old name, its name once renumbered without and with the old lists, its phrase and text."""

    def __init__(self, old, new, new_from, phrase, message):
        self.old, self.new, self.new_from, self.phrase = old, new, new_from, phrase
        self.text = answer(phrase, message)


ANSWERS = [
    Answer("001000000.txt", "001000000.txt", "001000000.txt", "OLHE", "Uma sala."),
    # The swap: each takes the other's name.
    Answer("002001000.txt", "003001000.txt", "003001000.txt", "ABRA O BAÚ", "O baú abre."),
    Answer("003001000.txt", "002001000.txt", "002001000.txt", "FECHE O BAÚ", "O baú fecha."),
    # The three-way turn.
    Answer("004002000.txt", "006002000.txt", "006002000.txt", "PEGUE A PORTA", "Pesada demais."),
    Answer("005002000.txt", "004002000.txt", "004002000.txt", "LARGUE A PORTA", "Você não a tem."),
    Answer("006002000.txt", "005002000.txt", "005002000.txt", "EMPURRE A PORTA", "Ela range."),
    # The insertion: a chain, each onto the next one's old name.
    Answer("007003000.txt", "008003000.txt", "008003000.txt", "COMA A MAÇÃ", "Doce."),
    Answer("008003000.txt", "009003000.txt", "009003000.txt", "BEBA A MAÇÃ", "Não dá."),
    # Without a comment it stays, unless the old lists say where BEBER went; until it goes, its name is
    # taken for COMA O BAÚ.
    Answer("008001000.txt", "008001000.txt", "009001000.txt", None, "Sem comentário."),
    Answer("007001000.txt", "007001000.txt", "008001000.txt", "COMA O BAÚ", "Duro demais."),
    # VEJA now asks for OLHE's file, which stays.
    Answer("009000000.txt", "009000000.txt", "009000000.txt", "VEJA", "Você vê."),
]
OTHERS = {"verbos.txt": words(NEW_VERBS), "substantivos.txt": words(NOUNS), "000000000.txt": answer(None, "?")}


def folder_of(name_of):
    """The folder's files with each answer under name_of(answer)."""
    folder = dict(OTHERS)
    folder.update({name_of(each): each.text for each in ANSWERS})
    return folder


def english():
    environment = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    environment["LANG"] = "C.UTF-8"
    return environment


def faulty(at, fault, renameat2):
    environment = english()
    environment.update(LD_PRELOAD=SHIM, KWIRP_FAULT_AT=str(at), KWIRP_FAULT=fault)
    if not renameat2:
        environment["KWIRP_FAULT_NO_RENAMEAT2"] = "1"
    # Under the sanitizers' build their runtime must come first among the libraries, and the preloaded one
    # comes before it; it intercepts nothing of theirs, so their check of the order is turned off.
    options = environment.get("ASAN_OPTIONS", "")
    environment["ASAN_OPTIONS"] = (options + ":" if options else "") + "verify_asan_link_order=0"
    return environment


def run(arguments, cwd, environment=None):
    return subprocess.run([TOOL, *arguments], cwd=cwd, env=environment or english(), capture_output=True)


def read(folder):
    files = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            files[name] = file.read()
    return files


class Scenario:
    def __init__(self, name, use_old_lists, renameat2=True):
        self.name = name
        self.use_old_lists = use_old_lists
        self.renameat2 = renameat2
        self.original = folder_of(lambda each: each.old)
        self.new_name = (lambda each: each.new_from) if use_old_lists else (lambda each: each.new)
        self.expected = folder_of(self.new_name)
        shown = "aventura/" if use_old_lists else ""
        self.renames = {
            f"renamed {shown}{each.old} to {shown}{self.new_name(each)}"
            + (f' ("{each.phrase}")' if each.phrase else "")
            for each in ANSWERS
            if each.old != self.new_name(each)
        }
        self.failures = []

    def make(self, root):
        """A fresh copy of the folder, and the old lists beside it."""
        shutil.rmtree(root, ignore_errors=True)
        folder, old = os.path.join(root, "aventura"), os.path.join(root, "antes")
        os.makedirs(folder)
        os.makedirs(old)
        for name, text in self.original.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(text)
        for name, text in (("verbos.txt", words(OLD_VERBS)), ("substantivos.txt", words(NOUNS))):
            with open(os.path.join(old, name), "wb") as file:
                file.write(text)
        return folder

    def renumber(self, folder, environment=None, old_lists=True):
        """The author's command: in the folder without the old lists, on the folder from above it with them."""
        if not self.use_old_lists:
            return run(["--renumber"], folder, environment)
        old = ["--from", "antes"] if old_lists else []
        return run(["--renumber", *old, "aventura"], os.path.dirname(folder), environment)

    def fail(self, point, what, result=None):
        message = f"{self.name}, {point}: {what}"
        if result is not None:
            message += f"\n  exit status {result.returncode}\n  stdout: {result.stdout.decode(errors='replace')}"
            message += f"\n  stderr: {result.stderr.decode(errors='replace')}"
        self.failures.append(message)

    def check_stopped(self, folder, point):
        """What a stop at any moment must leave: every text once, each answer where a step can put it."""
        files = read(folder)
        for name, text in OTHERS.items():
            if files.get(name) != text:
                self.fail(point, f"{name} changed or went")
        for each in ANSWERS:
            holders = sorted(name for name, held in files.items() if held == each.text)
            # Two names of one file are one copy: a rename made as a link and an unlink, stopped between them.
            copies = {os.stat(os.path.join(folder, name)).st_ino for name in holders}
            allowed = {each.old, MOVING + each.old, self.new_name(each)}
            if len(copies) != 1 or not allowed.issuperset(holders):
                self.fail(point, f"the text of {each.old} is in {holders or 'no file'}, not once in one of {allowed}")
        texts = set(OTHERS.values()) | {each.text for each in ANSWERS}
        for name, text in files.items():
            if text not in texts and not name.startswith(MOVING):
                self.fail(point, f"{name} was made, holding {text!r}")
        shown = "aventura/" if self.use_old_lists else ""
        checked = run(["aventura"] if self.use_old_lists else [], os.path.dirname(folder) if shown else folder)
        output = checked.stdout.decode(errors="replace")
        if checked.returncode != 1:
            self.fail(point, "a plain kwirp-check did not fail with its errors", checked)
        journal_line = f"{shown}{JOURNAL}:1: error:"
        if JOURNAL in files:
            lines = [line for line in output.splitlines() if line.startswith(journal_line)]
            if len(lines) != 1 or "kwirp-check --renumber" not in lines[0]:
                self.fail(point, "a plain kwirp-check did not say to run kwirp-check --renumber", checked)
        elif journal_line in output:
            self.fail(point, "a plain kwirp-check reported a journal that is not there", checked)

    def check_finished(self, folder, point, result):
        if result and result.returncode != 1:
            self.fail(point, "kwirp-check --renumber did not end with its error for the answer that stays", result)
        files = read(folder)
        if files != self.expected:
            wrong = sorted(
                name for name in files.keys() | self.expected.keys() if files.get(name) != self.expected.get(name)
            )
            self.fail(point, f"the folder is not the renumbered one: {wrong} differ", result)

    def check_again(self, folder, point, stopped):
        """What running it again does after a stop. With the journal there, kwirp-check --renumber alone
        finishes it: the journal holds the whole plan, the old lists' part included. Without it, nothing
        can have moved yet, or everything has: the author's command then does it all, or is done."""
        files = read(folder)
        if JOURNAL in files:
            self.check_finished(folder, point + ", then kwirp-check --renumber", self.renumber(folder, old_lists=False))
            return
        if {name: text for name, text in files.items() if not name.startswith(JOURNAL)} == self.original:
            self.check_finished(folder, point + ", then the command again", self.renumber(folder))
            return
        self.check_finished(folder, point + ", with no journal left", None)
        # A failure that asks for the command again once everything is done must not find more to do; with
        # the old lists, the answers without a phrase would move a second time.
        if b"run kwirp-check --renumber again" in stopped.stderr:
            self.check_finished(folder, point + ", then the command again as asked", self.renumber(folder))

    def stop_at_each_point(self, root, fault):
        """Returns how many points were tried."""
        for at in range(1, MOST_POINTS + 1):
            folder = self.make(root)
            point = f"{fault} at call {at}"
            stopped = self.renumber(folder, faulty(at, fault, self.renameat2))
            if f"faultshim: call {at} ".encode() not in stopped.stderr:
                # The run ended before this call: it is a whole run, with faults nowhere.
                self.check_finished(folder, f"{fault}, a run with no call {at}", stopped)
                said = {line for line in stopped.stdout.decode().splitlines() if line.startswith("renamed ")}
                if said != self.renames:
                    self.fail(f"{fault}, a run with no call {at}", f"it said {sorted(said)}", stopped)
                return at - 1
            if fault == "kill":
                if stopped.returncode != -signal.SIGKILL:
                    self.fail(point, "not killed", stopped)
            elif stopped.returncode != 2:
                # A failure it can let pass (making the journal's removal last, once every rename is) must
                # leave a whole run.
                self.check_finished(folder, point + ", a failure let pass", stopped)
                continue
            elif b"\nkwirp-check: " not in b"\n" + stopped.stderr:
                self.fail(point, "the failed call stopped kwirp-check without its reason", stopped)
            self.check_stopped(folder, point)
            self.check_again(folder, point, stopped)
        self.fail(f"{fault} at {MOST_POINTS} calls", "kwirp-check --renumber still runs")
        return MOST_POINTS


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        scenarios = (
            Scenario("the phrases' comments", False),
            Scenario("with the old lists", True),
            # Each rename is then a second name and the first one's removal: stopped between them, the
            # answer is under both names, which a second run must take for half a rename.
            Scenario("without a rename that refuses to replace", False, renameat2=False),
        )
        for scenario in scenarios:
            for fault in ("kill", "EIO", "ENOSPC"):
                points = scenario.stop_at_each_point(os.path.join(scratch, "case"), fault)
                print(f"{scenario.name}: {fault} at each of {points} points", flush=True)
            failures += scenario.failures
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
