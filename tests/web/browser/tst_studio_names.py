"""The studio names each answer by its phrase, in one browser engine (the first argument): the file list shows
the phrase beside each file, from its comment or from the word lists, and is a list box driven by the keys;
the filter finds answers by a phrase or a word; the editor's title names the phrase; and the map has places
for a verb alone and for a phrase without a known verb."""

import os
import sys
import unittest

from selenium.webdriver.common.keys import Keys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from studiodriver import StudioCase, cp1252  # noqa: E402

FOLDER = {
    "verbos.txt": cp1252(":OLHAR:OLHE:\r\n:LER:LEIA:\r\n"),
    "substantivos.txt": cp1252(":CARTA:\r\n:ÓCULOS:\r\n"),
    "000000000.txt": b"msg Hein?\r\n",
    "001000000.txt": b"msg Nada de mais.\r\n",
    "002001000.txt": b"msg Uma carta.\r\n",
    "002001002.txt": cp1252("// LEIA A CARTA COM OS ÓCULOS\r\nmsg Agora sim.\r\n"),
    "009000000.txt": b"msg Nunca.\r\n",
    "notas.txt": b"the walkthrough's notes\n",
}
NAMES = sorted(FOLDER)


class StudioNames(StudioCase):
    def setUp(self):
        self.open_studio()
        self.open_files(FOLDER)

    def options(self):
        """Each option as [file name, accessible name, phrase shown, aria-current, tabindex, shown]."""
        return self.run_js("""return [...document.querySelectorAll('#Arquivos [role=option]')].map((o) => {
            const phrase = o.parentElement.querySelector('.frase');
            return [o.textContent, o.getAttribute('aria-label'), phrase ? phrase.textContent : null,
                    o.getAttribute('aria-current'), o.tabIndex, !o.parentElement.hidden]; })""")

    def option(self, name):
        return next(option for option in self.options() if option[0] == name)

    def focused(self):
        """The name of the option that has the focus, or the focused element's id (waited for after a key:
        Firefox may hand back before the page has taken it)."""
        return self.run_js("""const e = document.activeElement;
            return e.getAttribute('role') === 'option' ? e.textContent : e.id;""")

    def focus_on(self, expected):
        self.wait(lambda: self.focused() == expected, f"the focus on {expected}")

    def selected(self):
        return [option[0] for option in self.options() if option[3] == "true"]

    def shown(self):
        return [option[0] for option in self.options() if option[5]]

    def click_option(self, name):
        self.run_js(
            "[...document.querySelectorAll('#Arquivos button')].find((b) => b.textContent === arguments[0]).click()",
            name,
        )

    def type_filter(self, text):
        self.run_js(
            "const f = document.getElementById('Filtro'); f.value = ''; f.dispatchEvent(new Event('input')); f.focus();"
        )
        if text:
            self.browser.keys(text)
            # Firefox may hand back before the page has taken every key.
            self.wait(lambda: self.run_js("return document.getElementById('Filtro').value") == text, "the typing")

    # --- The phrases -------------------------------------------------------------------------------------------
    def test_each_file_shows_its_phrase(self):
        """The comment's phrase where the first line names one, else the lists'; a file no phrase reaches says
        why, and one that is no answer shows none. The option's name gives the file and the phrase."""
        no_phrase = self.words("no phrase: no phrase gives this name", "sem frase: nenhuma frase dá este nome")
        any_phrase = self.words(
            "(any phrase whose first word is not a verb)", "(qualquer frase cuja primeira palavra não seja um verbo)"
        )
        for name, phrase in (
            ("000000000.txt", any_phrase),
            ("001000000.txt", "OLHAR"),
            ("002001000.txt", "LER CARTA"),
            ("002001002.txt", "LEIA A CARTA COM OS ÓCULOS"),
            ("009000000.txt", no_phrase),
            ("notas.txt", None),
            ("verbos.txt", None),
        ):
            with self.subTest(name=name):
                _, label, shown, _, _, _ = self.option(name)
                if phrase is None:
                    self.assertIsNone(shown)
                    self.assertEqual(label, name)
                else:
                    self.assertTrue(shown.startswith(phrase), shown)
                    self.assertEqual(label, f"{name}, {shown}")
        self.assertEqual([option[0] for option in self.options()], NAMES)
        self.assert_no_errors()

    def test_phrases_follow_the_comment_and_the_lists(self):
        """A comment saved into an answer names its phrase at once; a word list saved with another first word
        gives the answers without a comment their new phrases."""
        self.click_option("002001000.txt")
        self.wait(lambda: self.editor()[0] == "002001000.txt", "the answer in the editor")
        self.edit("// LEIA A CARTA\nmsg Uma carta.\n")
        self.click("Salvar")
        self.wait(lambda: self.option("002001000.txt")[2] == "LEIA A CARTA", "the comment's phrase")
        self.assertEqual(self.text("EditorTitulo"), "002001000.txt — LEIA A CARTA")
        self.save_list("verbos.txt", ":OLHAR:OLHE:\n:LEIA:LER:\n")
        self.wait(lambda: self.option("001000000.txt")[2] == "OLHAR", "the list read again")
        self.assertEqual(self.option("000000000.txt")[0], "000000000.txt")
        self.assertEqual(self.option("002001000.txt")[2], "LEIA A CARTA")
        # A verb-alone answer of LER now reads its first word.
        self.type_filter("")
        self.run_js("document.querySelector(\"#Mapa button[data-file='002000000.txt']\").click()")
        self.wait(lambda: self.editor()[0] == "002000000.txt", "the verb alone made")
        self.assertEqual(self.option("002000000.txt")[2], "LEIA")

    # --- The list box ------------------------------------------------------------------------------------------
    def test_keys_move_and_enter_opens(self):
        """One Tab stop for the whole list; the arrows, Home and End move the focus among the options and leave
        the selection with the file open; Enter opens the focused file, which becomes the selected one."""
        self.assertEqual(self.run_js("return document.getElementById('Arquivos').getAttribute('role')"), "listbox")
        self.assertEqual([option[4] for option in self.options()].count(0), 1)
        self.type_filter("")
        self.browser.keys(Keys.TAB)
        self.focus_on(NAMES[0])
        for key, expected in (
            (Keys.ARROW_DOWN, NAMES[1]),
            (Keys.ARROW_DOWN, NAMES[2]),
            (Keys.ARROW_UP, NAMES[1]),
            (Keys.END, NAMES[-1]),
            (Keys.ARROW_DOWN, NAMES[-1]),
            (Keys.HOME, NAMES[0]),
            (Keys.ARROW_UP, NAMES[0]),
            (Keys.ARROW_DOWN, NAMES[1]),
        ):
            with self.subTest(key=key, expected=expected):
                self.browser.keys(key)
                self.focus_on(expected)
                self.assertEqual(self.selected(), [])
                holders = [option[0] for option in self.options() if option[4] == 0]
                self.assertEqual(holders, [expected])
        self.browser.keys(Keys.ENTER)
        self.wait(lambda: self.editor()[0] == NAMES[1], "the focused file open")
        self.assertEqual(self.selected(), [NAMES[1]])
        # Back in the list by the keys: the one Tab stop is the open file, and Tab leaves the list at once.
        self.type_filter("")
        self.browser.keys(Keys.TAB)
        self.focus_on(NAMES[1])
        self.browser.keys(Keys.TAB)
        self.focus_on("FrasePedida")
        self.browser.chord(Keys.SHIFT, Keys.TAB)
        self.focus_on(NAMES[1])
        self.assert_no_errors()

    def test_type_ahead(self):
        """Letters typed in the list go to the next file whose name or phrase starts with them, in any case and
        with or without accents."""
        self.type_filter("")
        self.browser.keys(Keys.TAB)
        self.focus_on(NAMES[0])
        self.browser.keys("le")
        self.focus_on("002001000.txt")  # LER CARTA
        self.browser.keys("i")
        self.focus_on("002001002.txt")  # LEIA A CARTA COM OS ÓCULOS
        self.browser.keys(Keys.HOME)
        self.browser.keys("n")
        self.focus_on("notas.txt")
        self.assertEqual(self.selected(), [])
        self.assertEqual(self.editor()[0], self.words("No file open", "Nenhum arquivo aberto"))

    def test_selection_follows_the_open_file(self):
        """Opened by a click, by the map or by the editor closing, the selected option is the file in the
        editor."""
        self.click_option("002001002.txt")
        self.wait(lambda: self.editor()[0] == "002001002.txt", "the click's file")
        self.assertEqual(self.selected(), ["002001002.txt"])
        self.click_cell("001000000.txt")
        self.wait(lambda: self.editor()[0] == "001000000.txt", "the map's file")
        self.assertEqual(self.selected(), ["001000000.txt"])
        self.assertEqual([option[0] for option in self.options() if option[4] == 0], ["001000000.txt"])
        # A click on the phrase beside the name opens the file too.
        self.run_js(
            "[...document.querySelectorAll('#Arquivos li')].find((li) => li.firstChild.textContent === "
            "'002001000.txt').querySelector('.frase').click()"
        )
        self.wait(lambda: self.editor()[0] == "002001000.txt", "the phrase's file")
        self.assertEqual(self.selected(), ["002001000.txt"])

    # --- The filter --------------------------------------------------------------------------------------------
    def test_filter(self):
        """The filter keeps the files whose name or phrase holds every word typed, in any case and with or
        without accents, says how many, and the keys move among those shown only."""
        self.assertEqual(
            self.run_js("return document.getElementById('FiltroContagem').getAttribute('aria-live')"), "polite"
        )
        self.assertEqual(
            self.run_js("return document.getElementById('Filtro').labels[0].textContent"),
            self.words("Find an answer by a phrase or a word", "Encontrar uma resposta por uma frase ou uma palavra"),
        )
        both = ["002001000.txt", "002001002.txt"]
        for typed, expected in (
            ("LEIA A CARTA COM OS ÓCULOS", ["002001002.txt"]),
            ("carta", both),
            ("oculos", ["002001002.txt"]),
            ("Óculos carta", ["002001002.txt"]),
            ("leia carta", ["002001002.txt"]),
            ("002001", both),
            ("OLHAR", ["001000000.txt"]),
            ("NOTAS.TXT", ["notas.txt"]),
        ):
            with self.subTest(typed=typed):
                self.type_filter(typed)
                self.assertEqual(self.shown(), expected)
                self.assertEqual(
                    self.text("FiltroContagem"),
                    self.words(
                        f"{len(expected)} of {len(NAMES)} files match.",
                        f"{len(expected)} de {len(NAMES)} arquivos correspondem.",
                    ),
                )
        self.type_filter("carta")
        self.browser.keys(Keys.TAB)
        self.focus_on(both[0])
        self.browser.keys(Keys.END)
        self.focus_on(both[1])
        self.browser.keys(Keys.HOME)
        self.focus_on(both[0])

        self.type_filter("<b>nada</b>")
        self.assertEqual(self.shown(), [])
        self.assertEqual(
            self.text("FiltroContagem"),
            self.words('No file matches "<b>nada</b>".', 'Nenhum arquivo corresponde a "<b>nada</b>".'),
        )
        self.assertEqual(self.run_js("return document.querySelectorAll('#FiltroContagem b').length"), 0)
        self.type_filter("")
        self.assertEqual(self.shown(), NAMES)
        self.assertEqual(self.text("FiltroContagem"), "")
        self.assert_no_errors()

    # --- The editor's title ------------------------------------------------------------------------------------
    def test_editor_title_names_the_phrase(self):
        for name, title in (
            ("002001002.txt", "002001002.txt — LEIA A CARTA COM OS ÓCULOS"),
            ("002001000.txt", "002001000.txt — LER CARTA"),
            ("notas.txt", "notas.txt"),
        ):
            with self.subTest(name=name):
                self.click_option(name)
                self.wait(lambda name=name: self.editor()[0] == name, name + " in the editor")
                self.assertEqual(self.text("EditorTitulo"), title)

    # --- The map's new places ----------------------------------------------------------------------------------
    def test_map_places_for_no_verb_and_verb_alone(self):
        """The first row is the phrases without a verb, whose one place is 000000000.txt; the first column is
        each verb alone. Their cells open their files, or make the file a verb alone lacks."""
        heads = self.run_js("""const t = document.querySelector('#Mapa table');
            return [[...t.tHead.querySelectorAll('th')].map((th) => th.textContent),
                    [...t.tBodies[0].querySelectorAll('th')].map((th) => th.textContent),
                    [...t.tBodies[0].rows[0].querySelectorAll('td')]
                      .map((td) => td.querySelectorAll('button').length)]""")
        self.assertEqual(heads[0], [self.words("(verb alone)", "(verbo sozinho)"), "CARTA", "ÓCULOS"])
        self.assertEqual(heads[1], [self.words("(no verb)", "(sem verbo)"), "OLHAR", "LER"])
        self.assertEqual(heads[2], [1, 0, 0])
        label = self.run_js(
            "return document.querySelector(\"#Mapa button[data-file='000000000.txt']\").getAttribute('aria-label')"
        )
        self.assertEqual(
            label,
            self.words(
                "A phrase whose first word is not a verb gives 000000000.txt, which is here.",
                "Uma frase cuja primeira palavra não é um verbo dá 000000000.txt, que está aqui.",
            ),
        )
        self.click_cell("000000000.txt")
        self.wait(lambda: self.editor()[0] == "000000000.txt", "000000000.txt from the map")
        self.assertEqual(self.editor()[1], "msg Hein?\n")
        self.click_cell("001000000.txt")
        self.wait(lambda: self.editor()[0] == "001000000.txt", "a verb alone from the map")

        # LER alone is missing: its cell makes it, with a comment naming the verb, and the list names it.
        self.assertEqual(
            self.run_js("return document.querySelector(\"#Mapa button[data-file='002000000.txt']\").textContent"), "·"
        )
        self.click_cell("002000000.txt")
        self.wait(lambda: self.editor()[0] == "002000000.txt", "the verb alone made")
        self.assertEqual(self.editor()[1], "// LER\n")
        self.assertEqual(self.pending(), ["002000000.txt"])
        self.assertEqual(self.option("002000000.txt")[2], "LER")
        self.assertEqual(self.text("EditorTitulo"), "002000000.txt — LER")
        self.wait(
            lambda: (
                self.run_js("return document.querySelector(\"#Mapa button[data-file='002000000.txt']\").textContent")
                == "✓"
            ),
            "the map's cell answered",
        )
        self.assert_no_errors()


