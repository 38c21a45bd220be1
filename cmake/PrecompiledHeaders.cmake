# With QV_PRECOMPILE_HEADERS, the standard headers most sources include are parsed once per
# target instead of once per source: in C++20 they are most of what the compiler reads. Off
# in the builds without it (the release build), so a source that leaves out a header it
# needs still fails there.
set(QV_STANDARD_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstring> <functional> <map> <memory>
  <optional> <string> <string_view> <unordered_map> <utility> <vector> <fmt/printf.h>)

function(qv_precompile_headers name)
  if(QV_PRECOMPILE_HEADERS)
    target_precompile_headers(${name} PRIVATE ${QV_STANDARD_HEADERS} ${ARGN})
  endif()
endfunction()
