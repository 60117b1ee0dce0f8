#!/usr/bin/python3
"""The authors' studio's figures, beside their aims. Figures, not a test.

- Size: kwirp-studio.html raw and gzipped, as a web server sends it (aim: under 250 KB gzipped).
- Load to ready, from file://: from the start of the navigation until the studio's engine is ready and its
  words are on the page.
- Opening a 200 x 200 adventure (200 verbs, 200 nouns, 3,653 answers): from handing the studio the folder's
  files until the map stands on the page, which needs only the files' names, and until the findings do too,
  once every answer is read (aim: under 2 s). Twice: from files held in memory, and, where the engine's driver
  can hand a folder to the folder input (Chromium), from the same files on disk, as an author's folder comes.
- Replaying a 1,000-phrase walkthrough on that folder (Chromium): from Replay until the summary stands, its
  transcript held against the one kwirp-play made (aim: under 1 s), beside kwirp-play playing the same
  walkthrough natively on the same folder, in the same run.
- Reading that folder again, as the studio does whenever the author comes back to it (Chromium, from a folder
  it writes in: the origin's private file system, served from the loopback interface): with nothing changed,
  and with one answer changed, beside opening the same folder from the same place in the same run.
- The file list's phrases on that folder: the engine's one call that gives every file's phrase (aim: a small
  part of opening it), and the filter finding the answers of one noun, then showing all 3,655 files again,
  each with the page laid out after it (aim: under 100 ms).
- Moving through that map with the arrows (Chromium): from each key's event until the focus is on the next
  cell and the frame that shows it is painting (requestAnimationFrame), on the whole map (40 x 40 groups) and
  in a group's part, beside a Tab step between two controls in the same run (aim: under 16 ms, one frame).

Usage: bench/studio-timing.py [BUILD_DIR] [--runs N] [--engines LIST]   (default: build/default; Chromium)"""

import argparse
import functools
import gzip
import http.server
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests", "web", "browser"))
import engines  # noqa: E402


def adventure():
    """200 verbs, 200 nouns, and answers to 3,653 of their phrases, the same in every run."""
    chosen = random.Random(200).sample([(v, n) for v in range(1, 201) for n in range(1, 201)], 3653)
    files = {
        "verbos.txt": "".join(":VERBO%03d:\n" % i for i in range(1, 201)),
        "substantivos.txt": "".join(":COISA%03d:\n" % i for i in range(1, 201)),
    }
    for verb, noun in chosen:
        files["%03X%03X000.txt" % (verb, noun)] = "msg Resposta %d, %d.\r\n" % (verb, noun)
    return files


def walkthrough():
    """1,000 phrases of that adventure, half of them answered, the same in every run."""
    pick = random.Random(1000)
    answered = sorted(name for name in adventure() if name[0].isdigit())
    phrases = []
    for at in range(1000):
        if at % 2:
            name = pick.choice(answered)
            verb, noun = int(name[0:3], 16), int(name[3:6], 16)
        else:
            verb, noun = pick.randint(1, 200), pick.randint(1, 200)
        phrases.append("verbo%03d coisa%03d\n" % (verb, noun))
    return "".join(phrases)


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
    print(
        "kwirp-studio.html: %d bytes, %d gzipped (aim: under 250 KB gzipped)" % (len(page), len(gzip.compress(page, 9)))
    )

    files = adventure()
    on_disk = tempfile.mkdtemp(prefix="kwirp-grande-")
    for file, text in files.items():
        with open(os.path.join(on_disk, file), "w", encoding="cp1252", newline="") as out:
            out.write(text)
    try:
        for name in options.engines.split(","):
            browser = engines.start(name)
            # The desktop's layout, every pane in sight, as the figures have always been taken: narrower, the
            # panes are tabs and all but one out of sight.
            browser.viewport(1200, 800)
            try:
                measure(browser, studio, files, on_disk, options.runs)
                if browser.chromium:
                    measure_replay(browser, studio, files, on_disk, options)
                if browser.chromium:
                    measure_reading_again(browser, studio, files, options.runs)
                    measure_arrows(browser, studio, files, options.runs)
            finally:
                browser.quit()
    finally:
        shutil.rmtree(on_disk)


