#!/usr/bin/env bash
# Runs one test program with the environment every test shares: no dialogs, and leak
# reports that leave out the system libraries the player cannot free.
here=$(cd "$(dirname "$0")" && pwd)
export QVPLAYER_NO_DIALOGS=1
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
# The leak checker of clang 14 mistakes some thread-local blocks of libraries loaded at run
# time (FFmpeg's, once a movie plays) for blocks of an older C library, reads a size and a
# start from the allocator's own header before them, and crashes while scanning that range.
# On this C library it finds the size of none of those blocks, so it scans none of them
# anyway: leaving them out loses nothing.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}
exec "$@"
