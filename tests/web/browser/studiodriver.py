"""Driving the authors' studio, kwirp-studio.html, in one browser engine (the first argument), as the studio's
tests do: open it from file:// or from a static server on the loopback interface (writing in place needs an
origin with storage), open a folder the browser reads only or the origin's private file system as a folder it
writes in, and read back the files, the findings, the editor, the game and what was downloaded. Environment:
KWIRP_STUDIO (the page), KWIRP_WEB_TOOL and KWIRP_CHECK_TOOL (the tools, whose output the studio must match)."""

import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402
from engines import Keys  # noqa: E402

ENGINE = sys.argv.pop(1) if len(sys.argv) > 1 else "chromium"
STUDIO = os.environ.get("KWIRP_STUDIO", "")
WEB_TOOL = os.environ.get("KWIRP_WEB_TOOL", "")
CHECK_TOOL = os.environ.get("KWIRP_CHECK_TOOL", "")

# A small adventure as an author's editor leaves it: one answer saved as UTF-8.
ADVENTURE = {
    "verbos.txt": b"# verbos\n:PEGAR:PEGUE:\n:OLHAR:OLHE:\n",
    "substantivos.txt": b":MALA:\n:PORTA:\n",
    "001001000.txt": "msg Você pegou a mala.\r\n".encode(),
    "000000000.txt": b"msg N\xe3o entendi.\r\n",
    "notas.txt": b"the walkthrough's notes, which the page leaves out\n",
}


# Wide enough for the studio's desktop layout.
DESKTOP = (1200, 800)


def cp1252(text):
    return text.encode("cp1252")


def read_folder(folder):
    """The files of `folder` on disk: {name: bytes}."""
    files = {}
    for name in os.listdir(folder):
        with open(os.path.join(folder, name), "rb") as file:
            files[name] = file.read()
    return files