# The moments the map and the findings stand, from the moment the folder's files reach the studio.
WATCH_OPENING = """
  window.kwirpOpening = {};
  const mark = (name) => { if (!(name in window.kwirpOpening)) window.kwirpOpening[name] = performance.now(); };
  document.getElementById("AbrirPasta").addEventListener("change", () => mark("given"), true);
  new MutationObserver(() => { if (document.querySelector("#Mapa table")) mark("map"); })
    .observe(document.getElementById("Mapa"), { childList: true });
  new MutationObserver(() => { if (!document.getElementById("Publicar").disabled) mark("findings"); })
    .observe(document.getElementById("Publicar"), { attributes: true });"""


def open_studio(browser, studio):
    browser.open("file://" + studio)
    wait(browser, "return Boolean(window.kwirpStudio && window.kwirpStudio.ready)")
    browser.run(WATCH_OPENING)


def opened(browser):
    wait(browser, "return 'findings' in window.kwirpOpening")
    if not browser.run("return Boolean(document.querySelector('#Mapa table'))"):
        raise RuntimeError("the map is not shown")
    moments = browser.run("return window.kwirpOpening")
    return moments["map"] - moments["given"], moments["findings"] - moments["given"]


def measure(browser, studio, files, on_disk, runs):
    ready, in_memory, from_disk, names = [], [], [], []
    folder_input = getattr(browser, "driver", None) is not None and browser.name == "chromium"
    for _ in range(runs):
        open_studio(browser, studio)
        ready.append(browser.run("return window.kwirpStudio.readyAt"))
        browser.run(
            """
            const files = Object.entries(JSON.parse(arguments[0])).map(([n, t]) => new File([t], n));
            window.kwirpOpening.given = performance.now();
            window.kwirpStudio.openFiles("grande", files);""",
            json.dumps(files),
        )
        in_memory.append(opened(browser))
        names.append(browser.run(TIME_NAMES))
        if folder_input:
            open_studio(browser, studio)
            browser.driver.find_element("id", "AbrirPasta").send_keys(on_disk)
            from_disk.append(opened(browser))
    print(
        "%s %s: ready %.0f ms after the navigation began; median of %d runs"
        % (browser.name, browser.version(), statistics.median(ready), runs)
    )
    for what, times in (("held in memory", in_memory), ("on disk, through the folder input", from_disk)):
        if times:
            print(
                "  opening 200 x 200 with 3,653 answers %s: the map in %.0f ms, the findings in %.0f ms, "
                "worst %.0f ms (aim: under 2,000 ms)"
                % (
                    what,
                    statistics.median(t[0] for t in times),
                    statistics.median(t[1] for t in times),
                    max(t[1] for t in times),
                )
            )
    print(
        "  the file list's phrases: every file's from the engine in %.0f ms; the filter down to one noun's "
        "answers in %.0f ms and back to all in %.0f ms (aim: under 100 ms)"
        % tuple(statistics.median(t[at] for t in names) for at in range(3))
    )


# After the folder is open: the engine's phrases of every file, and the filter one way and back, each until
# the page is laid out again.
TIME_NAMES = """
  const filter = document.getElementById("Filtro");
  const list = document.getElementById("Arquivos");
  const timed = (work) => {
    const start = performance.now();
    work();
    void list.offsetHeight;
    return performance.now() - start;
  };
  const phrases = timed(() => JSON.parse(Module.UTF8ToString(Module._kwirp_studio_phrases())));
  const typed = (text) => timed(() => { filter.value = text; filter.dispatchEvent(new Event("input")); });
  return [phrases, typed("coisa007"), typed("")];"""


