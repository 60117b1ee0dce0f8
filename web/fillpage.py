#!/usr/bin/python3
"""fillpage.py TEMPLATE OUTPUT NAME=KIND:SOURCE...: makes a page of its template, each place @NAME@ (there once)
filled, in the order given, with
  text:FILE     the file's text (such as a bundled script),
  base64:FILE   the file's bytes in base64 (an engine's module),
  policy:HEADER the page's Content-Security-Policy, the string literals of PagePolicy in the C++ header,
  game:PAGE,ENGINE,MODULE,FONTS  as one JSON text, the parts of the player's page that kwirp-web carries (the
                page's template, the game's engine and module, and the fonts), byte for byte, so that the
                studio writes the very pages kwirp-web writes.
Nothing filled in may hold a place itself: the page's template is filled again, by kwirp-web."""

import base64
import json
import re
import sys


def read(path, binary=False):
    with open(path, "rb") as f:
        data = f.read()
    return base64.b64encode(data).decode("ascii") if binary else data.decode("utf-8")


def policy(header):
    found = re.search(r"\bPagePolicy\s*=\s*((?:\"[^\"\\]*\"\s*)+);", read(header))
    if not found:
        sys.exit(f"fillpage.py: {header} has no PagePolicy of string literals")
    return "".join(re.findall(r"\"([^\"\\]*)\"", found.group(1)))


def game(paths):
    page, engine, module, fonts = paths.split(",")
    parts = {"page": read(page), "engine": read(engine), "module": read(module, binary=True), "fonts": read(fonts)}
    # As text inside a script element: no "<" may start a tag there, and JSON spells it another way.
    return json.dumps(parts, ensure_ascii=False, separators=(",", ":")).replace("<", "\\u003c")


KINDS = {"text": read, "base64": lambda path: read(path, binary=True), "policy": policy, "game": game}


def main():
    template, output, *fills = sys.argv[1:]
    page = read(template)
    for fill in fills:
        name, _, source = fill.partition("=")
        kind, _, path = source.partition(":")
        place = f"@{name}@"
        if page.count(place) != 1:
            sys.exit(f"fillpage.py: {template} lacks its one place for {place}")
        content = KINDS[kind](path)
        if kind == "text" and "@KWIRP_" in content:
            sys.exit(f"fillpage.py: {path} holds what a place of the page would be taken for")
        # Places are filled in the order given: an engine goes in last, so that nothing inside it is taken
        # for a place of the template.
        page = page.replace(place, content)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
