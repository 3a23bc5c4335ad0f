# Installation, desktop integration and the Debian package.
#
# Installed layout under the prefix:
#   bin/vorlenz, bin/vorlenz-cli, lib/vorlenz/vorlenz-cli-pictures.so (render and plot)
#   share/vorlenz/examples/*.vlz, share/vorlenz/help/vorlenz.html
#   share/applications/vorlenz.desktop, share/mime/packages/vorlenz.xml
#   share/icons/hicolor/{scalable,NxN}/apps/vorlenz.{svg,png}
#   share/man/man1/vorlenz.1, share/man/man1/vorlenz-cli.1
# The build folder gets the same share/vorlenz beside the executables, so the program finds its
# examples in both places by looking relative to itself (platform/DataFolder).

include(GNUInstallDirs)

set(VORLENZ_DATA_DIR ${PROJECT_BINARY_DIR}/share/vorlenz)
set(VORLENZ_INSTALLED_DATA ${CMAKE_INSTALL_FULL_DATADIR}/vorlenz)
set(VORLENZ_ICON_SIZES 16 24 32 48 64 128 256)
set(VORLENZ_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(VORLENZ_GENERATED_FILES "")

# The examples stay the sources' own files in the build folder, so a model rewritten there is
# what the program offers.
file(MAKE_DIRECTORY ${VORLENZ_DATA_DIR})
if(NOT EXISTS ${VORLENZ_DATA_DIR}/examples AND NOT IS_SYMLINK ${VORLENZ_DATA_DIR}/examples)
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/examples ${VORLENZ_DATA_DIR}/examples SYMBOLIC COPY_ON_ERROR)
endif()

foreach(program_source app/ui/main.cpp cli/main.cpp)
  set_property(SOURCE ${program_source} APPEND PROPERTY COMPILE_DEFINITIONS VORLENZ_VERSION="${PROJECT_VERSION}")
endforeach()

# ---- the picture module of vorlenz-cli, found relative to the tool in either tree
if(TARGET vorlenz_cli_pictures)
  set(VORLENZ_CLI_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/vorlenz)
  file(RELATIVE_PATH module_dir ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/vorlenz)
  set_property(SOURCE cli/BildModul.cpp APPEND PROPERTY COMPILE_DEFINITIONS
               VORLENZ_CLI_MODULE_INSTALLED_DIR="${module_dir}"
               VORLENZ_CLI_MODULE_NAME="$<TARGET_FILE_NAME:vorlenz_cli_pictures>")
  install(TARGETS vorlenz_cli_pictures LIBRARY DESTINATION ${VORLENZ_CLI_MODULE_DIR})
endif()

# ---- help as a web page -------------------------------------------------------------------------
if(TARGET vorlenz_platform_qt)
  add_executable(vorlenz_help_html platform/qt/tools/WriteHelpHtml.cpp)
  target_link_libraries(vorlenz_help_html PRIVATE vorlenz_platform_qt)
  add_custom_command(
    OUTPUT ${VORLENZ_DATA_DIR}/help/vorlenz.html
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VORLENZ_DATA_DIR}/help
    COMMAND vorlenz_help_html ${VORLENZ_DATA_DIR}/help/vorlenz.html
    DEPENDS vorlenz_help_html
    COMMENT "Writing the help as a web page")
  list(APPEND VORLENZ_GENERATED_FILES ${VORLENZ_DATA_DIR}/help/vorlenz.html)
  install(FILES ${VORLENZ_DATA_DIR}/help/vorlenz.html DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlenz/help)
endif()

