"""The authors' studio, kwirp-studio.html, as an author uses it, in one browser engine (the first argument):
open a folder, read the findings and follow one, play, fill a missing answer from the map, edit it and play it
again, publish and compare the page byte for byte with kwirp-web's, with the folder written in place (the
origin's private file system gives a folder handle as a picked folder does) or saved in the studio and downloaded
in one zip.

The studio opens from file://; writing in place needs an origin with storage, so those cases open it from a
static server on the loopback interface, as an author may. Environment: KWIRP_STUDIO (the page),
KWIRP_WEB_TOOL and KWIRP_CHECK_TOOL (the tools, whose output the studio must match)."""

import base64
import json
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from studiodriver import ADVENTURE, ENGINE, STUDIO, WEB_TOOL, StudioCase, cp1252  # noqa: E402

# An adventure whose answers name their phrases in a first-line comment, but one that follows its words.
RENUMBER_VERBS = b":ABRIR:ABRA:\r\n:OLHAR:OLHE:\r\n:PEGAR:PEGUE:\r\n"
RENUMBER = {
    "verbos.txt": RENUMBER_VERBS,
    "substantivos.txt": b":BAU:BA\xda:\r\n:PORTA:\r\n:CHAVE:\r\n",
    "000000000.txt": b"msg Hein?\r\n",
    "001001000.txt": b"// ABRA O BA\xda\r\nmsg Aberto.\r\n",
    "002000000.txt": b"// OLHE\r\nmsg Nada a ver.\r\n",
    "002001000.txt": b"// OLHE O BA\xda\r\nmsg Um ba\xfa.\r\n",
    "002002000.txt": b"// OLHE A PORTA\r\nmsg Fechada.\r\n",
    "003001000.txt": b"msg Pegou o ba\xfa.\r\n",
}
# FECHAR inserted in the middle: the answers of OLHAR and PEGAR belong one verb on.
INSERTED_VERBS = ":ABRIR:ABRA:\n:FECHAR:FECHE:\n:OLHAR:OLHE:\n:PEGAR:PEGUE:\n"
INSERTED_MOVES = [
    ["OLHE", "002000000.txt", "003000000.txt"],
    ["OLHE O BAÚ", "002001000.txt", "003001000.txt"],
    ["OLHE A PORTA", "002002000.txt", "003002000.txt"],
    [None, "003001000.txt", "004001000.txt"],  # no comment: it follows PEGAR
]
# ABRIR and OLHAR swapped: a cycle of names, PEGAR's answer where it was.
SWAPPED_VERBS = ":OLHAR:OLHE:\n:ABRIR:ABRA:\n:PEGAR:PEGUE:\n"
SWAPPED_MOVES = [
    ["ABRA O BAÚ", "001001000.txt", "002001000.txt"],
    ["OLHE", "002000000.txt", "001000000.txt"],
    ["OLHE O BAÚ", "002001000.txt", "001001000.txt"],
    ["OLHE A PORTA", "002002000.txt", "001002000.txt"],
]
JOURNAL = "kwirp-renumber.journal"
# OLHE O BAÚ has an answer of its own; read as OLHE O BA? it gets OLHE's.
WALKTHROUGH_ADVENTURE = {
    "verbos.txt": b":OLHAR:OLHE:\r\n",
    "substantivos.txt": b":BAU:BA\xda:\r\n:PORTA:\r\n",
    "000000000.txt": b"msg Hein?\r\n",
    "001000000.txt": b"msg Nada a ver.\r\n",
    "001001000.txt": b"msg Um ba\xfa velho.\r\n",
    "notas.txt": cp1252("Baú: falta a chave.\r\n"),
}


def renamed(files, moves):
    """`files` as the renames of `moves` leave them, all at once."""
    after = {name: content for name, content in files.items() if name not in {m[1] for m in moves}}
    after.update({to: files[old] for _, old, to in moves})
    return after


