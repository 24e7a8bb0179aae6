# Installs the build into a scratch prefix and builds the examples as an author without the source
# tree does: from the installed documentation folder, against the installed package. The sample
# plug-in's unit test then runs, and so does qvrun on the installed sample, through the plug-in
# just built, with no LD_LIBRARY_PATH. The examples bring no flags of their own: an install of a
# sanitized build passes its sanitizers on through the package.
include(${CMAKE_CURRENT_LIST_DIR}/../cmake/ScratchInstall.cmake)
set(prefix ${WORK_DIR}/prefix)
qv_scratch_install(${BUILD_DIR} ${WORK_DIR} ${prefix})

set(examples ${prefix}/${DOC_DIR}/examples)
foreach(file ${prefix}/${DOC_DIR}/PLUGINS.md ${examples}/pointsplugin/CMakeLists.txt
    ${examples}/pointsplugin/PointsPlugin.cpp ${examples}/pointsplugin/PointsPluginTest.cpp
    ${examples}/qvrun/CMakeLists.txt ${examples}/qvrun/main.cpp ${examples}/qvrun/sample.csv)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()

function(run)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=LD_LIBRARY_PATH ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc)
    message(FATAL_ERROR "${ARGN} failed: ${rc}\n${out}\n${err}")
  endif()
  set(printed "${out}" PARENT_SCOPE)
endfunction()

foreach(example pointsplugin qvrun)
  run(${CMAKE_COMMAND} -S ${examples}/${example} -B ${WORK_DIR}/${example}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_CXX_COMPILER=${CXX})
  run(${CMAKE_COMMAND} --build ${WORK_DIR}/${example})
endforeach()

if(NOT EXISTS ${WORK_DIR}/pointsplugin/samplepoints_test)
  message(FATAL_ERROR "the sample's unit test was not built")
endif()
run(${CMAKE_CTEST_COMMAND} --test-dir ${WORK_DIR}/pointsplugin --output-on-failure --no-tests=error)

run(${WORK_DIR}/qvrun/qvrun ${examples}/qvrun/sample.csv ${WORK_DIR}/out.csv ${WORK_DIR}/pointsplugin)
foreach(line "import result 42" "export result 42")
  string(FIND "${printed}" "${line}" at)
  if(at LESS 0)
    message(FATAL_ERROR "qvrun did not print \"${line}\":\n${printed}")
  endif()
endforeach()
