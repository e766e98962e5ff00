# Pictures of the scripted session (session.input.json at full fill): the splash filling at 0.8 s
# and an interstitial overlay at 32 s, rendered offscreen into the build folder. Each run starts
# from an empty data folder, as a first start after install does.
foreach(shot "splash 0.8" "interstitial 32")
  string(REPLACE " " ";" shot "${shot}")
  list(GET shot 0 what)
  list(GET shot 1 at)
  set(data ${CMAKE_CURRENT_BINARY_DIR}/screenshot-data/ads.${what})
  add_test(NAME screenshots.ads.${what}
           COMMAND sh -c "rm -rf '${data}' && HANGWICK_NETWORK=wifi HANGWICK_DEVICE_MEMORY_MB=4096 '$<TARGET_FILE:hangwick>' --headless --seed 5 --data-dir '${data}' --input '${CMAKE_CURRENT_LIST_DIR}/session.input.json' --ads-config '${CMAKE_CURRENT_LIST_DIR}/fill1.ads.json' --screenshot '${CMAKE_BINARY_DIR}/screenshots/ads.${what}.png' --at ${at}")
endforeach()
