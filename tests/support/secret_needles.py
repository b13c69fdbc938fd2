"""Turns the secrets of an end-to-end road into the needles of memory_scan.py.

Usage: secret_needles.py SECRETS_FILE > NEEDLES_FILE
SECRETS_FILE holds one secret a line: its kind, a tab, its value. Kinds: sentence (a mnemonic),
passphrase, password, seed (hex), root_key (xprv text), shown (a row of the screen that holds
secrets), export (an export text, as hex: every line of it that is not a fixed heading, and the
mnemonic, passphrase, seed and root key it holds). Each text is searched in UTF-8, UTF-16LE,
UTF-32LE and as screen cells; the mnemonic's entropy, the seed and the root key's chain code and
private key also as raw bytes, and the sentence as a QR code's data stream.
"""

import re
import sys

from mnemonic import Mnemonic

# Bytes from one screen cell's character to the next: sizeof(Platform::Cell), which the screen
# buffer's unit test pins to this value.
CELL_BYTES = 20
HEADINGS = {"", "Mnemonic Seed", "Passphrase", "BIP39 Seed", "BIP32 Root Key"}
BASE58 = "123456789ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz"


def base58_decode(text):
    number = 0
    for ch in text:
        number = number * 58 + BASE58.index(ch)
    return number.to_bytes(82, "big")[-82:]


def export_sections(text):
    """The secrets an export text holds, as (kind, value)."""
    lines = text.split("\r\n")
    for number, line in enumerate(lines, 1):
        if line not in HEADINGS:
            yield f"export line {number}", line
    sections = {}
    heading = None
    for line in lines:
        if line in HEADINGS - {""}:
            heading = line
        elif line and heading:
            sections.setdefault(heading, []).append(line)
    if "Mnemonic Seed" in sections:
        yield "sentence", " ".join(re.findall(r"\d+\. ([a-z]+)", " ".join(sections["Mnemonic Seed"])))
    for heading, kind in (("Passphrase", "passphrase"), ("BIP39 Seed", "seed"), ("BIP32 Root Key", "root_key")):
        if heading in sections:
            yield kind, sections[heading][0]


def secrets(kind, value):
    """(label, text or None, raw bytes or None) for a secret and what derives from it."""
    if kind == "export":
        for inner_kind, inner_value in export_sections(bytes.fromhex(value).decode("utf-8")):
            if inner_kind.startswith("export line"):
                yield inner_kind, inner_value, None
            else:
                yield from secrets(inner_kind, inner_value)
    elif kind == "sentence":
        words = value.split()
        yield "the sentence", value, Mnemonic("english").to_entropy(words)
        # A QR code's byte mode puts 4 bits of mode before the length, so its data stream holds
        # the text shifted by half a byte.
        data = value.encode("utf-8")
        yield "the sentence as QR data", None, bytes(((a << 4) | (b >> 4)) & 0xFF for a, b in zip(data, data[1:]))
        for i in range(len(words) - 2):
            yield f"words {i + 1}-{i + 3}", " ".join(words[i:i + 3]), None
    elif kind == "seed":
        yield "the seed", value, bytes.fromhex(value)
        # The screen wraps the seed's 128 digits after the 120th: eighths are whole on a row.
        for i in range(0, len(value), 8):
            yield f"seed digits {i + 1}-{i + 8}", value[i:i + 8], None
    elif kind == "root_key":
        raw = base58_decode(value)
        yield "the root key", value, None
        yield "the root key's chain code", None, raw[13:45]
        yield "the root key's private key", None, raw[46:78]
    elif kind == "shown":
        yield f"the screen row {value.strip()!r}", value.strip(), None
    else:
        yield f"the {kind}", value, None


def main(path):
    with open(path) as lines:
        for line in lines:
            kind, _, value = line.rstrip("\n").partition("\t")
            for label, text, raw in secrets(kind, value):
                if text is not None:
                    print(f"{label} (UTF-8)\t{text.encode('utf-8').hex()}")
                    print(f"{label} (UTF-16LE)\t{text.encode('utf-16-le').hex()}")
                    print(f"{label} (UTF-32LE)\t{text.encode('utf-32-le').hex()}")
                    print(f"{label} (screen cells)\t{text.encode('utf-32-le').hex()}\t{CELL_BYTES}")
                if raw is not None:
                    print(f"{label} (raw)\t{raw.hex()}")


if __name__ == "__main__":
    main(sys.argv[1])
