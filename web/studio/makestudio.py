#!/usr/bin/python3
"""makestudio.py TEMPLATE SCRIPT ENGINE MODULE GAME_PAGE GAME_ENGINE GAME_MODULE GAME_FONTS OUTPUT: makes the
studio one page. Into the studio's template go its script, its engine's module (base64) and script, and, as
one JSON text, the parts of the player's page that kwirp-web carries (the page's template, the game's engine
and module, and the fonts), byte for byte, so that the studio writes the very pages kwirp-web writes."""

import base64
import json
import sys


def read(path, binary=False):
    with open(path, "rb") as f:
        data = f.read()
    return base64.b64encode(data).decode("ascii") if binary else data.decode("utf-8")


def main():
    (template, script, engine, module, game_page, game_engine, game_module, game_fonts, output) = sys.argv[1:10]
    game = {
        "page": read(game_page),
        "engine": read(game_engine),
        "module": read(game_module, binary=True),
        "fonts": read(game_fonts),
    }
    # As text inside a script element: no "<" may start a tag there, and JSON spells it another way.
    game_text = json.dumps(game, ensure_ascii=False, separators=(",", ":")).replace("<", "\\u003c")
    page = read(template)
    for place, content in (
        ("@KWIRP_STUDIO_SCRIPT@", read(script)),
        ("@KWIRP_STUDIO_GAME@", game_text),
        ("@KWIRP_STUDIO_MODULE@", read(module, binary=True)),
        ("@KWIRP_STUDIO_ENGINE@", read(engine)),
    ):
        if page.count(place) != 1:
            sys.exit(f"makestudio.py: the template lacks its place for {place}")
        # The engine goes in last, so that nothing inside it is taken for a place of the template.
        page = page.replace(place, content)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
