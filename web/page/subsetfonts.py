#!/usr/bin/python3
"""Writes the page's fonts as CSS: Liberation Sans (regular and bold) and Liberation Mono cut to the
characters of the Windows-1252 code page, as WOFF2 data: URLs, so that the page looks the same everywhere
and fetches nothing. The cut fonts take the names KWIRP Sans and KWIRP Mono, since a modified font may not go
by its original's name, and keep their copyright and licence records, quoted in the CSS too.

Each face is cut for the one size the page draws it at, its advances and kerning rounded to whole pixels there:
an engine that rounds each glyph to the pixel (WebKitGTK) and one that places glyphs at fractions of a pixel
(Chromium, Firefox) then lay a text out alike, to the pixel. All but the message line's: the 11 px bold face
has the window's own widths, to a 64th of a pixel (window_metrics), so that an answer breaks into lines where
the window breaks it, a line holding a word or not by a fraction of a pixel; Chromium adds those widths up
exactly, Firefox to a 60th of a pixel a letter, and WebKitGTK, which rounds each letter to a whole pixel, only
to within a few pixels a line. The bold face is drawn at two sizes; at 12 px it is cut a second time, as KWIRP
Sans 12, for the file name's label alone and with only the characters a file name has, since every face costs a
page's start-up its decoding. (The phrase box takes the 11 px cut at 12 px: its text is the player's, and no
other engine's layout is set against it.)

Usage: subsetfonts.py CP1252TABLE.h FONTFOLDER OUTPUT.css"""

import base64
import io
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont
from fontTools.ttLib.scaleUpem import scale_upem

# The code page and the window's widths as the authors' check reads them, from the one place that says how.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "authoring"))
from messagefont import code_page as byte_code_points, qt_advance  # noqa: E402

FACES = [
    # (file, family, weight, the size in CSS px the page draws it at, its characters: the code page's if None)
    ("LiberationSans-Regular.ttf", "KWIRP Sans", "normal", 11, None),
    # The message line's face, with the window's own widths (window_metrics).
    ("LiberationSans-Bold.ttf", "KWIRP Sans", "bold", 11, None),
    # The file name's label: "Label2", then a response file's name, hexadecimal codes and ".txt".
    ("LiberationSans-Bold.ttf", "KWIRP Sans 12", "bold", 12, "0123456789ABCDEF.txtLabel2"),
    ("LiberationMono-Regular.ttf", "KWIRP Mono", "normal", 12, None),
]


def code_page(table_header):
    """Every printable character of Windows-1252, as the window's own table maps its bytes."""
    return [c for byte, c in enumerate(byte_code_points(table_header)) if 0x20 <= byte != 0x7F and not 0x80 <= c < 0xA0]


def whole_pixels(font, size):
    """Rounds every advance and kerning value to a whole number of pixels at `size` px, a hair below it rather
    than above, so that the fractions a text adds up stay far below a pixel."""
    per_pixel = font["head"].unitsPerEm / size

    def rounded(units):
        return int(round(units / per_pixel) * per_pixel)

    metrics = font["hmtx"].metrics
    for glyph, (advance, bearing) in metrics.items():
        metrics[glyph] = (rounded(advance), bearing)
    font["hhea"].advanceWidthMax = max(advance for advance, _ in metrics.values())
    if "GPOS" in font:
        for lookup in font["GPOS"].table.LookupList.Lookup:
            for table in lookup.SubTable:
                records = []
                if lookup.LookupType == 2 and table.Format == 1:
                    records = [pair.Value1 for pairs in table.PairSet for pair in pairs.PairValueRecord]
                elif lookup.LookupType == 2 and table.Format == 2:
                    records = [cell.Value1 for record in table.Class1Record for cell in record.Class2Record]
                for value in records:
                    if value is not None and hasattr(value, "XAdvance"):
                        value.XAdvance = rounded(value.XAdvance)
    if "kern" in font:
        for table in font["kern"].kernTables:
            for pair in table.kernTable:
                table.kernTable[pair] = rounded(table.kernTable[pair])


def window_metrics(font, size):
    """Gives the face the widths the window lays the message line out in, where a line may hold a word or not
    by a fraction of a pixel: each advance cut down to a 64th of a pixel at `size` px, and the kerning rounded to
    a 64th, as Qt takes them under slight hinting (authoring/messagefont.py makes the same numbers for the
    authors' check). The em becomes 64 units a pixel, so that a browser adds up exactly those 64ths."""
    units = font["head"].unitsPerEm
    advances = {glyph: advance for glyph, (advance, _) in font["hmtx"].metrics.items()}
    scale_upem(font, size * 64)
    metrics = font["hmtx"].metrics
    for glyph, (_, bearing) in metrics.items():
        metrics[glyph] = (qt_advance(advances[glyph], units, size), bearing)
    font["hhea"].advanceWidthMax = max(advance for advance, _ in metrics.values())


def cut(path, family, weight, size, characters):
    # The fonts' own dates, not the build's, so that every build cuts the same bytes.
    font = TTFont(path, recalcTimestamp=False)
    options = subset.Options()
    options.flavor = "woff2"
    options.layout_features = ["kern"]
    options.name_IDs = [0, 1, 2, 3, 4, 5, 6, 7, 13, 14]
    options.notdef_outline = True
    # FontForge's time stamp, which the subsetter cannot cut and would say so on every build: dropped.
    options.drop_tables += ["FFTM"]
    # Hinting is most of a font's bytes; browsers smooth the outlines well without it.
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=characters)
    subsetter.subset(font)
    if weight == "bold" and size == 11:
        window_metrics(font, size)
    else:
        whole_pixels(font, size)
    # A TrueType font without instructions gets FreeType's auto-hinter, which widens a small text by up to a
    # tenth (WebKitGTK). Declaring room for instructions, with none there, keeps it on the font's own outlines.
    font["maxp"].maxSizeOfInstructions = 1
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    notice = [names.getDebugName(i) or "" for i in (0, 13)]
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (3, 4):
            names.setName(family + " " + style, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(
                family.replace(" ", "") + "-" + style, record.nameID, record.platformID, record.platEncID, record.langID
            )
    out = io.BytesIO()
    font.flavor = "woff2"
    font.save(out)
    return out.getvalue(), notice


def main():
    table, folder, output = sys.argv[1:4]
    characters = code_page(table)
    css = []
    for file, family, weight, size, own in FACES:
        chosen = sorted(set(map(ord, own))) if own else characters
        data, (copyright_notice, licence) = cut(folder + "/" + file, family, weight, size, chosen)
        cut_to = "the characters " + own if own else "the Windows-1252 characters"
        comment = f"{family} {weight}: cut from {file} to {cut_to}, for {size} px. {copyright_notice} {licence}"
        css.append(
            "/* " + comment.replace("*/", "* /") + " */\n"
            f'@font-face {{ font-family: "{family}"; font-weight: {weight}; font-style: normal; '
            f'src: url(data:font/woff2;base64,{base64.b64encode(data).decode()}) format("woff2"); }}\n'
        )
    with open(output, "w", encoding="utf-8") as file:
        file.write("".join(css))


if __name__ == "__main__":
    main()
