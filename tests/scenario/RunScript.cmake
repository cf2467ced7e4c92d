# Runs one play script with runehold-sim and checks how it ended. A script says what it expects in
# lines starting "#!" (comments to the game):
#   #! status N        the exit status (default 0: every check passed)
#   #! output REGEX    a CMake regular expression the output (standard output and errors) must match
# Usage: cmake -DSIM=<runehold-sim> -DSCRIPT=<file.rhs> -P RunScript.cmake
if(NOT SIM OR NOT SCRIPT)
  message(FATAL_ERROR "usage: cmake -DSIM=<runehold-sim> -DSCRIPT=<file> -P RunScript.cmake")
endif()
set(expected_status 0)
set(expected_outputs "")
file(STRINGS "${SCRIPT}" directives REGEX "^#! ")
foreach(line IN LISTS directives)
  if(line MATCHES "^#! status ([0-9]+)$")
    set(expected_status ${CMAKE_MATCH_1})
  elseif(line MATCHES "^#! output (.+)$")
    list(APPEND expected_outputs "${CMAKE_MATCH_1}")
  else()
    message(FATAL_ERROR "${SCRIPT}: unknown directive '${line}'")
  endif()
endforeach()

execute_process(COMMAND "${SIM}" --script "${SCRIPT}"
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}${err}")
message("${all}")
if(NOT status STREQUAL "${expected_status}")
  message(FATAL_ERROR "${SCRIPT}: exit status ${status}, expected ${expected_status}")
endif()
foreach(pattern IN LISTS expected_outputs)
  if(NOT all MATCHES "${pattern}")
    message(FATAL_ERROR "${SCRIPT}: the output does not match '${pattern}'")
  endif()
endforeach()
