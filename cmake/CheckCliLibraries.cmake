cmake_minimum_required(VERSION 3.25)
# cmake -DREADELF=<readelf> -DPROGRAM=<vorlenz-cli> -DFORBIDDEN=<name prefixes> -P CheckCliLibraries.cmake
# Fails when vorlenz-cli itself needs a library it must start without: loading Qt costs each start
# more than a small model's whole run, so only its picture module may need Qt; a build that links
# the C++ runtime in also lists the shared C++ libraries here.

if(NOT READELF OR NOT PROGRAM OR NOT FORBIDDEN)
  message(FATAL_ERROR "READELF, PROGRAM and FORBIDDEN must be set")
endif()
execute_process(COMMAND ${READELF} --dynamic ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${READELF} cannot read ${PROGRAM}")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]\n]*\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} names no libraries at all: not the dynamic program expected")
endif()
foreach(entry ${needed})
  string(REGEX REPLACE "^.*\\[([^]]*)\\]$" "\\1" library "${entry}")
  foreach(prefix ${FORBIDDEN})
    string(FIND "${library}" "${prefix}" position)
    if(position EQUAL 0)
      message(FATAL_ERROR "${PROGRAM} needs ${library} at start")
    endif()
  endforeach()
endforeach()
message(STATUS "vorlenz-cli starts without ${FORBIDDEN}")
