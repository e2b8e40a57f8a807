# GoogleTest for the test suites: Debian's package.
find_package(GTest REQUIRED)
include(GoogleTest)

# Registers a GoogleTest executable: each of its tests a ctest test of its own.
function(carlune_add_gtests target label)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label})
endfunction()
