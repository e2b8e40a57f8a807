# What Debian asks of the package beside the programs: the copyright file, the
# changelog, a manual page for each program, and carlune-check's bash completion.
# Included from packaging/CMakeLists.txt on Linux.
find_program(GZIP gzip REQUIRED)
find_program(HELP2MAN help2man REQUIRED)
find_program(DPKG_PARSECHANGELOG dpkg-parsechangelog REQUIRED)
find_package(PkgConfig REQUIRED)

set(_debian ${PROJECT_SOURCE_DIR}/packaging/debian)
set(_docs ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(_out ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(_made)

# The changelog's last entry is this version's, and its date the pages' date.
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${_debian}/changelog -S Version
                OUTPUT_VARIABLE _version OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${DPKG_PARSECHANGELOG} -l ${_debian}/changelog -S Timestamp
                OUTPUT_VARIABLE _released OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT _version STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/debian/changelog's last entry is ${_version}, the project is "
                      "${PROJECT_VERSION}: add the version's entry")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_debian}/changelog
                                                               ${PROJECT_SOURCE_DIR}/LICENSE)

# carlune_gzip(SOURCE NAME DESTINATION): SOURCE compressed as NAME.gz and installed
# into DESTINATION. Debian Policy 12.1 and 12.7 want manual pages and changelogs
# compressed with "gzip -9"; -n leaves out the name and time, so the package is
# reproducible (https://wiki.debian.org/ReproducibleBuilds/TimestampsInGzipHeaders).
function(carlune_gzip source name destination)
  set(_gz ${_out}/${destination}/${name}.gz)
  add_custom_command(OUTPUT ${_gz}
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${_out}/${destination}/${name}
    COMMAND ${GZIP} -9nf ${_out}/${destination}/${name}
    DEPENDS ${source} ${ARGN} VERBATIM)
  install(FILES ${_gz} DESTINATION ${destination})
  set(_made ${_made} ${_gz} PARENT_SCOPE)
endfunction()

# The machine-readable copyright file (https://www.debian.org/doc/packaging-manuals/
# copyright-format/1.0/), uncompressed in /usr/share/doc/PACKAGE (Debian Policy 12.5),
# with the text of LICENSE as its license paragraph: each line after the copyright
# notice indented by one space, an empty line as " .".
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE _license)
list(FIND _license "Copyright (c) 2026 Carlune" _notice)
if(_notice LESS 0)
  message(FATAL_ERROR "LICENSE no longer holds the copyright line packaging/debian/copyright.in names")
endif()
math(EXPR _first "${_notice} + 2")
list(SUBLIST _license ${_first} -1 _license)
set(CARLUNE_LICENSE_TEXT)
foreach(_line IN LISTS _license)
  if(_line STREQUAL "")
    set(_line ".")
  endif()
  string(APPEND CARLUNE_LICENSE_TEXT " ${_line}\n")
endforeach()
string(STRIP "${CARLUNE_LICENSE_TEXT}" CARLUNE_LICENSE_TEXT)
set(CARLUNE_LICENSE_TEXT " ${CARLUNE_LICENSE_TEXT}")
configure_file(${_debian}/copyright.in ${_out}/copyright @ONLY)
install(FILES ${_out}/copyright DESTINATION ${_docs})

# The tags lintian raises wrongly, each explained beside it, where lintian reads them
# (lintian's manual, "Overrides"; packaging/debian/README.lintian).
install(FILES ${_debian}/carlune36.lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME ${CPACK_PACKAGE_NAME})

# Carlune has no separate upstream: its changelog is the package's, installed as
# changelog.gz (Debian Policy 12.7, a native package).
carlune_gzip(${_debian}/changelog changelog ${_docs})

# carlune-check's page is made from its own help (--aide) by help2man, so the help
# is written once. help2man reads the French help's "Usage :", "ou :" and "Options :"
# and writes French headings with its French texts (--locale=fr_FR.UTF-8), for which
# the locale is compiled into the tree (localedef, from the package locales' sources),
# leaving the system's locales alone. The page's date is the release's.
find_program(LOCALEDEF localedef REQUIRED)
if(NOT EXISTS /usr/share/i18n/locales/fr_FR)
  message(FATAL_ERROR "no locale source fr_FR for help2man: install the package locales")
