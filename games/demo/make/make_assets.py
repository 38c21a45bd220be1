#!/usr/bin/env python3
"""Makes every picture and sound of the demo game from nothing.

Usage: make_assets.py OUTPUT_DIR

Writes gfx/*.png, sfx/*.wav, music/*.wav and the 3D gnome models/gnome.gltf below OUTPUT_DIR. The output depends on
nothing but this script: the same bytes on every run and every machine. Only the standard
library is used (zlib and struct for the PNG and WAV files).
"""
import math
import os
import struct
import sys
import zlib

import make_model

# --- Files -----------------------------------------------------------------------------


def write_png(path, width, height, pixel):
    """An RGBA PNG; pixel(x, y) gives (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
            + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as out:
        out.write(data)


def write_wav(path, rate, samples):
    """A mono 16-bit PCM wave file; samples are floats in -1..1."""
    frames = b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples)
    header = (b"RIFF" + struct.pack("<I", 36 + len(frames)) + b"WAVE"
              + b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
              + b"data" + struct.pack("<I", len(frames)))
    with open(path, "wb") as out:
        out.write(header + frames)


# --- Pictures --------------------------------------------------------------------------

CLEAR = (0, 0, 0, 0)


def inside(x, y, left, top, right, bottom):
    return left <= x < right and top <= y < bottom


def room(x, y):
    """The first scene, 800 x 600: a wall, a floor, a door on the right, a shelf."""
    if inside(x, y, 660, 220, 760, 440):
        return (120, 70, 30, 255) if not inside(x, y, 740, 320, 750, 330) else (230, 200, 60, 255)
    if inside(x, y, 200, 250, 340, 262):
        return (100, 60, 30, 255)
    if y < 420:
        stripe = 8 if (x // 40) % 2 else 0
        return (150 + stripe, 140 + stripe, 120, 255)
    shade = 20 if ((x // 50) + (y // 30)) % 2 else 0
    return (90 + shade, 60 + shade, 40, 255)


def garden(x, y):
    """The second scene, 1600 x 600 (wider than the window, so it scrolls)."""
    if y < 380:
        sky = 120 + y // 4
        if (x - 1300) ** 2 + (y - 100) ** 2 < 2500:
            return (250, 230, 120, 255)
        return (90, 140, min(255, sky + 60), 255)
    if inside(x, y, 1380, 430, 1500, 500):
        return (140, 90, 40, 255)
    grass = 30 if ((x * 7 + y * 3) // 11) % 5 == 0 else 0
    return (50 + grass, 140 + grass, 50, 255)


def loading(x, y):
    return (20, 20, 40 + (y * 60) // 600, 255)


def loading_bar(x, y):
    return (200, 170, 60, 255)


def hero_frame(direction, kind, step):
    """One frame of the hero, 40 x 90: body colour by direction, legs by step, mouth by talk."""
    body = {"up": (60, 60, 200), "down": (200, 60, 60),
            "left": (60, 160, 60), "right": (200, 160, 60)}[direction]

    def pixel(x, y):
        if (x - 20) ** 2 + (y - 14) ** 2 < 121:
            if kind == "talk" and step == 1 and inside(x, y, 16, 18, 24, 21):
                return (60, 20, 20, 255)
            return (240, 200, 170, 255)
        if inside(x, y, 8, 25, 32, 60):
            return body + (255,)
        stride = 4 if kind == "walk" and step == 1 else 0
        if inside(x, y, 10 + stride, 60, 18 + stride, 90) or inside(x, y, 22 - stride, 60, 30 - stride, 90):
            return (40, 40, 60, 255)
        return CLEAR
    return pixel


def box(width, height, fill, border):
    def pixel(x, y):
        edge = x < 2 or y < 2 or x >= width - 2 or y >= height - 2
        return border if edge else fill
    return pixel


def key_picture(x, y):
    if (x - 8) ** 2 + (y - 8) ** 2 < 36 and (x - 8) ** 2 + (y - 8) ** 2 >= 9:
        return (230, 200, 60, 255)
    if inside(x, y, 13, 7, 30, 10) or inside(x, y, 24, 10, 27, 14) or inside(x, y, 19, 10, 22, 13):
        return (230, 200, 60, 255)
    return CLEAR


def arrow(colour):
    def pixel(x, y):
        return colour + (255,) if x <= y and x + y < 24 else CLEAR
    return pixel


# A 3 x 5 pixel font, drawn 2 x larger: each glyph is five rows of three cells.
GLYPHS = {  # five rows of three cells, row by row
    "A": ".#.#.#####.##.#", "B": "##.#.###.#.###.", "C": ".###..#..#...##",
    "D": "##.#.##.##.###.", "E": "####..##.#..###", "F": "####..##.#..#..",
    "G": ".###..#.##.#.##", "H": "#.##.#####.##.#", "I": "###.#..#..#.###",
    "J": "..#..#..##.#.#.", "K": "#.##.###.#.##.#", "L": "#..#..#..#..###",
    "M": "#.########.##.#", "N": "##.#.##.##.##.#", "O": ".#.#.##.##.#.#.",
    "P": "##.#.###.#..#..", "Q": ".#.#.##.###..##", "R": "##.#.###.#.##.#",
    "S": ".###...#...###.", "T": "###.#..#..#..#.", "U": "#.##.##.##.####",
    "V": "#.##.##.##.#.#.", "W": "#.##.########.#", "X": "#.##.#.#.#.##.#",
    "Y": "#.##.#.#..#..#.", "Z": "###..#.#.#..###", "0": "####.##.##.####",
    "1": ".#.##..#..#.###", "2": "##...#.#.#..###", "3": "##...#.#...###.",
    "4": "#.##.####..#..#", "5": "####..##...###.", "6": ".###..####.####",
    "7": "###..#.#..#..#.", "8": "####.#####.####", "9": "####.####..###.",
    ".": ".............#.", ",": "..........#.#..", "!": ".#..#..#.....#.",
    "?": "##...#.#.....#.", "'": ".#..#..........", "-": "......###......",
    ":": "....#.....#....",
}
FONT_ORDER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?'-:"
GLYPH_SCALE = 2
GLYPH_WIDTH = 3 * GLYPH_SCALE + 2  # one free column on each side
GLYPH_HEIGHT = 5 * GLYPH_SCALE + 2


def sparkle(x, y):
    """A white glint fading out from its middle, with a cross of light: tinted per particle."""
    dx, dy = x - 7.5, y - 7.5
    glow = max(0.0, 1.0 - math.sqrt(dx * dx + dy * dy) / 8.0)
    ray = max(0.0, 1.0 - abs(dx) / 1.5) * max(0.0, 1.0 - abs(dy) / 8.0)
    ray = max(ray, max(0.0, 1.0 - abs(dy) / 1.5) * max(0.0, 1.0 - abs(dx) / 8.0))
    return (255, 255, 255, int(255 * min(1.0, glow * glow + ray)))


def glyph_rows(char):
    cells = GLYPHS[char].ljust(15, ".")[:15]
    return [cells[row * 3:row * 3 + 3] for row in range(5)]


def font_sheet(x, y):
    index = x // GLYPH_WIDTH
    cx = (x % GLYPH_WIDTH) - 1
    cy = y - 1
    if index >= len(FONT_ORDER) or not (0 <= cx < 3 * GLYPH_SCALE and 0 <= cy < 5 * GLYPH_SCALE):
        return CLEAR
    rows = glyph_rows(FONT_ORDER[index])
    return (255, 255, 255, 255) if rows[cy // GLYPH_SCALE][cx // GLYPH_SCALE] == "#" else CLEAR


def menu_background(x, y):
    """The menu, 800 x 600: a dark blue panel with a frame."""
    if x < 8 or y < 8 or x >= 792 or y >= 592:
        return (200, 170, 90, 255)
    return (20, 30, 70, 255)


def menu_pictures():
    """The menu scene, its buttons and the interface's button that opens it."""
    items = [("menu.png", 800, 600, menu_background),
             ("menu_button.png", 48, 48, box(48, 48, (200, 60, 160, 255), (255, 255, 255, 255)))]
    for name, colour in (("save", (60, 200, 90)), ("load", (60, 130, 230)),
                         ("back", (230, 200, 60)), ("quit", (220, 60, 60))):
        items.append(("menu_%s.png" % name, 160, 60, box(160, 60, colour + (255,), (255, 255, 255, 255))))
    return items


