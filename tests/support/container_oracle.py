"""Independent reference for the encrypted container, used only by the tests. Every
argument is hex, "-" for no bytes.

  seal PASSWORD_HEX SALT_HEX NONCE_HEX PLAINTEXT_HEX  -> prints the container as hex
  open PASSWORD_HEX CONTAINER_HEX                     -> prints the plaintext as hex; exit 1 when
                                                         the container does not authenticate
  argon2id PASSWORD_HEX SALT_HEX PASSES MEMORY_KIB LANES LENGTH -> prints the tag as hex
"""
import sys

from argon2.low_level import Type, hash_secret_raw
from cryptography.exceptions import InvalidTag
from cryptography.hazmat.primitives.ciphers.aead import AESGCM

MAGIC = b"TVRARG02"


def unhex(value):
    return b"" if value == "-" else bytes.fromhex(value)


def argon2id(password, salt, passes=3, memory_kib=65536, lanes=2, length=32):
    return hash_secret_raw(password, salt, time_cost=passes, memory_cost=memory_kib,
                           parallelism=lanes, hash_len=length, type=Type.ID, version=19)


def main(args):
    command, values = args[0], args[1:]
    if command == "seal":
        password, salt, nonce, plaintext = (unhex(v) for v in values)
        sealed = AESGCM(argon2id(password, salt)).encrypt(nonce, plaintext, MAGIC)
        ciphertext, tag = sealed[:-16], sealed[-16:]
        print((MAGIC + salt + nonce + tag + ciphertext).hex())
        return 0
    if command == "open":
        password, container = (unhex(v) for v in values)
        salt, nonce, tag, ciphertext = container[8:24], container[24:36], container[36:52], container[52:]
        try:
            print(AESGCM(argon2id(password, salt)).decrypt(nonce, ciphertext + tag, MAGIC).hex())
        except InvalidTag:
            return 1
        return 0
    if command == "argon2id":
        password, salt = unhex(values[0]), unhex(values[1])
        passes, memory_kib, lanes, length = (int(v) for v in values[2:])
        print(argon2id(password, salt, passes, memory_kib, lanes, length).hex())
        return 0
    print("unknown command", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
