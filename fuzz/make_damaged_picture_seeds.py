#!/usr/bin/env python3
"""Writes damaged pictures into the seed corpora of the picture targets, made from their
sound seeds: cut short, with a wrong checksum, with too short a palette, with indices past
the palette. The decoders must refuse them or decode them without reading past their data.

    fuzz/make_damaged_picture_seeds.py fuzz/corpus
"""

import os
import struct
import sys
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "graphics"))
import make_pictures  # noqa: E402


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(directory, name, data):
    with open(os.path.join(directory, name), "wb") as f:
        f.write(data)


# PNG ---------------------------------------------------------------------------------------

def png_chunks(data):
    """The chunks after the signature as [kind, body, crc]."""
    chunks = []
    at = 8
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        crc = data[at + 8 + length:at + 12 + length]
        chunks.append([kind, body, crc])
        at += 12 + length
    return chunks


def png_join(chunks, fix_crc=True):
    out = b"\x89PNG\r\n\x1a\n"
    for kind, body, crc in chunks:
        if fix_crc:
            crc = struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
        out += struct.pack(">I", len(body)) + kind + body + crc
    return out


def png_seeds(directory):
    palette = png_chunks(read(os.path.join(directory, "palette4.png")))
    rgba = read(os.path.join(directory, "rgba8.png"))
    trns = png_chunks(read(os.path.join(directory, "rgb8trns.png")))
    seeds = {}
    seeds["broken-cut-in-data.png"] = rgba[:len(rgba) * 2 // 3]
    chunks = png_chunks(rgba)
    for chunk in chunks:
        if chunk[0] == b"IDAT":
            chunk[2] = bytes(b ^ 0xFF for b in chunk[2])
            break
    seeds["broken-data-crc.png"] = png_join(chunks, fix_crc=False)
    for chunk in trns:
        if chunk[0] == b"tRNS":
            chunk[2] = bytes(b ^ 0x5A for b in chunk[2])
    seeds["broken-trns-crc.png"] = png_join(trns, fix_crc=False)
    # Two colours where the 4-bit indices reach up to 15.
    short = [list(c) for c in palette]
    for chunk in short:
        if chunk[0] == b"PLTE":
            chunk[1] = chunk[1][:6]
    seeds["broken-short-palette.png"] = png_join(short)
    # A palette whose length is no whole number of colours.
    odd = [list(c) for c in palette]
    for chunk in odd:
        if chunk[0] == b"PLTE":
            chunk[1] = chunk[1][:7]
    seeds["broken-palette-length.png"] = png_join(odd)
    # No palette at all.
    seeds["broken-no-palette.png"] = png_join([c for c in palette if c[0] != b"PLTE"])
    # The zlib stream inside the data cut, with the chunk's checksum right.
    data = b"".join(c[1] for c in chunks if c[0] == b"IDAT")
    rest = [c for c in png_chunks(rgba) if c[0] not in (b"IDAT", b"IEND")]
    seeds["broken-cut-zlib.png"] = png_join(rest + [[b"IDAT", data[:len(data) // 2], b""],
                                                    [b"IEND", b"", b""]])
    return seeds


# GIF ---------------------------------------------------------------------------------------

def gif_seeds(directory):
    local = read(os.path.join(directory, "local16.gif"))
    two = read(os.path.join(directory, "two.gif"))
    runs = read(os.path.join(directory, "runs.gif"))
    seeds = {}
    seeds["broken-cut-in-data.gif"] = runs[:len(runs) // 2]
    seeds["broken-no-trailer.gif"] = runs[:-1]
    # The screen's colour table says 256 colours, the file holds far fewer bytes.
    packed = two[10]
    seeds["broken-short-palette.gif"] = two[:10] + bytes([packed | 0x87]) + two[11:]
    seeds["broken-cut-in-palette.gif"] = two[:13 + 3]
    seeds["broken-cut-in-local-palette.gif"] = local[:len(local) // 3]
    # Indices up to 15 over a palette of two colours.
    indices = [[(x + y) % 16 for x in range(6)] for y in range(4)]
    seeds["broken-index-past-palette.gif"] = make_pictures.gif(
        6, 4, indices, [(200, 10, 10), (10, 200, 10)], 4)
    return seeds


# PCX ---------------------------------------------------------------------------------------

def pcx_seeds(directory):
    palette = read(os.path.join(directory, "palette.pcx"))
    rgb = read(os.path.join(directory, "rgb.pcx"))
    seeds = {}
    # The palette trailer cut: the last bytes of the data are taken for it.
    seeds["broken-short-palette.pcx"] = palette[:-300]
    seeds["broken-no-palette.pcx"] = palette[:-769]
    seeds["broken-cut-in-data.pcx"] = rgb[:128 + (len(rgb) - 128) // 2]
    seeds["broken-cut-in-header.pcx"] = rgb[:70]
    return seeds


# JPEG --------------------------------------------------------------------------------------

def jpeg_seeds(directory):
    baseline = read(os.path.join(directory, "baseline.jpg"))
    progressive = read(os.path.join(directory, "progressive.jpg"))
    seeds = {}
    seeds["broken-cut-in-scan.jpg"] = baseline[:len(baseline) * 3 // 4]
    seeds["broken-cut-in-progressive.jpg"] = progressive[:len(progressive) * 2 // 3]
    seeds["broken-no-end.jpg"] = baseline[:-2]
    scan = baseline.find(b"\xff\xda")
    garbled = bytearray(baseline)
    for i in range(scan + 20, min(scan + 60, len(garbled) - 2), 3):
        garbled[i] ^= 0x55
    seeds["broken-garbled-scan.jpg"] = bytes(garbled)
    tables = baseline.find(b"\xff\xc4")
    seeds["broken-cut-in-tables.jpg"] = baseline[:tables + 10]
    return seeds


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    corpus = argv[1]
    for target, make in (("png_picture_fuzz", png_seeds), ("gif_picture_fuzz", gif_seeds),
                         ("pcx_picture_fuzz", pcx_seeds), ("jpeg_picture_fuzz", jpeg_seeds)):
        directory = os.path.join(corpus, target)
        for name, data in make(directory).items():
            write(directory, name, data)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
