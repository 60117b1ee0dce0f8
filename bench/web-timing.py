#!/usr/bin/python3
"""The browser page's timings, from file://, printed beside their aims. Figures, not a test.

- Load to interactive, in each engine (headless Chromium, Firefox ESR and WebKitGTK): from the start of the
  navigation until Frase has the focus and the core has filled the lists, against a page with one text box that
  takes the focus, the two taking turns in the same run; and the first answer, from the start of the navigation
  until the answer to a phrase entered the moment the page is interactive stands in Mensag, beside the same on
  another page given with --earlier (the page as it was before a change).
- Enter to answer, in Chromium: from the Enter key's event until its answer stands laid out in Mensag, and until
  the next frame begins, with the demo adventure's lists and with 10,000 entries in each list.

Usage: bench/web-timing.py [BUILD_DIR] [--runs N] [--rounds N] [--engines LIST] [--earlier PAGE]
(default: build/default, after ./test.sh; all three engines)"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web", "browser"))
import engines  # noqa: E402 (the page's tests' drivers of the three engines)

FRAME_MS = 16
# The moment a page is interactive, as the page itself sees it: Frase focused, and, on a page that has the
# vocabulary lists, the core's entries in them. There, a phrase is entered at once, as a player would, and the
# moment its answer stands in Mensag is the first answer. The first script of a copy of each page, in every
# engine alike.
WATCH_INTERACTIVE = """
(() => {
  let focused = null;
  const answer = () => {
    const frase = document.getElementById("Frase");
    frase.value = "PEGUE A MALA";
    frase.setSelectionRange(12, 12);
    new MutationObserver((changes, observer) => {
      window.kwirpAnswered = performance.now();
      observer.disconnect();
    }).observe(document.getElementById("Mensag"), { childList: true, subtree: true, characterData: true });
    frase.dispatchEvent(new KeyboardEvent("keydown", { key: "Enter", code: "Enter", keyCode: 13, bubbles: true,
                                                       cancelable: true }));
  };
  const check = () => {
    const lists = document.getElementById("Verbos");
    // (Firefox may give a page the focus without a focus event, when its window is in the background.)
    if (focused === null && document.activeElement && document.activeElement.id === "Frase")
      focused = performance.now();
    if (focused !== null && (!lists || lists.options.length > 0) && window.kwirpInteractive === undefined) {
      window.kwirpInteractive = performance.now();
      if (lists) setTimeout(answer);
    }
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


def watched(page, work, role):
    """A copy of the page whose first script is the watch, named for its role: the page and the earlier page may
    well share a file name."""
    with open(page, encoding="utf-8") as file:
        text = file.read()
    copy = os.path.join(work, "watched-" + role + ".html")
    with open(copy, "w", encoding="utf-8") as file:
        file.write(text.replace("<head>", "<head><script>" + WATCH_INTERACTIVE + "</script>", 1))
    return copy


def wait(condition, seconds=30):
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            raise TimeoutError("the page did not come to the point measured")
        time.sleep(0.02)


def large_adventure(work, tool, demo):
    """The demo adventure with 10,000 entries in each list, ":VERBO1:VERBA1:" and ":NOME1:COISA1:" onwards, and
    the answer of the costliest phrase: its words in the last entries, so that each lookup reads a whole list."""
    count = 10000
    folder = os.path.join(work, "grande")
    shutil.copytree(demo, folder)
    code = f"{count:03X}"
    shutil.copy(os.path.join(demo, "001001000.txt"), os.path.join(folder, code + code + "000.txt"))

    def items(first, second):
        return "".join(
            f'<item><property name="text"><string>:{first}{i}:{second}{i}:</string></property></item>\n'
            for i in range(1, count + 1)
        )

    form = os.path.join(work, "grande.ui")
    with open(form, "w", encoding="utf-8") as file:
        file.write(
            '<ui version="4.0"><widget class="QWidget" name="TForm1">\n'
            f'<widget class="QListWidget" name="Verbos">\n{items("VERBO", "VERBA")}</widget>\n'
            f'<widget class="QListWidget" name="Palavs">\n{items("NOME", "COISA")}</widget>\n'
            "</widget></ui>\n"
        )
    page = os.path.join(work, "grande.html")
    subprocess.run([tool, folder, "--vocabulary", form, "-o", page], check=True)
    return page, f"VERBA{count} A COISA{count}"


def time_load(browser, pages, runs):
    """Each page's loads to interactive, and to the first answer on pages with the game."""
    times = {name: [] for name in pages}
    answers = {name: [] for name in pages}
    for run in range(runs):
        # Turn about, so that drift falls on all alike.
        for name in list(pages) if run % 2 == 0 else list(reversed(pages)):
            browser.open("about:blank")
            browser.open("file://" + pages[name])
            wait(lambda: browser.run("return window.kwirpInteractive !== undefined"))
            times[name].append(browser.run("return window.kwirpInteractive"))
            if browser.run("return document.getElementById('Verbos') !== null"):
                wait(lambda: browser.run("return window.kwirpAnswered !== undefined"))
                answers[name].append(browser.run("return window.kwirpAnswered"))
    return times, answers


def time_enter(browser, page, phrase, rounds):
    driver = browser.driver
    browser.open("file://" + page)
    wait(lambda: browser.run("return document.querySelectorAll('#Verbos option').length > 0"))
    driver.execute_script(WATCH_ENTER)
    for _ in range(rounds):
        # The phrase as typed (already upper-case), then a real Enter through the browser's input pipeline.
        driver.execute_script("document.getElementById('Frase').value = arguments[0]", phrase)
        for kind in ("keyDown", "keyUp"):
            driver.execute_cdp_cmd(
                "Input.dispatchKeyEvent",
                {
                    "type": kind,
                    "key": "Enter",
                    "code": "Enter",
                    "windowsVirtualKeyCode": 13,
                    **({"text": "\r"} if kind == "keyDown" else {}),
                },
            )
    wait(lambda: driver.execute_script("return window.kwirpEnters.length") >= rounds)
    answer = driver.execute_script("return document.getElementById('Mensag').textContent")
    return driver.execute_script("return window.kwirpEnters"), answer


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("build", nargs="?", default="build/default")
    parser.add_argument("--runs", type=int, default=20, help="loads of each page (default: 20)")
    parser.add_argument("--rounds", type=int, default=500, help="Enters on each page (default: 500)")
    parser.add_argument(
        "--engines",
        default="chromium,firefox,webkit",
        help="the engines to load the pages in (default: chromium,firefox,webkit)",
    )
    parser.add_argument("--earlier", metavar="PAGE", help="the demo's page as it was, for the first answer")
    arguments = parser.parse_args()
    if arguments.runs < 1 or arguments.rounds < 1:
        parser.error("--runs and --rounds need a whole number above 0")
    chosen = arguments.engines.split(",")
    if not chosen or any(name not in ("chromium", "firefox", "webkit") for name in chosen):
        parser.error("--engines takes chromium, firefox and webkit, separated by commas")
    if arguments.earlier and not os.path.isfile(arguments.earlier):
        parser.error(f"no page {arguments.earlier}")
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    tool = os.path.join(arguments.build, "tools", "kwirp-web")
    demo_page = os.path.join(arguments.build, "kwirp-demo.html")
    for needed in (tool, demo_page):
        if not os.path.exists(needed):
            sys.exit(f"web-timing.py: no {needed}; build with emcc on the PATH first")

    work = tempfile.mkdtemp(prefix="kwirp-web-timing-")
    try:
        box = os.path.join(work, "caixa.html")
        with open(box, "w", encoding="utf-8") as file:
            file.write(ONE_TEXT_BOX)
        pages = {"page": watched(os.path.abspath(demo_page), work, "page"), "box": watched(box, work, "box")}
        if arguments.earlier:
            pages["earlier"] = watched(os.path.abspath(arguments.earlier), work, "earlier")
        print(f"The page from file://, on {os.cpu_count()} cores; load average {os.getloadavg()[0]:.2f}")
        for name in chosen:
            browser = engines.start(name)
            try:
                print(f"\nLoad to interactive in {name} {browser.version()} ({arguments.runs} loads of each, median)")
                loads, answers = time_load(browser, pages, arguments.runs)
            finally:
                browser.quit()
            page, box_ms = statistics.median(loads["page"]), statistics.median(loads["box"])
            aim = f"aim: at most 1.5: {'met' if page <= 1.5 * box_ms else 'MISSED'}" if name == "chromium" else ""
            row(
                "demo page: Frase focused, core ready",
                f"{page:.1f} ms",
                f"one text box {box_ms:.1f} ms",
                f"{page / box_ms:.2f}",
                aim,
            )
            row("demo page, slowest load", f"{max(loads['page']):.1f} ms", f"one text box {max(loads['box']):.1f} ms")
            first = statistics.median(answers["page"])
            if arguments.earlier:
                earlier = statistics.median(answers["earlier"])
                row(
                    "first phrase answered",
                    f"{first:.1f} ms",
                    f"the earlier page {earlier:.1f} ms",
                    f"{first / earlier:.2f}",
                    f"aim: no later: {'met' if first <= earlier else 'MISSED'}",
                )
            else:
                row("first phrase answered", f"{first:.1f} ms")

        if "chromium" not in chosen:
            return
        browser = engines.start("chromium")
        try:
            large_page, large_phrase = large_adventure(work, tool, os.path.join(root, "demo"))
            for what, page, phrase in (
                ("the demo's lists", os.path.abspath(demo_page), "PEGUE A MALA"),
                ("10,000 entries in each list", large_page, large_phrase),
            ):
                enters, answer = time_enter(browser, page, phrase, arguments.rounds)
                laid_out = [e[0] for e in enters]
                frame = [e[1] for e in enters]
                p99 = percentile(laid_out, 0.99)
                print(f"\nEnter on {phrase} in chromium, {what} ({arguments.rounds} Enters; answer: {answer!r})")
                row(
                    "Enter to answer laid out, p99",
                    f"{p99:.2f} ms",
                    "",
                    "",
                    f"aim: under {FRAME_MS:.1f} ms: {'met' if p99 < FRAME_MS else 'MISSED'}",
                )
                row("Enter to answer laid out, median", f"{statistics.median(laid_out):.2f} ms")
                row(
                    "Enter to the next frame, median and p99",
                    f"{statistics.median(frame):.1f}, {percentile(frame, 0.99):.1f} ms",
                )
        finally:
            browser.quit()
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
