#!/usr/bin/env python3
"""Picture files made from the formats alone, for the decoder tests.

Every picture is written by an encoder of its own here (PNG chunks over zlib, GIF with an
LZW encoder, PCX run-length coding), beside the pixels it must decode to, so that the
player's decoders are checked against a second implementation.

    make_pictures.py DIR
        Writes NAME.EXT and NAME.rgba for every picture, and DIR/pictures.manifest with
        one line "FILE HAS_ALPHA" per picture. Pictures that a reader must refuse get no
        .rgba file and no manifest line. A .rgba file holds the width and the height
        (u32 little-endian) and then red, green, blue, alpha of every pixel, top row first:
        grey g reads as (g, g, g), samples of fewer than 8 bits are scaled to 0..255 and
        16-bit samples keep their high byte. HAS_ALPHA is 1 when the file carries
        transparency (an alpha channel or a transparency chunk).
"""

import os
import random
import struct
import sys
import zlib

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def rgba_file(width, height, pixels):
    return struct.pack("<II", width, height) + b"".join(bytes(p) for p in pixels)


# PNG ---------------------------------------------------------------------------------------

def chunk(kind, body):
    return (struct.pack(">I", len(body)) + kind + body +
            struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))


def pack_samples(samples, depth):
    """One scanline's samples at the bit depth, most significant bits first."""
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out = bytearray()
    per_byte = 8 // depth
    for i in range(0, len(samples), per_byte):
        byte = 0
        group = samples[i:i + per_byte]
        for j, s in enumerate(group):
            byte |= s << (8 - depth * (j + 1))
        out.append(byte)
    return bytes(out)


def png(width, height, depth, colour_type, rows, palette=None, trns=None, interlace=False):
    """rows[y][x] is a tuple of the pixel's samples (one index for palette images)."""
    def scanlines(xs, ys):
        data = b""
        for y in ys:
            samples = [s for x in xs for s in rows[y][x]]
            data += b"\0" + pack_samples(samples, depth)
        return data

    if interlace:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            xs = list(range(x0, width, dx))
            ys = list(range(y0, height, dy))
            if xs and ys:
                raw += scanlines(xs, ys)
    else:
        raw = scanlines(range(width), range(height))
    body = chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0,
                                      1 if interlace else 0))
    if palette is not None:
        body += chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    if trns is not None:
        body += chunk(b"tRNS", trns)
    # Two data chunks: the decoder must join them.
    data = zlib.compress(raw)
    half = len(data) // 2
    body += chunk(b"IDAT", data[:half]) + chunk(b"IDAT", data[half:])
    return b"\x89PNG\r\n\x1a\n" + body + chunk(b"IEND", b"")


def scale(sample, depth):
    if depth == 16:
        return sample >> 8
    return sample * 255 // ((1 << depth) - 1)


def png_grey(name, width, height, depth, rng, alpha=False, trns_value=None, interlace=False):
    top = (1 << depth) - 1
    rows = [[(rng.randint(0, top),) + ((rng.randint(0, top),) if alpha else ())
             for _ in range(width)] for _ in range(height)]
    if trns_value is not None:
        rows[0][0] = (trns_value,)
    if alpha:
        rows[0][0] = (rows[0][0][0], 0)
    expected = []
    for row in rows:
        for p in row:
            g = scale(p[0], depth)
            a = scale(p[1], depth) if alpha else (0 if trns_value == p[0] else 255)
            expected.append((g, g, g, a))
    trns = struct.pack(">H", trns_value) if trns_value is not None else None
    data = png(width, height, depth, 4 if alpha else 0, rows, trns=trns, interlace=interlace)
    return name + ".png", data, width, height, expected, alpha or trns is not None


def png_rgb(name, width, height, depth, rng, alpha=False, trns_rgb=None, interlace=False):
    top = (1 << depth) - 1
    channels = 4 if alpha else 3
    rows = [[tuple(rng.randint(0, top) for _ in range(channels)) for _ in range(width)]
            for _ in range(height)]
    if trns_rgb is not None:
        rows[height - 1][width - 1] = trns_rgb
    if alpha:
        rows[0][0] = rows[0][0][:3] + (0,)
    expected = []
    for row in rows:
        for p in row:
            rgb = tuple(scale(s, depth) for s in p[:3])
            a = scale(p[3], depth) if alpha else (0 if p == trns_rgb else 255)
            expected.append(rgb + (a,))
    trns = struct.pack(">HHH", *trns_rgb) if trns_rgb is not None else None
    data = png(width, height, depth, 6 if alpha else 2, rows, trns=trns, interlace=interlace)
    return name + ".png", data, width, height, expected, alpha or trns is not None


