# Version text, build date and build number shown in the crash report and the window caption.
string(TIMESTAMP QV_BUILD_DATE "%Y-%m-%d" UTC)
set(QV_BUILD_NUMBER 1 CACHE STRING "Build number shown in crash reports")
set(QV_PRODUCT_NAME "Quorvellan Player" CACHE STRING "Window caption of the player")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.h.in ${CMAKE_BINARY_DIR}/generated/build_info.h @ONLY)
