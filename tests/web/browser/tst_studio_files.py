"""Renaming and deleting the folder's files in the studio, and undoing either, in one browser engine (the first
argument): in the folder itself where the studio writes there (the origin's private file system), and in the
studio's copy, for the zip, where it cannot. The editor's own undo lasts until the tab closes, across files."""

import base64
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engines import Keys  # noqa: E402
from studiodriver import ENGINE, StudioCase  # noqa: E402

FOLDER = {
    "verbos.txt": b":PEGAR:PEGUE:\r\n:OLHAR:OLHE:\r\n",
    "substantivos.txt": b":MALA:\r\n:PORTA:\r\n",
    "000000000.txt": b"msg Hein?\r\n",
    "001001000.txt": b"// PEGAR MALA\r\nmsg Peguei a mala.\r\n",
    "002002000.txt": b"// OLHAR PORTA\r\nmsg Uma porta.\r\n",
}


class FileOperations(StudioCase):
    def open_file(self, name):
        self.run_js(
            "const b = [...document.querySelectorAll('#Arquivos [data-file], #Arquivos button')]"
            ".find((b) => (b.dataset.file || b.textContent) === arguments[0]); b.click();",
            name,
        )
        self.wait(lambda: self.editor()[0].startswith(name), name + " in the editor")

    def listed(self):
        return self.run_js(
            "return [...document.querySelectorAll('#Arquivos [data-file], #Arquivos button')]"
            ".map((b) => b.dataset.file || b.textContent)"
        )

    def answer_confirm(self, answer):
        """The next questions the studio asks are answered `answer`, and kept to read."""
        self.run_js(
            "window.asked = []; window.confirm = (text) => { window.asked.push(text); return arguments[0]; }".replace(
                "arguments[0]", "true" if answer else "false"
            )
        )

    def rename_to(self, name, keyboard=True):
        """Rename on the open file, the new name typed with the keyboard and Enter; the status then."""
        before = self.status()
        # A real click, which gives the window the focus where a driver left it elsewhere.
        self.run_js("document.getElementById('Renomear').scrollIntoView({ block: 'center' })")
        self.browser.click("Renomear")
        # A click the panes moved away from under the pointer is made again by the page's script.
        shown = "return !document.getElementById('Renomeando').hidden"
        self.wait(lambda: self.run_js(shown) or self.click("Renomear"), "the new name's box")
        self.wait(lambda: self.run_js("return document.activeElement.id") == "NovoNome", "the new name's focus")
        if keyboard:
            self.browser.chord(Keys.CONTROL, "a")
            self.browser.keys(name, Keys.ENTER)
        else:
            self.run_js("document.getElementById('NovoNome').value = arguments[0]", name)
            self.click("RenomearConfirmar")
        self.wait(lambda: self.status() != before, "the rename's answer")
        return self.status()

    def undo(self):
        before = self.status()
        self.click("Desfazer")
        self.wait(lambda: self.status() != before, "the undo's answer")

    def wait_for_game(self, phrase, answer):
        self.wait(lambda: self.play(phrase) == answer, f"{phrase} answered {answer!r}")


