# The Qt of a Windows cross build: the one scripts/build-qt-windows.sh makes
# from Debian's source, in its cache outside the clone. CARLUNE_QT_WINDOWS
# names its prefix; by default the script says where its cache puts it.
# Sets CARLUNE_QT_WINDOWS_FOUND, and when found lets find_package(Qt6) see
# that prefix for the target, with Debian's Qt as the host Qt whose tools
# (moc, rcc, uic) run during the build, as the Qt kit's qt.toolchain.cmake does.
if(NOT DEFINED CARLUNE_QT_WINDOWS)
  execute_process(COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/build-qt-windows.sh --prefix
                  OUTPUT_VARIABLE _prefix OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _result ERROR_QUIET)
  if(NOT _result EQUAL 0)
    set(_prefix "")
  endif()
  set(CARLUNE_QT_WINDOWS "${_prefix}" CACHE PATH
      "Prefix of Qt for Windows (scripts/build-qt-windows.sh builds it)")
endif()

if(CARLUNE_QT_WINDOWS AND EXISTS ${CARLUNE_QT_WINDOWS}/lib/cmake/Qt6/Qt6Config.cmake)
  set(CARLUNE_QT_WINDOWS_FOUND TRUE)
  set(QT_HOST_PATH /usr)
  # The same host Qt as the one that Qt was built with.
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${CARLUNE_QT_WINDOWS})
  list(PREPEND CMAKE_PREFIX_PATH ${CARLUNE_QT_WINDOWS}/lib/cmake)
else()
  set(CARLUNE_QT_WINDOWS_FOUND FALSE)
endif()
