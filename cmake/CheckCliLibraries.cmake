cmake_minimum_required(VERSION 3.25)
# cmake -DREADELF=<readelf> -DPROGRAM=<vorlenz-cli> -P CheckCliLibraries.cmake
# Fails when vorlenz-cli itself needs a Qt library: loading Qt costs each start more than a small
# model's whole run, so only its picture module may need Qt.

if(NOT READELF OR NOT PROGRAM)
  message(FATAL_ERROR "READELF and PROGRAM must be set")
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
  if(entry MATCHES "\\[libQt")
    message(FATAL_ERROR "${PROGRAM} needs Qt at start: ${entry}")
  endif()
endforeach()
message(STATUS "vorlenz-cli starts without Qt")
