# A new player through the real game, headless, with nothing but presses on
# named elements and taps on the screen: wins mission 1 and goes on from the
# result window; pauses mission 2, goes to the main menu, opens the missions
# map and starts mission 2 again for fuel; pauses and retries it for fuel;
# fights on until mission 2 is won (a defeat is retried from its result
# window); loses mission 3, upgrades three units from the result window's
# UPGRADE, reaches rank 2, hires the machine gunner and changes the deck on the
# troops window's deck tab. A second start on the same settings file shows the
# same progress.
#
# The fighting is what a steady player does: every 4 s a tap on the first unit
# button and a tap on the ground, lanes in turn, an officer every fourth time,
# and taps where the result and new-rank windows keep their buttons. Outcomes
# and windows are checked, not figures, so small balance changes leave it whole.
# With SHOTS set, screenshots of the windows go there.
set(script ${OUT}.jsonl)
file(WRITE ${script} "")
set(lines "")
macro(line t text)
  string(APPEND lines "{\"t\": ${t}, ${text}}\n")
endmacro()
macro(press t path)
  line(${t} "\"do\": \"press\", \"path\": \"${path}\"")
endmacro()
macro(tap t x y)
  line(${t} "\"do\": \"tap\", \"x\": ${x}, \"y\": ${y}")
endmacro()
macro(shot t name)
  if(SHOTS)
    line(${t} "\"do\": \"screenshot\", \"path\": \"${SHOTS}/${name}.png\"")
  endif()
endmacro()
# The first unit button sits at x 555 with two or three buttons in the row; the
# officer beside it at 640 with three. The point (600, 585) lies on a victory's
# OK, a defeat's RETRY and the new-rank window's OK; on the missions map it
# falls on a reward picture of the details panel, which takes no taps.
macro(fight from to)
  set(i 0)
  set(t ${from})
  while(t LESS ${to})
    math(EXPR lane "${i} % 3")
    math(EXPR kind "${i} % 4")
    if(lane EQUAL 0)
      set(y 455)
    elseif(lane EQUAL 1)
      set(y 540)
    else()
      set(y 610)
    endif()
    if(kind EQUAL 3 AND i GREATER 8)
      tap(${t} 640 640)
    else()
      tap(${t} 555 640)
    endif()
    tap(${t}.3 300 ${y})
    tap(${t}.6 600 585)
    math(EXPR i "${i} + 1")
    math(EXPR t "${t} + 4")
  endwhile()
endmacro()

# Mission 1 opens by itself for a new player; its OK goes straight on to mission 2.
shot(10 loading)
fight(15 480)
press(485 "PauseButton")
shot(485.5 pause)
press(486 "PauseWindow/Frame/MenuButton")
shot(493 main_menu)
press(494 "MissionsButton")
shot(495 map_location_1)
press(496 "MissionsWindow/Frame/DetailsPanel/BattleButton")
press(506 "PauseButton")
press(507 "PauseWindow/Frame/RetryButton")
fight(515 1700)
shot(1702 map_after_mission_2)
# Mission 3 is too hard for riflemen as they come: the player watches it lost
# and takes the result window's UPGRADE: the rifleman, the officer and, on the
# air list, the mortar. The experience brings rank 2 (the new-rank window), so
# the machine gunner can be hired (hiring puts it in the deck); the officer
# leaves the deck on the deck tab.
press(1705 "MissionsWindow/Frame/DetailsPanel/BattleButton")
shot(2295 defeat)
press(2300 "ResultWindow/Frame/UpgradeButton")
press(2303 "ActionButton")
press(2307 "Unit_57")
press(2308 "ActionButton")
press(2312 "RightButton")
press(2313 "Unit_644")
press(2314 "ActionButton")
shot(2318 new_rank)
press(2319 "NewRankWindow/Frame/OKButton")
press(2323 "Unit_59")
press(2324 "ActionButton")
shot(2327 troops)
press(2328 "DeckTab")
press(2329 "Deck_57")
shot(2331 deck_tab)
line(2333 "\"do\": \"quit\"")
file(WRITE ${script} "${lines}")

set(settings ${OUT}.settings)
file(REMOVE ${settings} ${OUT}.json ${OUT}.again.json)
execute_process(COMMAND ${EXE} --headless --seed 7 --settings ${settings} --script ${script} --summary ${OUT}.json
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "\\[error\\][^\n]*" errors "${out}${err}")
  message(FATAL_ERROR "trenchwork exited with ${rc}: ${errors}")