class InTheFolder(FileOperations):
    def setUp(self):
        self.open_studio(served=True)
        if not self.has_private_folder():
            self.skipTest(f"{ENGINE} gives a page no folder to write in")
        self.open_private_folder(FOLDER)
        self.wait(lambda: "001001000.txt" in self.listed() and self.findings() is not None, "the folder")

    def test_rename_moves_the_file_and_undo_moves_it_back(self):
        self.open_file("001001000.txt")
        said = self.rename_to("001002000.txt")
        self.assertIn("001002000.txt", said)
        files = self.private_files()
        self.assertNotIn("001001000.txt", files)
        self.assertEqual(files["001002000.txt"], FOLDER["001001000.txt"])
        self.assertIn("001002000.txt", self.listed())
        self.assertNotIn("001001000.txt", self.listed())
        # The editor goes on with the file under its new name, and the game finds it there.
        self.assertTrue(self.editor()[0].startswith("001002000.txt"))
        self.wait_for_game("PEGUE A PORTA", "Peguei a mala.")
        self.assertEqual(self.play("PEGUE A MALA"), "Comando desconhecido.")

        self.assertIn("001002000.txt", self.text("Desfazer"))
        self.undo()
        self.assertEqual(self.private_files(), FOLDER)
        self.assertTrue(self.run_js("return document.getElementById('Desfazer').hidden"))
        self.wait_for_game("PEGUE A MALA", "Peguei a mala.")

    def test_a_name_the_folder_cannot_take_renames_nothing(self):
        self.write_on_disk("001002000.txt", b"msg Outra.\r\n")  # behind the studio's back
        cases = [
            ("", "needs a name"),
            ("a/b.txt", "a/b.txt cannot be"),
            ("..", ".. cannot be"),
            ("002002000.txt", "already has a file 002002000.txt"),
            ("VERBOS.TXT", "already has a file verbos.txt"),
            ("001002000.txt", "appeared in the folder"),
        ]
        for name, said in cases:
            with self.subTest(name=name):
                self.open_file("001001000.txt")
                if self.english():
                    self.assertIn(said, self.rename_to(name, keyboard=False))
                self.assertTrue(self.run_js("return document.getElementById('Estado').classList.contains('erro')"))
                files = self.private_files()
                self.assertEqual(files["001001000.txt"], FOLDER["001001000.txt"])
                self.assertEqual(files["001002000.txt"], b"msg Outra.\r\n")
                self.click("RenomearCancelar")
        # The file that appeared was read, as the message said.
        self.wait(lambda: "001002000.txt" in self.listed(), "the file that appeared")

    def test_a_file_changed_on_disk_is_read_before_it_is_renamed(self):
        self.open_file("002002000.txt")
        self.write_on_disk("002002000.txt", b"// OLHAR PORTA\r\nmsg Uma porta verde.\r\n")
        said = self.rename_to("002001000.txt")
        if self.english():
            self.assertIn("changed in the folder", said)
        self.assertIn("002002000.txt", self.private_files())
        self.wait(lambda: "verde" in self.editor()[1], "the folder's text in the editor")
        self.click("RenomearCancelar")
        self.rename_to("002001000.txt")
        self.assertEqual(self.private_files()["002001000.txt"], b"// OLHAR PORTA\r\nmsg Uma porta verde.\r\n")

    def write_on_disk(self, name, content):
        self.run_async(
            """
            const writable = await (await window.testFolder.getFileHandle(arguments[0], { create: true }))
              .createWritable();
            await writable.write(Uint8Array.from(atob(arguments[1]), (c) => c.charCodeAt(0)));
            await writable.close();""",
            name,
            base64.b64encode(content).decode(),
        )

    def test_delete_asks_and_undo_brings_the_file_back(self):
        self.open_file("002002000.txt")
        self.wait_for_game("OLHE A PORTA", "Uma porta.")
        self.answer_confirm(False)
        self.click("Apagar")
        self.assertEqual(len(self.run_js("return window.asked")), 1)
        self.assertIn("002002000.txt", self.run_js("return window.asked[0]"))
        self.assertEqual(self.private_files(), FOLDER)

        self.answer_confirm(True)
        before = self.status()
        self.click("Apagar")
        self.wait(lambda: self.status() != before, "the delete")
        self.assertNotIn("002002000.txt", self.private_files())
        self.assertNotIn("002002000.txt", self.listed())
        self.assertFalse(self.editor()[0].startswith("002002000.txt"))
        self.wait_for_game("OLHE A PORTA", "Comando desconhecido.")

        self.assertIn("002002000.txt", self.text("Desfazer"))
        self.undo()
        self.assertEqual(self.private_files(), FOLDER)
        self.assertIn("002002000.txt", self.listed())
        self.wait_for_game("OLHE A PORTA", "Uma porta.")

    def test_undo_of_a_delete_never_writes_over_a_file_made_since(self):
        self.open_file("002002000.txt")
        self.answer_confirm(True)
        before = self.status()
        self.click("Apagar")
        self.wait(lambda: self.status() != before, "the delete")
        self.run_js("document.getElementById('FrasePedida').value = 'OLHE A PORTA'")
        self.click("CriarResposta")
        self.wait(lambda: "002002000.txt" in self.private_files(), "the new file")
        made = self.private_files()["002002000.txt"]
        self.undo()
        self.assertTrue(self.run_js("return document.getElementById('Estado').classList.contains('erro')"))
        self.assertEqual(self.private_files()["002002000.txt"], made)
        self.assertFalse(self.run_js("return document.getElementById('Desfazer').hidden"))


