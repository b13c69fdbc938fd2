"""Makes the images of tests/data/images, one of each kind the image loader must open, with the
8-bit RGBA pixels each must decode to beside it (FILE.rgba, rows from the top) and the manifest
table.txt (file, width, height).

PNG, GIF and BMP files are written here from known pixels by small writers of this script's own,
so their expected pixels are known without any decoder; python3-pil reads each back as a second
opinion wherever it reads that kind (a few it reads differently are named below). JPEG is lossy:
those are written by python3-pil and their expected pixels are what it decodes.
Run with Debian's python: /usr/bin/python3 tests/support/make_image_table.py tests/data/images
"""
import io
import struct
import sys
import zlib
from pathlib import Path

from PIL import Image

WIDTH, HEIGHT = 13, 11  # odd sides: partial bytes, row padding, every interlace pass


def pattern(x, y, levels, salt=0):
    """A value in range(levels) that changes along both sides and differs between neighbours."""
    return (x * 7 + y * 13 + (x * y) % 5 + salt * 3) % levels


# ---------------------------------------------------------------------------------------- PNG ---

def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def pack_row(samples, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, bits, used = bytearray(), 0, 0
    for s in samples:
        bits = bits << depth | s
        used += depth
        if used == 8:
            out.append(bits)
            bits, used = 0, 0
    if used:
        out.append(bits << (8 - used))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def filter_rows(rows, bpp, first_filter):
    """Each row with a filter byte in front; the filters take turns so that every one is used."""
    out, previous = bytearray(), bytes(len(rows[0])) if rows else b""
    for i, row in enumerate(rows):
        kind = (first_filter + i) % 5
        line = bytearray()
        for j, value in enumerate(row):
            a = row[j - bpp] if j >= bpp else 0
            b = previous[j]
            c = previous[j - bpp] if j >= bpp else 0
            predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
            line.append((value - predictor) & 0xFF)
        out += bytes([kind]) + line
        previous = row
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def png(pixels, depth, colour, channels, palette=None, trns=None, interlace=False):
    """pixels: rows of tuples of samples at the file's depth."""
    bpp = max(1, channels * depth // 8)
    if interlace:
        data = b""
        for number, (x0, y0, dx, dy) in enumerate(ADAM7):
            rows = [pack_row([s for x in range(x0, WIDTH, dx) for s in pixels[y][x]], depth)
                    for y in range(y0, HEIGHT, dy)]
            if rows and rows[0]:
                data += filter_rows(rows, bpp, number)
    else:
        data = filter_rows([pack_row([s for p in row for s in p], depth) for row in pixels], bpp, 0)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, depth, colour, 0, 0,
                                                             1 if interlace else 0))
    if palette is not None:
        out += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += chunk(b"tEXt", b"Comment\0made with known pixels")
    # The image data in two chunks, as large images have it.
    compressed = zlib.compress(data, 9)
    half = len(compressed) // 2
    out += chunk(b"IDAT", compressed[:half]) + chunk(b"IDAT", compressed[half:]) + chunk(b"IEND", b"")
    return out


def to8(value, depth):
    return value >> 8 if depth == 16 else value * 255 // ((1 << depth) - 1)


def png_case(name, depth, colour, interlace=False, transparent=False):
    """A PNG of the colour type at the depth, and the RGBA it decodes to."""
    top = (1 << depth) - 1
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour]

    def sample(x, y, c):
        value = pattern(x, y, min(top + 1, 251), c)
        return value * 257 + (x * 31 + c) % 256 if depth == 16 else value

    pixels = [[tuple(sample(x, y, c) for c in range(channels)) for x in range(WIDTH)] for y in range(HEIGHT)]
    palette, trns, expected = None, None, []
    if colour == 3:
        palette = [((i * 37) % 256, (i * 91 + 7) % 256, (255 - i * 13) % 256) for i in range(top + 1)]
        if transparent:
            trns = bytes((i * 50) % 256 for i in range(min(top + 1, 5)))  # shorter than the palette
    elif transparent and colour == 0:
        trns = struct.pack(">H", pixels[1][2][0])
    elif transparent and colour == 2:
        trns = struct.pack(">HHH", *pixels[3][4])
    for row in pixels:
        for p in row:
            if colour == 3:
                alpha = trns[p[0]] if trns is not None and p[0] < len(trns) else 255
                expected.append(bytes(palette[p[0]]) + bytes([alpha]))
                continue
            values = [to8(s, depth) for s in p]
            if colour in (0, 4):
                values = [values[0]] * 3 + values[1:]
            if len(values) == 3:
                matches = trns is not None and struct.pack(">" + "H" * channels, *p) == trns
                values.append(0 if matches else 255)
            expected.append(bytes(values))
    return name + ".png", png(pixels, depth, colour, channels, palette, trns, interlace), b"".join(expected)


