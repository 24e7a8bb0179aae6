# Installs the build into a scratch prefix and builds against it as a consumer does, with plain flags
# of its own: the import plug-in of plugin/ (CMake), then the programs consumer and host three ways
# (CMake with and without a C++ standard of its own, pkg-config alone). Each program runs with no
# LD_LIBRARY_PATH; host loads the plug-in and imports points.txt through it. No build may warn (an
# install of a sanitized build must pass its sanitizer flags on, so the runtime comes first and its
# link warnings stay away).
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ScratchInstall.cmake)
set(prefix ${WORK_DIR}/prefix)
qv_scratch_install(${BUILD_DIR} ${WORK_DIR} ${prefix})

# Versioned shared libraries: lib<name>.so -> lib<name>.so.<major> -> lib<name>.so.<version>.
foreach(lib qvLibrary zvlmath zvlutils)
  set(base ${prefix}/${LIBDIR}/lib${lib}.so)
  foreach(link ${base} ${base}.${VERSION_MAJOR})
    if(NOT IS_SYMLINK ${link})
      message(FATAL_ERROR "${link} is not a symbolic link")
    endif()
  endforeach()
  if(NOT EXISTS ${base}.${VERSION} OR IS_SYMLINK ${base}.${VERSION})
    message(FATAL_ERROR "${base}.${VERSION} is missing")
  endif()
endforeach()

function(run_checked what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  message(STATUS "${what}:\n${out}")
  if(rc)
    message(FATAL_ERROR "${what} failed: ${rc}")
  endif()
  if(out MATCHES "[Ww]arning")
    message(FATAL_ERROR "${what} warned")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

function(run_program program)
  run_checked(${program} ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${program} ${ARGN})
endfunction()

function(cmake_project source dir)
  run_checked("configure of ${dir}" ${CMAKE_COMMAND} -S ${source} -B ${dir}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} ${ARGN})
  string(FIND "${out}" "qvLibrary was built with ${SANITIZE}:" said)
  if(SANITIZE AND said EQUAL -1)
    message(FATAL_ERROR "find_package(qvLibrary) did not say that it was built with ${SANITIZE}")
  endif()
  run_checked("build of ${dir}" ${CMAKE_COMMAND} --build ${dir})
endfunction()

# The plug-in, as its author builds it from the installed package.
set(plugins ${WORK_DIR}/plugin)
cmake_project(${SOURCE_DIR}/plugin ${plugins})

function(cmake_consumer dir)
  cmake_project(${SOURCE_DIR} ${dir} ${ARGN})
  run_program(${dir}/consumer)
  run_program(${dir}/host ${plugins} ${SOURCE_DIR}/points.txt)
endfunction()

# As a project that sets C++20 itself.
cmake_consumer(${WORK_DIR}/build)
# As a project that sets no standard and compiles with a plain -O2.
cmake_consumer(${WORK_DIR}/build-plain -DCONSUMER_SETS_STANDARD=OFF -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-O2)

# With nothing but what pkg-config gives (plus a run path to the prefix's library folder).
find_program(PKG_CONFIG NAMES pkg-config pkgconf)
if(NOT PKG_CONFIG)
  message(FATAL_ERROR "pkg-config not found")
endif()
set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs qvLibrary
  OUTPUT_VARIABLE pc_flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "pkg-config --cflags --libs qvLibrary failed: ${rc}")
endif()
execute_process(COMMAND ${PKG_CONFIG} --variable=libdir qvLibrary
  OUTPUT_VARIABLE pc_libdir OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(pc_flags UNIX_COMMAND "${pc_flags}")
foreach(program consumer host)
  if(program STREQUAL "consumer")
    set(source ${SOURCE_DIR}/main.cpp)
  else()
    set(source ${SOURCE_DIR}/host.cpp)
  endif()
  run_checked("pkg-config build of ${program}" ${CXX} ${source} ${pc_flags} -Wl,-rpath,${pc_libdir}
    -o ${WORK_DIR}/${program}-pc)
endforeach()
run_program(${WORK_DIR}/consumer-pc)
run_program(${WORK_DIR}/host-pc ${plugins} ${SOURCE_DIR}/points.txt)
