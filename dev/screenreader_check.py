#!/usr/bin/python3
"""What a blind player hears: KWIRP on a virtual X screen with the accessibility bus, Orca reading it, its speech
going through speech-dispatcher into a null sound device. Types as a player does and reads, from Orca's debug
file, what Orca spoke after each Enter. Reads the window, or with --page the adventure's web page in Chromium.
Run by dev/screenreader-check.sh inside a private session bus."""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import tty

WINDOW_TITLE = "KWIRP online  -  kwirp.example"
# Orca writes each utterance as  SPEECH OUTPUT: 'text'  mostly followed by the voice it used (a settings dict,
# Orca 43 at times a list of one); Orca 48 writes some without it. The text may hold quotes of its own, so the
# voice, when there, is what ends it.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?:\s*\[?\{.*)?$", re.MULTILINE)
# What Orca logs just before it waits for events from the accessibility bus: Orca 43, then Orca 48.
ORCA_STARTED = re.compile(r"ORCA: Starting (ATSPI registry|Atspi main event loop)")
ANSWER = "Você pegou a mala. Ela é pesada, de couro, e está trancada."
UNKNOWN = "Comando desconhecido."
EMPTY = "Especifique o comando desejado."
TOO_LARGE = "Text exceeds memo capacity."
MESSAGES = (ANSWER, UNKNOWN, EMPTY, TOO_LARGE)
# Where Orca's versions differ in their own words, what each speaks, from the version on. Orca 43 reads a status
# bar's notification as its text alone; Orca 48 speaks the role of every notification that shows before its
# text. A phrase brought back with Up: Orca 48 reads it as inserted text, then again as the line Up moved to.
# When the window opens, Orca speaks its title and the phrase box's description; it reads the error dialog once.
WINDOW_OPENED = [WINDOW_TITLE + ".", "Frase: digite um comando e tecle Enter."]
ORCA_WORDS = {
    43: {
        "announcement": lambda text: [text],
        "recalled": lambda phrase: [phrase],
        "opened": WINDOW_OPENED,
        "dialog read": lambda times: times == 1,
    },
    48: {
        "announcement": lambda text: ["notification", text],
        "recalled": lambda phrase: [phrase, phrase],
        "opened": WINDOW_OPENED,
        "dialog read": lambda times: times == 1,
    },
}
# The page in Chromium, as Orca 43 reads it (no other Orca has read it yet). A live region's answer is spoken
# as it stands. As the page opens Orca names the phrase box by its label and reads what the box holds. The
# error dialog is an alert: Orca reads it as Chromium adds it (Chromium has told it twice) and as OK takes the
# focus, each reading cutting the last one short. Its debug file names the object that has the focus, which
# must stay the phrase box.
# Orca 48 takes Up and Down in a one-line entry (the page's box says it is one line) for no move of the caret:
# it reads the phrase brought back as inserted text, but says nothing when Down empties the box.
PAGE_ORCA_WORDS = {
    43: {
        "announcement": lambda text: [text],
        "recalled": lambda phrase: [phrase],
        "emptied": ["blank"],
        "opened": ["Digite aqui a sua frase: entry Frase."],
        "dialog read": lambda times: times >= 1,
        "phrase box": "[entry | Digite aqui a sua frase:]",
    },
    48: {
        "announcement": lambda text: [text],
        "recalled": lambda phrase: [phrase],
        "emptied": [],
        "opened": ["Digite aqui a sua frase: entry Frase."],
        "dialog read": lambda times: times >= 1,
        "phrase box": "[entry: 'Digite aqui a sua frase:']",
    },
}
# The object that has the focus, as Orca names it in its debug file: Orca 43 writes it after each event it
# deals with; Orca 48 writes it, in a form of its own, each time it looks the focus up.
FOCUS = re.compile(
    r"EVENT MANAGER: locusOfFocus: (\[.*?\]) activeScript"
    r"|FOCUS MANAGER: Locus of focus is (\[.*?\])$",
    re.MULTILINE,
)


class Failed(Exception):
    pass


def orca_version():
    return parse_orca_version(subprocess.run(["orca", "--version"], capture_output=True, text=True, timeout=30).stdout)


