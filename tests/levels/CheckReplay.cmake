# Plays one level replay headless and checks its outcome; fails naming the level, the line and
# what happened instead. Run as a CTest command:
#   cmake -DHANGWICK=... -DCONTENT=... -DLEVEL=levelNN -DLINE=name -DSCRIPT=file -DEXPECT=won|lost|hanging
#         -DSECONDS=n -DWORK=dir -P CheckReplay.cmake
# "hanging" means the time ran out with the boy still on his ropes. A replay with an "expect"
# member (see README.md here) also has its story checked by the run itself.
foreach(var HANGWICK CONTENT LEVEL LINE SCRIPT EXPECT SECONDS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "CheckReplay.cmake: -D${var}=... is missing")
  endif()
endforeach()
set(what "${LEVEL} (${LINE})")
if(NOT EXPECT MATCHES "^(won|lost|hanging)$")
  message(FATAL_ERROR "${what}: unknown expectation \"${EXPECT}\" (won, lost or hanging)")
endif()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/data")
set(report "${WORK}/report.json")
execute_process(
  COMMAND "${HANGWICK}" --headless --content-dir "${CONTENT}" --data-dir "${WORK}/data"
          --level-file "${CONTENT}/levels/${LEVEL}.json" --input "${SCRIPT}"
          --seconds "${SECONDS}" --report "${report}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT EXISTS "${report}")
  message(FATAL_ERROR "${what}: no report written (${rc}):\n${out}${err}")
endif()
file(READ "${report}" json)
string(JSON story_failure ERROR_VARIABLE no_story_failure GET "${json}" storyFailure)
if(NOT rc EQUAL 0 AND no_story_failure)
  message(FATAL_ERROR "${what}: hangwick failed (${rc}):\n${out}${err}")
endif()

string(JSON result GET "${json}" result)
string(JSON seconds GET "${json}" seconds)
string(JSON state ERROR_VARIABLE no_state GET "${json}" characterState)
if(no_state)
  set(state "no character")
endif()
string(REGEX REPLACE "^([0-9]+\\.[0-9]?[0-9]?).*" "\\1" seconds "${seconds}")

if(result STREQUAL "running" AND state STREQUAL "Hanging")
  set(outcome "hanging")
elseif(result STREQUAL "running")
  set(outcome "running")  # time out, but he is not on his ropes any more
else()
  set(outcome "${result}")
endif()

if(NOT outcome STREQUAL EXPECT)
  message(FATAL_ERROR "${what}: expected ${EXPECT}, got ${outcome} after ${seconds} s (boy ${state})")
endif()
if(NOT no_story_failure)
  message(FATAL_ERROR "${story_failure}")
endif()
message(STATUS "${what}: ${outcome} after ${seconds} s as expected")
