# For the install checks run with cmake -P: installs the build folder into a new prefix, after
# emptying the work folder that holds it.
function(qv_scratch_install build_dir work_dir prefix)
  file(REMOVE_RECURSE ${work_dir})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${build_dir} --prefix ${prefix}
    RESULT_VARIABLE rc OUTPUT_QUIET)
  if(rc)
    message(FATAL_ERROR "install failed: ${rc}")
  endif()
endfunction()
