# Runs the web address check on ADDRESS: cmake -DADDRESS=... -P
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/WebAddress.cmake)
carlune_require_web_address(ADDRESS)
