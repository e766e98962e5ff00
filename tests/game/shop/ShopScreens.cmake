# Pictures of the shop as a new player opens it from the main menu: the skins tab, and the ropes
# tab swiped to its second page with a video rope's pop-up. Written to <build>/screenshots/.
set(HW_SHOP_INPUT "${CMAKE_CURRENT_SOURCE_DIR}/game/shop/fixtures")
foreach(shot "shop open_shop_input 11" "shop_ropes shop_pages_input 12.3")
  string(REPLACE " " ";" shot "${shot}")
  list(GET shot 0 name)
  list(GET shot 1 input)
  list(GET shot 2 at)
  set(data ${CMAKE_CURRENT_BINARY_DIR}/screenshot-data/${name})
  add_test(NAME screenshots.${name}
           COMMAND sh -c "rm -rf '${data}' && '$<TARGET_FILE:hangwick>' --headless --scene game --data-dir '${data}' --input '${HW_SHOP_INPUT}/${input}.json' --screenshot '${CMAKE_BINARY_DIR}/screenshots/${name}.png' --at ${at}")
endforeach()
