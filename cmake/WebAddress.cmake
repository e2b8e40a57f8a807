# Web addresses given as build settings must be plain http or https addresses:
# a host, an optional port and path, nothing that would need quoting.
function(carlune_require_web_address name)
  set(_address "${${name}}")
  if(NOT _address MATCHES "^https?://[A-Za-z0-9]([A-Za-z0-9.-]*[A-Za-z0-9])?(:[0-9]+)?(/[^\"\\\\ \t\r\n]*)?$")
    message(FATAL_ERROR "${name} must be an http or https address, not \"${_address}\"")
  endif()
endfunction()
