"""Small ZIP fixtures for the script tests: stored items as Python's zipfile writes them, then
single fields of their headers changed in place."""
import struct
import zipfile

CENTRAL = b"PK\x01\x02"
LOCAL = b"PK\x03\x04"


def build(name, items):
    """Writes the archive name with the (item name, bytes) pairs, stored, dated 2025-01-01."""
    with zipfile.ZipFile(name, "w") as z:
        for item, data in items:
            z.writestr(zipfile.ZipInfo(item, (2025, 1, 1, 12, 0, 0)), data)


def patch(name, signature, index, offset, form, value):
    """Packs value (a struct form) at offset into the index-th record that signature starts."""
    data = bytearray(open(name, "rb").read())
    at = -1
    for _ in range(index + 1):
        at = data.index(signature, at + 1)
    struct.pack_into(form, data, at + offset, value)
    open(name, "wb").write(bytes(data))
