# Builds the threaded test programs with ThreadSanitizer in a scratch build and runs them.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${WORK_DIR}
  -DQV_TSAN=ON -DQV_SANITIZE=OFF -DQV_BUILD_BENCH=OFF -DCMAKE_CXX_COMPILER=${CXX}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "configure failed: ${rc}")
endif()
string(REPLACE "," ";" targets "${TARGETS}")
cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK_DIR} -j${cores} --target ${targets}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
  message(FATAL_ERROR "build failed: ${rc}")
endif()
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${WORK_DIR} -L threads --output-on-failure
  -j${cores} RESULT_VARIABLE rc)
if(rc)
  message(FATAL_ERROR "threaded tests failed under ThreadSanitizer: ${rc}")
endif()