def png_palette(name, width, height, depth, rng, transparent=0, interlace=False):
    entries = 1 << depth
    palette = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
               for _ in range(entries)]
    alphas = [0] + [rng.randint(0, 255) for _ in range(transparent - 1)]
    rows = [[(rng.randint(0, entries - 1),) for _ in range(width)] for _ in range(height)]
    rows[0][0] = (0,)
    expected = []
    for row in rows:
        for (i,) in row:
            expected.append(palette[i] + (alphas[i] if i < transparent else 255,))
    trns = bytes(alphas) if transparent else None
    data = png(width, height, depth, 3, rows, palette=palette, trns=trns, interlace=interlace)
    return name + ".png", data, width, height, expected, transparent > 0


def png_fixtures():
    rng = random.Random(3107)
    return [
        png_grey("grey1", 13, 5, 1, rng),
        png_grey("grey2", 7, 4, 2, rng),
        png_grey("grey4", 9, 3, 4, rng),
        png_grey("grey8", 11, 6, 8, rng),
        png_grey("grey16", 5, 5, 16, rng),
        png_grey("grey8trns", 6, 4, 8, rng, trns_value=77),
        png_grey("greyalpha8", 7, 5, 8, rng, alpha=True),
        png_grey("greyalpha16", 4, 3, 16, rng, alpha=True),
        png_grey("greyalpha8i", 19, 17, 8, rng, alpha=True, interlace=True),
        png_rgb("rgb8", 17, 9, 8, rng),
        png_rgb("rgb16", 6, 5, 16, rng),
        png_rgb("rgb8trns", 8, 8, 8, rng, trns_rgb=(1, 2, 3)),
        png_rgb("rgb8i", 23, 19, 8, rng, interlace=True),
        png_rgb("rgba8", 10, 7, 8, rng, alpha=True),
        png_rgb("rgba16", 5, 4, 16, rng, alpha=True),
        png_rgb("rgba8i", 9, 11, 8, rng, alpha=True, interlace=True),
        png_palette("palette1", 21, 3, 1, rng),
        png_palette("palette2", 6, 6, 2, rng),
        png_palette("palette4", 15, 7, 4, rng),
        png_palette("palette8", 33, 12, 8, rng),
        png_palette("palette8trns", 12, 12, 8, rng, transparent=40),
        png_palette("palette4i", 18, 13, 4, rng, transparent=3, interlace=True),
        png_rgb("rgb8one", 1, 1, 8, rng),
    ]


# GIF ---------------------------------------------------------------------------------------

def lzw_encode(indices, min_code_size, clear_when_full=True):
    """GIF's LZW, with the code width following what a decoder knows at each code."""
    clear = 1 << min_code_size
    end = clear + 1
    codes = []  # (code, width)

    def reset():
        return {bytes([i]): i for i in range(clear)}, clear + 2, min_code_size + 1, -1

    table, next_code, width, decoder_size = reset()
    codes.append((clear, width))
    decoder_size = clear + 2
    decoder_has_previous = False

    def emit(code):
        nonlocal width, decoder_size, decoder_has_previous
        codes.append((code, width))
        # What a decoder does with this code: it defines an entry once it has a previous
        # one, and widens its codes when the table reaches the width's limit.
        if decoder_has_previous and decoder_size < 4096:
            decoder_size += 1
            if decoder_size == (1 << width) and width < 12:
                width += 1
        decoder_has_previous = True

    current = b""
    for value in indices:
        candidate = current + bytes([value])
        if candidate in table:
            current = candidate
            continue
        emit(table[current])
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
        elif clear_when_full:
            codes.append((clear, width))
            table, next_code, width, _ = reset()
            decoder_size = clear + 2
            decoder_has_previous = False
        current = bytes([value])
    if current:
        emit(table[current])
    codes.append((end, width))

    bits = 0
    count = 0
    out = bytearray()
    for code, w in codes:
        bits |= code << count
        count += w
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    return bytes(out)


def sub_blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        piece = data[i:i + 255]
        out.append(len(piece))
        out += piece
    return bytes(out) + b"\0"


def interlaced_order(height):
    rows = []
    for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)):
        rows += list(range(start, height, step))
    return rows


