# Cross build of the Windows program with mingw-w64 (x86_64), the posix thread variant
# (GoogleTest needs std::thread). Everything is linked statically, so Tallix.exe needs
# no DLL beyond the system's and runs from a disc as it is.
#   cmake -S . -B build-win64 -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/x86_64-w64-mingw32.cmake
set(TALLIX_MINGW_TRIPLE x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
