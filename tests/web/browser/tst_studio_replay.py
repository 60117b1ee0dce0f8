"""The studio replays the walkthrough, in one browser engine (the first argument): Replay plays walkthrough.txt as
kwirp-play plays it and lists exactly the phrases whose lines `kwirp-play < walkthrough.txt | diff -
walkthrough.expected` shows, with the same old and new answers; Approve saves the new transcript as the
approved one, in place or in the studio for the zip; Record adds each phrase played in the game to the
walkthrough; and a missing walkthrough or transcript says what to do. Environment: KWIRP_STUDIO, and
KWIRP_PLAY_TOOL, the kwirp-play the studio must agree with."""

import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from studiodriver import ENGINE, StudioCase  # noqa: E402

PLAY_TOOL = os.path.abspath(os.environ.get("KWIRP_PLAY_TOOL", "kwirp-play"))

# 002002000.txt is longer than the script view holds: its phrase answers with the error dialog.
FOLDER = {
    "verbos.txt": b":PEGAR:PEGUE:\r\n:OLHAR:OLHE:\r\n",
    "substantivos.txt": b":MALA:\r\n:PORTA:\r\n",
    "000000000.txt": b"msg Hein?\r\n",
    "001001000.txt": b"msg Peguei a mala.\r\n",
    "002002000.txt": b"msg Uma porta.\r\n" + b"// " + b"x" * 70000 + b"\r\n",
    "002000000.txt": b"msg Nada a ver.\r\n",
}
# The same adventure before two answers changed: the one kwirp-play's old transcripts were made on.
BEFORE = dict(FOLDER, **{"001001000.txt": b"msg Voc\xea pegou a mala.\r\n", "002002000.txt": b"msg Uma porta.\r\n"})
WALKTHROUGH = b"pegue a mala\nolhe\n<b>olhe</b> a porta\nolhe a porta\n"


def entries(transcript):
    """A transcript as [(phrase, answer lines)], cut at each '>' line, as an author reads a diff of it."""
    cut = []
    for line in transcript.decode().splitlines(keepends=True):
        if line.rstrip("\n") == ">" or line.startswith("> "):
            cut.append([line.rstrip("\n")[2:], ""])
        else:
            cut[-1][1] += line
    return cut


def shown(answer):
    """An answer as the studio's table shows it: without the transcript's indent and last line end."""
    return "\n".join(line[2:] if line.startswith("  ") else line for line in answer.rstrip("\n").split("\n"))


