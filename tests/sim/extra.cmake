# The simulator's own pieces (options, automatic player) are tested in-process; the program itself is
# run as a child process where processes can be started (not in the browser build).
if(TARGET runehold_sim)
  target_link_libraries(${target} PRIVATE runehold_sim)
  target_compile_definitions(${target} PRIVATE RUNEHOLD_HAVE_SIM=1)
  if(NOT RUNEHOLD_WEB)
    add_dependencies(${target} runehold-sim)
    target_compile_definitions(${target} PRIVATE RUNEHOLD_SIM_PROGRAM="$<TARGET_FILE:runehold-sim>")
  endif()
endif()
