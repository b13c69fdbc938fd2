"""Families of ordinary export content in bulk: appended plaintext exports whose blocks vary one
field each (dates, notes of every kind, passphrase, seed and root key, 12/18/24 words), and one
family whose blocks never repeat. Shared by the import benchmark (files up to 2 GiB - 1) and the
tests (a few hundred blocks, and the screen the import must show for them).

  export_families.py list                          the family names
  export_families.py make FAMILY PATH BYTES        whole blocks, at most BYTES in all
  export_families.py screen FAMILY PATH BLOCKS WIDTH BUFFER_ROWS
                                                   BLOCKS blocks into PATH, and on stdout the
                                                   rows of the screen buffer once they are shown

The screen is drawn here from the layout rules alone, as a buffer of endless rows that is then
cut to its last BUFFER_ROWS rows, as a buffer that scrolls shows it.
"""

import functools
import sys
import unicodedata

from mnemonic import Mnemonic

WORDS = Mnemonic("english").wordlist
MARKER = b"\n---- New Export ----\n\r\n" + b"=" * 94 + b"\r\n"
CLOSING = "Press any key to return to menu..."


def date(i):
    seconds = i % 86400
    return "Date: %02d/%02d/%04d %02d:%02d:%02d" % (
        1 + i // 86400 % 12, 1 + i // 1036800 % 28, 2024 + i // 29030400 % 50,
        seconds // 3600, seconds // 60 % 60, seconds % 60)


def words(i, count):
    # Neighbouring blocks never share their words.
    return [WORDS[(i * 7919 + k * 131) % 2048] for k in range(count)]


def hex_seed(i):
    return ("%016x" % (i * 0x9E3779B97F4A7C15 % (1 << 64))) * 8


@functools.lru_cache(maxsize=None)
def key_digits(i):
    alphabet = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"
    digits = []
    n = i + 1
    for _ in range(107):
        n = (n * 6364136223846793005 + 1442695040888963407) % (1 << 64)
        digits.append(alphabet[(n >> 32) % 58])
    return "xprv" + "".join(digits)


def root_key(i):
    # Neighbours differ; the whole block never repeats for its other fields.
    return key_digits(i % 4096)


def plain(i):
    return {"date": "Date: 03/14/2024 09:26:53", "note": "Note: ", "words": words(0, 24)}


def with_field(field, value_of):
    return lambda i: {**plain(i), field: value_of(i)}


FAMILIES = {
    "ascii-notes": with_field("note", lambda i: "Note: copy %d" % (i + 1)),
    "accented-notes": with_field("note", lambda i: "Note: Kühlschrank, Größe %d, café" % i),
    "combining-notes": with_field("note", lambda i: "Note: " + "e\u0301a\u0308" * 20 + " %d" % i),
    "long-ascii-notes": with_field("note", lambda i: "Note: " + "x" * 50000 + " %d" % i),
    "long-accented-notes": with_field("note", lambda i: "Note: " + "é" * 50000 + " %d" % i),
    "dates": with_field("date", date),
    "passphrases": with_field("passphrase", lambda i: " pass phrase %d " % i),
    "seeds-and-root-keys": lambda i: {**plain(i), "seed": hex_seed(i), "root key": root_key(i)},
    "12-words": with_field("words", lambda i: words(i, 12)),
    "18-words": with_field("words", lambda i: words(i, 18)),
    "24-words": with_field("words", lambda i: words(i, 24)),
    "never-repeating": lambda i: {
        "date": date(i), "note": "Note: copy %d, é" % i, "words": words(i, (12, 18, 24)[i % 3]),
        "passphrase": "pass %d" % i, "seed": hex_seed(i), "root key": root_key(i)},
}


GRIDS = {}


def grid_text(block_words):
    key = tuple(block_words)
    if key not in GRIDS:
        cells = ["%2d. %-8s    " % (n + 1, word) for n, word in enumerate(block_words)]
        GRIDS[key] = "\r\n".join("".join(cells[k:k + 6]) for k in range(0, len(cells), 6))
    return GRIDS[key]


def block_text(block):
    lines = [block["date"], block["note"], "", "Mnemonic Seed", "", grid_text(block["words"]), ""]
    for heading, field in (("Passphrase", "passphrase"), ("BIP39 Seed", "seed"), ("BIP32 Root Key", "root key")):
        if field in block:
            lines += [heading, "", block[field], ""]
    return ("\r\n".join(lines) + "\r\n").encode()


def write_blocks(family, path, keep_going):
    make = FAMILIES[family]
    i = 0
    with open(path, "wb") as f:
        pending = []
        while True:
            text = block_text(make(i))
            if not keep_going(i, len(text) + (len(MARKER) if i else 0)):
                break
            pending.append((MARKER if i else b"") + text)
            i += 1
            if len(pending) == 4096:
                f.write(b"".join(pending))
                pending = []
        f.write(b"".join(pending))
    return i


def make_file(family, path, limit):
    written = 0

    def keep_going(_, size):
        nonlocal written
        written += size
        return written <= limit

    return write_blocks(family, path, keep_going)


def cells(text):
    """The cells of the text on screen: a combining mark joins the cell before it."""
    out = []
    for c in text:
        if unicodedata.combining(c) and out:
            out[-1] += c
        else:
            out.append(c)
    return out


class Screen:
    def __init__(self, width):
        self.width = width
        self.rows = {}

    def put(self, row, column, text):
        line = self.rows.setdefault(row, [])
        for k, cell in enumerate(cells(text)):
            at_row, at_column = row + (column + k) // self.width, (column + k) % self.width
            line = self.rows.setdefault(at_row, [])
            line.extend([" "] * (at_column + 1 - len(line)))
            line[at_column] = cell

    def rows_of(self, text):
        return max(1, -(-len(cells(text)) // self.width))

    def text(self, count):
        last = max(self.rows) + 1
        return ["".join(self.rows.get(row, [])).rstrip(" ") for row in range(last - count, last)]


def draw_block(screen, y, block, last):
    for line in (block["date"], block["note"]):
        screen.put(y, 0, line)
        rows = screen.rows_of(line)
        # A line of two rows runs into the row below; a longer one moves what follows down.
        y += 1 if rows == 2 else rows
    y += 1
    screen.put(y, 0, "Mnemonic Seed")
    y += 2
    for n, word in enumerate(block["words"]):
        screen.put(y + n // 6, n % 6 * 16, "%2d. %-8s" % (n + 1, word))
    y += -(-len(block["words"]) // 6) + 1
    for heading, field in (("Passphrase", "passphrase"), ("BIP39 Seed", "seed"), ("BIP32 Root Key", "root key")):
        if field in block:
            screen.put(y, 0, heading)
            screen.put(y + 1, 0, block[field])
            y += 1 + max(2, screen.rows_of(block[field]))
    if not last:
        screen.put(y, 0, "-" * 91)
        y += 2
    return y


def show(family, path, count, width, buffer_rows):
    write_blocks(family, path, lambda i, _: i < count)
    screen = Screen(width)
    y = 0
    for i in range(count):
        y = draw_block(screen, y, FAMILIES[family](i), i + 1 == count)
    screen.put(y + 1, 0, CLOSING)
    # The closing line's line break takes the cursor to the row below it.
    screen.rows.setdefault(y + 2, [])
    return screen.text(min(buffer_rows, y + 3)) + [""] * max(0, buffer_rows - y - 3)


def main(arguments):
    if arguments[:1] == ["list"]:
        print("\n".join(FAMILIES))
    elif arguments[:1] == ["make"] and len(arguments) == 4:
        make_file(arguments[1], arguments[2], int(arguments[3]))
    elif arguments[:1] == ["screen"] and len(arguments) == 6:
        rows = show(arguments[1], arguments[2], int(arguments[3]), int(arguments[4]), int(arguments[5]))
        sys.stdout.write("".join(row + "\n" for row in rows))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
