# Warnings, visibility and sanitizers shared by every target of the project.
add_library(zr_options INTERFACE)
target_compile_options(zr_options INTERFACE
  -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Woverloaded-virtual -Wno-missing-field-initializers)
set(ZR_GCC $<CXX_COMPILER_ID:GNU>)
target_compile_options(zr_options INTERFACE $<${ZR_GCC}:-Wshadow=local>)
# Clang (the fuzz build) expands a class's registration, a fold over every line of its body,
# deeper than its default nesting limit.
target_compile_options(zr_options INTERFACE $<$<CXX_COMPILER_ID:Clang>:-fbracket-depth=1024>)
# Debian 12's libstdc++ calls std::get_temporary_buffer, which clang 19 reports as deprecated in
# code it instantiates for us (std::stable_sort); a warning, not the project's fault.
target_compile_options(zr_options INTERFACE $<$<CXX_COMPILER_ID:Clang>:-Wno-error=deprecated-declarations>)
if(ZR_WERROR)
  target_compile_options(zr_options INTERFACE -Werror)
endif()
# A unity build compiles .cpp files as included files, where GCC takes a type from a file's unnamed
# namespace used by a class of another scope (a test fixture, a private state) for a header's fault.
if(CMAKE_UNITY_BUILD)
  target_compile_options(zr_options INTERFACE $<${ZR_GCC}:-Wno-subobject-linkage>)
endif()
# GCC's may-be-uninitialized analysis reports false positives in code the sanitizers instrument
# (std::variant moves, for one); the sanitizers themselves check the real thing at run time.
if(ZR_SANITIZE OR ZR_SANITIZE_THREAD)
  target_compile_options(zr_options INTERFACE $<${ZR_GCC}:-Wno-maybe-uninitialized>)
endif()
if(ZR_SANITIZE)
  target_compile_options(zr_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(zr_options INTERFACE -fsanitize=address,undefined)
endif()
# Coverage for libFuzzer in every unit; only the fuzz targets link libFuzzer itself (fuzz/).
if(ZR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZR_FUZZ needs clang (libFuzzer); configure with CC=clang-19 CXX=clang++-19")
  endif()
  target_compile_options(zr_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(ZR_SANITIZE_THREAD)
  target_compile_options(zr_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zr_options INTERFACE -fsanitize=thread)
endif()
# Linked libraries and programs keep their debug information compressed: about a third of the size
# on disk, read as is by debuggers and sanitizer reports.
target_link_options(zr_options INTERFACE $<$<CONFIG:Debug,RelWithDebInfo>:LINKER:--compress-debug-sections=zlib>)