class GroupedMapPlaces(StudioCase):
    def test_verbs_alone_in_groups(self):
        """With more than 40 verbs a cell of the first column counts a group's verbs alone, and opens them
        beside the first nouns, each verb alone in a place of its own."""
        self.open_studio()
        verbs = b"".join(b":V%c%c:\r\n" % (65 + i // 26, 65 + i % 26) for i in range(41))
        self.open_files({"verbos.txt": verbs, "substantivos.txt": b":MALA:\r\n", "002000000.txt": b"msg x\r\n"})
        first = "return document.querySelector('#Mapa tbody tr:nth-child(2) td button')"
        self.assertEqual(self.run_js(first + ".textContent"), "1")
        self.assertEqual(
            self.run_js(first + ".getAttribute('aria-label')"),
            self.words(
                "VAA (001000000.txt) to VAB (002000000.txt), each verb alone: 1 of 2 is answered",
                "VAA (001000000.txt) a VAB (002000000.txt), cada verbo sozinho: 1 de 2 tem resposta",
            ),
        )
        self.run_js(first + ".click()")
        self.wait(lambda: self.run_js("return document.querySelectorAll('#Mapa tbody tr').length") == 3, "the group")
        self.assertEqual(
            self.run_js("return [...document.querySelectorAll('#Mapa td button')].map((b) => b.dataset.file)"),
            ["000000000.txt", "001000000.txt", "001001000.txt", "002000000.txt", "002001000.txt"],
        )
        self.click_cell("002000000.txt")
        self.wait(lambda: self.editor()[0] == "002000000.txt", "the verb alone from the group")
        self.assert_no_errors()


if __name__ == "__main__":
    unittest.main(verbosity=2)
