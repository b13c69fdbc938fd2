"""Makes the QR code images of tests/data/qr with an independent encoder (python3-qrcode and
python3-pil), and the manifest fixtures.txt that names the text each image holds (as hex).
Run with Debian's python: /usr/bin/python3 tests/support/make_qr_fixtures.py tests/data/qr

The encrypted payloads hold containers sealed by the reference in container_oracle.py with a
fixed salt and nonce, so the output is the same on every run.
"""
import base64
import math
import random
import sys
from pathlib import Path

import qrcode
from mnemonic import Mnemonic
from PIL import Image, ImageFilter

sys.path.insert(0, str(Path(__file__).resolve().parent))
from container_oracle import MAGIC, argon2id  # noqa: E402
from cryptography.hazmat.primitives.ciphers.aead import AESGCM  # noqa: E402

PASSWORD = "Fixture Password 4 QR!"
WORDS = Mnemonic("english")


def sentence(entropy_hex):
    return WORDS.to_mnemonic(bytes.fromhex(entropy_hex))


def encrypted_payload(text, salt_byte):
    salt, nonce = bytes([salt_byte]) * 16, bytes([salt_byte + 1]) * 12
    sealed = AESGCM(argon2id(PASSWORD.encode(), salt)).encrypt(nonce, text.encode(), MAGIC)
    container = MAGIC + salt + nonce + sealed[-16:] + sealed[:-16]
    return "TVRQR02:" + base64.b64encode(container).decode()


def qr_image(text, box_size=8, level=qrcode.constants.ERROR_CORRECT_M):
    code = qrcode.QRCode(error_correction=level, box_size=box_size, border=4)
    code.add_data(text)
    code.make(fit=True)
    return code.make_image(fill_color="black", back_color="white").get_image().convert("RGB")


def transparent(image):
    """Dark modules opaque black, everything else fully transparent black: readable only when
    transparency is taken as light."""
    rgba = Image.new("RGBA", image.size, (0, 0, 0, 0))
    mask = image.convert("L").point(lambda v: 255 if v < 128 else 0)
    rgba.paste((0, 0, 0, 255), mask=mask)
    return rgba


def photograph(image, size=(1600, 1200), seed=7):
    """The code printed on paper and photographed: turned, in perspective, unevenly lit, blurred,
    grainy, on a textured background."""
    rng = random.Random(seed)
    width, height = size
    background = Image.new("L", size)
    background.putdata([int(90 + 60 * x / width + 40 * y / height + rng.randint(-25, 25))
                        for y in range(height) for x in range(width)])
    paper = image.convert("L").resize((560, 560), Image.NEAREST).rotate(11, expand=True, fillcolor=235)
    canvas = background.copy()
    canvas.paste(paper, (width // 2 - paper.width // 2 + 120, height // 2 - paper.height // 2 - 40))
    # A gentle perspective: the far edge of the page is shorter than the near one.
    coefficients = [1.06, 0.04, -60, 0.02, 1.04, -40, 0.00004, 0.00002]
    canvas = canvas.transform(size, Image.PERSPECTIVE, coefficients, Image.BILINEAR, fillcolor=120)
    light = Image.new("L", size)
    light.putdata([int(255 * (0.55 + 0.45 * math.cos((x - 1100) / 1400) * math.cos((y - 300) / 1500)))
                   for y in range(height) for x in range(width)])
    canvas = Image.composite(canvas, Image.new("L", size, 0), light).filter(ImageFilter.GaussianBlur(1.6))
    grain = [min(255, max(0, v + rng.randint(-12, 12))) for v in canvas.getdata()]
    canvas.putdata(grain)
    return canvas.convert("RGB")


def main(folder):
    out = Path(folder)
    out.mkdir(parents=True, exist_ok=True)
    plain12 = sentence("00112233445566778899aabbccddeeff")
    plain18 = sentence("7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f7f")
    plain24 = sentence("8080808080808080808080808080808080808080808080808080808080808080")
    upper12 = sentence("ffffffffffffffffffffffffffffffff").upper()
    spaced18 = "\t " + "  \n ".join(sentence("000102030405060708090a0b0c0d0e0f1011121314151617").split()) + " \r\n"
    encrypted12 = encrypted_payload(plain12, 0x11)
    encrypted24 = encrypted_payload(plain24, 0x21)

    fixtures = [
        ("plain_24.png", plain24, lambda i: i.save(out / "plain_24.png")),
        ("plain_18.gif", plain18, lambda i: i.convert("P").save(out / "plain_18.gif")),
        ("upper_12.jpg", upper12, lambda i: i.save(out / "upper_12.jpg", quality=85)),
        ("spaced_18.bmp", spaced18, lambda i: i.convert("1").save(out / "spaced_18.bmp")),
        ("transparent_12.png", plain12, lambda i: transparent(i).save(out / "transparent_12.png")),
        ("encrypted_12.png", encrypted12, lambda i: i.save(out / "encrypted_12.png")),
        ("encrypted_24_photo.jpg", encrypted24,
         lambda i: photograph(i).save(out / "encrypted_24_photo.jpg", quality=80)),
    ]
    lines = ["# Images made by tests/support/make_qr_fixtures.py: file, then the text it holds as hex.",
             "# The encrypted payloads are sealed with the password " + PASSWORD.replace(" ", "_") +
             " (underscores stand for spaces)."]
    for name, text, save in fixtures:
        save(qr_image(text))
        lines.append(f"{name} {text.encode().hex()}")
    (out / "fixtures.txt").write_text("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1])
