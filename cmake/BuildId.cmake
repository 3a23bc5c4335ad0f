# The build identifier the about box shows: the version, and where the sources come from a git
# checkout, the commit and its date ("2.0.2 (1a2b3c4, 2026-12-14)"). A new commit or checkout
# reconfigures, so the identifier never names an older commit than the one built.
find_package(Git QUIET)
set(VORLENZ_BUILD_ID "${PROJECT_VERSION}")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%h,%cd --date=short
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE vorlenz_commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE vorlenz_git_result ERROR_QUIET)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE vorlenz_git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(vorlenz_git_result EQUAL 0 AND vorlenz_commit)
    string(REPLACE "," ", " vorlenz_commit "${vorlenz_commit}")
    set(VORLENZ_BUILD_ID "${PROJECT_VERSION} (${vorlenz_commit})")
    if(EXISTS "${vorlenz_git_dir}/logs/HEAD")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${vorlenz_git_dir}/logs/HEAD")
    endif()
  endif()
endif()
