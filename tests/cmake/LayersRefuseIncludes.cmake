# Compiles one-line probes, each with the very command the build uses for a
# source of a part (read from compile_commands.json), and requires that the
# headers of the part itself and of the parts below it compile there, and that
# the headers of a part above or beside it are not found.
# Run with: cmake -DCOMPILE_COMMANDS=... -DSOURCE_DIR=... -DBINARY_DIR=... -P
cmake_minimum_required(VERSION 3.25)

# A source of each part, whose compile command the probes take.
set(_source_of_core src/core/SoftwareUtils.cpp)
set(_source_of_history src/history/History.cpp)
set(_source_of_check src/check/Arguments.cpp)
set(_source_of_qt-support src/qt-support/Announcement.cpp)
set(_source_of_components src/window/components/Label.cpp)
set(_source_of_window src/window/MainForm.cpp)
set(_source_of_app src/app/main.cpp)
set(_source_of_history-window src/history-window/HistoryDocument.cpp)
set(_source_of_update src/update/Store.cpp)
set(_source_of_check-update src/check/update/UpdateRun.cpp)

# part | header included | compiles or refused
set(_cases
  "core|core/Windows1252.h|compiles"
  "core|check/Arguments.h|refused"
  "core|window/components/Label.h|refused"
  "core|window/MainForm.h|refused"
  "core|history/History.h|refused"
  "history|history/Money.h|compiles"
  "history|core/SoftwareUtils.h|compiles"
  "history|check/Arguments.h|refused"
  "history|window/components/Label.h|refused"
  "check|check/Arguments.h|compiles"
  "check|history/History.h|compiles"
  "check|core/SoftwareUtils.h|compiles"
  "check|window/components/Label.h|refused"
  "check|window/MainForm.h|refused"
  "history|qt-support/Announcement.h|refused"
  "check|qt-support/Announcement.h|refused"
  "qt-support|qt-support/Application.h|compiles"
  "qt-support|window/components/Label.h|refused"
  "qt-support|core/SoftwareUtils.h|refused"
  "qt-support|history/History.h|refused"
  "components|window/components/Label.h|compiles"
  "components|qt-support/Announcement.h|compiles"
  "components|core/SoftwareUtils.h|refused"
  "components|check/Arguments.h|refused"
  "components|history/History.h|refused"
  "components|window/MainForm.h|refused"
  "window|window/SpokenTexts.h|compiles"
  "window|window/WebAddresses.h|compiles"
  "window|window/components/Label.h|compiles"
  "window|core/SoftwareUtils.h|compiles"
  "window|check/Arguments.h|refused"
  "window|history/History.h|refused"
  "app|window/MainForm.h|compiles"
  "app|check/Arguments.h|refused"
  "history-window|history/History.h|compiles"
  "history-window|qt-support/Announcement.h|compiles"
  "history-window|window/components/Label.h|refused"
  "history-window|check/Arguments.h|refused"
  "history-window|window/MainForm.h|refused"
  "update|update/Store.h|compiles"
  "update|history/History.h|compiles"
  "update|core/SoftwareUtils.h|compiles"
  "update|QNetworkAccessManager|compiles"
  "update|QWidget|refused"
  "update|window/components/Label.h|refused"
  "update|history-window/HistoryDocument.h|refused"
  "update|check/Arguments.h|refused"
  "history|update/Store.h|refused"
  "history-window|update/Store.h|compiles"
  "window|update/Store.h|refused"
  "check|update/Store.h|refused"
  "check|QObject|refused"
  "check-update|update/Updater.h|compiles"
  "check-update|check/Commands.h|compiles"
  "check-update|QWidget|refused"
  "check-update|window/components/Label.h|refused")

if(NOT EXISTS ${COMPILE_COMMANDS})
  message(FATAL_ERROR "${COMPILE_COMMANDS} is missing: the build must export its compile commands")
endif()
file(READ ${COMPILE_COMMANDS} _commands)
string(JSON _entries LENGTH "${_commands}")
math(EXPR _last "${_entries} - 1")

# Sets <out> to the compile command of <source>, as a list, and <out>_DIR to
# the folder it runs in.
function(compile_command_of source out)
  foreach(_index RANGE ${_last})
    string(JSON _file GET "${_commands}" ${_index} file)
    if(_file STREQUAL "${SOURCE_DIR}/${source}")
      string(JSON _command GET "${_commands}" ${_index} command)
      string(JSON _directory GET "${_commands}" ${_index} directory)
      separate_arguments(_command UNIX_COMMAND "${_command}")
      set(${out} "${_command}" PARENT_SCOPE)
      set(${out}_DIR "${_directory}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "no compile command for ${source} in ${COMPILE_COMMANDS}")
endfunction()

# The command with its input replaced, checking the syntax only: no output
# and no dependency file.
function(probe_command command probe out)
  set(_kept)
  set(_skip_next FALSE)
  foreach(_word IN LISTS command)
    if(_skip_next)
      set(_skip_next FALSE)
    elseif(_word MATCHES "^-(o|c|MT|MF|MQ)$")
      set(_skip_next TRUE)
    elseif(NOT _word MATCHES "^-MM?D$")
      list(APPEND _kept "${_word}")
    endif()
  endforeach()
  list(APPEND _kept -fsyntax-only -c ${probe})
  set(${out} "${_kept}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${BINARY_DIR})
file(MAKE_DIRECTORY ${BINARY_DIR})
set(_wrong)
set(_number 0)
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _case "${_case}")
  list(GET _case 0 _part)
  list(GET _case 1 _header)
  list(GET _case 2 _expected)
  math(EXPR _number "${_number} + 1")
  set(_probe ${BINARY_DIR}/probe-${_number}-${_part}.cpp)
  file(WRITE ${_probe} "#include \"${_header}\"\n")
  compile_command_of(${_source_of_${_part}} _command)
  probe_command("${_command}" ${_probe} _command)
  execute_process(COMMAND ${_command} WORKING_DIRECTORY ${_command_DIR}
                  RESULT_VARIABLE _code OUTPUT_VARIABLE _out ERROR_VARIABLE _out)
  string(REGEX MATCH "${_header}[:'\"]* (No such file|file not found)" _not_found "${_out}")
  if(_expected STREQUAL "compiles" AND NOT _code EQUAL 0)
    list(APPEND _wrong "${_part} cannot include ${_header}:\n${_out}")
  elseif(_expected STREQUAL "refused" AND _code EQUAL 0)
    list(APPEND _wrong "${_part} includes ${_header}, a header of a part above or beside it")
  elseif(_expected STREQUAL "refused" AND NOT _not_found)
    list(APPEND _wrong "${_part} refuses ${_header} for another reason than its absence:\n${_out}")
  else()
    message(STATUS "${_part} + ${_header}: ${_expected}")
  endif()
endforeach()
if(_wrong)
  list(JOIN _wrong "\n" _wrong)
  message(FATAL_ERROR "${_wrong}")
endif()
