"""The authors' studio at the keyboard and on a narrow screen, in one browser engine (the first argument), with
key presses the browser makes itself (WebDriver actions to the focused element): the map a grid and the findings
a list box, each one Tab stop moved through with the arrows; the shortcuts to the places an author goes to
often; and the panes as tabs below the desktop's width. Environment: KWIRP_STUDIO (the page)."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from engines import Keys  # noqa: E402
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from studiodriver import DESKTOP, ENGINE, StudioCase  # noqa: E402

# Three verbs by four nouns, two of their phrases answered; three findings: an answer saved as UTF-8, one to a
# verb the lists lack, one with a line the game does not know.
SMALL = {
    "verbos.txt": b":PEGAR:PEGUE:\r\n:OLHAR:OLHE:\r\n:ABRIR:ABRA:\r\n",
    "substantivos.txt": b":MALA:\r\n:PORTA:\r\n:CHAVE:\r\n:LIVRO:\r\n",
    "000000000.txt": b"msg Hein?\r\n",
    "001001000.txt": "msg Você pegou a mala.\r\n".encode(),
    "002003000.txt": b"msg Uma chave.\r\n",
    "009001000.txt": b"msg Nenhum verbo.\r\n",
    "003002000.txt": b"msg Aberta.\r\nvoar longe\r\n",
}

# Thirty verbs: more rows than the map shows at once.
TALL = {
    "verbos.txt": b"".join(b":V%03d:\r\n" % i for i in range(1, 31)),
    "substantivos.txt": b":MALA:\r\n:PORTA:\r\n:CHAVE:\r\n",
    "000000000.txt": b"msg Hein?\r\n",
    "001001000.txt": b"msg x\r\n",
}

# Two hundred verbs by two hundred nouns: the map shows them in groups.
LARGE = {
    "verbos.txt": b"".join(b":V%03d:\n" % i for i in range(1, 201)),
    "substantivos.txt": b"".join(b":N%03d:\n" % i for i in range(1, 201)),
    "003004000.txt": b"msg x\r\n",
}

# Where the focus is in the map: [row, column] of its cell among the cells of the map's body (the row's header
# not counted), the cell's file or group, and how many of the map's cells are Tab stops; null outside the map.
MAP_FOCUS = """
  const map = document.getElementById("Mapa"), at = document.activeElement;
  if (!map.contains(at) || !at.closest("tbody")) return null;
  const tr = at.closest("tr");
  return [[...tr.parentNode.rows].indexOf(tr), [...tr.cells].indexOf(at.closest("td")) - 1,
          at.dataset.file || at.dataset.key,
          [...map.querySelectorAll("tbody button")].filter((b) => b.tabIndex === 0).length];"""

# The focused finding: its index, its text, which options say they are selected, and the list's Tab stops.
FINDING_FOCUS = """
  const options = [...document.querySelectorAll("#Achados [role=option]")], at = document.activeElement;
  return [options.indexOf(at), at.textContent,
          options.filter((o) => o.getAttribute("aria-selected") === "true").map((o) => options.indexOf(o)),
          options.filter((o) => o.tabIndex === 0).length];"""

# What has the focus, named: an element by its id, the game's phrase box as "Jogo/Frase".
FOCUSED = """
  const at = document.activeElement;
  if (at && at.id === "Jogo") { const inner = at.contentDocument.activeElement; return "Jogo/" + (inner && inner.id); }
  if (at && at.closest("#Mapa")) return "Mapa";
  if (at && at.closest("#Achados")) return "Achados";
  return at ? at.id : null;"""


class StudioKeys(StudioCase):
    # --- Keys as the browser makes them ---------------------------------------------------------------------
    def press(self, *keys):
        for key in keys:
            self.browser.keys(key)

    def chord(self, modifier, key):
        self.browser.chord(modifier, key)

    def shortcut(self, letter):
        """Alt+Shift+letter, both held while the letter is pressed."""
        if ENGINE == "firefox":
            down = [{"type": "keyDown", "value": key} for key in (Keys.ALT, Keys.SHIFT, letter)]
            up = [{"type": "keyUp", "value": key} for key in (letter, Keys.SHIFT, Keys.ALT)]
            self.browser._perform({"type": "key", "id": "keyboard", "actions": down + up})
        else:
            chain = ActionChains(self.browser.driver).key_down(Keys.ALT).key_down(Keys.SHIFT).send_keys(letter)
            chain.key_up(Keys.SHIFT).key_up(Keys.ALT).perform()

    def focus(self, element_id):
        self.run_js("document.getElementById(arguments[0]).focus()", element_id)

    def focused(self):
        return self.run_js(FOCUSED)

    def map_focus(self):
        return self.run_js(MAP_FOCUS)

    def cell_at(self, row, column):
        return self.run_js(
            "const tr = document.querySelector('#Mapa tbody').rows[arguments[0]];"
            "const b = tr.cells[arguments[1] + 1].querySelector('button'); return b.dataset.file || b.dataset.key;",
            row,
            column,
        )

    def map_size(self):
        return self.run_js(
            "const body = document.querySelector('#Mapa tbody');"
            "return [body.rows.length, body.rows[body.rows.length - 1].cells.length - 1]"
        )

    def to_cell(self, row, column):
        """From the first cell, by the arrows."""
        self.shortcut("M")
        # A game starting again (after a file made) hands the focus back to where it was asked from.
        self.wait(lambda: self.map_focus() is not None or self.shortcut("M"), "the focus in the map")
        self.chord(Keys.CONTROL, Keys.HOME)
        self.press(*[Keys.ARROW_DOWN] * row, *[Keys.ARROW_RIGHT] * column)
        self.assertEqual(self.map_focus()[:2], [row, column])

    def open_small(self):
        self.open_studio()
        self.open_files(SMALL)
        self.wait_for_findings()

    def wait_for_findings(self):
        """The findings shown, and the game started: as it starts it takes the focus and hands it back to where
        the author was when it was asked for, which keys pressed meanwhile would have moved."""
        self.wait(
            lambda: self.run_js("return document.querySelectorAll('#Achados [role=option]').length >= 3"),
            "the findings",
        )
        self.wait(
            lambda: self.run_js(
                "const game = document.getElementById('Jogo').contentDocument;"
                "return Boolean(game && game.readyState === 'complete' && game.querySelector('#Verbos option'))"
            ),
            "the game",
        )

    # --- The map ----------------------------------------------------------------------------------------------
    def test_map_grid_keys(self):
        """Each key of the grid from a cell inside it, and at its edges, where the focus stays: the focus and the
        one Tab stop move together."""
        self.open_small()
        rows, columns = self.map_size()
        last_row, last_column = rows - 1, columns - 1
        # Its first row holds one place only (the answer to no verb), below its first column's: the keys go
        # to the nearest cell a row has, and stay where a row has no other.
        cases = [
            # (from, keys, to)
            ((2, 2), [Keys.ARROW_RIGHT], (2, 3)),
            ((2, 2), [Keys.ARROW_LEFT], (2, 1)),
            ((2, 2), [Keys.ARROW_DOWN], (3, 2)),
            ((2, 2), [Keys.ARROW_UP], (1, 2)),
            ((2, 2), [Keys.HOME], (2, 0)),
            ((2, 2), [Keys.END], (2, last_column)),
            ((2, 2), [(Keys.CONTROL, Keys.HOME)], (0, 0)),
            ((2, 2), [(Keys.CONTROL, Keys.END)], (last_row, last_column)),
            ((1, 3), [Keys.ARROW_UP], (0, 0)),
            ((0, 0), [Keys.ARROW_DOWN], (1, 0)),
            ((0, 0), [Keys.ARROW_UP], (0, 0)),
            ((0, 0), [Keys.ARROW_RIGHT], (0, 0)),
            ((0, 0), [Keys.END], (0, 0)),
            ((1, 0), [Keys.ARROW_LEFT], (1, 0)),
            ((last_row, last_column), [Keys.ARROW_DOWN], (last_row, last_column)),
            ((last_row, last_column), [Keys.ARROW_RIGHT], (last_row, last_column)),
            ((1, 1), [Keys.PAGE_DOWN], (last_row, 1)),  # the whole map in sight: a page is all of it
            ((last_row, 1), [Keys.PAGE_UP], (0, 0)),
        ]
        for start, keys, (row, column) in cases:
            with self.subTest(start=start, keys=keys):
                self.to_cell(*start)
                for key in keys:
                    if isinstance(key, tuple):
                        self.chord(*key)
                    else:
                        self.press(key)
                self.assertEqual(self.map_focus(), [row, column, self.cell_at(row, column), 1])

    def test_map_page_keys(self):
        """Page Down and Page Up move by the rows in sight, keeping the column, the cell they reach in sight, and
        stop at the ends."""
        self.open_studio()
        self.open_files(TALL)
        rows, _ = self.map_size()
        self.to_cell(1, 1)
        self.press(Keys.PAGE_DOWN)
        row, column = self.map_focus()[:2]
        page = row - 1
        self.assertEqual(column, 1)
        self.assertGreater(page, 1)
        self.assertLess(row, rows - 1)
        in_sight = """const map = document.getElementById("Mapa").getBoundingClientRect();
            const cell = document.activeElement.getBoundingClientRect();
            return cell.top >= map.top - 1 && cell.bottom <= map.bottom + 1;"""  # to the pixel a scroll reaches
        self.assertTrue(self.run_js(in_sight))
        self.press(Keys.PAGE_DOWN, Keys.PAGE_DOWN, Keys.PAGE_DOWN)
        self.assertEqual(self.map_focus()[:2], [rows - 1, 1])
        self.assertTrue(self.run_js(in_sight))
        self.press(Keys.PAGE_UP)
        self.assertEqual(self.map_focus()[:2], [rows - 1 - page, 1])
        # Up to the first row, whose one place is the nearest to the column.
        self.press(Keys.PAGE_UP, Keys.PAGE_UP, Keys.PAGE_UP)
        self.assertEqual(self.map_focus()[:3], [0, 0, "000000000.txt"])

    def test_one_tab_stop_each(self):
        """The findings and the map are one Tab stop each, which is the item the keyboard was last on."""
        self.open_small()
        # From the phrase box: Make its file, the encoding fix, the findings, and out of them to the editor.
        self.focus("FrasePedida")
        for expected in ("CriarResposta", "Corrigir", "Achados", "Editor"):
            self.press(Keys.TAB)
            self.assertEqual(self.focused(), expected)
            if expected == "Achados":
                # Selected as the focus comes in; a window the driver left without the system's focus (Firefox
                # here) is told of no focus coming in.
                selected = [0] if self.run_js("return document.hasFocus()") else []
                self.assertEqual(self.run_js(FINDING_FOCUS)[0::2], [0, selected])
                self.press(Keys.ARROW_DOWN)
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.run_js(FINDING_FOCUS)[0::2] + self.run_js(FINDING_FOCUS)[3:], [1, [1], 1])
        # In the map, one Tab leaves it either way, and one comes back to the cell the keyboard left.
        in_map = "return document.getElementById('Mapa').contains(document.activeElement)"
        self.to_cell(1, 1)
        self.press(Keys.TAB)
        self.assertFalse(self.run_js(in_map))
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.map_focus(), [1, 1, self.cell_at(1, 1), 1])
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertFalse(self.run_js(in_map))
        self.press(Keys.TAB)
        self.assertEqual(self.map_focus(), [1, 1, self.cell_at(1, 1), 1])

    def test_enter_and_space_open_or_make(self):
        """Enter or Space on a cell does what a click does: opens its answer, or makes the answer it lacks. The
        map drawn again after the new file keeps the keyboard on the same cell."""
        self.open_small()
        for key, file, made in (
            (Keys.ENTER, "001001000.txt", False),
            (Keys.SPACE, "002003000.txt", False),
            (Keys.ENTER, "003004000.txt", True),
            (Keys.SPACE, "001004000.txt", True),
        ):
            with self.subTest(key=key, file=file):
                row, column = self.run_js(
                    "const b = document.querySelector(`#Mapa button[data-file='${arguments[0]}']`);"
                    "const tr = b.closest('tr'); return [[...tr.parentNode.rows].indexOf(tr),"
                    " [...tr.cells].indexOf(b.closest('td')) - 1]",
                    file,
                )
                self.to_cell(row, column)
                self.press(key)
                # The editor's title names the file, with its phrase after it.
                self.wait(lambda file=file: self.editor()[0].split(" ")[0] == file, file + " in the editor")
                self.assertEqual(self.focused(), "Editor")
                if made:
                    self.assertIn("// ", self.editor()[1])
                    self.wait(
                        lambda file=file: (
                            self.run_js(
                                "return document.querySelector(`#Mapa button[data-file='${arguments[0]}']`)"
                                ".textContent",
                                file,
                            )
                            == "✓"
                        ),
                        "the made answer on the map",
                    )
                # Back to the map: on the same cell, drawn anew or not.
                self.shortcut("M")
                self.assertEqual(self.map_focus(), [row, column, file, 1])

    def test_focus_kept_when_drawn_again(self):
        """A change read from the folder draws the map and the findings again while the author is on them: the
        focus stays on the same cell, by its phrase, and on the same finding, by its text, though a new finding
        comes before it."""
        self.open_studio(served=True)
        if not self.has_private_folder():
            self.skipTest(f"{ENGINE} gives a page no folder to write in")

        def on_finding():
            self.shortcut("C")
            self.press(Keys.ARROW_DOWN)

        def finding():
            at, text, selected, stops = self.run_js(FINDING_FOCUS)
            return [text, selected == [at], stops]

        for name, go, where, drawn in (
            ("map", lambda: self.to_cell(2, 2), self.map_focus, "#Mapa table"),
            ("findings", on_finding, finding, "#Achados [role=option]"),
        ):
            with self.subTest(name):
                self.open_private_folder(SMALL)
                self.wait_for_findings()
                go()
                before = where()
                self.run_js(
                    f"document.querySelector('{drawn}').dataset.old = '1';"
                    "document.getElementById('Jogo').contentWindow.kwirpOld = true"
                )
                # An answer saved as UTF-8 elsewhere: a cell answered, and a finding before the focused one.
                self.run_async("""
                    const file = await window.testFolder.getFileHandle("001002000.txt", { create: true });
                    const writable = await file.createWritable();
                    await writable.write("msg Av\\u00f3.\\r\\n");
                    await writable.close();""")
                # The folder is read again as the tab comes back into view.
                self.run_js("document.dispatchEvent(new Event('visibilitychange'))")
                self.wait(
                    lambda drawn=drawn: self.run_js(
                        "return document.querySelectorAll('#Achados [role=option]').length === 4 &&"
                        f" !document.querySelector('{drawn}').dataset.old"
                    ),
                    "the map and the findings drawn again",
                )
                # The game starts again on the new files, and hands the focus back as it does.
                self.wait(
                    lambda: self.run_js(
                        "const frame = document.getElementById('Jogo'), game = frame.contentWindow;"
                        "return !game.kwirpOld && game.document.readyState === 'complete' &&"
                        " document.activeElement !== frame"
                    ),
                    "the game started again",
                )
                self.assertEqual(where(), before)
        # The finding moved down one, with the focus.
        self.assertEqual(self.run_js(FINDING_FOCUS)[0], 2)

    def test_back_from_a_group(self):
        """Enter on a group shows its part, on the part's first cell; Back to the whole map puts the focus back
        on the group's cell."""
        self.open_studio()
        self.open_files(LARGE)
        self.to_cell(2, 3)
        group = self.map_focus()[2]
        self.press(Keys.ENTER)
        self.wait(lambda: self.run_js("return !document.getElementById('MapaVoltar').hidden"), "the group's part")
        self.assertEqual(self.map_focus()[:2] + self.map_focus()[3:], [0, 0, 1])
        self.press(Keys.ARROW_RIGHT, Keys.ARROW_DOWN)
        self.assertEqual(self.map_focus()[:2], [1, 1])
        # Shift+Tab to the way back, and a click on it.
        self.chord(Keys.SHIFT, Keys.TAB)
        self.assertEqual(self.focused(), "MapaVoltar")
        self.browser.click("MapaVoltar")
        self.assertEqual(self.map_focus(), [2, 3, group, 1])
        self.assertTrue(self.run_js("return document.getElementById('MapaVoltar').hidden"))

    # --- The findings ---------------------------------------------------------------------------------------
    def test_findings_keys(self):
        """Up, Down, Home and End through the findings, stopping at the ends, with the selection on the focused
        one; Enter opens its line."""
        self.open_small()
        count = self.run_js("return document.querySelectorAll('#Achados [role=option]').length")
        self.shortcut("C")
        for keys, index in (
            ([Keys.ARROW_DOWN], 1),
            ([Keys.ARROW_DOWN] * count, count - 1),
            ([Keys.ARROW_UP], count - 2),
            ([Keys.HOME], 0),
            ([Keys.ARROW_UP], 0),
            ([Keys.END], count - 1),
        ):
            with self.subTest(keys=keys):
                self.press(*keys)
                at, _, selected, stops = self.run_js(FINDING_FOCUS)
                self.assertEqual([at, selected, stops], [index, [index], 1])
        self.assertEqual(self.run_js("return document.getElementById('Achados').getAttribute('role')"), "listbox")
        # Enter on the finding about the line the game does not know: that line, selected in the editor.
        self.press(Keys.HOME)
        for _ in range(count):
            if "003002000.txt" in self.run_js(FINDING_FOCUS)[1]:
                break
            self.press(Keys.ARROW_DOWN)
        self.assertIn("003002000.txt", self.run_js(FINDING_FOCUS)[1])
        self.press(Keys.ENTER)
        self.assertEqual([self.editor()[0].split(" ")[0], self.editor()[2]], ["003002000.txt", "voar longe"])
        self.assertEqual(self.focused(), "Editor")

    # --- The shortcuts --------------------------------------------------------------------------------------
    def test_shortcuts(self):
        """Each shortcut from the editor and from inside the game takes the focus to its place, typing nothing
        where it was pressed; each place names its shortcut, and the page lists them all with Save's."""
        self.open_small()
        self.click_cell("001001000.txt")
        text = self.editor()[1]
        phrase = (
            "const game = document.getElementById('Jogo').contentDocument;"
            "const box = game && game.getElementById('Frase'); return box ? box.value : null"
        )
        self.wait(lambda: self.run_js(phrase) is not None, "the game")
        typed = self.run_js(phrase)
        places = [("F", "FrasePedida"), ("C", "Achados"), ("M", "Mapa"), ("J", "Jogo/Frase"), ("R", "Repetir")]
        for letter, place in places:
            for start in ("Editor", "Jogo/Frase"):
                with self.subTest(letter=letter, start=start):
                    if start == "Editor":
                        self.focus("Editor")
                    else:
                        self.shortcut("J")
                        self.wait(lambda: self.focused() == "Jogo/Frase", "the game's phrase box")
                    self.assertEqual(self.focused(), start)
                    self.shortcut(letter)
                    self.assertEqual(self.focused(), place)
        self.assertEqual(self.editor()[1], text)
        self.assertEqual(self.run_js(phrase), typed)
        named = self.run_js("""return ["FrasePedida", "Achados", "Mapa", "Jogo", "Repetir", "Salvar", "Editor"]
            .map((id) => document.getElementById(id).getAttribute("aria-keyshortcuts"))""")
        self.assertEqual(
            named,
            ["Alt+Shift+F", "Alt+Shift+C", "Alt+Shift+M", "Alt+Shift+J", "Alt+Shift+R", "Control+S", "Control+S"],
        )
        listed = self.run_js("return [...document.querySelectorAll('#AtalhosLista li')].map((li) => li.textContent)")
        words = self.run_js(
            "return ['phraseAnswer', 'findings', 'map', 'play', 'replay', 'save']"
            ".map((name) => document.querySelector(`[data-text=${name}]`).textContent)"
        )
        for keys, said in zip(
            ["Alt+Shift+F", "Alt+Shift+C", "Alt+Shift+M", "Alt+Shift+J", "Alt+Shift+R", "Ctrl+S"], words, strict=True
        ):
            self.assertIn(f"{keys} {said}", listed)
        self.assertTrue(self.run_js("return document.getElementById('Atalhos').getBoundingClientRect().height > 0"))

    def test_save_key(self):
        """Ctrl+S in the editor saves, as it did."""
        self.open_small()
        self.click_cell("002003000.txt")
        self.focus("Editor")
        self.press(Keys.END, "!")
        self.chord(Keys.CONTROL, "s")
        self.wait(lambda: self.pending() is not None and "002003000.txt" in " ".join(self.pending()), "the save")
        self.assertIn("002003000.txt", self.status())
        self.assertEqual(self.focused(), "Editor")

    # --- A narrow screen --------------------------------------------------------------------------------------
    def test_panes_as_tabs(self):
        """At a phone's width one pane at a time, chosen by its tab, by a tap or by the arrows; opening a file
        shows the editor, the game's shortcut the game; at the desktop's width every pane again, and no tabs."""
        self.open_small()
        panes = ["SecaoArquivos", "SecaoEditor", "SecaoJogo", "Repeticao", "SecaoAchados", "SecaoMapa"]
        shown = """return [...arguments[0]].filter((id) => document.getElementById(id).offsetHeight > 0)"""
        tabs_shown = "return document.getElementById('Paineis').offsetHeight > 0"
        try:
            self.browser.viewport(360, 740)
            self.wait(lambda: self.run_js(tabs_shown), "the tabs")
            self.assertEqual(self.run_js(shown, panes), ["SecaoArquivos"])
            self.assertEqual(
                self.run_js("return document.getElementById('SecaoArquivos').getAttribute('role')"), "tabpanel"
            )
            # A tap on Play: the game, right below the tabs, with no other pane above it.
            self.browser.click("AbaJogo")
            self.assertEqual(self.run_js(shown, panes), ["SecaoJogo"])
            self.assertLess(
                self.run_js(
                    "return document.getElementById('SecaoJogo').getBoundingClientRect().top"
                    " - document.getElementById('Paineis').getBoundingClientRect().bottom"
                ),
                40,
            )
            # The arrows move between the tabs, each showing its pane; Home and End to the ends.
            self.focus("AbaJogo")
            for key, tab, pane in (
                (Keys.ARROW_RIGHT, "AbaRepeticao", "Repeticao"),
                (Keys.ARROW_RIGHT, "AbaAchados", "SecaoAchados"),
                (Keys.ARROW_RIGHT, "AbaMapa", "SecaoMapa"),
                (Keys.ARROW_RIGHT, "AbaArquivos", "SecaoArquivos"),
                (Keys.ARROW_LEFT, "AbaMapa", "SecaoMapa"),
                (Keys.HOME, "AbaArquivos", "SecaoArquivos"),
                (Keys.END, "AbaMapa", "SecaoMapa"),
            ):
                with self.subTest(key=key, tab=tab):
                    self.press(key)
                    self.assertEqual(self.focused(), tab)
                    self.assertEqual(self.run_js(shown, panes), [pane])
                    self.assertEqual(
                        self.run_js(
                            "return [...document.querySelectorAll('#Paineis [role=tab]')]"
                            ".filter((t) => t.getAttribute('aria-selected') === 'true' && t.tabIndex === 0)"
                            ".map((t) => t.id)"
                        ),
                        [tab],
                    )
            # Into the map from its tab, and Enter on an answer: the editor, with the answer.
            self.press(Keys.TAB)
            self.assertIsNotNone(self.map_focus())
            self.chord(Keys.CONTROL, Keys.HOME)
            self.press(Keys.ARROW_DOWN, Keys.ARROW_RIGHT)
            self.press(Keys.ENTER)
            self.wait(lambda: self.editor()[0].startswith("001001000.txt"), "the answer in the editor")
            self.assertEqual(self.run_js(shown, panes), ["SecaoEditor"])
            self.assertEqual(self.focused(), "Editor")
            # The game's shortcut shows the game.
            self.shortcut("J")
            self.wait(lambda: self.focused() == "Jogo/Frase", "the game's phrase box")
            self.assertEqual(self.run_js(shown, panes), ["SecaoJogo"])
            # A finding opens in the editor too.
            self.shortcut("C")
            self.assertEqual(self.run_js(shown, panes), ["SecaoAchados"])
            self.press(Keys.ENTER)
            self.assertEqual(self.run_js(shown, panes), ["SecaoEditor"])
            self.assertEqual(self.focused(), "Editor")
        finally:
            self.browser.viewport(*DESKTOP)
        self.wait(lambda: not self.run_js(tabs_shown), "the tabs gone")
        self.assertEqual(self.run_js(shown, panes), panes)
        self.assertIsNone(self.run_js("return document.getElementById('SecaoJogo').getAttribute('role')"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
