#!/usr/bin/env python3
"""Makes every picture and sound of the demo game from nothing.

Usage: make_assets.py OUTPUT_DIR

Writes gfx/*.png, sfx/*.wav, music/*.wav, the 3D gnome models/gnome.gltf and the movies'
pictures movie_pictures/*.ppm below OUTPUT_DIR. The output depends on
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
    gate = garden_gate(x, y)
    if gate:
        return gate
    if y < 380:
        sky = 120 + y // 4
        if (x - 1300) ** 2 + (y - 100) ** 2 < 2500:
            return (250, 230, 120, 255)
        return (90, 140, min(255, sky + 60), 255)
    if inside(x, y, 1380, 430, 1500, 500):
        return (140, 90, 40, 255)
    grass = 30 if ((x * 7 + y * 3) // 11) % 5 == 0 else 0
    return (50 + grass, 140 + grass, 50, 255)


DOOR_FRAME = (80, 45, 20, 255)
DOORWAY_SKY = (110, 160, 220, 255)
DOORWAY_GRASS = (50, 140, 50, 255)


def open_door(x, y):
    """The door once unlocked, 100 x 220 over the closed one: open onto the garden, its
    leaf swung back against the wall on the right."""
    if x >= 86:
        return (120, 70, 30, 255) if x < 98 else DOOR_FRAME
    if x < 6 or y < 6:
        return DOOR_FRAME
    return DOORWAY_SKY if y < 150 else DOORWAY_GRASS


GATE = (110, 75, 45, 255)
SIGN = (235, 225, 200, 255)


def garden_gate(x, y):
    """The gate back into the house at the garden's left end: two posts, three rails and a
    sign with an arrow pointing out of the picture."""
    if inside(x, y, 4, 340, 12, 530) or inside(x, y, 48, 340, 56, 530):
        return GATE
    if any(inside(x, y, 4, top, 56, top + 8) for top in (370, 430, 490)):
        return GATE
    if inside(x, y, 8, 296, 60, 330):
        arrow = abs(y - 313) <= (x - 14) // 2 if x < 30 else abs(y - 313) <= 3 and x < 54
        return (60, 40, 25, 255) if arrow else SIGN
    if inside(x, y, 26, 330, 32, 340):
        return GATE
    return None


def loading_base(x, y):
    return (20, 20, 40 + (y * 60) // 600, 255)


TITLE = (240, 210, 110)


def loading_bar(x, y):
    return (200, 170, 60, 255)


HERO_SHIRT = (60, 160, 60)


def hero_frame(kind, step):
    """One frame of the hero, 40 x 90, the same from every side: legs by step, mouth by talk."""
    def pixel(x, y):
        if (x - 20) ** 2 + (y - 14) ** 2 < 121:
            if kind == "talk" and step == 1 and inside(x, y, 16, 18, 24, 21):
                return (60, 20, 20, 255)
            return (240, 200, 170, 255)
        if inside(x, y, 8, 25, 32, 60):
            return HERO_SHIRT + (255,)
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


def inside_polygon(x, y, points):
    """Whether the point lies inside the polygon (even-odd rule)."""
    result = False
    for (x1, y1), (x2, y2) in zip(points, points[1:] + points[:1]):
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            result = not result
    return result


# The pointer's arrow, its tip one pixel in from the picture's top left corner, where the
# outline's tip is: that corner is the hot spot.
ARROW = [(1, 1), (13, 13), (8.5, 13), (11.5, 20), (9, 21), (6, 14), (1, 18.5)]


def arrow(colour):
    """The arrow in the colour, outlined in black so that it shows on every background."""
    def ink(x, y):
        return inside_polygon(x + 0.5, y + 0.5, ARROW)

    def pixel(x, y):
        if ink(x, y):
            return colour + (255,)
        if any(ink(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
            return (0, 0, 0, 255)
        return CLEAR
    return pixel


# A 3 x 5 pixel font, drawn 3 x larger with a dark outline so that a text reads on every
# background: each glyph is five rows of three cells.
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
    # What the debug console draws: its prompt, its cursor, paths, quoted names, bars.
    ">": "#...#...#.#.#..", "_": "............###", "/": "..#..#.#.#..#..",
    '"': "#.##.#.........", "|": ".#..#..#..#..#.",
}
FONT_ORDER = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!?'-:>_/\"|"
GLYPH_SCALE = 3
CAPTION_SCALE = 2  # the savegame captions', small enough for a whole caption in its slot
OUTLINE = (20, 20, 20, 255)


def glyph_width(scale):
    return 3 * scale + 3  # the outline on both sides and one free column


def glyph_height(scale):
    return 5 * scale + 2  # the outline above and below


# One font sheet per speaker, the dialog's choices in two (the one under the pointer bright,
# the others dimmer), and the savegame captions': (colour, scale).
FONT_SHEETS = {
    "font_hero.png": ((255, 255, 255), GLYPH_SCALE),
    "font_gnome.png": ((120, 255, 160), GLYPH_SCALE),
    "font_choice.png": ((170, 170, 210), GLYPH_SCALE),
    "font_choice_active.png": ((255, 220, 80), GLYPH_SCALE),
    "font_caption.png": ((255, 255, 255), CAPTION_SCALE),
}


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


def glyph_ink(char, x, y, scale):
    """Whether the glyph, drawn at the scale, has ink at (x, y) of its own cells."""
    if not (0 <= x < 3 * scale and 0 <= y < 5 * scale):
        return False
    return glyph_rows(char)[y // scale][x // scale] == "#"


def outlined(ink, x, y, colour):
    """The colour where ink(x, y) holds, the outline on the pixels round the ink."""
    if ink(x, y):
        return colour + (255,)
    if any(ink(x + dx, y + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
        return OUTLINE
    return None


def font_sheet(colour, scale):
    width = glyph_width(scale)

    def pixel(x, y):
        index = x // width
        if index >= len(FONT_ORDER):
            return CLEAR
        char = FONT_ORDER[index]
        drawn = outlined(lambda cx, cy: glyph_ink(char, cx, cy, scale), x % width - 1, y - 1, colour)
        return drawn or CLEAR
    return pixel


def lettering(text, left, top, scale, colour):
    """A word painted into a picture (button labels, titles): the 3 x 5 glyphs at the scale,
    outlined. Gives pixel(x, y) -> the colour, or None where the picture shows through."""
    advance = 4 * scale

    def ink(x, y):
        index = (x - left) // advance
        if x < left or not 0 <= index < len(text) or text[index] == " ":
            return False
        return glyph_ink(text[index], (x - left) % advance, y - top, scale)

    right, bottom = left + len(text) * advance, top + 5 * scale

    def pixel(x, y):
        if not (left - 1 <= x <= right and top - 1 <= y <= bottom):
            return None
        return outlined(ink, x, y, colour)
    return pixel


def centred(text, width, top, scale, colour):
    return lettering(text, (width - (4 * len(text) - 1) * scale) // 2, top, scale, colour)


def painted(base, *letterings):
    """The picture base with the letterings over it."""
    def pixel(x, y):
        for paint in letterings:
            drawn = paint(x, y)
            if drawn:
                return drawn
        return base(x, y)
    return pixel


def menu_panel(x, y):
    """The menu's panel, 800 x 600: dark blue with a frame."""
    if x < 8 or y < 8 or x >= 792 or y >= 592:
        return (200, 170, 90, 255)
    return (20, 30, 70, 255)


