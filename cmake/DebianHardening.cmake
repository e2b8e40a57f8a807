# Debian's hardening flags for the programs the package ships, read at configure
# from dpkg-buildflags (dpkg-dev) as a Debian package build would get them:
#   DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get CPPFLAGS|CXXFLAGS|LDFLAGS
# On Debian 12 (dpkg 1.21) that is -D_FORTIFY_SOURCE=2, -fstack-protector-strong,
# -Wformat -Werror=format-security, -Wl,-z,relro and -Wl,-z,now; PIE is the default of
# Debian's gcc, so dpkg-buildflags adds nothing for it (dpkg-buildflags(1), feature
# area "hardening"; https://wiki.debian.org/Hardening). The flags go in front of CMAKE_CXX_FLAGS and the
# linker flags, as debhelper's cmake build passes them, so that the build type's own
# flags still come after them and choose the optimisation level (-O3 in Release).
option(CARLUNE_DEBIAN_HARDENING "Build with Debian's hardening flags, from dpkg-buildflags" OFF)
if(NOT CARLUNE_DEBIAN_HARDENING)
  return()
endif()
if(CARLUNE_SANITIZE OR CARLUNE_FUZZ OR WIN32)
  # _FORTIFY_SOURCE's checks and the sanitizers' interceptors get in each other's
  # way, and the flags are for Debian's own toolchain, not mingw-w64's.
  message(FATAL_ERROR "CARLUNE_DEBIAN_HARDENING is for a native Linux build without "
                      "CARLUNE_SANITIZE or CARLUNE_FUZZ")
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

function(carlune_debian_flags kind out)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                          ${DPKG_BUILDFLAGS} --get ${kind}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  OUTPUT_VARIABLE _flags OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${out} "${_flags}" PARENT_SCOPE)
endfunction()

carlune_debian_flags(CPPFLAGS _cppflags)
carlune_debian_flags(CXXFLAGS _cxxflags)
carlune_debian_flags(LDFLAGS _ldflags)
foreach(_required _FORTIFY_SOURCE -fstack-protector-strong)
  if(NOT "${_cppflags} ${_cxxflags}" MATCHES "${_required}")
    message(FATAL_ERROR "dpkg-buildflags gives no ${_required}: '${_cppflags} ${_cxxflags}'")
  endif()
endforeach()
if(NOT _ldflags MATCHES "-z,relro" OR NOT _ldflags MATCHES "-z,now")
  message(FATAL_ERROR "dpkg-buildflags gives no relro and bindnow: '${_ldflags}'")
endif()
message(STATUS "Debian hardening: ${_cppflags} ${_cxxflags} | ${_ldflags}")

set(CMAKE_CXX_FLAGS "${_cppflags} ${_cxxflags} ${CMAKE_CXX_FLAGS}")
foreach(_kind EXE SHARED MODULE)
  set(CMAKE_${_kind}_LINKER_FLAGS "${_ldflags} ${CMAKE_${_kind}_LINKER_FLAGS}")
endforeach()
