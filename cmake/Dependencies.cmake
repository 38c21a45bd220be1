# Every library the player links comes from a Debian package; see scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
