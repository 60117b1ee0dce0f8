#!/usr/bin/python3
"""kwirp-check's report in headless chromium, as an author looks at it: the picture's cells against the
files of a small adventure, the summary against the tool's own, what a screen reader is told of a cell,
text from the lists kept as text, the grouped picture of a large vocabulary, and axe-core's verdict. Every
page is opened from file:// with the network off.

Run by ctest with KWIRP_CHECK_TOOL (kwirp-check), KWIRP_TEST_DATA (tests/data) and KWIRP_AXE (axe-core's
script, which dev/install-deps.sh --checks installs with npm)."""

import os
import shutil
import subprocess
import tempfile
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By

TOOL = os.environ["KWIRP_CHECK_TOOL"]
FIXTURE = os.path.join(os.environ["KWIRP_TEST_DATA"], "coverage-adventure")
AXE = os.environ["KWIRP_AXE"]


def english():
    environment = {k: v for k, v in os.environ.items() if k not in ("LANGUAGE", "LC_ALL", "LC_MESSAGES")}
    environment["LANG"] = "C.UTF-8"
    return environment


def form(verbs, nouns):
    """A Qt Designer form holding just the two lists."""

    def items(entries):
        return "".join(f'<item><property name="text"><string>{e}</string></property></item>' for e in entries)

    return f'<ui><widget name="Verbos">{items(verbs)}</widget><widget name="Palavs">{items(nouns)}</widget></ui>'


