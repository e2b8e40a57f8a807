# Tests of a Windows build made on Linux run under Wine: through a script of
# the build (with-wine.sh) that gives them a Wine prefix inside the build.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  return()
endif()
find_program(CARLUNE_WINE NAMES wine wine64 REQUIRED)
set(CARLUNE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/with-wine.sh.in ${CMAKE_BINARY_DIR}/with-wine.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/with-wine.sh)
