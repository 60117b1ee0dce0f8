"""The studio and the author's folder agree, in one browser engine (the first argument): a file changed, deleted
or made on disk since the studio read it is never written over without the author's choice, the folder is read
again when the author comes back to the studio or asks, two tabs on one folder see each other's saves and lose
neither, and a page is published of the folder as it is on disk. The folder is the origin's private file
system, which the studio writes in as in a picked folder, and which the tests change as another program would;
an engine without one skips these cases."""

import base64
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from studiodriver import ENGINE, StudioCase, cp1252  # noqa: E402

FOLDER = {
    "verbos.txt": b":PEGAR:PEGUE:\r\n:OLHAR:OLHE:\r\n",
    "substantivos.txt": b":MALA:\r\n:PORTA:\r\n",
    "000000000.txt": b"msg Hein?\r\n",
    "001001000.txt": b"// PEGAR MALA\r\nmsg Peguei a mala.\r\n",
    "002002000.txt": b"// OLHAR PORTA\r\nmsg Uma porta.\r\n",
}


class FolderAgreement(StudioCase):
    def setUp(self):
        self.open_studio(served=True)
        if not self.has_private_folder():
            self.skipTest(f"{ENGINE} gives a page no folder to write in")
        self.open_private_folder(FOLDER)

    # --- Another program's hand on the folder ---------------------------------------------------------------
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

    def delete_on_disk(self, name):
        self.run_async("await window.testFolder.removeEntry(arguments[0])", name)

    def open_in_editor(self, name):
        self.run_js(
            "[...document.querySelectorAll('#Arquivos button')].find((b) => b.textContent === arguments[0]).click()",
            name,
        )
        self.wait(lambda: self.editor()[0] == name, name + " in the editor")

    def listed(self):
        return self.run_js("return [...document.querySelectorAll('#Arquivos button')].map((b) => b.textContent)")

    def conflict(self):
        """The conflict dialog as the author sees it, or None while it is closed."""
        return self.run_js("""
            const dialog = document.getElementById("Conflito");
            if (!dialog.open) return null;
            const text = (id) => document.getElementById(id);
            return { title: text("ConflitoTitulo").textContent, disk: text("ConflitoDisco").value,
                     mine: text("ConflitoSeu").value, reload: text("ConflitoRecarregar").textContent,
                     keep: text("ConflitoManter").textContent };""")

    def wait_for_conflict(self):
        self.wait(lambda: self.conflict() is not None, "the conflict dialog")
        return self.conflict()

    def choose(self, button):
        self.click(button)
        self.wait(lambda: self.conflict() is None, "the dialog closed")

    def authors_text(self):
        """The author's own text kept to copy from, or None while none is."""
        return self.run_js(
            "return document.getElementById('MeuTexto').hidden ? null : document.getElementById('MeuTextoTexto').value"
        )

    def settled(self):
        """Waits until the studio's work on the folder is done."""
        self.run_async("await new Promise((done) => setTimeout(done, 50))")

    # --- The cases ----------------------------------------------------------------------------------------
    def test_a_change_made_elsewhere_is_never_written_over_unasked(self):
        """The answer changed in another editor while the author edited it in the studio: Save shows both texts
        and writes nothing until the author chooses; each choice keeps both texts somewhere."""
        mine, theirs = "// PEGAR MALA\nmsg Minha versão.\n", b"// PEGAR MALA\r\nmsg A do outro editor.\r\n"
        mine_bytes = cp1252(mine.replace("\n", "\r\n"))
        outcomes = {
            # choice: (on disk, in the editor, kept to copy from, what the game answers)
            "ConflitoManter": (mine_bytes, mine, None, "Minha versão."),
            "ConflitoRecarregar": (theirs, "// PEGAR MALA\nmsg A do outro editor.\n", mine, "A do outro editor."),
            "ConflitoCancelar": (theirs, mine, None, "Peguei a mala."),
        }
        for choice, (disk, editor, kept, answer) in outcomes.items():
            with self.subTest(choice=choice):
                self.open_private_folder(FOLDER)
                self.open_in_editor("001001000.txt")
                self.edit(mine)
                self.write_on_disk("001001000.txt", theirs)
                self.click("Salvar")
                shown = self.wait_for_conflict()
                self.assertIn("001001000.txt", shown["title"])
                self.assertEqual(shown["disk"], "// PEGAR MALA\nmsg A do outro editor.\n")
                self.assertEqual(shown["mine"], mine)
                self.assertEqual(self.private_files()["001001000.txt"], theirs, "nothing written before the choice")
                self.choose(choice)
                self.settled()
                self.assertEqual(self.private_files()["001001000.txt"], disk)
                self.assertEqual(self.editor()[1], editor)
                self.assertEqual(self.authors_text(), kept)
                self.assertEqual(self.leaving_asks(), choice == "ConflitoCancelar", "unsaved text asks on leaving")
                self.assertEqual(self.play("pegue a mala"), answer)
                self.run_js("document.getElementById('MeuTextoFechar').click()")

    def test_the_same_text_written_again_is_no_conflict(self):
        """A file written again with its own text (another editor's save without a change) moves its time
        alone: the studio saves without asking."""
        self.open_in_editor("001001000.txt")
        self.edit("// PEGAR MALA\nmsg Nova.\n")
        self.write_on_disk("001001000.txt", FOLDER["001001000.txt"])
        self.click("Salvar")
        self.wait(lambda: self.private_files().get("001001000.txt") == b"// PEGAR MALA\r\nmsg Nova.\r\n", "the save")
        self.assertIsNone(self.conflict())

    def test_a_file_deleted_elsewhere_is_not_made_again_unasked(self):
        outcomes = {"ConflitoManter": True, "ConflitoRecarregar": False}
        for choice, recreated in outcomes.items():
            with self.subTest(choice=choice):
                self.open_private_folder(FOLDER)
                self.open_in_editor("002002000.txt")
                self.edit("// OLHAR PORTA\nmsg Outra porta.\n")
                self.delete_on_disk("002002000.txt")
                self.click("Salvar")
                shown = self.wait_for_conflict()
                self.assertIn("002002000.txt", shown["title"])
                self.assertEqual(shown["mine"], "// OLHAR PORTA\nmsg Outra porta.\n")
                self.assertNotIn("002002000.txt", self.private_files())
                self.choose(choice)
                self.settled()
                self.assertEqual("002002000.txt" in self.private_files(), recreated)
                self.assertEqual("002002000.txt" in self.listed(), recreated)
                self.assertEqual(self.play("olhe a porta"), "Outra porta." if recreated else "Comando desconhecido.")
                if not recreated:
                    self.assertEqual(self.authors_text(), "// OLHAR PORTA\nmsg Outra porta.\n")
                    self.assertEqual(self.editor()[1], "", "the editor closed on the deleted file")

    def test_a_name_that_appeared_while_the_author_made_it(self):
        """The author makes an answer from the map whose file another program made meanwhile: the folder's is
        shown beside the studio's, and taking it keeps it as it is."""
        theirs = b"// PEGAR PORTA\r\nmsg J\xe1 escrita.\r\n"
        self.write_on_disk("001002000.txt", theirs)
        self.click_cell("001002000.txt")
        shown = self.wait_for_conflict()
        self.assertIn("001002000.txt", shown["title"])
        self.assertEqual(shown["disk"], "// PEGAR PORTA\nmsg Já escrita.\n")
        self.choose("ConflitoRecarregar")
        self.wait(lambda: self.editor()[0] == "001002000.txt", "the folder's file in the editor")
        self.assertEqual(self.editor()[1], "// PEGAR PORTA\nmsg Já escrita.\n")
        self.assertEqual(self.private_files()["001002000.txt"], theirs)
        self.assertEqual(self.play("pegue a porta"), "Já escrita.")

    def test_the_folder_is_read_again(self):
        """Files added, changed and deleted on disk show in the file list, the findings, the map and the game once
        the author comes back to the studio or asks, however they come back."""
        ways = {
            "RelerPasta": "document.getElementById('RelerPasta').click()",
            # The window left for another program, and come back to.
            "focus": "document.hasFocus = () => false; window.dispatchEvent(new Event('blur'));"
            "setTimeout(() => { delete document.hasFocus; window.dispatchEvent(new Event('focus')); }, 50)",
            "visibility": "document.dispatchEvent(new Event('visibilitychange'))",
        }
        for way, script in ways.items():
            with self.subTest(way=way):
                self.open_private_folder(FOLDER)
                self.assertFalse(self.run_js("return document.getElementById('RelerPasta').hidden"))
                self.assertEqual(self.play("olhe a porta"), "Uma porta.")
                self.write_on_disk("002001000.txt", b"// OLHAR MALA\r\nmsg Uma mala nova.\r\n")
                self.write_on_disk("002002000.txt", b"// OLHAR PORTA\r\nmsg A porta mudou.\r\n")
                self.delete_on_disk("001001000.txt")
                self.run_js(script)
                self.wait(lambda: "002001000.txt" in self.listed(), "the added file listed")
                self.assertNotIn("001001000.txt", self.listed())
                self.assertEqual(self.play("olhe a mala"), "Uma mala nova.")
                self.assertEqual(self.play("olhe a porta"), "A porta mudou.")
                self.assertEqual(self.play("pegue a mala"), "Comando desconhecido.")
                self.assertEqual(
                    self.run_js(
                        "return document.querySelector('#Mapa button[data-file=\"002001000.txt\"]').textContent"
                    ),
                    "✓",
                )
                self.assertIn("002001000.txt", self.status())
                # The findings are those of the folder as it now is.
                self.write_on_disk("003003000.txt", b"msg sem palavras\r\n")
                self.click("RelerPasta")
                self.wait(lambda: "003003000.txt" in self.listed(), "the file without words listed")
                self.assertEqual(self.findings(), self.kwirp_check(self.private_files())[:-1])

    def test_an_edited_file_changed_on_disk_keeps_the_authors_text(self):
        self.open_in_editor("002002000.txt")
        self.edit("// OLHAR PORTA\nmsg Minha porta.\n")
        self.write_on_disk("002002000.txt", b"// OLHAR PORTA\r\nmsg A porta de fora.\r\n")
        self.click("RelerPasta")
        shown = self.wait_for_conflict()
        self.assertEqual(shown["disk"], "// OLHAR PORTA\nmsg A porta de fora.\n")
        self.assertEqual(self.editor()[1], "// OLHAR PORTA\nmsg Minha porta.\n")
        self.choose("ConflitoCancelar")
        # Looking again at the same text on disk asks no more; the next save does.
        self.click("RelerPasta")
        self.settled()
        self.assertIsNone(self.conflict())
        self.assertEqual(self.editor()[1], "// OLHAR PORTA\nmsg Minha porta.\n")
        self.click("Salvar")
        self.wait_for_conflict()
        self.choose("ConflitoManter")
        self.wait(
            lambda: self.private_files()["002002000.txt"] == b"// OLHAR PORTA\r\nmsg Minha porta.\r\n", "the save"
        )

    def test_an_unchanged_editor_follows_the_folder(self):
        self.open_in_editor("002002000.txt")
        self.write_on_disk("002002000.txt", b"// OLHAR PORTA\r\nmsg Mudou l\xe1.\r\n")
        self.click("RelerPasta")
        self.wait(lambda: self.editor()[1] == "// OLHAR PORTA\nmsg Mudou lá.\n", "the folder's text in the editor")
        self.assertIsNone(self.conflict())
        self.assertFalse(self.leaving_asks())

    def test_two_tabs_see_each_others_saves(self):
        first = self.browser.tab()
        second = self.browser.new_tab()
        try:
            self.open_studio(served=True)
            self.assertEqual(
                self.run_async("""
                    const root = await navigator.storage.getDirectory();
                    window.testFolder = await root.getDirectoryHandle("aventura");
                    await window.kwirpStudio.openDirectoryHandle(window.testFolder);
                    return "open";"""),
                "open",
            )
            self.open_in_editor("002002000.txt")
            self.edit("// OLHAR PORTA\nmsg Da segunda aba.\n")
            # The first tab's save of another file: the second plays it.
            self.browser.switch_tab(first)
            self.open_in_editor("001001000.txt")
            self.edit("// PEGAR MALA\nmsg Mala da primeira aba.\n")
            self.click("Salvar")
            self.wait(lambda: b"primeira" in self.private_files().get("001001000.txt", b""), "the first tab's save")
            self.browser.switch_tab(second)
            self.wait(lambda: self.play("pegue a mala") == "Mala da primeira aba.", "the first tab's save played")
            self.assertIsNone(self.conflict())
            # The first tab's save of the file the second is editing: the second shows the conflict at once.
            self.browser.switch_tab(first)
            self.open_in_editor("002002000.txt")
            self.edit("// OLHAR PORTA\nmsg Da primeira aba.\n")
            self.click("Salvar")
            self.wait(lambda: b"primeira" in self.private_files().get("002002000.txt", b""), "the first tab's save")
            self.browser.switch_tab(second)
            shown = self.wait_for_conflict()
            self.assertEqual(shown["disk"], "// OLHAR PORTA\nmsg Da primeira aba.\n")
            self.assertEqual(shown["mine"], "// OLHAR PORTA\nmsg Da segunda aba.\n")
            self.choose("ConflitoRecarregar")
            self.assertEqual(self.authors_text(), "// OLHAR PORTA\nmsg Da segunda aba.\n")
            self.assertEqual(self.editor()[1], "// OLHAR PORTA\nmsg Da primeira aba.\n")
            # The second tab's next save is the first tab's to follow, in its editor too.
            self.edit("// OLHAR PORTA\nmsg As duas abas.\n")
            self.click("Salvar")
            self.wait(lambda: b"duas" in self.private_files().get("002002000.txt", b""), "the second tab's save")
            self.browser.switch_tab(first)
            self.wait(lambda: self.editor()[1] == "// OLHAR PORTA\nmsg As duas abas.\n", "the first tab's editor")
            self.assertIsNone(self.conflict())
        finally:
            self.browser.switch_tab(second)
            self.browser.close_tab()
            self.browser.switch_tab(first)

    def test_publish_reads_the_folder_as_it_is(self):
        self.write_on_disk("002002000.txt", b"// OLHAR PORTA\r\nmsg Publicada do disco.\r\n")
        self.write_on_disk("002001000.txt", b"msg Nova.\r\n")
        self.delete_on_disk("001001000.txt")
        self.catch_downloads()
        self.run_js("document.getElementById('TituloPagina').value = arguments[0]", "Do disco")
        self.click("Publicar")
        self.wait(lambda: self.run_js("return window.kwirpStudio.published !== null"), "the page")
        self.assertEqual(self.published(), self.kwirp_web(self.private_files(), "Do disco"))

    def test_a_refused_write_loses_nothing(self):
        """The browser's leave to write is asked for before the first write; refused, nothing is written and
        the text stays in the editor."""
        self.run_js("""window.testFolder.queryPermission = async () => "prompt";
                       window.testFolder.requestPermission = async () => "denied";""")
        self.open_in_editor("001001000.txt")
        self.edit("// PEGAR MALA\nmsg Recusada.\n")
        self.click("Salvar")
        self.wait(lambda: self.run_js("return document.getElementById('Estado').classList.contains('erro')"), "error")
        self.assertIn(
            self.words("did not let the studio write", "não deixou o estúdio gravar"),
            self.status(),
        )
        self.assertEqual(self.private_files(), FOLDER)
        self.assertTrue(self.leaving_asks())


if __name__ == "__main__":
    unittest.main(verbosity=2)