def pictures():
    """(file name, width, height, pixel function) of every picture."""
    items = [
        ("room.png", 800, 600, room),
        ("garden.png", 1600, 600, garden),
        ("loading.png", 800, 600, loading),
        ("loading_bar.png", 600, 16, loading_bar),
        ("inventory.png", 800, 64, box(800, 64, (40, 30, 20, 220), (160, 120, 60, 255))),
        ("key.png", 32, 16, key_picture),
        ("key_item.png", 32, 16, key_picture),
        ("chest.png", 120, 70, box(120, 70, (140, 90, 40, 255), (90, 50, 20, 255))),
        ("cursor_active.png", 24, 24, arrow((250, 220, 60))),
        ("cursor_inactive.png", 24, 24, arrow((200, 200, 200))),
        ("dialog.png", 800, 120, box(800, 120, (10, 10, 30, 200), (120, 120, 200, 255))),
        ("font.png", GLYPH_WIDTH * len(FONT_ORDER), GLYPH_HEIGHT, font_sheet),
        ("sparkle.png", 16, 16, sparkle),
    ]
    for name, colour in (("look", (80, 160, 220)), ("use", (220, 160, 80)), ("take", (120, 200, 120))):
        items.append((name + "_on.png", 48, 48, box(48, 48, colour + (255,), (255, 255, 255, 255))))
        items.append((name + "_off.png", 48, 48, box(48, 48, colour + (160,), (80, 80, 80, 255))))
    for direction in ("up", "down", "left", "right"):
        for kind, steps in (("walk", 2), ("talk", 2), ("stand", 1)):
            for step in range(steps):
                items.append(("hero_%s_%s%d.png" % (direction, kind, step + 1), 40, 90,
                              hero_frame(direction, kind, step)))
    return items + menu_pictures()


