# Installation and the Debian package (./scripts/package runs CPack on a Release build).
# Programs go to /usr/bin, the tool's PDF back end to /usr/libexec/zanor-configurator/ (the tool
# looks there, and beside itself in the build tree), the desktop files to their freedesktop places.
include(GNUInstallDirs)

set(ZANOR_PACKAGE_NAME zanor-configurator)
set(ZANOR_LINUX_DIR ${PROJECT_SOURCE_DIR}/resources/linux)
set(ZANOR_PACKAGE_FILES_DIR ${PROJECT_BINARY_DIR}/package-files)
set(ZANOR_PACKAGE_MAINTAINER "ZANOR configurator team <team@zanor-configurator.example>")

install(TARGETS zanor-configurator zanorcfg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS zanorcfg-print RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/${ZANOR_PACKAGE_NAME})

# Version: the project's, plus where the sources are a git tree what `git describe` says of them,
# so that two packages built from different commits never carry the same version.
set(ZANOR_PACKAGE_VERSION ${PROJECT_VERSION})
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --long --always --dirty=-dirty
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE ZANOR_GIT_DESCRIBE OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE ZANOR_GIT_RESULT ERROR_QUIET)
  if(ZANOR_GIT_RESULT EQUAL 0 AND ZANOR_GIT_DESCRIBE)
    # "TAG-N-gHASH[-dirty]" gives "N.gHASH[.dirty]"; a tree without tags gives "gHASH[.dirty]".
    if(ZANOR_GIT_DESCRIBE MATCHES "-([0-9]+)-g([0-9a-f]+)(-dirty)?$")
      set(ZANOR_GIT_SUFFIX "${CMAKE_MATCH_1}.g${CMAKE_MATCH_2}${CMAKE_MATCH_3}")
    else()
      set(ZANOR_GIT_SUFFIX "g${ZANOR_GIT_DESCRIBE}")
    endif()
    string(REPLACE "-" "." ZANOR_GIT_SUFFIX "${ZANOR_GIT_SUFFIX}")
    string(APPEND ZANOR_PACKAGE_VERSION "+${ZANOR_GIT_SUFFIX}")
  endif()
endif()

# The package's changelog names its version, dated by the commit so that building again does
# not change it.
set(ZANOR_CHANGELOG ${ZANOR_PACKAGE_FILES_DIR}/changelog)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%cD
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE ZANOR_CHANGELOG_DATE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
if(NOT ZANOR_CHANGELOG_DATE)
  string(TIMESTAMP ZANOR_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
endif()
configure_file(${ZANOR_LINUX_DIR}/changelog.in ${ZANOR_CHANGELOG} @ONLY)

# Manual pages and changelog compressed as Debian wants them (gzip -9n: no name or time stamp in
# the header, so the same sources give the same bytes).
find_program(ZANOR_GZIP gzip REQUIRED)
set(ZANOR_COMPRESSED)
foreach(source IN ITEMS ${ZANOR_LINUX_DIR}/zanorcfg.1 ${ZANOR_LINUX_DIR}/zanor-configurator.1
                        ${ZANOR_CHANGELOG})
  get_filename_component(name ${source} NAME)
  set(output ${ZANOR_PACKAGE_FILES_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${output}
                     COMMAND ${ZANOR_GZIP} -9nc ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
  list(APPEND ZANOR_COMPRESSED ${output})
endforeach()
add_custom_target(zanor_package_files ALL DEPENDS ${ZANOR_COMPRESSED})

set(ZANOR_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/${ZANOR_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/resources/zanor-configurator.desktop
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/zanor-configurator.svg
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${ZANOR_LINUX_DIR}/example.zanor_configurator.configurator.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(FILES ${ZANOR_LINUX_DIR}/zanor-configurator-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/mime/packages RENAME zanor-configurator.xml)
install(FILES ${ZANOR_PACKAGE_FILES_DIR}/zanorcfg.1.gz ${ZANOR_PACKAGE_FILES_DIR}/zanor-configurator.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ZANOR_LINUX_DIR}/zanorcfg.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions RENAME zanorcfg)
install(FILES ${ZANOR_LINUX_DIR}/copyright ${ZANOR_PACKAGE_FILES_DIR}/changelog.gz
        DESTINATION ${ZANOR_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME ${ZANOR_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${ZANOR_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT ${ZANOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configurator for the ZANOR alarm panel")
# CPack takes the lines as they are: kept under 80 characters, a blank line between paragraphs.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Desktop configurator for the security and fire alarm panel\n"
  "“ЗАНОР Велмор 18кГц 16”: edit the configuration, have it checked for\n"
  "consistency, store it as a config.ini text file, open the encrypted *.cry files\n"
  "that the panel produces, print a configuration sheet and write the\n"
  "configuration to the panel, which shows up as a removable disk.\n"
  "\n"
  "The command-line tool zanorcfg does the same file work without a screen: it\n"
  "reads, checks, compares and lists configuration files and prints the sheet as\n"
  "a PDF.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zanor-configurator.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The sheet names "Arial" and "Courier New"; Liberation Sans and Mono stand in for them with the
# same metrics, so without them the sheet's columns would not line up.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
# Qt's own texts (standard buttons and dialogs) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
