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
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${_args} ${_input}
                RESULT_VARIABLE _code ${_output} ERROR_VARIABLE _err)
if(NOT _code STREQUAL EXIT_CODE)
  message(FATAL_ERROR "exit code ${_code}, expected ${EXIT_CODE}\nout:\n${_out}\nerr:\n${_err}")
endif()
if(DEFINED OUT_MATCH AND NOT _out MATCHES "${OUT_MATCH}")
  message(FATAL_ERROR "standard output does not match ${OUT_MATCH}:\n${_out}")
endif()
if(DEFINED ERR_MATCH AND NOT _err MATCHES "${ERR_MATCH}")
  message(FATAL_ERROR "standard error does not match ${ERR_MATCH}:\n${_err}")
endif()
