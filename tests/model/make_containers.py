#!/usr/bin/env python3
"""An independent model of the game's container format, for the tests.

It builds containers, enciphered entries and movie files from the byte format alone (as
composed_file.h lays it out), and reads containers the player wrote, so that the player's
reader and writer are checked against a second implementation, not only each other.

    make_containers.py make DIR
        Writes the fixtures into DIR (see make_fixtures).
    make_containers.py read CONTAINER KEY OUTDIR [NAME ...]
        Reads CONTAINER with the key string KEY (use "" for none), writes the decoded
        content of entry i to OUTDIR/i.bin and prints "count N" and one line per entry:
        "entry INDEX OFFSET STORED UNCOMPRESSED FLAGS" (OFFSET absolute). NAME i is the
        file name whose stem deciphers entry i's hidden PNG size. Exits with 1 on a
        malformed container.
    make_containers.py pack CONTAINER KEY FLAGS:FILE ...
        Writes CONTAINER with the key string KEY, one entry per FILE in the given order,
        stored with FLAGS (a number); the entries are named by the files' base names.
"""

import hashlib
import os
import random
import struct
import sys
import zlib

GAME_KEY = "MZQWTJ5H"
SAVEGAME_KEY = "HRLQZEWNYPC58"
MOVIE_KEY = "BRQX7NTL"

COMPRESSED, ENCIPHERED, HEADER_ENCIPHERED, PNG_SIZE_HIDDEN = 1, 2, 4, 8
HEADER_BYTES = 300


def derive_key(key_string):
    """The 16 key bytes: the first half of the hex MD5 over (low byte, 0) per UTF-16 unit."""
    units = key_string.encode("utf-16-le")
    data = bytearray()
    for i in range(0, len(units), 2):
        data += bytes([units[i], 0])
    return hashlib.md5(bytes(data)).hexdigest()[:16].encode("ascii")


def xor(data, key_string, start=0):
    """The cipher over data that sits at position start of its enciphered unit."""
    if not key_string:
        return bytes(data)
    key = derive_key(key_string)
    stream = (key[start % 16:] + key * (len(data) // 16 + 1))[:len(data)]
    return (int.from_bytes(data, "big") ^ int.from_bytes(stream, "big")).to_bytes(len(data), "big")


def stem(name):
    base = name.replace("\\", "/").rsplit("/", 1)[-1]
    return base.rsplit(".", 1)[0] if "." in base else base


def store(content, flags, key, name):
    """The stored bytes of one entry and its uncompressed size."""
    data = content
    if flags & COMPRESSED:
        data = zlib.compress(data)
    if flags & ENCIPHERED:
        data = xor(data, key)
    elif flags & HEADER_ENCIPHERED and not flags & COMPRESSED:
        data = xor(data[:HEADER_BYTES], key) + data[HEADER_BYTES:]
    if flags & PNG_SIZE_HIDDEN:
        data = data[:16] + xor(data[16:24], stem(name)) + data[24:]
    return data, len(content)


def container_bytes(records, stored, key, magic=b"QVG3", count=None, index_edit=None):
    """A container from index records (offset, stored, uncompressed, flags) and data."""
    block = b"HDR" + b"".join(struct.pack(">IIII", *r) for r in records) + b"END"
    if index_edit:
        block = index_edit(block)
    count = len(records) if count is None else count
    return magic + struct.pack(">I", count) + xor(block, key) + b"".join(stored)


def pack(entries, key):
    """entries: (name, content, flags). Returns the file bytes and the manifest rows."""
    records, stored, rows = [], [], []
    offset = 0
    data_start = 8 + 16 * len(entries) + 6
    for name, content, flags in entries:
        data, uncompressed = store(content, flags, key, name)
        records.append((offset, len(data), uncompressed, flags))
        rows.append((data_start + offset, len(data), uncompressed, flags, name, data))
        stored.append(data)
        offset += len(data)
    return container_bytes(records, stored, key), rows


def png_picture(width, height):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(
            ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + b"".join(bytes((x * 50 % 256, y * 60 % 256, 128))
                                    for x in range(width)) for y in range(height))
    ihdr = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw))
            + chunk(b"IEND", b""))


