# Runs the game headless for 600 frames and checks the summary it writes.
file(REMOVE ${OUT})
execute_process(COMMAND ${EXE} --headless --frames 600 --seed 1 --settings :memory: --summary ${OUT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "trenchwork exited with ${rc}")
endif()
file(READ ${OUT} summary)
string(JSON frames GET ${summary} frames)
if(NOT frames EQUAL 600)
  message(FATAL_ERROR "summary reports ${frames} frames, expected 600")
endif()
