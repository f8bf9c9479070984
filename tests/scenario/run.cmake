# Helpers for scenario scripts: run the game headless and check what it left behind.
function(kalovra_run out_code out_err)
  execute_process(COMMAND ${KALOVRA} ${ARGN} RESULT_VARIABLE code ERROR_VARIABLE err OUTPUT_QUIET
                  WORKING_DIRECTORY ${OUT})
  set(${out_code} ${code} PARENT_SCOPE)
  set(${out_err} "${err}" PARENT_SCOPE)
endfunction()

# expect("what went wrong" <if-condition>...)
function(expect msg)
  if(NOT (${ARGN}))
    message(FATAL_ERROR "${msg}")
  endif()
endfunction()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