def parse_orca_version(output):
    """Orca's major version from what `orca --version` prints: "43.1" (Orca 43), "Orca version 48.1, AT-SPI2
    version: 2.56.2" (Orca 48)."""
    found = re.search(r"^(?:Orca version )?(\d+)\.\d+", output, re.MULTILINE)
    if not found:
        raise Failed(f"`orca --version` gave no version: {output!r}")
    return int(found.group(1))


def orca_words(version, words=ORCA_WORDS):
    known = [since for since in words if since <= version]
    if not known:
        raise Failed(f"Orca {version} is older than any this check knows")
    return words[max(known)]


class Session:
    """The processes of one check, each in its own process group, ended in reverse order."""

    def __init__(self, work):
        self.work = work
        self.processes = []
        self.debug_terminal = None

    def start(self, name, command, **kwargs):
        with open(os.path.join(self.work, name + ".log"), "wb") as log:
            process = subprocess.Popen(
                command,
                stdin=subprocess.DEVNULL,
                stdout=log,
                stderr=subprocess.STDOUT,
                start_new_session=True,
                **kwargs,
            )
        self.processes.append((name, process))
        return process

    def stop(self):
        for _name, process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    os.killpg(process.pid, signal.SIGKILL)
                    process.wait()
            # Whatever the process left behind in its group (speech modules, helpers).
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if self.debug_terminal:
            self.debug_terminal.close()


def wait_for(what, condition, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    raise Failed(f"{what} within {timeout} s")


class Speech:
    """The utterances in Orca's debug file, read from a mark onwards."""

    def __init__(self, path):
        self.path = path
        self.mark = 0

    def _read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as file:
                file.seek(self.mark)
                return file.read()
        except FileNotFoundError:
            return ""

    def set_mark(self):
        self.mark = os.path.getsize(self.path)

    def spoken(self):
        text = self._read()
        # Only whole lines: Orca may be writing the last one.
        text = text[: text.rfind("\n") + 1]
        # Key names come with a trailing blank ('return '); a blank spoken as a character stays one.
        return [m.group(1).strip() or m.group(1) for m in SPOKEN.finditer(text)]

    def focus(self):
        """The object that had the focus when Orca last dealt with an event, as Orca names it."""
        found = FOCUS.findall(self._read())
        return "".join(found[-1]) if found else None

    def contains(self, needle):
        return needle in self._read()

    def matches(self, pattern):
        return pattern.search(self._read())

    def settle(self, quiet=1.2, timeout=20):
        """Waits until Orca has written nothing for `quiet` seconds: it has dealt with every event so far."""
        deadline = time.monotonic() + timeout
        size, since = -1, time.monotonic()
        while time.monotonic() < deadline:
            now = os.path.getsize(self.path)
            if now != size:
                size, since = now, time.monotonic()
            elif time.monotonic() - since >= quiet:
                return self.spoken()
            time.sleep(0.05)
        raise Failed(f"Orca never fell quiet within {timeout} s; it spoke {self.spoken()}")


def start_display(session):
    """A virtual X screen on the first free display number, as Xvfb itself finds it."""
    read_end, write_end = os.pipe()
    session.start(
        "xvfb",
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,),
    )
    os.close(write_end)
    # Xvfb writes the number, then a line break, once it takes connections.
    number, deadline = b"", time.monotonic() + 15
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
        chunk = os.read(read_end, 32) if ready else b""
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    number = number.decode().strip()
    if not number:
        raise Failed("the virtual X screen did not start")
    return ":" + number


def speech_settings(work):
    """speech-dispatcher's own settings, with sound going to ALSA, whose default device is a null sink."""
    home = os.path.join(work, "home")
    os.makedirs(home)
    with open(os.path.join(home, ".asoundrc"), "w") as file:
        file.write("pcm.!default { type null }\n")
    config = os.path.join(work, "speech-dispatcher")
    shutil.copytree("/etc/speech-dispatcher", config)
    with open(os.path.join(config, "speechd.conf"), "a") as file:
        file.write(
            '\nAudioOutputMethod "alsa"\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
            "DefaultModule espeak-ng\n"
            'DefaultLanguage "pt"\n'
        )
    return home, config


