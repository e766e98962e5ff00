# Pictures of the prison level that follows level 5 (the scripted way of prison_no_thanks): the
# cage on the ground with its door open and the prisoner waving, and the prison complete panel
# with the rescued character in its slot before any button is tapped. Written to
# <build>/screenshots/.
foreach(shot "prison_cage 23.2" "prison_complete 26.5")
  string(REPLACE " " ";" shot "${shot}")
  list(GET shot 0 what)
  list(GET shot 1 at)
  set(data ${CMAKE_CURRENT_BINARY_DIR}/screenshot-data/${what})
  add_test(NAME screenshots.${what}
           COMMAND sh -c "rm -rf '${data}' && '$<TARGET_FILE:hangwick>' --headless --level 5 --frames 1 --data-dir '${data}' > /dev/null && '$<TARGET_FILE:hangwick>' --headless --scene game --input '${CMAKE_CURRENT_LIST_DIR}/fixtures/prison_no_thanks.input.json' --ads-config '${CMAKE_CURRENT_LIST_DIR}/fixtures/earned.ads.json' --data-dir '${data}' --screenshot '${CMAKE_BINARY_DIR}/screenshots/${what}.png' --at ${at}")
endforeach()