class StudioCase(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="kwirp-studio-")
        served = os.path.join(cls.scratch, "served")
        os.mkdir(served)
        shutil.copy(STUDIO, os.path.join(served, "kwirp-studio.html"))

        class Quiet(http.server.SimpleHTTPRequestHandler):
            def log_message(self, *arguments):
                pass

        handler = functools.partial(Quiet, directory=served)
        cls.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=cls.server.serve_forever, daemon=True).start()
        cls.browser = cls.start_browser()

    @classmethod
    def start_browser(cls):
        browser = engines.start(ENGINE)
        # The desktop's layout, every pane in sight; below its width the panes are tabs (tst_studio_keys.py).
        browser.viewport(*DESKTOP)
        return browser

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    # --- Driving the studio ---------------------------------------------------------------------------------
    def run_js(self, body, *arguments):
        return self.browser.run(body, *arguments)

    def run_async(self, body, *arguments):
        """A script's promise, waited for from here a step at a time (see tst_page.py)."""
        self.run_js(
            "window.kwirpResult = undefined; Promise.resolve((async () => {" + body + "})(...arguments))"
            ".then((value) => { window.kwirpResult = [value]; },"
            " (error) => { window.kwirpResult = ['failed: ' + error]; })",
            *arguments,
        )
        self.wait(lambda: self.run_js("return window.kwirpResult !== undefined"), "a script's promise")
        return self.run_js("return window.kwirpResult[0]")

    def wait(self, condition, what, seconds=30):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                self.fail("waited in vain for " + what)
            time.sleep(0.05)

    def open_studio(self, served=False):
        url = (
            ("http://127.0.0.1:%d/kwirp-studio.html" % self.server.server_address[1]) if served else "file://" + STUDIO
        )
        if self.browser.chromium:
            # The engine keeps Chromium offline; the loopback server is the only place it may reach.
            self.browser.cdp(
                "Network.emulateNetworkConditions",
                {"offline": not served, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1},
            )
        self.browser.errors()
        self.browser.open(url)
        self.wait(
            lambda: self.run_js("return Boolean(window.kwirpStudio && window.kwirpStudio.ready)"), "the studio's engine"
        )

    def open_files(self, files, name="aventura"):
        """Opens `files` (name -> bytes) as a folder the browser reads only, through the studio's own path."""
        encoded = {file: base64.b64encode(content).decode() for file, content in files.items()}
        self.run_async(
            """
            const [name, files] = [arguments[0], JSON.parse(arguments[1])];
            const made = Object.entries(files).map(([file, text]) =>
              new File([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))], file));
            await window.kwirpStudio.openFiles(name, made);""",
            name,
            json.dumps(encoded),
        )

    def has_private_folder(self):
        return self.run_js(
            "return Boolean(navigator.storage && navigator.storage.getDirectory && "
            "'createWritable' in FileSystemFileHandle.prototype)"
        )

    def open_private_folder(self, files):
        """The origin's private file system as the author's folder: the studio writes in place there."""
        encoded = {file: base64.b64encode(content).decode() for file, content in files.items()}
        self.assertEqual(
            self.run_async(
                """
            const files = JSON.parse(arguments[0]);
            const root = await navigator.storage.getDirectory();
            try { await root.removeEntry("aventura", { recursive: true }); } catch (missing) { }
            const folder = await root.getDirectoryHandle("aventura", { create: true });
            for (const [name, text] of Object.entries(files)) {
              const writable = await (await folder.getFileHandle(name, { create: true })).createWritable();
              await writable.write(Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
              await writable.close();
            }
            window.testFolder = folder;
            await window.kwirpStudio.openDirectoryHandle(folder);
            return "open";""",
                json.dumps(encoded),
            ),
            "open",
        )

    def private_files(self):
        files = self.run_async("""
            const out = {};
            for await (const handle of window.testFolder.values()) {
              if (handle.kind !== "file") continue;
              const bytes = new Uint8Array(await (await handle.getFile()).arrayBuffer());
              let text = "";
              for (const byte of bytes) text += String.fromCharCode(byte);
              out[handle.name] = btoa(text);
            }
            return out;""")
        if not isinstance(files, dict):  # read while the studio was writing: read again
            return {}
        return {name: base64.b64decode(text) for name, text in files.items()}

    def english(self):
        return self.run_js("return document.documentElement.lang") == "en"

    def text(self, element_id):
        return self.run_js("return document.getElementById(arguments[0]).textContent", element_id)

    def status(self):
        return self.text("Estado")

    def click(self, element_id):
        """A click on a control, as the script of the page sees it: the studio's panes move as they fill, which
        can take a control from under the pointer of a driver between its scroll and its click."""
        self.run_js(
            "const e = document.getElementById(arguments[0]); e.scrollIntoView({ block: 'center' });e.click();",
            element_id,
        )

    def findings(self):
        return self.run_js("return [...document.querySelectorAll('#Achados li')].map((li) => li.textContent)")

    def click_finding(self, index):
        self.run_js(
            "const b = document.querySelectorAll('#Achados button')[arguments[0]];"
            "b.scrollIntoView({ block: 'center' }); b.click();",
            index,
        )

    def click_cell(self, file):
        self.run_js(
            "const b = document.querySelector(`#Mapa button[data-file='${arguments[0]}']`);"
            "b.scrollIntoView({ block: 'center' }); b.click();",
            file,
        )

    def editor(self):
        return self.run_js(
            "const e = document.getElementById('Editor');"
            "const t = document.getElementById('EditorTitulo');"
            # The file's name, without the phrase the title gives beside it.
            "return [t.dataset.file || t.textContent, e.value,"
            " e.value.slice(e.selectionStart, e.selectionEnd)]"
        )

    def edit(self, text):
        self.run_js(
            "const e = document.getElementById('Editor'); e.value = arguments[0];e.dispatchEvent(new Event('input'));",
            text,
        )

    def play(self, phrase):
        """Types a phrase into the game's frame, key by key, and gives what Mensag answers."""
        game = "document.getElementById('Jogo').contentWindow"
        # Found and focused in one step: the studio may start the game again in between. Once the frame is
        # loaded, the studio has handed the focus back where the author had it, as it does when a game starts.
        self.wait(
            lambda: self.run_js(
                f"const w = {game}; const f = w && w.document.getElementById('Frase');"
                "if (!f || !w.document.querySelector('#Verbos option')) return false;"
                "if (w.document.readyState !== 'complete') return false;"
                "w.focus(); f.value = ''; f.focus(); return true;"
            ),
            "the game in its frame",
        )
        self.browser.keys(phrase, Keys.ENTER)
        return self.run_js(f"return {game}.document.getElementById('Mensag').textContent")

    def published(self):
        bytes_ = self.run_js(
            "const b = window.kwirpStudio.published; let s = '';"
            "for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode(...b.subarray(i, i + 8192));"
            "return btoa(s);"
        )
        return base64.b64decode(bytes_)

    def kwirp_web(self, files, title):
        folder = tempfile.mkdtemp(dir=self.scratch)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(content)
        page = os.path.join(self.scratch, "page.html")
        subprocess.run([WEB_TOOL, folder, "--title", title, "-o", page], check=True, capture_output=True)
        with open(page, "rb") as file:
            return file.read()

    def kwirp_play_new(self):
        """The files kwirp-play --new starts an adventure with, in the studio's language: {name: bytes}."""
        made = os.path.join(self.scratch, "nova")
        shutil.rmtree(made, ignore_errors=True)
        subprocess.run(
            [os.path.join(os.path.dirname(WEB_TOOL), "kwirp-play"), "--new", made],
            check=True,
            capture_output=True,
            env=self.tool_environment(),
        )
        return read_folder(made)

    def tool_environment(self):
        """The tools speaking the language the studio speaks."""
        language = {"LANG": "C.UTF-8"} if self.english() else {"LANG": "pt_BR.UTF-8"}
        return dict(os.environ, LANGUAGE="", LC_ALL="", LC_MESSAGES="", **language)

    def kwirp_check(self, files, *options):
        folder = tempfile.mkdtemp(dir=self.scratch)
        for name, content in files.items():
            with open(os.path.join(folder, name), "wb") as file:
                file.write(content)
        result = subprocess.run(
            [CHECK_TOOL, *options, folder], capture_output=True, text=True, env=self.tool_environment()
        )
        prefix = folder + "/"
        return [line.replace(prefix, "") for line in result.stdout.splitlines()]

    def assert_no_errors(self):
        self.assertEqual(self.browser.errors(), [])

    def words(self, english, portuguese):
        return english if self.english() else portuguese

    def save_list(self, name, text):
        """The author opens a word list from the file list, changes it and saves it."""
        self.run_js(
            "[...document.querySelectorAll('#Arquivos button')].find((b) => b.textContent === arguments[0]).click()",
            name,
        )
        self.wait(lambda: self.editor()[0] == name, name + " in the editor")
        self.edit(text)
        self.click("Salvar")

    def renumbering(self):
        """What the renumbering's region shows, or None while it is hidden."""
        return self.run_js("""
            const region = document.getElementById("Renumeracao");
            if (region.hidden) return null;
            const shown = (id) => !document.getElementById(id).hidden;
            const texts = (selector) => [...region.querySelectorAll(selector)].map((e) => e.textContent);
            return { text: document.getElementById("RenumeracaoTexto").textContent,
                     moves: shown("RenumeracaoTabela")
                       ? [...region.querySelectorAll("tbody tr")].map((tr) => [...tr.cells].map((c) => c.textContent))
                       : [],
                     staying: texts("#RenumeracaoFicam li"),
                     button: !shown("Renumerar") ? "hidden"
                       : document.getElementById("Renumerar").disabled ? "disabled" : "enabled" };""")

    def listed(self, moves):
        """Moves as the region's table shows them: an answer without a phrase says so."""
        no_phrase = self.words(
            "(no phrase comment: it follows its words)", "(sem comentário de frase: segue as suas palavras)"
        )
        return [[phrase or no_phrase, old, new] for phrase, old, new in moves]

    def engine_plan(self, verbs, nouns):
        """The engine's plan from the lists `verbs` and `nouns` held to the open folder's."""
        return self.run_js(
            """
            const bytes = [arguments[0], arguments[1]].map((b) => Uint8Array.from(atob(b), (c) => c.charCodeAt(0)));
            const at = bytes.map((b) => { const p = Module._malloc(b.length + 1); Module.HEAPU8.set(b, p); return p; });
            try {
              return JSON.parse(Module.UTF8ToString(
                Module._kwirp_studio_renumber_plan(at[0], bytes[0].length, at[1], bytes[1].length)));
            } finally { at.forEach((p) => Module._free(p)); }""",
            base64.b64encode(verbs).decode(),
            base64.b64encode(nouns).decode(),
        )

    def open_writable_renumbering(self):
        self.open_studio(served=True)
        if not self.has_private_folder():
            self.skipTest(f"{ENGINE} gives a page no folder to write in")

    def catch_downloads(self):
        """Keeps what the studio downloads, by name, instead of saving it."""
        self.run_js("""window.downloaded = {};
            const make = URL.createObjectURL;
            URL.createObjectURL = (blob) => { window.lastBlob = blob; return make(blob); };
            HTMLAnchorElement.prototype.click = function () {
              if (this.download) window.downloaded[this.download] = window.lastBlob; };""")

    def pending(self):
        """What the list of files saved in the studio and not in the folder yet shows, or None while hidden."""
        return self.run_js("""const list = document.getElementById("Pendentes");
            return list.hidden ? null : [...list.querySelectorAll("li")].map((li) => li.textContent);""")

    def download_all(self):
        """Download all: the one zip the studio downloads (after catch_downloads), as {name: bytes}, read by
        Python's own reader, which checks each file's CRC-32."""
        self.run_js("window.downloaded = {}")
        self.click("BaixarTudo")
        self.wait(lambda: self.run_js("return Object.keys(window.downloaded).length > 0"), "the zip")
        downloads = self.downloads()
        self.assertEqual(len(downloads), 1, list(downloads))
        ((name, archive),) = downloads.items()
        self.assertTrue(name.endswith(".zip"), name)
        self.last_zip = archive
        with zipfile.ZipFile(io.BytesIO(archive)) as opened:
            self.assertIsNone(opened.testzip())
            return {info.filename: opened.read(info) for info in opened.infolist()}

    def leaving_asks(self):
        """Whether closing the tab now asks first."""
        return self.run_js(
            "const e = new Event('beforeunload', { cancelable: true });"
            "window.dispatchEvent(e); return e.defaultPrevented"
        )

    def downloads(self):
        files = self.run_async("""
            const out = {};
            for (const [name, blob] of Object.entries(window.downloaded)) {
              const bytes = new Uint8Array(await blob.arrayBuffer());
              let text = "";
              for (const byte of bytes) text += String.fromCharCode(byte);
              out[name] = btoa(text);
            }
            return out;""")
        return {name: base64.b64decode(text) for name, text in files.items()}
