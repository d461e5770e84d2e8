#!/usr/bin/env python3
"""Writes a Windows icon file (.ico) that holds the given PNG pictures, one entry each.

usage: make_ico.py OUTPUT.ico PICTURE.png...

Each picture must be a square PNG of 1 to 256 pixels; it is stored as it is, PNG-compressed, the
entries in the order given. The icon file is written whole or not at all.
"""
import os
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def square_side(data, name):
    """The side of a square PNG picture, read from its header."""
    if len(data) < 26 or data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        sys.exit(f"make_ico.py: {name} is not a PNG picture")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        sys.exit(f"make_ico.py: {name} is {width}x{height}; an icon entry is a square of 1 to 256")
    return width


def icon_file(pictures):
    """The bytes of an icon file: its header, a directory entry per picture, then the pictures."""
    header = struct.pack("<HHH", 0, 1, len(pictures))  # reserved, type 1 (icon), count
    offset = len(header) + 16 * len(pictures)
    entries = []
    for side, data in pictures:
        # Width and height (0 stands for 256), no palette, reserved, 1 plane, 32 bits a pixel,
        # the size of the picture and where it starts.
        entry = struct.pack("<BBBBHHII", side % 256, side % 256, 0, 0, 1, 32, len(data), offset)
        entries.append(entry)
        offset += len(data)
    return header + b"".join(entries) + b"".join(data for _, data in pictures)


def main(argv):
    if len(argv) < 3:
        sys.exit("usage: make_ico.py OUTPUT.ico PICTURE.png...")
    output, names = argv[1], argv[2:]
    pictures = []
    for name in names:
        with open(name, "rb") as f:
            data = f.read()
        pictures.append((square_side(data, name), data))
    partial = output + ".partial"
    with open(partial, "wb") as f:
        f.write(icon_file(pictures))
    os.replace(partial, output)


if __name__ == "__main__":
    main(sys.argv)