endif()
file(READ ${OUT}.json summary)
string(JSON errors GET ${summary} errors)
if(NOT errors EQUAL 0)
  message(FATAL_ERROR "the run logged ${errors} errors")
endif()

# Battles: mission 1 won; mission 2 won at last (after the pause retry and any
# retried defeats).
string(JSON battles LENGTH ${summary} battles)
set(won "")
math(EXPR last "${battles} - 1")
foreach(b RANGE ${last})
  string(JSON mission GET ${summary} battles ${b} mission)
  string(JSON result GET ${summary} battles ${b} result)
  if(result STREQUAL "victory")
    list(APPEND won ${mission})
  endif()
endforeach()
if(NOT won STREQUAL "1;2")
  message(FATAL_ERROR "missions won in order: '${won}' (expected 1;2)")
endif()

# Windows: the result window after the first battle, then the pause window and
# the menu, the map, the loading windows of each start.
string(JSON windows GET ${summary} windows)
string(REGEX REPLACE "[ \n]" "" windows "${windows}")
foreach(expected "\"GameOverlayWindow\",\"ResultWindow\""
                 "\"PauseWindow\",\"LoadingWindow\",\"MainMenuWindow\",\"MissionsWindow\",\"MissionLoadingWindow\""
                 "\"PauseWindow\",\"LoadingWindow\",\"MissionLoadingWindow\"" "\"ResultWindow\",\"TroopsWindow\""
                 "\"NewRankWindow\"")
  string(FIND "${windows}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the windows do not show ${expected}: ${windows}")
  endif()
endforeach()

# Fuel: 20 for a new player; the map's start and the pause retry were paid
# (a new player's first mission and the result window's way into mission 2 are free).
string(JSON fuel GET ${summary} player fuel)
if(NOT fuel LESS 17)
  message(FATAL_ERROR "fuel left ${fuel}: the starts were not paid")
endif()

# Progress: two wins in the first location, rank 2, three units upgraded, the
# machine gunner hired and in the deck instead of the officer.
string(JSON player GET ${summary} player)
string(JSON wins GET ${player} wins 0)
string(JSON rank GET ${player} rank)
string(JSON deck GET ${player} deck)
string(REGEX REPLACE "[ \n]" "" deck "${deck}")
string(JSON mg ERROR_VARIABLE no_mg GET ${player} levels 59)
string(JSON rifleman GET ${player} levels 56)
string(JSON officer GET ${player} levels 57)
string(JSON mortar GET ${player} levels 644)
if(NOT wins EQUAL 2 OR NOT rank EQUAL 2 OR no_mg OR NOT rifleman EQUAL 1 OR NOT officer EQUAL 1 OR NOT mortar EQUAL 1)
  message(FATAL_ERROR "wins ${wins}, rank ${rank}, levels: ${player}")
endif()
if(NOT deck MATCHES "(^|[\\[,])59([],]|$)" OR deck MATCHES "(^|[\\[,])57([],]|$)")
  message(FATAL_ERROR "the deck did not change: ${deck}")
endif()

# A second start on the same settings: the main menu, no campaign battle by
# itself, the map on mission 4; the same progress.
file(WRITE ${OUT}.again.jsonl "{\"t\": 14, \"do\": \"press\", \"path\": \"MissionsButton\"}\n")
if(SHOTS)
  file(APPEND ${OUT}.again.jsonl "{\"t\": 15, \"do\": \"screenshot\", \"path\": \"${SHOTS}/map_after_restart.png\"}\n")
endif()
file(APPEND ${OUT}.again.jsonl "{\"t\": 16, \"do\": \"quit\"}\n")
execute_process(COMMAND ${EXE} --headless --seed 7 --settings ${settings} --script ${OUT}.again.jsonl
                        --summary ${OUT}.again.json
                WORKING_DIRECTORY ${WORKDIR} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  string(REGEX MATCHALL "\\[error\\][^\n]*" errors "${out}${err}")
  message(FATAL_ERROR "the second start exited with ${rc}: ${errors}")
endif()
file(READ ${OUT}.again.json again)
string(JSON windows GET ${again} windows)
if(windows MATCHES "MissionLoadingWindow")
  message(FATAL_ERROR "a battle opened by itself on the second start: ${windows}")
endif()
foreach(key wins deck levels coins truck)
  string(JSON before GET ${summary} player ${key})
  string(JSON after GET ${again} player ${key})
  string(REGEX REPLACE "[ \n]" "" before "${before}")
  string(REGEX REPLACE "[ \n]" "" after "${after}")
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "${key} changed over the restart: ${before} -> ${after}")
  endif()
endforeach()