# --- Sounds ----------------------------------------------------------------------------

RATE = 22050


def tone(frequency, seconds, volume=0.5, square=False, decay=0.0):
    out = []
    for n in range(int(RATE * seconds)):
        t = n / RATE
        wave = math.sin(2 * math.pi * frequency * t)
        if square:
            wave = 1.0 if wave >= 0 else -1.0
        out.append(volume * wave * math.exp(-decay * t))
    return out


def music():
    """Eight bars of a small tune over a bass, 8 seconds, that loops without a click."""
    melody = [523, 659, 784, 659, 587, 698, 880, 698, 523, 659, 784, 1047, 988, 784, 659, 587]
    bass = [131, 131, 175, 175, 131, 131, 196, 196]
    rate = 11025
    out = []
    note = rate // 2
    for i, frequency in enumerate(melody):
        low = bass[i // 2]
        for n in range(note):
            t = n / rate
            envelope = min(1.0, n / 200.0) * min(1.0, (note - n) / 400.0)
            out.append(0.25 * envelope * math.sin(2 * math.pi * frequency * t)
                       + 0.15 * (1.0 if math.sin(2 * math.pi * low * t) >= 0 else -1.0) * envelope)
    return rate, out


def sounds():
    return [
        ("sfx/step.wav", RATE, tone(90, 0.08, 0.6, decay=40.0)),
        ("sfx/pickup.wav", RATE, tone(880, 0.1, 0.4) + tone(1320, 0.15, 0.4, decay=10.0)),
        ("sfx/door.wav", RATE, tone(110, 0.4, 0.5, square=True, decay=6.0)),
        ("sfx/win.wav", RATE, tone(523, 0.15, 0.4) + tone(659, 0.15, 0.4) + tone(784, 0.4, 0.4, decay=3.0)),
        ("music/theme.wav",) + music(),
    ]


def main(argv):
    if len(argv) != 2:
        sys.stderr.write("usage: make_assets.py OUTPUT_DIR\n")
        return 2
    root = argv[1]
    for folder in ("gfx", "sfx", "music", "models"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for name, width, height, pixel in pictures():
        write_png(os.path.join(root, "gfx", name), width, height, pixel)
    for name, rate, samples in sounds():
        write_wav(os.path.join(root, name), rate, samples)
    make_model.write_gnome(os.path.join(root, "models", "gnome.gltf"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
