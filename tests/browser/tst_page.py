#!/usr/bin/python3
"""The browser page in headless chromium, as a player meets it: real key events into Frase, texts read back
from the page's elements, the layout engine's geometry against the form's numbers, the error dialog, the
phrase history, and pages that kwirp-web makes of hostile adventures, loaded from file:// with the network
off.

Run by ctest with KWIRP_WEB_TOOL (kwirp-web), KWIRP_TEST_DATA (tests/data), KWIRP_DEMO_DIR (demo/) and
KWIRP_AXE (axe-core's script, which dev/install-deps.sh --checks installs with npm)."""
import os
import shutil
import subprocess
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

TOOL = os.environ["KWIRP_WEB_TOOL"]
DATA = os.environ["KWIRP_TEST_DATA"]
DEMO = os.environ["KWIRP_DEMO_DIR"]
AXE = os.environ["KWIRP_AXE"]
CAPACITY = 64 * 1024

# The form's places and sizes (left, top, width, height); the labels size themselves to their text.
GEOMETRY = {
    "Frase": (5, 23, 356, 18),
    "Mensag": (5, 44, 356, 42),
    "Verbos": (5, 95, 126, 116),
    "Palavs": (130, 95, 146, 116),
    "Memo1": (5, 220, 471, 121),
    "Label1": (5, 10, None, 13),
    "Label2": (285, 195, None, 15),
}


