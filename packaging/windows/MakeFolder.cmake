# Gathers the Windows folder: the programs, every DLL they and the plugins
# load that Windows does not provide, the platform and style plugins, Qt's
# French texts and qt.conf; nothing else. Writes the installer's lists of
# files (files.nsh to install, unfiles.nsh to remove) into LISTS
# (InstallerLists.cmake).
# Run with cmake -P; variables: FOLDER, LISTS, PROGRAMS, QT, DIRECTORIES,
# TRANSLATIONS, OBJDUMP, QT_CONF.

cmake_minimum_required(VERSION 3.25)

# tls/: Qt Network's TLS through Windows' Schannel, loaded at run time by
# carlune-check --mettre-a-jour (Qt 6's TLS backends are plugins).
set(_plugins platforms/qwindows.dll styles/qwindowsvistastyle.dll)
if(EXISTS ${QT}/plugins/tls/qschannelbackend.dll)
  list(APPEND _plugins tls/qschannelbackend.dll)
endif()

file(REMOVE_RECURSE ${FOLDER})
file(MAKE_DIRECTORY ${FOLDER})
file(COPY ${PROGRAMS} DESTINATION ${FOLDER})
set(_modules "")
foreach(_plugin IN LISTS _plugins)
  get_filename_component(_dir ${_plugin} DIRECTORY)
  file(COPY ${QT}/plugins/${_plugin} DESTINATION ${FOLDER}/${_dir})
  list(APPEND _modules ${QT}/plugins/${_plugin})
endforeach()
file(COPY ${TRANSLATIONS}/qtbase_fr.qm DESTINATION ${FOLDER}/translations)
file(COPY ${QT_CONF} DESTINATION ${FOLDER})

# The DLLs each program and plugin imports, read with mingw's objdump, and
# theirs in turn: each found in DIRECTORIES (names compared without case, as
# Windows does) is copied next to the programs; what is left must be Windows'
# own, a DLL that Wine provides as well.
set(_available "")
foreach(_dir IN LISTS DIRECTORIES)
  file(GLOB _dlls ${_dir}/*.dll)
  foreach(_dll IN LISTS _dlls)
    get_filename_component(_name ${_dll} NAME)
    string(TOLOWER ${_name} _name)
    if(NOT DEFINED _path_${_name})
      set(_path_${_name} ${_dll})
    endif()
  endforeach()
endforeach()
file(GLOB _system RELATIVE /usr/lib/x86_64-linux-gnu/wine/x86_64-windows
     /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/*.dll)
string(TOLOWER "${_system}" _system)

set(_queue ${PROGRAMS} ${_modules})
set(_seen "")
while(_queue)
  list(POP_FRONT _queue _binary)
  execute_process(COMMAND ${OBJDUMP} -p ${_binary} OUTPUT_VARIABLE _headers
                  RESULT_VARIABLE _result)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} could not read ${_binary}")
  endif()
  string(REGEX MATCHALL "DLL Name: [^\n]+" _imports "${_headers}")
  foreach(_import IN LISTS _imports)
    string(REGEX REPLACE "^DLL Name: " "" _dll "${_import}")
    string(STRIP "${_dll}" _dll)
    string(TOLOWER ${_dll} _name)
    if(_name IN_LIST _seen)
      continue()
    endif()
    list(APPEND _seen ${_name})
    if(DEFINED _path_${_name})
      file(COPY ${_path_${_name}} DESTINATION ${FOLDER})
      list(APPEND _queue ${_path_${_name}})
    elseif(NOT _name IN_LIST _system AND NOT _name MATCHES "^(api|ext)-ms-")
      message(FATAL_ERROR "${_dll}, needed by ${_binary}, is neither found nor a Windows DLL")
    endif()
  endforeach()
endwhile()

include(${CMAKE_CURRENT_LIST_DIR}/InstallerLists.cmake)
