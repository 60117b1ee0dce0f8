#!/usr/bin/python3
"""What a screen reader finds in the KWIRP window: every control with its role, name and description, and an
announcement for every answer, the same answer twice included. Run by tools/accessibility-check.sh."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

EXPECTED = [  # role, name, description
    ("label", "Digite aqui a sua frase:", ""),
    ("label", "Mensag", "Mensagem: a resposta ao comando"),
    ("label", "Label2", "Arquivo de resposta procurado"),
    ("text", "Digite aqui a sua frase:", "Frase: digite um comando e tecle Enter"),
    ("list", "", "Verbos do vocabulário"),
    ("list", "", "Substantivos do vocabulário"),
    ("text", "", "Script de resposta executado"),
]
ANSWER = "Você pegou a mala. Ela é pesada, de couro, e está trancada."


def fail(message):
    print(f"accessibility check: FAILED: {message}", file=sys.stderr)
    sys.exit(1)


def find_application():
    for _ in range(100):
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.name == "kwirp":
                return application
        time.sleep(0.1)
    fail("the program never showed up on the accessibility bus")


def main():
    application = find_application()
    window = application[0]
    if window.name != "KWIRP online  -  kwirp.example":
        fail(f"the window is called {window.name!r}")
    found = [(child.getRoleName(), child.name, child.description) for child in window]
    if found != EXPECTED:
        fail(f"the window's controls read as {found}")
    print(f"accessibility check: {len(found)} controls, each with its role, name and description")

    message_line = window[1]
    announced = []  # for each phrase, how often screen readers were told the message line changed

    def on_name_changed(event):
        if event.source == message_line and announced:
            announced[-1] += 1

    def type_phrase(remaining):
        announced.append(0)
        subprocess.run(["xdotool", "mousemove", "300", "250"], check=True)
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", "pegue a mala"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        if remaining > 1:
            GLib.timeout_add(800, type_phrase, remaining - 1)
        else:
            GLib.timeout_add(800, pyatspi.Registry.stop)
        return False

    pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")
    GLib.timeout_add(300, type_phrase, 2)
    GLib.timeout_add(20000, pyatspi.Registry.stop)
    pyatspi.Registry.start()

    if message_line.name != ANSWER:
        fail(f"the message line reads {message_line.name!r}")
    if len(announced) != 2 or 0 in announced:
        fail(f"the same phrase twice: the message line's changes announced {announced} times")
    print("accessibility check: every answer was announced, the same one twice as well")


if __name__ == "__main__":
    main()