# ---------------------------------------------------------------------------------------- GIF ---

def lzw_literals(indices, bits):
    """GIF image data that holds every index as a literal code, with clear codes often enough
    that the code size never grows."""
    clear, end = 1 << bits, (1 << bits) + 1
    codes, run = [clear], 0
    for index in indices:
        if run == (1 << bits) - 4:
            codes.append(clear)
            run = 0
        codes.append(index)
        run += 1
    codes.append(end)
    packed, value, used = bytearray(), 0, 0
    for code in codes:
        value |= code << used
        used += bits + 1
        while used >= 8:
            packed.append(value & 0xFF)
            value >>= 8
            used -= 8
    if used:
        packed.append(value)
    blocks = b"".join(bytes([len(packed[i:i + 255])]) + packed[i:i + 255] for i in range(0, len(packed), 255))
    return bytes([bits]) + blocks + b"\0"


def gif_frame(left, top, width, height, indices, local=None, interlace=False):
    flags = (0x80 | 7 if local else 0) | (0x40 if interlace else 0)
    order = list(range(height))
    if interlace:
        order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, height, step)]
    stored = [indices[y * width + x] for y in order for x in range(width)]
    table = b"".join(bytes(c) for c in local) if local else b""
    return b"," + struct.pack("<HHHHB", left, top, width, height, flags) + table + lzw_literals(stored, 8)


def gif(screen, frames, colours, transparent=None):
    out = b"GIF89a" + struct.pack("<HHBBB", screen[0], screen[1], 0xF7, 0, 0)
    out += b"".join(bytes(c) for c in colours)
    for frame in frames:
        if transparent is not None:
            out += b"!\xf9\x04" + struct.pack("<BHB", 1, 0, transparent) + b"\0"
        out += frame
    return out + b";"


def gif_cases():
    colours = [((i * 53) % 256, (i * 17 + 100) % 256, (i * 211) % 256) for i in range(256)]
    local = [(255 - r, g, b) for r, g, b in colours]
    indices = [pattern(x, y, 256) for y in range(HEIGHT) for x in range(WIDTH)]
    transparent = indices[5]

    def rgba(index, table, clear=None):
        return b"\0\0\0\0" if index == clear else bytes(table[index]) + b"\xff"

    whole = b"".join(rgba(i, colours) for i in indices)
    cases = [("plain.gif", gif((WIDTH, HEIGHT), [gif_frame(0, 0, WIDTH, HEIGHT, indices)], colours), whole),
             ("interlaced.gif", gif((WIDTH, HEIGHT), [gif_frame(0, 0, WIDTH, HEIGHT, indices, interlace=True)],
                                    colours), whole),
             ("transparent.gif", gif((WIDTH, HEIGHT), [gif_frame(0, 0, WIDTH, HEIGHT, indices)], colours, transparent),
              b"".join(rgba(i, colours, transparent) for i in indices))]
    # A first frame smaller than the screen, with its own colours, and a second frame that must
    # not show; around the first frame the screen is transparent.
    fw, fh, fx, fy = 6, 5, 3, 2
    small = [pattern(x, y, 256, 1) for y in range(fh) for x in range(fw)]
    other = [0] * (WIDTH * HEIGHT)
    expected = bytearray(WIDTH * HEIGHT * 4)
    for y in range(fh):
        for x in range(fw):
            at = ((fy + y) * WIDTH + fx + x) * 4
            expected[at:at + 4] = rgba(small[y * fw + x], local)
    cases.append(("framed.gif", gif((WIDTH, HEIGHT), [gif_frame(fx, fy, fw, fh, small, local),
                                                      gif_frame(0, 0, WIDTH, HEIGHT, other)], colours),
                  bytes(expected)))
    return cases


# ---------------------------------------------------------------------------------------- BMP ---

def bmp(header_size, bits, rows, palette=None, compression=0, masks=None, top_down=False, colours_used=None):
    """rows: the stored bytes of each row, top row first; they are padded and ordered here."""
    stride = (WIDTH * bits + 31) // 32 * 4
    data = b"".join(r.ljust(stride, b"\0") for r in (rows if top_down else rows[::-1]))
    height = -HEIGHT if top_down else HEIGHT
    entries = len(palette) if palette else 0
    if header_size == 12:
        info = struct.pack("<IHHHH", 12, WIDTH, HEIGHT, 1, bits)
        table = b"".join(bytes((b, g, r)) for r, g, b in palette or [])
    else:
        info = struct.pack("<IiiHHIIiiII", header_size, WIDTH, height, 1, bits, compression, len(data), 2835, 2835,
                           colours_used if colours_used is not None else entries, 0)
        extra = b""
        if masks and header_size == 40:
            extra = b"".join(struct.pack("<I", m) for m in masks)
        elif header_size > 40:
            info += b"".join(struct.pack("<I", m) for m in (masks or [0, 0, 0, 0]))
        info = info.ljust(header_size, b"\0") + extra
        table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette or [])
    offset = 14 + len(info) + len(table)
    return b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset) + info + table + data