def sources():
    rng = random.Random(1115)
    text = "".join("Line %04d of the readme, plain text.\n" % i for i in range(40))
    xml = '<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\r\n<Game>\r\n' + "".join(
        '\t<Scene id="%d" name="Scene %d"/>\r\n' % (i, i) for i in range(400)) + "</Game>\r\n"
    return {
        "readme.txt": text.encode()[:1000],
        "data.bin": bytes(i % 7 for i in range(5000)),
        "secret.bin": rng.randbytes(777),
        "head200.bin": rng.randbytes(200),
        "head300.bin": rng.randbytes(300),
        "head301.bin": rng.randbytes(301),
        "head1000.bin": rng.randbytes(1000),
        "pic.v2.png": png_picture(4, 3),
        "big.bin": rng.randbytes(0x80000 + 17),
        "game.xml": xml.encode(),
    }


def write(path, data):
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_container(directory, file_name, entries, key):
    data, rows = pack(entries, key)
    write(os.path.join(directory, file_name), data)
    lines = []
    for i, (offset, size, uncompressed, flags, name, stored) in enumerate(rows):
        write(os.path.join(directory, "%s.%d.stored" % (file_name, i)), stored)
        lines.append("%d %d %d %d %d %s\n" % (i, offset, size, uncompressed, flags, name))
    write(os.path.join(directory, file_name + ".manifest"), "".join(lines).encode())


def broken_containers(src):
    """Files that a reader must refuse, each with what is wrong with it."""
    good, _ = pack([("readme.txt", src["readme.txt"], 0), ("data.bin", src["data.bin"], 0)],
                   GAME_KEY)
    one = [(0, 1000, 1000, 0)]
    two = [(0, 1000, 1000, 0), (1000, 5000, 5000, 0)]
    payload = [src["readme.txt"], src["data.bin"]]
    return {
        "short.bin": b"QVG3\0\0\0",
        "badmagic.qvg": b"QVG4" + good[4:],
        "prefixed.exe": b"MZ" + bytes(14) + good,
        "count100000.qvg": b"QVG3" + struct.pack(">I", 100000) + bytes(64),
        "count99999short.qvg": b"QVG3" + struct.pack(">I", 99999) + bytes(1000),
        "truncated.qvg": good[:8 + 16 + 5],
        "nohdr.qvg": container_bytes(two, payload, GAME_KEY,
                                     index_edit=lambda b: b"HDX" + b[3:]),
        "noend.qvg": container_bytes(two, payload, GAME_KEY,
                                     index_edit=lambda b: b[:-3] + b"ENX"),
        "oversize.qvg": container_bytes([(0, 1000, 1000, 0), (1000, 5001, 5001, 0)], payload,
                                        GAME_KEY),
        "ffff.qvg": container_bytes([(0, 0xFFFFFFFF, 0xFFFFFFFF, 0)], payload, GAME_KEY),
        "gap.qvg": container_bytes([(0, 1000, 1000, 0), (1010, 3000, 3000, 0)], payload,
                                   GAME_KEY),
        "overlap.qvg": container_bytes([(0, 1000, 1000, 0), (0, 1000, 1000, 0)], payload,
                                       GAME_KEY),
        "count99999.qvg": container_bytes([(0, 0, 0, 0)] * 99999, [], GAME_KEY),
        "onlyone.qvg": container_bytes(one, payload[:1], GAME_KEY),
    }


