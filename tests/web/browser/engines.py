"""The three browser engines people browse with, driven alike: Chromium through chromedriver, Firefox ESR through
the WebDriver BiDi server it carries (Debian ships no geckodriver), and WebKitGTK through WebKitWebDriver under a
virtual X screen; and Chromium as a phone, 360 x 740 CSS px with touch. Each takes scripts (a function's body,
its arguments after it; a promise it returns is awaited), key strokes as selenium's Keys spell them, and clicks on
an element by id, so that one table of cases runs in all of them. The page, its scripts and its fonts load from
file:// with no network at all.

For the tests and the benchmark: start(name) gives an engine; ENGINES names them."""

import asyncio
import inspect
import itertools
import json
import os
import re
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

ENGINES = ("chromium", "firefox", "webkit", "phone")
WINDOW = (800, 600)
PHONE = (360, 740)
WEBKIT_DRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"


class EngineError(Exception):
    pass


class Engine:
    """What every engine offers; `chromium` says whether DevTools (input methods, emulation) is there."""

    name = ""
    chromium = False
    phone = False

    def open(self, url):
        raise NotImplementedError

    def run(self, body, *arguments):
        raise NotImplementedError

    def keys(self, *keys):
        raise NotImplementedError

    def chord(self, modifier, key):
        raise NotImplementedError

    def click(self, element_id):
        raise NotImplementedError

    def screenshot(self, path):
        raise NotImplementedError

    def viewport(self, width, height):
        raise NotImplementedError

    def version(self):
        raise NotImplementedError

    def errors(self):
        """The console's errors since the last call, where the engine reports them."""
        return []

    def tab(self):
        """The tab driven now."""
        raise NotImplementedError

    def new_tab(self):
        """Opens a tab and drives it; gives it."""
        raise NotImplementedError

    def switch_tab(self, tab):
        raise NotImplementedError

    def close_tab(self):
        """Closes the tab driven now; another must be switched to."""
        raise NotImplementedError

    def quit(self):
        pass


class Selenium(Engine):
    def __init__(self, driver):
        self.driver = driver

    def open(self, url):
        self.driver.get(url)

    def run(self, body, *arguments):
        return self.driver.execute_script(body, *arguments)

    def keys(self, *keys):
        ActionChains(self.driver).send_keys(*keys).perform()

    def chord(self, modifier, key):
        ActionChains(self.driver).key_down(modifier).send_keys(key).key_up(modifier).perform()

    def click(self, element_id):
        self.driver.find_element("id", element_id).click()

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def version(self):
        return self.driver.capabilities.get("browserVersion", "?")

    def tab(self):
        return self.driver.current_window_handle

    def new_tab(self):
        self.driver.switch_to.new_window("tab")
        return self.tab()

    def switch_tab(self, tab):
        self.driver.switch_to.window(tab)

    def close_tab(self):
        self.driver.close()

    def quit(self):
        self.driver.quit()


class Chromium(Selenium):
    name = "chromium"
    chromium = True

    def __init__(self, phone=False):
        from selenium.webdriver.chrome.service import Service

        options = webdriver.ChromeOptions()
        for argument in (
            "--headless=new",
            "--no-sandbox",
            "--disable-gpu",
            "--disable-dev-shm-usage",
            "--window-size=%d,%d" % WINDOW,
        ):
            options.add_argument(argument)
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        super().__init__(webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options))
        self.cdp("Network.enable", {})
        self.cdp(
            "Network.emulateNetworkConditions",
            {"offline": True, "latency": 0, "downloadThroughput": 0, "uploadThroughput": 0},
        )
        if phone:
            self.name, self.phone = "phone", True
            # A phone as its browser lays a page out: the viewport meta tag honoured, touch, and a keyboard
            # that reports no keys (the tests type through Input.insertText there too).
            self.cdp(
                "Emulation.setDeviceMetricsOverride",
                {"width": PHONE[0], "height": PHONE[1], "deviceScaleFactor": 2, "mobile": True},
            )
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})

    def cdp(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def viewport(self, width, height):
        self.cdp(
            "Emulation.setDeviceMetricsOverride",
            {"width": width, "height": height, "deviceScaleFactor": 1, "mobile": self.phone},
        )

    def errors(self):
        return [entry["message"] for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]


class VirtualScreen:
    """An X server of its own for WebKit, unless there is a display already."""

    def __init__(self):
        self.process = None
        if os.environ.get("DISPLAY"):
            return
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
            pass_fds=(write,),
            stderr=subprocess.DEVNULL,
        )
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise EngineError("Xvfb did not start (the xvfb package)")
        os.environ["DISPLAY"] = ":" + number

    def stop(self):
        if self.process:
            self.process.terminate()
            self.process.wait()
            del os.environ["DISPLAY"]