class InTheStudio(FileOperations):
    """Download mode: the folder is read only, and the zip takes the changes to it."""

    def setUp(self):
        self.open_studio()
        self.catch_downloads()
        self.open_files(FOLDER)
        self.wait(lambda: "001001000.txt" in self.listed(), "the folder")

    def test_rename_and_delete_wait_for_the_zip_and_undo_takes_them_back(self):
        self.open_file("001001000.txt")
        self.rename_to("001002000.txt")
        # The author goes on writing where they were, once the game has started again with the new name.
        self.wait(lambda: self.run_js("return document.activeElement.id") == "Editor", "the focus in the editor")
        pending = self.pending()
        self.assertIn("001002000.txt", pending)
        self.assertTrue(any("001001000.txt" in item and item != "001001000.txt" for item in pending), pending)
        self.wait_for_game("PEGUE A PORTA", "Peguei a mala.")
        zipped = self.download_all()
        self.assertEqual(zipped["001002000.txt"], FOLDER["001001000.txt"])
        self.assertNotIn("001001000.txt", zipped)

        self.open_file("002002000.txt")
        self.answer_confirm(True)
        before = self.status()
        self.click("Apagar")
        self.wait(lambda: self.status() != before, "the delete")
        self.assertTrue(any("002002000.txt" in item for item in self.pending()))
        self.assertNotIn("002002000.txt", self.download_all())

        # Undone, the last first: the delete, then the rename; the list is as it was before each.
        self.undo()
        self.assertFalse(any("002002000.txt" in item for item in self.pending() or []))
        self.assertIn("002002000.txt", self.listed())
        self.undo()
        self.assertIn("001001000.txt", self.listed())
        self.assertNotIn("001002000.txt", self.listed())
        self.wait_for_game("PEGUE A MALA", "Peguei a mala.")
        self.assertEqual(self.download_all(), FOLDER)

    def test_a_file_made_in_the_studio_and_deleted_is_not_listed_to_delete(self):
        self.run_js("document.getElementById('FrasePedida').value = 'OLHE A MALA'")
        self.click("CriarResposta")
        self.wait(lambda: "002001000.txt" in (self.pending() or []), "the new file")
        self.answer_confirm(True)
        before = self.status()
        self.click("Apagar")
        self.wait(lambda: self.status() != before, "the delete")
        self.assertIsNone(self.pending())


class EditorUndo(FileOperations):
    def setUp(self):
        self.open_studio()
        self.open_files(FOLDER)
        self.wait(lambda: "001001000.txt" in self.listed(), "the folder")

    def type_at_end(self, text):
        self.run_js(
            "const e = document.getElementById('Editor'); e.focus();"
            "e.setSelectionRange(e.value.length, e.value.length);"
        )
        self.browser.keys(text)

    def test_each_file_keeps_its_undo_until_the_tab_closes(self):
        self.open_file("001001000.txt")
        opened = self.editor()[1]
        self.type_at_end("msg Um.")
        time.sleep(1.2)  # a pause ends a burst of typing: two steps to undo
        self.type_at_end(" Dois.")
        self.browser.chord(Keys.CONTROL, "s")
        self.wait(lambda: "001001000.txt" in (self.pending() or []), "the save")

        self.open_file("002002000.txt")
        other = self.editor()[1]
        self.type_at_end("x")
        self.browser.chord(Keys.CONTROL, "z")
        self.assertEqual(self.editor()[1], other)

        # Back in the first file: its history is still there, across the save and the other file.
        self.open_file("001001000.txt")
        self.run_js("document.getElementById('Editor').focus()")
        self.browser.chord(Keys.CONTROL, "z")
        self.assertEqual(self.editor()[1], opened + "msg Um.")
        self.browser.chord(Keys.CONTROL, "z")
        self.assertEqual(self.editor()[1], opened)
        self.browser.chord(Keys.CONTROL, "z")  # nothing older: it stays
        self.assertEqual(self.editor()[1], opened)
        self.browser.chord(Keys.CONTROL, "y")
        self.assertEqual(self.editor()[1], opened + "msg Um.")
        # Undone to a text other than the saved one: leaving it asks first.
        self.assertTrue(self.leaving_asks())
        self.browser.chord(Keys.CONTROL, "y")
        self.assertEqual(self.editor()[1], opened + "msg Um. Dois.")

    def test_without_a_file_the_editor_takes_no_text(self):
        """The empty editor is a field a screen reader reads as one (never read only, which it would go on
        saying once a file is open), but what is typed or pasted there goes nowhere."""
        self.type_at_end("msg perdido")
        self.assertEqual(self.editor()[1], "")
        self.assertFalse(self.leaving_asks())
        self.open_file("002002000.txt")
        opened = self.editor()[1]
        self.type_at_end("x")
        self.assertEqual(self.editor()[1], opened + "x")

    def test_undo_brings_back_the_text_of_a_deleted_file(self):
        self.open_file("002002000.txt")
        opened = self.editor()[1]
        self.type_at_end("msg Nunca salvo.")
        self.answer_confirm(True)
        before = self.status()
        self.click("Apagar")
        self.wait(lambda: self.status() != before, "the delete")
        self.undo()
        self.open_file("002002000.txt")
        self.assertEqual(self.editor()[1], opened)
        self.run_js("document.getElementById('Editor').focus()")
        self.browser.chord(Keys.CONTROL, "z")
        self.assertEqual(self.editor()[1], opened + "msg Nunca salvo.")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]] + sys.argv[1:], verbosity=2)
