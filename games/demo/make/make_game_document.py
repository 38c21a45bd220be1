#!/usr/bin/env python3
"""Writes the document the demo's game file is compiled from: the project file, with the
wake-up movie named as a compiled game names its movies, by the virtual path of the external
movie file number 0 beside the game file (its header enciphered), instead of by its file.

Usage: make_game_document.py PROJECT.xml OUTPUT.xml
"""
import sys

MOVIE_FILE = 'ActionPartPath="movies/wakeup.mkv"'
MOVIE_VIRTUAL_PATH = 'ActionPartPath="wakeup.mkv#m#000#00000#"'


def main():
    with open(sys.argv[1], encoding="utf-8") as project:
        document = project.read()
    if MOVIE_FILE not in document:
        sys.exit("make_game_document.py: the project names no wake-up movie file")
    with open(sys.argv[2], "w", encoding="utf-8") as output:
        output.write(document.replace(MOVIE_FILE, MOVIE_VIRTUAL_PATH))


if __name__ == "__main__":
    main()