# ---- icon: the drawn SVG, and PNGs rendered from it ----------------------------------------
set(VORLENZ_ICON_SVG ${VORLENZ_PACKAGING_DIR}/vorlenz.svg)
install(FILES ${VORLENZ_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
find_program(VORLENZ_RSVG_CONVERT rsvg-convert)
set(VORLENZ_ICON_PNGS "")
if(VORLENZ_RSVG_CONVERT)
  foreach(size ${VORLENZ_ICON_SIZES})
    set(png ${PROJECT_BINARY_DIR}/icons/vorlenz-${size}.png)
    add_custom_command(
      OUTPUT ${png}
      COMMAND ${VORLENZ_RSVG_CONVERT} --width=${size} --height=${size} --output=${png} ${VORLENZ_ICON_SVG}
      DEPENDS ${VORLENZ_ICON_SVG}
      COMMENT "Rendering the ${size}x${size} icon")
    list(APPEND VORLENZ_ICON_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME vorlenz.png)
  endforeach()
  list(APPEND VORLENZ_GENERATED_FILES ${VORLENZ_ICON_PNGS})
  if(TARGET vorlenz_app_ui)
    # The windows and the about box show the icon also when the program is not installed.
    qt_add_resources(vorlenz_app_ui vorlenz_icons PREFIX /icons BASE ${PROJECT_BINARY_DIR}/icons
                     FILES ${VORLENZ_ICON_PNGS})
  endif()
else()
  message(WARNING "rsvg-convert (Debian package librsvg2-bin) not found: only the SVG icon is installed")
endif()

# ---- manual pages -------------------------------------------------------------------------------
configure_file(${VORLENZ_PACKAGING_DIR}/vorlenz.1.in ${PROJECT_BINARY_DIR}/man/vorlenz.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/man/vorlenz.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
if(TARGET vorlenz-cli)
  add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/man/vorlenz-cli.1
    COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:vorlenz-cli> -DOUT=${PROJECT_BINARY_DIR}/man/vorlenz-cli.1
            -DVERSION=${PROJECT_VERSION} -DEXAMPLES=${VORLENZ_INSTALLED_DATA}/examples
            -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS vorlenz-cli ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the manual page of vorlenz-cli from its help")
  list(APPEND VORLENZ_GENERATED_FILES ${PROJECT_BINARY_DIR}/man/vorlenz-cli.1)
  install(FILES ${PROJECT_BINARY_DIR}/man/vorlenz-cli.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

add_custom_target(vorlenz_shared_files ALL DEPENDS ${VORLENZ_GENERATED_FILES})

# ---- programs, examples, menu entry, file type -----------------------------------------------
foreach(program vorlenz vorlenz-cli)
  if(TARGET ${program})
    install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  endif()
endforeach()
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vorlenz/examples
        FILES_MATCHING PATTERN "*.vlz")
if(TARGET vorlenz)
  install(FILES ${VORLENZ_PACKAGING_DIR}/vorlenz.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()
install(FILES ${VORLENZ_PACKAGING_DIR}/vorlenz-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages
        RENAME vorlenz.xml)

# ---- the installed tree, checked in a temporary prefix ---------------------------------------
if(TARGET vorlenz AND TARGET vorlenz-cli)
  list(JOIN VORLENZ_ICON_SIZES " " icon_sizes)
  add_test(NAME install_tree
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check_installed_tree.sh
                   ${PROJECT_BINARY_DIR} ${PROJECT_SOURCE_DIR} "${icon_sizes}")
  set_tests_properties(install_tree PROPERTIES TIMEOUT 300)
  # cpack runs dpkg-shlibdeps over the binaries; a few seconds on a finished build.
  add_test(NAME debian_package
           COMMAND bash ${PROJECT_SOURCE_DIR}/tests/install/check_debian_package.sh
                   ${PROJECT_BINARY_DIR} ${PROJECT_VERSION} ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_LIBDIR})
  set_tests_properties(debian_package PROPERTIES TIMEOUT 300)
endif()

# ---- Debian package (scripts/package) ------------------------------------------------------
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorlenz)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vorlenz developers <vorlenz@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draw stock-and-flow models and simulate them")
set(CPACK_PACKAGE_DESCRIPTION
    "Vorlenz is a desktop program with a German user interface for stock-and-flow models: \
stocks, flows with valves and clouds, parameters and influence arrows, each with an equation. \
It simulates a model by Euler-Cauchy or Runge-Kutta and shows the results as time diagrams, \
phase diagrams and tables. vorlenz-cli runs, checks, lists, dumps and draws the same .vlz model \
files without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The Qt and C++ libraries come from the binaries themselves; the rest is what they load at run time:
# the X11/Wayland platform plugins and the fonts with the metrics the drawing code expects.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation, fontconfig")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")
include(CPack)