class WebKit(Selenium):
    name = "webkit"

    def __init__(self):
        from selenium.webdriver.webkitgtk.options import Options

        self.screen = VirtualScreen()
        options = Options()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        # WebKit's own default; overlay scroll bars are what a page meets there.
        options.overlay_scrollbars_enabled = True
        try:
            if "service" in inspect.signature(webdriver.WebKitGTK.__init__).parameters:
                # Newer selenium (Debian 13's) takes the driver's program and its log through a Service.
                from selenium.webdriver.webkitgtk.service import Service

                service = Service(executable_path=WEBKIT_DRIVER, log_output=subprocess.DEVNULL)
                driver = webdriver.WebKitGTK(options=options, service=service)
            else:
                driver = webdriver.WebKitGTK(
                    executable_path=WEBKIT_DRIVER, options=options, service_log_path=os.devnull
                )
        except Exception:
            self.screen.stop()
            raise
        super().__init__(driver)
        self.viewport(*WINDOW)

    def viewport(self, width, height):
        # The window's outer size is what WebDriver sets: grow it by what its frame takes from the page.
        self.driver.set_window_size(width, height)
        inner = self.run("return [innerWidth, innerHeight]")
        self.driver.set_window_size(2 * width - inner[0], 2 * height - inner[1])

    def screenshot(self, path):
        # The first capture can come before the first paint.
        for _ in range(2):
            self.driver.save_screenshot(path)

    def quit(self):
        try:
            super().quit()
        finally:
            self.screen.stop()


