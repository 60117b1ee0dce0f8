#!/usr/bin/python3
"""The browser page's timings in headless Chromium, from file://, printed beside their aims. Figures, not a test.

- Load to interactive: from the start of the navigation until Frase has the focus and the core has filled the
  lists, against a page with one text box that takes the focus, the two taking turns in the same run.
- Enter to answer: from the Enter key's event until its answer stands laid out in Mensag, and until the next
  frame begins, with the demo adventure's lists and with 10,000 entries in each list.

Usage: bench/web-timing.py [BUILD_DIR] [--runs N] [--rounds N]   (default: build/default, after ./test.sh)"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

FRAME_MS = 16
# The moment a page is interactive, as the page itself sees it: Frase focused, and, on a page that has the
# vocabulary lists, the core's entries in them.
WATCH_INTERACTIVE = """
(() => {
  let focused = null;
  const check = () => {
    const lists = document.getElementById("Verbos");
    if (focused !== null && (!lists || lists.options.length > 0) && window.kwirpInteractive === undefined)
      window.kwirpInteractive = performance.now();
  };
  document.addEventListener("focusin", (event) => {
    if (event.target.id === "Frase" && focused === null) { focused = performance.now(); check(); }
  }, true);
  new MutationObserver(check).observe(document, { childList: true, subtree: true });
})();
"""
# Listens after the page's own handler: the answer's layout is forced, then the next frame is awaited.
WATCH_ENTER = """
window.kwirpEnters = [];
window.addEventListener("keydown", (event) => {
  if (event.key !== "Enter") return;
  document.getElementById("Mensag").getBoundingClientRect();
  const laidOut = performance.now() - event.timeStamp;
  requestAnimationFrame((frame) => window.kwirpEnters.push([laidOut, frame - event.timeStamp]));
});
"""
ONE_TEXT_BOX = """<!DOCTYPE html>
<html lang="pt-BR"><head><meta charset="utf-8"><title>Uma caixa de texto</title></head>
<body><textarea id="Frase" rows="1"></textarea>
<script>document.getElementById("Frase").focus();</script></body></html>
"""


def percentile(values, fraction):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def row(figure, value, baseline="", ratio="", aim=""):
    print(f"  {figure:<44} {value:>10}  {baseline:<28} {ratio:>6}  {aim}")


def start_browser():
    options = webdriver.ChromeOptions()
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                     "--window-size=800,600"):
        options.add_argument(argument)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def large_adventure(work, tool, demo):
    """The demo adventure with 10,000 entries in each list, ":VERBO1:VERBA1:" and ":NOME1:COISA1:" onwards, and
    the answer of the costliest phrase: its words in the last entries, so that each lookup reads a whole list."""
    count = 10000
    folder = os.path.join(work, "grande")
    shutil.copytree(demo, folder)
    code = f"{count:03X}"
    shutil.copy(os.path.join(demo, "001001000.txt"), os.path.join(folder, code + code + "000.txt"))

    def items(first, second):
        return "".join(f'<item><property name="text"><string>:{first}{i}:{second}{i}:</string></property></item>\n'
                       for i in range(1, count + 1))
    form = os.path.join(work, "grande.ui")
    with open(form, "w", encoding="utf-8") as file:
        file.write('<ui version="4.0"><widget class="QWidget" name="TForm1">\n'
                   f'<widget class="QListWidget" name="Verbos">\n{items("VERBO", "VERBA")}</widget>\n'
                   f'<widget class="QListWidget" name="Palavs">\n{items("NOME", "COISA")}</widget>\n'
                   '</widget></ui>\n')
    page = os.path.join(work, "grande.html")
    subprocess.run([tool, folder, "--vocabulary", form, "-o", page], check=True)
    return page, f"VERBA{count} A COISA{count}"


def time_load(driver, pages, runs):
    script = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_INTERACTIVE})
    times = {name: [] for name in pages}
    try:
        for run in range(runs):
            # Turn about, so that drift falls on both alike.
            for name in (list(pages) if run % 2 == 0 else list(reversed(pages))):
                driver.get("about:blank")
                driver.get("file://" + pages[name])
                WebDriverWait(driver, 30).until(
                    lambda d: d.execute_script("return window.kwirpInteractive !== undefined"))
                times[name].append(driver.execute_script("return window.kwirpInteractive"))
    finally:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": script["identifier"]})
    return times


def time_enter(driver, page, phrase, rounds):
    driver.get("file://" + page)
    WebDriverWait(driver, 30).until(
        lambda d: d.execute_script("return document.querySelectorAll('#Verbos option').length > 0"))
    driver.execute_script(WATCH_ENTER)
    for _ in range(rounds):
        # The phrase as typed (already upper-case), then a real Enter through the browser's input pipeline.
        driver.execute_script("document.getElementById('Frase').value = arguments[0]", phrase)
        for kind in ("keyDown", "keyUp"):
            driver.execute_cdp_cmd("Input.dispatchKeyEvent", {
                "type": kind, "key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13,
                **({"text": "\r"} if kind == "keyDown" else {})})
    WebDriverWait(driver, 30).until(lambda d: d.execute_script("return window.kwirpEnters.length") >= rounds)
    answer = driver.execute_script("return document.getElementById('Mensag').textContent")
    return driver.execute_script("return window.kwirpEnters"), answer


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build/default")
    parser.add_argument("--runs", type=int, default=20, help="loads of each page (default: 20)")
    parser.add_argument("--rounds", type=int, default=500, help="Enters on each page (default: 500)")
    arguments = parser.parse_args()
    if arguments.runs < 1 or arguments.rounds < 1:
        parser.error("--runs and --rounds need a whole number above 0")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tool = os.path.join(arguments.build, "tools", "kwirp-web")
    demo_page = os.path.join(arguments.build, "kwirp-demo.html")
    for needed in (tool, demo_page):
        if not os.path.exists(needed):
            sys.exit(f"web-timing.py: no {needed}; build with emcc on the PATH first")

    work = tempfile.mkdtemp(prefix="kwirp-web-timing-")
    driver = start_browser()
    try:
        box = os.path.join(work, "caixa.html")
        with open(box, "w", encoding="utf-8") as file:
            file.write(ONE_TEXT_BOX)
        large_page, large_phrase = large_adventure(work, tool, os.path.join(root, "demo"))
        print(f"The page in headless Chromium ({driver.capabilities.get('browserVersion', '?')}), from file://, "
              f"on {os.cpu_count()} cores; load average {os.getloadavg()[0]:.2f}")

        loads = time_load(driver, {"page": os.path.abspath(demo_page), "box": box}, arguments.runs)
        page, box_ms = statistics.median(loads["page"]), statistics.median(loads["box"])
        print(f"\nLoad to interactive ({arguments.runs} loads of each, median)")
        row("demo page: Frase focused, core ready", f"{page:.1f} ms", f"one text box {box_ms:.1f} ms",
            f"{page / box_ms:.2f}", f"aim: at most 1.5: {'met' if page <= 1.5 * box_ms else 'MISSED'}")
        row("demo page, slowest load", f"{max(loads['page']):.1f} ms", f"one text box {max(loads['box']):.1f} ms")

        for what, page, phrase in (("the demo's lists", os.path.abspath(demo_page), "PEGUE A MALA"),
                                   ("10,000 entries in each list", large_page, large_phrase)):
            enters, answer = time_enter(driver, page, phrase, arguments.rounds)
            laid_out = [e[0] for e in enters]
            frame = [e[1] for e in enters]
            p99 = percentile(laid_out, 0.99)
            print(f"\nEnter on {phrase}, {what} ({arguments.rounds} Enters; answer: {answer!r})")
            row("Enter to answer laid out, p99", f"{p99:.2f} ms", "", "",
                f"aim: under {FRAME_MS:.1f} ms: {'met' if p99 < FRAME_MS else 'MISSED'}")
            row("Enter to answer laid out, median", f"{statistics.median(laid_out):.2f} ms")
            row("Enter to the next frame, median and p99",
                f"{statistics.median(frame):.1f}, {percentile(frame, 0.99):.1f} ms")
    finally:
        driver.quit()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
