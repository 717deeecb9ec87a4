# Runs the real game headless on saves it cannot keep progress in: a save that
# cannot be opened, one that another game holds, and (when the sqlite3 tool is
# there) one that refuses every write. Each run tells why in its summary's
# "storage" and ends with exit code 3; a run on a good save ends with 0.
set(tmp ${WORKDIR}/test_tmp/save_problems)
file(REMOVE_RECURSE ${tmp})
file(MAKE_DIRECTORY ${tmp}/a_folder)

# check(NAME RC EXPECTED_RC KEPT MENTIONS): the summary's storage says KEPT and its problem mentions MENTIONS.
function(check name rc expected kept mentions)
  if(NOT rc STREQUAL "${expected}")
    message(SEND_ERROR "${name}: exit ${rc}, expected ${expected}")
  endif()
  file(READ ${tmp}/${name}.json summary)
  string(JSON got GET "${summary}" storage kept)
  string(JSON problem GET "${summary}" storage problem)
  if((got AND NOT kept) OR (kept AND NOT got))
    message(SEND_ERROR "${name}: storage kept is ${got}, expected ${kept} (${problem})")
  endif()
  string(FIND "${problem}" "${mentions}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "${name}: the problem '${problem}' does not mention '${mentions}'")
  endif()
endfunction()

function(game name settings)
  execute_process(COMMAND ${EXE} --headless --env development --frames 600 --settings ${settings}
                          --summary ${tmp}/${name}.json
                  WORKING_DIRECTORY ${tmp} RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
  set(${name}_rc ${rc} PARENT_SCOPE)
endfunction()

game(unopenable ${tmp}/a_folder)
check(unopenable "${unopenable_rc}" 3 false "a_folder")

game(good ${tmp}/save.db)
check(good "${good_rc}" 0 true "")

# Two games on one save at the same time: one keeps it, the other is told.
# Long runs, so that each one starts while the other holds the save.
execute_process(COMMAND ${EXE} --headless --env development --frames 6000 --settings ${tmp}/save.db --summary ${tmp}/one.json
                COMMAND ${EXE} --headless --env development --frames 6000 --settings ${tmp}/save.db --summary ${tmp}/two.json
                WORKING_DIRECTORY ${tmp} RESULTS_VARIABLE codes ERROR_VARIABLE err TIMEOUT 120)
list(GET codes 0 one_rc)
list(GET codes 1 two_rc)
if(one_rc EQUAL 3)
  check(one "${one_rc}" 3 false "another game")
  check(two "${two_rc}" 0 true "")
else()
  check(one "${one_rc}" 0 true "")
  check(two "${two_rc}" 3 false "another game")
endif()

# A save that refuses every write, as a full disk would.
find_program(SQLITE3 sqlite3)
if(SQLITE3)
  execute_process(COMMAND ${SQLITE3} ${tmp}/save.db
                          "CREATE TRIGGER full BEFORE INSERT ON settings BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;"
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "sqlite3 could not add the trigger")
  endif()
  game(full ${tmp}/save.db)
  check(full "${full_rc}" 3 false "disk is full")
else()
  message(STATUS "sqlite3 not found: the refused-write run is skipped")
endif()
