# The real game, headless, driven through its interface: the development "A"
# key's overlay message, the "K" key's stand-in window closed by pressing its
# close button; the summary lists the windows in order (a development run plays
# no tutorial, so a first run opens the main menu). A press on an element
# that does not exist stops the run with its reason.
file(REMOVE ${OUT}.json)
execute_process(COMMAND ${EXE} --headless --frames 1200 --seed 3 --settings :memory: --env development
                        --script ${FIXTURES}/press_windows.jsonl --summary ${OUT}.json
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "trenchwork exited with ${rc}")
endif()
file(READ ${OUT}.json summary)
string(JSON errors GET ${summary} errors)
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "the run logged ${errors} errors")
endif()
string(JSON windows GET ${summary} windows)
string(REGEX REPLACE "[ \n]" "" windows "${windows}")
if(NOT windows STREQUAL "[\"MainMenuWindow\",\"OverlayMessageWindow\",\"OtherGamesWindow\"]")
  message(FATAL_ERROR "unexpected windows: ${windows}")
endif()

execute_process(COMMAND ${EXE} --headless --frames 1200 --seed 3 --settings :memory:
                        --script ${FIXTURES}/press_missing.jsonl --summary ${OUT}.missing.json
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "a press on a missing element did not stop the run")
endif()
if(NOT "${err}${out}" MATCHES "press: no interface element \"NoSuchButton\"")
  message(FATAL_ERROR "no clear message for the missing element: ${err}")
endif()
