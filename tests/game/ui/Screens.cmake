# Pictures of the screens a new player meets, from scripted taps on a fresh data folder: the main
# menu after the splash and the privacy notice, the level-complete panel after level 1 and the
# fail panel after a losing cut on level 3. Written to <build>/screenshots/.
set(HW_SCREENS_DATA "${CMAKE_CURRENT_BINARY_DIR}/screens-data")
set(HW_SCREENS_INPUT "${CMAKE_CURRENT_SOURCE_DIR}/game/ui/fixtures")

add_test(NAME screenshots.screens.fresh COMMAND ${CMAKE_COMMAND} -E rm -rf ${HW_SCREENS_DATA})
# The fail picture's player stands at level 3 (a level run stores it and nothing else).
add_test(NAME screenshots.screens.at_level3
         COMMAND hangwick --headless --level 3 --frames 1 --data-dir ${HW_SCREENS_DATA}/fail)
set_tests_properties(screenshots.screens.fresh PROPERTIES FIXTURES_SETUP hw_screens_data)
set_tests_properties(screenshots.screens.at_level3 PROPERTIES FIXTURES_SETUP hw_screens_data DEPENDS screenshots.screens.fresh)

function(hw_screen_shot name input at)
  add_test(NAME screenshots.screens.${name}
           COMMAND hangwick --headless --scene game --input ${HW_SCREENS_INPUT}/${input}.json
                   --data-dir ${HW_SCREENS_DATA}/${name} --screenshot ${CMAKE_BINARY_DIR}/screenshots/${name}.png
                   --at ${at})
  set_tests_properties(screenshots.screens.${name} PROPERTIES FIXTURES_REQUIRED hw_screens_data)
endfunction()
hw_screen_shot(main_menu new_player_input 8.5)
hw_screen_shot(level_complete new_player_input 16)
hw_screen_shot(fail fail_input 18)
