# The browser program: a target's link options that make it the page's runehold.js/.wasm/.data with
# web/shell.html around it (scripts/build-web-site.py then puts the site together).
#   runehold_web_program(<target> [ASSETS <dir>@<path in the page> ...])
function(runehold_web_program target)
  cmake_parse_arguments(W "" "" "ASSETS" ${ARGN})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME runehold SUFFIX ".html")
  target_link_libraries(${target} PRIVATE runehold_web_page)
  set(_opts
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB -sTOTAL_STACK=2MB -sMINIFY_HTML=0
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall
    # From a file: the names start with $, which the shell would expand.
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library-funcs.json"
    "SHELL:--shell-file ${CMAKE_SOURCE_DIR}/web/shell.html"
    "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/page.js")
  set(_deps_files "${CMAKE_SOURCE_DIR}/web/shell.html" "${CMAKE_SOURCE_DIR}/web/page.js")
  foreach(_a IN LISTS W_ASSETS)
    list(APPEND _opts "SHELL:--preload-file ${_a}")
  endforeach()
  target_link_options(${target} PRIVATE ${_opts})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_deps_files})
endfunction()