def start_screen_reader(session, work, env):
    home, config = speech_settings(work)
    socket = os.path.join(work, "speechd.sock")
    env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), SPEECHD_ADDRESS="unix_socket:" + socket)
    session.start(
        "speech-dispatcher",
        [
            "speech-dispatcher",
            "--run-single",
            "--timeout",
            "0",
            "--communication-method",
            "unix_socket",
            "--socket-path",
            socket,
            "--config-dir",
            config,
            "--log-dir",
            work,
            "--pid-file",
            os.path.join(work, "speechd.pid"),
        ],
        env=env,
    )
    wait_for("speech-dispatcher did not open its socket", lambda: os.path.exists(socket), 15)

    # Orca's launcher refuses to start beside another Orca of the same user, and would only print that to its
    # own output; the check says so first.
    others = subprocess.run(
        ["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True
    ).stdout.split()
    if others:
        raise Failed(
            f"another Orca of this user is running (process {', '.join(others)}), and Orca will not start "
            "beside it: close that screen reader, or run the check as another user"
        )
    prefs = os.path.join(work, "orca")
    os.makedirs(prefs)
    debug = DebugTerminal(os.path.join(work, "orca-debug.out"))
    session.debug_terminal = debug
    orca = session.start(
        "orca", ["orca", "-u", prefs, "-d", "braille", "--debug", "--debug-file=" + debug.name], env=env
    )
    speech = Speech(debug.path)

    def started():
        if orca.poll() is not None:
            raise Failed(f"Orca ended at its start, with exit status {orca.returncode}")
        return speech.matches(ORCA_STARTED)

    wait_for("Orca did not start", started, 30)
    return speech


class DebugTerminal:
    """Orca's debug file, read as Orca writes it. Orca writes its debug file through Python's buffered files,
    which flush a file on disk only in blocks of kilobytes but a terminal at each line; so Orca is given the
    slave side of a pseudo-terminal as its debug file, and a thread copies what arrives on the master side into
    a file on disk. The terminal is raw, so that the lines arrive as written, without a carriage return."""

    def __init__(self, path):
        self.path = path
        self.master, self.slave = os.openpty()
        tty.setraw(self.slave)
        self.name = os.ttyname(self.slave)
        self.copy = open(path, "wb")
        self.thread = threading.Thread(target=self._copy, daemon=True)
        self.thread.start()

    def _copy(self):
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:  # EIO: every slave side is closed
                break
            if not chunk:
                break
            self.copy.write(chunk)
            self.copy.flush()

    def close(self):
        """Once Orca has ended: the check's own slave side was the last, so the copy reads all and ends."""
        os.close(self.slave)
        self.thread.join(5)
        os.close(self.master)
        self.copy.close()


def adventure(work, demo):
    """The demo adventure, with PEGUE answered by a script that sets no message, and PEGUE MALA MALA by a
    response file too large for the script view."""
    folder = os.path.join(work, "adventure")
    shutil.copytree(demo, folder)
    with open(os.path.join(folder, "001000000.txt"), "wb") as file:
        file.write(b"// PEGUE sozinho: nada acontece.\r\n")
    with open(os.path.join(folder, "001001001.txt"), "wb") as file:
        file.write(b"msg Grande demais.\r\n" * 4000)  # 80 000 bytes
    return folder


class Player:
    def __init__(self, env, speech, words):
        self.env = env
        self.speech = speech
        self.words = words  # Orca's own words, as its version speaks them
        self.heard = []  # (what the player did, what Orca spoke after it, where Orca then had the focus)

    def hear(self, what, spoken):
        self.heard.append((what, spoken, self.speech.focus()))

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, timeout=30)

    def reactivate(self):
        """Minimises the program's window and activates it again, as a player switching back to it."""
        windows = subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "KWIRP"],
            env=self.env,
            capture_output=True,
            text=True,
            timeout=30,
        ).stdout.split()
        for window in windows:
            self.xdotool("windowminimize", "--sync", window)
            self.xdotool("windowactivate", "--sync", window)

    def type(self, text):
        """Types and waits until Orca has echoed it; nothing of an answer may come up meanwhile."""
        self.speech.set_mark()
        if text:
            self.xdotool("type", "--delay", "40", text)
        spoken = self.speech.settle()
        late = [said for said in spoken if said in MESSAGES]
        if late:
            raise Failed(f"while {text!r} was typed, Orca spoke {late}")

    def key(self, key, done=None, what=None):
        """Presses a key and returns what Orca spoke after it, once an utterance holding `done` has been spoken
        (if given) and Orca has fallen quiet."""
        self.speech.set_mark()
        self.xdotool("key", key)
        if done:
            try:
                wait_for("", lambda: any(done in said for said in self.speech.spoken()), 20)
            except Failed:
                raise Failed(
                    f"after {what or key}, Orca never spoke {done!r}; it spoke {self.speech.spoken()}"
                ) from None
        spoken = self.speech.settle()
        self.hear(what or key, spoken)
        return spoken

    def expect(self, key, expected, what):
        """Presses a key; Orca must speak `expected`, whatever the letter case."""
        spoken = self.key(key, what=what)
        if [said.lower() for said in spoken] != [said.lower() for said in expected]:
            raise Failed(f"after {what}, Orca spoke {spoken}; a player should hear {expected}")

    def command(self, phrase, answer, what=None):
        """Types a phrase and Enter: Orca must speak the answer once and nothing else but the key's name. Had
        the focus left the phrase box, Orca would have spoken where it went."""
        self.type(phrase)
        what = what or (f"{phrase!r} and Enter" if phrase else "Enter on the empty box")
        if answer is None:
            # Nothing to wait for: wait until the box has been emptied, then for quiet.
            self.speech.set_mark()
            self.xdotool("key", "Return")
            wait_for(
                f"after {what}, the phrase box was never emptied",
                lambda: self.speech.contains("object:text-changed:delete"),
                20,
            )
            spoken = self.speech.settle()
            self.hear(what, spoken)
        else:
            spoken = self.key("Return", answer, what)
        said = [utterance for utterance in spoken if utterance.lower() != "return"]
        expected = self.words["announcement"](answer) if answer else []
        if said != expected:
            raise Failed(f"after {what}, Orca spoke {spoken}; a player should hear {expected} after 'return'")
        self.expect_focus(what)

    def expect_focus(self, what):
        """Where Orca's debug file names the focus, it must be the phrase box's."""
        phrase_box = self.words.get("phrase box")
        if phrase_box and self.speech.focus() != phrase_box:
            raise Failed(f"after {what}, Orca had the focus on {self.speech.focus()}, not on {phrase_box}")


