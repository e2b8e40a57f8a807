# Warnings for the project's own targets, and the sanitizer build.

function(carlune_target_warnings target)
  if(MSVC)
    # The sources are UTF-8; the French texts of the window depend on it.
    target_compile_options(${target} PRIVATE /W4 /utf-8)
    if(CARLUNE_WARNINGS_AS_ERRORS)
      target_compile_options(${target} PRIVATE /WX)
    endif()
    return()
  endif()
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion
                                           -Wshadow -Wnon-virtual-dtor -Wold-style-cast)
  if(CARLUNE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# GCC's generic x86-64 tuning zeroes every object larger than 64 bytes with
# `rep stosq`, whose start-up takes tens of cycles (GCC manual, x86 Options,
# -mmemset-strategy; the choice is seen in the generated code). A target that
# makes such objects for every line or draw it reads gets unrolled stores up to
# 256 bytes instead, and memset() past them. Other compilers keep their own.
include(CheckCXXCompilerFlag)
set(_carlune_memset_strategy -mmemset-strategy=unrolled_loop:256:noalign,libcall:-1:noalign)
check_cxx_compiler_flag(${_carlune_memset_strategy} CARLUNE_HAS_MEMSET_STRATEGY)
function(carlune_target_small_memsets target)
  if(CARLUNE_HAS_MEMSET_STRATEGY)
    target_compile_options(${target} PRIVATE ${_carlune_memset_strategy})
  endif()
endfunction()

# A mingw-w64 build links each program with the compiler's runtime statically,
# so that it needs no DLL of mingw's next to it; except a program that links
# Qt's DLLs (target property CARLUNE_SHARED_RUNTIME): those DLLs use the
# runtime's DLLs, and one program and its libraries must share one runtime.
if(WIN32 AND NOT MSVC)
  add_link_options("$<$<NOT:$<BOOL:$<TARGET_PROPERTY:CARLUNE_SHARED_RUNTIME>>>:-static>")
endif()

if(CARLUNE_SANITIZE)
  set(_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${_sanitizers})
  add_link_options(${_sanitizers})
endif()

# In the sanitizer build a test's program checks for leaks when it ends; what
# the system libraries leave behind is suppressed, entry by entry, in
# tests/sanitize/lsan.supp.
function(carlune_check_leaks test)
  if(CARLUNE_SANITIZE)
    set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ASAN_OPTIONS=detect_leaks=1
      LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/sanitize/lsan.supp)
  endif()
endfunction()

# The fuzz build instruments every target for coverage and the sanitizers, so
# that the core is explored as the fuzz targets call it; only the fuzz targets
# link libFuzzer's main.
if(CARLUNE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CARLUNE_FUZZ needs clang++: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
