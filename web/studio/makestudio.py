#!/usr/bin/python3
"""makestudio.py TEMPLATE SCRIPT ENGINE MODULE OUTPUT: puts the studio's script, its engine's script and its
engine's WebAssembly module (as base64) in their places in the studio's page, so that the page is one file."""
import base64
import sys


def main():
    template, script, engine, module, output = sys.argv[1:6]
    with open(template, encoding="utf-8") as f:
        page = f.read()
    with open(script, encoding="utf-8") as f:
        studio = f.read()
    with open(engine, encoding="utf-8") as f:
        engine_text = f.read()
    with open(module, "rb") as f:
        module_text = base64.b64encode(f.read()).decode("ascii")
    for place, content in (("@KWIRP_STUDIO_SCRIPT@", studio), ("@KWIRP_STUDIO_MODULE@", module_text),
                           ("@KWIRP_STUDIO_ENGINE@", engine_text)):
        if page.count(place) != 1:
            sys.exit(f"makestudio.py: the template lacks its place for {place}")
        # The engine goes in last, so that nothing inside it is taken for a place of the template.
        page = page.replace(place, content)
    with open(output, "w", encoding="utf-8", newline="\n") as f:
        f.write(page)


if __name__ == "__main__":
    main()
