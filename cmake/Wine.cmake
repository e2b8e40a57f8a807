# Tests of a Windows build made on Linux run under Wine: through a script of
# the build (with-wine.sh) that gives them a Wine prefix inside the build.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
find_program(CARLUNE_WINE NAMES wine wine64 REQUIRED)
set(CARLUNE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
set(CARLUNE_WINE_SET_UP ${PROJECT_SOURCE_DIR}/tests/support/wine-prefix.sh)
# Where Wine finds the DLLs a program links that are not next to it: Qt's,
# and the compiler's runtime (Z: is the Unix root in a Wine prefix).
set(CARLUNE_WINEPATH "")
if(CARLUNE_BUILD_WINDOW)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libstdc++-6.dll
                  OUTPUT_VARIABLE _libstdcxx OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libwinpthread-1.dll
                  OUTPUT_VARIABLE _winpthread OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(_dirs ${CARLUNE_QT_WINDOWS_PREFIX}/bin)
  foreach(_dll IN ITEMS ${_libstdcxx} ${_winpthread})
    get_filename_component(_dir ${_dll} DIRECTORY)
    list(APPEND _dirs ${_dir})
  endforeach()
  list(TRANSFORM _dirs PREPEND "Z:")
  list(TRANSFORM _dirs REPLACE "/" "\\\\")
  list(JOIN _dirs ";" CARLUNE_WINEPATH)
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/with-wine.sh.in ${CMAKE_BINARY_DIR}/with-wine.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/with-wine.sh)
