# Cross build of the Windows program with mingw-w64 (i686), the posix thread variant
# (GoogleTest needs std::thread). Everything is linked statically, so Tallix.exe needs
# no DLL beyond the system's and runs from a disc as it is.
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/i686-w64-mingw32.cmake
set(TALLIX_MINGW_TRIPLE i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