class Replay(StudioCase):
    def kwirp_play(self, files, phrases):
        """kwirp-play < phrases in a folder holding `files`: its standard output and its warnings."""
        folder = tempfile.mkdtemp(dir=self.scratch)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(content)
        run = subprocess.run(
            [PLAY_TOOL], cwd=folder, input=phrases, capture_output=True, check=True, env=self.tool_environment()
        )
        warnings = [line[len("kwirp-play: ") :] for line in run.stderr.decode().splitlines()]
        return run.stdout, warnings

    def replay(self):
        """Replay pressed: what the region shows, once the studio has said it."""
        self.run_js("document.getElementById('RepeticaoResumo').textContent = 'waiting'")
        self.click("Repetir")
        self.wait(lambda: self.text("RepeticaoResumo") != "waiting", "the replay")
        return self.shown()

    def shown(self):
        return self.run_js("""
            const table = document.getElementById("RepeticaoTabela");
            return { summary: document.getElementById("RepeticaoResumo").textContent,
                     notes: [...document.querySelectorAll("#RepeticaoAvisos li")].map((li) => li.textContent),
                     rows: table.hidden ? []
                       : [...table.tBodies[0].rows].map((r) => [...r.cells].map((c) => c.textContent)),
                     approve: !document.getElementById("Aprovar").disabled,
                     markup: document.querySelectorAll("#Repeticao b").length };""")

    def no_change(self):
        return self.words("no answer changed", "nenhuma resposta mudou")

    # --- The cases ----------------------------------------------------------------------------------------
    def test_replay_lists_what_diff_shows(self):
        """Each folder replayed in the studio and by kwirp-play: the studio lists exactly the phrases whose lines
        the diff shows, in order, with the approved and the new answers; no change says so."""
        self.open_studio()
        removed = self.words("(no longer in the walkthrough)", "(não está mais no roteiro)")
        added = self.words(
            "(a new phrase, not in the approved transcript)", "(uma frase nova, que não está na transcrição aprovada)"
        )
        cases = {
            # name: (walkthrough, the walkthrough and folder the approved transcript was made of)
            "no change": (WALKTHROUGH, WALKTHROUGH, FOLDER),
            "one answer changed": (b"pegue a mala\nolhe\n",) * 2 + (BEFORE,),
            "an answer changed to the error dialog": (b"olhe\nolhe a porta\n",) * 2 + (BEFORE,),
            "two answers changed, a phrase of markup shown as text": (WALKTHROUGH, WALKTHROUGH, BEFORE),
            "walkthrough longer than the transcript": (WALKTHROUGH + b"pegue\n", WALKTHROUGH, FOLDER),
            "walkthrough shorter than the transcript": (b"pegue a mala\n", WALKTHROUGH, BEFORE),
            "byte order mark and CR LF": (b"\xef\xbb\xbfpegue a mala\r\nolhe a porta\r\n", b"pegue a mala\n", BEFORE),
            "a line that is not UTF-8": (b"olhe\npegue a mal\xe1\npegue a mala\n",) * 2 + (BEFORE,),
            "a CR inside a line is Enter": (b"olhe\rpegue a mala\n", b"olhe\n", FOLDER),
            "empty walkthrough": (b"", WALKTHROUGH, FOLDER),
            "empty walkthrough and transcript": (b"", b"", FOLDER),
        }
        for name, (walkthrough, old_walkthrough, old_folder) in cases.items():
            with self.subTest(case=name):
                approved, _ = self.kwirp_play(old_folder, old_walkthrough)
                now, warnings = self.kwirp_play(FOLDER, walkthrough)
                files = dict(FOLDER, **{"walkthrough.txt": walkthrough, "walkthrough.expected": approved})
                self.open_files(files)
                result = self.replay()
                # Where the diff is empty, nothing is listed; elsewhere each entry whose lines differ, in order.
                new, old = entries(now), entries(approved)
                expected = []
                for at in range(max(len(new), len(old))):
                    if at < len(new) and at < len(old):
                        if new[at] != old[at]:
                            self.assertEqual(new[at][0], old[at][0], "the same phrases in these cases")
                            expected.append([new[at][0], shown(old[at][1]), shown(new[at][1])])
                    elif at < len(new):
                        expected.append([new[at][0], added, shown(new[at][1])])
                    else:
                        expected.append([old[at][0], shown(old[at][1]), removed])
                self.assertEqual(expected == [], now == approved)
                self.assertEqual([row[1:] for row in result["rows"]], expected)
                phrases = self.words("%d phrases" % len(new), "%d frases" % len(new)) if len(new) > 1 else ""
                self.assertIn(phrases, result["summary"])
                if not expected:
                    self.assertIn(self.no_change(), result["summary"])
                else:
                    changed = self.words("%d answer", "%d resposta") % len(expected)
                    self.assertIn(changed, result["summary"])
                self.assertEqual(result["notes"], warnings)
                self.assertEqual(result["approve"], bool(expected))
                self.assertEqual(result["markup"], 0, "a phrase is shown as text")
        self.assert_no_errors()

    def test_line_numbers_name_the_walkthroughs_lines(self):
        """Each phrase listed names its walkthrough line, the CR LF and the byte order mark counted as kwirp-play
        counts them; a phrase removed names none."""
        self.open_studio()
        approved, _ = self.kwirp_play(BEFORE, b"olhe\nolhe a porta\npegue a mala\nolhe\n")
        walkthrough = b"\xef\xbb\xbfolhe\r\nolhe a porta\r\npegue a mala\r\n"
        self.open_files(dict(FOLDER, **{"walkthrough.txt": walkthrough, "walkthrough.expected": approved}))
        self.assertEqual(
            [row[:2] for row in self.replay()["rows"]], [["2", "OLHE A PORTA"], ["3", "PEGUE A MALA"], ["", "OLHE"]]
        )

    def test_a_transcript_of_other_phrases_is_said_so(self):
        """A walkthrough.expected that is no transcript of the walkthrough (another file's text, or other
        phrases) is said so plainly rather than listed, and Approve replaces it."""
        self.open_studio()
        other, _ = self.kwirp_play(FOLDER, b"olhe a mala\npegue a porta\n")
        for approved in (b"notes of the walkthrough\n", other):
            with self.subTest(approved=approved[:20]):
                self.open_files(dict(FOLDER, **{"walkthrough.txt": WALKTHROUGH, "walkthrough.expected": approved}))
                result = self.replay()
                self.assertEqual(result["rows"], [])
                self.assertEqual(len(result["notes"]), 1)
                self.assertIn("walkthrough.expected", result["notes"][0])
                self.assertIn(
                    self.words("Approve the new transcript", "Aprovar a nova transcrição"), result["notes"][0]
                )
                self.assertTrue(result["approve"])

    def test_missing_files_say_what_to_do(self):
        """No walkthrough: Record makes one; no approved transcript: Approve makes it. The replay of a walkthrough
        without a transcript still counts its phrases, and may be approved."""
        self.open_studio()
        record = self.words("Record the walkthrough", "Gravar o roteiro")
        approve = self.words("Approve the new transcript", "Aprovar a nova transcrição")
        cases = {
            "neither": ({}, [("walkthrough.txt", record), ("walkthrough.expected", approve)], False),
            "no walkthrough": ({"walkthrough.expected": b"> OLHE\n"}, [("walkthrough.txt", record)], False),
            "no transcript": ({"walkthrough.txt": WALKTHROUGH}, [("walkthrough.expected", approve)], True),
        }
        for name, (files, said, approvable) in cases.items():
            with self.subTest(case=name):
                self.open_files(dict(FOLDER, **files))
                result = self.replay()
                self.assertEqual(len(result["notes"]), len(said), result["notes"])
                for note, (file, button) in zip(result["notes"], said, strict=True):
                    self.assertIn(file, note)
                    self.assertIn(button, note)
                self.assertEqual(result["rows"], [])
                self.assertEqual(result["approve"], approvable)
                self.assertEqual(result["summary"], self.words("4 phrases.", "4 frases.") if approvable else "")

    def test_unusable_words_are_said(self):
        self.open_studio()
        files = {name: content for name, content in FOLDER.items() if name != "substantivos.txt"}
        self.open_files(dict(files, **{"walkthrough.txt": WALKTHROUGH}))
        result = self.replay()
        self.assertIn("substantivos.txt", result["summary"])
        self.assertFalse(result["approve"])

    def approve(self):
        self.click("Aprovar")
        said = self.words("The new transcript is approved", "A nova transcrição está aprovada")
        self.wait(lambda: said in self.status(), "the approval")

    def test_approve_in_place(self):
        """Approve writes kwirp-play's transcript into the folder itself; the replay then shows no change."""
        self.open_studio(served=True)
        if not self.has_private_folder():
            self.skipTest(f"{ENGINE} gives a page no folder to write in")
        old, _ = self.kwirp_play(BEFORE, WALKTHROUGH)
        now, _ = self.kwirp_play(FOLDER, WALKTHROUGH)
        self.open_private_folder(dict(FOLDER, **{"walkthrough.txt": WALKTHROUGH, "walkthrough.expected": old}))
        self.assertEqual(len(self.replay()["rows"]), 2)
        self.approve()
        self.assertEqual(self.private_files()["walkthrough.expected"], now)
        self.assertIn(self.no_change(), self.shown()["summary"])
        self.assertFalse(self.shown()["approve"])
        self.assertIn(self.no_change(), self.replay()["summary"])

    def test_approve_in_the_studio(self):
        """Where the studio cannot write in the folder, the approved transcript waits in it for the zip, which
        holds kwirp-play's transcript."""
        self.open_studio()
        self.catch_downloads()
        old, _ = self.kwirp_play(BEFORE, WALKTHROUGH)
        now, _ = self.kwirp_play(FOLDER, WALKTHROUGH)
        self.open_files(dict(FOLDER, **{"walkthrough.txt": WALKTHROUGH, "walkthrough.expected": old}))
        self.replay()
        self.approve()
        self.assertEqual(self.pending(), ["walkthrough.expected"])
        self.assertIn(self.no_change(), self.replay()["summary"])
        self.assertEqual(self.download_all()["walkthrough.expected"], now)

    def test_a_transcript_longer_than_the_studio_holds_of_a_file(self):
        """A transcript longer than the studio holds of a file: the replay reads it whole, Approve saves it whole
        (in the zip too), and approving again in place finds the folder as the studio left it."""
        walkthrough = b"olhe a porta\n" * 1300 + b"pegue a mala\n"
        old_folder = dict(FOLDER, **{"001001000.txt": BEFORE["001001000.txt"]})
        old, _ = self.kwirp_play(old_folder, walkthrough)
        now, _ = self.kwirp_play(FOLDER, walkthrough)
        self.assertGreater(len(old), 70000)
        files = dict(FOLDER, **{"walkthrough.txt": walkthrough, "walkthrough.expected": old})
        for in_place in (False, True):
            with self.subTest(in_place=in_place):
                self.open_studio(served=in_place)
                if in_place:
                    if not self.has_private_folder():
                        self.skipTest(f"{ENGINE} gives a page no folder to write in")
                    self.open_private_folder(files)
                else:
                    self.catch_downloads()
                    self.open_files(files)
                self.assertEqual([row[:2] for row in self.replay()["rows"]], [["1301", "PEGUE A MALA"]])
                self.approve()
                if not in_place:
                    self.assertEqual(self.download_all()["walkthrough.expected"], now)
                    self.assertNotIn("walkthrough.expected", self.status(), "nothing of it is left out")
                    continue
                self.assertEqual(self.private_files()["walkthrough.expected"], now)
                self.open_in_editor("001001000.txt")
                self.edit("msg Você pegou a mala.\n")
                self.click("Salvar")
                self.wait(lambda: "001001000.txt" in self.status(), "the save")
                self.assertEqual(len(self.replay()["rows"]), 1)
                self.approve()
                self.assertFalse(self.run_js("return document.getElementById('Conflito').open"))
                self.assertEqual(self.private_files()["walkthrough.expected"], old)

    def open_in_editor(self, name):
        self.run_js(
            "[...document.querySelectorAll('#Arquivos button')].find((b) => b.textContent === arguments[0]).click()",
            name,
        )
        self.wait(lambda: self.editor()[0] == name, name + " in the editor")

    def test_approve_what_was_not_shown_asks_to_read_first(self):
        """An answer saved after the replay: Approve shows the new replay instead of approving it unseen."""
        self.open_studio()
        old, _ = self.kwirp_play(BEFORE, WALKTHROUGH)
        self.open_files(dict(FOLDER, **{"walkthrough.txt": WALKTHROUGH, "walkthrough.expected": old}))
        self.assertEqual(len(self.replay()["rows"]), 2)
        self.open_in_editor("002000000.txt")
        self.edit("msg Outra coisa.\n")
        self.click("Salvar")
        self.wait(lambda: "002000000.txt" in self.status(), "the save")
        self.click("Aprovar")
        self.wait(lambda: len(self.shown()["rows"]) == 3, "the new replay")
        self.assertNotIn("walkthrough.expected", self.pending() or [])
        self.assertIn(self.words("read it through", "leia-a"), self.status())

    def test_record_then_approve(self):
        """Record on: each phrase played in the game is added to the walkthrough as the page read it; its replay
        then needs a transcript, which Approve makes, after which the replay passes."""
        self.open_studio(served=True)
        in_place = self.has_private_folder()
        if in_place:
            self.open_private_folder(FOLDER)
        else:
            self.catch_downloads()
            self.open_files(FOLDER)
        self.click("Gravar")
        self.assertEqual(self.run_js("return document.getElementById('Gravar').getAttribute('aria-pressed')"), "true")
        for phrase in ("pegue a mala", "olhe", "olhe a porta"):
            self.play(phrase)
        recorded = b"PEGUE A MALA\nOLHE\nOLHE A PORTA\n"
        walkthrough = lambda: (self.private_files() if in_place else self.download_all()).get("walkthrough.txt")
        self.wait(lambda: walkthrough() == recorded, "the walkthrough recorded")
        self.click("Gravar")
        self.play("pegue")
        self.assertEqual(walkthrough(), recorded, "nothing is recorded once Record is off")
        result = self.replay()
        self.assertEqual(result["summary"], self.words("3 phrases.", "3 frases."))
        self.approve()
        now, _ = self.kwirp_play(FOLDER, recorded)
        expected = (self.private_files() if in_place else self.download_all())["walkthrough.expected"]
        self.assertEqual(expected, now)
        self.assertIn(self.no_change(), self.replay()["summary"])

    def test_record_keeps_the_walkthroughs_line_ends(self):
        """A walkthrough with CR LF line ends and no last one gets its phrase on a line of its own, ended alike."""
        self.open_studio()
        self.catch_downloads()
        self.open_files(dict(FOLDER, **{"walkthrough.txt": b"olhe\r\npegue"}))
        self.click("Gravar")
        self.play("olhe a porta")
        self.wait(
            lambda: self.download_all().get("walkthrough.txt") == b"olhe\r\npegue\r\nOLHE A PORTA\r\n", "the phrase"
        )


if __name__ == "__main__":
    unittest.main()
