# A new player through the real game, headless, with nothing but presses on
# named elements and taps on the screen. Mission 1 opens by itself with the
# introduction, played as the lesson asks: the greeting card, the rifle
# button, a tap on lane 1 and the trench's move button; the player then wins
# mission 1 and goes on from the result window. Mission 2 opens with the
# mortar lesson (its card, then the mortar button and a shell on the ground);
# the player pauses it, goes to the main menu, opens the missions map and
# starts mission 2 again for fuel; pauses and retries it for fuel; fights on
# until mission 2 is won (a defeat is retried from its result window); closes
# mission 3's swipe card and loses mission 3, opens the troops from the
# result window's UPGRADE (still rank 1, so every first level waits for rank 2)
# and changes the deck on the troops window's deck tab. A second start on the same
# settings file shows the same progress and plays no lesson.
#
# The fighting is what a steady player does: every 4 s a tap on the first unit
# button and a tap on the ground, lanes in turn, an officer every fourth time,
# and (where the player goes on from whatever the battle's end shows) taps
# where the result and new-rank windows keep their buttons. Outcomes, lessons
# and windows are checked, not figures, so small balance changes leave it whole.
# Script lines are due by time alone, so each step after a battle's end leaves
# room: on the shipped content mission 1 is won at about 100 s; mission 2 has
# until 1520 s (retries included) and mission 3, left to the opponent, is lost
# before 2115 s; a press on a window not shown stops the run with the reason.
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
macro(ground t x y)
  line(${t} "\"do\": \"drag\", \"from\": [${x}, ${y}], \"to\": [${x}, ${y}], \"seconds\": 0")
endmacro()
# The first unit button sits at x 547 with two or three buttons in the row; the
# officer beside it at 632 with three. The point (600, 585) lies on a victory's
# OK, a defeat's RETRY and the new-rank window's OK; on the missions map it
# falls on a reward picture of the details panel, which takes no taps. A
# fight in mode "stay" leaves the result window alone.
macro(fight from to mode)
  set(i 0)
  set(t ${from})
  while(t LESS ${to})
    math(EXPR lane "${i} % 3")
    math(EXPR kind "${i} % 4")
    if(lane EQUAL 0)
      set(y 360)
    elseif(lane EQUAL 1)
      set(y 439)
    else()
      set(y 518)
    endif()
    if(kind EQUAL 3 AND i GREATER 8)
      tap(${t} 632 640)
    else()
      tap(${t} 547 640)
    endif()
    tap(${t}.3 300 ${y})
    if("${mode}" STREQUAL "go_on")
      tap(${t}.6 600 585)
    endif()
    math(EXPR i "${i} + 1")
    math(EXPR t "${t} + 4")
  endwhile()
endmacro()

# Mission 1 opens by itself with the introduction: the greeting card, the rifle
# button, a tap on the ground of lane 1, and the move button of the trench the
# squad reaches; the opponent joins when the lesson ends.
shot(10 loading)
shot(24 intro_card)
press(25 "TutorialWindow/BG")
press(27 "ItemButton_56")
ground(29 150 439)
shot(40 intro)
press(58 "UnitActionMoveButton")
fight(62 240 stay)
shot(242 victory)
# OK goes straight on to mission 2, which opens with the mortar lesson: its
# card, then the mortar button it points at (shown for the lesson) and a shell
# on the enemy squad it sends.
press(244 "ResultWindow/Frame/OKButton")
shot(253 mortar_card)
press(254 "TutorialWindow/BG")
shot(255 mortar_lesson)
press(256 "ItemButton_644")
ground(257 900 439)
fight(260 300 go_on)
press(305 "PauseButton")
shot(305.5 pause)
press(306 "PauseWindow/Frame/MenuButton")
shot(313 main_menu)
press(314 "MissionsButton")
shot(315 map_location_1)
press(316 "MissionsWindow/Frame/DetailsPanel/BattleButton")
press(326 "PauseButton")
press(327 "PauseWindow/Frame/RetryButton")
fight(335 1520 go_on)
shot(1522 map_after_mission_2)
# Mission 3 opens with the swipe lesson's card. Mission 3 is too hard for
# riflemen as they come: the player watches it lost and takes the result
# window's UPGRADE. At rank 1 no unit can take its first level (it needs
# rank 2), so the troops window shows the rank needed; the player looks over
# the officer and the air list's mortar and takes the officer out of the deck
# on the deck tab.
press(1525 "MissionsWindow/Frame/DetailsPanel/BattleButton")
shot(1536 swipe_card)
press(1537 "TutorialWindow/BG")
shot(2115 defeat)
press(2120 "ResultWindow/Frame/UpgradeButton")
shot(2123 troops_need_rank)
press(2127 "Unit_57")
press(2132 "RightButton")
press(2133 "Unit_644")
shot(2134 troops_air)
press(2138 "LeftButton")
press(2148 "DeckTab")
press(2149 "Deck_57")
shot(2151 deck_tab)
line(2153 "\"do\": \"quit\"")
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

