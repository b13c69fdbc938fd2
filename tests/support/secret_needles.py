"""Turns the secrets of an end-to-end road into the needles of memory_scan.py.

Usage: secret_needles.py SECRETS_FILE > NEEDLES_FILE
SECRETS_FILE holds one secret a line: its kind, a tab, its value. Kinds: sentence (a mnemonic),
forms (a mnemonic, of which only its entropy and word numbers are looked for), passphrase,
password, seed (hex), root_key (xprv text), shown (a row of the screen that holds secrets), export
(an export text, as hex: every line of it that is not a fixed heading, and the mnemonic,
passphrase, seed and root key it holds), kdf_key (a derived key, hex) and kdf_block (a block of
the key derivation: a name, a colon, its 1024 bytes in hex) and module_row (a row of a QR code's
modules in an image: the pixels a module takes, the column of the code's left edge and the modules
as 0/1 text, 1 for dark, separated by colons; searched as the image's grey levels and RGBA pixels
and as a binarised image holds it, a byte or a bit a pixel). Each text is searched in UTF-8,
UTF-16LE, UTF-32LE and as screen cells; the mnemonic's entropy, the seed and the root key's chain
code and private key also as raw bytes, and the sentence as a QR code's data stream. A mnemonic's
entropy is its tosses: also one a byte, one in 16, 32 or 64 bits and as 0/1 text; its word
numbers (0-based and 1-based) in 16 and 32 bits. A block is searched in eighths, each plainly and
as the exclusive or of two blocks 1 KiB apart, as the derivation's temporaries hold it.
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


def numbers(values, width):
    return b"".join(v.to_bytes(width, "little") for v in values)


def mnemonic_forms(words):
    """The forms a generator holds the mnemonic's tosses and word numbers in, as (label, text, raw)."""
    entropy = Mnemonic("english").to_entropy(words)
    tosses = [int(bit) for bit in "".join(f"{byte:08b}" for byte in entropy)]
    yield "the tosses as 0/1 text", "".join(map(str, tosses)), None
    for width in (1, 2, 4, 8):
        yield f"the tosses, {8 * width} bits each", None, numbers(tosses, width)
    # Every word but the last carries entropy only; 11 numbers are far from any chance match.
    indexes = [Mnemonic("english").wordlist.index(word) for word in words[:11]]
    for base in (0, 1):
        for width in (2, 4):
            yield (f"the {base}-based word numbers, {8 * width} bits each", None,
                   numbers([i + base for i in indexes], width))


XOR_DISTANCE = 1024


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
        yield from mnemonic_forms(words)
    elif kind == "forms":
        yield from mnemonic_forms(value.split())
    elif kind == "kdf_key":
        yield "the derived key", None, bytes.fromhex(value)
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
    elif kind == "module_row":
        scale, left, bits = value.split(":")
        pixels = [bit == "1" for bit in bits for _ in range(int(scale))]
        label = f"the module row {bits}"
        yield f"{label} as grey levels", None, bytes(0 if dark else 255 for dark in pixels)
        yield f"{label} as RGBA pixels", None, b"".join(b"\0\0\0\xff" if dark else b"\xff" * 4 for dark in pixels)
        for set_value in (1, 255):
            yield f"{label} binarised ({set_value} for dark)", None, bytes(set_value if dark else 0 for dark in pixels)
        # Binarised into bits, the first pixel of the image's row in the lowest bit: the bytes that
        # lie wholly inside the code.
        skip = -int(left) % 8
        whole = pixels[skip:skip + (len(pixels) - skip) // 8 * 8]
        yield f"{label} binarised into bits", None, bytes(
            sum(whole[i + j] << j for j in range(8)) for i in range(0, len(whole), 8))
    elif kind == "shown":
        yield f"the screen row {value.strip()!r}", value.strip(), None
    else:
        yield f"the {kind}", value, None


def block_needles(value):
    name, _, hex_block = value.partition(":")
    block = bytes.fromhex(hex_block)
    eighth = len(block) // 8
    for i in range(0, len(block), eighth):
        label = f"{name}, bytes {i}-{i + eighth - 1}"
        print(f"{label} (raw)\t{block[i:i + eighth].hex()}")
        print(f"{label} (xor of two blocks {XOR_DISTANCE} bytes apart)\t{block[i:i + eighth].hex()}\txor:{XOR_DISTANCE}")


def main(path):
    with open(path) as lines:
        for line in lines:
            kind, _, value = line.rstrip("\n").partition("\t")
            if kind == "kdf_block":
                block_needles(value)
                continue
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