class Report(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="kwirp-report-")
        options = webdriver.ChromeOptions()
        for argument in (
            "--headless=new",
            "--no-sandbox",
            "--disable-gpu",
            "--disable-dev-shm-usage",
            "--window-size=1000,800",
        ):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        cls.driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        cls.driver.execute_cdp_cmd("Network.enable", {})
        cls.driver.execute_cdp_cmd(
            "Network.emulateNetworkConditions",
            {"offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0},
        )

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def report(self, folder, vocabulary, environment=None):
        """Writes the report of `folder`, opens it, and gives kwirp-check's standard output."""
        page = os.path.join(self.scratch, "report.html")
        run = subprocess.run(
            [TOOL, "--report", page, "--vocabulary", vocabulary, folder],
            capture_output=True,
            env=environment or english(),
        )
        self.assertEqual(run.stderr, b"")
        self.driver.get_log("browser")
        self.driver.get("file://" + page)
        return run.stdout.decode("utf-8")

    def cells(self):
        return self.driver.execute_script(
            "return [...document.querySelectorAll('#grid tbody td')].map(c => [c.dataset.file, c.className,"
            " c.querySelector('[aria-hidden]') && c.querySelector('[aria-hidden]').textContent])"
        )

    def test_cells_agree_with_the_files(self):
        output = self.report(FIXTURE, os.path.join(FIXTURE, "vocabulary.ui"))
        files = set(os.listdir(FIXTURE))
        # The row without a verb has one place, beside the verbs alone: 000000000.txt.
        expected = [["000000000.txt", "c0", "·"]] + [[None, "", None]] * 3
        for verb in (1, 2, 3):
            alone = f"{verb:03X}000000.txt"
            expected.append([alone, "ca", "✓"] if alone in files else [alone, "c0", "·"])
            for noun in (1, 2, 3):
                name = f"{verb:03X}{noun:03X}000.txt"
                pairs = sum(f"{verb:03X}{noun:03X}{second:03X}.txt" in files for second in (1, 2, 3))
                answered = name in files
                expected.append(
                    [
                        name,
                        "ca" if answered else "c1" if pairs else "c0",
                        ("✓" if answered else "·") + (str(pairs) if pairs else ""),
                    ]
                )
        self.assertEqual(self.cells(), expected)
        # The summary is kwirp-check's own last line.
        self.assertEqual(self.driver.find_element(By.ID, "summary").text, output.splitlines()[-1])
        self.assertEqual(
            [e.text for e in self.driver.find_elements(By.CSS_SELECTOR, "#grid thead th")],
            ["(verb alone)", "MALA", "PORTA", "<B>CAIXA</B>"],
        )
        # What looks like markup in the lists stays text: no element came of it.
        self.assertEqual(self.driver.find_elements(By.TAG_NAME, "b"), [])
        unreachable = [e.text.split(":")[0] for e in self.driver.find_elements(By.CSS_SELECTOR, "#unreachable li")]
        self.assertEqual(unreachable, ["004001000.txt", "009000000.txt", "00a001000.txt"])
        self.assertEqual(
            [e.text for e in self.driver.find_elements(By.CSS_SELECTOR, "#pronoun li")],
            ["002000001.txt: ABRIR-A MALA (as the first phrase, or after one without a noun)"],
        )
        rows = [
            [c.text for c in row.find_elements(By.CSS_SELECTOR, "th, td")]
            for row in self.driver.find_elements(By.CSS_SELECTOR, "#verbs tbody tr")
        ]
        self.assertEqual(
            rows,
            [
                ["PEGAR", "001", "1 of 3", "yes", "2 of 9", "0"],
                ["ABRIR", "002", "1 of 3", "no", "0 of 9", "1"],
                ["LER", "003", "1 of 3", "no", "0 of 9", "0"],
            ],
        )
        self.assertEqual(
            self.driver.find_element(By.ID, "unknown-verb").text,
            "A phrase whose first word is not a verb gives 000000000.txt, which is missing.",
        )
        self.assertEqual(self.driver.get_log("browser"), [])

    # A screen reader's name for a cell, and the mouse's tooltip, give its phrase and its file.
    def test_cell_names_its_phrase_and_file(self):
        self.report(FIXTURE, os.path.join(FIXTURE, "vocabulary.ui"))
        for name, said in (
            ("001001000.txt", "PEGAR MALA gives 001001000.txt, which is here; 2 second nouns answer after it"),
            ("003002000.txt", "LER PORTA gives 003002000.txt, which is missing"),
            ("002003000.txt", "ABRIR <B>CAIXA</B> gives 002003000.txt, which is missing"),
            ("001000000.txt", "PEGAR gives 001000000.txt, which is here"),
            ("002000000.txt", "ABRIR gives 002000000.txt, which is missing"),
            ("000000000.txt", "A phrase whose first word is not a verb gives 000000000.txt, which is missing."),
        ):
            cell = self.driver.find_element(By.CSS_SELECTOR, f"#grid td[data-file='{name}']")
            self.assertEqual(cell.accessible_name, said)
            self.assertEqual(cell.get_attribute("title"), said)

    # The folder's name heads the page as text, whatever it holds.
    def test_folder_name_stays_text(self):
        folder = os.path.join(self.scratch, '<i>aventura<i> & "x"')
        shutil.copytree(FIXTURE, folder)
        self.report(folder, os.path.join(folder, "vocabulary.ui"))
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "h1").text, 'What <i>aventura<i> & "x" answers')
        self.assertEqual(self.driver.title, 'What <i>aventura<i> & "x" answers')
        self.assertEqual(self.driver.find_elements(By.TAG_NAME, "i"), [])

    def test_portuguese(self):
        environment = english()
        # A Brazilian system's locale, from the tests' own locale folder: Debian 13 ignores LANGUAGE under
        # C.UTF-8.
        environment["LANG"] = "pt_BR.UTF-8"
        environment["LOCPATH"] = os.environ["KWIRP_TEST_LOCPATH"]
        output = self.report(FIXTURE, os.path.join(FIXTURE, "vocabulary.ui"), environment)
        self.assertEqual(self.driver.find_element(By.TAG_NAME, "html").get_attribute("lang"), "pt-BR")
        summary = self.driver.find_element(By.ID, "summary").text
        self.assertEqual(summary, output.splitlines()[-1])
        self.assertTrue(summary.startswith("Resumo:"), summary)
        cell = self.driver.find_element(By.CSS_SELECTOR, "#grid td[data-file='001001000.txt']")
        self.assertIn("001001000.txt", cell.accessible_name)
        self.assertNotIn("which is here", cell.accessible_name)

    # Hundreds of entries: the picture groups them, says how, and its cells still add up to the files.
    def test_large_vocabulary_groups(self):
        folder = tempfile.mkdtemp(dir=self.scratch)
        count = 200
        with open(os.path.join(folder, "lists.ui"), "w", encoding="utf-8") as file:
            file.write(form([f":V{i}:" for i in range(count)], [f":N{i}:" for i in range(count)]))
        singles = 0
        for verb in range(1, count + 1, 3):
            for noun in range(1, count + 1, 7):
                with open(os.path.join(folder, f"{verb:03X}{noun:03X}000.txt"), "wb") as file:
                    file.write(b"msg ok\r\n")
                singles += 1
        self.report(folder, os.path.join(folder, "lists.ui"))
        self.assertIn(
            "each row stands for up to 5 verbs and each column for up to 5 nouns",
            self.driver.find_element(By.ID, "grid-how").text,
        )
        # 40 groups each way, after the row without a verb and the column of the verbs alone.
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#grid tbody tr")), 41)
        self.assertEqual(len(self.driver.find_elements(By.CSS_SELECTOR, "#grid thead th")), 41)
        cells = self.cells()
        shown = [int(text) for row in range(1, 41) for _, _, text in cells[row * 41 + 1 : (row + 1) * 41]]
        self.assertEqual(sum(shown), singles)
        self.assertEqual([text for row in range(1, 41) for _, _, text in cells[row * 41 : row * 41 + 1]], ["0"] * 40)
        first = self.driver.find_element(By.CSS_SELECTOR, "#grid tbody tr:nth-child(2) td:nth-of-type(2)")
        self.assertRegex(
            first.accessible_name, r"^V0 N0 \(001001000\.txt\) to V4 N4 \(005005000\.txt\): \d+ of 25 phrases"
        )
        alone = self.driver.find_element(By.CSS_SELECTOR, "#grid tbody tr:nth-child(2) td")
        self.assertEqual(
            alone.accessible_name, "V0 (001000000.txt) to V4 (005000000.txt), each verb alone: 0 of 5 are answered"
        )
        self.assertEqual(self.axe_violations(), [])

    def axe_violations(self):
        if not os.path.exists(AXE):
            self.fail(f"axe-core is not installed ({AXE}): dev/install-deps.sh --checks installs it")
        with open(AXE, encoding="utf-8") as file:
            self.driver.execute_script(file.read())
        found = self.driver.execute_async_script(
            "const done = arguments[0];axe.run(document).then((r) => done(r.violations), (e) => done(String(e)))"
        )
        return [(v["id"], [n["target"] for n in v["nodes"]]) for v in found]

    # axe-core, put in from outside (the page runs no script of its own), on the picture of each kind.
    def test_accessibility_checker(self):
        self.report(FIXTURE, os.path.join(FIXTURE, "vocabulary.ui"))
        self.assertEqual(self.axe_violations(), [])


if __name__ == "__main__":
    unittest.main()