# WebDriver's key code points (selenium's Keys) are what BiDi's key actions take too.
class Firefox(Engine):
    """Firefox ESR driven over WebDriver BiDi by a small client: one WebSocket, commands answered by id."""

    name = "firefox"

    def __init__(self):
        import websockets

        self.websockets = websockets
        self.profile = tempfile.mkdtemp(prefix="kwirp-firefox-")
        with open(os.path.join(self.profile, "user.js"), "w", encoding="utf-8") as file:
            # Nothing reaches the network: every proxy is a closed local port, and the browser's own services
            # are off.
            for name, value in (
                ("network.proxy.type", 1),
                ("network.proxy.http", "127.0.0.1"),
                ("network.proxy.http_port", 9),
                ("network.proxy.ssl", "127.0.0.1"),
                ("network.proxy.ssl_port", 9),
                ("network.proxy.socks", "127.0.0.1"),
                ("network.proxy.socks_port", 9),
                ("network.proxy.allow_hijacking_localhost", False),
                ("network.dns.disabled", True),
                ("app.update.disabledForTesting", True),
                ("browser.shell.checkDefaultBrowser", False),
                ("datareporting.policy.dataSubmissionEnabled", False),
                ("toolkit.telemetry.reportingpolicy.firstRun", False),
                ("browser.startup.homepage_override.mstone", "ignore"),
                ("remote.prefs.recommended", True),
            ):
                file.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")
        self.log = open(os.path.join(self.profile, "firefox.log"), "w+b")
        self.process = subprocess.Popen(
            [
                "firefox-esr",
                "--headless",
                "--no-remote",
                "--profile",
                self.profile,
                "--remote-debugging-port=0",
                "about:blank",
            ],
            stdout=self.log,
            stderr=subprocess.STDOUT,
        )
        address = None
        deadline = time.monotonic() + 60
        while address is None and time.monotonic() < deadline and self.process.poll() is None:
            time.sleep(0.1)
            self.log.seek(0)
            found = re.search(rb"WebDriver BiDi listening on (ws://\S+)", self.log.read())
            address = found and found.group(1).decode()
        if address is None:
            self.quit()
            raise EngineError("firefox-esr did not open its WebDriver BiDi server")
        self.loop = asyncio.new_event_loop()
        asyncio.set_event_loop(self.loop)  # websockets 10 takes the current loop
        self.ids = itertools.count(1)
        self.console = []
        self.socket = None
        try:
            self.socket = self.loop.run_until_complete(
                websockets.connect(address + "/session", max_size=64 << 20, ping_interval=None)
            )
            self.send("session.new", {"capabilities": {}})
            self.send("session.subscribe", {"events": ["log.entryAdded"]})
            self.context = self.send("browsingContext.getTree", {})["contexts"][0]["context"]
            self.viewport(*WINDOW)
        except BaseException:
            self.quit()
            raise

    def send(self, method, parameters):
        return self.loop.run_until_complete(self._send(method, parameters))

    async def _send(self, method, parameters):
        number = next(self.ids)
        await self.socket.send(json.dumps({"id": number, "method": method, "params": parameters}))
        while True:
            try:
                message = json.loads(await asyncio.wait_for(self.socket.recv(), 60))
            except TimeoutError:
                raise EngineError(f"firefox-esr did not answer {method} within a minute") from None
            if message.get("type") == "event":
                if message["method"] == "log.entryAdded" and message["params"].get("level") == "error":
                    self.console.append(message["params"].get("text"))
            elif message.get("id") == number:
                if message.get("type") == "error":
                    raise EngineError(f"{method}: {message.get('error')}: {message.get('message')}")
                return message["result"]

    def open(self, url):
        self.send("browsingContext.navigate", {"context": self.context, "url": url, "wait": "complete"})

    def run(self, body, *arguments):
        result = self.send(
            "script.callFunction",
            {
                "functionDeclaration": "function () {\n" + body + "\n}",
                "awaitPromise": True,
                "arguments": [self._local(argument) for argument in arguments],
                "target": {"context": self.context},
                "resultOwnership": "none",
            },
        )
        if result["type"] == "exception":
            raise EngineError("script failed: " + result["exceptionDetails"]["text"])
        return self._value(result["result"])

    @staticmethod
    def _local(value):
        if value is None:
            return {"type": "null"}
        if isinstance(value, bool):
            return {"type": "boolean", "value": value}
        if isinstance(value, (int, float)):
            return {"type": "number", "value": value}
        if isinstance(value, str):
            return {"type": "string", "value": value}
        if isinstance(value, (list, tuple)):
            return {"type": "array", "value": [Firefox._local(v) for v in value]}
        raise TypeError(f"no BiDi value for {value!r}")

    @staticmethod
    def _value(remote):
        kind, value = remote["type"], remote.get("value")
        if kind in ("undefined", "null"):
            return None
        if kind in ("string", "boolean"):
            return value
        if kind == "number":
            return (
                {"NaN": float("nan"), "Infinity": float("inf"), "-Infinity": float("-inf"), "-0": 0}.get(value, value)
                if isinstance(value, str)
                else value
            )
        if kind == "array":
            return [Firefox._value(v) for v in value]
        if kind == "object":
            return {k if isinstance(k, str) else Firefox._value(k): Firefox._value(v) for k, v in value}
        return remote

    def _perform(self, source):
        self.send("input.performActions", {"context": self.context, "actions": [source]})

    def keys(self, *keys):
        actions = []
        for key in "".join(keys):
            actions += [{"type": "keyDown", "value": key}, {"type": "keyUp", "value": key}]
        self._perform({"type": "key", "id": "keyboard", "actions": actions})

    def chord(self, modifier, key):
        self._perform(
            {
                "type": "key",
                "id": "keyboard",
                "actions": [
                    {"type": "keyDown", "value": modifier},
                    {"type": "keyDown", "value": key},
                    {"type": "keyUp", "value": key},
                    {"type": "keyUp", "value": modifier},
                ],
            }
        )

    def click(self, element_id):
        x, y = self.run(
            "const r = document.getElementById(arguments[0]).getBoundingClientRect();"
            "return [Math.round(r.x + r.width / 2), Math.round(r.y + r.height / 2)]",
            element_id,
        )
        self._perform(
            {
                "type": "pointer",
                "id": "mouse",
                "parameters": {"pointerType": "mouse"},
                "actions": [
                    {"type": "pointerMove", "x": x, "y": y},
                    {"type": "pointerDown", "button": 0},
                    {"type": "pointerUp", "button": 0},
                ],
            }
        )

    def screenshot(self, path):
        import base64

        data = self.send("browsingContext.captureScreenshot", {"context": self.context})["data"]
        with open(path, "wb") as file:
            file.write(base64.b64decode(data))

    def viewport(self, width, height):
        self.size = (width, height)  # a new tab's too
        self.send(
            "browsingContext.setViewport", {"context": self.context, "viewport": {"width": width, "height": height}}
        )

    def version(self):
        return self.run("return navigator.userAgent.match(/Firefox\\/([\\d.]+)/)[1]")

    def tab(self):
        return self.context

    def new_tab(self):
        self.context = self.send("browsingContext.create", {"type": "tab"})["context"]
        self.viewport(*getattr(self, "size", WINDOW))
        return self.context

    def switch_tab(self, tab):
        self.context = tab
        self.send("browsingContext.activate", {"context": tab})

    def close_tab(self):
        self.send("browsingContext.close", {"context": self.context})

    def errors(self):
        found, self.console = self.console, []
        return found

    def quit(self):
        try:
            if getattr(self, "socket", None) is not None:
                try:
                    self.send("browser.close", {})
                except Exception:
                    pass
                self.loop.run_until_complete(self.socket.close())
        finally:
            if self.process.poll() is None:
                self.process.terminate()
            try:
                self.process.wait(timeout=20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
            self.log.close()
            shutil.rmtree(self.profile, ignore_errors=True)


def start(name):
    if name == "chromium":
        return Chromium()
    if name == "phone":
        return Chromium(phone=True)
    if name == "firefox":
        return Firefox()
    if name == "webkit":
        return WebKit()
    raise EngineError(f"no engine {name!r}: one of {', '.join(ENGINES)}")


__all__ = ["ENGINES", "Engine", "EngineError", "Keys", "start"]
