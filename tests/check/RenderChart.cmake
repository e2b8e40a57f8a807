# Draws the chart of a history with carlune-check, then renders it with
# librsvg as an image viewer would; fails when either step fails or the
# picture is empty.
# -DPROGRAM= -DRSVG_CONVERT= -DHISTORY= -DOUTPUT_DIR= [-DEMULATOR=program]
set(_svg ${OUTPUT_DIR}/chart.svg)
set(_png ${OUTPUT_DIR}/chart.png)
file(REMOVE ${_svg} ${_png})
execute_process(COMMAND ${EMULATOR} ${PROGRAM} --history ${HISTORY} --graphique ${_svg}
                RESULT_VARIABLE _code OUTPUT_QUIET ERROR_VARIABLE _err)
if(NOT _code EQUAL 0)
  message(FATAL_ERROR "carlune-check exit code ${_code}:\n${_err}")
endif()
execute_process(COMMAND ${RSVG_CONVERT} ${_svg} -o ${_png} RESULT_VARIABLE _code ERROR_VARIABLE _err)
if(NOT _code EQUAL 0)
  message(FATAL_ERROR "rsvg-convert could not render the chart:\n${_err}")
endif()
file(SIZE ${_png} _size)
if(_size LESS 1000)
  message(FATAL_ERROR "the rendered chart holds only ${_size} bytes")
endif()