endif()
set(_locales ${_out}/locale)
# The folder is made first: Ninja makes an output's folder itself, Make does not.
add_custom_command(OUTPUT ${_locales}/fr_FR.UTF-8/LC_CTYPE
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_locales}
  COMMAND ${LOCALEDEF} -i fr_FR -f UTF-8 ${_locales}/fr_FR.UTF-8 VERBATIM)
set(_help2man_check ${_out}/help2man/carlune-check)
file(GENERATE OUTPUT ${_help2man_check} INPUT ${CMAKE_CURRENT_SOURCE_DIR}/linux/man/help2man-carlune-check.in
     FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(_man1 ${CMAKE_INSTALL_MANDIR}/man1)
set(_check_page ${_out}/carlune-check.1)
set(_check_include ${CMAKE_CURRENT_SOURCE_DIR}/linux/man/carlune-check.h2m)
add_custom_command(OUTPUT ${_check_page}
  COMMAND ${CMAKE_COMMAND} -E env LOCPATH=${_locales} SOURCE_DATE_EPOCH=${_released}
          ${HELP2MAN} --locale=fr_FR.UTF-8 --help-option=--aide --version-option=--version
          --no-info --section=1 "--source=Carlune 36" --include=${_check_include}
          --output=${_check_page} ${_help2man_check}
  DEPENDS carlune-check ${_check_include} ${_locales}/fr_FR.UTF-8/LC_CTYPE
          ${CMAKE_CURRENT_SOURCE_DIR}/linux/man/help2man-carlune-check.in VERBATIM)
carlune_gzip(${_check_page} carlune-check.1 ${_man1})

# Each window program's page is roff written here, packaging/linux/man/NAME.1: a new
# window program adds its name to this list.
set(CARLUNE_WINDOW_PROGRAMS Carlune CarluneHistorique)
foreach(_program IN LISTS CARLUNE_WINDOW_PROGRAMS)
  carlune_gzip(${CMAKE_CURRENT_SOURCE_DIR}/linux/man/${_program}.1 ${_program}.1 ${_man1})
endforeach()

add_custom_target(debian-files ALL DEPENDS ${_made})

# Where Debian's bash-completion loads completions from, on demand: its pkg-config
# file's completionsdir (/usr/share/bash-completion/completions), taken under the
# install prefix, so that an install into ~/.local puts it where bash-completion
# also looks (~/.local/share/bash-completion/completions).
pkg_get_variable(_completion_prefix bash-completion prefix)
pkg_get_variable(_completions bash-completion completionsdir)
if(NOT _completions OR NOT _completion_prefix)
  message(FATAL_ERROR "no bash-completion pkg-config file: install the package bash-completion")
endif()
file(RELATIVE_PATH _completions ${_completion_prefix} ${_completions})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/linux/bash-completion/carlune-check
        DESTINATION ${_completions})

set(CPACK_CARLUNE_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/linux/StripLikeDebian.cmake)

# The draw-night update without a window: a user timer and its service, where
# systemd looks for the user units the packages give (its pkg-config file's
# systemduserunitdir, /usr/lib/systemd/user), taken under the install prefix.
# Neither is enabled by the package: the player turns the timer on
# (docs/updates.md), since nothing goes to the network before the player said so.
pkg_get_variable(_systemd_prefix systemd prefix)
pkg_get_variable(_user_units systemd systemduserunitdir)
if(NOT _user_units OR NOT _systemd_prefix)
  message(FATAL_ERROR "no systemd pkg-config file: install the package systemd")
endif()
file(RELATIVE_PATH _user_units ${_systemd_prefix} ${_user_units})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/linux/systemd/carlune36-mise-a-jour.service
              ${CMAKE_CURRENT_SOURCE_DIR}/linux/systemd/carlune36-mise-a-jour.timer
        DESTINATION ${_user_units})