def gif(width, height, indices, palette, min_code_size, local=False, interlace=False,
        extensions=b"", clear_when_full=True):
    """indices[y][x]: palette indices; palette: a power-of-two list of colours."""
    bits = max(1, (len(palette) - 1).bit_length()) - 1
    table = b"".join(bytes(c) for c in palette)
    screen = struct.pack("<HHBBB", width, height, 0 if local else 0x80 | 0x70 | bits, 0, 0)
    head = b"GIF89a" + screen + (b"" if local else table) + extensions
    packed = (0x80 | bits if local else 0) | (0x40 if interlace else 0)
    image = b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, packed)
    if local:
        image += table
    order = interlaced_order(height) if interlace else range(height)
    stream = [v for y in order for v in indices[y]]
    data = lzw_encode(stream, min_code_size, clear_when_full)
    return head + image + bytes([min_code_size]) + sub_blocks(data) + b"\x3b"


def gif_fixture(name, width, height, colours, min_code_size, rng, runs=False,
                separator_pixel=False, **options):
    palette = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
               for _ in range(colours)]
    if runs:
        indices = [[(x // 5 + y // 3) % colours for x in range(width)] for y in range(height)]
    else:
        indices = [[rng.randint(0, colours - 1) for _ in range(width)] for _ in range(height)]
    if separator_pixel:
        # The index of the separator's byte is the picture's first pixel too.
        indices[0][0] = 0x2C
    expected = [palette[i] + (255,) for row in indices for i in row]
    data = gif(width, height, indices, palette, min_code_size, **options)
    return name + ".gif", data, width, height, expected, False


def gif_fixtures():
    rng = random.Random(1987)
    # Extensions before the image: a graphic control block and a comment without commas.
    extensions = (b"\x21\xf9\x04\x00\x0a\x00\x00\x00" +
                  b"\x21\xfe" + sub_blocks(b"made for the decoder tests"))
    # Blocks whose contents hold the separator's byte 0x2C, as animation tools write them:
    # the looping block, a graphic control block with transparent index 44 and a delay of
    # 3.00 s (0x012C), a comment with commas.
    commas = (b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x2c\x00\x00" +
              b"\x21\xf9\x04\x01\x2c\x01\x2c\x00" +
              b"\x21\xfe" + sub_blocks(b"one, two, three"))
    return [
        gif_fixture("two", 9, 7, 2, 2, rng),
        gif_fixture("local16", 12, 10, 16, 4, rng, local=True),
        gif_fixture("interlaced10", 6, 10, 4, 2, rng, interlace=True),
        gif_fixture("interlaced3", 5, 3, 4, 2, rng, interlace=True),
        gif_fixture("extensions", 8, 8, 8, 3, rng, extensions=extensions),
        gif_fixture("runs", 64, 40, 16, 4, rng, runs=True),
        # Noise of 256 colours fills the table many times over: 12-bit codes and clears.
        gif_fixture("noise", 200, 150, 256, 8, rng),
        # The same without clear codes: the full table stays as it is until the end.
        gif_fixture("noisefull", 160, 120, 256, 8, rng, clear_when_full=False),
        gif_fixture("commas", 10, 6, 64, 6, rng, extensions=commas, separator_pixel=True),
    ]


# PCX ---------------------------------------------------------------------------------------

def pcx_header(x_min, y_min, x_max, y_max, planes, bytes_per_line, bits=8, palette=()):
    header = bytearray(128)
    header[0] = 10
    header[1] = 5
    header[2] = 1
    header[3] = bits
    struct.pack_into("<HHHH", header, 4, x_min, y_min, x_max, y_max)
    header[16:16 + 3 * len(palette)] = b"".join(bytes(c) for c in palette)
    header[65] = planes
    struct.pack_into("<H", header, 66, bytes_per_line)
    return bytes(header)


def rle(values):
    """PCX run-length coding of one line; runs never cross the line's end."""
    out = bytearray()
    i = 0
    while i < len(values):
        run = 1
        while i + run < len(values) and values[i + run] == values[i] and run < 63:
            run += 1
        if run > 1 or values[i] >= 192:
            out += bytes([192 | run, values[i]])
        else:
            out.append(values[i])
        i += run
    return bytes(out)


def pcx_palette_fixture(name, width, height, rng, x_min=0, marker=12, overrun=False,
                        bytes_per_line=None):
    """A line shorter than the picture is wide leaves the columns past it black."""
    if bytes_per_line is None:
        bytes_per_line = width + (width & 1)
    palette = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
               for _ in range(256)]
    rows = [[rng.choice((3, 3, 3, 200, 7)) for _ in range(width)] for _ in range(height)]
    data = b""
    for y, row in enumerate(rows):
        line = (row + [0] * bytes_per_line)[:bytes_per_line]
        if overrun and y == 0:
            # A run longer than the rest of the line: it ends with the line.
            line = [9] * bytes_per_line
            rows[0] = [9] * width
            data += bytes([192 | (bytes_per_line + 20), 9])
            continue
        data += rle(line)
    expected = [(palette[i] if x < bytes_per_line else (0, 0, 0)) + (255,)
                for row in rows for x, i in enumerate(row)]
    body = (pcx_header(x_min, 2, x_min + width - 1, 2 + height - 1, 1, bytes_per_line) + data +
            bytes([marker]) + b"".join(bytes(c) for c in palette))
    return name + ".pcx", body, width, height, expected if marker == 12 else None, False


def pcx_rgb_fixture(name, width, height, rng):
    bytes_per_line = width + (width & 1)
    pixels = [[(rng.choice((10, 10, 250)), rng.choice((0, 0, 0, 99)), rng.randint(0, 255))
               for _ in range(width)] for _ in range(height)]
    data = b""
    for row in pixels:
        planes = []
        for channel in range(3):
            planes += [p[channel] for p in row] + [0] * (bytes_per_line - width)
        # One run-length stream over the three plane lines of the row: runs may go on
        # from one plane's line into the next.
        data += rle(planes)
    expected = [p + (255,) for row in pixels for p in row]
    body = pcx_header(0, 0, width - 1, height - 1, 3, bytes_per_line) + data
    return name + ".pcx", body, width, height, expected, False


def pcx_planes16_fixture(name, width, height, rng):
    """Four planes of one bit per pixel, plane p giving bit p of an index into the header's
    16 colours; pixel x is bit 7 - x % 8 of byte x // 8 of each plane's line."""
    bytes_per_line = (width + 7) // 8
    bytes_per_line += bytes_per_line & 1
    palette = [(rng.randint(0, 255), rng.randint(0, 255), rng.randint(0, 255))
               for _ in range(16)]
    rows = [[rng.choice((0, 0, 15, 5, x % 16)) for x in range(width)] for _ in range(height)]
    data = b""
    for row in rows:
        lines = []
        for plane in range(4):
            line = [0] * bytes_per_line
            for x, index in enumerate(row):
                line[x // 8] |= ((index >> plane) & 1) << (7 - x % 8)
            lines += line
        data += rle(lines)
    expected = [palette[i] + (255,) for row in rows for i in row]
    body = pcx_header(0, 0, width - 1, height - 1, 4, bytes_per_line, 1, palette) + data
    return name + ".pcx", body, width, height, expected, False


def pcx_refused_fixture(name, planes, bits):
    """A plane and bit count the reader does not decode, with plausible data after it."""
    bytes_per_line = 4
    body = (pcx_header(0, 0, 7, 3, planes, bytes_per_line, bits) +
            rle([0x5A] * bytes_per_line * planes * 4) + b"\x0c" + bytes(768))
    return name + ".pcx", body, 8, 4, None, False


def pcx_fixtures():
    rng = random.Random(1985)
    return [
        pcx_palette_fixture("palette", 13, 6, rng),
        pcx_palette_fixture("wide", 100, 2, rng, x_min=5),
        pcx_palette_fixture("overrun", 10, 3, rng, overrun=True),
        pcx_palette_fixture("shortline", 9, 4, rng, bytes_per_line=6),
        pcx_rgb_fixture("rgb", 11, 7, rng),
        # Refused: plane and bit counts the reader does not decode.
        pcx_refused_fixture("planes1bits1", 1, 1),
        pcx_refused_fixture("planes1bits4", 1, 4),
        pcx_refused_fixture("planes4bits8", 4, 8),
        pcx_refused_fixture("planes2bits1", 2, 1),
        # Refused: the marker before the palette is not 12.
        pcx_palette_fixture("marker11", 4, 4, rng, marker=11),
        pcx_planes16_fixture("planes16", 21, 5, rng),
    ]


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    directory = argv[1]
    manifest = []
    for file_name, data, width, height, expected, has_alpha in (
            png_fixtures() + gif_fixtures() + pcx_fixtures()):
        write(os.path.join(directory, file_name), data)
        if expected is None:
            continue
        stem = file_name.rsplit(".", 1)[0]
        write(os.path.join(directory, stem + ".rgba"), rgba_file(width, height, expected))
        manifest.append("%s %d\n" % (file_name, 1 if has_alpha else 0))
    write(os.path.join(directory, "pictures.manifest"), "".join(manifest).encode())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