# The savegame slots of the menu: the rectangle the thumbnail fills, with the caption drawn
# from its last row down, in the caption font. Wide enough for a whole caption such as
# "GARDEN 31.12.2026, 23:59H".
SLOT_LEFTS = (30, 285, 540)
SLOT_TOP = 90
SLOT_WIDTH = 230
SLOT_HEIGHT = 172
SLOT_FRAME_GAP = 4  # between the thumbnail and caption and the slot's frame
SLOT_FRAME_WIDTH = 2
SLOT_MARK_WIDTH = 4  # the chosen slot's mark, round the frame
SLOT_FRAME = (110, 120, 170, 255)
SLOT_EMPTY = (10, 15, 40, 255)
SLOT_MARK = (255, 220, 80, 255)


def slot_frame(left):
    """The slot's frame, outside its thumbnail and caption: left, top, right, bottom, inclusive."""
    outside = SLOT_FRAME_GAP + SLOT_FRAME_WIDTH
    bottom = SLOT_TOP + SLOT_HEIGHT - 1 + glyph_height(CAPTION_SCALE) - 1  # the caption's last row
    return left - outside, SLOT_TOP - outside, left + SLOT_WIDTH - 1 + outside, bottom + outside


def on_ring(x, y, left, top, right, bottom, width):
    """Whether the point lies on the ring of the width just inside the rectangle."""
    return (left <= x <= right and top <= y <= bottom
            and not (left + width <= x <= right - width and top + width <= y <= bottom - width))


