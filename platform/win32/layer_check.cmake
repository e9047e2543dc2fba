# The call half of the layering: after the layers are built, their archives are read, and a
# symbol that a layer uses while only a layer of the same or a higher rank defines it (a call
# up or sideways through the API's headers, which every layer sees) fails the build.
if(NOT CMAKE_NM)
  message(WARNING "No nm: the calls between platform layers go unchecked")
  return()
endif()

get_property(tallix_win32_layers GLOBAL PROPERTY TALLIX_WIN32_LAYERS)
set(tallix_win32_layer_args "")
set(tallix_win32_layer_targets "")
foreach(layer ${tallix_win32_layers})
  list(APPEND tallix_win32_layer_args
       "${layer}=${TALLIX_WIN32_RANK_${layer}}=$<TARGET_FILE:tallix_win32_${layer}>")
  list(APPEND tallix_win32_layer_targets tallix_win32_${layer})
endforeach()
string(JOIN "|" tallix_win32_layer_args ${tallix_win32_layer_args})

set(tallix_win32_layer_stamp ${CMAKE_CURRENT_BINARY_DIR}/layer_calls.checked)
add_custom_command(OUTPUT ${tallix_win32_layer_stamp}
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DLAYERS=${tallix_win32_layer_args}
          -DSTAMP=${tallix_win32_layer_stamp}
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_layer_calls.cmake
  DEPENDS ${tallix_win32_layer_targets} ${CMAKE_CURRENT_SOURCE_DIR}/check_layer_calls.cmake
  COMMENT "Checking that no platform layer calls up or sideways"
  VERBATIM)
add_custom_target(tallix_win32_layer_check ALL DEPENDS ${tallix_win32_layer_stamp})
add_dependencies(tallix_win32 tallix_win32_layer_check)
