# The shipped levels, played headless: every level is won by its solution replay and lost (or
# left hanging at the time-out) by each of its wrong lines, and the level checker finds nothing
# in it. Replays are ScriptedInput files tests/levels/<level>.<line>.json with swipes in world
# points; each runs as its own test, so `ctest -j` plays them in parallel.
set(HW_REPLAY_DIR "${CMAKE_CURRENT_LIST_DIR}")
set(HW_REPLAY_WORK "${CMAKE_CURRENT_BINARY_DIR}/level-replays")
# Random plans and swipes across the screen per level in CI (`hangwick --explore-level`); small
# numbers keep the sanitizer build quick (-DHW_EXPLORE_PLANS=500 for a thorough look).
if(NOT DEFINED HW_EXPLORE_PLANS)
  set(HW_EXPLORE_PLANS 8)
endif()
# Heights of the swipes across (each played both ways at three speeds).
math(EXPR HW_EXPLORE_ACROSS "(${HW_EXPLORE_PLANS} + 3) / 4")

#  level   line            expected  seconds
set(HW_LEVEL_REPLAYS
  "level01  solution        won       20"
  "level01  miss            hanging   10"
  "level02  solution        won       20"
  "level02  one-rope        hanging   10"
  "level02  fly-off         lost      20"
  "level03  solution        won       20"
  "level03  near-first      lost      20"
  "level03  edge-across     won       20"
  "level04  solution        won       25"
  "level04  one-rope        hanging   10"
  "level05  solution        won       20"
  "level05  miss            hanging   10"
  "level06  solution        won       20"
  "level06  swinging-back   lost      20"
  "level07  solution        won       20"
  "level07  boy-first       lost      20"
  "level08  solution        won       20"
  "level08  near-first      lost      20"
  "level08  edge-across     won       20"
  "level08  slow-diagonal   won       20"
  "level09  solution        won       25"
  "level09  no-crate        lost      20"
  "level09  swinging-back   lost      20"
  "level09  edge-slip       lost      20"
  "level10  solution        won       25"
  "level10  no-crate        lost      20"
  "level10  near-first      lost      20"
  "level10  edge-across     won       20"
  "level11  solution        won       14"
  "level11  straight        lost      10"
  "level12  solution        won       14"
  "level12  straight        lost      10"
  "level12  yard-wall       lost      10"
  "level13  solution        won       14"
  "level13  boy-first       lost      10"
  "level13  straight        lost      10"
  "level14  solution        won       14"
  "level14  boy-first       lost      10"
  "level14  straight        lost      10"
  "level15  solution        won       14"
  "level15  boy-first       lost      10"
  "level15  straight        lost      10"
  "level16  solution        won       14"
  "level16  straight        lost      10"
  "level17  solution        won       20"
  "level17  near-first      lost      20"
  "level17  straight        lost      20"
  "level18  solution        won       20"
  "level18  straight        lost      20"
  "level18  weight-behind   won       20"
  "level19  solution        won       20"
  "level19  straight        lost      20"
  "level20  solution        won       20"
  "level20  straight        lost      20"
  "level20  boy-first       lost      20"
  "level21  solution        won       20"
  "level21  straight        lost      20"
  "level21  right-rope      lost      20"
  "level22  solution        won       20"
  "level22  straight        lost      20"
  "level23  solution        won       20"
  "level23  boy-first       lost      20"
  "level23  straight        lost      20"
  "level24  solution        won       20"
  "level24  straight        lost      20"
  "level24  right-first     lost      20"
  "level25  solution        won       20"
  "level25  near-first      lost      20"
  "level25  straight        lost      20"
  "level26  solution        won       20"
  "level26  straight        lost      20"
  "level26  plank-cut       lost      20"
  "level26  plank-in-lava   lost      20"
  "level26  slow-across     lost      20"
  "level27  solution        won       20"
  "level27  straight        lost      20"
  "level28  solution        won       20"
  "level28  hasty           lost      20"
  "level28  near-first      lost      20"
  "level28  straight        lost      20"
)

set(_hw_levels_won "")
set(_hw_levels_wrong "")
foreach(row IN LISTS HW_LEVEL_REPLAYS)
  string(REGEX REPLACE " +" ";" row "${row}")
  list(GET row 0 level)
  list(GET row 1 line)
  list(GET row 2 expect)
  list(GET row 3 seconds)
  set(script "${HW_REPLAY_DIR}/${level}.${line}.json")
  if(NOT EXISTS "${script}")
    message(FATAL_ERROR "level replay ${level}.${line}: no script ${script}")
  endif()
  add_test(NAME levels.replay.${level}.${line}
           COMMAND ${CMAKE_COMMAND} -DHANGWICK=$<TARGET_FILE:hangwick> -DCONTENT=${HW_CONTENT_DIR}
                   -DLEVEL=${level} -DLINE=${line} -DSCRIPT=${script} -DEXPECT=${expect}
                   -DSECONDS=${seconds} -DWORK=${HW_REPLAY_WORK}/${level}.${line}
                   -P ${HW_REPLAY_DIR}/CheckReplay.cmake)
  set_tests_properties(levels.replay.${level}.${line} PROPERTIES LABELS "levels" TIMEOUT 300)
  if(expect STREQUAL "won")
    list(APPEND _hw_levels_won ${level})
  else()
    list(APPEND _hw_levels_wrong ${level})
  endif()
