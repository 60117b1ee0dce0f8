#!/usr/bin/python3
"""What the screen-reader check reads from Orca, as Orca 43 and Orca 48 write it: the utterances in its debug
file and the focus it names, its start, its version, and the debug file read through a pseudo-terminal as Orca
writes it."""

import os
import tempfile
import time
import unittest

import screenreader_check as check

VOICE_43 = "{'established': False, 'rate': 50}"
VOICE_48 = "{'established': False, 'family': {'name': None, 'gender': None, 'lang': None}}"


class SpokenTest(unittest.TestCase):
    def speech(self, text):
        with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".out", delete=False) as file:
            file.write(text)
        self.addCleanup(os.unlink, file.name)
        return check.Speech(file.name)

    def spoken(self, text):
        return self.speech(text).spoken()

    def test_utterances(self):
        cases = [
            (
                "Orca 43, with a voice",
                f"SPEECH OUTPUT: 'Comando desconhecido.' {VOICE_43}\n",
                ["Comando desconhecido."],
            ),
            ("Orca 43, a voice in a list", f"SPEECH OUTPUT: 'x' [{VOICE_43}]\n", ["x"]),
            (
                "Orca 48, timestamped",
                f"06:52:19.811274 - SPEECH OUTPUT: 'Você pegou a mala.' {VOICE_48}\n",
                ["Você pegou a mala."],
            ),
            ("Orca 48, no voice", "06:52:19.811274 - SPEECH OUTPUT: 'X'\n", ["X"]),
            ("a quote in the text, with a voice", f"SPEECH OUTPUT: 'd'água' {VOICE_48}\n", ["d'água"]),
            ("a quote in the text, no voice", "SPEECH OUTPUT: 'd'água'\n", ["d'água"]),
            ("a key's name with its trailing blank", f"SPEECH OUTPUT: 'return ' {VOICE_43}\n", ["return"]),
            ("a blank spoken as a character", f"SPEECH OUTPUT: ' ' {VOICE_43}\n", [" "]),
            (
                "the voice wrapped onto the next line",
                "SPEECH OUTPUT: 'notification' {'established': False,\n                   'rate': 50}\n",
                ["notification"],
            ),
            (
                "what Orca was asked to speak is not what it spoke",
                f"SPEECH: Speak 'notification' acss: {VOICE_43}\nSPEECH DISPATCHER: Speaking 'x' as string\n",
                [],
            ),
            ("a line Orca is still writing", f"SPEECH OUTPUT: 'a' {VOICE_43}\nSPEECH OUTPUT: 'b' {{'est", ["a"]),
            (
                "in order",
                "SPEECH OUTPUT: 'return'\nSPEECH OUTPUT: 'notification'\nSPEECH OUTPUT: 'Ok.'\n",
                ["return", "notification", "Ok."],
            ),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.spoken(text), expected)

    def test_focus(self):
        """The focus after the last event Orca dealt with, as Orca 43 writes it; none before any event."""
        focus = (
            "08:12:00.411332 - EVENT MANAGER: locusOfFocus: [entry | Digite aqui a sua frase:] activeScript: "
            "<orca.scripts.toolkits.Chromium.script.Script object at 0x7f8f>\n"
        )
        moved = focus.replace("[entry | Digite aqui a sua frase:]", "[push button | OK]")
        cases = [
            ("one event", focus, "[entry | Digite aqui a sua frase:]"),
            ("the last event counts", focus + moved, "[push button | OK]"),
            (
                "Orca's own move is no event's end",
                "ORCA: Changing locusOfFocus from [entry | ] to [push button | OK]. Notify: False\n" + focus,
                "[entry | Digite aqui a sua frase:]",
            ),
            ("no event yet", "SPEECH OUTPUT: 'return'\n", None),
            (
                "Orca 48, as it looks the focus up",
                "15:13:16.643500 - FOCUS MANAGER: Locus of focus is [entry: 'Digite aqui a sua frase:']\n",
                "[entry: 'Digite aqui a sua frase:']",
            ),
            (
                "Orca 48, the last look counts",
                "FOCUS MANAGER: Locus of focus is [button: 'OK']\nFOCUS MANAGER: Changing locus of focus from "
                "[button: 'OK'] to [section]. Notify: False\nFOCUS MANAGER: Locus of focus is [section]\n",
                "[section]",
            ),
        ]
        for what, text, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.speech(text).focus(), expected)


class OrcaTest(unittest.TestCase):
    def test_started(self):
        cases = [
            ("Orca 43", "INFO: About to launch Orca.\nORCA: Starting ATSPI registry.\n", True),
            ("Orca 48", "06:52:03.100000 - ORCA: Starting Atspi main event loop\n", True),
            ("still starting", "INFO: About to activate settings manager.\n", False),
            ("failed to start", "ORCA: Exception starting ATSPI registry: no bus\n", False),
        ]
        for what, text, started in cases:
            with self.subTest(what):
                self.assertEqual(bool(check.ORCA_STARTED.search(text)), started)

    def test_version(self):
        cases = [
            ("Orca 43", "43.1\n", 43),
            ("Orca 48", "Orca version 48.1, AT-SPI2 version: 2.56.2\n", 48),
        ]
        for what, output, version in cases:
            with self.subTest(what):
                self.assertEqual(check.parse_orca_version(output), version)
        for output in ("", "AT-SPI2 version: 2.56.2\n"):
            with self.subTest(output=output), self.assertRaises(check.Failed):
                check.parse_orca_version(output)

    def test_words_by_version(self):
        cases = [
            (43, ["Ok."], ["X"]),
            (46, ["Ok."], ["X"]),
            (48, ["notification", "Ok."], ["X", "X"]),
            (50, ["notification", "Ok."], ["X", "X"]),
        ]
        for version, announced, recalled in cases:
            with self.subTest(version=version):
                words = check.orca_words(version)
                self.assertEqual(words["announcement"]("Ok."), announced)
                self.assertEqual(words["recalled"]("X"), recalled)
        with self.assertRaises(check.Failed):
            check.orca_words(42)


class DebugTerminalTest(unittest.TestCase):
    def test_lines_arrive_as_written(self):
        """Written as Orca writes its debug file: each line reaches the copy while the file stays open, with
        no carriage return added."""
        with tempfile.TemporaryDirectory() as folder:
            terminal = check.DebugTerminal(os.path.join(folder, "debug.out"))
            try:
                with open(terminal.name, "w") as debug:  # Orca's own open(): line-buffered on a terminal
                    for line in ("SPEECH OUTPUT: 'um'", "SPEECH OUTPUT: 'dois'"):
                        debug.writelines([line, "\n"])
                        deadline = time.monotonic() + 5
                        while line not in check.Speech(terminal.path)._read() and time.monotonic() < deadline:
                            time.sleep(0.01)
                    with open(terminal.path, "rb") as copy:
                        self.assertEqual(copy.read(), b"SPEECH OUTPUT: 'um'\nSPEECH OUTPUT: 'dois'\n")
            finally:
                terminal.close()


if __name__ == "__main__":
    unittest.main()
