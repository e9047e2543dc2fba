# Shared part of the mingw-w64 toolchains; TALLIX_MINGW_TRIPLE names the target.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 6.1)  # Windows 7, the oldest system the disc has to start on
if(TALLIX_MINGW_TRIPLE MATCHES "^x86_64")
  set(CMAKE_SYSTEM_PROCESSOR AMD64)
else()
  set(CMAKE_SYSTEM_PROCESSOR x86)
endif()

set(CMAKE_C_COMPILER ${TALLIX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TALLIX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TALLIX_MINGW_TRIPLE}-windres)

# The designer's libraries built for this target (scripts/lib/windows-libraries) are searched
# beside the compiler's own.
set(CMAKE_FIND_ROOT_PATH /usr/${TALLIX_MINGW_TRIPLE} ${TALLIX_WINDOWS_LIBRARIES})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Debian's mingw zlib comes with its DLL's import library too, which FindZLIB would take first.
set(ZLIB_USE_STATIC_LIBS ON)

# No DLLs of the compiler's run-time (libstdc++, libgcc, winpthread) beside the program.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Builds that go on a disc carry no symbols.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")

# After the project's own project(): the Windows-only set-up (GoogleTest from source, Wine).
set(CMAKE_PROJECT_Tallix_INCLUDE ${CMAKE_CURRENT_LIST_DIR}/../TallixWindows.cmake)
