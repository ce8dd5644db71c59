# Shared build settings for every target of the project.

add_library(slots_options INTERFACE)
target_compile_options(slots_options INTERFACE -Wall -Wextra)
if(SLOTS_WARNINGS_AS_ERRORS)
  target_compile_options(slots_options INTERFACE -Werror)
endif()
# GCC 12 warns of overlapping copies inside libstdc++'s string concatenation at -O2, where
# there are none (GCC bug 105329); the warning would bury real ones in every release build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(slots_options INTERFACE -Wno-restrict)
endif()
target_compile_definitions(slots_options INTERFACE SLOTS_VERSION="${PROJECT_VERSION}")

find_package(Threads REQUIRED)
target_link_libraries(slots_options INTERFACE Threads::Threads)

# Adds a static library made of every source below `dir` (minus `exclude` regexes).
function(slots_add_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT sources)
    # A layer with nothing in it yet still links.
    set(stub "${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp")
    file(WRITE ${stub} "// ${name} has no sources yet\n")
    set(sources ${stub})
  endif()
  add_library(${name} STATIC ${sources})
  target_link_libraries(${name} PUBLIC slots_options)
endfunction()
