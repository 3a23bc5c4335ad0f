# Helpers that turn the folder layout into targets, so adding a source or test file needs no
# edit of the build description.

# vorlenz_library(<target> <folder> [deps...])
# A static library from <folder>/*.cpp (main.cpp excluded). A folder without sources yet gives an
# interface library, so the dependency graph holds while subsystems are being filled in.
function(vorlenz_library target folder)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
  endif()
endfunction()

# vorlenz_test(<name> [libs...])
# The test executable test_<name> from tests/<name>/*.cpp, linked with GoogleTest and the test
# doubles. A folder whose name ends in _ui brings its own main (tests/<name>/main.cpp creates the
# QApplication) and runs on the offscreen platform.
function(vorlenz_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} vorlenz_platform_testing GTest::gtest GTest::gmock)
  target_compile_definitions(test_${name} PRIVATE
    VORLENZ_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VORLENZ_TESTDATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    VORLENZ_CLI_PATH="$<TARGET_FILE_DIR:test_${name}>/vorlenz-cli")
  if(name MATCHES "_ui$")
    set_target_properties(test_${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(test_${name} PRIVATE Qt6::Test)
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/tests/${name}/main.cpp)
      target_sources(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/qt_test_main.cpp)
    endif()
  else()
    target_link_libraries(test_${name} PRIVATE GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND test_${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 900)
endfunction()