class Studio(StudioCase):
    # --- The cases ----------------------------------------------------------------------------------------
    def test_page_at_start(self):
        self.open_studio()
        controls = self.run_js("""return ["AbrirPasta", "Achados", "Mapa", "TituloPagina", "Publicar", "Jogo"]
            .map((id) => { const e = document.getElementById(id); return e && e.tagName; })""")
        self.assertEqual(controls, ["INPUT", "UL", "DIV", "INPUT", "BUTTON", "IFRAME"])
        self.assertTrue(
            self.run_js(
                "const i = document.getElementById('AbrirPasta');"
                "return i.type === 'file' && i.hasAttribute('webkitdirectory')"
            )
        )
        # The game's page's rules, word for word.
        with open(STUDIO, encoding="utf-8") as file:
            studio = file.read()
        policy = studio.split('http-equiv="Content-Security-Policy" content="')[1].split('"')[0]
        page = self.kwirp_web({"001001000.txt": b"msg x\r\n"}, "x").decode("utf-8")
        self.assertEqual(policy, page.split('http-equiv="Content-Security-Policy" content="')[1].split('"')[0])
        self.assertNotIn('src="http', studio)
        self.assert_no_errors()

    def test_check_play_fill_publish(self):
        """The author's whole round: in the folder itself where the engine lets a page write there, and in the
        studio elsewhere, each save waiting for one zip of the whole adventure. The folder afterwards holds
        exactly what the author saved, and the page the studio publishes is kwirp-web's for those files."""
        self.open_studio(served=True)
        writes = self.has_private_folder()
        self.catch_downloads()
        if writes:
            self.open_private_folder(ADVENTURE)
            folder = self.private_files
        else:
            self.open_files(ADVENTURE)

            def folder():
                # No save downloads a file of its own: the folder gets them all from the zip.
                self.assertEqual([name for name in self.downloads() if not name.endswith(".zip")], [])
                return {**ADVENTURE, **self.download_all()}

        # The findings are kwirp-check's, word for word, and one takes the author to its file and line.
        self.assertEqual(self.findings(), self.kwirp_check(ADVENTURE)[:-1])
        self.assertEqual(self.text("Resumo"), self.kwirp_check(ADVENTURE)[-1])
        self.click_finding(0)
        self.assertEqual(self.editor()[0], "001001000.txt")
        self.assertEqual(self.editor()[2], "msg Você pegou a mala.")

        # The encoding fix, saved.
        self.click("Corrigir")
        self.wait(lambda: folder().get("001001000.txt") == cp1252("msg Você pegou a mala.\r\n"), "the fixed file")
        self.wait(lambda: self.findings() == [], "no findings after the fix")
        self.assertEqual(self.play("pegue a mala"), "Você pegou a mala.")
        # From here on the same game goes on playing: a saved answer is handed to it, not a new page.
        self.run_js("document.getElementById('Jogo').contentWindow.kwirpSameGame = true")

        # A missing cell of the map makes its file, with a comment naming the phrase.
        self.click_cell("002002000.txt")
        self.wait(lambda: folder().get("002002000.txt") == b"// OLHAR PORTA\r\n", "the new file")
        self.assertEqual(self.editor()[:2], ["002002000.txt", "// OLHAR PORTA\n"])

        # Edited and saved as the game reads it; the game answers it at once.
        self.edit("// OLHAR PORTA\nmsg A porta está fechada.\n")
        self.click("Salvar")
        expected = b"// OLHAR PORTA\r\nmsg A porta est\xe1 fechada.\r\n"
        self.wait(lambda: folder().get("002002000.txt") == expected, "the saved answer")
        self.assertEqual(self.play("olhe a porta"), "A porta está fechada.")
        self.assertTrue(self.run_js("return document.getElementById('Jogo').contentWindow.kwirpSameGame"))
        self.assertEqual(
            self.run_js("return document.querySelector('#Mapa button[data-file=\"002002000.txt\"]').textContent"), "✓"
        )

        # Published: byte for byte kwirp-web's page of the same files, with the same title.
        saved = folder()
        self.run_js("document.getElementById('TituloPagina').value = arguments[0]", "A Mala & <a Porta>")
        self.click("Publicar")
        self.wait(lambda: self.run_js("return window.kwirpStudio.published !== null"), "the page")
        page = self.kwirp_web(saved, "A Mala & <a Porta>")
        self.assertEqual(self.published(), page)
        self.assertEqual(self.downloads()["aventura.html"], page)
        # The browser may have named the page otherwise: the studio names none.
        self.assertNotIn("aventura.html", self.status())
        self.assert_no_errors()

    def test_opening_keeps_the_authors_place(self):
        """The game takes the focus as it starts, as the page does; in the studio the author stays where they
        were: the page does not scroll to the game, and the focus stays put."""
        self.open_studio()
        self.run_js("window.scrollTo(0, 0); document.getElementById('FrasePedida').focus()")
        self.open_files(ADVENTURE)
        self.wait(
            lambda: self.run_js(
                "const game = document.getElementById('Jogo').contentDocument;"
                "return Boolean(game && game.readyState === 'complete'"
                " && game.getElementById('Frase'))"
            ),
            "the game",
        )
        self.wait(lambda: self.run_js("return document.activeElement.id") == "FrasePedida", "the focus kept")
        self.assertEqual(self.run_js("return window.scrollY"), 0)

    def test_dropped_file_is_not_a_folder(self):
        """A file dropped on the studio where a folder belongs is said so, and nothing opens. Chromium is given a
        real file from disk by its own drag and drop; the other engines a drop event holding a file."""
        self.open_studio()
        if self.browser.chromium:
            with tempfile.NamedTemporaryFile(suffix=".txt") as dropped:
                dropped.write(b":PEGAR:\n")
                dropped.flush()
                data = {"items": [], "files": [dropped.name], "dragOperationsMask": 1}
                for kind in ("dragEnter", "dragOver", "drop"):
                    self.browser.cdp("Input.dispatchDragEvent", {"type": kind, "x": 300, "y": 300, "data": data})
        else:
            self.run_js("""
                const carried = new DataTransfer();
                carried.items.add(new File([":PEGAR:\\n"], "verbos.txt"));
                document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: carried, bubbles: true,
                                                                    cancelable: true }));""")
        said = ("Drop an adventure folder here, not a file.", "Solte aqui a pasta de uma aventura, não um arquivo.")
        self.wait(lambda: self.status() in said, "the message")
        self.assertTrue(self.run_js("return document.getElementById('Estado').classList.contains('erro')"))
        self.assertEqual(self.text("Arquivos"), "")

    def test_dropped_folder_the_browser_keeps_is_said(self):
        """WebKitGTK hands a page only the address of a folder dropped from a file manager (seen by hand with a
        real drag): the studio says so, and names the way in that works there."""
        self.open_studio()
        self.run_js("""
            const carried = new DataTransfer();
            carried.setData("text/uri-list", "file:///home/autor/aventura");
            document.body.dispatchEvent(new DragEvent("drop", { dataTransfer: carried, bubbles: true,
                                                                cancelable: true }));""")
        said = (
            'This browser did not hand the dropped folder to the page: open it with "Open a folder" instead.',
            'Este navegador não entregou à página a pasta solta: abra-a com "Abrir uma pasta".',
        )
        self.wait(lambda: self.status() in said, "the message")
        self.assertTrue(self.run_js("return document.getElementById('Estado').classList.contains('erro')"))
        self.assertEqual(self.text("Arquivos"), "")

    def test_new_adventure(self):
        """An empty folder started as kwirp-play --new starts one: the same files, and it plays at once."""
        self.open_studio(served=True)
        writes = self.has_private_folder()
        self.catch_downloads()
        if writes:
            self.open_private_folder({"notas.txt": b"minhas notas\n"})
        else:
            self.open_files({"notas.txt": b"minhas notas\n"})
        self.assertFalse(self.run_js("return document.getElementById('NovaAventura').hidden"))
        self.click("NovaAventura")
        expected = self.kwirp_play_new()
        if not writes:
            # In the studio, listed as waiting, nothing downloaded until the zip.
            self.wait(lambda: self.pending() == sorted(expected), "the new adventure's files waiting")
            self.assertEqual(self.downloads(), {})
        saved = lambda: {
            n: b for n, b in (self.private_files() if writes else self.download_all()).items() if n != "notas.txt"
        }
        self.wait(lambda: saved() == expected, "the new adventure's files")
        if writes:
            self.assertEqual(self.private_files()["notas.txt"], b"minhas notas\n")
        self.assertTrue(self.run_js("return document.getElementById('NovaAventura').hidden"))
        self.assertEqual(self.findings(), [])
        self.assertTrue(self.play("olhe"))

    def test_refused_write_loses_nothing(self):
        self.open_studio(served=True)
        if not self.has_private_folder():
            self.skipTest(f"{ENGINE} gives a page no folder to write in")
        files = {"001001000.txt": cp1252("msg Antes.\r\n")}
        self.open_private_folder(files)
        self.run_js("document.querySelector('#Arquivos button').click()")
        self.edit("msg Depois.\n")
        # The disk fills half-way through the write.
        self.run_js("""FileSystemWritableFileStream.prototype.write = function () {
                         return Promise.reject(new DOMException("The disk is full", "QuotaExceededError")); };""")
        self.click("Salvar")
        self.wait(lambda: "The disk is full" in self.status(), "the failure said")
        self.assertTrue(self.run_js("return document.getElementById('Estado').classList.contains('erro')"))
        self.assertEqual(self.private_files(), files)
        self.assertEqual(self.editor()[1], "msg Depois.\n")
        # Leaving asks first, as the text is still only in the editor.
        self.assertTrue(
            self.run_js(
                "const e = new Event('beforeunload', { cancelable: true });"
                "window.dispatchEvent(e); return e.defaultPrevented"
            )
        )

    def test_read_only_folder_holds_saves_and_warns(self):
        self.open_studio()
        self.open_files({"verbos.txt": b":PEGAR:PEGUE:\n", "substantivos.txt": b":MALA:\n"})
        mode = self.text("Modo")
        self.assertTrue(mode, "the studio says how it saves")
        self.assertFalse(
            self.run_js(
                "const e = new Event('beforeunload', { cancelable: true });"
                "window.dispatchEvent(e); return e.defaultPrevented"
            )
        )
        self.click_cell("001001000.txt")
        self.wait(lambda: self.editor()[0] == "001001000.txt", "the new file in the editor")
        self.edit("// PEGAR MALA\nmsg Peguei.\n")
        self.assertTrue(
            self.run_js(
                "const e = new Event('beforeunload', { cancelable: true });"
                "window.dispatchEvent(e); return e.defaultPrevented"
            )
        )
        # Saved in the studio, waiting for the zip: the studio and the game go on with the new text, and leaving
        # asks until the zip is downloaded.
        self.catch_downloads()
        self.click("Salvar")
        self.wait(lambda: self.pending() == ["001001000.txt"], "the file waiting")
        self.assertEqual(self.downloads(), {})
        self.assertTrue(self.leaving_asks())
        self.assertEqual(self.play("pegue a mala"), "Peguei.")
        self.assertEqual(self.download_all()["001001000.txt"], b"// PEGAR MALA\r\nmsg Peguei.\r\n")
        self.assertFalse(self.leaving_asks())

    def test_hostile_folder(self):
        """Thousands of files, a file of a gigabyte, one the browser may not read, names no command gives, and
        markup in names and answers: each said plainly, and shown as text."""
        self.open_studio()
        files = {"%03x%03x000.txt" % (verb, 1): b"msg x\r\n" for verb in range(1, 3001)}
        files.update(
            {
                "verbos.txt": b":PEGAR:PEGUE:\n",
                "substantivos.txt": b":MALA:\n",
                "0010010.txt": b"msg x\r\n",
                "<img src=x onerror=alert(1)>.txt": b"msg x\r\n",
                "001001000.txt": b"msg <b>negrito</b>\r\n",
            }
        )
        encoded = {name: base64.b64encode(content).decode() for name, content in files.items()}
        started = time.monotonic()
        self.run_async(
            """
            const made = Object.entries(JSON.parse(arguments[0])).map(([file, text]) =>
              new File([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))], file));
            // A gigabyte that is never read whole, and a file the browser refuses to read.
            made.push({ name: "001001001.txt", size: 2 ** 30,
                        slice: (from, to) => new Blob([new Uint8Array(to - from).fill(65)]) });
            const refused = () => Promise.reject(new DOMException("no", "NotReadableError"));
            made.push({ name: "000000000.txt", size: 10, arrayBuffer: refused,
                        slice: () => ({ arrayBuffer: refused }) });
            await window.kwirpStudio.openFiles("hostil", made);
            return "open";""",
            json.dumps(encoded),
        )
        opened = time.monotonic() - started
        findings = "\n".join(self.findings())
        self.assertIn("\n0010010.txt:1: ", findings)
        self.assertIn("\n001001001.txt:1: ", findings)
        self.assertIn("000000000.txt:1: ", findings)
        self.assertIn("Cannot open file 000000000.txt", findings)
        self.assertIn("Text exceeds memo capacity", findings)
        self.assertEqual(self.run_js("return document.querySelectorAll('img, b').length"), 0)
        self.assertIn("<img src=x onerror=alert(1)>.txt", self.text("Arquivos"))
        # kwirp-web refuses a folder with a file it cannot read, and so the game and Publish say why.
        self.assertIn("000000000.txt", self.text("JogoErro"))
        self.click("Publicar")
        self.assertIn("000000000.txt", self.status())
        # The gigabyte stays out of the editor, whole in the folder.
        self.run_js(
            "[...document.querySelectorAll('#Arquivos button')].find((b) => b.textContent === '001001001.txt').click()"
        )
        self.assertNotEqual(self.editor()[0], "001001001.txt")
        self.assertTrue(self.run_js("return document.getElementById('Estado').classList.contains('erro')"))
        print(f"{ENGINE}: opened {len(files) + 2} files in {opened:.2f} s", file=sys.stderr)

    def test_large_map_in_groups(self):
        self.open_studio()
        verbs = b"".join(b":V%03d:\n" % i for i in range(1, 201))
        nouns = b"".join(b":N%03d:\n" % i for i in range(1, 201))
        files = {"verbos.txt": verbs, "substantivos.txt": nouns, "003004000.txt": b"msg x\r\n"}
        self.open_files(files)
        # 40 groups of verbs, after the row of the phrases without a verb.
        rows = self.run_js("return document.querySelectorAll('#Mapa tbody tr').length")
        self.assertEqual(rows, 41)
        # The shades the engine gives the studio at start-up, as kwirp-check's report has them: the one group
        # with an answer is the fullest, and an answered cell is as dark.
        shades = """return Object.fromEntries([...document.querySelectorAll('#Mapa td[class]')].map((td) => {
            const style = getComputedStyle(td); return [td.className, [style.backgroundColor, style.color]]; }))"""
        self.assertEqual(
            self.run_js(shades),
            {"c0": ["rgb(255, 255, 255)", "rgb(68, 68, 68)"], "c4": ["rgb(31, 95, 159)", "rgb(255, 255, 255)"]},
        )
        # The first group of verbs with the first group of nouns: the row without a verb, and five verbs.
        self.run_js("document.querySelector('#Mapa tbody tr:nth-child(2) td:nth-of-type(2) button').click()")
        self.assertEqual(self.run_js("return document.querySelectorAll('#Mapa tbody tr').length"), 6)
        self.assertEqual(
            self.run_js("return document.querySelector(\"#Mapa button[data-file='003004000.txt']\").textContent"), "✓"
        )
        self.assertEqual(
            self.run_js(shades),
            {"c0": ["rgb(255, 255, 255)", "rgb(68, 68, 68)"], "ca": ["rgb(31, 95, 159)", "rgb(255, 255, 255)"]},
        )
        self.click("MapaVoltar")
        self.assertEqual(self.run_js("return document.querySelectorAll('#Mapa tbody tr').length"), 41)

    def test_language(self):
        """Portuguese, as the tools speak it, unless the browser asks for English first."""
        self.open_studio()
        english = self.run_js("return /^en/i.test(navigator.languages[0] || navigator.language)")
        self.assertEqual(self.run_js("return document.documentElement.lang"), "en" if english else "pt-BR")
        self.assertEqual(self.text("Publicar"), "Publish the page" if english else "Publicar a página")
        if not self.browser.chromium:
            return
        for languages, lang, publish in (
            (["en-GB", "pt-BR"], "en", "Publish the page"),
            (["fr-FR", "pt-BR", "en"], "pt-BR", "Publicar a página"),
        ):
            script = self.browser.cdp(
                "Page.addScriptToEvaluateOnNewDocument",
                {"source": ("Object.defineProperty(navigator, 'languages', { get: () => %s });" % languages)},
            )
            try:
                self.open_studio()
                self.assertEqual(self.run_js("return document.documentElement.lang"), lang)
                self.assertEqual(self.text("Publicar"), publish)
                answer = {"001001000.txt": b"msg x\r\n"}
                self.open_files(answer)
                self.assertTrue(self.text("Resumo").endswith(self.kwirp_check(answer)[-1]))
            finally:
                self.browser.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
                self.browser.open("about:blank")

    def test_unusable_words_said(self):
        self.open_studio()
        self.open_files({"verbos.txt": b":PEGAR:PEGUE:\n"})
        self.assertIn("substantivos.txt", self.text("Resumo"))
        self.assertTrue(self.run_js("return document.getElementById('Publicar').disabled"))

    # --- Renumbering after the word lists change ----------------------------------------------------------------
    def test_renumber_after_inserting_a_verb(self):
        """A verb inserted in the middle re-points the answers of the verbs after it: the studio lists each with
        its phrase, old and new name, and the answers that stay with why; Renumerar renames them in the folder,
        after which the findings, kwirp-check's, hold no re-pointed answer and the game plays them."""
        self.open_writable_renumbering()
        self.browser.errors()  # what the last test's page said as it was left is not this test's
        # ABRA A PORTA's answer stands at another phrase's name, and the name it asks for holds an answer that
        # stays: it stays too.
        files = dict(RENUMBER)
        files.update({"001002000.txt": b"msg Trancada.\r\n", "001003000.txt": b"// ABRA A PORTA\r\nmsg Outra.\r\n"})
        self.open_private_folder(files)
        self.assertIsNone(self.renumbering())
        self.save_list("verbos.txt", INSERTED_VERBS)
        self.wait(lambda: self.renumbering() is not None, "the renumbering listed")
        shown = self.renumbering()
        self.assertEqual(shown["moves"], self.listed(INSERTED_MOVES))
        self.assertEqual(len(shown["staying"]), 1)
        self.assertTrue(shown["staying"][0].startswith("001003000.txt:1: "), shown["staying"])
        self.assertEqual(shown["button"], "enabled")
        self.assertIsNone(self.pending())
        # Until renamed, the findings say what kwirp-check says of the folder: the re-pointed answers among them.
        saved = self.private_files()
        self.assertEqual(saved["verbos.txt"], INSERTED_VERBS.replace("\n", "\r\n").encode())
        self.assertEqual(self.findings(), self.kwirp_check(saved)[:-1])
        self.assertTrue(any(f.startswith("002002000.txt:1: error: ") for f in self.findings()), self.findings())

        self.click("Renumerar")
        expected = renamed(saved, INSERTED_MOVES)
        self.wait(lambda: self.private_files() == expected, "the answers renamed in the folder")
        self.wait(lambda: self.renumbering() is None, "the region gone")
        self.assertEqual(self.findings(), self.kwirp_check(expected)[:-1])
        errors = [f for f in self.findings() if ": error: " in f and not f.startswith("001003000.txt:")]
        self.assertEqual(errors, [])
        self.assertIn("003002000.txt", self.text("Arquivos"))
        self.assertNotIn(JOURNAL, self.text("Arquivos"))
        self.assertEqual(self.play("olhe a porta"), "Fechada.")
        self.assertEqual(self.play("pegue o bau"), "Pegou o baú.")
        self.assert_no_errors()

    def test_renumber_an_authors_edits(self):
        """An author's edits over months, in the studio, on an adventure of 6 verbs, 8 nouns and 20 answers made
        by kwirp-play --answer: a verb inserted in the middle, a noun deleted in the middle, two verbs swapped,
        each saved and renumbered. Every phrase whose words all stand then answers with its own text, and no
        finding names a re-pointed answer."""
        self.open_writable_renumbering()
        verbs = [":OLHAR:OLHE:", ":PEGAR:PEGUE:", ":ABRIR:ABRA:", ":FECHAR:FECHE:", ":EMPURRAR:EMPURRE:", ":LER:LEIA:"]
        nouns = [":SALA:", ":CHAVE:", ":BAU:", ":PORTA:", ":CARTA:", ":MESA:", ":LIVRO:", ":JANELA:"]
        phrases = [
            "olhe", "olhe a sala", "olhe o bau", "olhe a porta", "olhe pela janela", "pegue a chave",
            "pegue a carta", "pegue o livro da mesa", "abra o bau", "abra o bau com a chave", "abra a porta",
            "abra a janela", "feche o bau", "feche a porta", "empurre a porta", "empurre a mesa", "leia a carta",
            "leia o livro", "leia a carta na mesa", "abra",
        ]  # fmt: skip
        folder = tempfile.mkdtemp(dir=self.scratch)
        for name, entries in (("verbos.txt", verbs), ("substantivos.txt", nouns)):
            with open(os.path.join(folder, name), "wb") as file:
                file.write("".join(entry + "\r\n" for entry in entries).encode("cp1252"))
        play_tool = os.path.join(os.path.dirname(WEB_TOOL), "kwirp-play")
        for number, phrase in enumerate(phrases, 1):
            made = subprocess.run(
                [play_tool, "--answer", phrase], cwd=folder, check=True, capture_output=True, text=True
            ).stdout.split(":")[0]
            with open(os.path.join(folder, made), "ab") as file:
                file.write(f"msg Resposta {number}.\r\n".encode())
        files = {}
        for name in os.listdir(folder):
            with open(os.path.join(folder, name), "rb") as file:
                files[name] = file.read()
        self.open_private_folder(files)
        before = {phrase: self.play(phrase) for phrase in phrases}
        self.assertEqual(len(set(before.values())), len(phrases), before)

        def save_and_renumber(name, entries):
            self.save_list(name, "".join(entry + "\n" for entry in entries))
            self.wait(lambda: self.renumbering() is not None, "the renumbering listed after saving " + name)
            self.click("Renumerar")
            self.wait(lambda: self.renumbering() is None, "the renumbering done after saving " + name)
            self.assertFalse([f for f in self.findings() if "(kwirp-check --renumber" in f], self.findings())

        save_and_renumber("verbos.txt", verbs[:3] + [":DANCAR:DANCE:"] + verbs[3:])
        save_and_renumber("substantivos.txt", [noun for noun in nouns if noun != ":PORTA:"])
        save_and_renumber("verbos.txt", [verbs[0], verbs[1], verbs[5], ":DANCAR:DANCE:", verbs[3], verbs[4], verbs[2]])
        for phrase in phrases:
            if "porta" not in phrase:
                self.assertEqual(self.play(phrase), before[phrase], phrase)
        self.assertNotIn(JOURNAL, self.private_files())
        self.assert_no_errors()

    def test_renumber_swapped_verbs(self):
        """Two verbs swapped: their answers trade names, by the browser's own move and, where a browser has
        none or refuses it outside its private folder, by a copy and a removal; the folder holds each text
        once, under its phrase's name."""
        self.open_writable_renumbering()
        for how in ("move", "copy", "refused"):
            with self.subTest(how=how):
                self.swap_verbs(how)

    def swap_verbs(self, how):
        self.open_studio(served=True)
        if how == "copy":
            self.run_js("delete FileSystemHandle.prototype.move; delete FileSystemFileHandle.prototype.move")
        elif how == "refused":
            self.run_js(
                "FileSystemHandle.prototype.move = FileSystemFileHandle.prototype.move = "
                "async () => { throw new DOMException('not here', 'NotSupportedError'); }"
            )
        self.open_private_folder(RENUMBER)
        self.save_list("verbos.txt", SWAPPED_VERBS)
        self.wait(lambda: self.renumbering() is not None, "the renumbering listed")
        self.assertEqual(self.renumbering()["moves"], self.listed(SWAPPED_MOVES))
        self.assertEqual(self.renumbering()["staying"], [])
        expected = renamed(self.private_files(), SWAPPED_MOVES)
        self.click("Renumerar")
        self.wait(lambda: self.private_files() == expected, "the answers swapped")
        self.wait(lambda: self.renumbering() is None, "the region gone")
        self.assertEqual(self.findings(), self.kwirp_check(expected)[:-1])
        self.assertEqual(self.play("abra o bau"), "Aberto.")
        self.assertEqual(self.play("olhe o bau"), "Um baú.")

    def test_renumber_stopped_by_a_failure_is_finished(self):
        """A step the folder refuses stops the renumbering there: the studio says which, the journal stays, no
        text is lost, and Renumerar, once the folder takes it again, finishes the job."""
        self.open_writable_renumbering()
        self.open_private_folder(RENUMBER)
        self.save_list("verbos.txt", INSERTED_VERBS)
        self.wait(lambda: self.renumbering() is not None, "the renumbering listed")
        expected = renamed(self.private_files(), INSERTED_MOVES)
        self.run_js("""const remove = FileSystemDirectoryHandle.prototype.removeEntry;
            window.restoreRemove = () => { FileSystemDirectoryHandle.prototype.removeEntry = remove; };
            FileSystemDirectoryHandle.prototype.removeEntry = () =>
              Promise.reject(new DOMException("The folder is locked", "NoModificationAllowedError"));""")
        self.click("Renumerar")
        self.wait(lambda: "The folder is locked" in self.status(), "the failure said")
        self.assertTrue(self.run_js("return document.getElementById('Estado').classList.contains('erro')"))
        self.assertIn(self.words("Renumber finishes it", "Renumerar a termina"), self.status())
        stopped = self.private_files()
        self.assertIn(JOURNAL, stopped)
        # Every text is in the folder still (a copy stopped before its original went holds one twice).
        for name, content in expected.items():
            self.assertIn(content, stopped.values(), name)
        self.assertEqual(self.renumbering()["button"], "enabled")
        self.assertEqual(self.findings(), self.kwirp_check(stopped)[:-1])
        self.run_js("window.restoreRemove()")
        self.click("Renumerar")
        self.wait(lambda: self.private_files() == expected, "the renumbering finished")
        self.wait(lambda: self.renumbering() is None, "the region gone")
        self.assertEqual(self.findings(), self.kwirp_check(expected)[:-1])

    def stopped_in_phase_2(self, open_folder):
        """The lists after FECHAR's insertion, and a folder left by their renumbering stopped in its second phase:
        its journal says so, every answer under its moving name but the first, which reached its new name. The
        steps are the engine's, for the folder `open_folder` opens."""
        after = dict(RENUMBER, **{"verbos.txt": INSERTED_VERBS.replace("\n", "\r\n").encode()})
        open_folder(after)
        plan = self.engine_plan(RENUMBER_VERBS, RENUMBER["substantivos.txt"])
        self.assertEqual([[m["phrase"] or None, m["from"], m["to"]] for m in plan["moves"]], INSERTED_MOVES)
        steps = plan["steps"]
        last_journal = max(at for at, step in enumerate(steps) if step["kind"] == "writeJournal")
        first_move = next(at for at in range(last_journal, len(steps)) if steps[at]["kind"] == "move")
        folder = dict(after)
        for step in steps[: first_move + 1]:
            if step["kind"] == "writeJournal":
                folder[JOURNAL] = step["text"].encode()
            elif step["kind"] == "move":
                folder[step["to"]] = folder.pop(step["from"])
        self.assertIn("003000000.txt", folder)
        self.assertIn("kwirp-renumber.002001000.txt", folder)
        return after, folder

    def test_renumber_resumes_a_journal_left_in_phase_2(self):
        """Opening a folder whose renumbering stopped in its second phase says so; Renumerar finishes it."""
        self.open_writable_renumbering()
        after, folder = self.stopped_in_phase_2(self.open_private_folder)
        self.open_studio(served=True)
        self.open_private_folder(folder)
        shown = self.renumbering()
        self.assertIsNotNone(shown)
        self.assertIn(JOURNAL, shown["text"])
        self.assertEqual(shown["moves"], self.listed(INSERTED_MOVES))
        self.assertEqual(shown["button"], "enabled")
        self.assertEqual(self.findings(), self.kwirp_check(folder)[:-1])
        self.assertTrue(any(f.startswith(JOURNAL + ":1: error: ") for f in self.findings()), self.findings())
        self.click("Renumerar")
        expected = renamed(after, INSERTED_MOVES)
        self.wait(lambda: self.private_files() == expected, "the renumbering finished")
        self.wait(lambda: self.renumbering() is None, "the region gone")
        self.assertEqual(self.findings(), self.kwirp_check(expected)[:-1])

    def waiting_and_deleted(self, folder, after):
        """What the list of files waiting shows once the studio's copy of `folder` holds `after`: each file new
        or changed, then each of the folder's names no file took over, to delete."""
        delete = self.words("Delete %s", "Apague %s")
        changed = sorted(name for name, content in after.items() if folder.get(name) != content)
        return changed + [delete % name for name in sorted(set(folder) - set(after))]

    def test_renumber_stopped_is_finished_in_the_studio_where_it_cannot_write(self):
        """The same folder opened for reading only: Renumerar finishes it in the studio's copy; the renamed files
        wait for the zip, and the spare names and the journal, which a zip cannot take away, are listed to
        delete."""
        self.open_studio()
        after, folder = self.stopped_in_phase_2(self.open_files)
        self.catch_downloads()
        self.open_files(folder)
        shown = self.renumbering()
        self.assertIsNotNone(shown)
        self.assertIn(JOURNAL, shown["text"])
        self.assertEqual(shown["moves"], self.listed(INSERTED_MOVES))
        self.assertEqual(shown["button"], "enabled")
        self.click("Renumerar")
        self.wait(lambda: self.renumbering() is None, "the region gone")
        expected = renamed(after, INSERTED_MOVES)
        self.assertEqual(self.pending(), self.waiting_and_deleted(folder, expected))
        self.assertIn(JOURNAL, " ".join(self.pending()))
        self.assertEqual(self.findings(), self.kwirp_check(expected)[:-1])
        self.assertEqual(self.downloads(), {})
        self.assertEqual(self.download_all(), expected)

    def test_renumber_in_the_studio_refused_renames_nothing(self):
        """A stopped renumbering whose next name holds another answer: in the studio's copy, as in the folder,
        the step is refused and said, and nothing is renamed or waits."""
        self.open_studio()
        _, folder = self.stopped_in_phase_2(self.open_files)
        folder["003001000.txt"] = b"msg Outra resposta.\r\n"
        self.open_files(folder)
        listed = self.text("Arquivos")
        self.click("Renumerar")
        self.wait(lambda: self.words("another file is in the way", "outro arquivo") in self.status(), "the refusal")
        self.assertIn("003001000.txt", self.status())
        self.assertIn(self.words("nothing was renamed", "nada foi renomeado"), self.status())
        self.assertTrue(self.run_js("return document.getElementById('Estado').classList.contains('erro')"))
        self.assertEqual(self.text("Arquivos"), listed)
        self.assertIsNone(self.pending())
        self.assertEqual(self.renumbering()["button"], "enabled")

    def test_renumber_in_the_studio_where_it_cannot_write(self):
        """A folder the studio only reads: Renumerar renames in the studio's copy, the swap's first answer
        under a spare name that never leaves the studio; nothing is downloaded until the zip, which holds the
        renamed answers, and the old names no answer took over are listed to delete."""
        self.open_studio()
        self.catch_downloads()
        self.open_files(RENUMBER)
        self.save_list("verbos.txt", SWAPPED_VERBS)
        self.wait(lambda: self.pending() == ["verbos.txt"], "the list saved in the studio")
        self.wait(lambda: self.renumbering() is not None, "the renumbering listed")
        shown = self.renumbering()
        self.assertEqual(shown["moves"], self.listed(SWAPPED_MOVES))
        self.assertEqual(shown["button"], "enabled")
        self.click("Renumerar")
        self.wait(lambda: self.renumbering() is None, "the renumbering done")
        expected = renamed(
            dict(RENUMBER, **{"verbos.txt": SWAPPED_VERBS.replace("\n", "\r\n").encode()}), SWAPPED_MOVES
        )
        delete = self.words("Delete %s", "Apague %s")
        self.assertEqual(
            self.pending(),
            [
                "001000000.txt",
                "001001000.txt",
                "001002000.txt",
                "002001000.txt",
                "verbos.txt",
                delete % "002000000.txt",
                delete % "002002000.txt",
            ],
        )
        self.assertEqual(self.findings(), self.kwirp_check(expected)[:-1])
        self.assertEqual(self.play("abra o bau"), "Aberto.")
        self.assertEqual(self.play("olhe o bau"), "Um baú.")
        self.assertEqual(self.downloads(), {})
        self.assertEqual(self.download_all(), expected)

    def test_each_file_keeps_its_encoding(self):
        """The walkthrough and its transcript are saved in UTF-8 with the line ends they had, as kwirp-play reads
        them, so that OLHE O BAÚ plays the chest's answer and not the one of an unknown word; a note in
        Windows-1252 stays Windows-1252. In the folder itself where the engine lets a page write there, and by
        downloads elsewhere."""
        for line_end in ("\n", "\r\n"):
            with self.subTest(line_end=repr(line_end)):
                self.save_walkthrough(line_end)

    def played(self, files, phrases):
        """What kwirp-play shows of `phrases` played on a folder of `files`."""
        folder = tempfile.mkdtemp(dir=self.scratch)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(content)
        play = os.path.join(os.path.dirname(WEB_TOOL), "kwirp-play")
        return subprocess.run(
            [play, folder], input=phrases, capture_output=True, check=True, env=self.tool_environment()
        ).stdout

    def save_walkthrough(self, line_end):
        walkthrough = "olhe\nOLHE O BAÚ\n"
        files = {
            **WALKTHROUGH_ADVENTURE,
            "walkthrough.txt": ("olhe" + line_end).encode(),
            "walkthrough.expected": ("> OLHE" + line_end).encode(),
        }
        # The transcript as the author approves it: the walkthrough played on the folder as it was.
        transcript = self.played(files, walkthrough.encode()).decode()
        self.assertIn("001001000.txt", transcript.split("> OLHE O BAÚ\n")[1].split(">")[0])

        self.open_studio(served=True)
        writes = self.has_private_folder()
        self.catch_downloads()
        if writes:
            self.open_private_folder(files)
            folder = self.private_files
        else:
            self.open_files(files)
            folder = lambda: {**files, **self.download_all()}
        saved = {
            "walkthrough.txt": (walkthrough, walkthrough.replace("\n", line_end).encode()),
            "walkthrough.expected": (transcript, transcript.replace("\n", line_end).encode()),
            "notas.txt": ("Baú: a chave está na porta.\n", cp1252("Baú: a chave está na porta.\r\n")),
        }
        for name, (text, content) in saved.items():
            self.save_list(name, text)
            # Saved once the editor has it so, and not before: another file opened sooner would ask first.
            self.wait(
                lambda name=name, content=content: folder().get(name) == content and not self.leaving_asks(),
                name + " saved",
            )

        after = folder()
        replayed = self.played(after, after["walkthrough.txt"])
        self.assertEqual(replayed.replace(b"\n", line_end.encode()), after["walkthrough.expected"])
        self.assert_no_errors()

    def test_editor_spells_portuguese(self):
        """The editor asks the browser to check its text as Brazilian Portuguese, the language of the game's
        text, even where the studio itself speaks English, and still asks once a file is open in it."""
        self.open_studio()
        asked = "const e = document.getElementById('Editor'); return [e.lang, e.spellcheck]"
        self.assertEqual(self.run_js(asked), ["pt-BR", True])
        self.open_files(ADVENTURE)
        self.click_finding(0)
        self.wait(lambda: self.editor()[0] == "001001000.txt", "the file in the editor")
        self.assertEqual(self.run_js(asked), ["pt-BR", True])
        self.assert_no_errors()


if __name__ == "__main__":
    unittest.main(verbosity=2)
