# carlune_cached_prefix(VARIABLE GIVEN SCRIPT): the prefix of a library built
# for Windows into the cache outside the clone (scripts/build-*-windows.sh):
# GIVEN when set, else where SCRIPT --prefix says its cache puts it (the
# place changes with the script's configure options), else empty.
function(carlune_cached_prefix variable given script)
  set(_prefix "${given}")
  if(NOT _prefix)
    execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/${script} --prefix
                    OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE _result ERROR_QUIET)
    if(NOT _result EQUAL 0)
      set(_prefix "")
    endif()
  endif()
  set(${variable} "${_prefix}" PARENT_SCOPE)
endfunction()