def walk(player):
    speech = player.speech
    opened = player.words["opened"]
    try:
        wait_for("", lambda: opened[-1] in speech.spoken(), 20)
    except Failed:
        if speech.spoken():
            raise Failed(f"the window opened and Orca spoke {speech.spoken()}; a player should hear {opened}") from None
        # Nothing at all: now and then Chromium joins the accessibility bus only after its window was
        # activated, and Orca, which learns of a window when it is activated, stays silent. A player would
        # switch away and back to it; so does the check, and says so.
        print("screen reader check: Orca spoke nothing as the window opened; switching back to it")
        player.reactivate()
        wait_for(
            f"Orca never spoke the window, even once switched back to; it spoke {speech.spoken()}",
            lambda: opened[-1] in speech.spoken(),
            30,
        )
    spoken = speech.settle()
    if any(said not in spoken for said in opened):
        raise Failed(f"the window opened and Orca spoke {spoken}; a player should hear {opened}")
    player.hear("it opens", spoken)
    player.expect_focus("the window opened")
    # The box opens holding "Frase": select it, so that typing replaces it.
    player.xdotool("key", "ctrl+a")
    player.command("pegue a mala", ANSWER)
    player.command("pegue a mala", ANSWER)  # the same answer again
    player.command("xyzzy", UNKNOWN)
    # Up and Down bring back the phrases entered before, and Orca reads what comes back.
    player.expect("Up", player.words["recalled"]("XYZZY"), "Up")
    player.expect("Down", player.words.get("emptied", ["blank"]), "Down")
    player.command("", EMPTY)
    player.command("pegue", None)  # a script that sets no message

    # A letter deleted with Backspace is read out as the letter.
    player.type("pegue a malax")
    player.expect("BackSpace", ["backspace", "x"], "Backspace after 'pegue a malax'")
    player.command("", ANSWER, "Enter on what Backspace left, 'PEGUE A MALA'")

    # The error dialog is read out when it opens; closed, the player carries on in the phrase box.
    player.type("pegue mala mala")
    spoken = player.key("Return", TOO_LARGE, "'pegue mala mala' and Enter, a response file too large")
    # Orca 48 reads an alert's text after its role, "alert Text exceeds memo capacity.".
    if not player.words["dialog read"](sum(TOO_LARGE in said for said in spoken)):
        raise Failed(f"the error dialog opened and Orca spoke {spoken}")
    player.key("Return", what="Enter on the dialog's OK")
    player.expect_focus("the dialog closed")
    player.command("pegue a mala", ANSWER)


