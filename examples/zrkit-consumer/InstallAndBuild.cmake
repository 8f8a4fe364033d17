# Installs a built tree into a fresh prefix, then builds and runs the example consumer against it,
# once through the CMake package and once through pkg-config; neither build names a C++ standard
# or the platform library itself.
#   cmake -DBUILD_DIR=<build> -DWORK_DIR=<scratch> [-DEXTRA_FLAGS=<flags>] -P InstallAndBuild.cmake
cmake_minimum_required(VERSION 3.25)

set(example ${CMAKE_CURRENT_LIST_DIR})
set(prefix ${WORK_DIR}/prefix)
file(REMOVE_RECURSE ${WORK_DIR})

function(run what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${what} failed (${result}):\n${out}\n${err}")
  endif()
  message(STATUS "${what}: ${out}")
endfunction()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix} --component ZRKit)

# Everything installed carries the kit's names, so that it can share a prefix with other packages.
file(GLOB include_entries RELATIVE ${prefix}/include ${prefix}/include/*)
list(SORT include_entries)
if(NOT include_entries STREQUAL "ZRKit;ZRPlatform")
  message(FATAL_ERROR "include/ holds ${include_entries}; expected ZRKit and ZRPlatform only")
endif()
file(GLOB_RECURSE libraries RELATIVE ${prefix} ${prefix}/*.so*)
foreach(library IN LISTS libraries)
  if(NOT library MATCHES "/lib(ZRKit|ZRPlatform)\\.so")
    message(FATAL_ERROR "installed library ${library} does not carry the kit's name")
  endif()
endforeach()
run("configure the consumer" ${CMAKE_COMMAND} -S ${example} -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${EXTRA_FLAGS}")
run("build the consumer" ${CMAKE_COMMAND} --build ${WORK_DIR}/build)
run("run the consumer" ${WORK_DIR}/build/zrkit-consumer)

find_program(PKG_CONFIG pkg-config REQUIRED)
file(GLOB_RECURSE pc_file ${prefix}/ZRKit.pc)
get_filename_component(pc_dir "${pc_file}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} ${pc_dir})
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs ZRKit OUTPUT_VARIABLE flags RESULT_VARIABLE result
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "pkg-config does not know ZRKit in ${prefix}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(extra UNIX_COMMAND "${EXTRA_FLAGS}")
run("build the consumer with pkg-config" c++ ${extra} ${example}/main.cpp ${flags}
    -o ${WORK_DIR}/zrkit-consumer-pc)
run("run the pkg-config build" ${WORK_DIR}/zrkit-consumer-pc)
