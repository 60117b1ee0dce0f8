"""The authors' studio where the browser cannot write in the folder, and the ways into it, in one browser engine
(the first argument): saves wait in the studio and one zip of the whole adventure takes them to the folder (a
renumbering's too, with the names to delete listed), closing or leaving asks while files wait, the focus stays
in the editor, a new adventure starts without a folder, and a folder comes in by the folder input, by files
chosen without their folder, or dropped, each with real files from disk where the engine's driver can hand
them; a pick that ends with no folder says so. Environment: as tst_studio.py."""

import base64
import datetime
import io
import os
import subprocess
import sys
import tempfile
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402
from studiodriver import ADVENTURE, ENGINE, Keys, StudioCase, read_folder  # noqa: E402
from tst_studio import INSERTED_MOVES, INSERTED_VERBS, RENUMBER, renamed  # noqa: E402

# A name outside ASCII: the zip must say its names are UTF-8, or an unzipper takes them for CP437.
NOTES = "notas-ação.txt"


class Ways(StudioCase):
    # --- Helpers --------------------------------------------------------------------------------------------
    def on_disk(self, files):
        folder = tempfile.mkdtemp(dir=self.scratch)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(content)
        return folder

    def to_delete(self):
        """The names the list of waiting files says to delete from the folder."""
        prefix = self.words("Delete ", "Apague ")
        return [text[len(prefix) :] for text in self.pending() or [] if text.startswith(prefix)]

    def unzip_over(self, files, unzipper):
        """A real folder holding `files`, the last zip unzipped over it by `unzipper` ("python" or Debian's
        "unzip"), and the files listed to delete deleted, as the author does: what the folder then holds."""
        folder = self.on_disk(files)
        archive = os.path.join(self.scratch, "adventure.zip")
        with open(archive, "wb") as file:
            file.write(self.last_zip)
        if unzipper == "python":
            with zipfile.ZipFile(archive) as opened:
                opened.extractall(folder)
        else:
            subprocess.run(["unzip", "-o", "-q", archive, "-d", folder], check=True, capture_output=True)
        for name in self.to_delete():
            os.remove(os.path.join(folder, name))
        return read_folder(folder)

    def open_in_editor(self, name):
        self.run_js(
            "[...document.querySelectorAll('#Arquivos button')].find((b) => b.textContent === arguments[0]).click()",
            name,
        )
        self.wait(lambda: self.editor()[0] == name, name + " in the editor")

    def is_error(self):
        return self.run_js("return document.getElementById('Estado').classList.contains('erro')")

    def shown(self, element_id):
        return not self.run_js("return document.getElementById(arguments[0]).hidden", element_id)

    def set_files(self, paths):
        """Real files or a folder from disk handed to the folder input by the engine's driver, as the author's
        choice in the browser's chooser would: selenium's newline-separated paths, or Firefox's BiDi
        input.setFiles."""
        if ENGINE == "firefox":
            found = self.browser.send(
                "script.evaluate",
                {
                    "expression": "document.getElementById('AbrirPasta')",
                    "target": {"context": self.browser.context},
                    "awaitPromise": False,
                    "resultOwnership": "root",
                },
            )
            element = {"sharedId": found["result"]["sharedId"]}
            self.browser.send("input.setFiles", {"context": self.browser.context, "element": element, "files": paths})
        else:
            self.browser.driver.find_element("id", "AbrirPasta").send_keys("\n".join(paths))

    # --- Saving in the studio and one zip -------------------------------------------------------------------
    def test_one_zip_takes_the_studio_to_the_folder(self):
        """Saves and a renumbering wait in the studio, nothing downloaded; the zip, unzipped over a real copy of
        the folder by Python's reader and by Debian's unzip, with the old names listed deleted, leaves the
        folder holding exactly the studio's files, and the page published then is kwirp-web's of that folder."""
        self.open_studio()
        self.catch_downloads()
        folder = dict(RENUMBER, **{NOTES: b"notas do autor\n"})
        self.open_files(folder, name="bau")
        self.assertTrue(self.shown("BaixarTudo"))
        self.assertIsNone(self.pending())
        self.assertFalse(self.shown("PendentesTitulo"))
        self.assertFalse(self.leaving_asks())

        self.save_list("verbos.txt", INSERTED_VERBS)
        self.wait(lambda: self.pending() == ["verbos.txt"], "the list waiting")
        label = self.words("Download all (zip)", "Baixar tudo (zip)")
        self.assertIn("verbos.txt", self.status())
        self.assertIn(label, self.status())
        self.assertFalse(self.is_error())
        self.assertTrue(self.shown("PendentesTitulo"))
        self.assertTrue(self.leaving_asks())

        self.wait(lambda: self.renumbering() is not None, "the renumbering listed")
        self.click("Renumerar")
        self.wait(lambda: self.renumbering() is None, "the renumbering done")
        verbs = INSERTED_VERBS.replace("\n", "\r\n").encode()
        expected = renamed(dict(folder, **{"verbos.txt": verbs}), INSERTED_MOVES)
        # The renamed answers wait; the old names no answer took over are to be deleted, as a zip cannot.
        self.assertEqual(self.to_delete(), ["002000000.txt", "002001000.txt", "002002000.txt"])
        self.assertEqual(
            self.pending()[:5], ["003000000.txt", "003001000.txt", "003002000.txt", "004001000.txt", "verbos.txt"]
        )
        self.assertTrue(self.shown("PendentesApagar"))

        # An answer saved twice is listed once, with its last text.
        self.open_in_editor("003002000.txt")
        for text in ("// OLHE A PORTA\nmsg Aberta?\n", "// OLHE A PORTA\nmsg Aberta agora.\n"):
            self.run_js("document.getElementById('Estado').textContent = ''")
            self.edit(text)
            self.click("Salvar")
            self.wait(lambda: "003002000.txt" in self.status(), "the save")
        expected["003002000.txt"] = b"// OLHE A PORTA\r\nmsg Aberta agora.\r\n"
        self.wait(lambda: self.play("olhe a porta") == "Aberta agora.", "the answer in the game")
        self.assertEqual(self.pending().count("003002000.txt"), 1)
        self.assertEqual(self.downloads(), {})

        zipped = self.download_all()
        self.assertEqual(zipped, expected)
        with zipfile.ZipFile(io.BytesIO(self.last_zip)) as archive:
            for info in archive.infolist():
                self.assertEqual(info.compress_type, zipfile.ZIP_STORED, info.filename)
                self.assertTrue(info.flag_bits & 0x800, info.filename)
                when = datetime.datetime(*info.date_time)
                self.assertLess(abs((when - datetime.datetime.now()).total_seconds()), 2 * 86400, info.date_time)
        for unzipper in ("python", "unzip"):
            with self.subTest(unzipper=unzipper):
                self.assertEqual(self.unzip_over(folder, unzipper), expected)
        on_disk = self.unzip_over(folder, "python")

        # After the zip nothing waits, but the names to delete stay listed until the folder is opened again.
        self.assertEqual(self.pending(), [self.words("Delete %s", "Apague %s") % n for n in self.to_delete()])
        self.assertIn(self.words("A zip cannot delete", "Um zip não apaga"), self.status())
        self.assertFalse(self.leaving_asks())

        self.run_js("document.getElementById('TituloPagina').value = arguments[0]", "O Baú")
        self.run_js("window.kwirpStudio.published = null")
        self.click("Publicar")
        self.wait(lambda: self.run_js("return window.kwirpStudio.published !== null"), "the page")
        self.assertEqual(self.published(), self.kwirp_web(on_disk, "O Baú"))
        self.assertNotIn("bau.html", self.status())

        self.open_files(on_disk, name="bau")
        self.assertIsNone(self.pending())
        self.assert_no_errors()

    def test_zip_leaves_out_what_the_studio_holds_in_part(self):
        """A file longer than the studio reads, and one the browser would not read, stay out of the zip, and the
        status names them: unzipped over the folder, their whole copies there are as they were."""
        self.open_studio()
        self.catch_downloads()
        limit = self.run_js("return Module._kwirp_studio_read_limit()")
        large = b"msg " + b"A" * (limit + 100) + b"\r\n"
        folder = dict(ADVENTURE, **{"001001001.txt": large})
        self.run_async(
            """
            const [size] = arguments;
            const made = [new File([new TextEncoder().encode("msg " + "A".repeat(size + 100) + "\\r\\n")],
                                   "001001001.txt")];
            for (const [name, text] of [["verbos.txt", ":PEGAR:PEGUE:\\n:OLHAR:OLHE:\\n"],
                                        ["substantivos.txt", ":MALA:\\n:PORTA:\\n"],
                                        ["001001000.txt", "msg x\\r\\n"], ["notas.txt", "n\\n"]])
              made.push(new File([text], name));
            const refused = () => Promise.reject(new DOMException("no", "NotReadableError"));
            made.push({ name: "000000000.txt", size: 10, arrayBuffer: refused,
                        slice: () => ({ arrayBuffer: refused }) });
            await window.kwirpStudio.openFiles("aventura", made);""",
            limit,
        )
        folder = dict(
            folder,
            **{"verbos.txt": b":PEGAR:PEGUE:\n:OLHAR:OLHE:\n", "001001000.txt": b"msg x\r\n", "notas.txt": b"n\n"},
        )
        self.open_in_editor("001001000.txt")
        self.edit("msg Peguei.\n")
        self.click("Salvar")
        self.wait(lambda: self.pending() == ["001001000.txt"], "the answer waiting")
        zipped = self.download_all()
        self.assertEqual(sorted(zipped), ["001001000.txt", "notas.txt", "substantivos.txt", "verbos.txt"])
        self.assertIn("000000000.txt", self.status())
        self.assertIn("001001001.txt", self.status())
        self.assertFalse(self.is_error())
        self.assertEqual(self.unzip_over(folder, "python"), dict(folder, **{"001001000.txt": b"msg Peguei.\r\n"}))

    def test_a_zip_the_browser_cannot_make_loses_nothing(self):
        """The browser fails to hand the zip over (out of memory): said as an error, and every file still
        waits."""
        self.open_studio()
        self.catch_downloads()
        self.open_files(ADVENTURE)
        self.open_in_editor("001001000.txt")
        self.edit("msg Peguei.\n")
        self.click("Salvar")
        self.wait(lambda: self.pending() == ["001001000.txt"], "the answer waiting")
        self.run_js("URL.createObjectURL = () => { throw new DOMException('Out of memory', 'QuotaExceededError'); }")
        self.click("BaixarTudo")
        self.assertIn("Out of memory", self.status())
        self.assertIn(self.words("nothing was downloaded", "nada foi baixado"), self.status())
        self.assertTrue(self.is_error())
        self.assertEqual(self.pending(), ["001001000.txt"])
        self.assertTrue(self.leaving_asks())

    def test_leaving_asks_while_files_wait(self):
        """Closing the tab, or opening another folder, while saved files are not downloaded yet asks first; the
        folder stays when the author says no."""
        self.open_studio()
        self.catch_downloads()
        self.open_files(ADVENTURE, name="mala")
        self.open_in_editor("001001000.txt")
        self.edit("msg Peguei.\n")
        self.click("Salvar")
        self.wait(lambda: self.pending() == ["001001000.txt"], "the answer waiting")
        self.assertTrue(self.leaving_asks())
        self.run_js("window.asked = []; window.confirm = (text) => { window.asked.push(text); return window.answer; }")
        lose = self.words(
            "Files saved in the studio are not downloaded yet. Open another folder and lose them?",
            "Há arquivos salvos no estúdio que ainda não foram baixados. Abrir outra pasta e perdê-los?",
        )
        for answer, listed, waiting in (
            (False, "001001000.txt", ["001001000.txt"]),
            (True, "outra.txt", None),
        ):
            with self.subTest(answer=answer):
                self.run_js("window.asked = []; window.answer = arguments[0]", answer)
                self.open_files({"outra.txt": b"x\n"}, name="outra")
                self.assertEqual(self.run_js("return window.asked"), [lose])
                self.assertIn(listed, self.text("Arquivos"))
                self.assertEqual(self.pending(), waiting)
        self.assertFalse(self.leaving_asks())

    def test_focus_stays_in_the_editor_after_saving(self):
        """After Save, by its button or by Ctrl+S, the focus is in the editor, so that the next Ctrl+S is the
        studio's and not the browser's; a word list saved reloads the game, which must not take it either."""
        self.open_studio()
        self.catch_downloads()
        self.open_files(ADVENTURE)
        for name, text, how in (
            ("001001000.txt", "msg Um.\n", "button"),
            ("001001000.txt", "msg Dois.\n", "keys"),
            ("001001000.txt", "msg Três.\n", "keys"),
            ("verbos.txt", ":PEGAR:PEGUE:\n:OLHAR:OLHE:\n:ABRIR:\n", "keys"),
            ("verbos.txt", ":PEGAR:PEGUE:\n:OLHAR:OLHE:\n", "button"),
        ):
            with self.subTest(name=name, how=how):
                self.open_in_editor(name)
                self.edit(text)
                if how == "button":
                    # A real click, which moves the focus to the button in the engines that focus one.
                    self.run_js("document.getElementById('Salvar').scrollIntoView({ block: 'center' })")
                    self.browser.click("Salvar")
                else:
                    self.run_js("document.getElementById('Editor').focus()")
                    self.browser.chord(Keys.CONTROL, "s")
                self.wait(lambda name=name: name in (self.pending() or []) and name in self.status(), "the save")
                self.wait(lambda: self.run_js("return document.activeElement.id") == "Editor", "the focus back")
                # The game the save may have reloaded gives it back too.
                if name == "verbos.txt":
                    self.play_ready()
                    self.assertEqual(self.run_js("return document.activeElement.id"), "Editor")
                self.assertEqual(self.download_all()[name], text.replace("\n", "\r\n").encode("cp1252"))

    def play_ready(self):
        self.wait(
            lambda: self.run_js(
                "const game = document.getElementById('Jogo').contentDocument;"
                "return Boolean(game && game.readyState === 'complete' && game.getElementById('Frase'))"
            ),
            "the game",
        )

    # --- The ways in ----------------------------------------------------------------------------------------
    def test_start_an_adventure_without_a_folder(self):
        """Where no folder is open, a new adventure starts without one, with kwirp-play --new's files, all of them
        waiting in the studio for the zip; it plays at once."""
        self.open_studio()
        self.catch_downloads()
        self.assertTrue(self.shown("ComecarAventura"))
        self.assertFalse(self.shown("BaixarTudo"))
        self.click("ComecarAventura")
        expected = self.kwirp_play_new()
        self.wait(lambda: self.pending() == sorted(expected), "the new adventure's files waiting")
        self.assertIn(self.words("Download all (zip)", "Baixar tudo (zip)"), self.status())
        self.assertFalse(self.shown("ComecarAventura"))
        self.assertTrue(self.shown("BaixarTudo"))
        self.assertTrue(
            self.text("Modo").startswith(self.words("This adventure has no folder yet", "Esta aventura ainda"))
        )
        self.assertEqual(self.downloads(), {})
        self.assertTrue(self.leaving_asks())
        self.assertEqual(self.findings(), [])
        self.assertTrue(self.play("olhe"))
        self.assertEqual(self.download_all(), expected)
        self.assertFalse(self.leaving_asks())
        self.assert_no_errors()

    def opened_as(self, name, files):
        """The folder `name` open with `files`: said, listed, checked as kwirp-check checks it."""
        said = (f"{name} is open.", f"{name} está aberta.")
        self.wait(lambda: self.status() in said, f"{name} open")
        self.wait(lambda: self.findings() == self.kwirp_check(files)[:-1], "the findings")
        listed = self.run_js("return [...document.querySelectorAll('#Arquivos button')].map((b) => b.textContent)")
        self.assertEqual(listed, sorted(files))

    def saves_wait(self):
        """A save in the folder just opened waits in the studio: the studio cannot write there."""
        self.open_in_editor("001001000.txt")
        self.edit("msg Peguei.\n")
        self.click("Salvar")
        self.wait(lambda: self.pending() == ["001001000.txt"], "the answer waiting")

    def test_files_chosen_without_their_folder_open_as_the_adventure(self):
        """Where the folder input shows a chooser of files (WebKit, Safari), the adventure's files chosen there
        open as the adventure: in WebKit and Firefox the real files from disk, handed by their drivers; in
        Chromium, whose driver hands a folder input only a folder, the same change as a script makes it."""
        self.open_studio()
        self.catch_downloads()
        folder = self.on_disk(ADVENTURE)
        if ENGINE in ("webkit", "firefox"):
            self.set_files([os.path.join(folder, name) for name in sorted(ADVENTURE)])
        else:
            self.run_js(
                """const carried = new DataTransfer();
                for (const [name, text] of arguments[0])
                  carried.items.add(new File([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))], name));
                const input = document.getElementById("AbrirPasta");
                input.files = carried.files;
                input.dispatchEvent(new Event("change"));""",
                [[name, base64.b64encode(content).decode()] for name, content in ADVENTURE.items()],
            )
        self.opened_as("aventura", ADVENTURE)
        self.assertFalse(self.is_error())
        self.saves_wait()

    def test_a_folder_picked_by_the_folder_input(self):
        """The folder input handed a real folder from disk by the engine's driver: its top level opens, its
        subfolder listed as none of the adventure's files."""
        if ENGINE == "webkit":
            self.skipTest("WebKit's folder input chooses files; its driver hands files, not a folder")
        self.open_studio()
        self.catch_downloads()
        folder = os.path.join(self.on_disk({}), "mala")
        os.mkdir(folder)
        for name, content in ADVENTURE.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(content)
        os.mkdir(os.path.join(folder, "rascunhos"))
        with open(os.path.join(folder, "rascunhos", "velho.txt"), "wb") as file:
            file.write(b"msg velho\r\n")
        try:
            self.set_files([folder])
        except engines.EngineError as error:
            # Firefox's input.setFiles refuses a folder (153: "unsupported operation ... Is directory").
            if ENGINE == "firefox" and "unsupported operation" in str(error):
                self.skipTest(f"firefox's driver hands no folder to the folder input: {error}")
            raise
        self.opened_as("mala", ADVENTURE)
        self.saves_wait()

    def test_a_dropped_folder_opens_at_once(self):
        """A real folder from disk dropped on the studio (Chromium's own drag and drop): it opens with its
        handle, without waiting on a question about writing that no one may answer."""
        if not self.browser.chromium:
            self.skipTest(f"{ENGINE}'s driver cannot drop a folder from disk")
        self.open_studio()
        folder = os.path.join(self.on_disk({}), "mala")
        os.mkdir(folder)
        for name, content in ADVENTURE.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(content)
        data = {"items": [], "files": [folder], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.browser.cdp("Input.dispatchDragEvent", {"type": kind, "x": 300, "y": 300, "data": data})
        self.opened_as("mala", ADVENTURE)
        self.assertFalse(self.is_error())

    def test_a_pick_with_no_folder_says_so(self):
        """The folder input changed with no files, its chooser cancelled, and the directory picker cancelled or
        refused: each said, the new adventure named for an empty folder; a refusal is an error, with its
        reason."""
        self.open_studio()
        no_folder = self.words(
            'No folder was opened. A browser cannot pick an empty folder: "Start a new adventure without a folder" '
            "starts a new adventure without one.",
            'Nenhuma pasta foi aberta. Um navegador não consegue escolher uma pasta vazia: "Começar uma aventura '
            'nova sem pasta" começa uma aventura nova sem pasta.',
        )
        cases = [
            (
                "no files",
                "const i = document.getElementById('AbrirPasta'); i.files = new DataTransfer().files;"
                "i.dispatchEvent(new Event('change'));",
                no_folder,
                False,
            ),
            (
                "cancelled chooser",
                "document.getElementById('AbrirPasta').dispatchEvent(new Event('cancel'))",
                no_folder,
                False,
            ),
        ]
        if self.run_js("return 'showDirectoryPicker' in window"):
            picker = (
                "window.showDirectoryPicker = () => Promise.reject(new DOMException(arguments[0], arguments[1]));"
                "document.getElementById('GravarNaPasta').click();"
            )
            cases += [
                ("cancelled picker", (picker, "The user aborted a request.", "AbortError"), no_folder, False),
                (
                    "refused picker",
                    (picker, "Access to the folder is denied", "SecurityError"),
                    self.words(
                        "The folder could not be opened (Access to the folder is denied).",
                        "Não foi possível abrir a pasta (Access to the folder is denied).",
                    ),
                    True,
                ),
            ]
        for what, script, said, error in cases:
            with self.subTest(what):
                self.run_js("document.getElementById('Estado').textContent = ''")
                if isinstance(script, tuple):
                    self.run_js(script[0], *script[1:])
                else:
                    self.run_js(script)
                self.wait(lambda: self.status() != "", "the message")
                self.assertEqual(self.status(), said)
                self.assertEqual(self.is_error(), error)
                self.assertEqual(self.text("Arquivos"), "")
                self.assertTrue(self.shown("ComecarAventura"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
