# Installs the build into a scratch prefix, then builds a consumer against it three ways (CMake with
# and without a C++ standard of its own, pkg-config alone) and runs each with no LD_LIBRARY_PATH.
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "install failed: ${rc}")
endif()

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

set(sanitize "")
if(SANITIZE)
  set(sanitize "-fsanitize=address,undefined")
endif()

function(run_consumer program)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${program} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "${program} failed: ${rc}")
  endif()
endfunction()

function(cmake_consumer dir)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX} ${ARGN}
    RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "configure of ${dir} failed: ${rc}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} RESULT_VARIABLE rc)
  if(rc)
    message(FATAL_ERROR "build of ${dir} failed: ${rc}")
  endif()
  run_consumer(${dir}/consumer)
endfunction()

# As a project that sets C++20 itself.
cmake_consumer(${WORK_DIR}/build "-DCMAKE_CXX_FLAGS=${sanitize}" "-DCMAKE_EXE_LINKER_FLAGS=${sanitize}")
# As a project that sets no standard and compiles with a plain -O2.
cmake_consumer(${WORK_DIR}/build-plain -DCONSUMER_SETS_STANDARD=OFF -DCMAKE_BUILD_TYPE=
  -DCMAKE_CXX_FLAGS=-O2 "-DCMAKE_EXE_LINKER_FLAGS=${sanitize}")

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
separate_arguments(sanitize UNIX_COMMAND "${sanitize}")
execute_process(COMMAND ${CXX} ${SOURCE_DIR}/main.cpp ${pc_flags} ${sanitize} -Wl,-rpath,${pc_libdir}
  -o ${WORK_DIR}/consumer-pc RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "pkg-config build failed: ${rc}")
endif()
run_consumer(${WORK_DIR}/consumer-pc)
