#!/usr/bin/env python3
"""Makes the README's screenshot of the demo: plays the built demo game under an X server of
its own (Xvfb) with real input (xdotool) up to the gnome's dialog and writes the window as a
PNG.

Usage: make-screenshot.py PLAYER GAME_FILE OUTPUT_PNG

PLAYER is the qvplayer program and GAME_FILE the demo's game file, as the build made them;
scripts/make-screenshot.sh passes those of build-release.
"""
import ctypes
import ctypes.util
import os
import struct
import subprocess
import sys
import tempfile
import time
import zlib

WIDTH, HEIGHT = 800, 600
DIALOG_BORDER = (120, 120, 200)  # the dialog box's frame, at (400, 417) once it is open


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_uint8)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def grab(display_name, window):
    """The window's pixels as rows of (r, g, b), read with XGetImage."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        sys.exit("cannot open display " + display_name)
    all_planes, z_pixmap = 0xFFFFFFFF, 2
    image = x11.XGetImage(display, window, 0, 0, WIDTH, HEIGHT, all_planes, z_pixmap)
    if not image:
        sys.exit("cannot read the player's window")
    line = image.contents.bytes_per_line
    data = ctypes.string_at(image.contents.data, line * HEIGHT)
    x11.XCloseDisplay(ctypes.c_void_p(display))
    # 24-bit visuals keep a pixel in 32 bits, blue first.
    return [[(data[y * line + x * 4 + 2], data[y * line + x * 4 + 1], data[y * line + x * 4])
             for x in range(WIDTH)] for y in range(HEIGHT)]


def write_png(path, rows):
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def start_x_server():
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                               "%dx%dx24" % (WIDTH, HEIGHT), "-nolisten", "tcp"],
                              pass_fds=[write], stderr=subprocess.DEVNULL)
    os.close(write)
    with os.fdopen(read) as numbers:
        number = numbers.readline().strip()
    if not number:
        sys.exit("Xvfb did not start")
    return server, ":" + number


class Player:
    def __init__(self, player, game, display, home):
        self.env = dict(os.environ, DISPLAY=display, HOME=home, XDG_DATA_HOME=home + "/data",
                        XDG_RUNTIME_DIR=home, QVPLAYER_NO_DIALOGS="1")
        self.process = subprocess.Popen([player, "-w", "-nv", "-ns", game], cwd=home, env=self.env,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = self.xdotool("search", "--sync", "--onlyvisible", "--pid", str(self.process.pid))
        self.window = int(found.split()[0])

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool"] + list(arguments), env=self.env, check=True,
                              stdout=subprocess.PIPE, text=True, timeout=60).stdout

    def click(self, x, y, button=1, wait=0.5):
        self.xdotool("mousemove", "--window", str(self.window), str(x), str(y))
        time.sleep(0.3)
        self.xdotool("click", str(button))
        time.sleep(wait)

    def wait_for(self, display, x, y, colour, seconds=60):
        end = time.time() + seconds
        while time.time() < end:
            if grab(display, self.window)[y][x] == colour:
                return True
            time.sleep(0.5)
        return False


def play_to_the_dialog(player, display):
    """The play-through of the README, up to the gnome's dialog, the pointer on a choice."""
    time.sleep(6)  # the loading screen and the hero's first line
    player.click(152, 568)  # Take
    player.click(266, 242, wait=4)  # the key on the shelf
    player.click(96, 568)  # Use
    player.click(323, 568)  # the key in the inventory
    player.click(700, 300, wait=6)  # the door: into the garden
    player.click(96, 568)  # Use
    player.click(720, 440)  # the gnome
    if not player.wait_for(display, 400, 417, DIALOG_BORDER):
        sys.exit("the gnome's dialog did not open")
    player.xdotool("mousemove", "--window", str(player.window), "152", "441")
    time.sleep(1)


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    player_path, game, output = (os.path.abspath(a) for a in argv[1:])
    server, display = start_x_server()
    try:
        with tempfile.TemporaryDirectory() as home:
            player = Player(player_path, game, display, home)
            try:
                play_to_the_dialog(player, display)
                write_png(output, grab(display, player.window))
            finally:
                player.process.terminate()
                player.process.wait(30)
    finally:
        server.terminate()
        server.wait(30)
    print("wrote " + output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
