cmake_minimum_required(VERSION 3.25)
# cmake -DSOURCE_DIR=<repo> -P CheckLayers.cmake
# Fails when a core folder includes Qt, the application layer or a window folder. Every top-level
# folder is core except the few listed below, so a folder added later is checked without an edit
# here; inside a core folder, the ui/ and qt/ subfolders hold the views and may use Qt.

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

set(not_core cli python tests bench fuzz scripts cmake examples)

file(GLOB entries RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
set(violations "")
foreach(folder ${entries})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder} OR folder MATCHES "^(\\.|build)" OR folder IN_LIST not_core)
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.hpp
       ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    if(file MATCHES "/(ui|qt)/")
      continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" target "${line}")
      set(reason "")
      if(target MATCHES "^Q[A-Za-z]*(/|$)" OR target MATCHES "^Qt")
        set(reason "Qt")
      elseif(target MATCHES "^app/" AND NOT folder STREQUAL "app")
        set(reason "the application layer")
      elseif(target MATCHES "(^|/)(ui|qt)/")
        set(reason "a window folder")
      endif()
      if(reason)
        string(APPEND violations "  ${file}: ${line}   (${reason})\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "Core folders must not include Qt, app/ or a ui/ folder:\n${violations}")
endif()
message(STATUS "Layers hold")