endforeach()

# The prison levels (content/prison), played the same way; their replays sit beside the others.
set(HW_PRISON_REPLAYS
  "prison01  solution        won       15"
  "prison01  near-first      lost      15"
  "prison01  straight        lost      15"
  "prison01  cage-only       hanging   10"
  "prison02  solution        won       15"
  "prison02  boy-first       lost      15"
  "prison02  cage-only       hanging   10"
  "prison03  solution        won       15"
  "prison03  boy-first       lost      15"
  "prison03  cage-only       hanging   10"
  "prison04  solution        won       15"
  "prison04  right-rope      lost      15"
  "prison04  near-first      lost      15"
  "prison04  straight        lost      15"
  "prison04  cage-only       hanging   10"
  "prison05  solution        won       15"
  "prison05  right-first     lost      15"
  "prison05  cage-only       hanging   10"
  "prison06  solution        won       15"
  "prison06  no-cage         lost      15"
  "prison06  near-first      lost      15"
  "prison06  cage-only       hanging   10"
)
foreach(row IN LISTS HW_PRISON_REPLAYS)
  string(REGEX REPLACE " +" ";" row "${row}")
  list(GET row 0 level)
  list(GET row 1 line)
  list(GET row 2 expect)
  list(GET row 3 seconds)
  add_test(NAME levels.replay.${level}.${line}
           COMMAND ${CMAKE_COMMAND} -DHANGWICK=$<TARGET_FILE:hangwick> -DCONTENT=${HW_CONTENT_DIR}
                   -DLEVEL=../prison/${level} -DLINE=${line} -DSCRIPT=${HW_REPLAY_DIR}/${level}.${line}.json
                   -DEXPECT=${expect} -DSECONDS=${seconds} -DWORK=${HW_REPLAY_WORK}/${level}.${line}
                   -P ${HW_REPLAY_DIR}/CheckReplay.cmake)
  set_tests_properties(levels.replay.${level}.${line} PROPERTIES LABELS "levels" TIMEOUT 300)
endforeach()
foreach(n 01 02 03 04 05 06)
  add_test(NAME levels.check.prison${n}
           COMMAND hangwick --check-level ${HW_CONTENT_DIR}/prison/prison${n}.json --content-dir ${HW_CONTENT_DIR})
  set_tests_properties(levels.check.prison${n} PROPERTIES LABELS "levels")
  # Random play on a prison level ends too (half the plans of a normal level: they are small).
  math(EXPR _hw_prison_plans "(${HW_EXPLORE_PLANS} + 1) / 2")
  add_test(NAME levels.explore.prison${n}
           COMMAND hangwick --explore-level ${HW_CONTENT_DIR}/prison/prison${n}.json --content-dir ${HW_CONTENT_DIR}
                   --plans ${_hw_prison_plans} --across ${HW_EXPLORE_ACROSS} --seed 1 --jobs 2 --seconds 30)
  set_tests_properties(levels.explore.prison${n} PROPERTIES LABELS "levels" TIMEOUT 900)
endforeach()

# Every shipped level has a solution and a wrong line, and passes the checker.
file(GLOB _hw_shipped_levels CONFIGURE_DEPENDS "${HW_CONTENT_DIR}/levels/level*.json")
foreach(file IN LISTS _hw_shipped_levels)
  get_filename_component(level "${file}" NAME_WE)
  if(NOT level IN_LIST _hw_levels_won OR NOT level IN_LIST _hw_levels_wrong)
    add_test(NAME levels.replay.${level}.missing
             COMMAND ${CMAKE_COMMAND} -E echo "${level} needs a winning replay and a wrong line in ${CMAKE_CURRENT_LIST_FILE}")
    set_tests_properties(levels.replay.${level}.missing PROPERTIES LABELS "levels" FAIL_REGULAR_EXPRESSION "needs")
  endif()
  add_test(NAME levels.check.${level} COMMAND hangwick --check-level ${file} --content-dir ${HW_CONTENT_DIR})
  set_tests_properties(levels.check.${level} PROPERTIES LABELS "levels")
  # Random play must always end: a plan that leaves the boy neither winning nor losing fails.
  add_test(NAME levels.explore.${level}
           COMMAND hangwick --explore-level ${file} --content-dir ${HW_CONTENT_DIR} --plans ${HW_EXPLORE_PLANS}
                   --across ${HW_EXPLORE_ACROSS} --seed 1 --jobs 2 --seconds 30)
  set_tests_properties(levels.explore.${level} PROPERTIES LABELS "levels" TIMEOUT 900)
endforeach()
