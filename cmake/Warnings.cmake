# Warnings and sanitizers for the project's own targets (never for third-party code).
set(GW_WARNINGS -Wall -Wextra -Werror)
set(GW_SANITIZER_FLAGS)
if(GW_SANITIZE)
  set(GW_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_compile_options(${GW_SANITIZER_FLAGS})
  add_link_options(${GW_SANITIZER_FLAGS})
endif()
# A fuzz build instruments every library it builds, not only the targets' own files:
# coverage that stops at the harness guides nothing, and a fault deep in the engine must
# stop the run where it happens.
if(GW_BUILD_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# gw_target_defaults(<target>): warnings and include root for one of our targets.
function(gw_target_defaults target)
  target_compile_options(${target} PRIVATE ${GW_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

# gw_folder_library(<name> <folder> [DEPS ...]): one static library per source folder,
# made of every .cpp in it, so that a folder gets its library with its first file.
function(gw_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # A program's entry point belongs to its executable, not to the folder's library.
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  if(NOT sources)
    return()
  endif()
  add_library(${name} STATIC ${sources})
  gw_target_defaults(${name})
  # A folder without sources has no library yet: depend only on those that exist.
  foreach(dep IN LISTS ARG_DEPS)
    if(TARGET ${dep})
      target_link_libraries(${name} PUBLIC ${dep})
    endif()
  endforeach()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
endfunction()
