# Two headless games on this machine: one hosts over loopback and announces
# itself to 127.0.0.1, the other finds it and joins; the host starts the battle
# once the client is in. Both play mission 101 to its end. Each plays its own
# battle against the computer opponent (no shared battle): with no deployments
# and the host's seed on both sides the two battles play alike, so their
# summaries agree on the result. A third run plays the bot opponent to an end.
string(MD5 hash "${WORKDIR}")
string(SUBSTRING ${hash} 0 4 hex)
math(EXPR announce "40000 + 0x${hex} % 20000")
set(host_script ${WORKDIR}/mp_host.jsonl)
set(join_script ${WORKDIR}/mp_join.jsonl)
file(WRITE ${host_script} "{\"t\": 12, \"do\": \"host\", \"port\": 0, \"bind\": \"127.0.0.1\", \"announce\": \"127.0.0.1\", \"announcePort\": ${announce}, \"startWhenJoined\": true, \"waitSeconds\": 60}\n")
file(WRITE ${join_script} "{\"t\": 12, \"do\": \"join\", \"announcePort\": ${announce}, \"waitSeconds\": 60}\n")
file(REMOVE ${WORKDIR}/mp_host.json ${WORKDIR}/mp_join.json ${WORKDIR}/mp_bot.json)
# The two commands run at the same time.
execute_process(COMMAND ${EXE} --headless --frames 40000 --seed 3 --settings :memory: --script ${host_script}
                        --summary ${WORKDIR}/mp_host.json
                COMMAND ${EXE} --headless --frames 40000 --seed 5 --settings :memory: --script ${join_script}
                        --summary ${WORKDIR}/mp_join.json
                WORKING_DIRECTORY ${WORKDIR} RESULTS_VARIABLE codes TIMEOUT 240 OUTPUT_QUIET ERROR_QUIET)
if(NOT codes STREQUAL "0;0")
  message(FATAL_ERROR "the two games exited with ${codes}")
endif()
foreach(side host join)
  file(READ ${WORKDIR}/mp_${side}.json ${side})
  string(JSON errors GET ${${side}} errors)
  string(JSON count LENGTH ${${side}} battles)
  string(JSON started GET ${${side}} multiplayer game_started)
  string(JSON received GET ${${side}} multiplayer messages_received)
  if(NOT errors EQUAL 0 OR NOT count EQUAL 1 OR NOT started OR received LESS 5)
    message(FATAL_ERROR "${side}: ${errors} errors, ${count} battles, started ${started}, ${received} messages heard")
  endif()
  # The end of the battle opens the multiplayer result (a host leaving later may add a message).
  string(JSON windows GET ${${side}} windows)
  string(FIND "${windows}" "\"ResultWindowMultiplayer\"" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${side}: no multiplayer result window in ${windows}")
  endif()
  string(JSON ${side}_mission GET ${${side}} battles 0 mission)
  string(JSON ${side}_result GET ${${side}} battles 0 result)
  string(JSON ${side}_id GET ${${side}} multiplayer player_id)
endforeach()
if(NOT host_mission EQUAL 101 OR NOT join_mission EQUAL 101)
  message(FATAL_ERROR "expected mission 101 on both sides, found ${host_mission} and ${join_mission}")
endif()
if(host_result STREQUAL "running" OR NOT host_result STREQUAL join_result)
  message(FATAL_ERROR "the results differ or the battle did not end: host ${host_result}, client ${join_result}")
endif()
if(NOT host_id STREQUAL "1" OR NOT join_id STREQUAL "2")
  message(FATAL_ERROR "player ids: host ${host_id}, client ${join_id}")
endif()

set(bot_script ${WORKDIR}/mp_bot.jsonl)
file(WRITE ${bot_script} "{\"t\": 12, \"do\": \"unload\"}\n{\"t\": 13, \"do\": \"bot\"}\n")
execute_process(COMMAND ${EXE} --headless --env development --frames 40000 --seed 4 --settings :memory: --script ${bot_script}
                        --summary ${WORKDIR}/mp_bot.json
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc TIMEOUT 240 OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the bot game exited with ${rc}")
endif()
file(READ ${WORKDIR}/mp_bot.json bot)
string(JSON mission GET ${bot} battles 0 mission)
string(JSON result GET ${bot} battles 0 result)
if(NOT mission EQUAL 101 OR result STREQUAL "running")
  message(FATAL_ERROR "the bot game did not play mission 101 to its end: ${mission} ${result}")
endif()
