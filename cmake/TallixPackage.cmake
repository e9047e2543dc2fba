# The Debian package, tallix_<version>_amd64.deb, made by CPack's DEB generator from a Release
# tree of the authors' tools (scripts/package makes one): tallix-designer and tallix-check in
# /usr/bin, their manual pages made from their own --help, and the launchers a disc carries
# (TALLIX_PACKAGE_LAUNCHERS, a scripts/disc-build --windows output) in
# /usr/share/tallix/launchers, where the designer looks first, relative to itself.
if(WIN32 OR TALLIX_DISC OR NOT TARGET tallix-designer OR NOT TARGET tallix-check)
  return()
endif()
set(TALLIX_PACKAGE_LAUNCHERS "" CACHE PATH "The launchers the package carries (a scripts/disc-build --windows output)")
if(TALLIX_PACKAGE_LAUNCHERS STREQUAL "")
  return()
endif()

include(GNUInstallDirs)
install(TARGETS tallix-designer tallix-check RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The launchers are copied onto discs as they are: never stripped, never changed.
install(PROGRAMS ${TALLIX_PACKAGE_LAUNCHERS}/tallix ${TALLIX_PACKAGE_LAUNCHERS}/autorun.sh
        DESTINATION ${CMAKE_INSTALL_DATADIR}/tallix/launchers)
install(FILES ${TALLIX_PACKAGE_LAUNCHERS}/Tallix.exe DESTINATION ${CMAKE_INSTALL_DATADIR}/tallix/launchers)

set(package_dir ${CMAKE_BINARY_DIR}/package-files)
# The fonts the designer draws text buttons and backgrounds with, where it looks beside itself:
# links to the files of Debian's font packages, which the package depends on and whose
# copyright files carry their licences (a copy would be a second font file lintian refuses).
file(MAKE_DIRECTORY ${package_dir}/fonts)
foreach(font "dejavu/DejaVuSans.ttf" "dejavu/DejaVuSans-Bold.ttf" "wqy/wqy-zenhei.ttc")
  get_filename_component(font_name ${font} NAME)
  file(CREATE_LINK /usr/share/fonts/truetype/${font} ${package_dir}/fonts/${font_name} SYMBOLIC)
endforeach()
install(DIRECTORY ${package_dir}/fonts DESTINATION ${CMAKE_INSTALL_DATADIR}/tallix)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(program_and_summary
    "tallix-designer|design a disc's start-up menu in the browser and make its image"
    "tallix-check|check a disc folder as the Tallix launcher reads it")
  string(REPLACE "|" ";" parts "${program_and_summary}")
  list(GET parts 0 program)
  list(GET parts 1 summary)
  add_custom_command(
    OUTPUT ${package_dir}/${program}.1.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/lib/help_to_man.py $<TARGET_FILE:${program}> ${program}
            ${PROJECT_VERSION} "${summary}" > ${package_dir}/${program}.1
    COMMAND gzip -9nf ${package_dir}/${program}.1
    DEPENDS ${program} ${CMAKE_SOURCE_DIR}/scripts/lib/help_to_man.py
    VERBATIM)
  list(APPEND manual_pages ${package_dir}/${program}.1.gz)
endforeach()
# A native package: its changelog is changelog.gz.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog ${package_dir}/changelog @ONLY)
add_custom_command(
  OUTPUT ${package_dir}/changelog.gz
  COMMAND gzip -9nfk ${package_dir}/changelog
  DEPENDS ${package_dir}/changelog
  VERBATIM)
add_custom_target(tallix_package_files ALL DEPENDS ${manual_pages} ${package_dir}/changelog.gz)
install(FILES ${manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_dir}/changelog.gz ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tallix)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME tallix)

# The desktop's menu entry (and a folder's "Open with"), with the launcher's own icon.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/tallix-designer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
find_program(TALLIX_CONVERT convert REQUIRED)
# The icon file holds every size drawn (res/draw_icon.py), in this order; each is taken as it is.
set(index 0)
foreach(size 16 32 48 64 128)
  add_custom_command(
    OUTPUT ${package_dir}/icons/${size}/tallix.png
    COMMAND ${CMAKE_COMMAND} -E make_directory ${package_dir}/icons/${size}
    COMMAND ${TALLIX_CONVERT} ${CMAKE_SOURCE_DIR}/res/tallix.ico[${index}] -strip ${package_dir}/icons/${size}/tallix.png
    DEPENDS ${CMAKE_SOURCE_DIR}/res/tallix.ico
    VERBATIM)
  list(APPEND icons ${package_dir}/icons/${size}/tallix.png)
  install(FILES ${package_dir}/icons/${size}/tallix.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  math(EXPR index "${index} + 1")
endforeach()
add_custom_target(tallix_package_icons ALL DEPENDS ${icons})
# What the package holds that is built, as one target: one count of the build from 0 to 100.
add_custom_target(tallix-package-contents)
add_dependencies(tallix-package-contents tallix-designer tallix-check tallix_package_files tallix_package_icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tallix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(TALLIX_PACKAGE_MAINTAINER "The Tallix developers <maintainers@example.org>" CACHE STRING
  "The package's Maintainer field")
set(CPACK_PACKAGE_CONTACT "${TALLIX_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "start-up menus for discs and sticks, and the designer that makes them")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Tallix is the start-up menu of a distribution disc or stick: one window of\n"
  "pictures, with buttons that light up under the pointer and open the disc's\n"
  "programs, documents and folders, on Windows and on Linux.\n"
  "\n"
  "This package holds Tallix Designer, which lays a disc out in the browser\n"
  "(its face drawn by the launcher's own code) and writes its ISO image with\n"
  "both launchers, and tallix-check, which checks a disc folder as the launcher\n"
  "reads it.")
string(REPLACE ";" "" CPACK_DEBIAN_PACKAGE_DESCRIPTION "${CPACK_DEBIAN_PACKAGE_DESCRIPTION}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xorriso writes the images; the Chinese font goes onto the images of discs that speak Chinese,
# and with the Latin one draws the designer's text buttons and backgrounds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "xorriso, fonts-wqy-zenhei, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "chromium | firefox-esr | www-browser")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