# The folder written into the origin's private file system, then opened as a folder the studio writes in.
MAKE_FOLDER = """
  const files = JSON.parse(arguments[0]);
  const root = await navigator.storage.getDirectory();
  try { await root.removeEntry("grande", { recursive: true }); } catch (missing) { }
  const folder = await root.getDirectoryHandle("grande", { create: true });
  const names = Object.keys(files);
  for (let at = 0; at < names.length; at += 64) {
    await Promise.all(names.slice(at, at + 64).map(async (name) => {
      const writable = await (await folder.getFileHandle(name, { create: true })).createWritable();
      await writable.write(files[name]);
      await writable.close();
    }));
  }
  window.benchFolder = folder;"""

# Each step's time in ms: the folder opened until the findings stand, then read again twice (the status says
# when), the second time after one answer changed on disk.
TIME_READING_AGAIN = """
  const status = document.getElementById("Estado");
  const said = (test) => new Promise((done) => {
    const look = () => (test(status.textContent) ? done() : setTimeout(look, 2));
    look();
  });
  let start = performance.now();
  await window.kwirpStudio.openDirectoryHandle(window.benchFolder);
  await new Promise((done) => {
    const look = () => (!document.getElementById("Publicar").disabled ? done() : setTimeout(look, 2));
    look();
  });
  const opening = performance.now() - start;
  status.textContent = "";
  start = performance.now();
  document.getElementById("RelerPasta").click();
  await said((text) => text.includes("grande"));
  const unchanged = performance.now() - start;
  const writable = await (await window.benchFolder.getFileHandle(arguments[0])).createWritable();
  await writable.write("msg Mudou.\\r\\n");
  await writable.close();
  start = performance.now();
  document.getElementById("RelerPasta").click();
  await said((text) => text.includes(arguments[0]));
  return [opening, unchanged, performance.now() - start];"""


def served(studio):
    """A loopback server of the studio's folder, and the studio's address there."""
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=os.path.dirname(studio))
    handler.log_message = lambda *arguments: None
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/%s" % (server.server_address[1], os.path.basename(studio))


def run_async(browser, body, *arguments):
    browser.run(
        "window.benchResult = undefined; (async () => {" + body + "})(...arguments)"
        ".then((v) => { window.benchResult = [v]; }, (e) => { window.benchResult = ['failed: ' + e]; })",
        *arguments,
    )
    wait(browser, "return window.benchResult !== undefined", 600)
    result = browser.run("return window.benchResult[0]")
    if isinstance(result, str) and result.startswith("failed"):
        raise RuntimeError(result)
    return result


# From Replay until the region's summary stands: [ms, the summary].
TIME_REPLAY = """
  const summary = document.getElementById("RepeticaoResumo");
  summary.textContent = "";
  const start = performance.now();
  document.getElementById("Repetir").click();
  await new Promise((done) => {
    const look = () => (summary.textContent ? done() : setTimeout(look, 1));
    look();
  });
  return [performance.now() - start, summary.textContent];"""


def measure_replay(browser, studio, files, on_disk, options):
    phrases = walkthrough()
    play = os.path.join(os.path.abspath(options.build), "tools", "kwirp-play")
    native = []
    for _ in range(options.runs):
        start = time.monotonic()
        transcript = subprocess.run(
            [play], cwd=on_disk, input=phrases.encode(), capture_output=True, check=True
        ).stdout.decode()
        native.append((time.monotonic() - start) * 1000)
    folder = dict(files, **{"walkthrough.txt": phrases, "walkthrough.expected": transcript})
    times = []
    for _ in range(options.runs):
        open_studio(browser, studio)
        browser.run(
            """
            const files = Object.entries(JSON.parse(arguments[0])).map(([n, t]) => new File([t], n));
            window.kwirpOpening.given = performance.now();
            window.kwirpStudio.openFiles("grande", files);""",
            json.dumps(folder),
        )
        opened(browser)
        times.append(run_async(browser, TIME_REPLAY))
    print(
        "  replaying a 1,000-phrase walkthrough on 200 x 200 (%d bytes of transcript): %.0f ms, worst %.0f ms "
        "(aim: under 1,000 ms); kwirp-play natively on the same folder, starting included: %.0f ms; the studio "
        'said "%s"; median of %d runs'
        % (
            len(transcript.encode()),
            statistics.median(t[0] for t in times),
            max(t[0] for t in times),
            statistics.median(native),
            times[-1][1],
            options.runs,
        )
    )


