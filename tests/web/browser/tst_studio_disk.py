"""The authors' studio writing in a real folder on disk, as an author's Chromium does once they let it: a folder
dropped on the studio, a file opened, edited and saved, the browser's prompt to let the page write there
(which the first save brings) accepted with the keys an author would press, more files saved, and a new one
made from the map; then another program's changes in the folder, read again and never written over unasked.
The bytes and the modes on disk are checked, under the umasks an author's system commonly has: a file written
over keeps its mode; a new file is made as Chromium alone decides (the READMEs say so).

Chromium only: its handles are the only ones a page gets to a folder on disk. Headless Chromium cannot answer
the prompt, so Chromium runs with its window on a virtual X screen, and xdotool presses the keys. Environment:
KWIRP_STUDIO (the page)."""

import os
import stat
import subprocess
import sys
import time
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import engines  # noqa: E402
from studiodriver import StudioCase  # noqa: E402

# An adventure as its author keeps it, each file with a mode the author gave it.
FOLDER = {
    "verbos.txt": (b":PEGAR:PEGUE:\r\n:OLHAR:OLHE:\r\n", 0o644),
    "substantivos.txt": (b":MALA:\r\n:PORTA:\r\n", 0o644),
    "000000000.txt": (b"msg Hein?\r\n", 0o644),
    "001001000.txt": (b"msg Antes.\r\n", 0o644),
    "002001000.txt": (b"msg Antes.\r\n", 0o664),
    "002002000.txt": (b"msg Antes.\r\n", 0o755),
}
EDITED = ("001001000.txt", "002001000.txt", "002002000.txt")
SAVED = b"msg Depois, com a\xe7\xe3o.\r\n"
NEW_FILE = "001002000.txt"
# What Chromium gives a file it makes, whatever the umask.
CHROMIUM_NEW_FILE_MODE = 0o600


class HeadedChromium(engines.Chromium):
    """Chromium with its window, on a virtual X screen, started again under each umask a case asks for: a
    browser's files take the umask it was started with."""

    def __init__(self):
        # A screen of its own even under a desktop: the keys go to whatever window has the focus.
        self.desktop = os.environ.pop("DISPLAY", None)
        self.screen = engines.VirtualScreen()
        self.driver = None

    def launch(self, umask):
        if self.driver:
            self.driver.quit()
        options = webdriver.ChromeOptions()
        for argument in ("--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1000,800"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        before = os.umask(umask)
        try:
            self.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        finally:
            os.umask(before)
        self.cdp("Network.enable", {})

    def quit(self):
        try:
            if self.driver:
                self.driver.quit()
        finally:
            self.screen.stop()
            if self.desktop:
                os.environ["DISPLAY"] = self.desktop


class StudioOnDisk(StudioCase):
    @classmethod
    def start_browser(cls):
        return HeadedChromium()

    def open_disk_folder(self, folder):
        """Drops `folder` on the studio, as a file manager would: it opens at once, to be written in once the
        author lets the browser do so."""
        data = {"items": [], "files": [folder], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.browser.cdp("Input.dispatchDragEvent", {"type": kind, "x": 300, "y": 300, "data": data})
        in_place = self.words("Changes are saved in the folder itself.", "As alterações são salvas na própria pasta.")
        self.wait(lambda: self.text("Modo") == in_place, "the folder open to write in")

    def let_the_page_write(self):
        """Accepts the browser's prompt to let the page write in the folder. The prompt takes the focus from the
        page, and its keys a moment later, once drawn, which the page cannot see: keys that come too early are
        lost, and the page stays without the focus. The prompt's first button declines, the next one allows."""
        self.wait(lambda: not self.run_js("return document.hasFocus()"), "the browser's prompt")
        for _ in range(3):
            time.sleep(1)
            subprocess.run(["xdotool", "key", "Tab"], check=True)
            subprocess.run(["xdotool", "key", "Return"], check=True)
            deadline = time.monotonic() + 5
            while time.monotonic() < deadline and not self.run_js("return document.hasFocus()"):
                time.sleep(0.1)
            if self.run_js("return document.hasFocus()"):
                break

    def disk(self, folder):
        """Each file of `folder`: its bytes and its mode."""
        found = {}
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            with open(path, "rb") as file:
                found[name] = (file.read(), stat.S_IMODE(os.stat(path).st_mode))
        return found

    def test_written_on_disk(self):
        for umask in (0o022, 0o002):
            with self.subTest(umask=oct(umask)):
                self.browser.launch(umask)
                self.edit_on_disk(os.path.join(self.scratch, "umask-%03o" % umask, "aventura"))

    def edit_on_disk(self, folder):
        os.makedirs(folder)
        for name, (content, mode) in FOLDER.items():
            path = os.path.join(folder, name)
            with open(path, "wb") as file:
                file.write(content)
            os.chmod(path, mode)

        self.open_studio(served=True)
        self.open_disk_folder(folder)
        for at, name in enumerate(EDITED):
            self.run_js(
                "[...document.querySelectorAll('#Arquivos button')].find((b) => b.textContent === arguments[0])"
                ".click()",
                name,
            )
            self.wait(lambda name=name: self.editor()[0] == name, name + " in the editor")
            self.edit("msg Depois, com ação.\n")
            if at == 0:
                # The first save asks the browser, which asks the author: a click of theirs, as a prompt needs.
                self.browser.click("Salvar")
                self.let_the_page_write()
            else:
                self.click("Salvar")
            self.wait(
                lambda name=name: self.disk(folder)[name][0] == SAVED and not self.leaving_asks(), name + " saved"
            )
        self.click_cell(NEW_FILE)
        made = b"// PEGAR PORTA\r\n"
        self.wait(lambda: self.disk(folder).get(NEW_FILE, (None,))[0] == made, "the new file on disk")

        # The files written over keep their modes, whatever the umask; the others are as they were.
        expected = {name: (SAVED if name in EDITED else content, mode) for name, (content, mode) in FOLDER.items()}
        expected[NEW_FILE] = (made, CHROMIUM_NEW_FILE_MODE)
        self.assertEqual(self.disk(folder), expected)

        # Another program's hand on the folder: what it adds shows once the folder is read again, and what it
        # changes under the author's edit is never written over unasked.
        with open(os.path.join(folder, "002000000.txt"), "wb") as file:
            file.write(b"msg De fora.\r\n")
        self.click("RelerPasta")
        self.wait(lambda: "002000000.txt" in self.text("Arquivos"), "the other program's file listed")
        self.assertEqual(self.play("olhe"), "De fora.")
        self.run_js(
            "[...document.querySelectorAll('#Arquivos button')].find((b) => b.textContent === '002001000.txt').click()"
        )
        self.wait(lambda: self.editor()[0] == "002001000.txt", "002001000.txt in the editor")
        self.edit("msg Minha.\n")
        with open(os.path.join(folder, "002001000.txt"), "wb") as file:
            file.write(b"msg Do outro editor.\r\n")
        self.click("Salvar")
        self.wait(lambda: self.run_js("return document.getElementById('Conflito').open"), "the conflict")
        self.assertEqual(self.run_js("return document.getElementById('ConflitoDisco').value"), "msg Do outro editor.\n")
        self.assertEqual(self.disk(folder)["002001000.txt"], (b"msg Do outro editor.\r\n", 0o664))
        self.click("ConflitoManter")
        self.wait(lambda: self.disk(folder)["002001000.txt"] == (b"msg Minha.\r\n", 0o664), "the author's text")
        self.assert_no_errors()


if __name__ == "__main__":
    unittest.main(verbosity=2)
