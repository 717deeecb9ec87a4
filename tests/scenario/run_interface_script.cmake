# The real game, headless, driven through its interface: the development "A"
# key's overlay message, the "K" key's stand-in window closed by pressing its
# close button; the summary lists the windows in order (a development run plays
# no tutorial, so a first run opens the main menu). A press on an element
# that does not exist stops the run with its reason.
include(${CMAKE_CURRENT_LIST_DIR}/windows_run.cmake)
expect_windows(${FIXTURES}/press_windows.jsonl 1200
               "MainMenuWindow;OverlayMessageWindow;OtherGamesWindow"
               --env development)

execute_process(COMMAND ${EXE} --headless --frames 1200 --seed 3 --settings :memory:
                        --script ${FIXTURES}/press_missing.jsonl --summary ${OUT}.missing.json
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "a press on a missing element did not stop the run")
endif()
if(NOT "${err}${out}" MATCHES "press: no interface element \"NoSuchButton\"")
  message(FATAL_ERROR "no clear message for the missing element: ${err}")
endif()