# Windows: mission 1's two lesson cards and its result window; mission 2's
# lesson card, then the pause window and the menu, the curtain and the map, the loading
# windows of each start; mission 3's lesson card before its defeat and the
# troops window.
string(JSON windows GET ${summary} windows)
string(REGEX REPLACE "[ \n]" "" windows "${windows}")
foreach(expected "\"GameOverlayWindow\",\"TutorialWindow\",\"TutorialWindow\",\"ResultWindow\""
                 "\"GameOverlayWindow\",\"TutorialWindow\",\"PauseWindow\",\"LoadingWindow\",\"MainMenuWindow\",\"LoadingWindow\",\"MissionsWindow\",\"MissionLoadingWindow\""
                 "\"PauseWindow\",\"LoadingWindow\",\"MissionLoadingWindow\""
                 "\"GameOverlayWindow\",\"TutorialWindow\",\"ResultWindow\",\"TroopsWindow\"")
  string(FIND "${windows}" "${expected}" at)
  if(at LESS 0)
    message(FATAL_ERROR "the windows do not show ${expected}: ${windows}")
  endif()
endforeach()

# Lessons: the introduction, the mortar and the swipe, each started once and
# played to its end.
foreach(key started marked)
  string(JSON ids GET ${summary} tutorials ${key})
  string(REGEX REPLACE "[ \n]" "" ids "${ids}")
  if(NOT ids STREQUAL "[112,117,118]")
    message(FATAL_ERROR "lessons ${key}: ${ids} (expected [112,117,118])")
  endif()
endforeach()

# Fuel: 20 for a new player; the map's start and the pause retry were paid
# (a new player's first mission and the result window's way into mission 2 are free).
string(JSON fuel GET ${summary} player fuel)
if(NOT fuel LESS 17)
  message(FATAL_ERROR "fuel left ${fuel}: the starts were not paid")
endif()

# Progress: two wins in the first location, still rank 1, no unit upgraded
# (the first level needs rank 2), the officer out of the deck.
string(JSON player GET ${summary} player)
string(JSON wins GET ${player} wins 0)
string(JSON rank GET ${player} rank)
string(JSON deck GET ${player} deck)
string(REGEX REPLACE "[ \n]" "" deck "${deck}")
string(JSON levels GET ${player} levels)
string(REGEX REPLACE "[ \n]" "" levels "${levels}")
if(NOT wins EQUAL 2 OR NOT rank EQUAL 1 OR levels MATCHES ":[1-9]")
  message(FATAL_ERROR "wins ${wins}, rank ${rank}, levels: ${player}")
endif()
if(NOT deck MATCHES "(^|[\\[,])56([],]|$)" OR deck MATCHES "(^|[\\[,])57([],]|$)")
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
string(JSON started GET ${again} tutorials started)
string(REGEX REPLACE "[ \n]" "" started "${started}")
if(NOT started STREQUAL "[]")
  message(FATAL_ERROR "the second start played lessons again: ${started}")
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
