# Every library the player links comes from a Debian package; see scripts/install-deps.sh.
find_package(PkgConfig REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(GLEW REQUIRED)
set(OpenGL_GL_PREFERENCE GLVND)
find_package(OpenGL REQUIRED)
pkg_check_modules(LIBXML2 REQUIRED IMPORTED_TARGET libxml-2.0)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET libopenmpt)
pkg_check_modules(LUA REQUIRED IMPORTED_TARGET lua5.1)
# FFmpeg: the video player, the demo's movie maker and the video tests only.
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswscale
  libswresample)
# The model library: the import helper links it, the player loads it by the soname of its
# major version.
pkg_check_modules(ASSIMP REQUIRED IMPORTED_TARGET assimp)
string(REGEX MATCH "^[0-9]+" ASSIMP_VERSION_MAJOR "${ASSIMP_VERSION}")
