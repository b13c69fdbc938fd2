"""Writes an image on which a QR search runs to the end of its time: a mnemonic's QR code whose
finder patterns are blanked out, so that it can never be found, amid look-alikes of a finder
pattern that the exhaustive search tries in endless combinations. The code's data rows stay whole.

Usage: slow_search_image.py TEXT PNG_PATH
Prints three data rows of the code as secrets of the memory scan: "module_row", a tab, the pixels
a module takes, the column of the code's left edge and the row's modules as 0/1 text (1 for dark),
separated by colons.
"""

import sys

import qrcode
from PIL import Image

SIDE = 2000
SCALE = 4
# A finder pattern look-alike every 27 px: 7 x 7 modules of 3 px (black 21 px, white 15, black 9).
TILE = 27


def finder_tile():
    tile = Image.new("L", (TILE, TILE), 255)
    for y in range(21):
        for x in range(21):
            if min(x, y, 20 - x, 20 - y) < 3 or min(x, y, 20 - x, 20 - y) >= 6:
                tile.putpixel((x, y), 0)
    return tile


def main(text, path):
    code = qrcode.QRCode(border=0, error_correction=qrcode.constants.ERROR_CORRECT_M)
    code.add_data(text)
    code.make(fit=True)
    modules = code.get_matrix()
    size = len(modules)
    image = Image.new("L", (SIDE, SIDE), 255)
    tile = finder_tile()
    for y in range(0, SIDE, TILE):
        for x in range(0, SIDE, TILE):
            image.paste(tile, (x, y))
    symbol = Image.new("L", (size, size), 255)
    for y, row in enumerate(modules):
        for x, dark in enumerate(row):
            # The three finder patterns with their separators are left blank.
            corner = (y < 8 and (x < 8 or x >= size - 8)) or (y >= size - 8 and x < 8)
            if dark and not corner:
                symbol.putpixel((x, y), 0)
    symbol = symbol.resize((size * SCALE, size * SCALE), Image.NEAREST)
    margin = 4 * SCALE
    at = SIDE // 2 - size * SCALE // 2
    image.paste(255, (at - margin, at - margin, at + size * SCALE + margin, at + size * SCALE + margin))
    image.paste(symbol, (at, at))
    image.save(path)
    for y in (size // 2 - 1, size // 2, size // 2 + 1):
        print(f"module_row\t{SCALE}:{at}:" + "".join("1" if dark else "0" for dark in modules[y]))


if __name__ == "__main__":
    main(*sys.argv[1:])
