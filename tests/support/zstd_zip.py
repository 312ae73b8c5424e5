"""Packs the zstd tool's output of each file as a Zstandard (method 93) item of a new ZIP.

No peer tool writes such items, so the records are packed here by hand.
usage: python3 zstd_zip.py OUT.zip [FILE...]   (no FILE: every file under the current folder)
ZSTD_FLAGS: more options for the zstd tool, such as --no-content-size.
"""
import os
import struct
import subprocess
import sys
import zlib

METHOD_ZSTANDARD = 93
NEEDED_VERSION = 63
DOS_DATE = 0x5A21  # 2025-01-01


def files_below(folder):
    for root, _, names in sorted(os.walk(folder)):
        for name in sorted(names):
            yield os.path.relpath(os.path.join(root, name), folder)


def zstd_of(path):
    flags = os.environ.get("ZSTD_FLAGS", "").split()
    return subprocess.run(["zstd", "-q", "-c", *flags, "--", path], capture_output=True, check=True).stdout


def main():
    out_path, paths = sys.argv[1], sys.argv[2:] or list(files_below("."))
    central = b""
    with open(out_path, "wb") as out:
        for path in paths:
            data, packed, name = open(path, "rb").read(), zstd_of(path), path.encode()
            crc, offset = zlib.crc32(data), out.tell()
            out.write(struct.pack("<IHHHHHIIIHH", 0x04034B50, NEEDED_VERSION, 0, METHOD_ZSTANDARD, 0, DOS_DATE,
                                  crc, len(packed), len(data), len(name), 0) + name + packed)
            central += struct.pack("<IHHHHHHIIIHHHHHII", 0x02014B50, NEEDED_VERSION, NEEDED_VERSION, 0,
                                   METHOD_ZSTANDARD, 0, DOS_DATE, crc, len(packed), len(data), len(name),
                                   0, 0, 0, 0, 0, offset) + name
        start = out.tell()
        out.write(central + struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(paths), len(paths), len(central), start, 0))


if __name__ == "__main__":
    main()
