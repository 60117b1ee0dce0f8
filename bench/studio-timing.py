#!/usr/bin/python3
"""The authors' studio's figures, beside their aims. Figures, not a test.

- Size: kwirp-studio.html raw and gzipped, as a web server sends it (aim: under 250 KB gzipped).
- Load to ready, from file://: from the start of the navigation until the studio's engine is ready and its
  words are on the page.
- Opening a 200 x 200 adventure (200 verbs, 200 nouns, 3,653 answers): from handing the studio the folder's
  files until the map stands on the page, which needs only the files' names, and until the findings do too,
  once every answer is read (aim: under 2 s).

Usage: bench/studio-timing.py [BUILD_DIR] [--runs N] [--engines LIST]   (default: build/default; Chromium)"""
import argparse
import gzip
import json
import os
import random
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "browser"))
import engines  # noqa: E402


def adventure():
    """200 verbs, 200 nouns, and answers to 3,653 of their phrases, the same in every run."""
    chosen = random.Random(200).sample([(v, n) for v in range(1, 201) for n in range(1, 201)], 3653)
    files = {"verbos.txt": "".join(":VERBO%03d:\n" % i for i in range(1, 201)),
             "substantivos.txt": "".join(":COISA%03d:\n" % i for i in range(1, 201))}
    for verb, noun in chosen:
        files["%03x%03x000.txt" % (verb, noun)] = "msg Resposta %d, %d.\r\n" % (verb, noun)
    return files


def wait(browser, script, seconds=60):
    deadline = time.monotonic() + seconds
    while not browser.run(script):
        if time.monotonic() > deadline:
            raise RuntimeError("waited in vain: " + script)
        time.sleep(0.01)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", nargs="?", default="build/default")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--engines", default="chromium")
    options = parser.parse_args()
    studio = os.path.abspath(os.path.join(options.build, "kwirp-studio.html"))
    with open(studio, "rb") as file:
        page = file.read()
    print("kwirp-studio.html: %d bytes, %d gzipped (aim: under 250 KB gzipped)"
          % (len(page), len(gzip.compress(page, 9))))

    files = adventure()
    for name in options.engines.split(","):
        browser = engines.start(name)
        try:
            ready, mapped, opening = [], [], []
            for _ in range(options.runs):
                browser.open("file://" + studio)
                wait(browser, "return Boolean(window.kwirpStudio && window.kwirpStudio.ready)")
                ready.append(browser.run("return window.kwirpStudio.readyAt"))
                times = browser.run("""
                    const files = Object.entries(JSON.parse(arguments[0])).map(([n, t]) => new File([t], n));
                    const started = performance.now();
                    let map = null;
                    new MutationObserver((changes, observer) => {
                      if (document.querySelector("#Mapa table")) { map = performance.now() - started; observer.disconnect(); }
                    }).observe(document.getElementById("Mapa"), { childList: true });
                    return window.kwirpStudio.openFiles("grande", files).then(() => {
                      if (!document.querySelector("#Mapa table") || !document.getElementById("Resumo").textContent)
                        throw new Error("not shown");
                      return [map, performance.now() - started];
                    });""", json.dumps(files))
                mapped.append(times[0])
                opening.append(times[1])
            print("%s %s: ready %.0f ms after the navigation began; opening 200 x 200 with 3,653 answers: "
                  "the map in %.0f ms, the findings in %.0f ms, worst %.0f ms (aim: under 2,000 ms); median of "
                  "%d runs" % (name, browser.version(), statistics.median(ready), statistics.median(mapped),
                               statistics.median(opening), max(opening), options.runs))
        finally:
            browser.quit()


if __name__ == "__main__":
    main()