def menu_slots(x, y):
    """Every slot's frame, and inside it the look of an empty slot, which a thumbnail covers."""
    for left in SLOT_LEFTS:
        frame = slot_frame(left)
        if on_ring(x, y, *frame, SLOT_FRAME_WIDTH):
            return SLOT_FRAME
        if inside(x, y, left, SLOT_TOP, left + SLOT_WIDTH, SLOT_TOP + SLOT_HEIGHT):
            return EMPTY_SLOT_WORD(x - left, y - SLOT_TOP) or SLOT_EMPTY
    return None


EMPTY_SLOT_WORD = centred("EMPTY", SLOT_WIDTH, (SLOT_HEIGHT - 20) // 2, 4, (90, 100, 150))
MENU_HINT = (200, 200, 220)


def menu_background():
    """The menu: its title, the slots and what to do with them, over the panel."""
    return painted(menu_panel, centred("MENU", 800, 24, 6, TITLE), menu_slots,
                   centred("CLICK A SLOT, THEN SAVE OR LOAD.", 800, 310, 3, MENU_HINT))


def slot_mark():
    """The chosen slot's mark: a bright ring round the slot's frame."""
    left, top, right, bottom = slot_frame(0)
    width, height = right - left + 1 + 2 * SLOT_MARK_WIDTH, bottom - top + 1 + 2 * SLOT_MARK_WIDTH

    def pixel(x, y):
        return SLOT_MARK if on_ring(x, y, 0, 0, width - 1, height - 1, SLOT_MARK_WIDTH) else CLEAR
    return width, height, pixel


def labelled(width, height, fill, border, label, colour, scale=2):
    """A button: a framed box with its word in the middle."""
    return painted(box(width, height, fill, border),
                   centred(label, width, (height - 5 * scale) // 2, scale, colour))


def loading_screen():
    return painted(loading_base, centred("DEMO", 800, 110, 12, TITLE),
                   centred("A LOCKED ROOM, A GARDEN GNOME AND A CHEST", 800, 210, 2, (200, 200, 220)))


def closing_screen():
    """The screen the game ends on: the menu's panel with the words of the win."""
    return painted(menu_panel, centred("THE END", 800, 120, 10, TITLE),
                   centred("THE CHEST IS YOURS.", 800, 250, 3, (255, 255, 255)),
                   centred("THANK YOU FOR PLAYING!", 800, 290, 3, (255, 255, 255)))


def command_buttons():
    """The interface's commands: bright under the pointer, dim otherwise, each with its word."""
    items = []
    for name, colour in (("look", (80, 160, 220)), ("use", (220, 160, 80)), ("take", (120, 200, 120))):
        items.append((name + "_on.png", 48, 48, labelled(48, 48, colour + (255,), (255, 255, 255, 255),
                                                         name.upper(), (255, 255, 255))))
        items.append((name + "_off.png", 48, 48, labelled(48, 48, colour + (160,), (80, 80, 80, 255),
                                                          name.upper(), (190, 190, 190))))
    return items


def menu_pictures():
    """The menu scene, its buttons, the interface's button that opens it and the closing
    screen, which has the menu's quit button."""
    white = (255, 255, 255, 255)
    mark_width, mark_height, mark = slot_mark()
    items = [("menu.png", 800, 600, menu_background()), ("end.png", 800, 600, closing_screen()),
             ("menu_slot_chosen.png", mark_width, mark_height, mark),
             ("menu_button.png", 48, 48,
              labelled(48, 48, (200, 60, 160, 255), white, "MENU", (255, 255, 255)))]
    for name, colour in (("save", (60, 200, 90)), ("load", (60, 130, 230)),
                         ("back", (230, 200, 60)), ("quit", (220, 60, 60))):
        items.append(("menu_%s.png" % name, 160, 60,
                      labelled(160, 60, colour + (255,), white, name.upper(), (255, 255, 255), 4)))
    return items


def pictures():
    """(file name, width, height, pixel function) of every picture."""
    items = [
        ("room.png", 800, 600, room),
        ("garden.png", 1600, 600, garden),
        ("loading.png", 800, 600, loading_screen()),
        ("loading_bar.png", 600, 16, loading_bar),
        ("inventory.png", 800, 64, box(800, 64, (40, 30, 20, 220), (160, 120, 60, 255))),
        ("key.png", 32, 16, key_picture),
        ("key_item.png", 32, 16, key_picture),
        ("chest.png", 120, 70, box(120, 70, (140, 90, 40, 255), (90, 50, 20, 255))),
        ("door_open.png", 100, 220, open_door),
        ("cursor_active.png", 24, 24, arrow((250, 220, 60))),
        ("cursor_inactive.png", 24, 24, arrow((230, 230, 230))),  # not the white of the texts
        ("dialog.png", 800, 120, box(800, 120, (10, 10, 30, 200), (120, 120, 200, 255))),
        ("sparkle.png", 16, 16, sparkle),
    ]
    items += [(name, glyph_width(scale) * len(FONT_ORDER), glyph_height(scale),
               font_sheet(colour, scale)) for name, (colour, scale) in FONT_SHEETS.items()]
    items += command_buttons()
    for direction in ("up", "down", "left", "right"):
        for kind, steps in (("walk", 2), ("talk", 2), ("stand", 1)):
            for step in range(steps):
                items.append(("hero_%s_%s%d.png" % (direction, kind, step + 1), 40, 90,
                              hero_frame(kind, step)))
    return items + menu_pictures()


# --- Movie pictures --------------------------------------------------------------------

# The movies' pictures, 320 x 240, which the build makes into the movies (qv_make_movie), each
# shown for an equal part of its movie. The middle of every picture is one colour, in a
# patch large enough to come through the movie's compression unchanged, and no two pictures
# in a row share it.
MOVIE_WIDTH, MOVIE_HEIGHT = 320, 240
MOVIE_SKY = (90, 140, 210)
GNOME_COAT = (40, 60, 160)
CHEST_WOOD = (140, 90, 40)
DARK_WALL = (70, 55, 40)  # far from the loading screen and from black
SKIN = (240, 200, 170)


def ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 < 1


def movie_gnome(x, y, cx, base, size):
    """A garden gnome standing on the base line: red hat, face, white beard, blue coat."""
    top = base - 6 * size
    if top <= y < top + 2 * size and abs(x - cx) <= (y - top) / 2:
        return (200, 40, 40)
    if ellipse(x, y, cx, top + 2.4 * size, 0.7 * size, 0.5 * size):
        return SKIN
    if ellipse(x, y, cx, top + 3.1 * size, 0.6 * size, 0.5 * size):
        return (240, 240, 240)
    if top + 3 * size <= y < base and abs(x - cx) <= 0.6 * size + (y - top - 3 * size) / 4:
        return GNOME_COAT
    return None


def movie_garden(x, y):
    """The garden, far: sky and sun above, the gnome and the chest on the grass below."""
    if y < 150:
        return (250, 230, 120) if ellipse(x, y, 260, 40, 18, 18) else MOVIE_SKY
    gnome = movie_gnome(x, y, 120, 200, 7)
    if gnome:
        return gnome
    if inside(x, y, 200, 180, 240, 204):
        return CHEST_WOOD if not on_ring(x, y, 200, 180, 239, 203, 2) else (90, 50, 20)
    return (50, 140, 50)


def movie_gnome_near(x, y):
    """The gnome near, his coat in the middle, the sky behind him."""
    return movie_gnome(x, y, 160, 165, 25) or (MOVIE_SKY if y < 165 else (50, 140, 50))


def movie_chest(x, y):
    """The chest near, glints rising over its lid."""
    for gx, gy in ((90, 60), (150, 40), (215, 55), (250, 30)):
        if (abs(x - gx) <= 1 and abs(y - gy) <= 7) or (abs(y - gy) <= 1 and abs(x - gx) <= 7):
            return (255, 240, 150)
    if inside(x, y, 40, 80, 280, 220):
        if on_ring(x, y, 40, 80, 279, 219, 6) or inside(x, y, 40, 100, 280, 106):
            return (90, 50, 20)
        return CHEST_WOOD
    return MOVIE_SKY if y < 170 else (50, 140, 50)


def dimmed(colour):
    return tuple(c // 3 for c in colour)


def movie_room_dark(x, y):
    """The room in the dark, the hero lying asleep on the floor below the wall."""
    if ellipse(x, y, 236, 196, 11, 11):
        return dimmed(SKIN)
    if inside(x, y, 150, 188, 224, 206):
        return dimmed(HERO_SHIRT)
    if inside(x, y, 90, 190, 150, 196) or inside(x, y, 90, 198, 150, 204):
        return dimmed((40, 40, 60))
    if inside(x, y, 250, 60, 300, 170):
        return dimmed((120, 70, 30))  # the door
    return DARK_WALL if y < 170 else (30, 22, 18)


def movie_face_awake(x, y):
    """The hero's face near, his eyes open, the lit room behind him."""
    if ellipse(x, y, 160, 130, 80, 100):
        if ellipse(x, y, 130, 110, 9, 9) or ellipse(x, y, 190, 110, 9, 9):
            return (40, 40, 60)
        if inside(x, y, 140, 175, 180, 182):
            return (150, 60, 60)
        return SKIN
    if y >= 200:
        return HERO_SHIRT
    return (150, 140, 120)


def movie_pictures():
    """(file name, pixel function) of every movie picture: the intro shows the garden, the
    second movie the hero waking up in the room."""
    return [("intro1.ppm", movie_garden), ("intro2.ppm", movie_gnome_near),
            ("intro3.ppm", movie_chest), ("wakeup1.ppm", movie_room_dark),
            ("wakeup2.ppm", movie_face_awake)]


def write_ppm(path, width, height, pixel):
    """A binary PPM, which qv_make_movie reads; pixel(x, y) gives (r, g, b)."""
    data = bytearray(b"P6\n%d %d\n255\n" % (width, height))
    for y in range(height):
        for x in range(width):
            data.extend(pixel(x, y)[:3])
    with open(path, "wb") as out:
        out.write(data)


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
    for folder in ("gfx", "sfx", "music", "models", "movie_pictures"):
        os.makedirs(os.path.join(root, folder), exist_ok=True)
    for name, width, height, pixel in pictures():
        write_png(os.path.join(root, "gfx", name), width, height, pixel)
    for name, pixel in movie_pictures():
        write_ppm(os.path.join(root, "movie_pictures", name), MOVIE_WIDTH, MOVIE_HEIGHT, pixel)
    for name, rate, samples in sounds():
        write_wav(os.path.join(root, name), rate, samples)
    make_model.write_gnome(os.path.join(root, "models", "gnome.gltf"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
