# Play scripts. The parser and runner tests link the script library; every scripts/*.rhs is a test of
# its own, played by runehold-sim (RunScript.cmake checks the exit status and output the script asks
# for). Not in the browser build, which cannot start programs.
if(TARGET runehold_script)
  target_link_libraries(${target} PRIVATE runehold_script)
  target_compile_definitions(${target} PRIVATE RUNEHOLD_HAVE_SCRIPT=1)
  if(NOT RUNEHOLD_WEB AND TARGET runehold-sim)
    add_dependencies(${target} runehold-sim)
    if(TARGET runehold-save)
      add_dependencies(${target} runehold-save)
    endif()
    file(GLOB scenario_scripts CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scenario/scripts/*.rhs)
    foreach(script IN LISTS scenario_scripts)
      get_filename_component(script_name ${script} NAME_WE)
      set(save_args "")
      if(TARGET runehold-save)
        set(save_args -DSAVE=$<TARGET_FILE:runehold-save>
                      -DDATA=${CMAKE_CURRENT_BINARY_DIR}/scenario-data/${script_name})
      endif()
      add_test(NAME scenario.script.${script_name}
        COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:runehold-sim> -DSCRIPT=${script} ${save_args}
                -P ${CMAKE_CURRENT_SOURCE_DIR}/scenario/RunScript.cmake)
      set_tests_properties(scenario.script.${script_name} PROPERTIES
        ENVIRONMENT "RUNEHOLD_ASSETS=${RUNEHOLD_ASSETS_DIR}" TIMEOUT 300)
    endforeach()
  endif()
endif()
