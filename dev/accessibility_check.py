#!/usr/bin/python3
"""What a screen reader finds in the KWIRP window: every control with its role, name and description, and an
announcement for every answer, the same answer twice included. Run by dev/accessibility-check.sh; what Orca
itself speaks is checked by dev/screenreader-check.sh."""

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
# After the seven controls: hidden, the status bar whose notification tells of each answer.
ANNOUNCER = ("status bar", "Resposta", "")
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
    if found != EXPECTED + [ANNOUNCER]:
        fail(f"the window's children read as {found}")
    print(f"accessibility check: {len(EXPECTED)} controls, each with its role, name and description")

    message_line = window[1]
    announcer = window[len(EXPECTED)]
    if (
        announcer.getState().contains(pyatspi.STATE_SHOWING)
        or announcer.childCount != 1
        or announcer[0].getRoleName() != "notification"
    ):
        fail("the announcer is not a hidden status bar holding one notification")
    notification = announcer[0]
    announced = []  # for each phrase, the texts that the notification showed

    def on_shown(event):
        if event.source == notification and event.detail1 and announced:
            announced[-1].append(event.source.name)

    def type_phrase(remaining):
        announced.append([])
        subprocess.run(["xdotool", "mousemove", "300", "250"], check=True)
        subprocess.run(["xdotool", "key", "ctrl+a"], check=True)
        subprocess.run(["xdotool", "type", "--delay", "30", "pegue a mala"], check=True)
        subprocess.run(["xdotool", "key", "Return"], check=True)
        if remaining > 1:
            GLib.timeout_add(800, type_phrase, remaining - 1)
        else:
            GLib.timeout_add(800, pyatspi.Registry.stop)
        return False

    pyatspi.Registry.registerEventListener(on_shown, "object:state-changed:showing")
    GLib.timeout_add(300, type_phrase, 2)
    GLib.timeout_add(20000, pyatspi.Registry.stop)
    pyatspi.Registry.start()

    if message_line.name != ANSWER:
        fail(f"the message line reads {message_line.name!r}")
    if announced != [[ANSWER], [ANSWER]]:
        fail(f"the same phrase twice: the notification showed {announced}")
    print("accessibility check: every answer was announced, the same one twice as well")


if __name__ == "__main__":
    main()
