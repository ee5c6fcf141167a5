# Flags for the project's own code. Library headers come in as SYSTEM includes, so their
# warnings never fail the build.
add_library(project_options INTERFACE)
target_compile_options(project_options INTERFACE -Wall -Wextra -Wpedantic -Werror
  -Wno-missing-field-initializers)
# GCC 12 at -O2 and above reports false overlaps and overreads in std::string code (GCC bugs
# 105329, 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(project_options INTERFACE -Wno-restrict -Wno-stringop-overread -Wno-stringop-overflow)
endif()
# Debug information is compressed: every test and benchmark links the whole engine, and
# uncompressed they fill several gigabytes of disk.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(project_options INTERFACE $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
  target_link_options(project_options INTERFACE $<$<CONFIG:Debug,RelWithDebInfo>:-gz>)
endif()
if(PANSELHILL_SANITIZE)
  target_compile_options(project_options INTERFACE
    -fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=undefined,float-cast-overflow
    -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()

if(PANSELHILL_FUZZ)
  # Every library is instrumented for coverage; only the fuzz executables link libFuzzer itself.
  target_compile_options(project_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(project_options INTERFACE -fsanitize=address,undefined)
endif()

# Collects the .cpp files under DIR; files below a "gl" or "sdl" folder belong to the desktop
# front end and are returned separately, so the headless libraries never touch a display.
function(collect_sources dir out_common out_desktop)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS "${dir}/*.cpp")
  set(common "")
  set(desktop "")
  foreach(f IN LISTS all)
    if(f MATCHES "/(gl|sdl)/")
      list(APPEND desktop "${f}")
    else()
      list(APPEND common "${f}")
    endif()
  endforeach()
  set(${out_common} "${common}" PARENT_SCOPE)
  set(${out_desktop} "${desktop}" PARENT_SCOPE)
endfunction()
