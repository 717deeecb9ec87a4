# A returning player on the real game, headless, through taps and typing only.
# First a development run wins three missions with the overlay's finish button
# (a settings file with a few wins). Then, as a player: the game lands on the
# main menu with its battle behind it; the daily reward is claimed, a supply
# crate is bought for coins and opened, the language and the nickname are
# changed. A restart on the same settings file finds all of it kept. Last, a
# development run on that save opens the developer tools, the mediation
# debugger, fuel for an ad through the game's own ad window and the boosters
# tab. Each run leaves its screenshots in <build>/returning_player/.
set(dir ${WORKDIR}/returning_player)
file(REMOVE_RECURSE ${dir})
file(MAKE_DIRECTORY ${dir})
set(db ${dir}/settings.db)

function(run name)
  execute_process(COMMAND ${EXE} --headless --seed 3 --settings ${db} ${ARGN} --summary ${dir}/${name}.json
                  WORKING_DIRECTORY ${dir} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: trenchwork exited with ${rc}\n${err}")
  endif()
  file(READ ${dir}/${name}.json summary)
  string(JSON errors GET "${summary}" errors)
  if(NOT errors EQUAL 0)
    message(FATAL_ERROR "${name}: the run logged ${errors} errors\n${err}")
  endif()
  set(${name} "${summary}" PARENT_SCOPE)
endfunction()

# A value as text; lists and objects without their layout.
# (Summaries are passed by variable name: their text may hold ";".)
function(value_of out summary)
  string(JSON value GET "${${summary}}" ${ARGN})
  string(JSON type TYPE "${${summary}}" ${ARGN})
  if(type STREQUAL "ARRAY" OR type STREQUAL "OBJECT")
    string(REGEX REPLACE "[ \n]" "" value "${value}")
  endif()
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(expect summary what expected)
  value_of(value ${summary} ${ARGN})
  if(NOT value STREQUAL expected)
    message(FATAL_ERROR "${what}: expected ${expected}, found ${value}")
  endif()
endfunction()

run(prep --env development --clock 2026-12-27T09:00:00Z --script ${FIXTURES}/returning_player_prep.jsonl)
expect(prep "first-location wins before the returning player's run" 3 player wins 0)
string(JSON coins_before GET "${prep}" player coins)

run(play --clock 2026-12-27T10:00:00Z --script ${FIXTURES}/returning_player.jsonl)
expect(play "the first window" MainMenuWindow windows 0)
expect(play "the battle behind the menu" menu battles 0 type)
expect(play "the battle behind the menu" running battles 0 result)
string(JSON windows GET "${play}" windows)
string(REGEX REPLACE "[ \n]" "" windows "${windows}")
foreach(w DailyRewardsWindow CollectRewardsWindow ShopWindow PurchaseItemWindow CrateOpenWindow SettingsWindow ProfileWindow)
  if(NOT windows MATCHES "\"${w}\"")
    message(FATAL_ERROR "${w} did not open: ${windows}")
  endif()
endforeach()
expect(play "the nickname" "Captain Ash" player nickname)
expect(play "the language" 1 player language)
string(JSON claimed LENGTH "${play}" player daily_rewards_collected)
if(NOT claimed EQUAL 1)
  message(FATAL_ERROR "expected one daily reward claimed, found ${claimed}")
endif()
string(JSON coins_after GET "${play}" player coins)
if(coins_after EQUAL coins_before)
  message(FATAL_ERROR "the coins did not change (${coins_before}): nothing was paid or credited")
endif()

run(restart --clock 2026-12-27T10:30:00Z --script ${FIXTURES}/returning_player_restart.jsonl)
expect(restart "the first window after the restart" MainMenuWindow windows 0)
foreach(key nickname coins cash xp rank wins language daily_rewards_collected daily_reward_cycle boosters)
  value_of(kept play player ${key})
  expect(restart "${key} after the restart" "${kept}" player ${key})
endforeach()

run(dev --env development --clock 2026-12-27T11:00:00Z --script ${FIXTURES}/returning_player_dev_screens.jsonl)
string(JSON windows GET "${dev}" windows)
string(REGEX REPLACE "[ \n]" "" windows "${windows}")
foreach(w MediationDebuggerWindow SettingsWindow FuelRewardAdWindow adWindow ShopWindow)
  if(NOT windows MATCHES "\"${w}\"")
    message(FATAL_ERROR "${w} did not open in the development run: ${windows}")
  endif()
endforeach()
string(JSON fuel_before GET "${restart}" player fuel)
math(EXPR fuel_expected "${fuel_before} + 6")
expect(dev "fuel after the watched ad" ${fuel_expected} player fuel)
