# Runs the real game headless with input it cannot honour and checks that each
# run ends (never hangs) with the expected exit code and a message naming the
# problem: on the terminal, and in the summary when the run got that far.
set(tmp ${WORKDIR}/test_tmp/refused_runs)
file(REMOVE_RECURSE ${tmp})
file(MAKE_DIRECTORY ${tmp}/a_folder)

# run(NAME EXIT MENTIONS [SCRIPT text] [ENV var=value] ARGS flags...); an empty MENTIONS checks the exit only.
function(run name exit mentions)
  cmake_parse_arguments(R "" "SCRIPT;ENV" "ARGS" ${ARGN})
  set(args ${R_ARGS})
  if(DEFINED R_SCRIPT)
    file(WRITE ${tmp}/${name}.jsonl "${R_SCRIPT}")
    list(APPEND args --script ${tmp}/${name}.jsonl)
  endif()
  set(env "")
  if(R_ENV)
    set(env ${CMAKE_COMMAND} -E env ${R_ENV})
  endif()
  execute_process(COMMAND ${env} ${EXE} --headless --settings :memory: --summary ${tmp}/${name}.json ${args}
                  WORKING_DIRECTORY ${tmp} RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out TIMEOUT 120)
  if(NOT rc STREQUAL "${exit}")
    message(SEND_ERROR "${name}: exit ${rc}, expected ${exit}\n${err}")
  endif()
  if(mentions STREQUAL "")
    return()
  endif()
  string(FIND "${err}" "${mentions}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: the output does not mention '${mentions}':\n${err}")
  endif()
  if(EXISTS ${tmp}/${name}.json)
    file(READ ${tmp}/${name}.json summary)
    string(JSON count LENGTH "${summary}" messages)
    set(found FALSE)
    if(count GREATER 0)
      math(EXPR last "${count} - 1")
      foreach(i RANGE ${last})
        string(JSON text GET "${summary}" messages ${i} text)
        string(FIND "${text}" "${mentions}" at)
        if(NOT at EQUAL -1)
          set(found TRUE)
        endif()
      endforeach()
    endif()
    if(NOT found)
      message(SEND_ERROR "${name}: the summary's messages do not mention '${mentions}'")
    endif()
  endif()
endfunction()

# Flags the run cannot honour are refused before it starts.
run(dt_nan 2 "--dt needs seconds" ARGS --dt nan)
run(clock_far 2 "outside the clock's range" ARGS --clock 9999-12-31)
run(clock_zero 2 "outside the clock's range" ARGS --clock 0000-01-01)
run(clock_no_such_day 2 "the month has 28 days" ARGS --clock 2025-02-30)
run(clock_offset 2 "offset from UTC" ARGS --clock 2026-01-01T00:00:00+25:00)
run(clock_empty 2 "--clock needs a value" ARGS --clock "")
# The clock's first and last instants are played (the sanitizer build checks that nothing overflows).
run(clock_first 0 "" ARGS --frames 600 --clock 1970-01-01T00:00:00Z)
run(clock_last 0 "" ARGS --frames 600 --clock 2199-12-31T23:59:59Z)
run(shot_zero 2 "frames count from 1" ARGS --frames 10 --screenshot 0:a.png)
run(shot_past 2 "past the last frame" ARGS --frames 10 --screenshot 11:a.png)
run(script_folder 2 "is a folder" ARGS --script ${tmp}/a_folder)

# Script ids beyond their range stop the run at their line instead of wrapping.
run(deploy_wrapped_unit 2 "\"unit\" must be an integer from 0 to 2147483647, got 4294967352" ARGS --frames 60
    SCRIPT "{\"t\": 0, \"do\": \"deploy\", \"unit\": 4294967352, \"lane\": 1}\n")
run(mission_wrapped_id 2 "\"id\" must be an integer from 1 to 2147483647, got 4294967298" ARGS --frames 60
    SCRIPT "{\"t\": 0, \"do\": \"mission\", \"id\": 4294967298}\n")

# A line that would never come due, holding back the lines after it, and a
# screenshot without a path are refused before the run.
run(script_line_never_due 2 "\"t\" 100 never comes: the run ends at 9.983333333 s (--frames 600)" ARGS --frames 600
    SCRIPT "{\"t\": 100, \"do\": \"pause\"}\n{\"t\": 5, \"do\": \"quit\"}\n")
run(script_shot_no_path 2 "screenshot needs a \"path\"" ARGS SCRIPT "{\"t\": 5, \"do\": \"screenshot\"}\n")

# A pause with no end: the lines after it still come due, and a run left
# paused with nothing to resume it ends with an error instead of hanging.
# The deployments beyond what the courage pays for are refused, naming it.
string(REPEAT "{\"t\": 14, \"do\": \"deploy\", \"unit\": 56, \"lane\": 1}\n" 10 deployments)
run(pause_then_quit 0 "deploy 56: refused: not enough courage" ARGS
    SCRIPT "${deployments}{\"t\": 14, \"do\": \"pause\"}\n{\"t\": 20, \"do\": \"quit\"}\n")
file(READ ${tmp}/pause_then_quit.json summary)
string(JSON seconds GET "${summary}" game_seconds)
if(seconds GREATER 14.1)
  message(SEND_ERROR "pause_then_quit: game time ran on to ${seconds} s during the pause")
endif()
run(pause_for_ever 2 "game time has stood still" ARGS SCRIPT "{\"t\": 14, \"do\": \"pause\", \"seconds\": 1e12}\n")
# Typing with no text field focused; the custom battle's editing layer outside development runs.
run(type_unfocused 2 "no text field has the focus" ARGS SCRIPT "{\"t\": 1, \"do\": \"type\", \"text\": \"4\"}\n")
run(custom_editor_production 2 "needs --env development" ARGS SCRIPT "{\"t\": 14, \"do\": \"custom_editor\"}\n")
run(custom_editor_no_battle 2 "no custom battle is running" ARGS --env development
    SCRIPT "{\"t\": 14, \"do\": \"custom_editor\"}\n")

# A missing and a truncated mission file: the battle plays the stage's own
# layout, and the warning names the file.
set(assets ${tmp}/assets)
file(MAKE_DIRECTORY ${assets})
foreach(part anim art config fonts sound)
  file(CREATE_LINK ${BIN}/assets/${part} ${assets}/${part} SYMBOLIC)
endforeach()
file(COPY ${BIN}/assets/streaming DESTINATION ${assets})
file(REMOVE ${assets}/streaming/missions/mission_01.txt)
file(WRITE ${assets}/streaming/missions/mission_02.txt "-------C3------C2--------\n--")
run(mission_file_missing 0 "\"missions/mission_01.txt\" is missing" ENV TRENCHWORK_ASSETS=${assets} ARGS --frames 900)
run(mission_file_truncated 0 "\"missions/mission_02.txt\" is refused: it is truncated" ENV TRENCHWORK_ASSETS=${assets}
    ARGS --frames 900)
