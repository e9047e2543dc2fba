# Resource scripts (.rc) compiled by windres. On Windows they go into the executable the
# ordinary way (CMake's RC language); elsewhere the compiled .res blob is turned into a C++
# source holding its bytes and a static registration that our resource API
# (platform/win32/resources) reads: FindResourceA, LoadStringA, LoadIconA and the dialog
# templates then see the same bytes on both systems.
#
# tallix_embed_resources(<target> <rc file> [DEPENDS <files the script pulls in>...])
#
# Add it to the executable itself, not to a static library: nothing references the
# registration by name, so a linker would drop it from an archive.

set(TALLIX_RESOURCES_DIR ${CMAKE_CURRENT_LIST_DIR})

if(WIN32)
  # windres through CMake's RC language; the scripts are in code page 936.
  enable_language(RC)
  string(APPEND CMAKE_RC_FLAGS " -c 936")
else()
  find_program(TALLIX_WINDRES NAMES x86_64-w64-mingw32-windres i686-w64-mingw32-windres windres
    DOC "Resource compiler (binutils-mingw-w64)")
  # The script includes <windows.h> for the names of styles and resource types. The host's
  # preprocessor with the mingw-w64 headers gives the same bytes as the cross compiler's and
  # needs only the header package.
  find_path(TALLIX_MINGW_INCLUDE_DIR winresrc.h
    PATHS /usr/x86_64-w64-mingw32/include /usr/i686-w64-mingw32/include /usr/share/mingw-w64/include
    NO_DEFAULT_PATH DOC "mingw-w64 headers for resource scripts")
endif()

function(tallix_embed_resources target rc)
  cmake_parse_arguments(R "" "" "DEPENDS" ${ARGN})
  get_filename_component(rc_abs ${rc} ABSOLUTE)
  get_filename_component(rc_dir ${rc_abs} DIRECTORY)
  get_filename_component(rc_name ${rc_abs} NAME_WE)

  if(WIN32)
    target_sources(${target} PRIVATE ${rc_abs})
    # Files the script names (icons, manifest) are found beside it.
    set_property(SOURCE ${rc_abs} APPEND PROPERTY INCLUDE_DIRECTORIES ${rc_dir})
    if(R_DEPENDS)
      set_source_files_properties(${rc_abs} PROPERTIES OBJECT_DEPENDS "${R_DEPENDS}")
    endif()
    return()
  endif()

  if(NOT TALLIX_WINDRES OR NOT TALLIX_MINGW_INCLUDE_DIR)
    message(FATAL_ERROR "tallix_embed_resources needs windres and the mingw-w64 headers "
                        "(scripts/install-deps demo installs them)")
  endif()

  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/resources_${target})
  set(res ${out_dir}/${rc_name}.res)
  set(cpp ${out_dir}/${rc_name}_res.cpp)
  add_custom_command(OUTPUT ${res}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${TALLIX_WINDRES} -c 936 -O res
            --preprocessor=${CMAKE_C_COMPILER}
            --preprocessor-arg=-E --preprocessor-arg=-xc --preprocessor-arg=-DRC_INVOKED
            --preprocessor-arg=-D_WIN32
            --preprocessor-arg=-I${TALLIX_MINGW_INCLUDE_DIR}
            -I ${rc_dir} -i ${rc_abs} -o ${res}
    WORKING_DIRECTORY ${rc_dir}
    DEPENDS ${rc_abs} ${R_DEPENDS}
    COMMENT "Compiling resources ${rc}"
    VERBATIM)
  add_custom_command(OUTPUT ${cpp}
    COMMAND ${CMAKE_COMMAND} -DIN=${res} -DOUT=${cpp} -DNAME=${rc_name}
            -P ${TALLIX_RESOURCES_DIR}/TallixEmbedBlob.cmake
    DEPENDS ${res} ${TALLIX_RESOURCES_DIR}/TallixEmbedBlob.cmake
    COMMENT "Embedding ${rc_name}.res"
    VERBATIM)
  target_sources(${target} PRIVATE ${cpp})
endfunction()
