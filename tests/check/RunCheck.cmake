# Runs carlune-check as a user would and checks its exit code and output.
# -DPROGRAM= -DARGS=a|b|c [-DINPUT=file] [-DOUTPUT=file] -DEXIT_CODE=n -DOUT_MATCH=regex
# -DERR_MATCH=regex; OUTPUT sends standard output to a file (such as /dev/full).
# [-DEMULATOR=program] (what runs a cross-built PROGRAM, Wine for Windows)
string(REPLACE "|" ";" _args "${ARGS}")
set(_input)
if(INPUT)
  set(_input INPUT_FILE ${INPUT})
endif()
set(_output OUTPUT_VARIABLE _out)
if(OUTPUT)
  set(_output OUTPUT_FILE ${OUTPUT})
endif()
macro(_run)
  set(_out)
  execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${_args} ${_input}
                  RESULT_VARIABLE _code ${_output} ERROR_VARIABLE _err)
endmacro()

# What the run did that the test does not expect, or nothing.
macro(_check)
  set(_failure)
  if(NOT _code STREQUAL EXIT_CODE)
    set(_failure "exit code ${_code}, expected ${EXIT_CODE}\nout:\n${_out}\nerr:\n${_err}")
  elseif(DEFINED OUT_MATCH AND NOT _out MATCHES "${OUT_MATCH}")
    set(_failure "standard output does not match ${OUT_MATCH}:\n${_out}")
  elseif(DEFINED ERR_MATCH AND NOT _err MATCHES "${ERR_MATCH}")
    set(_failure "standard error does not match ${ERR_MATCH}:\n${_err}")
  endif()
endmacro()

_run()
_check()
# Wine 8 now and then ends a program, a stock C one as well, with exit code 1
# before it has written a byte (docs/windows.md). Such a run, where the test
# expects something else, is Wine's: it is made again, once.
if(_failure AND EMULATOR AND _code STREQUAL "1" AND "${_out}${_err}" STREQUAL "")
  message(STATUS "Wine ended the program with exit code 1 before it wrote anything; run again")
  _run()
  _check()
endif()
if(_failure)
  message(FATAL_ERROR "${_failure}")
endif()
