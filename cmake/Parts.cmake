# The parts of the program and the headers each one shows to the parts above it.
#
#   carlune_part(<target> <alias> <folder>)
#
# makes the target <target> the part whose headers are those of src/<folder>,
# included path-qualified as "<folder>/Name.h", and names it Carlune::<alias>.
# Its include root is a folder of the build tree, build/include/<target>,
# holding one symbolic link only: <folder> -> src/<folder>. That root is the
# part's PUBLIC include directory, so a target sees the headers of the parts
# it links and of no other: a source of the components that includes
# "core/SoftwareUtils.h" does not compile, since the components do not link
# the core. No target puts src/ itself on an include path.
#
# A program (an executable) gets its root PRIVATE and no alias: nothing links
# a program. Generated headers of a part go under its generated root,
# carlune_part_generated_root(<target> <variable>), as "<folder>/Name.h".
function(carlune_part target alias folder)
  set(_root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(_parent ${_root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${_parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${_root}/${folder} SYMBOLIC)
  set_target_properties(${target} PROPERTIES CARLUNE_PART_FOLDER ${folder})
  _carlune_part_show(${target} ${_root})
  get_target_property(_type ${target} TYPE)
  if(NOT _type STREQUAL "EXECUTABLE")
    add_library(Carlune::${alias} ALIAS ${target})
  endif()
endfunction()

# Sets <variable> to the folder where the part <target> writes its generated
# headers, as "<folder>/Name.h" below it; that root is shown as the part's
# own is.
function(carlune_part_generated_root target variable)
  get_target_property(_folder ${target} CARLUNE_PART_FOLDER)
  set(_root ${CMAKE_BINARY_DIR}/include/${target}-generated)
  file(MAKE_DIRECTORY ${_root}/${_folder})
  _carlune_part_show(${target} ${_root})
  set(${variable} ${_root}/${_folder} PARENT_SCOPE)
endfunction()

# An include root of a part: PUBLIC for a library, PRIVATE for a program.
function(_carlune_part_show target root)
  get_target_property(_type ${target} TYPE)
  if(_type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
