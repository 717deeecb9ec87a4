# Runs the real game headless (EXE) on the press script SCRIPT for FRAMES
# frames, with any further flags after them, writing OUT.json; stops the test
# unless the run exits 0, logs no error and its summary lists exactly the
# windows in WINDOWS (a list of names), in that order.
function(expect_windows script frames windows)
  file(REMOVE ${OUT}.json)
  execute_process(COMMAND ${EXE} --headless --frames ${frames} --seed 3 --settings :memory: ${ARGN}
                          --script ${script} --summary ${OUT}.json
                  WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "trenchwork exited with ${rc}")
  endif()
  file(READ ${OUT}.json summary)
  string(JSON errors GET ${summary} errors)
  if(NOT errors EQUAL 0)
    message(FATAL_ERROR "the run logged ${errors} errors")
  endif()
  string(JSON listed GET ${summary} windows)
  string(REGEX REPLACE "[ \n]" "" listed "${listed}")
  list(JOIN windows "\",\"" expected)
  if(NOT listed STREQUAL "[\"${expected}\"]")
    message(FATAL_ERROR "unexpected windows: ${listed}")
  endif()
endfunction()
