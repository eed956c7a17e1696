# One static library per layer. Each layer sees only its own headers and those of the layers it depends on,
# so an include that points the wrong way fails to build: headers are reached as "<folder>/...", through a
# per-layer include folder that holds links to that layer's folders alone.
set(VANTOREL_INCLUDE_ROOT ${CMAKE_BINARY_DIR}/include)

# The library of a layer made of `folders` (below the current source folder).
function(vantorel_library name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS;LIBS" ${ARGN})
  set(inc ${VANTOREL_INCLUDE_ROOT}/${name})
  file(MAKE_DIRECTORY ${inc})
  set(sources "")
  foreach(folder IN LISTS ARG_FOLDERS)
    set(dir ${CMAKE_CURRENT_SOURCE_DIR}/${folder})
    file(MAKE_DIRECTORY ${dir})
    file(CREATE_LINK ${dir} ${inc}/${folder} SYMBOLIC)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")  # a program's entry point is not part of its layer
  if(sources)
    add_library(vantorel_${name} STATIC ${sources})
    target_include_directories(vantorel_${name} PUBLIC ${inc})
    target_precompile_headers(vantorel_${name} REUSE_FROM vantorel_pch)
    set(scope PUBLIC)
  else()
    add_library(vantorel_${name} INTERFACE)
    target_include_directories(vantorel_${name} INTERFACE ${inc})
    set(scope INTERFACE)
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(vantorel_${name} ${scope} vantorel_${dep})
  endforeach()
  target_link_libraries(vantorel_${name} ${scope} ${ARG_LIBS})
endfunction()

# A layer that is one folder, src/<name>, called from that folder.
function(vantorel_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  set(CMAKE_CURRENT_SOURCE_DIR ${parent})
  vantorel_library(${name} FOLDERS ${name} DEPS ${ARG_DEPS} LIBS ${ARG_LIBS})
endfunction()

# The game's own folders (src/core, src/data, src/board, ...) form one layer: the start-up sequence reaches every
# service and the services reach back to the core, so they cannot be ordered among themselves. The layer sees the
# engine, not the content or the app.
function(vantorel_game_layer name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  vantorel_library(${name} FOLDERS ${ARG_FOLDERS} DEPS ${ARG_DEPS})
endfunction()

# The standard headers every file wants, compiled once.
file(WRITE ${CMAKE_BINARY_DIR}/pch/pch.cpp "")
add_library(vantorel_pch STATIC ${CMAKE_BINARY_DIR}/pch/pch.cpp)
target_precompile_headers(vantorel_pch PRIVATE
  <algorithm> <array> <chrono> <coroutine> <cstdint> <functional> <memory> <optional> <span>
  <string> <string_view> <utility> <variant> <vector> <unordered_map> <fmt/format.h> <glm/glm.hpp>
  <glm/gtc/quaternion.hpp>)
target_link_libraries(vantorel_pch PUBLIC fmt::fmt glm::glm)
target_compile_options(vantorel_pch PUBLIC -fpch-instantiate-templates)
target_compile_definitions(vantorel_pch PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
