# The real game, headless: each social and promotion window opens as the main
# menu and the settings open it and answers its buttons (the rate reward comes
# through the collect-rewards window); a star press closes
# the rate window by itself (the second press is ignored, so no close button
# is needed); the summary lists the windows in order and no error is logged.
file(REMOVE ${OUT}.json)
execute_process(COMMAND ${EXE} --headless --frames 2100 --seed 3 --settings :memory:
                        --script ${FIXTURES}/social_windows.jsonl --summary ${OUT}.json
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
set(expected "[\"MissionLoadingWindow\",\"LoadingWindow\",\"GameOverlayWindow\",\"TutorialWindow\",\"RateAppWindow\",\"CollectRewardsWindow\",\"ShareAppWindow\",\"MessageWindow\",\"SocialMediaWindow\",\"OtherGamesWindow\",\"PVPWindow\",\"FeedbackWindow\"]")
if(NOT windows STREQUAL expected)
  message(FATAL_ERROR "unexpected windows: ${windows}")
endif()
