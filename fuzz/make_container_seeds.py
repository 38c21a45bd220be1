#!/usr/bin/env python3
"""Writes the seed corpus of composed_file_fuzz from the container test fixtures' model
(tests/model/make_containers.py), kept small: every entry flag, each of the format's keys
and the empty one (a clear index, which the fuzzer can change directly), and the broken
files the reader must refuse.

    fuzz/make_container_seeds.py fuzz/corpus/composed_file_fuzz
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "model"))
import make_containers as mc  # noqa: E402


def small_sources():
    src = mc.sources()
    return {
        "readme.txt": src["readme.txt"][:120],
        "data.bin": src["data.bin"][:600],
        "secret.bin": src["secret.bin"][:64],
        "head300.bin": src["head300.bin"],
        "head301.bin": src["head301.bin"],
        "pic.v2.png": src["pic.v2.png"],
        "game.xml": src["game.xml"][:400],
    }


def every_flag(src):
    return [("readme.txt", src["readme.txt"], 0),
            ("data.bin", src["data.bin"], mc.COMPRESSED),
            ("secret.bin", src["secret.bin"], mc.ENCIPHERED),
            ("head300.bin", src["head300.bin"], mc.HEADER_ENCIPHERED),
            ("head301.bin", src["head301.bin"], mc.HEADER_ENCIPHERED | mc.ENCIPHERED),
            ("pic.v2.png", src["pic.v2.png"], mc.PNG_SIZE_HIDDEN),
            ("game.xml", src["game.xml"], mc.COMPRESSED | mc.ENCIPHERED)]


def broken(src):
    """The fixtures' broken containers, each wrong in one way, over two short entries."""
    a, b = src["readme.txt"][:100], src["data.bin"][:200]
    good = mc.pack([("a.txt", a, 0), ("b.bin", b, 0)], mc.GAME_KEY)[0]
    two = [(0, 100, 100, 0), (100, 200, 200, 0)]

    def container(records, edit=None):
        return mc.container_bytes(records, [a, b], mc.GAME_KEY, index_edit=edit)

    return {
        "broken-short.bin": b"QVG3\0\0\0",
        "broken-badmagic.qvg": b"QVG4" + good[4:],
        "broken-prefixed.exe": b"MZ" + bytes(14) + good,
        "broken-count100000.qvg": b"QVG3" + (100000).to_bytes(4, "big") + bytes(64),
        "broken-count99999short.qvg": b"QVG3" + (99999).to_bytes(4, "big") + bytes(200),
        "broken-truncated.qvg": good[:8 + 16 + 5],
        "broken-nohdr.qvg": container(two, lambda block: b"HDX" + block[3:]),
        "broken-noend.qvg": container(two, lambda block: block[:-3] + b"ENX"),
        "broken-oversize.qvg": container([(0, 100, 100, 0), (100, 201, 201, 0)]),
        "broken-ffff.qvg": container([(0, 0xFFFFFFFF, 0xFFFFFFFF, 0)]),
        "broken-gap.qvg": container([(0, 100, 100, 0), (110, 150, 150, 0)]),
        "broken-overlap.qvg": container([(0, 100, 100, 0), (0, 100, 100, 0)]),
        "broken-inflates-huge.qvg": mc.container_bytes(
            [(0, 12, 0xFFFFFFFF, mc.COMPRESSED)], [mc.zlib.compress(bytes(100))], ""),
    }


def write_seeds(directory, seeds):
    os.makedirs(directory, exist_ok=True)
    for name, data in seeds.items():
        with open(os.path.join(directory, name), "wb") as f:
            f.write(data)


def run(main, usage):
    """Calls main with the one directory argument, or prints the usage."""
    if len(sys.argv) != 2:
        print(usage, file=sys.stderr)
        sys.exit(2)
    main(sys.argv[1])


def main(directory):
    src = small_sources()
    seeds = {
        "game.qvg": mc.pack(every_flag(src), mc.GAME_KEY)[0],
        "clear.qvg": mc.pack(every_flag(src), "")[0],
        "empty.qvg": mc.pack([], mc.GAME_KEY)[0],
        "empty-clear.qvg": mc.pack([], "")[0],
        "savegame.dat": mc.pack([("zrm_savedata3.xml", src["game.xml"], mc.ENCIPHERED),
                                 ("zrm_savepic3.png", src["pic.v2.png"], 0)],
                                mc.SAVEGAME_KEY)[0],
        "zero-sizes-clear.qvg": mc.container_bytes([(0, 0, 0, 0)] * 4, [], ""),
    }
    seeds.update(broken(src))
    write_seeds(directory, seeds)


if __name__ == "__main__":
    run(main, __doc__)
