# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the staged tree, after every install rule
# and CPack's own strip: removes from each ELF file the .comment and .note sections
# too, as Debian's dh_strip does (debhelper's dh_strip(1): "--remove-section=.comment
# --remove-section=.note"), which lintian asks for (binary-has-unneeded-section).
file(GLOB_RECURSE _files LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(_file IN LISTS _files)
  if(IS_SYMLINK "${_file}")
    continue()
  endif()
  file(READ "${_file}" _magic LIMIT 4 HEX)
  if(_magic STREQUAL "7f454c46")
    execute_process(COMMAND "${CPACK_CARLUNE_STRIP}" --remove-section=.comment
                            --remove-section=.note "${_file}" COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
