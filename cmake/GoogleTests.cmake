# GoogleTest for the test suites: Debian's package on Linux. A cross build has
# no GoogleTest for its target, so it builds one from Debian's sources.
if(CMAKE_CROSSCOMPILING)
  set(_googletest /usr/src/googletest)
  if(NOT EXISTS ${_googletest}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are missing: install Debian's googletest package")
  endif()
  set(gtest_force_shared_crt ON CACHE BOOL "")
  set(BUILD_GMOCK OFF CACHE BOOL "")
  set(INSTALL_GTEST OFF CACHE BOOL "")
  add_subdirectory(${_googletest} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Registers a GoogleTest executable. Natively each test is a ctest test of its
# own; under an emulator the executable runs once, as one test, since every
# start of it costs an emulator's start.
function(carlune_add_gtests target label)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES LABELS ${label})
  else()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label})
  endif()
endfunction()