def make_fixtures(directory):
    src = sources()
    for name, content in src.items():
        write(os.path.join(directory, "src", name), content)

    game = [("readme.txt", 0), ("data.bin", COMPRESSED), ("secret.bin", ENCIPHERED),
            ("head200.bin", HEADER_ENCIPHERED), ("head1000.bin", HEADER_ENCIPHERED),
            ("head301.bin", HEADER_ENCIPHERED | ENCIPHERED),
            ("head1000.bin", HEADER_ENCIPHERED | COMPRESSED), ("pic.v2.png", PNG_SIZE_HIDDEN),
            ("big.bin", 0), ("game.xml", COMPRESSED | ENCIPHERED)]
    write_container(directory, "game.qvg", [(n, src[n], f) for n, f in game], GAME_KEY)
    write_container(directory, "empty.qvg", [], GAME_KEY)
    write_container(directory, "clear.qvg",
                    [("secret.bin", src["secret.bin"], ENCIPHERED),
                     ("readme.txt", src["readme.txt"], 0)], "")
    write_container(directory, "scenes.qv000",
                    [("readme.txt", src["readme.txt"], 0), ("head300.bin", src["head300.bin"], 0)],
                    GAME_KEY)
    write_container(directory, "scenes.qv001",
                    [("secret.bin", src["secret.bin"], 0), ("data.bin", src["data.bin"], 0)],
                    GAME_KEY)
    write_container(directory, "Data/Chars.QC", [("head200.bin", src["head200.bin"], 0)],
                    GAME_KEY)
    write_container(directory, "other.qo", [("game.xml", src["game.xml"], 0)], GAME_KEY)
    write_container(directory, "savegame03.dat",
                    [("zrm_savedata3.xml", src["game.xml"], ENCIPHERED),
                     ("zrm_savepic3.png", src["pic.v2.png"], 0)], SAVEGAME_KEY)

    movie = random.Random(6103).randbytes(1000)
    write(os.path.join(directory, "film.qm007.plain"), movie)
    write(os.path.join(directory, "film.qm007"),
          xor(movie[:HEADER_BYTES], MOVIE_KEY) + movie[HEADER_BYTES:])

    for name, data in broken_containers(src).items():
        write(os.path.join(directory, "broken", name), data)

    # What pasting a source with each combination of flags must store.
    for name, size in (("p1000.bin", 1000), ("pbig.bin", 0x80000 + 17)):
        content = random.Random(size).randbytes(size)
        write(os.path.join(directory, "paste", name), content)
        for flags in (0, 1, 2, 4, 6, 5, 3):
            data, _ = store(content, flags, GAME_KEY, name)
            write(os.path.join(directory, "paste", "%s.%d.stored" % (name, flags)), data)


def read_container(path, key, out_directory, names):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 8 or data[:4] != b"QVG3":
        raise ValueError("no magic")
    count = struct.unpack(">I", data[4:8])[0]
    if count > 99999:
        raise ValueError("count %d" % count)
    block_size = 16 * count + 6
    block = xor(data[8:8 + block_size], key)
    if len(block) != block_size or block[:3] != b"HDR" or block[-3:] != b"END":
        raise ValueError("bad index block")
    data_start = 8 + block_size
    expected = 0
    print("count %d" % count)
    for i in range(count):
        offset, size, uncompressed, flags = struct.unpack(">IIII", block[3 + 16 * i:19 + 16 * i])
        if offset != expected or data_start + offset + size > len(data):
            raise ValueError("entry %d out of place" % i)
        expected = offset + size
        content = data[data_start + offset:data_start + offset + size]
        if flags & PNG_SIZE_HIDDEN and i < len(names):
            content = content[:16] + xor(content[16:24], stem(names[i])) + content[24:]
        if flags & ENCIPHERED:
            content = xor(content, key)
        elif flags & HEADER_ENCIPHERED and not flags & COMPRESSED:
            content = xor(content[:HEADER_BYTES], key) + content[HEADER_BYTES:]
        if flags & COMPRESSED:
            content = zlib.decompress(content)
            if len(content) != uncompressed:
                raise ValueError("entry %d inflates to %d bytes" % (i, len(content)))
        write(os.path.join(out_directory, "%d.bin" % i), content)
        print("entry %d %d %d %d %d" % (i, data_start + offset, size, uncompressed, flags))


def pack_files(container, key, specs):
    entries = []
    for spec in specs:
        flags, path = spec.split(":", 1)
        with open(path, "rb") as f:
            entries.append((os.path.basename(path), f.read(), int(flags)))
    data, _ = pack(entries, key)
    write(container, data)


def main(argv):
    if len(argv) >= 3 and argv[1] == "make":
        make_fixtures(argv[2])
        return 0
    if len(argv) >= 5 and argv[1] == "read":
        try:
            read_container(argv[2], argv[3], argv[4], argv[5:])
        except (ValueError, zlib.error) as error:
            print("malformed: %s" % error)
            return 1
        return 0
    if len(argv) >= 5 and argv[1] == "pack":
        pack_files(argv[2], argv[3], argv[4:])
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