def start_window(kwirp):
    """Starts the program in the adventure's folder. No switch turns its accessibility on: Orca has asked for it
    on the bus, as on a desktop."""

    def start(session, env, folder):
        session.start("kwirp", [kwirp], env=env, cwd=folder)
        return ORCA_WORDS

    return start


def start_chromium(session, env, page, *options):
    """Opens `page` from file:// in Chromium, a window of its own with no browser controls, which builds its
    accessibility tree for Orca from the start."""
    session.start(
        "chromium",
        [
            "chromium",
            "--no-sandbox",
            "--force-renderer-accessibility",
            "--no-first-run",
            "--no-default-browser-check",
            "--disable-gpu",
            "--disable-background-networking",
            "--disable-component-update",
            "--password-store=basic",
            "--window-position=0,0",
            *options,
            "--user-data-dir=" + os.path.join(session.work, "chromium"),
            "--app=file://" + os.path.abspath(page),
        ],
        env=env,
    )


def start_page(kwirp_web):
    """Makes the adventure's page with kwirp-web and opens it from file:// in Chromium, a window of its own with
    no browser controls, which builds its accessibility tree for Orca from the start."""

    def start(session, env, folder):
        page = os.path.join(session.work, "aventura.html")
        subprocess.run([kwirp_web, folder, "-o", page], check=True, timeout=60)
        start_chromium(session, env, page)
        return PAGE_ORCA_WORDS

    return start


def check(start_client, demo):
    started = time.monotonic()
    work = tempfile.mkdtemp(prefix="kwirp-screenreader-")
    session = Session(work)
    speech = None
    try:
        env = {
            key: value
            for key, value in os.environ.items()
            if key not in ("QT_QPA_PLATFORM", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "WAYLAND_DISPLAY")
        }
        runtime = os.path.join(work, "runtime")
        os.mkdir(runtime, 0o700)
        env.update(XDG_RUNTIME_DIR=runtime, DISPLAY=start_display(session), LANG="C.UTF-8")
        session.start("openbox", ["openbox", "--sm-disable"], env=env)
        wait_for(
            "the window manager did not start",
            lambda: subprocess.run(
                ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env, capture_output=True, text=True
            ).stdout.count("window id"),
            15,
        )
        session.start("at-spi-bus", ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env)
        speech = start_screen_reader(session, work, env)
        speech.set_mark()
        words = start_client(session, env, adventure(work, demo))
        player = Player(env, speech, orca_words(orca_version(), words))
        walk(player)
        if not speech.contains("SPEECH DISPATCHER: Speaking"):
            raise Failed("Orca's speech never reached speech-dispatcher")
        for what, spoken, focus in player.heard:
            print(f"screen reader check: {what}: Orca spoke {spoken}, focus on {focus}")
        print(f"screen reader check: passed in {time.monotonic() - started:.1f} s")
        return 0
    except Failed as failure:
        print(f"screen reader check: FAILED: {failure}", file=sys.stderr)
        for name, process in session.processes:
            if process.poll() is not None:
                with open(os.path.join(work, name + ".log"), errors="replace") as log:
                    last = log.read()[-2000:]
                print(
                    f"screen reader check: {name} had ended, with exit status {process.returncode}:\n{last}",
                    file=sys.stderr,
                )
        if speech:
            print(f"screen reader check: Orca's debug file: {speech.path}", file=sys.stderr)
        return 1
    finally:
        session.stop()
        if not os.environ.get("KWIRP_KEEP_SCREENREADER_LOGS"):
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument(
        "--page",
        action="store_true",
        help="check the adventure's web page: the program given is kwirp-web, which makes it",
    )
    parser.add_argument("kwirp", help="the program to check (kwirp), or with --page the tool that makes the page")
    parser.add_argument("demo", help="the demo adventure's folder")
    arguments = parser.parse_args()
    start = start_page if arguments.page else start_window
    sys.exit(check(start(os.path.abspath(arguments.kwirp)), os.path.abspath(arguments.demo)))
