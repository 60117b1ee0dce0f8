#!/usr/bin/python3
"""The browser page as a player meets it, in one engine: real key events into Frase, texts read back from the
page's elements, the layout engine's geometry against the form's numbers, the caret, the error dialog, the
phrase history, and pages that kwirp-web makes of hostile adventures, loaded from file:// with no network.
The same cases run in every engine (engines.py): Chromium, Firefox ESR, WebKitGTK, and Chromium as a phone;
what only Chromium's DevTools can do (input methods, contrast preferences) runs there alone.

Usage: tst_page.py ENGINE [unittest arguments]   (chromium, firefox, webkit or phone)
Run by ctest with KWIRP_WEB_TOOL (kwirp-web), KWIRP_TEST_DATA (tests/data), KWIRP_DEMO_DIR (demo/) and
KWIRP_AXE (axe-core's script, which dev/install-deps.sh --checks installs with npm)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import engines
from engines import Keys

TOOL = os.environ["KWIRP_WEB_TOOL"]
DATA = os.environ["KWIRP_TEST_DATA"]
DEMO = os.environ["KWIRP_DEMO_DIR"]
AXE = os.environ["KWIRP_AXE"]
ENGINE = sys.argv.pop(1) if len(sys.argv) > 1 and sys.argv[1] in engines.ENGINES else "chromium"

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
CONTROLS = ["Label1", "Mensag", "Label2", "Frase", "Verbos", "Palavs", "Memo1"]
# Answers at the message line's edges, each with the lines the window breaks it into and their widths in CSS px
# (in the window's font, as tst_messagefit has the window measure them; each line's blanks at its end left out),
# and how near any of its lines comes to the edge: the room left, or how far the next word would run past it.
JUST_FITS = (
    "Você abre a porta do porão e desce a escada úmida. Lá embaixo, à luz fraca da lanterna, vê um "
    "baú de madeira escura com uma fechadura de ferro e um bilhete: NÃO ABRA Cuidado! Ouça. Espere."
)
THIRD = JUST_FITS.index("fechadura")
EDGE_LINES = [
    ("Você abre a porta do porão e desce a escada úmida. Lá embaixo, à", 348.421875),
    ("luz fraca da lanterna, vê um baú de madeira escura com uma", 317.453125),
]
EDGES = {
    # Three lines, the last one 0.31 px short of the edge.
    "just fits": (JUST_FITS, EDGE_LINES + [(JUST_FITS[THIRD:], 355.6875)], 0.31),
    # One letter more, and the last word takes a fourth line, which the message line cuts off.
    "just does not fit": (
        JUST_FITS[:-1] + "m.",
        EDGE_LINES + [(JUST_FITS[THIRD:-8], 312.953125), ("Esperem.", 49.453125)],
        7.58,
    ),
    "fits with room": (JUST_FITS[:-7] + "Fuja.", EDGE_LINES + [(JUST_FITS[THIRD:-7] + "Fuja.", 341.640625)], 7.58),
    # A first line 0.06 px short of the edge.
    "a long answer": (
        "Você pegou a mala. Ela é pesada, de couro, e está trancada. Alguém deixou um bilhete preso "
        "à alça: ABRA-ME SE PUDER, disse o velho Hermógenes à filha.",
        [
            ("Você pegou a mala. Ela é pesada, de couro, e está trancada. Alguém", 355.9375),
            ("deixou um bilhete preso à alça: ABRA-ME SE PUDER, disse o velho", 353.0625),
            ("Hermógenes à filha.", 104.390625),
        ],
        0.06,
    ),
}
# How near the edge each engine breaks a line where the window does, in CSS px. The page's bold face has the
# window's own widths, in 64ths of a pixel, and Chromium adds them up exactly; Firefox rounds each letter to a
# 60th of a pixel, and WebKit to a whole pixel, so that a line comes out up to that much wider or narrower.
EDGE_ROOM = {"chromium": 0, "firefox": 1, "webkit": 6}
# Each element's text as shown: a box's value, a list's entries one a line, anything else as drawn.
SHOWN = """
const e = document.getElementById(arguments[0]);
if (e.tagName === "TEXTAREA") return e.value;
if (e.tagName === "SELECT") return [...e.options].map((o) => o.text).join("\\n");
return e.innerText.replace(/\\n$/, "");
"""
# Each drawn line of an element's text, as [text, width]: the characters grouped by the line they stand on, each
# line measured from its first to its last visible character.
LINES = """
const node = document.getElementById(arguments[0]).firstChild;
const range = document.createRange();
const lines = [];
for (let i = 0; i < node.length; ++i) {
  range.setStart(node, i); range.setEnd(node, i + 1);
  // (A character at a line's start may also give an empty box at the end of the line before.)
  const box = [...range.getClientRects()].filter((r) => r.width > 0).pop();
  if (!box) continue;
  const last = lines[lines.length - 1];
  if (!last || Math.abs(last.top - box.top) > 2) lines.push({ top: box.top, text: "", left: box.left, right: 0 });
  const line = lines[lines.length - 1];
  line.text += node.data[i];
  if (!/\\s/.test(node.data[i])) line.right = box.right;
}
return lines.map((line) => [line.text.trim(), line.right - line.left]);
"""
# Where the caret stands, in pixels from the box's left edge as drawn: the text before it measured in a copy of
# the box's text laid out by the page's own fonts, less what the box has scrolled.
CARET = """
const box = document.getElementById("Frase");
const style = getComputedStyle(box);
const copy = document.createElement("span");
copy.style.cssText = "position: absolute; white-space: pre; visibility: hidden";
for (const property of ["fontFamily", "fontSize", "fontWeight", "fontStyle", "letterSpacing", "textTransform"])
  copy.style[property] = style[property];