def cp1252_text(data):
    """Bytes as the window shows them: Windows-1252, its five undefined bytes kept as their C1 code points."""
    return "".join(bytes([b]).decode("cp1252") if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else chr(b)
                   for b in data)


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="kwirp-page-")
        options = webdriver.ChromeOptions()
        for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                         "--window-size=800,600"):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        # Every page is opened with the network off: it must need none.
        cls.driver.execute_cdp_cmd("Network.enable", {})
        cls.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0})

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    # A page of `files` (name -> bytes), or of a folder, made by kwirp-web as an author makes one.
    def make_page(self, files=None, folder=None, vocabulary=None):
        if folder is None:
            folder = tempfile.mkdtemp(dir=self.scratch)
            for name, content in files.items():
                with open(os.path.join(folder, name), "wb") as file:
                    file.write(content)
        page = os.path.join(self.scratch, "page.html")
        command = [TOOL, folder, "-o", page] + (["--vocabulary", vocabulary] if vocabulary else [])
        subprocess.run(command, check=True)
        return page

    def open(self, page):
        self.driver.get_log("browser")
        self.driver.get("file://" + page)
        # Ready once the engine has filled the lists.
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return document.querySelectorAll('#Verbos option').length > 0"))
        self.frase = self.driver.find_element(By.ID, "Frase")
        self.driver.get_log("browser")  # what earlier pages logged

    def text(self, element_id):
        element = self.driver.find_element(By.ID, element_id)
        return element.get_attribute("value") if element.tag_name == "textarea" else element.text

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def control(self, key):
        ActionChains(self.driver).key_down(Keys.CONTROL).send_keys(key).key_up(Keys.CONTROL).perform()

    def clear_phrase(self):
        self.frase.click()
        self.control("a")
        self.keys(Keys.BACKSPACE)

    def active_id(self):
        return self.driver.switch_to.active_element.get_attribute("id")

    def enter(self, phrase):
        """Types a phrase key by key, presses Enter, and gives the transcript entry kwirp-play would give."""
        self.keys(phrase)
        shown = self.text("Frase").strip(" ")
        self.keys(Keys.ENTER)
        entry = ">" + (" " + shown if shown else "") + "\n"
        entry += "  file: " + self.text("Label2") + "\n"
        message = self.text("Mensag")
        return entry + "  message" + (": " + message if message else ":") + "\n"

    def assert_no_browser_errors(self):
        errors = [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]
        self.assertEqual(errors, [])

    def test_window_at_start(self):
        self.open(self.make_page(folder=DEMO))
        self.assertEqual(self.driver.title, "KWIRP online\u00a0\u00a0-\u00a0\u00a0kwirp.example")
        self.assertEqual(self.active_id(), "Frase")
        for element_id, (left, top, width, height) in GEOMETRY.items():
            rect = self.driver.find_element(By.ID, element_id).rect
            shown = (round(rect["x"]), round(rect["y"]), round(rect["width"]), round(rect["height"]))
            self.assertEqual(shown, (left, top, width if width else shown[2], height), element_id)
        texts = {i: self.text(i) for i in ("Frase", "Label1", "Mensag", "Label2", "Memo1", "Verbos", "Palavs")}
        self.assertEqual(texts, {"Frase": "Frase", "Label1": "Digite aqui a sua frase:", "Mensag": "Mensag",
                                 "Label2": "Label2", "Memo1": "", "Verbos": ":PEGAR:PEGUE:",
                                 "Palavs": ":MALA:"})
        style = lambda i, p: self.driver.find_element(By.ID, i).value_of_css_property(p)
        self.assertEqual((style("Frase", "color"), style("Frase", "background-color")),
                         ("rgba(3, 95, 124, 1)", "rgba(192, 192, 192, 1)"))
        self.assertEqual((style("Mensag", "color"), style("Mensag", "background-color")),
                         ("rgba(64, 88, 102, 1)", "rgba(161, 184, 195, 1)"))
        self.assertEqual(style("Label2", "color"), "rgba(0, 0, 128, 1)")
        # The page's own cut of the window's fonts, not whatever the machine has.
        faces = self.driver.execute_async_script(
            "const done = arguments[0]; document.fonts.ready.then(() => done([...document.fonts]"
            ".filter(f => f.status === 'loaded').map(f => f.family + ' ' + f.weight).sort()))")
        self.assertEqual(faces, ['KWIRP Mono normal', 'KWIRP Sans bold', 'KWIRP Sans normal'])
        # What a screen reader is told: Label1 names the phrase box, the lists are list boxes, answers are
        # announced.
        self.assertEqual(self.frase.accessible_name, "Digite aqui a sua frase:")
        self.assertEqual([self.driver.find_element(By.ID, i).aria_role for i in ("Verbos", "Palavs")],
                         ["listbox", "listbox"])
        self.assertEqual(self.driver.find_element(By.ID, "Mensag").get_attribute("aria-live"), "polite")
        order = []
        for _ in range(4):
            order.append(self.active_id())
            self.keys(Keys.TAB)
        self.assertEqual(order, ["Frase", "Verbos", "Palavs", "Memo1"])
        self.assert_no_browser_errors()

    # The desktop tests' walkthrough of the demo, typed key by key, gives kwirp-play's transcript.
    def test_demo_walkthrough(self):
        self.open(self.make_page(folder=DEMO))
        self.clear_phrase()
        with open(os.path.join(DATA, "demo-walkthrough.txt"), encoding="utf-8") as file:
            phrases = file.read().splitlines()
        with open(os.path.join(DATA, "demo-walkthrough.expected"), encoding="utf-8") as file:
            expected = file.read()
        transcript = "".join(self.enter(phrase) for phrase in phrases)
        self.assertEqual(transcript, expected)
        self.assertEqual(self.active_id(), "Frase")
        # The file-name label grew to the right to hold the name.
        self.assertGreater(self.driver.find_element(By.ID, "Label2").rect["width"], 60)

        # Up and Down walk this page's phrases and come back to what the box held.
        self.keys("pe")
        walk = []
        for key in (Keys.UP, Keys.UP, Keys.DOWN, Keys.DOWN, Keys.DOWN):
            self.keys(key)
            walk.append(self.text("Frase"))
        self.assertEqual(walk, ["LARGUE A MALA", "PEGUE A CAIXA", "LARGUE A MALA", "PE", "PE"])

    def test_typing(self):
        self.open(self.make_page(folder=DEMO))
        cases = [
            # (how it is typed, what the box shows)
            (lambda: self.keys("pegue"), "PEGUE"),
            (lambda: self.keys("çãè"), "ÇÃè"),
            (lambda: self.keys("ñ€"), "ñ€"),
            # A character outside the code page stays as it came; the phrase reads it as '?'.
            (lambda: self.keys("ą"), "ą"),
            # An input method: the character goes through the cycle when composition ends.
            (lambda: (self.driver.execute_cdp_cmd("Input.imeSetComposition",
                                                  {"text": "ã", "selectionStart": 1, "selectionEnd": 1}),
                      self.driver.execute_cdp_cmd("Input.insertText", {"text": "ã"})), "Ã"),
            # A phone keyboard's insertion, with no key code at all.
            (lambda: self.driver.execute_cdp_cmd("Input.insertText", {"text": "mala"}), "MALA"),
        ]
        for typing, shown in cases:
            self.clear_phrase()
            typing()
            self.assertEqual(self.text("Frase"), shown)
        # Enter from a phone keyboard runs the command and inserts no line break.
        self.clear_phrase()
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "pegue a mala"})
        self.driver.execute_cdp_cmd("Input.insertText", {"text": "\n"})
        self.assertEqual((self.text("Frase"), self.text("Label2")), ("", "001001000.txt"))
        # Pasted text stays as it came: its lower-case word matches no verb.
        self.driver.find_element(By.ID, "Memo1").click()
        self.control("a")
        self.keys("pegue a mala")
        self.control("a")
        self.control("c")
        self.frase.click()
        self.control("v")
        self.assertEqual(self.text("Frase"), "pegue a mala")
        self.keys(Keys.ENTER)
        self.assertEqual((self.text("Label2"), self.text("Mensag")), ("000000000.txt", "Comando desconhecido."))

    # Text beyond the script view's capacity: the error dialog, modal, then back to the phrase box, and the
    # page goes on. The desktop tests' broken adventure, with its own vocabulary.
    def test_error_dialog(self):
        folder = os.path.join(DATA, "broken-adventure")
        self.open(self.make_page(folder=folder, vocabulary=os.path.join(folder, "vocabulary.ui")))
        self.clear_phrase()
        self.keys("pegue", Keys.ENTER)
        dialog = self.driver.find_element(By.ID, "Erro")
        self.assertTrue(dialog.get_property("open"))
        self.assertTrue(self.driver.execute_script("return document.querySelector('#Erro:modal') !== null"))
        self.assertEqual(self.text("ErroTexto"), "Text exceeds memo capacity.")
        self.assertEqual(dialog.aria_role, "alertdialog")
        self.assertEqual((self.text("Frase"), self.text("Label2"), self.text("Mensag")), ("", "001000000.txt", ""))
        self.assertEqual(self.active_id(), "ErroOK")
        # OK closes it, and so does Escape, as in the window; either way the player is back in Frase.
        for close in (Keys.ENTER, Keys.ESCAPE):
            if close == Keys.ESCAPE:
                self.keys("pegue", Keys.ENTER)
                self.assertTrue(dialog.get_property("open"))
            self.keys(close)
            self.assertFalse(dialog.get_property("open"))
            self.assertEqual(self.active_id(), "Frase")
        # Enter where the focus is in the dialog but not on OK (Orca 48 moves it to the dialog as it reads the
        # alert) presses OK all the same.
        self.keys("pegue", Keys.ENTER)
        self.assertTrue(dialog.get_property("open"))
        self.driver.execute_script(
            "document.getElementById('ErroTexto').dispatchEvent("
            "new KeyboardEvent('keydown', {key: 'Enter', bubbles: true, cancelable: true}))")
        self.assertFalse(dialog.get_property("open"))
        self.assertEqual(self.active_id(), "Frase")
        self.keys("feche", Keys.ENTER)
        self.assertEqual(self.text("Label2"), "000000000.txt")

    # Whatever the files hold reaches the page as text, byte for byte as the window shows it.
    def test_hostile_adventure(self):
        every = bytes(range(1, 256))
        files = {
            "001000000.txt": b"msg <img src=x onerror=alert(1)>\r\n",
            "001001000.txt": b"msg </script><!-- <b>\xe9</b>\r\n" + every + b"\0hidden",
        }
        self.open(self.make_page(files=files))
        self.clear_phrase()
        self.keys("pegue", Keys.ENTER)
        self.assertEqual(self.text("Mensag"), "<img src=x onerror=alert(1)>")
        self.assertEqual(self.driver.execute_script("return document.querySelectorAll('img, b').length"), 0)
        self.keys("pegue a mala", Keys.ENTER)
        self.assertEqual(self.text("Mensag"), "</script><!-- <b>é</b>")
        # Lines end at CR LF, a lone CR or a lone LF, and the text at the first NUL.
        text = cp1252_text(files["001001000.txt"].split(b"\0")[0])
        lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
        self.assertEqual(self.text("Memo1"), "\n".join(lines))
        # A megabyte pasted, then Enter: an answer, and the page goes on.
        self.driver.execute_script("arguments[0].value = 'PEGUE ' + 'A'.repeat(1 << 20)", self.frase)
        self.frase.click()
        self.keys(Keys.END, Keys.ENTER)
        self.assertEqual((self.text("Frase"), self.text("Label2")), ("", "001000000.txt"))
        self.assert_no_browser_errors()

    # axe-core, injected from outside (the page itself loads nothing), on the page as it opens, with an answer
    # and a script shown, and with the error dialog open. It finds nothing wrong but the contrast of the
    # window's own colours for Frase and Mensag, and nothing at all once the player asks for more contrast.
    def test_accessibility_checker(self):
        if not os.path.exists(AXE):
            self.fail(f"axe-core is not installed ({AXE}): dev/install-deps.sh --checks installs it")
        with open(AXE, encoding="utf-8") as file:
            axe = file.read()
        window_colours = {("color-contrast", "#Frase"), ("color-contrast", "#Mensag")}

        def check(state):
            for contrast, allowed in (("no-preference", window_colours), ("more", set())):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-contrast", "value": contrast}]})
                self.driver.execute_script(axe)
                found = self.driver.execute_async_script(
                    "const done = arguments[0];"
                    "axe.run(document).then((r) => done(r.violations), (e) => done(String(e)))")
                violations = {(v["id"], " ".join(node["target"])) for v in found for node in v["nodes"]}
                self.assertEqual(violations - allowed, set(), f"{state}, prefers-contrast: {contrast}")

        folder = os.path.join(DATA, "broken-adventure")
        try:
            self.open(self.make_page(folder=folder, vocabulary=os.path.join(folder, "vocabulary.ui")))
            check("as the page opens")
            self.clear_phrase()
            self.keys("pegue a mala", Keys.ENTER)
            self.assertNotEqual(self.text("Memo1"), "")
            check("with an answer and its script")
            self.keys("pegue", Keys.ENTER)
            self.assertTrue(self.driver.find_element(By.ID, "Erro").get_property("open"))
            check("with the error dialog open")
        finally:
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})

    # A browser without WebAssembly, or an engine that will not load, gets a message in Portuguese rather than
    # a blank page, and no phrase box to type into.
    def test_failure_message(self):
        page = self.make_page(folder=DEMO)
        cases = [
            ("delete window.WebAssembly;", "Este navegador não executa WebAssembly"),
            ("WebAssembly.Module = function () { throw new WebAssembly.CompileError('x'); };",
             "O jogo não pôde ser carregado nesta página."),
        ]
        for breakage, message in cases:
            with self.subTest(breakage=breakage):
                script = self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": breakage})
                try:
                    self.driver.get("file://" + page)
                    failure = self.driver.find_element(By.ID, "Falha")
                    self.assertTrue(failure.is_displayed())
                    self.assertTrue(failure.text.startswith(message), failure.text)
                    self.assertFalse(self.driver.find_element(By.ID, "Frase").is_enabled())
                finally:
                    self.driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                                                {"identifier": script["identifier"]})


if __name__ == "__main__":
    unittest.main(verbosity=2)
