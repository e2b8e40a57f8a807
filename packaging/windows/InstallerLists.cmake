# Writes the installer's lists of the files of FOLDER into LISTS: files.nsh
# installs them, folders before their files; unfiles.nsh removes them, and
# then their folders, deepest first, each only once empty (RMDir without /r).
# Run with cmake -P, or included by MakeFolder.cmake; variables: FOLDER, LISTS.

cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE _files RELATIVE ${FOLDER} ${FOLDER}/*)
list(SORT _files)
set(_install "")
set(_remove "")
set(_dirs "")
foreach(_file IN LISTS _files)
  get_filename_component(_dir ${_file} DIRECTORY)
  string(REPLACE "/" "\\" _win ${_file})
  set(_out "$INSTDIR")
  if(_dir)
    string(REPLACE "/" "\\" _win_dir ${_dir})
    string(APPEND _out "\\${_win_dir}")
  endif()
  string(APPEND _install "SetOutPath \"${_out}\"\nFile \"${FOLDER}/${_file}\"\n")
  string(APPEND _remove "Delete \"$INSTDIR\\${_win}\"\n")
  while(_dir AND NOT _dir IN_LIST _dirs)
    list(APPEND _dirs ${_dir})
    get_filename_component(_dir ${_dir} DIRECTORY)
  endwhile()
endforeach()
# A folder sorts before the folders inside it: reversed, they come first.
list(SORT _dirs)
list(REVERSE _dirs)
foreach(_dir IN LISTS _dirs)
  string(REPLACE "/" "\\" _win_dir ${_dir})
  string(APPEND _remove "RMDir \"$INSTDIR\\${_win_dir}\"\n")
endforeach()
string(APPEND _install "SetOutPath \"$INSTDIR\"\n")
file(WRITE ${LISTS}/files.nsh "${_install}")
file(WRITE ${LISTS}/unfiles.nsh "${_remove}")
list(LENGTH _files _count)
message(STATUS "${FOLDER}: ${_count} files")
