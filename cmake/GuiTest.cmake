# A Qt Test executable registered as one test, run on the offscreen platform
# (under Wine too: with-wine.sh passes QT_ variables on to the program).
# GUI tests share one lock: they compete for focus and window activation.

function(carlune_add_gui_test name)
  add_executable(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES AUTOMOC ON)
  target_link_libraries(${name} PRIVATE Qt6::Test)
  set_target_properties(${name} PROPERTIES CARLUNE_SHARED_RUNTIME ON)
  carlune_target_warnings(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT QT_QPA_PLATFORM=offscreen
                                          RESOURCE_LOCK gui LABELS window)
  carlune_check_leaks(${name})
endfunction()
