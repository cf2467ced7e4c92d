# The window test: the desktop program under a virtual X server (label "window"). Missing pictures fail
# it once the art is in the source tree; before that they are reported.
if(TARGET runehold AND NOT RUNEHOLD_WEB)
  add_dependencies(${target} runehold)
  if(TARGET runehold_art)
    add_dependencies(${target} runehold_art)
  endif()
  if(EXISTS ${PROJECT_SOURCE_DIR}/assets/art)
    set(window_strict 1)
  else()
    set(window_strict 0)
  endif()
  add_test(NAME window.screenshot
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/backends/window-test.sh $<TARGET_FILE:runehold>
            ${CMAKE_BINARY_DIR}/window-test ${window_strict})
  set_tests_properties(window.screenshot PROPERTIES LABELS window TIMEOUT 180 SKIP_RETURN_CODE 77
    ENVIRONMENT "RUNEHOLD_ASSETS=${RUNEHOLD_ASSETS_DIR}")
endif()
# The renderer itself, drawing into a surface.
if(TARGET runehold_sdl)
  target_link_libraries(${target} PRIVATE runehold_sdl)
else()
  # No SDL2 here: only the pure parts are tested.
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/backends/SdlRendererTest.cpp PROPERTIES HEADER_FILE_ONLY ON)
endif()
# The front end's loop, on SDL's window-less drivers.
if(TARGET runehold_frontend AND NOT RUNEHOLD_WEB)
  target_link_libraries(${target} PRIVATE runehold_frontend)
else()
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/backends/FrontEndTest.cpp PROPERTIES HEADER_FILE_ONLY ON)
endif()