def bmp_cases():
    cases = []
    colours = [((i * 37) % 256, (i * 91 + 7) % 256, (255 - i * 13) % 256) for i in range(256)]
    for bits in (1, 4, 8):
        levels = 1 << bits
        indices = [[pattern(x, y, levels) for x in range(WIDTH)] for y in range(HEIGHT)]
        rows = [pack_row(r, bits) for r in indices]
        expected = b"".join(bytes(colours[i]) + b"\xff" for r in indices for i in r)
        palette = colours[:levels]
        for top_down in (False, True):
            name = f"palette_{bits}{'_top_down' if top_down else ''}.bmp"
            cases.append((name, bmp(40, bits, rows, palette, top_down=top_down), expected))
    # An 8-bit image that lists only the colours it uses, with the oldest (OS/2) header and its
    # three-byte palette entries, and with OS/2's second header.
    indices = [[pattern(x, y, 20) for x in range(WIDTH)] for y in range(HEIGHT)]
    expected = b"".join(bytes(colours[i]) + b"\xff" for r in indices for i in r)
    cases.append(("palette_8_of_20.bmp", bmp(40, 8, [bytes(r) for r in indices], colours[:20]), expected))
    cases.append(("core_palette_8.bmp", bmp(12, 8, [bytes(r) for r in indices], colours[:256]), expected))
    cases.append(("os2_palette_8.bmp", bmp(64, 8, [bytes(r) for r in indices], colours[:20]), expected))

    rgb = [[(pattern(x, y, 256), pattern(x, y, 256, 1), pattern(x, y, 256, 2)) for x in range(WIDTH)]
           for y in range(HEIGHT)]
    rows24 = [b"".join(bytes((b, g, r)) for r, g, b in row) for row in rgb]
    expected24 = b"".join(bytes(p) + b"\xff" for row in rgb for p in row)
    cases.append(("rgb_24.bmp", bmp(40, 24, rows24), expected24))
    cases.append(("rgb_24_top_down.bmp", bmp(40, 24, rows24, top_down=True), expected24))
    cases.append(("core_rgb_24.bmp", bmp(12, 24, rows24), expected24))

    def fields(pixel, masks):
        out = []
        for mask in masks:
            if not mask:
                out.append(255)
                continue
            shift = (mask & -mask).bit_length() - 1
            out.append(((pixel & mask) >> shift) * 255 // (mask >> shift))
        return bytes(out)

    def packed(masks, bits, alpha_zero=False):
        values = [[0] * WIDTH for _ in range(HEIGHT)]
        for y in range(HEIGHT):
            for x in range(WIDTH):
                value = 0
                for c, mask in enumerate(masks):
                    if mask:
                        shift = (mask & -mask).bit_length() - 1
                        top = mask >> shift
                        level = 0 if c == 3 and alpha_zero else pattern(x, y, top + 1 if top < 250 else 251, c) * (
                            1 if top < 250 else top // 250)
                        value |= level << shift
                values[y][x] = value
        rows = [b"".join(struct.pack("<H" if bits == 16 else "<I", v) for v in row) for row in values]
        return rows, values

    def expect(values, masks, opaque=False):
        out = b""
        for row in values:
            for v in row:
                pixel = fields(v, masks)
                out += pixel[:3] + (b"\xff" if opaque else pixel[3:])
        return out

    masks555 = [0x7C00, 0x03E0, 0x001F, 0]
    rows, values = packed(masks555, 16)
    cases.append(("rgb_16_555.bmp", bmp(40, 16, rows), expect(values, masks555)))
    masks565 = [0xF800, 0x07E0, 0x001F, 0]
    rows, values = packed(masks565, 16)
    cases.append(("fields_16_565_top_down.bmp", bmp(40, 16, rows, compression=3, masks=masks565[:3], top_down=True),
                  expect(values, masks565)))
    masks4444 = [0x0F00, 0x00F0, 0x000F, 0xF000]
    rows, values = packed(masks4444, 16)
    cases.append(("fields_16_4444_alpha.bmp", bmp(56, 16, rows, compression=3, masks=masks4444),
                  expect(values, masks4444)))
    bgra = [0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000]
    rows, values = packed(bgra, 32)
    cases.append(("rgb_32_alpha.bmp", bmp(40, 32, rows), expect(values, bgra)))
    rows, values = packed(bgra, 32, alpha_zero=True)
    cases.append(("rgb_32_alpha_unused.bmp", bmp(40, 32, rows, top_down=True), expect(values, bgra, opaque=True)))
    rgba = [0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF]
    rows, values = packed(rgba, 32)
    cases.append(("fields_32_v4.bmp", bmp(108, 32, rows, compression=3, masks=rgba), expect(values, rgba)))
    masks101010 = [0x3FF00000, 0x000FFC00, 0x000003FF, 0]
    rows, values = packed(masks101010, 32)
    cases.append(("fields_32_10_bits_v5.bmp", bmp(124, 32, rows, compression=3, masks=masks101010),
                  expect(values, masks101010)))
    rows, values = packed(bgra, 32)
    cases.append(("alpha_fields_32.bmp", bmp(40, 32, rows, compression=6, masks=bgra), expect(values, bgra)))
    return cases


# --------------------------------------------------------------------------------------- JPEG ---

def jpeg_cases():
    rgb = Image.new("RGB", (37, 23))
    rgb.putdata([(pattern(x, y, 256) * 3 % 256, (x * 11) % 256, (y * 9 + x) % 256) for y in range(23) for x in range(37)])
    cases = []
    for name, image, options in [
        ("baseline_420.jpg", rgb, dict(quality=90)),
        ("baseline_444.jpg", rgb, dict(quality=90, subsampling=0)),
        ("progressive.jpg", rgb, dict(quality=85, progressive=True)),
        ("grey.jpg", rgb.convert("L"), dict(quality=90)),
        ("grey_progressive.jpg", rgb.convert("L"), dict(quality=90, progressive=True)),
        ("cmyk.jpg", rgb.convert("CMYK"), dict(quality=95)),
    ]:
        buffer = io.BytesIO()
        image.save(buffer, "JPEG", **options)
        data = buffer.getvalue()
        decoded = Image.open(io.BytesIO(data))
        decoded = decoded.convert("RGB").convert("RGBA")
        cases.append((name, data, decoded.tobytes()))
    return cases


# What python3-pil reads differently, or not at all.
OWN_RULES = {
    "grey_16.png": "it clips 16-bit grey at 255 where the high byte is kept",
    "rgb_32_alpha.bmp": "it ignores the alpha of a 32-bit BMP without bit fields",
    "transparent.gif": "it keeps the colour of a transparent pixel",
    "framed.gif": "it fills the screen around the first frame with the background colour",
    "alpha_fields_32.bmp": "it does not read the alpha bit fields compression",
    "fields_16_4444_alpha.bmp": "it does not read the 56-byte header",
    "fields_32_10_bits_v5.bmp": "it reads only some bit field layouts",
}


def second_opinion(name, data, expected):
    if name.endswith(".jpg") or name in OWN_RULES:
        return
    decoded = Image.open(io.BytesIO(data)).convert("RGBA").tobytes()
    if decoded != expected:
        raise SystemExit(f"{name}: PIL reads other pixels")


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    cases = [png_case(f"grey_{d}", d, 0) for d in (1, 2, 4, 8, 16)]
    cases += [png_case("grey_trns_8", 8, 0, transparent=True), png_case("grey_alpha_8", 8, 4),
              png_case("grey_alpha_16", 16, 4), png_case("rgb_8", 8, 2), png_case("rgb_16", 16, 2),
              png_case("rgb_trns_8", 8, 2, transparent=True), png_case("rgba_8", 8, 6), png_case("rgba_16", 16, 6)]
    cases += [png_case(f"palette_{d}", d, 3) for d in (1, 2, 4, 8)]
    cases += [png_case("palette_trns_4", 4, 3, transparent=True), png_case("palette_trns_8", 8, 3, transparent=True)]
    cases += [png_case("interlaced_grey_1", 1, 0, interlace=True), png_case("interlaced_palette_2", 2, 3, interlace=True),
              png_case("interlaced_rgb_8", 8, 2, interlace=True), png_case("interlaced_rgba_16", 16, 6, interlace=True)]
    cases += gif_cases() + bmp_cases() + jpeg_cases()
    lines = ["# Made by tests/support/make_image_table.py: file, width, height; FILE.rgba holds its pixels."]
    for name, data, expected in cases:
        second_opinion(name, data, expected)
        width, height = (37, 23) if name.endswith(".jpg") else (WIDTH, HEIGHT)
        assert len(expected) == width * height * 4, name
        (folder / name).write_bytes(data)
        (folder / (name + ".rgba")).write_bytes(expected)
        lines.append(f"{name} {width} {height}")
    (folder / "table.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
