#!/usr/bin/env python3
"""Writes the seed corpus of savegame_file_fuzz: savegame and bookmark files as the player
writes them (the state enciphered, the thumbnail stored), over the savegame seed of the
database document target, savegames of older data versions, which are read field by field
within the savegame versions, and the ones the player must refuse.

    fuzz/make_savegame_seeds.py fuzz/corpus/savegame_file_fuzz
"""

import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "tests", "model"))
import make_containers as mc  # noqa: E402
from make_container_seeds import run, write_seeds  # noqa: E402


# Data versions at which the savegame versions of many fields begin or end.
OLDER_VERSIONS = (99, 120, 139)


def older(state, version):
    return state.replace(b'version="145"', b'version="%d"' % version, 1)


def main(directory):
    with open(os.path.join(here, "corpus", "database_document_fuzz", "savegame.xml"), "rb") as f:
        state = f.read()
    thumbnail = mc.png_picture(8, 6)

    def savegame(content, key=mc.SAVEGAME_KEY, flags=mc.ENCIPHERED, picture=True):
        entries = [("zrm_savedata0.xml", content, flags)]
        if picture:
            entries.append(("zrm_savepic0.png", thumbnail, 0))
        return mc.pack(entries, key)[0]

    seeds = {
        "savegame00.dat": savegame(state),
        "bookmark00.dat": savegame(state, picture=False),
        # Stored in the clear, so that the fuzzer changes the state's text directly.
        "clear-state.dat": savegame(state, flags=0),
        "compressed.dat": savegame(state, flags=mc.ENCIPHERED | mc.COMPRESSED),
        "broken-game-key.dat": savegame(state, key=mc.GAME_KEY),
        "broken-cut-state.dat": savegame(state[:len(state) // 2]),
        "broken-newer-version.dat": savegame(state.replace(b'version="145"', b'version="146"')),
        "broken-project-root.dat": savegame(state.replace(b"SaveGame", b"Project")),
        "broken-cut-file.dat": savegame(state)[:200],
    }
    for version in OLDER_VERSIONS:
        seeds["version%d.dat" % version] = savegame(older(state, version))
    write_seeds(directory, seeds)


if __name__ == "__main__":
    run(main, __doc__)
