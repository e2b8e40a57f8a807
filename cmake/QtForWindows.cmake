# The Qt of a Windows cross build: the one scripts/build-qt-windows.sh makes
# from Debian's source, in its cache outside the clone. CARLUNE_QT_WINDOWS
# names its prefix; left empty, the script says where its cache puts it, at
# each configure (the place changes with the script's configure options).
# Sets CARLUNE_QT_WINDOWS_PREFIX and CARLUNE_QT_WINDOWS_FOUND, and when found
# lets find_package(Qt6) see that prefix for the target, with Debian's Qt as
# the host Qt whose tools (moc, rcc, uic) run during the build, as the Qt
# kit's own qt.toolchain.cmake does.
set(CARLUNE_QT_WINDOWS "" CACHE PATH
    "Prefix of Qt for Windows; empty: where scripts/build-qt-windows.sh puts it")
include(${CMAKE_CURRENT_LIST_DIR}/WindowsCache.cmake)
carlune_cached_prefix(CARLUNE_QT_WINDOWS_PREFIX "${CARLUNE_QT_WINDOWS}" build-qt-windows.sh)

if(CARLUNE_QT_WINDOWS_PREFIX AND EXISTS ${CARLUNE_QT_WINDOWS_PREFIX}/lib/cmake/Qt6/Qt6Config.cmake)
  set(CARLUNE_QT_WINDOWS_FOUND TRUE)
  set(QT_HOST_PATH /usr)
  # The same host Qt as the one that Qt was built with.
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
  list(PREPEND CMAKE_FIND_ROOT_PATH ${CARLUNE_QT_WINDOWS_PREFIX})
  list(PREPEND CMAKE_PREFIX_PATH ${CARLUNE_QT_WINDOWS_PREFIX}/lib/cmake)
  message(STATUS "Qt for Windows: ${CARLUNE_QT_WINDOWS_PREFIX}")
else()
  set(CARLUNE_QT_WINDOWS_FOUND FALSE)
  message(STATUS "No Qt for Windows (scripts/build-qt-windows.sh builds it): no window")
endif()
