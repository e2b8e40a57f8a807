# The libzip of a Windows cross build: the one scripts/build-libzip-windows.sh
# makes from Debian's source, in its cache outside the clone, beside Qt for
# Windows. CARLUNE_LIBZIP_WINDOWS names its prefix; left empty, the script
# says where its cache puts it, at each configure. Lets find_package(libzip)
# see that prefix for the target, and has zlib found as Debian's static
# libz.a for Windows (libz-mingw-w64-dev ships no zlib1.dll).
set(CARLUNE_LIBZIP_WINDOWS "" CACHE PATH
    "Prefix of libzip for Windows; empty: where scripts/build-libzip-windows.sh puts it")
include(${CMAKE_CURRENT_LIST_DIR}/WindowsCache.cmake)
carlune_cached_prefix(_prefix "${CARLUNE_LIBZIP_WINDOWS}" build-libzip-windows.sh)
if(NOT _prefix OR NOT EXISTS ${_prefix}/lib/cmake/libzip/libzip-config.cmake)
  message(FATAL_ERROR "No libzip for Windows at '${_prefix}': scripts/build-libzip-windows.sh builds it")
endif()
message(STATUS "libzip for Windows: ${_prefix}")
list(PREPEND CMAKE_FIND_ROOT_PATH ${_prefix})
list(PREPEND CMAKE_PREFIX_PATH ${_prefix}/lib/cmake)
set(ZLIB_USE_STATIC_LIBS ON CACHE BOOL "zlib linked statically")
