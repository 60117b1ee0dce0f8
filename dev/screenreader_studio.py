#!/usr/bin/python3
"""What a blind author hears of the studio: kwirp-studio.html in Chromium on a virtual X screen, read by Orca,
walked with the keyboard alone as a new author works: start an adventure, find an answer in the file list,
write it, save, replay the walkthrough, approve, rename and undo, and move on the map. Prints what Orca spoke
after each step, and fails where a step was met with silence or with words that do not name what it did. Run
by dev/screenreader-check.sh --studio inside a private session bus."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from screenreader_check import (  # noqa: E402
    Failed,
    Session,
    start_chromium,
    start_display,
    start_screen_reader,
    wait_for,
)


class Author:
    def __init__(self, env, speech):
        self.env = env
        self.speech = speech
        self.heard = []  # (what the author did, what Orca spoke after it)

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=30)

    def press(self, key, what, expected=(), wait=None, calm=False):
        """Presses a key; Orca must speak, once quiet, every text of `expected` (in any letter case) among what
        it spoke. `wait` is a text to wait for first, where the answer takes a while. `calm`: the step leaves
        the file list and the findings where they are, and Orca must not read them out."""
        self.speech.set_mark()
        self.xdotool("key", "--clearmodifiers", key)
        if wait:
            try:
                wait_for("", lambda: any(wait.lower() in said.lower() for said in self.speech.spoken()), 30)
            except Failed:
                raise Failed(f"after {what}, Orca never spoke {wait!r}; it spoke {self.speech.spoken()}") from None
        spoken = self.speech.settle()
        self.heard.append((what, spoken))
        heard = " | ".join(spoken).lower()
        missing = [text for text in expected if text.lower() not in heard]
        if missing:
            raise Failed(f"after {what}, Orca spoke {spoken}; an author should hear {missing}")
        if calm and ("files list" in heard or "findings list" in heard):
            raise Failed(f"after {what}, Orca read out a list the author is not in: {spoken}")
        return spoken

    def type(self, text, what):
        self.speech.set_mark()
        self.xdotool("type", "--delay", "30", text)
        self.heard.append((what, self.speech.settle()))

    def tab_to(self, text, what, most=40):
        """Tab until Orca speaks `text`: where a control is, as an author finds it."""
        for _ in range(most):
            spoken = self.press("Tab", "Tab")
            if any(text.lower() in said.lower() for said in spoken):
                self.heard[-1] = (what, spoken)
                return spoken
        raise Failed(f"{most} Tabs never reached {text!r}")


def walk(author):
    speech = author.speech
    wait_for(
        f"Orca never spoke the studio's title; it spoke {speech.spoken()}",
        lambda: any("KWIRP Studio" in said for said in speech.spoken()),
        60,
    )
    author.heard.append(("it opens", speech.settle()))
    author.tab_to("Start a new adventure without a folder", "Tab to the new adventure's button")
    author.press("Return", "Enter on it", ["The adventure is started"], wait="adventure is started")
    # The file list: one Tab stop, read as a list box, each file with its phrase.
    author.tab_to("000000000.txt", "Tab into the file list")
    author.press("Down", "Down in the file list", ["001000000.txt", "OLHE"])
    author.press("Down", "Down in the file list", ["substantivos.txt"])
    author.press("Up", "Up in the file list", ["001000000.txt"])
    author.press("Return", "Enter on 001000000.txt", ["001000000.txt"])
    author.press("ctrl+End", "Ctrl+End in the editor")
    author.type("\nmsg Uma sala nova.", "typing a new msg line")
    author.press("ctrl+s", "Ctrl+S", ["001000000.txt is saved"], wait="is saved", calm=True)
    # The replay: its shortcut, its button, and the answer that changed, read as it shows.
    author.press("alt+shift+r", "Alt+Shift+R", ["Replay the walkthrough"])
    author.press("Return", "Enter on Replay", ["answer changed"], wait="changed", calm=True)
    author.tab_to("Approve the new transcript", "Tab to Approve")
    author.press("Return", "Enter on Approve", ["approved"], wait="approved", calm=True)
    # Rename the file, and undo it.
    author.tab_to("Rename", "Tab to Rename")
    author.press("Return", "Enter on Rename", ["New name of 001000000.txt"])
    author.press("ctrl+a", "Ctrl+A in the new name")
    author.type("001000009.txt", "typing the new name")
    author.press("Return", "Enter on the new name", ["renamed"], wait="renamed", calm=True)
    author.tab_to("Undo: rename", "Tab to Undo")
    author.press("Return", "Enter on Undo", ["renamed"], wait="renamed", calm=True)
    # The map: one Tab stop, a cell read with its verb and noun, the arrows moving.
    # Tabbed to, not by its shortcut: Orca in browse mode takes Alt+Shift with a letter for its own lists (of
    # landmarks, form fields...), and the undo leaves it in the one or the other by when the game restarts.
    author.tab_to("000000000.txt, which is here", "Tab to the map")
    author.press("Down", "Down on the map", ["OLHAR"])
    author.press("Right", "Right on the map", ["OLHAR"])


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("studio", help="kwirp-studio.html")
    arguments = parser.parse_args()
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="kwirp-screenreader-studio-")
    session = Session(work)
    speech = None
    try:
        env = {k: v for k, v in os.environ.items() if k not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY")}
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        env.update(XDG_RUNTIME_DIR=runtime, DISPLAY=start_display(session), LANG="C.UTF-8", LANGUAGE="en")
        session.start("openbox", ["openbox", "--sm-disable"], env=env)
        time.sleep(1)
        session.start("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
        speech = start_screen_reader(session, work, env)
        speech.set_mark()
        start_chromium(session, env, arguments.studio, "--lang=en-US", "--window-size=1280,900")
        author = Author(env, speech)
        try:
            walk(author)
        finally:
            for what, spoken in author.heard:
                print(f"studio screen reader walk: {what}: Orca spoke {spoken}")
        print(f"studio screen reader walk: passed in {time.monotonic() - started:.1f} s")
        return 0
    except Failed as failure:
        print(f"studio screen reader walk: FAILED: {failure}", file=sys.stderr)
        if speech:
            print(f"studio screen reader walk: Orca's debug file: {speech.path}", file=sys.stderr)
        return 1
    finally:
        session.stop()
        if not os.environ.get("KWIRP_KEEP_SCREENREADER_LOGS"):
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
