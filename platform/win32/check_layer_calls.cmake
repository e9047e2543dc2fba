# cmake -DNM=<nm> -DLAYERS=<name>=<rank>=<archive>|... -DSTAMP=<file> -P check_layer_calls.cmake
#
# A layer may call what it defines itself and what layers of lower rank define. A symbol it
# leaves undefined that only layers of the same or a higher rank define is a call up or
# sideways: reported by name, and the build fails. Symbols no layer defines (the C and C++
# run-times, FreeType, SDL...) are none of this check's business.

cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" entries "${LAYERS}")

function(read_symbols archive mode out)
  execute_process(COMMAND ${NM} -g -P ${mode} ${archive}
    OUTPUT_VARIABLE text RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${archive}: ${err}")
  endif()
  # POSIX format: "<name> <type> [value size]" per symbol; member headers end in ':'.
  string(REGEX MATCHALL "[^\n ]+ [A-Za-z]( [^\n]*)?\n" lines "${text}")
  set(names "")
  foreach(line ${lines})
    string(REGEX REPLACE " .*" "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()

set(names "")
foreach(entry ${entries})
  string(REGEX MATCH "^([^=]+)=([0-9]+)=(.*)$" _ "${entry}")
  set(layer ${CMAKE_MATCH_1})
  list(APPEND names ${layer})
  set(rank_${layer} ${CMAKE_MATCH_2})
  set(archive_${layer} "${CMAKE_MATCH_3}")
  read_symbols("${archive_${layer}}" --defined-only defined)
  foreach(symbol ${defined})
    set(own_${layer}_${symbol} TRUE)
    if(NOT DEFINED lowest_${symbol} OR rank_${layer} LESS lowest_rank_${symbol})
      set(lowest_${symbol} ${layer})
      set(lowest_rank_${symbol} ${rank_${layer}})
    endif()
  endforeach()
endforeach()

set(violations "")
foreach(layer ${names})
  read_symbols("${archive_${layer}}" --undefined-only used)
  list(REMOVE_DUPLICATES used)
  foreach(symbol ${used})
    if(NOT DEFINED lowest_${symbol} OR DEFINED own_${layer}_${symbol})
      continue()
    endif()
    if(NOT lowest_rank_${symbol} LESS rank_${layer})
      list(APPEND violations "${layer} -> ${lowest_${symbol}}: ${symbol}")
    endif()
  endforeach()
endforeach()

if(violations)
  find_program(CXXFILT c++filt)
  set(report "")
  foreach(v ${violations})
    if(CXXFILT)
      string(REGEX REPLACE "^.*: " "" symbol "${v}")
      execute_process(COMMAND ${CXXFILT} "${symbol}" OUTPUT_VARIABLE readable OUTPUT_STRIP_TRAILING_WHITESPACE)
      string(REGEX REPLACE ": .*$" ": ${readable}" v "${v}")
    endif()
    string(APPEND report "  ${v}\n")
  endforeach()
  message(FATAL_ERROR "Calls that run up or sideways between platform layers "
                      "(a layer may call only itself and layers below it):\n${report}")
endif()
file(TOUCH ${STAMP})
