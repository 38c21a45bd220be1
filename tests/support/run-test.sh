#!/usr/bin/env bash
# Runs one test program with the environment every test shares: no dialogs, and leak
# reports that leave out the system libraries the player cannot free.
here=$(cd "$(dirname "$0")" && pwd)
export QVPLAYER_NO_DIALOGS=1
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
exec "$@"