copy.textContent = box.value.slice(0, box.selectionEnd);
document.body.appendChild(copy);
const before = copy.getBoundingClientRect().width;
copy.remove();
// (At the end of a long text the browser scrolls no further than the text's width, rounded: the caret may stand
// a fraction of a pixel past the box's edge there, as it does when the browser itself follows the caret.)
const room = box.scrollLeft >= box.scrollWidth - box.clientWidth ? box.clientWidth + 1 : box.clientWidth;
return [parseFloat(style.paddingLeft) + before - box.scrollLeft, room, box.selectionEnd, box.value.length];
"""


def cp1252_text(data):
    """Bytes as the window shows them: Windows-1252, its five undefined bytes kept as their C1 code points."""
    return "".join(bytes([b]).decode("cp1252") if b not in (0x81, 0x8D, 0x8F, 0x90, 0x9D) else chr(b) for b in data)


# The room a bar takes in a scrolled box given the rules the page gives the script view's bar, copied from the
# page's own style sheet (which its policy lets a script add to).
PAGE_BAR_ROOM = """
const sheet = [...document.styleSheets].find((s) => [...s.cssRules].some((r) => /#Memo1/.test(r.selectorText)));
const barRules = [...sheet.cssRules].filter((r) => /^#Memo1(::|$)/.test(r.selectorText || "")
  && (/scrollbar/.test(r.selectorText) || /scrollbar/.test(r.style.cssText)));
const first = sheet.cssRules.length;
for (const rule of barRules) sheet.insertRule(rule.cssText.replace(/#Memo1/g, "#SondaBarra"), sheet.cssRules.length);
const box = document.createElement("textarea");
box.id = "SondaBarra";
box.wrap = "off";
Object.assign(box.style, { position: "absolute", left: "0", top: "0", width: "120px", height: "60px", border: "0",
                           padding: "0", overflowX: "hidden", overflowY: "scroll" });
document.body.append(box);
const room = box.offsetWidth - box.clientWidth;
box.remove();
while (sheet.cssRules.length > first) sheet.deleteRule(first);
return room;
"""


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="kwirp-page-")
        cls.browser = engines.start(ENGINE)
        cls.phone = cls.browser.phone

    @classmethod
    def tearDownClass(cls):
        cls.browser.quit()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def needs_devtools(self):
        if not self.browser.chromium:
            self.skipTest("needs Chromium's DevTools")

    # A page of `files` (name -> bytes), or of a folder, made by kwirp-web as an author makes one.
    def make_page(self, files=None, folder=None, vocabulary=None):
        if folder is None:
            folder = tempfile.mkdtemp(dir=self.scratch)
            for name, content in files.items():
                with open(os.path.join(folder, name), "wb") as file:
                    file.write(content)
        page = tempfile.mktemp(dir=self.scratch, suffix=".html")
        command = [TOOL, folder, "-o", page] + (["--vocabulary", vocabulary] if vocabulary else [])
        subprocess.run(command, check=True)
        return page

    def wait(self, condition, what, seconds=30):
        deadline = time.monotonic() + seconds
        while not condition():
            if time.monotonic() > deadline:
                self.fail("waited in vain for " + what)
            time.sleep(0.05)

    def open(self, page):
        self.browser.errors()
        self.browser.open("file://" + page)
        # Ready once the engine has filled the lists and the page's fonts are in.
        self.wait(
            lambda: self.run_js("return document.querySelectorAll('#Verbos option').length > 0"), "the page's lists"
        )
        self.wait(
            lambda: self.run_js("return [...document.fonts].every((f) => f.status !== 'loading')"), "the page's fonts"
        )

    def run_async(self, body, *arguments):
        """A script whose promise is waited for from here, a step at a time: a promise a script returns can be
        left unanswered by Firefox's WebDriver when a page has just been opened."""
        self.run_js(
            "window.kwirpResult = undefined; Promise.resolve((() => {" + body + "})(...arguments))"
            ".then((value) => { window.kwirpResult = [value]; })",
            *arguments,
        )
        self.wait(lambda: self.run_js("return window.kwirpResult !== undefined"), "a script's promise")
        return self.run_js("return window.kwirpResult[0]")

    def run_js(self, body, *arguments):
        return self.browser.run(body, *arguments)

    def text(self, element_id):
        return self.run_js(SHOWN, element_id)

    def rect(self, element_id):
        return self.run_js(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [r.x, r.y, r.width, r.height]",
            element_id,
        )

    def keys(self, *keys):
        self.browser.keys(*keys)

    def control(self, key):
        self.browser.chord(Keys.CONTROL, key)

    def clear_phrase(self):
        self.browser.click("Frase")
        self.control("a")
        self.keys(Keys.BACKSPACE)

    def active_id(self):
        return self.run_js("return document.activeElement.id")

    def enter(self, phrase):
        """Types a phrase key by key, presses Enter, and gives the transcript entry kwirp-play would give."""
        self.keys(phrase)
        shown = self.text("Frase").strip(" ")
        self.keys(Keys.ENTER)
        entry = ">" + (" " + shown if shown else "") + "\n"
        entry += "  file: " + self.text("Label2") + "\n"
        message = self.text("Mensag")
        return entry + "  message" + (": " + message if message else ":") + "\n"

    def assert_no_errors(self):
        self.assertEqual(self.browser.errors(), [])
        self.assertTrue(self.run_js("return document.getElementById('Falha').hidden"))

    def test_window_at_start(self):
        self.open(self.make_page(folder=DEMO))
        self.assertEqual(self.run_js("return document.title"), "KWIRP online\u00a0\u00a0-\u00a0\u00a0kwirp.example")
        self.assertEqual(self.active_id(), "Frase")
        if not self.phone:
            for element_id, (left, top, width, height) in GEOMETRY.items():
                shown = [round(value) for value in self.rect(element_id)]
                self.assertEqual(shown, [left, top, width if width else shown[2], height], element_id)
        texts = {i: self.text(i) for i in CONTROLS}
        self.assertEqual(
            texts,
            {
                "Frase": "Frase",
                "Label1": "Digite aqui a sua frase:",
                "Mensag": "Mensag",
                "Label2": "Label2",
                "Memo1": "",
                "Verbos": ":PEGAR:PEGUE:",
                "Palavs": ":MALA:",
            },
        )
        style = lambda i, p: self.run_js(
            "return getComputedStyle(document.getElementById(arguments[0]))[arguments[1]]", i, p
        )
        self.assertEqual(
            (style("Frase", "color"), style("Frase", "backgroundColor")), ("rgb(3, 95, 124)", "rgb(192, 192, 192)")
        )
        self.assertEqual(
            (style("Mensag", "color"), style("Mensag", "backgroundColor")), ("rgb(64, 88, 102)", "rgb(161, 184, 195)")
        )
        self.assertEqual(style("Label2", "color"), "rgb(0, 0, 128)")
        # The page's own cut of the window's fonts, not whatever the machine has.
        faces = self.run_js(
            "return [...document.fonts].filter((f) => f.status === 'loaded')"
            ".map((f) => f.family.replace(/\"/g, '') + ' ' + f.weight).sort()"
        )
        self.assertEqual(faces, ["KWIRP Mono normal", "KWIRP Sans 12 bold", "KWIRP Sans bold", "KWIRP Sans normal"])
        # The controls in the window's order for every reader; Label1 names the phrase box, the lists are list
        # boxes, answers are announced.
        self.assertEqual(
            self.run_js("return [...document.querySelectorAll('#Form1 > [id]')].map((e) => e.id)"),
            ["Titulo"] + CONTROLS + ["Falha"],
        )
        self.assertEqual(self.run_js("return document.getElementById('Frase').labels[0].id"), "Label1")
        self.assertEqual(self.run_js("return document.getElementById('Mensag').getAttribute('aria-live')"), "polite")
        if self.browser.chromium:
            # As the browser's accessibility tree has them.
            driver = self.browser.driver
            self.assertEqual(driver.find_element("id", "Frase").accessible_name, "Digite aqui a sua frase:")
            self.assertEqual(
                [driver.find_element("id", i).aria_role for i in ("Verbos", "Palavs")], ["listbox", "listbox"]
            )
        order = []
        for _ in range(4):
            order.append(self.active_id())
            self.keys(Keys.TAB)
        self.assertEqual(order, ["Frase", "Verbos", "Palavs", "Memo1"])
        self.assert_no_errors()

    # The same look in every engine, to the pixel: the form's places, and the labels' widths with the page's own
    # fonts. (The message line's lines: test_message_line_edges.)
    def test_one_look(self):
        if self.phone:
            self.skipTest("the phone has a layout of its own")
        self.open(self.make_page(folder=DEMO))
        self.clear_phrase()
        self.keys("pegue a mala", Keys.ENTER)
        self.assertEqual(self.text("Label2"), "001001000.txt")
        widths = {"Label1": 111, "Label2": 81}
        for element_id, width in widths.items():
            self.assertAlmostEqual(self.rect(element_id)[2], width, delta=1, msg=element_id)

    # The message line wraps as the window's does, and shows three lines: an answer that just fits is seen
    # whole, and the fourth line of one that just does not fit is cut off. Each answer is checked in the engines
    # whose widths stay near enough the window's for how near it comes to the edge (EDGE_ROOM): every one in
    # Chromium, to a 64th of a pixel.
    def test_message_line_edges(self):
        if self.phone:
            self.skipTest("the phone's message line grows to hold the whole answer")
        files = {
            "%03X000000.txt" % (number + 1): ("msg " + text + "\r\n").encode("cp1252")
            for number, (text, _, _) in enumerate(EDGES.values())
        }
        words = os.path.join(self.scratch, "edges.ui")
        with open(words, "w", encoding="utf-8") as file:
            file.write(
                '<ui><widget name="Verbos">'
                + "".join(
                    '<item><property name="text"><string>:V%d:</string></property></item>' % (number + 1)
                    for number in range(len(EDGES))
                )
                + '</widget><widget name="Palavs"/></ui>'
            )
        self.open(self.make_page(files=files, vocabulary=words))
        checked = 0
        for number, (case, (text, window, nearness)) in enumerate(EDGES.items()):
            if nearness <= EDGE_ROOM[ENGINE]:
                continue
            with self.subTest(case):
                self.clear_phrase()
                self.keys("v%d" % (number + 1), Keys.ENTER)
                self.assertEqual(self.text("Mensag"), text)
                lines = self.run_js(LINES, "Mensag")
                self.assertEqual([line for line, _ in lines], [line for line, _ in window])
                for (line, width), (_, expected) in zip(lines, window, strict=True):
                    self.assertAlmostEqual(width, expected, delta=max(EDGE_ROOM[ENGINE], 0.01), msg=line)
                # The 42 px of the message line hold three lines of 13 px; a fourth starts at 39 px, cut off.
                bottom = self.run_js(
                    "const m = document.getElementById('Mensag'); const r = document.createRange();"
                    "r.selectNodeContents(m); return r.getBoundingClientRect().bottom"
                    " - m.getBoundingClientRect().top"
                )
                self.assertEqual(bottom > 42, len(window) > 3, f"the answer's last line ends {bottom} px down")
                checked += 1
        self.assertGreaterEqual(checked, 2)

    # The box follows its caret as the window's does, whatever moved it: keys, a paste, Home and End, a phrase
    # brought back.
    def test_caret_in_sight(self):
        self.open(self.make_page(folder=DEMO))
        long_phrase = "pegue a mala " * 7  # 91 characters, far beyond the box
        in_sight = lambda: self.run_js(CARET)

        def paste():
            self.browser.click("Memo1")
            self.control("a")
            self.keys(long_phrase.upper())
            self.control("a")
            self.control("c")
            self.clear_phrase()
            self.control("v")

        cases = [
            # (what moves the caret, where it ends and the phrase's length, in characters)
            ("typing", lambda: (self.clear_phrase(), self.keys(long_phrase)), 91, 91),
            ("a paste", paste, 91, 91),
            ("Home", lambda: self.keys(Keys.HOME), 0, 91),
            ("typing at the start", lambda: self.keys("a"), 1, 92),
            ("End", lambda: self.keys(Keys.END), 92, 92),
            # Entered, the phrase is remembered without its blank at the end.
            ("a phrase brought back", lambda: self.keys(Keys.ENTER, Keys.UP), 91, 91),
        ]
        for what, move, end, length in cases:
            with self.subTest(what):
                move()
                self.wait(
                    lambda end=end, length=length: in_sight()[2:] == [end, length], f"the caret at {end} after {what}"
                )
                # The browser scrolls the box after the key; the page follows a moment later.
                self.wait(lambda: 0 <= in_sight()[0] <= in_sight()[1], f"the caret in sight after {what}", 2)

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
        self.assertGreater(self.rect("Label2")[2], 60)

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
        ]
        if self.browser.chromium:
            cdp = self.browser.cdp
            cases += [
                # An input method: the character goes through the cycle when composition ends.
                (
                    lambda: (
                        cdp("Input.imeSetComposition", {"text": "ã", "selectionStart": 1, "selectionEnd": 1}),
                        cdp("Input.insertText", {"text": "ã"}),
                    ),
                    "Ã",
                ),
                # A phone keyboard's insertion, with no key code at all.
                (lambda: cdp("Input.insertText", {"text": "mala"}), "MALA"),
            ]
        for typing, shown in cases:
            self.clear_phrase()
            typing()
            self.assertEqual(self.text("Frase"), shown)
        # Pasted text stays as it came: its lower-case word matches no verb.
        self.browser.click("Memo1")
        self.control("a")
        self.keys("pegue a mala")
        self.control("a")
        self.control("c")
        self.browser.click("Frase")
        self.control("a")
        self.control("v")
        self.assertEqual(self.text("Frase"), "pegue a mala")
        self.keys(Keys.ENTER)
        self.assertEqual((self.text("Label2"), self.text("Mensag")), ("000000000.txt", "Comando desconhecido."))

    # What an input method composes shows as the box will take it, upper-cased, before it is committed; a phone
    # keyboard's Enter runs the command and inserts no line break.
    def test_input_method(self):
        self.needs_devtools()
        self.open(self.make_page(folder=DEMO))
        self.clear_phrase()
        cdp = self.browser.cdp
        shown = lambda: self.run_js(
            "const f = document.getElementById('Frase');return [f.value, getComputedStyle(f).textTransform]"
        )
        cdp("Input.imeSetComposition", {"text": "pegue", "selectionStart": 5, "selectionEnd": 5})
        self.assertEqual(shown(), ["pegue", "uppercase"])
        cdp("Input.insertText", {"text": "pegue"})
        self.assertEqual(shown(), ["PEGUE", "none"])
        cdp("Input.insertText", {"text": " a mala"})
        cdp("Input.insertText", {"text": "\n"})
        self.assertEqual((self.text("Frase"), self.text("Label2")), ("", "001001000.txt"))

    # Text beyond the script view's capacity: the error dialog, modal, then back to the phrase box, and the
    # page goes on. The desktop tests' broken adventure, with its own vocabulary.
    def test_error_dialog(self):
        folder = os.path.join(DATA, "broken-adventure")
        self.open(self.make_page(folder=folder, vocabulary=os.path.join(folder, "vocabulary.ui")))
        self.clear_phrase()
        self.keys("pegue", Keys.ENTER)
        is_open = lambda: self.run_js("return document.getElementById('Erro').open")
        self.assertTrue(is_open())
        self.assertTrue(self.run_js("return document.querySelector('#Erro:modal') !== null"))
        self.assertEqual(self.text("ErroTexto"), "Text exceeds memo capacity.")
        self.assertEqual(self.run_js("return document.getElementById('Erro').getAttribute('role')"), "alertdialog")
        self.assertEqual((self.text("Frase"), self.text("Label2"), self.text("Mensag")), ("", "001000000.txt", ""))
        self.assertEqual(self.active_id(), "ErroOK")
        # OK closes it, and so does Escape, as in the window; either way the player is back in Frase. (Firefox's
        # WebDriver keys do not press a focused button: OK is clicked there.)
        ok = (lambda: self.browser.click("ErroOK")) if ENGINE == "firefox" else (lambda: self.keys(Keys.ENTER))
        for close in (ok, lambda: self.keys(Keys.ESCAPE)):
            if not is_open():
                self.keys("pegue", Keys.ENTER)
                self.assertTrue(is_open())
            close()
            self.wait(lambda: not is_open(), "the dialog to close", 5)
            self.assertEqual(self.active_id(), "Frase")
        # Enter where the focus is in the dialog but not on OK (Orca 48 moves it to the dialog as it reads the
        # alert) presses OK all the same.
        self.keys("pegue", Keys.ENTER)
        self.assertTrue(is_open())
        self.run_js(
            "document.getElementById('ErroTexto').dispatchEvent("
            "new KeyboardEvent('keydown', {key: 'Enter', bubbles: true, cancelable: true}))"
        )
        self.wait(lambda: not is_open(), "the dialog to close", 5)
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
        self.assertEqual(self.run_js("return document.querySelectorAll('img, b').length"), 0)
        self.keys("pegue a mala", Keys.ENTER)
        self.assertEqual(self.text("Mensag"), "</script><!-- <b>é</b>")
        # Lines end at CR LF, a lone CR or a lone LF, and the text at the first NUL.
        text = cp1252_text(files["001001000.txt"].split(b"\0")[0])
        lines = text.replace("\r\n", "\n").replace("\r", "\n").split("\n")
        self.assertEqual(self.text("Memo1"), "\n".join(lines))
        # A megabyte pasted, then Enter: an answer, and the page goes on.
        self.run_js("document.getElementById('Frase').value = 'PEGUE ' + 'A'.repeat(1 << 20)")
        self.browser.click("Frase")
        self.keys(Keys.END, Keys.ENTER)
        self.assertEqual((self.text("Frase"), self.text("Label2")), ("", "001000000.txt"))
        self.assert_no_errors()

    # An adventure whose response files together outgrow the engine's first memory (1 MiB) twice over: the
    # engine holds them all, as a folder would, and the last one answers.
    def test_large_adventure(self):
        count = 40
        filler = b"// " + b"x" * 65000 + b"\r\n"
        files = {"001%03X000.txt" % noun: b"msg coisa %d\r\n" % noun + filler for noun in range(1, count + 1)}
        files["verbos.txt"] = b":PEGUE:\r\n"
        files["substantivos.txt"] = b"".join(b":COISA%d:\r\n" % noun for noun in range(1, count + 1))
        self.open(self.make_page(files=files))
        self.clear_phrase()
        self.keys("pegue coisa%d" % count, Keys.ENTER)
        self.assertEqual((self.text("Label2"), self.text("Mensag")), ("001028000.txt", "coisa %d" % count))
        self.assert_no_errors()

    # The script view's scroll bar is always there, as the window's: the page draws its own where the browser
    # lets it, so the bar takes its room beside the text even before there is anything to scroll. Firefox draws
    # a thinner one of its own in the window's colours; a phone lays its bars over the text while it scrolls,
    # whatever the page asks (the README says so).
    def test_script_scroll_bar(self):
        self.open(self.make_page(folder=DEMO))
        bar = self.run_js("const m = document.getElementById('Memo1'); return m.offsetWidth - m.clientWidth - 2")
        room = {"chromium": (14, 17), "webkit": (16, 16), "firefox": (8, 17), "phone": (0, 0)}[ENGINE]
        # Newer WebKitGTK (Debian 13's 2.52 and later) lays its overlay bars over the text whatever the page asks.
        # Which kind this one is, a box of its own with the page's own bar rules tells: where that bar takes no
        # room, neither can the script view's.
        if ENGINE == "webkit" and self.run_js(PAGE_BAR_ROOM) == 0:
            room = (0, 0)
        self.assertTrue(room[0] <= bar <= room[1], f"a bar of {bar} px")

    # A screen narrower than the window: every control across the screen, one under another in the window's
    # order, its text at the browser's body size or above, nothing to scroll sideways; where the screen holds
    # the window, the window's layout. In each engine with its viewport narrowed; on the phone as it opens.
    def test_narrow_screen(self):
        page = self.make_page(folder=DEMO)
        sizes = [(360, 740)] if self.phone else [(360, 740), (482, 600)]
        try:
            for width, height in sizes:
                with self.subTest(width=width):
                    if not self.phone:
                        self.browser.viewport(width, height)
                    self.open(page)
                    self.clear_phrase()
                    self.keys("pegue a mala", Keys.ENTER)
                    self.assertEqual(self.text("Label2"), "001001000.txt")
                    view = self.run_js("return [document.documentElement.scrollWidth, innerWidth]")
                    self.assertLessEqual(view[0], view[1], "nothing to scroll sideways")
                    rects = {i: self.rect(i) for i in CONTROLS}
                    if width >= 482:
                        for element_id, (left, top, w, h) in GEOMETRY.items():
                            shown = [round(value) for value in rects[element_id]]
                            self.assertEqual(shown, [left, top, w if w else shown[2], h], element_id)
                        continue
                    sizes_px = {
                        i: self.run_js(
                            "return parseFloat(getComputedStyle(document.getElementById(arguments[0])).fontSize)", i
                        )
                        for i in ("Mensag", "Frase", "Verbos", "Palavs", "Memo1", "Label1", "Label2")
                    }
                    self.assertEqual({i: size for i, size in sizes_px.items() if size < 16}, {})
                    for element_id, (x, y, w, h) in rects.items():
                        self.assertTrue(
                            x >= 0 and x + w <= view[1] + 0.5 and w > 0 and h > 0,
                            f"{element_id} at {x}, {y}, {w} x {h}",
                        )
                    # Top to bottom as the window reads: the label, the phrase box, the answer, the file, the
                    # lists side by side, the script.
                    tops = [rects[i][1] for i in ("Label1", "Frase", "Mensag", "Label2", "Verbos", "Memo1")]
                    self.assertEqual(tops, sorted(tops))
                    self.assertEqual(rects["Verbos"][1], rects["Palavs"][1])
                    # The answer whole, wrapped to the screen, and the script's lines too.
                    self.assertTrue(
                        self.run_js(
                            "const m = document.getElementById('Mensag');return m.scrollHeight <= m.clientHeight"
                        )
                    )
                    self.assertTrue(
                        self.run_js("const m = document.getElementById('Memo1');return m.scrollWidth <= m.clientWidth")
                    )
                    self.assertGreaterEqual(rects["Frase"][3], 40, "a box a finger finds")
                    self.assertEqual(self.active_id(), "Frase")
        finally:
            if not self.phone:
                self.browser.viewport(*engines.WINDOW)

    # axe-core, injected from outside (the page itself loads nothing), on the page as it opens, with an answer
    # and a script shown, and with the error dialog open. It finds nothing wrong but the contrast of the
    # window's own colours for Frase and Mensag, and, where the contrast preference can be set (Chromium),
    # nothing at all once the player asks for more contrast.
    def test_accessibility_checker(self):
        if not os.path.exists(AXE):
            self.fail(f"axe-core is not installed ({AXE}): dev/install-deps.sh --checks installs it")
        with open(AXE, encoding="utf-8") as file:
            axe = file.read()
        window_colours = {("color-contrast", "#Frase"), ("color-contrast", "#Mensag")}

        def check(state):
            contrasts = ["no-preference"] + (["more"] if self.browser.chromium else [])
            for contrast in contrasts:
                allowed = window_colours if contrast == "no-preference" else set()
                if self.browser.chromium:
                    self.browser.cdp(
                        "Emulation.setEmulatedMedia", {"features": [{"name": "prefers-contrast", "value": contrast}]}
                    )
                self.run_js(axe)
                found = self.run_async(
                    "return axe.run(document).then((r) => r.violations.map((v) =>"
                    " v.nodes.map((n) => [v.id, n.target.join(' ')])).flat(), (e) => String(e))"
                )
                self.assertIsInstance(found, list, found)
                self.assertEqual({tuple(v) for v in found} - allowed, set(), f"{state}, prefers-contrast: {contrast}")

        folder = os.path.join(DATA, "broken-adventure")
        try:
            self.open(self.make_page(folder=folder, vocabulary=os.path.join(folder, "vocabulary.ui")))
            check("as the page opens")
            self.clear_phrase()
            self.keys("pegue a mala", Keys.ENTER)
            self.assertNotEqual(self.text("Memo1"), "")
            check("with an answer and its script")
            self.keys("pegue", Keys.ENTER)
            self.assertTrue(self.run_js("return document.getElementById('Erro').open"))
            check("with the error dialog open")
        finally:
            if self.browser.chromium:
                self.browser.cdp("Emulation.setEmulatedMedia", {"features": []})

    # A browser without WebAssembly, or an engine that will not load, gets a message in Portuguese rather than
    # a blank page, and no phrase box to type into. The breakage runs first thing in a copy of the page.
    def test_failure_message(self):
        with open(self.make_page(folder=DEMO), encoding="utf-8") as file:
            page = file.read()
        cases = [
            ("delete window.WebAssembly;", "Este navegador não executa WebAssembly"),
            (
                "WebAssembly.Module = function () { throw new WebAssembly.CompileError('x'); };",
                "O jogo não pôde ser carregado nesta página.",
            ),
        ]
        for breakage, message in cases:
            with self.subTest(breakage=breakage):
                broken = os.path.join(self.scratch, "broken.html")
                with open(broken, "w", encoding="utf-8") as file:
                    file.write(page.replace("<style>", f"<script>{breakage}</script><style>", 1))
                self.browser.open("file://" + broken)
                self.wait(
                    lambda: not self.run_js("return document.getElementById('Falha').hidden"), "the failure message"
                )
                self.assertTrue(self.text("Falha").startswith(message), self.text("Falha"))
                self.assertTrue(self.run_js("return document.getElementById('Frase').disabled"))
                self.browser.errors()  # the breakage's own


if __name__ == "__main__":
    unittest.main(verbosity=2)
