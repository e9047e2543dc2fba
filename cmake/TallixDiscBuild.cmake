# The disc build of the Linux launcher (-DTALLIX_DISC=ON, made by scripts/disc-build): one
# executable that starts on a desktop where nothing is installed but the C library and the X
# client libraries (libX11 and what it loads: libxcb, libXau, libXdmcp). Everything else is
# linked in from Debian's static libraries: SDL2, the X extension libraries SDL uses, FreeType,
# fontconfig and theirs, and the C++ run-time. Nothing for sound: what SDL would take from the
# sound libraries (and from the Wayland and KMS/DRM ones) is a generated stand-in that stops
# the program if ever called, since only SDL's X11 video is started
# (cmake/disc/sdl_left_out_drivers.py).
#
# Included before the platform's folders: it defines the imported targets that the platform
# links (PkgConfig::TALLIX_SDL2, PkgConfig::TALLIX_GDI_FONTS) as global targets of static
# archives, and pkg_check_modules leaves a target that already exists as it is.

if(NOT TALLIX_DISC)
  return()
endif()
if(WIN32 OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
  message(FATAL_ERROR "TALLIX_DISC is the Linux disc build")
endif()

find_package(PkgConfig REQUIRED)
find_package(Python3 COMPONENTS Interpreter REQUIRED)
pkg_check_modules(TALLIX_DISC_SDL2_FLAGS REQUIRED sdl2)
pkg_check_modules(TALLIX_DISC_FONT_FLAGS REQUIRED freetype2 fontconfig)

# A static archive by its file name, so that the shared object beside it is never taken.
function(tallix_disc_archive out name)
  find_library(TALLIX_DISC_ARCHIVE_${name} NAMES lib${name}.a)
  if(NOT TALLIX_DISC_ARCHIVE_${name})
    message(FATAL_ERROR "The disc build needs lib${name}.a (the Debian -dev package of ${name})")
  endif()
  set(${out} ${TALLIX_DISC_ARCHIVE_${name}} PARENT_SCOPE)
endfunction()

# SDL2, and a stand-in for the libraries of the drivers we never start.
tallix_disc_archive(sdl2_archive SDL2)
get_filename_component(sdl2_library_dir ${sdl2_archive} DIRECTORY)
set(left_out_source ${CMAKE_BINARY_DIR}/disc/sdl_left_out_drivers.c)
set(left_out_args)
foreach(lib asound pulse pulse-simple samplerate
            wayland-client wayland-cursor wayland-egl decor-0 xkbcommon drm gbm)
  list(APPEND left_out_args --left-out ${lib})
endforeach()
add_custom_command(OUTPUT ${left_out_source}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/disc/sdl_left_out_drivers.py
          --archive ${sdl2_archive} --output ${left_out_source} --nm ${CMAKE_NM}
          --library-dir ${sdl2_library_dir} --library-dir /lib/${CMAKE_LIBRARY_ARCHITECTURE}
          ${left_out_args}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/disc/sdl_left_out_drivers.py ${sdl2_archive}
  VERBATIM)
add_library(tallix_disc_sdl_left_out STATIC ${left_out_source})

# The X extension libraries that SDL's X11 driver calls, linked in: only libX11 itself is
# taken from the desktop.
set(x_extension_archives)
foreach(lib Xcursor Xi Xrandr Xss Xfixes Xrender Xext)
  tallix_disc_archive(archive ${lib})
  list(APPEND x_extension_archives ${archive})
endforeach()
find_package(X11 REQUIRED)

add_library(PkgConfig::TALLIX_SDL2 INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::TALLIX_SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TALLIX_DISC_SDL2_FLAGS_INCLUDE_DIRS}"
  INTERFACE_COMPILE_OPTIONS "${TALLIX_DISC_SDL2_FLAGS_CFLAGS_OTHER}"
  INTERFACE_LINK_LIBRARIES
    "${sdl2_archive};tallix_disc_sdl_left_out;${x_extension_archives};${X11_X11_LIB};m;dl;pthread;rt")

# FreeType and fontconfig with the libraries they read fonts and configuration with.
set(font_archives)
foreach(lib fontconfig freetype png16 z brotlidec brotlicommon expat)
  tallix_disc_archive(archive ${lib})
  list(APPEND font_archives ${archive})
endforeach()
add_library(tallix_disc_glibc_compat STATIC ${CMAKE_CURRENT_LIST_DIR}/disc/arc4random_buf.c)
add_library(PkgConfig::TALLIX_GDI_FONTS INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::TALLIX_GDI_FONTS PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${TALLIX_DISC_FONT_FLAGS_INCLUDE_DIRS}"
  INTERFACE_LINK_LIBRARIES "${font_archives};tallix_disc_glibc_compat;m")

# The C++ run-time goes in too; symbols that nothing needs are dropped, and so is every
# shared library that ends up unused (libdl and the like merely named on the line).
add_link_options(-static-libstdc++ -static-libgcc -Wl,--as-needed -Wl,--gc-sections -s)
add_compile_options(-ffunction-sections -fdata-sections)
