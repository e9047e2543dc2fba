# Set-up of the cross build for Windows, run right after project() through the toolchain.
# GoogleTest has no mingw package: it is built here from Debian's source package, and the
# test helpers' find_package(GTest) is pointed at the targets built from it.

set(TALLIX_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (googletest package)")
# Runs before the project declares its options: tests are on unless switched off.
if((NOT DEFINED TALLIX_TESTS OR TALLIX_TESTS) AND NOT TARGET GTest::gtest)
  if(NOT EXISTS ${TALLIX_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "The Windows tests need GoogleTest's sources in ${TALLIX_GOOGLETEST_SOURCE} "
                        "(Debian package googletest)")
  endif()
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  # Its own CMake files define the GTest:: targets that the test helpers link.
  add_subdirectory(${TALLIX_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # find_package(GTest) then finds this folder's module, which accepts the targets above.
  list(PREPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/windows)
endif()

# Windows executables that ctest runs go through Wine, in a prefix of this build tree, with
# code page 936 as the system's (see scripts/lib/wine-run).
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/lib/wine-run ${CMAKE_BINARY_DIR}/wine)
