# Configures the release preset into a scratch folder with a trace and fails if
# the configuration looked for any package or program that only the tests,
# the benchmarks or the Windows step use: a release build must need only the
# build packages.
# Run with: cmake -DSOURCE_DIR=... -DBINARY_DIR=... -P
cmake_minimum_required(VERSION 3.25)
set(_test_only GTest benchmark Python3 Python Qt6Test Qt6QuickTest desktop-file-validate appstreamcli
               wine wine64 xvfb-run Xvfb)

file(REMOVE_RECURSE ${BINARY_DIR})
file(MAKE_DIRECTORY ${BINARY_DIR})
set(_trace ${BINARY_DIR}/trace.json)
execute_process(COMMAND ${CMAKE_COMMAND} --preset release -B ${BINARY_DIR}/tree
                        --trace-expand --trace-format=json-v1 --trace-redirect=${_trace}
                WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE _code OUTPUT_VARIABLE _out
                ERROR_VARIABLE _out)
if(NOT _code EQUAL 0)
  message(FATAL_ERROR "the release preset does not configure:\n${_out}")
endif()

file(STRINGS ${_trace} _calls REGEX "\"cmd\":\"find_(package|program)\"")
list(LENGTH _calls _count)
if(_count EQUAL 0)
  message(FATAL_ERROR "no find_package or find_program in the trace ${_trace}: is it a trace?")
endif()
set(_found)
foreach(_call IN LISTS _calls)
  string(JSON _args GET "${_call}" args)
  string(JSON _length LENGTH "${_args}")
  math(EXPR _last "${_length} - 1")
  foreach(_index RANGE ${_last})
    string(JSON _word GET "${_args}" ${_index})
    if(_word IN_LIST _test_only)
      string(JSON _file GET "${_call}" file)
      string(JSON _line GET "${_call}" line)
      list(APPEND _found "${_word} (${_file}:${_line})")
    endif()
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n  " _found)
  message(FATAL_ERROR "the release preset looks for test-only tools:\n  ${_found}")
endif()
message(STATUS "${_count} package and program lookups, none for a test-only tool")
