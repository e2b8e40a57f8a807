# carlune_window_program(TARGET DESCRIPTION): TARGET built as a Windows window
# program (no console), linked to the compiler's runtime DLLs as Qt's DLLs
# are, with Windows resources: the application icon for Explorer, version
# information whose file description is DESCRIPTION, and the manifest of
# cmake/windows/. Does nothing outside Windows.
set(_carlune_windows_templates ${CMAKE_CURRENT_LIST_DIR}/windows)

function(carlune_window_program target description)
  if(NOT WIN32)
    return()
  endif()
  set(CARLUNE_PROGRAM ${target})
  set(CARLUNE_FILE_DESCRIPTION "${description}")
  set(CARLUNE_ICON ${PROJECT_SOURCE_DIR}/resources/icons/carlune.ico)
  set(CARLUNE_MANIFEST ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(_rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${_carlune_windows_templates}/Program.manifest.in ${CARLUNE_MANIFEST} @ONLY)
  configure_file(${_carlune_windows_templates}/Program.rc.in ${_rc} @ONLY)
  target_sources(${target} PRIVATE ${_rc})
  set_source_files_properties(${_rc} PROPERTIES OBJECT_DEPENDS "${CARLUNE_ICON};${CARLUNE_MANIFEST}")
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON CARLUNE_SHARED_RUNTIME ON)
endfunction()