def measure_reading_again(browser, studio, files, runs):
    server, address = served(studio)
    try:
        browser.cdp(
            "Network.emulateNetworkConditions",
            {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1},
        )
        changed = sorted(name for name in files if name[0].isdigit())[0]
        times = []
        for _ in range(runs):
            browser.open(address)
            wait(browser, "return Boolean(window.kwirpStudio && window.kwirpStudio.ready)")
            run_async(browser, MAKE_FOLDER, json.dumps(files))
            times.append(run_async(browser, TIME_READING_AGAIN, changed))
    finally:
        server.shutdown()
    opening, unchanged, one = (statistics.median(t[at] for t in times) for at in range(3))
    print(
        "  reading the 200 x 200 folder again from a folder the studio writes in: %.0f ms with nothing changed "
        "(%.2fx opening it, %.0f ms), %.0f ms with one answer changed; median of %d runs"
        % (unchanged, unchanged / opening, opening, one, runs)
    )


# Each key's time: from its event (its timeStamp, on the page's clock), heard before the studio's own
# handlers, to the first animation frame after them, where the focus has moved.
WATCH_KEYS = """
  window.benchKeys = [];
  document.addEventListener("keydown", (event) => {
    const from = document.activeElement, at = event.timeStamp;
    requestAnimationFrame((now) => {
      window.benchKeys.push(document.activeElement !== from ? Math.max(now, performance.now()) - at : -1);
    });
  }, true);"""


def key_times(browser, key, steps):
    """Presses `key` `steps` times, one at a time, each once the last is painted: each step's time in ms."""
    from selenium.webdriver.common.action_chains import ActionChains

    browser.run("window.benchKeys = []")
    for step in range(steps):
        ActionChains(browser.driver).send_keys(key).perform()
        wait(browser, "return window.benchKeys.length > %d" % step)
    times = browser.run("return window.benchKeys")
    if min(times) < 0:
        raise RuntimeError("a key did not move the focus: %r" % times)
    return times


def measure_arrows(browser, studio, files, runs):
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.keys import Keys

    whole, part, tab = [], [], []
    for _ in range(runs):
        open_studio(browser, studio)
        browser.run(
            "window.kwirpOpening.given = performance.now();"
            "window.kwirpStudio.openFiles('grande', Object.entries(JSON.parse(arguments[0]))"
            ".map(([n, t]) => new File([t], n)))",
            json.dumps(files),
        )
        opened(browser)
        browser.run(WATCH_KEYS)
        # A Tab step between two controls, for the baseline.
        for _ in range(5):
            browser.run("document.getElementById('TituloPagina').focus()")
            tab += key_times(browser, Keys.TAB, 1)
        browser.run("document.querySelector('#Mapa tbody button[tabindex=\"0\"]').focus()")
        # Down first: the map's first row has one place only.
        whole += key_times(browser, Keys.ARROW_DOWN, 20) + key_times(browser, Keys.ARROW_RIGHT, 20)
        # A group's part: Enter opens it, on its first cell.
        ActionChains(browser.driver).send_keys(Keys.ENTER).perform()
        wait(browser, "return !document.getElementById('MapaVoltar').hidden")
        part += key_times(browser, Keys.ARROW_DOWN, 4) + key_times(browser, Keys.ARROW_RIGHT, 4)
    for what, times in (
        ("a Tab step between two controls (baseline)", tab),
        ("an arrow step on the whole 40 x 40 map", whole),
        ("an arrow step in a group's part", part),
    ):
        print(
            "  %s: %.1f ms median, %.1f ms worst, of %d steps (aim: under 16 ms)"
            % (what, statistics.median(times), max(times), len(times))
        )


if __name__ == "__main__":
    main()
